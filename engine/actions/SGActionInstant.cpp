/*
 * Ignores the frame delta: step calls update(1) whatever dt is, and isDone is true even before
 * that. The reverse is the owned reference from copy(), autoreleased.
 */
#include "actions/SGActionInstant.h"

namespace sg {

SGObject* SGActionInstant::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGActionInstant();
    fillCopy(copy);
    return copy;
}

void SGActionInstant::fillCopy(SGActionInstant* into) const
{
    SGFiniteTimeAction::fillCopy(into);
}

bool SGActionInstant::isDone() const
{
    return true;
}

void SGActionInstant::step(float /*dt*/)
{
    update(1.0f);
}

SGFiniteTimeAction* SGActionInstant::reverse()
{
    return static_cast<SGFiniteTimeAction*>(copy()->autorelease());
}

}  // namespace sg
