#include "input/SGKeyboardHandler.h"

#include "input/SGKeyboardDelegate.h"

namespace sg {

SGKeyboardHandler::~SGKeyboardHandler()
{
    if (auto* object = dynamic_cast<SGObject*>(m_delegate)) {
        object->release();
    }
}

bool SGKeyboardHandler::initWithDelegate(SGKeyboardDelegate* delegate)
{
    // The handler keeps its delegate alive, which needs the delegate's object face.
    auto* object = dynamic_cast<SGObject*>(delegate);
    if (!object) {
        return false;
    }
    object->retain();
    if (auto* old = dynamic_cast<SGObject*>(m_delegate)) {
        old->release();
    }
    m_delegate = delegate;
    return true;
}

SGKeyboardHandler* SGKeyboardHandler::handlerWithDelegate(SGKeyboardDelegate* delegate)
{
    auto* handler = new SGKeyboardHandler();
    if (handler->initWithDelegate(delegate)) {
        handler->autorelease();
        return handler;
    }
    handler->release();
    return nullptr;
}

}  // namespace sg
