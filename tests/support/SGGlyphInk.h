#pragma once

// Where a bitmap-font label's letters leave ink, read from its font's page:
// a glyph's box holds clear texels around its picture (the font keeps one on
// every side), so a check of what the letters touch measures this, not the
// glyphs' boxes.

#include "base/SGGeometry.h"

namespace sg {
class SGLabelBMFont;
class SGSprite;
}  // namespace sg

namespace sgtest {

// The texels of a glyph sprite of the label a quarter opaque or more, in
// world points; an empty rect when it inks none. The glyph's box when the
// page cannot be read.
sg::SGRect glyphInk(sg::SGLabelBMFont* label, sg::SGSprite* glyph);

// The union of the ink of the label's shown glyphs, in world points (an
// empty rect when none inks).
sg::SGRect glyphInk(sg::SGLabelBMFont* label);

}  // namespace sgtest
