#include "ui/SGShake.h"

#include <algorithm>
#include <new>

#include "base/SGRandom.h"
#include "nodes/SGNode.h"

namespace {

// One draw of the engine's visual generator as a share of its range, held inside
// 0..1 whatever the generator returns.
float shakeDraw()
{
    return static_cast<float>(std::clamp(sg::sgVisualRand(), 0, sg::SG_RAND_MAX)) / static_cast<float>(sg::SG_RAND_MAX);
}

}  // namespace

SGShake* SGShake::create(float duration, float strengthX, float strengthY)
{
    auto* action = new (std::nothrow) SGShake();
    if (action == nullptr) {
        return nullptr;
    }
    if (!action->initWithDuration(duration, strengthX, strengthY)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool SGShake::initWithDuration(float duration, float strengthX, float strengthY)
{
    if (!sg::SGActionInterval::initWithDuration(duration)) {
        return false;
    }
    m_strengthX = strengthX;
    m_strengthY = strengthY;
    return true;
}

void SGShake::startWithTarget(sg::SGNode* target)
{
    sg::SGActionInterval::startWithTarget(target);
    const sg::SGPoint start = target->getPosition();
    m_startX = start.x;
    m_startY = start.y;
}

void SGShake::update(float t)
{
    if (m_target == nullptr) {
        return;
    }
    // The engine's visual 15-bit generator: the C library's rand has no
    // fixed range, and neither the game's generator nor the engine's list
    // picks may be stepped by effects, which run once a frame.
    const float rx = shakeDraw();
    const float ry = shakeDraw();
    const float dx = (2.0f * m_strengthX * rx - m_strengthX) * t;
    const float dy = (2.0f * m_strengthY * ry - m_strengthY) * t;
    m_target->setPosition(sg::SGPoint(m_startX + dx, m_startY + dy));
}

void SGShake::stop()
{
    // The node keeps its last offset: a shake that follows starts from there.
    sg::SGActionInterval::stop();
}
