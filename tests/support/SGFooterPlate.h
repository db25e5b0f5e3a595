#pragma once

// A piece of a screen that stands at the window's foot under the HUD: the
// footer plate is drawn after it (the HUD and the credit tray lie over the
// screen), yet the plate's top edge stays at or below the piece's lowest
// point, so the piece shows whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "extensions/SGScale9Sprite.h"
#include "nodes/SGNode.h"
#include "support/SGDrawOrder.h"
#include "support/SGNameField.h"
#include "support/SGPressDrawn.h"

namespace sgtest {

// The footer plate carries this tag wherever the HUD or the credit tray lays it.
inline constexpr int kFooterPlateTag = 27004;

inline ::testing::AssertionResult liesUnderFooterPlateClearOfIt(sg::SGNode* root, sg::SGNode* piece)
{
    if (root == nullptr || piece == nullptr) {
        return ::testing::AssertionFailure() << "no piece to look at";
    }
    std::vector<sg::SGNode*> order;
    drawOrder(root, order);
    const auto pieceAt = std::find(order.begin(), order.end(), piece);
    if (pieceAt == order.end()) {
        return ::testing::AssertionFailure() << describeNode(piece) << " is not drawn";
    }
    const auto plateAt = std::find_if(order.begin(), order.end(), [](sg::SGNode* node) {
        return node->getTag() == kFooterPlateTag && dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr;
    });
    if (plateAt == order.end()) {
        return ::testing::AssertionFailure() << "no footer plate is drawn";
    }
    if (plateAt < pieceAt) {
        return ::testing::AssertionFailure() << describeNode(piece) << " is drawn over the footer plate, not under the HUD";
    }
    const sg::SGRect plate = nodeWorldBox(*plateAt);
    const sg::SGRect box = nodeWorldBox(piece);
    const bool across = box.getMaxX() > plate.getMinX() && box.getMinX() < plate.getMaxX();
    if (across && box.getMinY() < plate.getMaxY() - 0.01f) {
        return ::testing::AssertionFailure() << describeNode(piece) << " reaches down to " << box.getMinY()
                                             << ", under the footer plate's top at " << plate.getMaxY();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace sgtest
