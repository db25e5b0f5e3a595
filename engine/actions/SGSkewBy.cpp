#include "actions/SGSkewBy.h"

namespace sg {

SGSkewBy* SGSkewBy::create(float duration, float deltaSkewX, float deltaSkewY)
{
    auto* action = new SGSkewBy();
    if (!action->initWithDuration(duration, deltaSkewX, deltaSkewY)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool SGSkewBy::initWithDuration(float duration, float deltaSkewX, float deltaSkewY)
{
    if (!SGSkewTo::initWithDuration(duration, deltaSkewX, deltaSkewY)) {
        return false;
    }
    m_skewX = deltaSkewX;
    m_skewY = deltaSkewY;
    return true;
}

SGObject* SGSkewBy::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGSkewBy();
    fillCopy(copy);
    return copy;
}

void SGSkewBy::fillCopy(SGSkewBy* into) const
{
    SGSkewTo::fillCopy(into);
    into->initWithDuration(m_duration, m_skewX, m_skewY);
}

void SGSkewBy::startWithTarget(SGNode* target)
{
    SGSkewTo::startWithTarget(target);
    m_deltaX = m_skewX;
    m_deltaY = m_skewY;
    m_endSkewX = m_startSkewX + m_deltaX;
    m_endSkewY = m_startSkewY + m_deltaY;
}

SGFiniteTimeAction* SGSkewBy::reverse()
{
    return SGSkewBy::create(m_duration, -m_skewX, -m_skewY);
}

}  // namespace sg
