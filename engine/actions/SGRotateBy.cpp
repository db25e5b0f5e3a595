#include "actions/SGRotateBy.h"

#include "nodes/SGNode.h"

namespace sg {

SGRotateBy* SGRotateBy::create(float duration, float deltaAngleX, float deltaAngleY)
{
    auto* action = new SGRotateBy();
    action->initWithDuration(duration, deltaAngleX, deltaAngleY);
    action->autorelease();
    return action;
}

bool SGRotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY)
{
    SGActionInterval::initWithDuration(duration);
    m_angleX = deltaAngleX;
    m_angleY = deltaAngleY;
    return true;
}

SGObject* SGRotateBy::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGRotateBy();
    fillCopy(copy);
    return copy;
}

void SGRotateBy::fillCopy(SGRotateBy* into) const
{
    SGActionInterval::fillCopy(into);
    into->m_angleX = m_angleX;
    into->m_angleY = m_angleY;
}

void SGRotateBy::startWithTarget(SGNode* target)
{
    SGActionInterval::startWithTarget(target);
    m_startAngleX = target->getRotationX();
    m_startAngleY = target->getRotationY();
}

void SGRotateBy::update(float t)
{
    if (m_target == nullptr) {
        return;
    }
    m_target->setRotationX(m_angleX * t + m_startAngleX);
    m_target->setRotationY(m_angleY * t + m_startAngleY);
}

SGFiniteTimeAction* SGRotateBy::reverse()
{
    return SGRotateBy::create(m_duration, -m_angleX, -m_angleY);
}

}  // namespace sg
