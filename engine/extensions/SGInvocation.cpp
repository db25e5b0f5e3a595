/*
 * Binds a member function to a target, so that a control can call it later without knowing the
 * target's class.
 */
#include "extensions/SGInvocation.h"

namespace sg::extension {

SGInvocation* SGInvocation::create(SGObject* target, SEL_CCControlHandler action, SGControlEvent controlEvent)
{
    auto* invocation = new SGInvocation(target, action, controlEvent);
    invocation->autorelease();
    return invocation;
}

SGInvocation::SGInvocation(SGObject* target, SEL_CCControlHandler action, SGControlEvent controlEvent)
    : m_action(action), m_target(target), m_controlEvent(controlEvent)
{
}

SEL_CCControlHandler SGInvocation::getAction()
{
    return m_action;
}

SGObject* SGInvocation::getTarget()
{
    return m_target;
}

SGControlEvent SGInvocation::getControlEvent()
{
    return m_controlEvent;
}

void SGInvocation::invoke(SGObject* sender)
{
    // Catches null only; the target must still exist, and be of the class the action was taken
    // from.
    if (m_target != nullptr && m_action != nullptr) {
        (m_target->*m_action)(sender, m_controlEvent);
    }
}

}  // namespace sg::extension
