#pragma once

#include "base/SGArray.h"
#include "base/SGObject.h"
#include "input/SGDelegateList.h"
#include "input/SGKeypadHandler.h"

namespace sg {

// Keypad messages; only back is ever sent (Escape or the middle button released).
enum sgKeypadMSGType : int {
    kSGTypeBackClicked = 1,
    kSGTypeMenuClicked = 2,
};

// Sends back and menu to its delegates in registration order (no priorities;
// a delegate added twice is called twice). Changes asked for during a
// dispatch wait until it ends, removals before additions.
class SGKeypadDispatcher : public SGObject {
public:
    SGKeypadDispatcher();
    ~SGKeypadDispatcher() override;

    void addDelegate(SGKeypadDelegate* delegate);
    void removeDelegate(SGKeypadDelegate* delegate);
    void forceAddDelegate(SGKeypadDelegate* delegate);
    void forceRemoveDelegate(SGKeypadDelegate* delegate);

    bool dispatchKeypadMSG(int msgType);

    // The handlers in registration order.
    SGArray* getDelegates() const { return m_delegates.handlers(); }

private:
    SGDelegateList<SGKeypadDelegate, SGKeypadHandler> m_delegates;
};

}  // namespace sg
