#pragma once

#include "actions/SGActionInterval.h"

namespace sg {

// Changes a node's content size (not its scale) to the given size over the
// duration. It has no reverse.
class SGSizeTo : public SGActionInterval {
public:
    SGSizeTo() = default;
    ~SGSizeTo() override = default;

    static SGSizeTo* create(float duration, float width, float height);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    void startWithTarget(SGNode* target) override;

    virtual bool initWithDuration(float duration, float width, float height);

protected:
    void fillCopy(SGSizeTo* into) const;

    float m_startWidth = 0.0f;
    float m_startHeight = 0.0f;
    float m_endWidth = 0.0f;
    float m_endHeight = 0.0f;
    float m_deltaWidth = 0.0f;
    float m_deltaHeight = 0.0f;
};

}  // namespace sg
