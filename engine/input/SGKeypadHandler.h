#pragma once

#include "input/SGDelegateHandler.h"
#include "input/SGKeypadDelegate.h"

namespace sg {

// A keypad delegate registered with the keypad dispatcher; keeps it alive.
class SGKeypadHandler : public SGDelegateHandler<SGKeypadHandler, SGKeypadDelegate> {};

}  // namespace sg
