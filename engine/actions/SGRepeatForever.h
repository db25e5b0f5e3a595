#pragma once

#include "actions/SGActionInterval.h"

namespace sg {

// Runs an interval action again and again until it is removed. Time left over
// at the end of a run is carried into the next, so the runs keep their rhythm
// however the frame deltas fall. Never done.
class SGRepeatForever : public SGActionInterval {
public:
    SGRepeatForever() = default;
    ~SGRepeatForever() override;

    // Null when the action is null.
    static SGRepeatForever* create(SGActionInterval* action);
    bool initWithAction(SGActionInterval* action);

    SGObject* copyWithZone(SGZone* pZone) override;
    bool isDone() const override;
    void startWithTarget(SGNode* target) override;
    void step(float dt) override;
    // Null when the inner action has no interval reverse.
    SGFiniteTimeAction* reverse() override;

    SGActionInterval* getInnerAction() const { return m_innerAction; }

protected:
    void fillCopy(SGRepeatForever* into) const;

    SGActionInterval* m_innerAction = nullptr;  // retained
};

}  // namespace sg
