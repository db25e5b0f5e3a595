/*
 * Bends the inner action's time with the reciprocal power, so progress is quick at first for rates
 * above 1.
 */
#include "actions/SGEaseOut.h"

#include <cmath>

namespace sg {

SGEaseOut* SGEaseOut::create(SGActionInterval* action, float rate)
{
    auto* ease = new SGEaseOut();
    if (!ease->initWithAction(action, rate)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

SGObject* SGEaseOut::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGEaseOut();
    fillCopy(copy);
    return copy;
}

void SGEaseOut::fillCopy(SGEaseOut* into) const
{
    SGEaseRateAction::fillCopy(into);
}

void SGEaseOut::update(float t)
{
    // At rate 2, t = 0.25 reaches the inner action as 0.5. The division requires a rate other than
    // 0.
    m_innerAction->update(static_cast<float>(std::pow(static_cast<double>(t), 1.0 / static_cast<double>(m_rate))));
}

SGFiniteTimeAction* SGEaseOut::reverse()
{
    return create(reversedInner(), 1.0f / m_rate);
}

}  // namespace sg
