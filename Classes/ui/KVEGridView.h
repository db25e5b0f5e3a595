#pragma once

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"

// A scrolling grid: the engine's table view scrolls rows and each row holds
// several item cells side by side. The screen supplies one node per item and
// receives touches per item; the grid does the row arithmetic, reuses rows
// and maps a touch to its item. Item index of column c in row r is
// r * columns + c.
class KVEGridView : public sg::extension::SGTableView {
public:
    // Tag of the child of a row cell that shows column c: kColumnTag + c.
    static constexpr int kColumnTag = 20000;

    KVEGridView() = default;
    ~KVEGridView() override = default;

    // Autoreleased; the fill order and the delegate are the caller's.
    static KVEGridView* create(sg::extension::SGTableViewDataSource* dataSource, int columns,
                               sg::SGSize viewSize, sg::SGSize cellSize, int cellOffsetX, int itemCount);

    virtual int getColumns() { return columns; }
    virtual void setColumns(int value) { columns = value; }
    virtual sg::SGSize getCellSize() { return cellSize; }
    virtual void setCellSize(sg::SGSize size) { cellSize = size; }
    virtual int getCellOffsetX() { return cellOffsetX; }
    virtual void setCellOffsetX(int offset) { cellOffsetX = offset; }
    virtual int getItemCount() { return itemCount; }
    virtual void setItemCount(int count) { itemCount = count; }

    // The item under a touch location in a row, or -1 for none (a place past
    // the last item).
    int itemAtLocation(sg::extension::SGTableViewCell* cell, const sg::SGPoint& location);
    // Shows the items of the rows on screen again in place, for a change
    // that keeps the rows (a selection, a mark): none is recycled and the
    // offset stays. False, with nothing done, when the items need another
    // number of rows than laid out, or the data source is no grid's: then
    // reloadData is the way.
    bool refreshShownItems();

private:
    int columns = 0;
    sg::SGSize cellSize;
    int cellOffsetX = 0;
    int itemCount = 0;
};

// The row cell a grid makes; it adds nothing to the table cell.
class KVEGridViewCellDefault : public sg::extension::SGTableViewCell {
public:
    static KVEGridViewCellDefault* create();
};

class KVEGridViewDataSource : public sg::extension::SGTableViewDataSource {
public:
    ~KVEGridViewDataSource() override = default;

    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    // A row of the grid: the view's width, one item high. A screen whose
    // rows differ overrides it.
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    // Fills the columns of a row cell with the items of row idx: a fresh
    // cell gets new nodes, a reused one has its nodes updated (hidden past
    // the last item).
    void fillRow(KVEGridView* grid, sg::extension::SGTableViewCell* cell, unsigned int idx, bool fresh);
    // With an existing node, updates it and returns it; with none, returns a
    // new node that shows the item.
    virtual sg::SGNode* gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing) = 0;
};

class KVEGridViewDelegate : public sg::extension::SGTableViewDelegate {
public:
    ~KVEGridViewDelegate() override = default;

    void tableCellHighlight(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override {}
    void tableCellUnhighlight(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override {}
    void tableCellHoverBegan(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                             const sg::SGPoint& location) override;
    void tableCellHoverEnded(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    void tableCellWillRecycle(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override {}

    // `location` is the pointer in the scene's space (y up from the bottom).
    virtual void gridItemHoverBegan(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                                    int itemIndex, const sg::SGPoint& location)
    {
    }
    virtual void gridHoverEnded(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) {}

private:
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                          const sg::SGPoint& location) override;
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override {}
    void tableCellRightClicked(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                               const sg::SGPoint& location) override;
    virtual void gridItemTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                                 int itemIndex) = 0;
    virtual void gridItemRightClicked(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                                      int itemIndex)
    {
    }
};
