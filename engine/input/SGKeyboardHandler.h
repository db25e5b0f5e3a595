#pragma once

#include "input/SGDelegateHandler.h"
#include "input/SGKeyboardDelegate.h"

namespace sg {

// A keyboard delegate registered with the keyboard dispatcher; keeps it alive.
class SGKeyboardHandler : public SGDelegateHandler<SGKeyboardHandler, SGKeyboardDelegate> {};

}  // namespace sg
