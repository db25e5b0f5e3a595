#pragma once

#include "actions/SGEaseRateAction.h"

namespace sg {

// Starts and ends slowly: an ease-in over the first half, mirrored over the
// second.
class SGEaseInOut : public SGEaseRateAction {
public:
    SGEaseInOut() = default;
    ~SGEaseInOut() override = default;

    // Null when the action is null.
    static SGEaseInOut* create(SGActionInterval* action, float rate);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGEaseInOut* into) const;
};

}  // namespace sg
