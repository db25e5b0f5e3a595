#pragma once

// An item of the game's grid (KVEGridView) pressed where the grid draws it:
// the item is known by its place, the column node of its row, so that items
// with the same picture are told apart.

#include <algorithm>
#include <string>

#include "extensions/SGTableViewCell.h"
#include "sprites/SGSprite.h"
#include "support/SGPressDrawn.h"
#include "ui/KVEGridView.h"

namespace sgtest {

inline bool isGridItem(KVEGridView* grid, sg::SGNode* node, int item)
{
    const int columns = std::max(grid->getColumns(), 1);
    auto* row = dynamic_cast<sg::extension::SGTableViewCell*>(node->getParent());
    return row != nullptr && node->getTag() == KVEGridView::kColumnTag + item % columns &&
           static_cast<int>(row->getIdx()) == item / columns;
}

inline ::testing::AssertionResult pressGridItem(KVEGridView* grid, int item, const std::string& what,
                                                const PressWay& way)
{
    return pressCell(grid, what, [grid, item](sg::SGNode* node) { return isGridItem(grid, node, item); }, way);
}

// The same, pressed on the item's picture: for an item whose column node
// has no size of its own (a talent's card of pictures), the first picture
// below it that shows.
inline ::testing::AssertionResult pressGridPicture(KVEGridView* grid, int item, const std::string& what,
                                                   const PressWay& way)
{
    return pressCell(
        grid, what,
        [grid, item](sg::SGNode* node) {
            if (dynamic_cast<sg::SGSprite*>(node) == nullptr || !node->isVisible()) {
                return false;
            }
            for (sg::SGNode* above = node->getParent(); above != nullptr; above = above->getParent()) {
                if (isGridItem(grid, above, item)) {
                    return true;
                }
            }
            return false;
        },
        way);
}

}  // namespace sgtest
