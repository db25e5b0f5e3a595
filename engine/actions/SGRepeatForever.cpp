#include "actions/SGRepeatForever.h"

#include "actions/SGActionCopy.h"
#include "base/SGMacros.h"

namespace sg {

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
    if (!m_innerAction->isDone()) {
        return;
    }
    // One restart a frame; time past the end carries into the new run, so a
    // frame longer than a run is caught up over the following frames.
    const float overshoot = m_innerAction->getElapsed() - m_innerAction->getDuration();
    m_innerAction->startWithTarget(m_target);
    m_innerAction->step(0.0f);  // the first tick of the new run applies 0
    m_innerAction->step(overshoot);
}

SGFiniteTimeAction* SGRepeatForever::reverse()
{
    SGFiniteTimeAction* reversed = m_innerAction->reverse();
    return create(dynamic_cast<SGActionInterval*>(reversed));
}

}  // namespace sg
