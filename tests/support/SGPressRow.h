#pragma once

// A row of a table pressed where the table draws it: the row is known by its
// place, and the press lands on a line of text the row shows (not on a
// button the row carries), after the table is scrolled to it as a finger
// scrolls.

#include <string>

#include "extensions/SGTableViewCell.h"
#include "labels/SGLabelProtocol.h"
#include "menus/SGMenuItem.h"
#include "support/SGPressDrawn.h"

namespace sgtest {

// A line of text of the row at the index, outside any button of the row.
inline bool isRowText(sg::SGNode* node, int index)
{
    auto* label = dynamic_cast<sg::SGLabelProtocol*>(node);
    const char* text = label != nullptr ? label->getString() : nullptr;
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    for (sg::SGNode* n = node->getParent(); n != nullptr; n = n->getParent()) {
        if (dynamic_cast<sg::SGMenuItem*>(n) != nullptr) {
            return false;
        }
        if (auto* cell = dynamic_cast<sg::extension::SGTableViewCell*>(n)) {
            return static_cast<int>(cell->getIdx()) == index;
        }
    }
    return false;
}

inline ::testing::AssertionResult pressRow(sg::extension::SGScrollView* table, int index, const PressWay& way)
{
    return pressCell(
        table, "row " + std::to_string(index), [index](sg::SGNode* node) { return isRowText(node, index); }, way);
}

}  // namespace sgtest
