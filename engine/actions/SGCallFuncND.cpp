/*
 * Extends the node call with a data pointer that is stored, copied and handed over unchanged.
 */
#include "actions/SGCallFuncND.h"

namespace sg {

SGCallFuncND* SGCallFuncND::create(SGObject* selectorTarget, SEL_CallFuncND selector, void* data)
{
    auto* action = new SGCallFuncND();
    if (!action->initWithTarget(selectorTarget, selector, data)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool SGCallFuncND::initWithTarget(SGObject* selectorTarget, SEL_CallFuncND selector, void* data)
{
    // Goes straight to the one-argument init, so the inherited m_callFuncN is left as it was;
    // execute here does not use it.
    if (!SGCallFunc::initWithTarget(selectorTarget)) {
        return false;
    }
    m_callFuncND = selector;
    m_data = data;
    return true;
}

SGObject* SGCallFuncND::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGCallFuncND();
    fillCopy(copy);
    return copy;
}

void SGCallFuncND::fillCopy(SGCallFuncND* into) const
{
    SGCallFuncN::fillCopy(into);
    into->m_callFuncND = m_callFuncND;
    // Only the pointer is copied: original and copy share the same data, which must stay valid
    // until the last of them has run.
    into->m_data = m_data;
}

void SGCallFuncND::execute()
{
    const SEL_CallFuncND function = m_callFuncND;
    SGObject* object = m_selectorTarget;
    if (function != nullptr && object != nullptr) {
        (object->*function)(m_target, m_data);
    }
}

uint32_t SGCallFuncND::getClassTypeInfo()
{
    static const uint32_t id = hashSoundPath("SGCallFuncND");
    return id;
}

}  // namespace sg
