/*
 * Adds the duration to copied actions and supplies a default reverse.
 */
#include "actions/SGFiniteTimeAction.h"

namespace sg {

SGObject* SGFiniteTimeAction::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGFiniteTimeAction();
    fillCopy(copy);
    return copy;
}

void SGFiniteTimeAction::fillCopy(SGFiniteTimeAction* into) const
{
    SGAction::fillCopy(into);
    into->m_duration = m_duration;
}

SGFiniteTimeAction* SGFiniteTimeAction::reverse()
{
    // Null means there is no reverse, so callers must check the result.
    return nullptr;
}

}  // namespace sg
