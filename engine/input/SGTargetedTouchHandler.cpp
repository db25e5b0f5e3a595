#include "input/SGTargetedTouchHandler.h"

#include "base/SGSet.h"

namespace sg {

SGTargetedTouchHandler::~SGTargetedTouchHandler()
{
    if (m_claimedTouches) {
        m_claimedTouches->release();
    }
}

bool SGTargetedTouchHandler::initWithDelegate(SGTouchDelegate* delegate, int priority, bool swallow)
{
    if (!SGTouchHandler::initWithDelegate(delegate, priority)) {
        return false;
    }
    if (!m_claimedTouches) {
        m_claimedTouches = new SGSet();
    }
    m_swallowsTouches = swallow;
    return true;
}

SGTargetedTouchHandler* SGTargetedTouchHandler::handlerWithDelegate(SGTouchDelegate* delegate, int priority,
                                                                    bool swallow)
{
    auto* handler = new SGTargetedTouchHandler();
    if (handler->initWithDelegate(delegate, priority, swallow)) {
        handler->autorelease();
        return handler;
    }
    handler->release();
    return nullptr;
}

}  // namespace sg
