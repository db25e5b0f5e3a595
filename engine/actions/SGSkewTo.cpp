#include "actions/SGSkewTo.h"

#include <cmath>

#include "nodes/SGNode.h"

namespace sg {

namespace {

float shortestSkew(float end, float start)
{
    float delta = end - start;
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    if (delta < -180.0f) {
        delta += 360.0f;
    }
    return delta;
}

}  // namespace

SGSkewTo* SGSkewTo::create(float duration, float skewX, float skewY)
{
    auto* action = new SGSkewTo();
    action->initWithDuration(duration, skewX, skewY);
    action->autorelease();
    return action;
}

bool SGSkewTo::initWithDuration(float duration, float skewX, float skewY)
{
    SGActionInterval::initWithDuration(duration);
    m_endSkewX = skewX;
    m_endSkewY = skewY;
    return true;
}

SGObject* SGSkewTo::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGSkewTo();
    fillCopy(copy);
    return copy;
}

void SGSkewTo::fillCopy(SGSkewTo* into) const
{
    SGActionInterval::fillCopy(into);
    // Qualified: a skew-by's own initialiser would take the ends for deltas.
    into->SGSkewTo::initWithDuration(m_duration, m_endSkewX, m_endSkewY);
}

void SGSkewTo::startWithTarget(SGNode* target)
{
    SGActionInterval::startWithTarget(target);
    // Remainders keep the angle's sign; a skew repeats every 180 degrees.
    m_startSkewX = std::fmod(target->getSkewX(), 180.0f);
    m_deltaX = shortestSkew(m_endSkewX, m_startSkewX);
    m_startSkewY = std::fmod(target->getSkewY(), 360.0f);
    m_deltaY = shortestSkew(m_endSkewY, m_startSkewY);
}

void SGSkewTo::update(float t)
{
    if (m_target == nullptr) {
        return;
    }
    m_target->setSkewX(m_startSkewX + m_deltaX * t);
    m_target->setSkewY(m_startSkewY + m_deltaY * t);
}

}  // namespace sg
