#pragma once

#include "actions/SGActionInstant.h"

namespace sg {

// Makes its node visible.
class SGShow : public SGActionInstant {
public:
    SGShow() = default;
    ~SGShow() override = default;

    static SGShow* create();

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    // A new SGHide action.
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGShow* into) const;
};

}  // namespace sg
