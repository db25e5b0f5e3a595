#include "input/SGKeypadDispatcher.h"

#include "base/SGCallbackFailure.h"

namespace sg {

SGKeypadDispatcher::SGKeypadDispatcher() = default;

SGKeypadDispatcher::~SGKeypadDispatcher() = default;

void SGKeypadDispatcher::addDelegate(SGKeypadDelegate* delegate)
{
    m_delegates.add(delegate);
}

void SGKeypadDispatcher::removeDelegate(SGKeypadDelegate* delegate)
{
    m_delegates.remove(delegate);
}

void SGKeypadDispatcher::forceAddDelegate(SGKeypadDelegate* delegate)
{
    m_delegates.forceAdd(delegate);
}

void SGKeypadDispatcher::forceRemoveDelegate(SGKeypadDelegate* delegate)
{
    m_delegates.forceRemove(delegate);
}

bool SGKeypadDispatcher::dispatchKeypadMSG(int msgType)
{
    m_delegates.dispatch([msgType](SGKeypadDelegate* delegate) {
        switch (msgType) {
        case kSGTypeBackClicked:
            SGGuardedCallback([delegate] { delegate->keyBackClicked(); });
            break;
        case kSGTypeMenuClicked:
            SGGuardedCallback([delegate] { delegate->keyMenuClicked(); });
            break;
        default:
            break;
        }
    });
    return true;
}

}  // namespace sg
