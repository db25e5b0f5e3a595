#include "actions/SGMoveTo.h"

#include "nodes/SGNode.h"

namespace sg {

SGMoveTo* SGMoveTo::create(float duration, const SGPoint& position)
{
    auto* action = new SGMoveTo();
    action->initWithDuration(duration, position);
    action->autorelease();
    return action;
}

bool SGMoveTo::initWithDuration(float duration, const SGPoint& position)
{
    SGActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

SGObject* SGMoveTo::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGMoveTo();
    fillCopy(copy);
    return copy;
}

void SGMoveTo::fillCopy(SGMoveTo* into) const
{
    SGMoveBy::fillCopy(into);
    into->m_endPosition = m_endPosition;
}

void SGMoveTo::startWithTarget(SGNode* target)
{
    SGMoveBy::startWithTarget(target);
    m_positionDelta = m_endPosition - target->getPosition();
}

}  // namespace sg
