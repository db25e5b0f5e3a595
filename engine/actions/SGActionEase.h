#pragma once

#include "actions/SGActionInterval.h"

namespace sg {

// Wraps an interval action and drives it with a transformed time. The ease
// counts its own elapsed time; the inner action only sees fractions. This
// plain wrapper passes the time unchanged.
class SGActionEase : public SGActionInterval {
public:
    SGActionEase() = default;
    ~SGActionEase() override;

    // Null when the action is null.
    static SGActionEase* create(SGActionInterval* action);
    bool initWithAction(SGActionInterval* action);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    void startWithTarget(SGNode* target) override;
    void stop() override;
    // Null when the inner action has no interval reverse.
    SGFiniteTimeAction* reverse() override;

    virtual SGActionInterval* getInnerAction();

protected:
    void fillCopy(SGActionEase* into) const;
    // The reversed inner action, when it is an interval action.
    SGActionInterval* reversedInner() const;

    SGActionInterval* m_innerAction = nullptr;  // retained
};

}  // namespace sg
