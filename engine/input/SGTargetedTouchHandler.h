#pragma once

#include "input/SGTouchHandler.h"

namespace sg {

class SGSet;

// A handler that is offered each touch on its own; a touch it claims at began
// is its own until it ends, and when it swallows, nobody after it sees it.
class SGTargetedTouchHandler : public SGTouchHandler {
public:
    ~SGTargetedTouchHandler() override;

    bool initWithDelegate(SGTouchDelegate* delegate, int priority, bool swallow);

    static SGTargetedTouchHandler* handlerWithDelegate(SGTouchDelegate* delegate, int priority, bool swallow);

    bool isSwallowsTouches() const { return m_swallowsTouches; }
    void setSwallowsTouches(bool swallows) { m_swallowsTouches = swallows; }
    SGSet* getClaimedTouches() const { return m_claimedTouches; }

private:
    using SGTouchHandler::initWithDelegate;

    bool m_swallowsTouches = false;
    SGSet* m_claimedTouches = nullptr;
};

}  // namespace sg
