#include "actions/SGScaleBy.h"

#include "nodes/SGNode.h"

namespace sg {

SGScaleBy* SGScaleBy::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

SGScaleBy* SGScaleBy::create(float duration, float scaleX, float scaleY)
{
    auto* action = new SGScaleBy();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

SGObject* SGScaleBy::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGScaleBy();
    fillCopy(copy);
    return copy;
}

void SGScaleBy::fillCopy(SGScaleBy* into) const
{
    SGScaleTo::fillCopy(into);
}

void SGScaleBy::startWithTarget(SGNode* target)
{
    SGScaleTo::startWithTarget(target);
    // The end scales hold the factors: the change is relative to the start.
    m_deltaX = m_startScaleX * m_endScaleX - m_startScaleX;
    m_deltaY = m_startScaleY * m_endScaleY - m_startScaleY;
}

SGFiniteTimeAction* SGScaleBy::reverse()
{
    return SGScaleBy::create(m_duration, 1.0f / m_endScaleX, 1.0f / m_endScaleY);
}

}  // namespace sg
