#pragma once

#include "base/SGGeometry.h"

namespace sg::extension {

class SGTableView;
class SGTableViewCell;

// What a table shows: how many cells, their sizes and the cell nodes. The
// count and the sizes must stay the same between two reloads.
class SGTableViewDataSource {
public:
    virtual ~SGTableViewDataSource() = default;

    // The size of one cell; by default every cell has the table's cell size.
    virtual SGSize tableCellSizeForIndex(SGTableView* table, unsigned int idx) { return cellSizeForTable(table); }
    virtual SGSize cellSizeForTable(SGTableView* table) { return SGSizeZero; }
    // A cell for the index, normally one taken back with dequeueCell and
    // refilled; never null.
    virtual SGTableViewCell* tableCellAtIndex(SGTableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(SGTableView* table) = 0;
};

}  // namespace sg::extension
