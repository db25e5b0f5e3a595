/*
 * Ties a touch delegate to a priority and holds one reference on it, from a successful init until
 * the handler is destroyed or given another delegate.
 */
#include "input/SGTouchHandler.h"

#include "input/SGTouchDelegate.h"

namespace sg {

namespace {

// Null for a null delegate and for one whose class does not also derive from SGObject.
SGObject* objectOf(SGTouchDelegate* delegate)
{
    return dynamic_cast<SGObject*>(delegate);
}

}  // namespace

SGTouchHandler::~SGTouchHandler()
{
    if (SGObject* object = objectOf(m_delegate)) {
        object->release();
    }
}

bool SGTouchHandler::initWithDelegate(SGTouchDelegate* delegate, int priority)
{
    // The handler keeps its delegate alive, which needs the delegate's object face.
    SGObject* object = objectOf(delegate);
    if (!object) {
        return false;
    }
    // Retained before the old delegate is released, so that setting the delegate already held
    // cannot drop its last reference.
    object->retain();
    if (SGObject* old = objectOf(m_delegate)) {
        old->release();
    }
    m_delegate = delegate;
    m_priority = priority;
    return true;
}

SGTouchHandler* SGTouchHandler::handlerWithDelegate(SGTouchDelegate* delegate, int priority)
{
    auto* handler = new SGTouchHandler();
    if (handler->initWithDelegate(delegate, priority)) {
        handler->autorelease();
        return handler;
    }
    handler->release();
    return nullptr;
}

}  // namespace sg
