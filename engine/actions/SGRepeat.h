#pragma once

#include <cstdint>

#include "actions/SGActionInterval.h"

namespace sg {

// Runs an action a number of times, one after the other, each run in its own
// equal slice of the repeat's duration; the inner action is stopped and
// started again between runs. An instant action is applied once per run.
class SGRepeat : public SGActionInterval {
public:
    SGRepeat() = default;
    ~SGRepeat() override;

    // Null when the action is null.
    static SGRepeat* create(SGFiniteTimeAction* action, uint32_t times);
    bool initWithAction(SGFiniteTimeAction* action, uint32_t times);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    bool isDone() const override;
    void startWithTarget(SGNode* target) override;
    void stop() override;
    // Null when the inner action has no reverse.
    SGFiniteTimeAction* reverse() override;

    SGFiniteTimeAction* getInnerAction() const { return m_innerAction; }
    uint32_t getTimes() const { return m_times; }

protected:
    void fillCopy(SGRepeat* into) const;
    // The fraction of the repeat at which the given number of runs is over.
    float deadlineAfter(uint32_t runs) const;

    uint32_t m_times = 0;
    uint32_t m_total = 0;  // runs completed
    float m_share = 0.0f;  // one run's share of the repeat's duration
    float m_nextDeadline = 0.0f;  // where the current run ends
    bool m_actionInstant = false;
    SGFiniteTimeAction* m_innerAction = nullptr;  // retained
};

}  // namespace sg
