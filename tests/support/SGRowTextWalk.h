#pragma once

// A list moved from one end to the other as a player moves it, every row
// drawn read back at each stop: a row reads, whenever it is drawn, what it
// read the first time, whether its cell is the one built for it or one
// recycled from another row.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "base/SGArray.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "labels/SGLabelBMFont.h"
#include "support/SGRowHoverWalk.h"

namespace sgtest {

// What a player reads on a node: the labels drawn under it, each with every
// node between it and the node shown, depth first, each followed by a space,
// line breaks read as spaces.
inline std::string drawnText(sg::SGNode* node)
{
    std::string text;
    if (node == nullptr || !node->isVisible()) {
        return text;
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        text = std::string(label->getString()) + " ";
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        text += drawnText(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
    }
    return text;
}

class RowTextWalk {
public:
    RowTextWalk(sg::extension::SGTableView* table, std::function<void()> frame)
        : m_table(table), m_frame(std::move(frame))
    {
    }

    // Every row the table draws where it stands now, read and held to what
    // it read before.
    void readRows()
    {
        const unsigned int rows = m_table->getDataSource()->numberOfCellsInTableView(m_table);
        for (unsigned row = 0; row < rows; ++row) {
            sg::extension::SGTableViewCell* cell = m_table->cellAtIndex(row);
            if (cell == nullptr) {
                continue;
            }
            const std::string read = drawnText(cell);
            const auto first = m_read.emplace(row, read).first;
            EXPECT_EQ(read, first->second) << "row " << row << " read otherwise when first drawn";
            const auto before = m_rowOfCell.find(cell);
            if (before != m_rowOfCell.end() && before->second != row) {
                ++m_recycled;
            }
            m_rowOfCell[cell] = row;
        }
    }
    // Moves the list step by step to its end, reading its rows at each stop.
    void turn(bool down, const RowHoverWalk::Step& step)
    {
        RowHoverWalk::turnToEnd(m_table, m_mouse, m_frame, down, step, [this] { readRows(); });
    }
    // The list turned by the wheel to its end and back to its start.
    void turnByTheWheelAndBack()
    {
        const RowHoverWalk::Step wheel = RowHoverWalk::wheel(m_table);
        turn(true, wheel);
        turn(false, wheel);
    }
    // How often a cell came to draw another row than the one it drew before:
    // a walk that met none proves nothing.
    int recycled() const { return m_recycled; }

private:
    sg::extension::SGTableView* m_table;
    std::function<void()> m_frame;
    PlayerMouse m_mouse;
    std::map<unsigned, std::string> m_read;
    std::map<sg::SGNode*, unsigned> m_rowOfCell;
    int m_recycled = 0;
};

}  // namespace sgtest
