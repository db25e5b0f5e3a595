#pragma once

#include "actions/SGEaseRateAction.h"

namespace sg {

// Ends slowly: the inner action sees t raised to 1 / rate.
class SGEaseOut : public SGEaseRateAction {
public:
    SGEaseOut() = default;
    ~SGEaseOut() override = default;

    // Null when the action is null.
    static SGEaseOut* create(SGActionInterval* action, float rate);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGEaseOut* into) const;
};

}  // namespace sg
