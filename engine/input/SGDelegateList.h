#pragma once

#include <utility>
#include <vector>

#include "base/SGArray.h"
#include "base/SGCallbackFailure.h"

namespace sg {

// The handlers of a dispatcher's delegates in registration order (no
// priorities; a delegate added twice is there twice), and the bookkeeping
// that lets delegates come and go while a dispatch runs: changes asked for
// meanwhile wait until the outermost dispatch ends, removals before additions.
template <class Delegate, class Handler>
class SGDelegateList {
public:
    SGDelegateList() : m_handlers(new SGArray()) {}
    ~SGDelegateList() { m_handlers->release(); }
    SGDelegateList(const SGDelegateList&) = delete;
    SGDelegateList& operator=(const SGDelegateList&) = delete;

    SGArray* handlers() const { return m_handlers; }

    // Null is ignored.
    void add(Delegate* delegate)
    {
        if (!delegate) {
            return;
        }
        if (m_locked) {
            m_toAdd.push_back(delegate);
        } else {
            forceAdd(delegate);
        }
    }

    // Null is ignored.
    void remove(Delegate* delegate)
    {
        if (!delegate) {
            return;
        }
        if (m_locked) {
            m_toRemove.push_back(delegate);
        } else {
            forceRemove(delegate);
        }
    }

    void forceAdd(Delegate* delegate)
    {
        if (Handler* handler = Handler::handlerWithDelegate(delegate)) {
            m_handlers->addObject(handler);
        }
    }

    // Drops the first registration of the delegate.
    void forceRemove(Delegate* delegate)
    {
        SGARRAY_FOREACH(m_handlers, object)
        {
            auto* handler = static_cast<Handler*>(object);
            if (handler->getDelegate() == delegate) {
                m_handlers->removeObject(handler);
                return;
            }
        }
    }

    // Calls send(delegate) for every delegate in order.
    template <class Send>
    void dispatch(Send send)
    {
        m_locked = true;
        ++m_dispatchDepth;

        // The array does not change while locked, so its walk stays valid.
        SGARRAY_FOREACH(m_handlers, object)
        {
            SGGuardedCallback([&] { send(static_cast<Handler*>(object)->getDelegate()); });
        }

        // Nested dispatches leave pending changes to the outer one.
        if (--m_dispatchDepth > 0) {
            return;
        }
        m_locked = false;

        for (Delegate* delegate : std::exchange(m_toRemove, {})) {
            forceRemove(delegate);
        }
        for (Delegate* delegate : std::exchange(m_toAdd, {})) {
            forceAdd(delegate);
        }
    }

private:
    SGArray* m_handlers;
    bool m_locked = false;
    int m_dispatchDepth = 0;
    std::vector<Delegate*> m_toAdd;
    std::vector<Delegate*> m_toRemove;
};

}  // namespace sg
