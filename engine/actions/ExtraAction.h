#pragma once

#include "actions/SGFiniteTimeAction.h"

namespace sg {

// The empty action that pads a list of one action into a pair: no duration,
// no effect, always done.
class ExtraAction : public SGFiniteTimeAction {
public:
    ExtraAction() = default;
    ~ExtraAction() override = default;

    static ExtraAction* create();

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    void step(float dt) override;
    SGFiniteTimeAction* reverse() override;
};

}  // namespace sg
