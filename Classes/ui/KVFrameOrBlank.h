#pragma once

#include "base/SGGeometry.h"

namespace sg {
class SGSprite;
namespace extension {
class SGScale9Sprite;
}
}  // namespace sg

// A sprite, or a nine-slice sprite, of a frame of the loaded sprite sheets;
// null only when memory runs out. When no sheet loaded holds the frame, the
// log names it and an empty sprite of the same kind stands in: the box, row
// or panel is built without that picture rather than not at all.
sg::SGSprite* spriteOrBlank(const char* frameName);
sg::extension::SGScale9Sprite* nineSliceOrBlank(const char* frameName);
sg::extension::SGScale9Sprite* nineSliceOrBlank(const char* frameName, const sg::SGRect& capInsets);
