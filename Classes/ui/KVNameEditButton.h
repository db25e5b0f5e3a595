#pragma once

#include "labels/SGLabelBMFont.h"
#include "nodes/SGNode.h"

// The pencil that renames a title stands just right of the name, on
// its line, and follows the name as it grows or shrinks while typed.
inline void placeBesideName(sg::SGNode* menu, sg::SGLabelBMFont* name)
{
    if (menu == nullptr || name == nullptr) {
        return;
    }
    constexpr float kGap = 10.0f;
    constexpr float kHalfButton = 20.0f;
    const sg::SGSize size = name->getContentSize();
    const float scale = name->getScale();
    const sg::SGPoint anchor = name->getAnchorPoint();
    const sg::SGPoint at = name->getPosition();
    const float right = at.x + (1.0f - anchor.x) * size.width * scale;
    const float middle = at.y + (0.5f - anchor.y) * size.height * scale;
    menu->setPosition(sg::SGPoint(right + kGap + kHalfButton, middle));
}
