#pragma once

#include "base/SGGeometry.h"

namespace sg {
class SGNode;
}

// A spark of stars that runs once around a table's first row, clockwise from
// its top-left corner, and then goes: the eye is drawn to where the list
// begins. `topLeft` is the row's top-left corner in the parent's points.
void addRowSweep(sg::SGNode* parent, sg::SGPoint topLeft, sg::SGSize row, int zOrder);
