#include "actions/SGRepeatForever.h"

#include <cfloat>

#include "actions/SGActionCopy.h"
#include "base/SGMacros.h"

namespace sg {

namespace {

// Bounds the runs one frame can complete, so that a very short inner action
// after a very long frame cannot stall the frame; the rest of that time is dropped.
constexpr int kMaxRunsPerStep = 1000;

}  // namespace

SGRepeatForever::~SGRepeatForever()
{
    SG_SAFE_RELEASE(m_innerAction);
}

SGRepeatForever* SGRepeatForever::create(SGActionInterval* action)
{
    auto* repeat = new SGRepeatForever();
    if (!repeat->initWithAction(action)) {
        delete repeat;
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

bool SGRepeatForever::initWithAction(SGActionInterval* action)
{
    if (action == nullptr) {
        return false;
    }
    action->retain();
    SG_SAFE_RELEASE(m_innerAction);
    m_innerAction = action;
    return true;
}

SGObject* SGRepeatForever::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGRepeatForever();
    fillCopy(copy);
    return copy;
}

void SGRepeatForever::fillCopy(SGRepeatForever* into) const
{
    SGActionInterval::fillCopy(into);
    // Its own duration is never used and stays as it was.
    into->m_duration = m_duration;
    into->initWithAction(sgCopyAutoreleased(m_innerAction));
}

bool SGRepeatForever::isDone() const
{
    return false;
}

void SGRepeatForever::startWithTarget(SGNode* target)
{
    SGActionInterval::startWithTarget(target);
    m_innerAction->startWithTarget(target);
}

void SGRepeatForever::step(float dt)
{
    m_innerAction->step(dt);
    for (int runs = 1; m_innerAction->isDone(); ++runs) {
        const float overshoot = m_innerAction->getElapsed() - m_innerAction->getDuration();
        m_innerAction->stop();
        m_innerAction->startWithTarget(m_target);
        // The first tick of the new run applies 0.
        m_innerAction->step(0.0f);
        // A run of no length completes once per frame, not endlessly.
        if (overshoot <= 0.0f || m_innerAction->getDuration() <= FLT_EPSILON || runs >= kMaxRunsPerStep) {
            break;
        }
        m_innerAction->step(overshoot);
    }
}

SGFiniteTimeAction* SGRepeatForever::reverse()
{
    SGFiniteTimeAction* reversed = m_innerAction->reverse();
    return create(dynamic_cast<SGActionInterval*>(reversed));
}

}  // namespace sg
