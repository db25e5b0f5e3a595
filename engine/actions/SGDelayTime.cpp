/*
 * Builds, copies and reverses a pure wait; the timing itself is left to the interval base class.
 */
#include "actions/SGDelayTime.h"

namespace sg {

SGDelayTime* SGDelayTime::create(float duration)
{
    auto* action = new SGDelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

SGObject* SGDelayTime::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGDelayTime();
    fillCopy(copy);
    return copy;
}

void SGDelayTime::fillCopy(SGDelayTime* into) const
{
    SGActionInterval::fillCopy(into);
}

SGFiniteTimeAction* SGDelayTime::reverse()
{
    // A wait is the same in both directions, so a new one of equal length will do.
    return SGDelayTime::create(m_duration);
}

}  // namespace sg
