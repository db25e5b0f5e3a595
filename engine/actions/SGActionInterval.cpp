/*
 * Turns frame deltas into fractions: startWithTarget rewinds the clock, step advances it and
 * isDone compares it with the duration, so a finished action can be started again.
 */
#include "actions/SGActionInterval.h"

#include <algorithm>
#include <cfloat>

namespace sg {

SGActionInterval* SGActionInterval::create(float duration)
{
    auto* action = new SGActionInterval();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

bool SGActionInterval::initWithDuration(float duration)
{
    m_duration = duration == 0.0f ? FLT_EPSILON : duration;
    m_elapsed = 0.0f;
    m_firstTick = true;
    return true;
}

SGObject* SGActionInterval::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGActionInterval();
    fillCopy(copy);
    return copy;
}

void SGActionInterval::fillCopy(SGActionInterval* into) const
{
    SGFiniteTimeAction::fillCopy(into);
    // Goes through initWithDuration, so the copy's clock is rewound however far this action has
    // run.
    into->initWithDuration(m_duration);
}

bool SGActionInterval::isDone() const
{
    return m_elapsed >= m_duration;
}

void SGActionInterval::startWithTarget(SGNode* target)
{
    SGFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0f;
    m_firstTick = true;
}

void SGActionInterval::step(float dt)
{
    if (m_firstTick) {
        // The frame in which the action starts does not count towards it.
        m_firstTick = false;
        m_elapsed = 0.0f;
    } else {
        m_elapsed += dt;
    }
    // With a duration of 0.5 and steps of 0.2, the fractions are 0, 0.4, 0.8 and then 1, cut from
    // 1.2.
    const float t = m_elapsed / std::max(m_duration, FLT_EPSILON);
    update(t > 1.0f ? 1.0f : (t < 0.0f ? 0.0f : t));
}

SGFiniteTimeAction* SGActionInterval::reverse()
{
    // A plain interval has no reverse, so callers must expect null.
    return nullptr;
}

}  // namespace sg
