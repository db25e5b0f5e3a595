#pragma once

#include "actions/SGFiniteTimeAction.h"

namespace sg {

// An action that runs over its duration. Each step turns the time elapsed
// since the start into a fraction t in 0..1 for update; the first step after
// a start always applies 0 and the step that reaches the duration applies 1.
class SGActionInterval : public SGFiniteTimeAction {
public:
    SGActionInterval() = default;
    ~SGActionInterval() override = default;

    // An interval action that changes nothing; autoreleased.
    static SGActionInterval* create(float duration);

    // A duration of exactly 0 is stored as FLT_EPSILON, so that the action
    // still takes two steps and t never divides by zero.
    bool initWithDuration(float duration);

    SGObject* copyWithZone(SGZone* pZone) override;
    bool isDone() const override;
    void startWithTarget(SGNode* target) override;
    void step(float dt) override;
    SGFiniteTimeAction* reverse() override;

    float getElapsed() const { return m_elapsed; }
    bool isFirstTick() const { return m_firstTick; }

protected:
    void fillCopy(SGActionInterval* into) const;

    float m_elapsed = 0.0f;  // seconds since the start, not counting the first step's delta
    bool m_firstTick = false;
};

}  // namespace sg
