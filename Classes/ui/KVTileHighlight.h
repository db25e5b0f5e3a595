#pragma once

#include "base/SGGeometry.h"

namespace sg {
class SGNode;
class SGSprite;
}  // namespace sg

// The pulse that marks a tile a list asked the map to show: the highlight
// fades in, spins and fades out again, then leaves its parent (1.5 s in all).
// Null when the frame is missing.
sg::SGSprite* addTileHighlight(sg::SGNode* parent, sg::SGPoint position, int zOrder, int tag);
