#pragma once

#include "actions/SGActionEase.h"

namespace sg {

// An ease shaped by a rate: the power the eased time is raised to.
class SGEaseRateAction : public SGActionEase {
public:
    SGEaseRateAction() = default;
    ~SGEaseRateAction() override = default;

    // Null when the action is null.
    static SGEaseRateAction* create(SGActionInterval* action, float rate);
    bool initWithAction(SGActionInterval* action, float rate);

    SGObject* copyWithZone(SGZone* pZone) override;

    float getRate() const { return m_rate; }
    void setRate(float rate) { m_rate = rate; }

protected:
    void fillCopy(SGEaseRateAction* into) const;

    float m_rate = 1.0f;
};

}  // namespace sg
