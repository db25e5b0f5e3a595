/*
 * Passes the node running the action to the stored function, while the base class keeps the object
 * it is called on.
 */
#include "actions/SGCallFuncN.h"

namespace sg {

SGCallFuncN* SGCallFuncN::create(SGObject* selectorTarget, SEL_CallFuncN selector)
{
    auto* action = new SGCallFuncN();
    if (!action->initWithTarget(selectorTarget, selector)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool SGCallFuncN::initWithTarget(SGObject* selectorTarget, SEL_CallFuncN selector)
{
    // The base class retains the object first; the selector is stored only once that has
    // succeeded.
    if (!SGCallFunc::initWithTarget(selectorTarget)) {
        return false;
    }
    m_callFuncN = selector;
    return true;
}

SGObject* SGCallFuncN::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGCallFuncN();
    fillCopy(copy);
    return copy;
}

void SGCallFuncN::fillCopy(SGCallFuncN* into) const
{
    SGCallFunc::fillCopy(into);
    into->m_callFuncN = m_callFuncN;
}

// Replaces the base call entirely, so a selector held in m_callFunc is not run here. A null
// function or object makes this a no-op.
void SGCallFuncN::execute()
{
    const SEL_CallFuncN function = m_callFuncN;
    SGObject* object = m_selectorTarget;
    if (function != nullptr && object != nullptr) {
        (object->*function)(m_target);
    }
}

uint32_t SGCallFuncN::getClassTypeInfo()
{
    // The name is hashed on the first call and the result is reused by every later one.
    static const uint32_t id = hashSoundPath("SGCallFuncN");
    return id;
}

}  // namespace sg
