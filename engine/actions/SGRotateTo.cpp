#include "actions/SGRotateTo.h"

#include <cmath>

#include "nodes/SGNode.h"

namespace sg {

namespace {

// The turn from start to destination that is at most half a circle.
float shortestTurn(float destination, float start)
{
    float diff = destination - start;
    if (diff > 180.0f) {
        diff -= 360.0f;
    }
    if (diff < -180.0f) {
        diff += 360.0f;
    }
    return diff;
}

}  // namespace

SGRotateTo* SGRotateTo::create(float duration, float deltaAngle)
{
    auto* action = new SGRotateTo();
    action->initWithDuration(duration, deltaAngle, deltaAngle);
    action->autorelease();
    return action;
}

bool SGRotateTo::initWithDuration(float duration, float deltaAngleX, float deltaAngleY)
{
    SGActionInterval::initWithDuration(duration);
    m_dstAngleX = deltaAngleX;
    m_dstAngleY = deltaAngleY;
    return true;
}

SGObject* SGRotateTo::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGRotateTo();
    fillCopy(copy);
    return copy;
}

void SGRotateTo::fillCopy(SGRotateTo* into) const
{
    SGActionInterval::fillCopy(into);
    into->initWithDuration(m_duration, m_dstAngleX, m_dstAngleY);
}

void SGRotateTo::startWithTarget(SGNode* target)
{
    SGActionInterval::startWithTarget(target);
    // The remainder keeps the sign: -190 stays -190, 720 becomes 0.
    m_startAngleX = std::fmod(target->getRotationX(), 360.0f);
    m_diffAngleX = shortestTurn(m_dstAngleX, m_startAngleX);
    m_startAngleY = std::fmod(target->getRotationY(), 360.0f);
    m_diffAngleY = shortestTurn(m_dstAngleY, m_startAngleY);
}

void SGRotateTo::update(float t)
{
    if (m_target == nullptr) {
        return;
    }
    m_target->setRotationX(m_startAngleX + m_diffAngleX * t);
    m_target->setRotationY(m_startAngleY + m_diffAngleY * t);
}

}  // namespace sg
