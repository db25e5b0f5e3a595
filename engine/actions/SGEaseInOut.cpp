/*
 * Joins two power curves at the midpoint before passing the time to the inner action.
 */
#include "actions/SGEaseInOut.h"

#include <cmath>

namespace sg {

SGEaseInOut* SGEaseInOut::create(SGActionInterval* action, float rate)
{
    auto* ease = new SGEaseInOut();
    if (!ease->initWithAction(action, rate)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

SGObject* SGEaseInOut::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGEaseInOut();
    fillCopy(copy);
    return copy;
}

void SGEaseInOut::fillCopy(SGEaseInOut* into) const
{
    SGEaseRateAction::fillCopy(into);
}

void SGEaseInOut::update(float t)
{
    const double u = 2.0 * static_cast<double>(t);
    const double rate = static_cast<double>(m_rate);
    // At rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. Both halves meet at 0.5.
    const double eased = u < 1.0 ? 0.5 * std::pow(u, rate) : 1.0 - 0.5 * std::pow(2.0 - u, rate);
    m_innerAction->update(static_cast<float>(eased));
}

SGFiniteTimeAction* SGEaseInOut::reverse()
{
    // The curve is symmetric about its midpoint, so the reversed action keeps the same rate.
    return create(reversedInner(), m_rate);
}

}  // namespace sg
