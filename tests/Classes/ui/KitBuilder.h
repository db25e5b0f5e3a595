#pragma once

#include "ui/CCGInterfaceBuilder.h"

namespace kittest {

// The widget factories on their own, without a screen around them.
class Builder : public CCGInterfaceBuilder {};

}  // namespace kittest
