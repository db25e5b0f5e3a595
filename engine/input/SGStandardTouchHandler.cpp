#include "input/SGStandardTouchHandler.h"

namespace sg {

SGStandardTouchHandler* SGStandardTouchHandler::handlerWithDelegate(SGTouchDelegate* delegate, int priority)
{
    auto* handler = new SGStandardTouchHandler();
    if (handler->initWithDelegate(delegate, priority)) {
        handler->autorelease();
        return handler;
    }
    handler->release();
    return nullptr;
}

}  // namespace sg
