#include "actions/SGScaleTo.h"

#include "nodes/SGNode.h"

namespace sg {

SGScaleTo* SGScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

SGScaleTo* SGScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* action = new SGScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

bool SGScaleTo::initWithDuration(float duration, float scale)
{
    return initWithDuration(duration, scale, scale);
}

bool SGScaleTo::initWithDuration(float duration, float scaleX, float scaleY)
{
    SGActionInterval::initWithDuration(duration);
    m_endScaleX = scaleX;
    m_endScaleY = scaleY;
    return true;
}

SGObject* SGScaleTo::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGScaleTo();
    fillCopy(copy);
    return copy;
}

void SGScaleTo::fillCopy(SGScaleTo* into) const
{
    SGActionInterval::fillCopy(into);
    into->m_endScaleX = m_endScaleX;
    into->m_endScaleY = m_endScaleY;
}

void SGScaleTo::startWithTarget(SGNode* target)
{
    SGActionInterval::startWithTarget(target);
    m_startScaleX = target->getScaleX();
    m_startScaleY = target->getScaleY();
    m_deltaX = m_endScaleX - m_startScaleX;
    m_deltaY = m_endScaleY - m_startScaleY;
}

void SGScaleTo::update(float t)
{
    if (m_target == nullptr) {
        return;
    }
    m_target->setScaleX(m_startScaleX + m_deltaX * t);
    m_target->setScaleY(m_startScaleY + m_deltaY * t);
}

}  // namespace sg
