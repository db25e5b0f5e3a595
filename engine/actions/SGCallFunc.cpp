/*
 * Runs a stored member function each time the action is updated, ignoring the time value. The
 * virtual execute makes the call, so subclasses change only what is passed to the function.
 */
#include "actions/SGCallFunc.h"

#include "base/SGMacros.h"

namespace sg {

SGCallFunc::~SGCallFunc()
{
    SG_SAFE_RELEASE(m_selectorTarget);
}

SGCallFunc* SGCallFunc::create(SGObject* selectorTarget, SEL_CallFunc selector)
{
    auto* action = new SGCallFunc();
    if (!action->initWithTarget(selectorTarget)) {
        delete action;
        return nullptr;
    }
    action->m_callFunc = selector;
    action->autorelease();
    return action;
}

bool SGCallFunc::initWithTarget(SGObject* selectorTarget)
{
    SG_SAFE_RETAIN(selectorTarget);
    SG_SAFE_RELEASE(m_selectorTarget);
    m_selectorTarget = selectorTarget;
    return true;
}

SGObject* SGCallFunc::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGCallFunc();
    fillCopy(copy);
    return copy;
}

void SGCallFunc::fillCopy(SGCallFunc* into) const
{
    SGActionInstant::fillCopy(into);
    // The qualified call stays with this class's version even when the copy is of a subclass. It
    // retains the target, so original and copy each hold their own reference.
    into->SGCallFunc::initWithTarget(m_selectorTarget);
    into->m_callFunc = m_callFunc;
}

void SGCallFunc::update(float /*t*/)
{
    execute();
}

void SGCallFunc::execute()
{
    if (m_callFunc != nullptr && m_selectorTarget != nullptr) {
        (m_selectorTarget->*m_callFunc)();
    }
}

}  // namespace sg
