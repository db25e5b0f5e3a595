#include "input/SGKeypadDispatcher.h"

#include "input/SGKeypadDelegate.h"
#include "input/SGKeypadHandler.h"

namespace sg {

SGKeypadDispatcher::SGKeypadDispatcher()
    : m_delegates(new SGArray()), m_handlersToAdd(sgCArrayNew(8)), m_handlersToRemove(sgCArrayNew(8))
{
}

SGKeypadDispatcher::~SGKeypadDispatcher()
{
    m_delegates->release();
    sgCArrayFree(m_handlersToAdd);
    sgCArrayFree(m_handlersToRemove);
}

void SGKeypadDispatcher::addDelegate(SGKeypadDelegate* delegate)
{
    if (!delegate) {
        return;
    }
    if (m_locked) {
        sgCArrayAppendValue(m_handlersToAdd, delegate);
        m_toAdd = true;
    } else {
        forceAddDelegate(delegate);
    }
}

void SGKeypadDispatcher::removeDelegate(SGKeypadDelegate* delegate)
{
    if (!delegate) {
        return;
    }
    if (m_locked) {
        sgCArrayAppendValue(m_handlersToRemove, delegate);
        m_toRemove = true;
    } else {
        forceRemoveDelegate(delegate);
    }
}

void SGKeypadDispatcher::forceAddDelegate(SGKeypadDelegate* delegate)
{
    if (SGKeypadHandler* handler = SGKeypadHandler::handlerWithDelegate(delegate)) {
        m_delegates->addObject(handler);
    }
}

void SGKeypadDispatcher::forceRemoveDelegate(SGKeypadDelegate* delegate)
{
    SGARRAY_FOREACH(m_delegates, object)
    {
        auto* handler = static_cast<SGKeypadHandler*>(object);
        if (handler->getDelegate() == delegate) {
            m_delegates->removeObject(handler);
            return;
        }
    }
}

bool SGKeypadDispatcher::dispatchKeypadMSG(int msgType)
{
    m_locked = true;
    ++m_dispatchDepth;

    // The array does not change while locked, so its walk stays valid.
    SGARRAY_FOREACH(m_delegates, object)
    {
        SGKeypadDelegate* delegate = static_cast<SGKeypadHandler*>(object)->getDelegate();
        switch (msgType) {
        case kSGTypeBackClicked:
            delegate->keyBackClicked();
            break;
        case kSGTypeMenuClicked:
            delegate->keyMenuClicked();
            break;
        default:
            break;
        }
    }

    if (--m_dispatchDepth > 0) {
        return true;
    }
    m_locked = false;

    if (m_toRemove) {
        m_toRemove = false;
        for (unsigned int i = 0; i < m_handlersToRemove->count; ++i) {
            forceRemoveDelegate(static_cast<SGKeypadDelegate*>(m_handlersToRemove->elements[i]));
        }
        sgCArrayRemoveAllValues(m_handlersToRemove);
    }

    if (m_toAdd) {
        m_toAdd = false;
        for (unsigned int i = 0; i < m_handlersToAdd->count; ++i) {
            forceAddDelegate(static_cast<SGKeypadDelegate*>(m_handlersToAdd->elements[i]));
        }
        sgCArrayRemoveAllValues(m_handlersToAdd);
    }
    return true;
}

}  // namespace sg
