#pragma once

#include "input/SGTouchHandler.h"

namespace sg {

// A handler that receives whole touch sets after the targeted handlers.
class SGStandardTouchHandler : public SGTouchHandler {
public:
    static SGStandardTouchHandler* handlerWithDelegate(SGTouchDelegate* delegate, int priority);
};

}  // namespace sg
