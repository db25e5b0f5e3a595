#pragma once

// A table's row known by its place in the list, pressed where it is drawn:
// on the first line of text its cell shows (scrolled into the table's view
// first if need be, as a finger would).
#include <gtest/gtest.h>

#include <string>

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "labels/SGLabelProtocol.h"
#include "support/SGPressDrawn.h"

namespace sgtest {

inline ::testing::AssertionResult pressRow(sg::extension::SGScrollView* table, unsigned index, const PressWay& way)
{
    return pressCell(
        table, "row " + std::to_string(index),
        [index](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelProtocol*>(n);
            if (label == nullptr || label->getString() == nullptr || label->getString()[0] == '\0') {
                return false;
            }
            for (sg::SGNode* up = n->getParent(); up != nullptr; up = up->getParent()) {
                if (auto* cell = dynamic_cast<sg::extension::SGTableViewCell*>(up)) {
                    return cell->getIdx() == index;
                }
            }
            return false;
        },
        way);
}

}  // namespace sgtest
