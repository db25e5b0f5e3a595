#pragma once

#include "labels/SGTextAlignment.h"

namespace sg {
class SGLabelBMFont;
}

// A bitmap-font label, null only when memory runs out. When its font or the
// font's page image cannot be read (the engine's reader logs which file), a
// blank label without a font stands in: the box, row or panel is built
// without that text rather than not at all.
sg::SGLabelBMFont* labelOrBlank(const char* text, const char* fontFile, float width = sg::kSGLabelAutomaticWidth,
                                sg::SGTextAlignment alignment = sg::kSGTextAlignmentLeft);
