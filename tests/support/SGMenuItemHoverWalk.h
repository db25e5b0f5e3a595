#pragma once

// Every button of a screen that its hover layer holds a box for, rested on
// as a player rests the mouse (the platform's own hover, on the test's
// clock) where the button is drawn: the box must open there. A button's
// menu takes the resting pointer before the layer does, so a box that only
// the layer knows of never opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "menus/SGMenuItem.h"
#include "support/SGNodeWorldBox.h"
#include "support/SGPlayerMouse.h"
#include "support/SGPressDrawn.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"

namespace sgtest {

struct MenuItemHoverWalk {
    // The titles of the boxes rested on, and of those that did not open.
    std::vector<std::string> rested;
    std::vector<std::string> unopened;
};

inline MenuItemHoverWalk restOnEveryHoveredButton(KV2HoverLayer* layer, const std::function<void()>& frame)
{
    MenuItemHoverWalk walk;
    if (layer == nullptr) {
        ADD_FAILURE() << "no hover layer";
        return walk;
    }
    PlayerMouse mouse;
    // Read once: resting opens boxes, it registers none.
    std::vector<std::pair<sg::SGMenuItem*, sg::SGNode*>> pairs;
    for (unsigned i = 0; i < layer->getTriggers()->count() && i < layer->getHovers()->count(); ++i) {
        auto* item = dynamic_cast<sg::SGMenuItem*>(layer->getTriggers()->objectAtIndex(i));
        auto* box = dynamic_cast<sg::SGNode*>(layer->getHovers()->objectAtIndex(i));
        if (item != nullptr && box != nullptr) {
            pairs.emplace_back(item, box);
        }
    }
    for (const auto& [item, box] : pairs) {
        auto* hover = dynamic_cast<KVHover*>(box);
        const std::string title = hover != nullptr ? hover->getTitle() : std::string("(a box)");
        DrawnControl drawn;
        if (!findDrawn(item, title, &drawn)) {
            continue;
        }
        walk.rested.push_back(title);
        mouse.restAt(drawn.point);
        frame();
        if (!box->isVisible()) {
            walk.unopened.push_back(title);
        } else {
            // Beside the pointer: a corner or an edge of the box within a
            // few points of it.
            const sg::SGRect drawnBox = nodeWorldBox(box);
            const sg::SGPoint at = drawn.point;
            const float dx = std::max({drawnBox.getMinX() - at.x, at.x - drawnBox.getMaxX(), 0.0f});
            const float dy = std::max({drawnBox.getMinY() - at.y, at.y - drawnBox.getMaxY(), 0.0f});
            EXPECT_LE(std::max(dx, dy), 8.0f) << "the box of " << title << " opens away from the pointer at "
                                               << drawn.point.x << ", " << drawn.point.y;
        }
        // Away to a corner and still, so the next rest begins a hover anew.
        mouse.moveTo(sg::SGPoint(1, 1));
        frame();
        EXPECT_FALSE(box->isVisible()) << "the box of " << title << " stays after the pointer moved on";
    }
    return walk;
}

}  // namespace sgtest
