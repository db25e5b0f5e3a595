#include "input/SGKeyboardDispatcher.h"

#include "base/SGCallbackFailure.h"

namespace sg {

SGKeyboardDispatcher::SGKeyboardDispatcher() = default;

SGKeyboardDispatcher::~SGKeyboardDispatcher() = default;

void SGKeyboardDispatcher::addDelegate(SGKeyboardDelegate* delegate)
{
    m_delegates.add(delegate);
}

void SGKeyboardDispatcher::removeDelegate(SGKeyboardDelegate* delegate)
{
    m_delegates.remove(delegate);
}

void SGKeyboardDispatcher::forceAddDelegate(SGKeyboardDelegate* delegate)
{
    m_delegates.forceAdd(delegate);
}

void SGKeyboardDispatcher::forceRemoveDelegate(SGKeyboardDelegate* delegate)
{
    m_delegates.forceRemove(delegate);
}

bool SGKeyboardDispatcher::dispatchKeyboardMSG(int keyCode, bool pressed)
{
    m_delegates.dispatch([keyCode, pressed](SGKeyboardDelegate* delegate) {
        SGGuardedCallback([delegate, keyCode, pressed] {
            if (pressed) {
                delegate->keyPressed(keyCode);
            } else {
                delegate->keyReleased(keyCode);
            }
        });
    });
    return true;
}

}  // namespace sg
