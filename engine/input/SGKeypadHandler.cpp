#include "input/SGKeypadHandler.h"

#include "input/SGKeypadDelegate.h"

namespace sg {

SGKeypadHandler::~SGKeypadHandler()
{
    if (auto* object = dynamic_cast<SGObject*>(m_delegate)) {
        object->release();
    }
}

bool SGKeypadHandler::initWithDelegate(SGKeypadDelegate* delegate)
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

SGKeypadHandler* SGKeypadHandler::handlerWithDelegate(SGKeypadDelegate* delegate)
{
    auto* handler = new SGKeypadHandler();
    if (handler->initWithDelegate(delegate)) {
        handler->autorelease();
        return handler;
    }
    handler->release();
    return nullptr;
}

}  // namespace sg
