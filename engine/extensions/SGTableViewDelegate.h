#pragma once

#include "base/SGGeometry.h"
#include "extensions/SGScrollViewDelegate.h"

namespace sg::extension {

class SGTableView;
class SGTableViewCell;

// Told about clicks, highlights, hovers and right clicks on the cells of a
// table, and about cells going back to the free queue. Locations are window
// coordinates (y down), as the touch reports them.
class SGTableViewDelegate : public SGScrollViewDelegate {
public:
    // A left-button touch ended inside the table on the cell it began on.
    virtual void tableCellTouched(SGTableView* table, SGTableViewCell* cell, const SGPoint& location)
    {
        tableCellTouched(table, cell);
    }
    virtual void tableCellTouched(SGTableView* table, SGTableViewCell* cell) = 0;
    virtual void tableCellHighlight(SGTableView* table, SGTableViewCell* cell) {}
    virtual void tableCellUnhighlight(SGTableView* table, SGTableViewCell* cell) {}
    virtual void tableCellHoverBegan(SGTableView* table, SGTableViewCell* cell, const SGPoint& location) {}
    virtual void tableCellHoverEnded(SGTableView* table, SGTableViewCell* cell) {}
    virtual void tableCellRightClicked(SGTableView* table, SGTableViewCell* cell, const SGPoint& location) {}
    virtual void tableCellWillRecycle(SGTableView* table, SGTableViewCell* cell) {}
};

}  // namespace sg::extension
