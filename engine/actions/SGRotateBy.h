#pragma once

#include "actions/SGActionInterval.h"

namespace sg {

// Turns a node by angles in degrees (clockwise) over the duration.
class SGRotateBy : public SGActionInterval {
public:
    SGRotateBy() = default;
    ~SGRotateBy() override = default;

    static SGRotateBy* create(float duration, float deltaAngleX, float deltaAngleY);
    bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    void startWithTarget(SGNode* target) override;
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGRotateBy* into) const;

    float m_angleX = 0.0f;
    float m_startAngleX = 0.0f;
    float m_angleY = 0.0f;
    float m_startAngleY = 0.0f;
};

}  // namespace sg
