#pragma once

#include "actions/SGActionInstant.h"

namespace sg {

// Makes its node invisible.
class SGHide : public SGActionInstant {
public:
    SGHide() = default;
    ~SGHide() override = default;

    static SGHide* create();

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    // A new SGShow action.
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGHide* into) const;
};

}  // namespace sg
