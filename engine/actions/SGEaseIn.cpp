/*
 * Bends the time given to the inner action with a power curve, leaving the rest to the rate base
 * class.
 */
#include "actions/SGEaseIn.h"

#include <cmath>

namespace sg {

SGEaseIn* SGEaseIn::create(SGActionInterval* action, float rate)
{
    auto* ease = new SGEaseIn();
    if (!ease->initWithAction(action, rate)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

SGObject* SGEaseIn::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGEaseIn();
    fillCopy(copy);
    return copy;
}

void SGEaseIn::fillCopy(SGEaseIn* into) const
{
    SGEaseRateAction::fillCopy(into);
}

void SGEaseIn::update(float t)
{
    // At rate 2, t = 0.5 reaches the inner action as 0.25; 0 and 1 stay fixed.
    m_innerAction->update(static_cast<float>(std::pow(static_cast<double>(t), static_cast<double>(m_rate))));
}

SGFiniteTimeAction* SGEaseIn::reverse()
{
    // The rate is inverted, 2 becoming 0.5, so it must not be 0.
    return create(reversedInner(), 1.0f / m_rate);
}

}  // namespace sg
