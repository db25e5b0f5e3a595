#include "actions/SGMoveBy.h"

#include "nodes/SGNode.h"

namespace sg {

SGMoveBy* SGMoveBy::create(float duration, const SGPoint& deltaPosition)
{
    auto* action = new SGMoveBy();
    action->initWithDuration(duration, deltaPosition);
    action->autorelease();
    return action;
}

bool SGMoveBy::initWithDuration(float duration, const SGPoint& deltaPosition)
{
    SGActionInterval::initWithDuration(duration);
    m_positionDelta = deltaPosition;
    return true;
}

SGObject* SGMoveBy::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGMoveBy();
    fillCopy(copy);
    return copy;
}

void SGMoveBy::fillCopy(SGMoveBy* into) const
{
    SGActionInterval::fillCopy(into);
    into->m_positionDelta = m_positionDelta;
}

void SGMoveBy::startWithTarget(SGNode* target)
{
    SGActionInterval::startWithTarget(target);
    m_previousPosition = m_startPosition = target->getPosition();
}

void SGMoveBy::update(float t)
{
    if (m_target == nullptr) {
        return;
    }
    const SGPoint current = m_target->getPosition();
    m_startPosition = m_startPosition + (current - m_previousPosition);
    const SGPoint next = m_startPosition + m_positionDelta * t;
    m_target->setPosition(next);
    m_previousPosition = next;
}

SGFiniteTimeAction* SGMoveBy::reverse()
{
    return SGMoveBy::create(m_duration, -m_positionDelta);
}

}  // namespace sg
