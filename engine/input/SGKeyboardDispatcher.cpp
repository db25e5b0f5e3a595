#include "input/SGKeyboardDispatcher.h"

#include "input/SGKeyboardDelegate.h"
#include "input/SGKeyboardHandler.h"

namespace sg {

SGKeyboardDispatcher::SGKeyboardDispatcher()
    : m_delegates(new SGArray()), m_handlersToAdd(sgCArrayNew(8)), m_handlersToRemove(sgCArrayNew(8))
{
}

SGKeyboardDispatcher::~SGKeyboardDispatcher()
{
    m_delegates->release();
    sgCArrayFree(m_handlersToAdd);
    sgCArrayFree(m_handlersToRemove);
}

void SGKeyboardDispatcher::addDelegate(SGKeyboardDelegate* delegate)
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

void SGKeyboardDispatcher::removeDelegate(SGKeyboardDelegate* delegate)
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

void SGKeyboardDispatcher::forceAddDelegate(SGKeyboardDelegate* delegate)
{
    if (SGKeyboardHandler* handler = SGKeyboardHandler::handlerWithDelegate(delegate)) {
        m_delegates->addObject(handler);
    }
}

void SGKeyboardDispatcher::forceRemoveDelegate(SGKeyboardDelegate* delegate)
{
    SGARRAY_FOREACH(m_delegates, object)
    {
        auto* handler = static_cast<SGKeyboardHandler*>(object);
        if (handler->getDelegate() == delegate) {
            m_delegates->removeObject(handler);
            return;
        }
    }
}

bool SGKeyboardDispatcher::dispatchKeyboardMSG(int keyCode, bool pressed)
{
    m_locked = true;
    ++m_dispatchDepth;

    // The array does not change while locked, so its walk stays valid.
    SGARRAY_FOREACH(m_delegates, object)
    {
        SGKeyboardDelegate* delegate = static_cast<SGKeyboardHandler*>(object)->getDelegate();
        if (pressed) {
            delegate->keyPressed(keyCode);
        } else {
            delegate->keyReleased(keyCode);
        }
    }

    if (--m_dispatchDepth > 0) {
        return true;
    }
    m_locked = false;

    if (m_toRemove) {
        m_toRemove = false;
        for (unsigned int i = 0; i < m_handlersToRemove->count; ++i) {
            forceRemoveDelegate(static_cast<SGKeyboardDelegate*>(m_handlersToRemove->elements[i]));
        }
        sgCArrayRemoveAllValues(m_handlersToRemove);
    }

    if (m_toAdd) {
        m_toAdd = false;
        for (unsigned int i = 0; i < m_handlersToAdd->count; ++i) {
            forceAddDelegate(static_cast<SGKeyboardDelegate*>(m_handlersToAdd->elements[i]));
        }
        sgCArrayRemoveAllValues(m_handlersToAdd);
    }
    return true;
}

}  // namespace sg
