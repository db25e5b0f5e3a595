#include "actions/SGSizeTo.h"

#include "nodes/SGNode.h"

namespace sg {

SGSizeTo* SGSizeTo::create(float duration, float width, float height)
{
    auto* action = new SGSizeTo();
    action->initWithDuration(duration, width, height);
    action->autorelease();
    return action;
}

bool SGSizeTo::initWithDuration(float duration, float width, float height)
{
    SGActionInterval::initWithDuration(duration);
    m_endWidth = width;
    m_endHeight = height;
    return true;
}

SGObject* SGSizeTo::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGSizeTo();
    fillCopy(copy);
    return copy;
}

void SGSizeTo::fillCopy(SGSizeTo* into) const
{
    SGActionInterval::fillCopy(into);
    into->initWithDuration(m_duration, m_endWidth, m_endHeight);
}

void SGSizeTo::startWithTarget(SGNode* target)
{
    SGActionInterval::startWithTarget(target);
    const SGSize& size = target->getContentSize();
    m_startWidth = size.width;
    m_startHeight = size.height;
    m_deltaWidth = m_endWidth - m_startWidth;
    m_deltaHeight = m_endHeight - m_startHeight;
}

void SGSizeTo::update(float t)
{
    if (m_target == nullptr) {
        return;
    }
    m_target->setContentSize(SGSize(m_startWidth + m_deltaWidth * t, m_startHeight + m_deltaHeight * t));
}

}  // namespace sg
