#pragma once

#include "actions/SGAction.h"

namespace sg {

// An action with a duration, which can be asked for its reverse.
class SGFiniteTimeAction : public SGAction {
public:
    SGFiniteTimeAction() = default;
    ~SGFiniteTimeAction() override = default;

    SGObject* copyWithZone(SGZone* pZone) override;

    // A new autoreleased action that undoes this one, or null when there is none.
    virtual SGFiniteTimeAction* reverse();

    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

protected:
    void fillCopy(SGFiniteTimeAction* into) const;

    float m_duration = 0.0f;  // seconds
};

}  // namespace sg
