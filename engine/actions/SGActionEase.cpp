/*
 * Keeps one inner action alongside the wrapper: start, stop and update are passed on to it, but
 * step is not, so the inner clock does not advance. These calls use the inner action unchecked, so
 * initWithAction must have succeeded first.
 */
#include "actions/SGActionEase.h"

#include "actions/SGActionCopy.h"
#include "base/SGMacros.h"

namespace sg {

SGActionEase::~SGActionEase()
{
    SG_SAFE_RELEASE(m_innerAction);
}

SGActionEase* SGActionEase::create(SGActionInterval* action)
{
    auto* ease = new SGActionEase();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

bool SGActionEase::initWithAction(SGActionInterval* action)
{
    if (action == nullptr) {
        return false;
    }
    initWithDuration(action->getDuration());
    // Retained before the old one is released, so passing the action already held cannot destroy
    // it.
    action->retain();
    SG_SAFE_RELEASE(m_innerAction);
    m_innerAction = action;
    return true;
}

SGObject* SGActionEase::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGActionEase();
    fillCopy(copy);
    return copy;
}

void SGActionEase::fillCopy(SGActionEase* into) const
{
    SGActionInterval::fillCopy(into);
    // The inner action is copied too, since a shared one would have a single target for both
    // eases.
    into->initWithAction(sgCopyAutoreleased(m_innerAction));
}

void SGActionEase::startWithTarget(SGNode* target)
{
    SGActionInterval::startWithTarget(target);
    m_innerAction->startWithTarget(target);
}

void SGActionEase::stop()
{
    m_innerAction->stop();
    SGActionInterval::stop();
}

void SGActionEase::update(float t)
{
    m_innerAction->update(t);
}

SGActionInterval* SGActionEase::reversedInner() const
{
    return dynamic_cast<SGActionInterval*>(m_innerAction->reverse());
}

SGFiniteTimeAction* SGActionEase::reverse()
{
    return create(reversedInner());
}

SGActionInterval* SGActionEase::getInnerAction()
{
    return m_innerAction;
}

}  // namespace sg
