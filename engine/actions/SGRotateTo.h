#pragma once

#include "actions/SGActionInterval.h"

namespace sg {

// Turns a node to an angle in degrees the short way round (at most 180
// degrees either side). It has no reverse.
class SGRotateTo : public SGActionInterval {
public:
    SGRotateTo() = default;
    ~SGRotateTo() override = default;

    static SGRotateTo* create(float duration, float deltaAngle);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    void startWithTarget(SGNode* target) override;

    virtual bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);

protected:
    void fillCopy(SGRotateTo* into) const;

    float m_dstAngleX = 0.0f;
    float m_startAngleX = 0.0f;
    float m_diffAngleX = 0.0f;
    float m_dstAngleY = 0.0f;
    float m_startAngleY = 0.0f;
    float m_diffAngleY = 0.0f;
};

}  // namespace sg
