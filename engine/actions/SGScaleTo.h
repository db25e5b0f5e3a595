#pragma once

#include "actions/SGActionInterval.h"

namespace sg {

// Scales a node to the given factors over the duration. It has no reverse.
class SGScaleTo : public SGActionInterval {
public:
    SGScaleTo() = default;
    ~SGScaleTo() override = default;

    static SGScaleTo* create(float duration, float scale);
    static SGScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scale);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    void startWithTarget(SGNode* target) override;

protected:
    void fillCopy(SGScaleTo* into) const;

    float m_startScaleX = 1.0f;
    float m_startScaleY = 1.0f;
    float m_endScaleX = 1.0f;
    float m_endScaleY = 1.0f;
    float m_deltaX = 0.0f;
    float m_deltaY = 0.0f;
};

}  // namespace sg
