#pragma once

// Whether a text stays in its room: every letter's ink of a label inside the
// box of the node that is its room (a card, a panel's inner frame, a row of
// a column). A text that runs past its room's edge or over its border is read
// across two rooms, or over the window's edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/SGGeometry.h"
#include "labels/SGLabelBMFont.h"
#include "nodes/SGNode.h"
#include "support/SGGlyphInk.h"
#include "support/SGNodeWorldBox.h"

namespace sgtest {

inline ::testing::AssertionResult inksInside(sg::SGLabelBMFont* label, sg::SGNode* room)
{
    if (label == nullptr || room == nullptr) {
        return ::testing::AssertionFailure() << "no text with its room";
    }
    const sg::SGRect ink = glyphInk(label);
    const sg::SGRect box = nodeWorldBox(room);
    // Half a point for the rounding of a texel to points.
    constexpr float kSlack = 0.5f;
    if (ink.size.width <= 0.0f || ink.size.height <= 0.0f) {
        return ::testing::AssertionFailure() << "\"" << label->getString() << "\" leaves no ink";
    }
    if (ink.getMinX() < box.getMinX() - kSlack || ink.getMaxX() > box.getMaxX() + kSlack ||
        ink.getMinY() < box.getMinY() - kSlack || ink.getMaxY() > box.getMaxY() + kSlack) {
        return ::testing::AssertionFailure()
               << "\"" << label->getString() << "\" inks (" << ink.getMinX() << ", " << ink.getMinY() << ") to ("
               << ink.getMaxX() << ", " << ink.getMaxY() << "), past its room (" << box.getMinX() << ", "
               << box.getMinY() << ") to (" << box.getMaxX() << ", " << box.getMaxY() << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace sgtest
