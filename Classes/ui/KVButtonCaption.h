#pragma once

#include "base/SGGeometry.h"

namespace sg {
class SGMenuItemSprite;
}

// Writes a caption picture ("<captionBase>_normal.png" and "_pressed.png") at
// `at` on the normal and pressed looks of a blank-faced bar button, tagged
// `tag`; the item itself, or null when it was null.
sg::SGMenuItemSprite* captionedButton(sg::SGMenuItemSprite* item, const char* captionBase, sg::SGPoint at, int tag);
// The same, with the pressed caption on the disabled look as well, for a
// button that still reads while it cannot be pressed.
sg::SGMenuItemSprite* captionedButtonShownDisabled(sg::SGMenuItemSprite* item, const char* captionBase, sg::SGPoint at,
                                                   int tag);
