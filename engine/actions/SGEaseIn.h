#pragma once

#include "actions/SGEaseRateAction.h"

namespace sg {

// Starts slowly: the inner action sees t raised to the rate.
class SGEaseIn : public SGEaseRateAction {
public:
    SGEaseIn() = default;
    ~SGEaseIn() override = default;

    // Null when the action is null.
    static SGEaseIn* create(SGActionInterval* action, float rate);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGEaseIn* into) const;
};

}  // namespace sg
