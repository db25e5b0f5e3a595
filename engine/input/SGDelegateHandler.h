#pragma once

#include "base/SGObject.h"

namespace sg {

// A delegate registered with a dispatcher that sends it messages in
// registration order. The handler keeps its delegate alive while it is
// registered, which needs the delegate's object face: a delegate that is not
// also an SGObject is refused. Handler is the concrete handler class, the one
// handlerWithDelegate makes.
template <class Handler, class Delegate>
class SGDelegateHandler : public SGObject {
public:
    ~SGDelegateHandler() override
    {
        if (SGObject* object = objectOf(m_delegate)) {
            object->release();
        }
    }

    virtual bool initWithDelegate(Delegate* delegate)
    {
        SGObject* object = objectOf(delegate);
        if (!object) {
            return false;
        }
        object->retain();
        if (SGObject* old = objectOf(m_delegate)) {
            old->release();
        }
        m_delegate = delegate;
        return true;
    }

    // Autoreleased; null when the delegate is not an SGObject.
    static Handler* handlerWithDelegate(Delegate* delegate)
    {
        auto* handler = new Handler();
        if (handler->initWithDelegate(delegate)) {
            handler->autorelease();
            return handler;
        }
        handler->release();
        return nullptr;
    }

    Delegate* getDelegate() const { return m_delegate; }

private:
    static SGObject* objectOf(Delegate* delegate) { return dynamic_cast<SGObject*>(delegate); }

    Delegate* m_delegate = nullptr;
};

}  // namespace sg
