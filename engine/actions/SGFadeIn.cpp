/*
 * Sets the target's opacity directly from the elapsed fraction, with nothing remembered from the
 * start.
 */
#include "actions/SGFadeIn.h"

#include "actions/SGFadeOut.h"
#include "nodes/SGNode.h"
#include "nodes/SGRGBAProtocol.h"

namespace sg {

SGFadeIn* SGFadeIn::create(float duration)
{
    auto* action = new SGFadeIn();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

SGObject* SGFadeIn::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGFadeIn();
    fillCopy(copy);
    return copy;
}

void SGFadeIn::fillCopy(SGFadeIn* into) const
{
    SGActionInterval::fillCopy(into);
}

void SGFadeIn::update(float t)
{
    if (auto* coloured = dynamic_cast<SGRGBAProtocol*>(m_target)) {
        // The fraction is cut off, so t = 0.5 gives 127. t must stay within 0 to 1 for the result
        // to fit the byte.
        coloured->setOpacity(static_cast<uint8_t>(255.0f * t));
    }
}

SGFiniteTimeAction* SGFadeIn::reverse()
{
    return SGFadeOut::create(m_duration);
}

}  // namespace sg
