#pragma once

#include <cstdint>

#include "actions/SGActionInterval.h"

namespace sg {

// Runs an action a number of times, one after the other. Each run gets its
// own equal slice of the repeat's duration and sees 0..1 across it; the inner
// action is stopped and started again between runs. An instant action is
// applied exactly once per run.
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
    // Ends the current run; starts the next one unless it was the last.
    void finishRun();

    uint32_t m_times = 0;
    uint32_t m_total = 0;  // runs completed
    bool m_actionInstant = false;
    SGFiniteTimeAction* m_innerAction = nullptr;  // retained
};

}  // namespace sg
