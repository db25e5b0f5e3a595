#pragma once

#include "base/SGArray.h"
#include "base/SGObject.h"

namespace sg {

class SGKeyboardDelegate;

// Sends key presses and releases to its delegates in registration order (no
// priorities; a delegate added twice is called twice). Changes asked for
// during a dispatch wait until it ends, removals before additions.
class SGKeyboardDispatcher : public SGObject {
public:
    SGKeyboardDispatcher();
    ~SGKeyboardDispatcher() override;

    void addDelegate(SGKeyboardDelegate* delegate);
    void removeDelegate(SGKeyboardDelegate* delegate);
    void forceAddDelegate(SGKeyboardDelegate* delegate);
    void forceRemoveDelegate(SGKeyboardDelegate* delegate);

    bool dispatchKeyboardMSG(int keyCode, bool pressed);

    // The handlers in registration order.
    SGArray* getDelegates() const { return m_delegates; }

private:
    SGArray* m_delegates;
    bool m_locked = false;
    bool m_toAdd = false;
    bool m_toRemove = false;
    sgCArray* m_handlersToAdd;
    sgCArray* m_handlersToRemove;
    int m_dispatchDepth = 0;  // nested dispatches leave pending changes to the outer one
};

}  // namespace sg
