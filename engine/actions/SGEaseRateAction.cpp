/*
 * Stores the rate shared by the power eases and carries it into copies; the curves themselves are
 * in the subclasses.
 */
#include "actions/SGEaseRateAction.h"

namespace sg {

SGEaseRateAction* SGEaseRateAction::create(SGActionInterval* action, float rate)
{
    auto* ease = new SGEaseRateAction();
    if (!ease->initWithAction(action, rate)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

bool SGEaseRateAction::initWithAction(SGActionInterval* action, float rate)
{
    // A refused inner action leaves the rate untouched, and create then deletes the new object and
    // returns null.
    if (!SGActionEase::initWithAction(action)) {
        return false;
    }
    m_rate = rate;
    return true;
}

SGObject* SGEaseRateAction::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGEaseRateAction();
    fillCopy(copy);
    return copy;
}

void SGEaseRateAction::fillCopy(SGEaseRateAction* into) const
{
    SGActionEase::fillCopy(into);
    into->m_rate = m_rate;
}

}  // namespace sg
