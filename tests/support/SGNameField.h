#pragma once

// A name written on the field a player presses to rename it: the field's
// menu stands where the screen puts it, the name's box lies wholly on the
// field (so the name reads on it and does not cover it) and ends before the
// glyph at the field's right end, and the field is drawn where a press
// reaches it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/SGGeometry.h"
#include "director/SGDirector.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "nodes/SGNode.h"
#include "support/SGGlyphInk.h"
#include "support/SGNodeWorldBox.h"
#include "support/SGPressDrawn.h"
#include "support/SGTestFrameCapture.h"
#include "sprites/SGSprite.h"

namespace sgtest {

// The frame of a field being typed into rings the name as drawn: every
// letter's ink inside it, at least 2 points in from each of its edges.
inline ::testing::AssertionResult entryFrameRingsName(sg::SGNode* frame, sg::SGLabelBMFont* name)
{
    if (frame == nullptr || name == nullptr) {
        return ::testing::AssertionFailure() << "no entry frame with its name";
    }
    const sg::SGRect box = nodeWorldBox(frame);
    const sg::SGRect ink = glyphInk(name);
    constexpr float kInside = 2.0f;
    if (ink.getMinX() < box.getMinX() + kInside || ink.getMaxX() > box.getMaxX() - kInside ||
        ink.getMinY() < box.getMinY() + kInside || ink.getMaxY() > box.getMaxY() - kInside) {
        return ::testing::AssertionFailure()
               << "\"" << name->getString() << "\" inks (" << ink.getMinX() << ", " << ink.getMinY() << ") to ("
               << ink.getMaxX() << ", " << ink.getMaxY() << "), not inside its entry frame (" << box.getMinX() << ", "
               << box.getMinY() << ") to (" << box.getMaxX() << ", " << box.getMaxY() << ")";
    }
    return ::testing::AssertionSuccess();
}

// The frame of a field being typed into stands centred on the name's foot:
// anchored at its bottom centre at the point of the name's bottom centre,
// which is the name's position where the name is anchored there.
inline ::testing::AssertionResult entryFrameStandsOnNamesFoot(sg::SGNode* frame, sg::SGNode* name)
{
    if (frame == nullptr || name == nullptr) {
        return ::testing::AssertionFailure() << "no entry frame with its name";
    }
    const sg::SGPoint anchor = frame->getAnchorPoint();
    const sg::SGRect drawn = name->boundingBox();
    const sg::SGPoint foot(drawn.getMidX(), drawn.getMinY());
    const sg::SGPoint at = frame->getPosition();
    if (anchor.x != 0.5f || anchor.y != 0.0f || std::abs(at.x - foot.x) > 0.01f || std::abs(at.y - foot.y) > 0.01f) {
        return ::testing::AssertionFailure() << "the entry frame, anchored at (" << anchor.x << ", " << anchor.y
                                             << "), stands at (" << at.x << ", " << at.y << "), not at the name's foot ("
                                             << foot.x << ", " << foot.y << ") anchored at (0.5, 0)";
    }
    return ::testing::AssertionSuccess();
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
    // The glyph is a fifth of the field's height square, in its lower corner
    // 4 points in from its right end.
    const float glyphLeft = face.getMaxX() - 4.0f - face.size.height / 5.0f;
    if (text.getMaxX() > glyphLeft + kSlack) {
        return ::testing::AssertionFailure() << "the name ends at " << text.getMaxX()
                                             << ", over the field's glyph from " << glyphLeft;
    }
    DrawnControl drawn;
    return findDrawn(field, "the name's field", &drawn);
}

// The name drawn on its field leaves the field's glyph (the pencil at its
// right end) whole. The field's picture is the same turned over but for its
// glyph: drawn turned over, it differs on its right half at the glyph alone,
// which gives the glyph's pixels; the name drawn must change none of them.
inline ::testing::AssertionResult nameLeavesTheGlyphWhole(const WindowSizeView& view,
                                                          const std::function<void()>& redraw, sg::SGSprite* face,
                                                          sg::SGNode* name)
{
    if (face == nullptr || name == nullptr) {
        return ::testing::AssertionFailure() << "no field with its name";
    }
    constexpr int kTolerance = 24;
    auto differs = [](const Pixel& a, const Pixel& b) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])) > kTolerance) {
                return true;
            }
        }
        return false;
    };
    const bool shown = name->isVisible();
    name->setVisible(false);
    const DrawnFrame plain = view.drawn(redraw);
    face->setFlipX(!face->isFlipX());
    const DrawnFrame turned = view.drawn(redraw);
    face->setFlipX(!face->isFlipX());
    name->setVisible(true);
    const DrawnFrame named = view.drawn(redraw);
    name->setVisible(shown);
    if (plain.empty() || turned.empty() || named.empty()) {
        return ::testing::AssertionFailure() << "nothing drawn";
    }
    const sg::SGSize window = sg::SGDirector::sharedDirector()->getWinSize();
    const float scale = static_cast<float>(plain.width) / window.width;
    const sg::SGRect box = nodeWorldBox(face);
    const int left = std::max(0, static_cast<int>(box.getMidX() * scale));
    const int right = std::min(plain.width, static_cast<int>(box.getMaxX() * scale));
    const int bottom = std::max(0, static_cast<int>(box.getMinY() * scale));
    const int top = std::min(plain.height, static_cast<int>(box.getMaxY() * scale));
    int glyph = 0;
    int covered = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) {
            if (differs(plain.at(x, y), turned.at(x, y))) {
                ++glyph;
                covered += differs(plain.at(x, y), named.at(x, y)) ? 1 : 0;
            }
        }
    }
    if (glyph == 0) {
        return ::testing::AssertionFailure() << "the field draws no glyph at its right end";
    }
    if (covered > 0) {
        return ::testing::AssertionFailure() << "the name covers " << covered << " of the glyph's " << glyph
                                             << " pixels";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace sgtest
