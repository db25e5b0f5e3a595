#pragma once

#include <cstdint>

#include "base/SGObject.h"

namespace sg {

class SGScheduler;

// A member function that the scheduler calls with one float: the time
// accumulated since its previous call, in seconds.
using SEL_SCHEDULE = void (SGObject::*)(float);

// Turns a member function of any engine class into a SEL_SCHEDULE.
template <typename T>
constexpr SEL_SCHEDULE sgScheduleSelector(void (T::*selector)(float))
{
    return static_cast<SEL_SCHEDULE>(selector);
}

#ifndef schedule_selector
#define schedule_selector(_SELECTOR) static_cast<sg::SEL_SCHEDULE>(&_SELECTOR)
#endif

// Repeat count of a timer that never ends on its own. Not 0xFFFFFFFF.
constexpr uint32_t kSGRepeatForever = 0xFFFFFFFEu;

// One member function of a target called at an interval, a number of times
// or without end, optionally after a first delay.
class SGTimer : public SGObject {
public:
    SGTimer() = default;

    // A timer that calls every interval seconds without end; autoreleased.
    static SGTimer* create(SGObject* target, SEL_SCHEDULE selector, float interval = 0.0f);
    // A timer with a repeat count (calls after the first) and a first delay; autoreleased.
    static SGTimer* create(SGObject* target, SEL_SCHEDULE selector, float interval,
                           uint32_t repeat, float delay);

    bool initWithTarget(SGObject* target, SEL_SCHEDULE selector, float interval,
                        uint32_t repeat, float delay);

    // One step: dt is the frame delta. A timer never calls in the first
    // update that reaches it; that update only starts its clock.
    void update(float dt) override;

    float getInterval() const { return m_interval; }
    void setInterval(float interval) { m_interval = interval; }
    SEL_SCHEDULE getSelector() const { return m_selector; }
    SGObject* getTarget() const { return m_target; }
    float getElapsed() const { return m_elapsed; }
    uint32_t getTimesExecuted() const { return m_timesExecuted; }
    uint32_t getRepeat() const { return m_repeat; }
    float getDelay() const { return m_delay; }

    // The scheduler that runs this timer: a finite timer unschedules itself
    // there once its calls are used up. Not retained.
    SGScheduler* getScheduler() const { return m_scheduler; }
    void setScheduler(SGScheduler* scheduler) { m_scheduler = scheduler; }

private:
    void fire();

    SGObject* m_target = nullptr;  // not retained: the scheduler's record keeps it alive
    float m_elapsed = -1.0f;       // -1 until the first update
    bool m_runForever = false;
    bool m_useDelay = false;
    uint32_t m_timesExecuted = 0;
    uint32_t m_repeat = 0;
    float m_delay = 0.0f;
    float m_interval = 0.0f;
    SEL_SCHEDULE m_selector = nullptr;
    SGScheduler* m_scheduler = nullptr;
};

}  // namespace sg
