#pragma once

#include "actions/SGActionInterval.h"

namespace sg {

// Waits for its duration and changes nothing: the pause of a sequence.
class SGDelayTime : public SGActionInterval {
public:
    SGDelayTime() = default;
    ~SGDelayTime() override = default;

    static SGDelayTime* create(float duration);

    SGObject* copyWithZone(SGZone* pZone) override;
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGDelayTime* into) const;
};

}  // namespace sg
