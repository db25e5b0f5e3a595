#pragma once

#include "actions/SGActionInterval.h"

namespace sg {

// Skews a node to the given angles in degrees over the duration, the short
// way round. It has no reverse.
class SGSkewTo : public SGActionInterval {
public:
    SGSkewTo() = default;
    ~SGSkewTo() override = default;

    static SGSkewTo* create(float duration, float skewX, float skewY);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    void startWithTarget(SGNode* target) override;

    // Sets the end skews.
    virtual bool initWithDuration(float duration, float skewX, float skewY);

protected:
    void fillCopy(SGSkewTo* into) const;

    float m_skewX = 0.0f;  // the deltas given to a skew-by
    float m_skewY = 0.0f;
    float m_startSkewX = 0.0f;
    float m_startSkewY = 0.0f;
    float m_endSkewX = 0.0f;
    float m_endSkewY = 0.0f;
    float m_deltaX = 0.0f;
    float m_deltaY = 0.0f;
};

}  // namespace sg
