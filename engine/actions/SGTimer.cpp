/*
 * Adds up frame deltas until the first delay or an interval is reached, then calls the target's
 * member function and starts counting again. initWithTarget() sets the clock to -1, a mark that
 * update() turns into 0 before it counts anything. A timer without end or delay takes the short
 * path in update(); the others also count their calls, and a finite one finally asks its scheduler
 * to drop it.
 */
#include "actions/SGTimer.h"

#include "actions/SGScheduler.h"

namespace sg {

SGTimer* SGTimer::create(SGObject* target, SEL_SCHEDULE selector, float interval)
{
    return create(target, selector, interval, kSGRepeatForever, 0.0f);
}

SGTimer* SGTimer::create(SGObject* target, SEL_SCHEDULE selector, float interval,
                         uint32_t repeat, float delay)
{
    auto* timer = new SGTimer();
    timer->initWithTarget(target, selector, interval, repeat, delay);
    timer->autorelease();
    return timer;
}

bool SGTimer::initWithTarget(SGObject* target, SEL_SCHEDULE selector, float interval,
                             uint32_t repeat, float delay)
{
    m_target = target;
    m_selector = selector;
    m_elapsed = -1.0f;
    m_interval = interval;
    m_delay = delay;
    m_useDelay = delay > 0.0f;
    m_repeat = repeat;
    m_runForever = repeat == kSGRepeatForever;
    m_timesExecuted = 0;
    return true;
}

void SGTimer::fire()
{
    if (m_target != nullptr && m_selector != nullptr) {
        (m_target->*m_selector)(m_elapsed);
    }
}

void SGTimer::update(float dt)
{
    if (m_elapsed == -1.0f) {
        // The first update only starts the clock, so a timer scheduled in the
        // middle of a frame does not see that frame's delta.
        m_elapsed = 0.0f;
        m_timesExecuted = 0;
        return;
    }

    if (m_runForever && !m_useDelay) {
        m_elapsed += dt;
        if (m_elapsed >= m_interval) {
            // The reset must follow the call, because fire() passes m_elapsed on. With an interval
            // of 0.5 and frames of 0.2, the third counted frame calls with 0.6 and the extra 0.1
            // is dropped.
            fire();
            m_elapsed = 0.0f;
        }
        return;
    }

    m_elapsed += dt;
    if (m_useDelay) {
        if (m_elapsed >= m_delay) {
            fire();
            // What ran past the delay counts towards the first interval.
            m_elapsed -= m_delay;
            ++m_timesExecuted;
            m_useDelay = false;
        }
    } else if (m_elapsed >= m_interval) {
        fire();
        m_elapsed = 0.0f;
        ++m_timesExecuted;
    }

    // m_repeat leaves out the first call: a repeat of 2 ends the timer once m_timesExecuted is 3.
    if (!m_runForever && m_timesExecuted > m_repeat && m_scheduler != nullptr) {
        m_scheduler->unscheduleSelector(m_selector, m_target);
    }
}

}  // namespace sg
