#pragma once

#include "base/SGObject.h"

namespace sg::extension {

// A bit mask of control events; bits 1 << 0 .. 1 << 8 are dispatched.
using SGControlEvent = unsigned int;

// The member function a control calls on a registered target: the sender is
// the control, the event the one bit the pair was registered for.
using SEL_CCControlHandler = void (SGObject::*)(SGObject*, SGControlEvent);

#define sgcontrol_selector(_SELECTOR) static_cast<sg::extension::SEL_CCControlHandler>(&_SELECTOR)

// One (target, action) pair registered with a control for one event. The
// target is not retained: it must unregister, or outlive the control.
class SGInvocation : public SGObject {
public:
    // Autoreleased.
    static SGInvocation* create(SGObject* target, SEL_CCControlHandler action, SGControlEvent controlEvent);

    SGInvocation(SGObject* target, SEL_CCControlHandler action, SGControlEvent controlEvent);
    ~SGInvocation() override = default;
    SGInvocation(const SGInvocation&) = delete;
    SGInvocation& operator=(const SGInvocation&) = delete;

    virtual SEL_CCControlHandler getAction();
    virtual SGObject* getTarget();
    virtual SGControlEvent getControlEvent();

    // Calls the action on the target with sender and the registered event;
    // nothing when either is missing.
    void invoke(SGObject* sender);

private:
    SEL_CCControlHandler m_action = nullptr;
    SGObject* m_target = nullptr;  // weak
    SGControlEvent m_controlEvent = 0;
};

}  // namespace sg::extension
