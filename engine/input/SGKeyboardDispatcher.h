#pragma once

#include "base/SGArray.h"
#include "base/SGObject.h"
#include "input/SGDelegateList.h"
#include "input/SGKeyboardHandler.h"

namespace sg {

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
    SGArray* getDelegates() const { return m_delegates.handlers(); }

private:
    SGDelegateList<SGKeyboardDelegate, SGKeyboardHandler> m_delegates;
};

}  // namespace sg
