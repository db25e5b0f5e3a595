/*
 * Lays items out in rows on top of a table view that knows only rows. The data source turns the
 * item count into a row count and fills each row cell with up to one node per column, found again
 * by tag when the cell is reused. The delegate goes the other way: it turns a row and a pointer
 * location into an item index and passes on only locations that hit an item.
 */
#include "ui/KVEGridView.h"

#include "director/SGDirector.h"

#include <cmath>

using sg::SGPoint;
using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

KVEGridView* KVEGridView::create(sg::extension::SGTableViewDataSource* dataSource, int columns, sg::SGSize viewSize,
                                 sg::SGSize cellSize, int cellOffsetX, int itemCount)
{
    auto* grid = new KVEGridView();
    // The layout fields are set before the data source is attached, because the row count and row
    // size it reports are worked out from them.
    grid->columns = columns;
    grid->cellSize = cellSize;
    grid->cellOffsetX = cellOffsetX;
    grid->itemCount = itemCount;
    if (!grid->initWithViewSize(viewSize, nullptr)) {
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    grid->setDataSource(dataSource);
    grid->updateCellPositions();
    grid->updateContentSize();
    return grid;
}

// Takes the row from the cell and the column from the horizontal distance to the grid's left edge.
// With 4 columns of width 100, a point 250 to the right of the edge in row 2 is column 2, so item
// 2 * 4 + 2 = 10.
int KVEGridView::itemAtLocation(SGTableViewCell* cell, const SGPoint& location)
{
    if (columns <= 0 || cellSize.width <= 0.0f) {
        return -1;
    }
    // The offset of the first cell is not taken off: columns start at the
    // grid's own left edge.
    const int dx = static_cast<int>(location.x - getPosition().x);
    int column = static_cast<int>(static_cast<float>(dx) / cellSize.width);
    // Space to the right of the last column counts as the last column.
    if (column >= columns) {
        column = columns - 1;
    }
    const int index = static_cast<int>(cell->getIdx()) * columns + column;
    // The last row may be partly empty: with 10 items in 4 columns, row 2 holds items 8 and 9, and
    // its columns 2 and 3 give -1.
    return index >= 0 && index < itemCount ? index : -1;
}

bool KVEGridView::refreshShownItems()
{
    auto* source = dynamic_cast<KVEGridViewDataSource*>(getDataSource());
    if (source == nullptr || columns <= 0) {
        return false;
    }
    const unsigned int rows = source->numberOfCellsInTableView(this);
    // The position list holds one entry more than there are rows, so 3 rows have 4 entries.
    const size_t laidOut = m_cellsPositions.empty() ? 0 : m_cellsPositions.size() - 1;
    if (rows != laidOut) {
        return false;
    }
    for (unsigned int row = 0; row < rows; ++row) {
        // Rows without a cell at the moment are skipped; they are filled when the table asks for
        // them.
        if (SGTableViewCell* cell = cellAtIndex(row)) {
            source->fillRow(this, cell, row, false);
        }
    }
    return true;
}

KVEGridViewCellDefault* KVEGridViewCellDefault::create()
{
    auto* cell = new KVEGridViewCellDefault();
    cell->init();
    cell->autorelease();
    return cell;
}

// A recycled cell keeps its column nodes, so fillRow is told whether it can look for them or must
// make them all.
SGTableViewCell* KVEGridViewDataSource::tableCellAtIndex(SGTableView* table, unsigned int idx)
{
    auto* grid = dynamic_cast<KVEGridView*>(table);
    if (grid == nullptr) {
        return nullptr;
    }
    SGTableViewCell* cell = table->dequeueCell();
    const bool fresh = cell == nullptr;
    if (fresh) {
        cell = KVEGridViewCellDefault::create();
    }
    fillRow(grid, cell, idx, fresh);
    return cell;
}

// Each column ends in one of three ways: a new node is made, the existing one is updated, or the
// existing one is hidden because the items have run out.
void KVEGridViewDataSource::fillRow(KVEGridView* grid, SGTableViewCell* cell, unsigned int idx, bool fresh)
{
    const int columns = grid->getColumns();
    const int count = grid->getItemCount();
    const float width = grid->getCellSize().width;
    for (int c = 0; c < columns; ++c) {
        const int item = static_cast<int>(idx) * columns + c;
        sg::SGNode* child = fresh ? nullptr : cell->getChildByTag(KVEGridView::kColumnTag + c);
        // A reused cell can lack a column too, when it last served a short final row. The node is
        // then made now, as for a fresh cell.
        if (child == nullptr) {
            if (item >= count) {
                continue;
            }
            sg::SGNode* node = gridCellForItem(grid, item, nullptr);
            if (node == nullptr) {
                continue;
            }
            // Position, anchor and tag are given only when a node is made. A later change of cell
            // size or offset does not move nodes already in a cell.
            node->setPosition(SGPoint(static_cast<float>(c) * width + static_cast<float>(grid->getCellOffsetX()), 0.0f));
            node->setAnchorPoint(SGPoint(0.0f, 0.0f));
            node->setTag(KVEGridView::kColumnTag + c);
            node->setVisible(true);
            cell->addChild(node);
        } else if (item < count) {
            // The returned node is not added to the cell here, so gridCellForItem must update and
            // return the child it was given. Showing it again undoes the hiding from a time when
            // the cell was a short last row.
            if (sg::SGNode* node = gridCellForItem(grid, item, child)) {
                node->setVisible(true);
            }
        } else {
            child->setVisible(false);
        }
    }
}

sg::SGSize KVEGridViewDataSource::cellSizeForTable(SGTableView* table)
{
    auto* grid = dynamic_cast<KVEGridView*>(table);
    return grid != nullptr ? sg::SGSize(grid->getViewSize().width, grid->getCellSize().height) : sg::SGSizeZero;
}

// Rounds up so that a partly filled row counts: 10 items in 4 columns give 2.5, so 3 rows, and 0
// items give none.
unsigned int KVEGridViewDataSource::numberOfCellsInTableView(SGTableView* table)
{
    auto* grid = dynamic_cast<KVEGridView*>(table);
    if (grid == nullptr || grid->getColumns() <= 0) {
        return 0;
    }
    return static_cast<unsigned int>(
        std::ceil(static_cast<double>(grid->getItemCount()) / static_cast<double>(grid->getColumns())));
}

void KVEGridViewDelegate::tableCellTouched(SGTableView* table, SGTableViewCell* cell, const SGPoint& location)
{
    auto* grid = dynamic_cast<KVEGridView*>(table);
    const int item = grid != nullptr ? grid->itemAtLocation(cell, location) : -1;
    if (item >= 0) {
        gridItemTouched(table, cell, item);
    }
}

void KVEGridViewDelegate::tableCellHoverBegan(SGTableView* table, SGTableViewCell* cell, const SGPoint& location)
{
    auto* grid = dynamic_cast<KVEGridView*>(table);
    const int item = grid != nullptr ? grid->itemAtLocation(cell, location) : -1;
    if (item >= 0) {
        // The table reports the window's point, y running down from the top;
        // the grid's users place their hover boxes in the scene, so they are
        // given the point the scene draws at.
        gridItemHoverBegan(table, cell, item, sg::SGDirector::sharedDirector()->convertToGL(location));
    }
}

// Passed on without an item check, so it can arrive for a row where no item hover was reported.
void KVEGridViewDelegate::tableCellHoverEnded(SGTableView* table, SGTableViewCell* cell)
{
    gridHoverEnded(table, cell);
}

void KVEGridViewDelegate::tableCellRightClicked(SGTableView* table, SGTableViewCell* cell, const SGPoint& location)
{
    auto* grid = dynamic_cast<KVEGridView*>(table);
    const int item = grid != nullptr ? grid->itemAtLocation(cell, location) : -1;
    if (item >= 0) {
        gridItemRightClicked(table, cell, item);
    }
}
