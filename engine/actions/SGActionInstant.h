#pragma once

#include "actions/SGFiniteTimeAction.h"

namespace sg {

// An action that takes effect in one step: it applies update(1) and is done.
class SGActionInstant : public SGFiniteTimeAction {
public:
    SGActionInstant() = default;
    ~SGActionInstant() override = default;

    SGObject* copyWithZone(SGZone* pZone) override;
    bool isDone() const override;
    void step(float dt) override;
    // An instant action is its own reverse: an autoreleased copy.
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGActionInstant* into) const;
};

}  // namespace sg
