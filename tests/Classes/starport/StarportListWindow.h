/*
 * Checks the frame around a starport list by measuring world boxes. The title label and its box
 * are found by tag and measured first, because the later steps compare against their rectangles.
 * One pass over the screen's direct children then looks for the backdrop and the two headers, and
 * a last pass over the drawn nodes looks for anything covering the title.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItem.h"
#include "starport/KVStarportListScreen.h"
#include "support/SGDrawOrder.h"
#include "support/SGNameField.h"
#include "support/SGPressDrawn.h"
#include "ui/CCGInterfaceBuilder.h"

namespace starporttest {

// The kit's table window stands around a starport list as a player sees it:
// the grid backdrop under the whole window; the title drawn at the top
// centre inside its box, a header box on either side of that box; and
// nothing else of the top bar (counts, mass, the drop-downs' toggles) over
// the title's letters.
inline void expectListWindow(KVStarportListScreen* screen, const std::string& title)
{
    // This size is compared directly with world boxes, so the checks hold only for a screen
    // standing unscaled at the world origin.
    const sg::SGSize window = screen->getContentSize();
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(CCGInterfaceBuilder::kWindowTitleTag));
    // A failed ASSERT returns from this helper only; the calling test records the failure and runs
    // on.
    ASSERT_NE(label, nullptr) << "no window title over the list";
    EXPECT_EQ(std::string(label->getString()), title);
    sgtest::DrawnControl seen;
    EXPECT_TRUE(sgtest::findDrawn(label, title, &seen));
    const sg::SGRect text = sgtest::nodeWorldBox(label);
    EXPECT_NEAR(text.getMidX(), window.width / 2, 1.0f);
    // In a window 900 high the title's middle must lie within 1 of 870.
    EXPECT_NEAR(text.getMidY(), window.height - 30, 1.0f);

    sg::SGNode* box = screen->getChildByTag(CCGInterfaceBuilder::kWindowTitleBoxTag);
    ASSERT_NE(box, nullptr) << "no title box";
    const sg::SGRect boxRect = sgtest::nodeWorldBox(box);
    EXPECT_FLOAT_EQ(boxRect.getMaxY(), window.height);
    EXPECT_LE(boxRect.getMinX(), text.getMinX());
    EXPECT_GE(boxRect.getMaxX(), text.getMaxX());
    EXPECT_LE(boxRect.getMinY(), text.getMinY());
    EXPECT_LT(box->getZOrder(), label->getZOrder()) << "the box is drawn under its title";

    bool backdrop = false;
    bool leftHeader = false;
    bool rightHeader = false;
    sg::SGArray* children = screen->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(i));
        const sg::SGRect r = sgtest::nodeWorldBox(child);
        // A negative z-order puts the child beneath the screen's own drawing and its other layers.
        if (child->getZOrder() < 0 && r.getMinX() <= 0 && r.getMinY() <= 0 && r.getMaxX() >= window.width &&
            r.getMaxY() >= window.height) {
            backdrop = true;
        }
        if (child != box && std::fabs(r.getMaxY() - window.height) < 1 && r.size.width > 0) {
            // Headers must meet the title box within a point: if the box starts at x 600, a right
            // edge at 599.5 counts and one at 598 does not.
            leftHeader = leftHeader || std::fabs(r.getMaxX() - boxRect.getMinX()) < 1;
            rightHeader = rightHeader || std::fabs(r.getMinX() - boxRect.getMaxX()) < 1;
        }
    }
    EXPECT_TRUE(backdrop) << "no backdrop under the whole window";
    EXPECT_TRUE(leftHeader) << "no header box left of the title box";
    EXPECT_TRUE(rightHeader) << "no header box right of the title box";

    std::vector<sg::SGNode*> drawn;
    sgtest::drawOrder(screen, drawn);
    for (sg::SGNode* node : drawn) {
        auto* words = dynamic_cast<sg::SGLabelBMFont*>(node);
        // Empty or all-space labels cover nothing and are passed over, while a menu item counts
        // even without text.
        const bool shows = (words != nullptr && std::string(words->getString()).find_first_not_of(' ') !=
                                                    std::string::npos) ||
                           dynamic_cast<sg::SGMenuItem*>(node) != nullptr;
        // The title is skipped because it would always intersect its own rectangle.
        if (node != label && shows && sgtest::nodeWorldBox(node).intersectsRect(text)) {
            ADD_FAILURE() << sgtest::describeNode(node) << " stands over the title " << title;
        }
    }
}

}  // namespace starporttest
