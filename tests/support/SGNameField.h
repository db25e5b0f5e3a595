#pragma once

// A name written on the field a player presses to rename it: the field's
// menu stands where the screen puts it, the name's box lies wholly on the
// field (so the name reads on it and does not cover it) and ends before the
// glyph at the field's right end, and the field is drawn where a press
// reaches it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/SGGeometry.h"
#include "menus/SGMenu.h"
#include "nodes/SGNode.h"
#include "support/SGPressDrawn.h"

namespace sgtest {

inline sg::SGRect nodeWorldBox(sg::SGNode* node)
{
    const sg::SGSize size = node->getContentSize();
    const sg::SGPoint low = node->convertToWorldSpace(sg::SGPoint(0, 0));
    const sg::SGPoint high = node->convertToWorldSpace(sg::SGPoint(size.width, size.height));
    return sg::SGRect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                      std::abs(high.y - low.y));
}

inline ::testing::AssertionResult nameStandsOnField(sg::SGNode* menu, sg::SGNode* name, sg::SGPoint at)
{
    if (menu == nullptr || name == nullptr || menu->getChildrenCount() != 1) {
        return ::testing::AssertionFailure() << "no field with its name";
    }
    const sg::SGPoint placed = menu->getPosition();
    if (std::abs(placed.x - at.x) > 0.5f || std::abs(placed.y - at.y) > 0.5f) {
        return ::testing::AssertionFailure() << "the field stands at (" << placed.x << ", " << placed.y
                                             << "), not at (" << at.x << ", " << at.y << ")";
    }
    auto* field = static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0));
    const sg::SGRect face = nodeWorldBox(field);
    const sg::SGRect text = nodeWorldBox(name);
    constexpr float kSlack = 1.0f;
    if (text.getMinX() < face.getMinX() - kSlack || text.getMaxX() > face.getMaxX() + kSlack ||
        text.getMinY() < face.getMinY() - kSlack || text.getMaxY() > face.getMaxY() + kSlack) {
        return ::testing::AssertionFailure()
               << "the name (" << text.getMinX() << ", " << text.getMinY() << ") to (" << text.getMaxX() << ", "
               << text.getMaxY() << ") runs off its field (" << face.getMinX() << ", " << face.getMinY() << ") to ("
               << face.getMaxX() << ", " << face.getMaxY() << ")";
    }
    // The glyph is two fifths of the field's height square, 4 points in from
    // its right end.
    const float glyphLeft = face.getMaxX() - 4.0f - face.size.height * 2.0f / 5.0f;
    if (text.getMaxX() > glyphLeft + kSlack) {
        return ::testing::AssertionFailure() << "the name ends at " << text.getMaxX()
                                             << ", over the field's glyph from " << glyphLeft;
    }
    DrawnControl drawn;
    return findDrawn(field, "the name's field", &drawn);
}

}  // namespace sgtest
