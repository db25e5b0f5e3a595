/*
 * Mirrors the fade-in: opacity follows the time that remains, and each fade's reverse creates the
 * other.
 */
#include "actions/SGFadeOut.h"

#include "actions/SGFadeIn.h"
#include "nodes/SGNode.h"
#include "nodes/SGRGBAProtocol.h"

namespace sg {

SGFadeOut* SGFadeOut::create(float duration)
{
    auto* action = new SGFadeOut();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

SGObject* SGFadeOut::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGFadeOut();
    fillCopy(copy);
    return copy;
}

void SGFadeOut::fillCopy(SGFadeOut* into) const
{
    SGActionInterval::fillCopy(into);
}

void SGFadeOut::update(float t)
{
    if (auto* coloured = dynamic_cast<SGRGBAProtocol*>(m_target)) {
        // t = 0.25 gives 191 after the fraction is cut off, and t = 1 gives exactly 0.
        coloured->setOpacity(static_cast<uint8_t>(255.0f * (1.0f - t)));
    }
}

SGFiniteTimeAction* SGFadeOut::reverse()
{
    return SGFadeIn::create(m_duration);
}

}  // namespace sg
