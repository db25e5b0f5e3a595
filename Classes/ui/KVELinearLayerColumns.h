#pragma once

#include <vector>

#include "ui/KVELinearLayer.h"

// A stack that places each node at once, in one column or, once a column
// count and a columns width are set, in one of several side-by-side columns.
// A long panel is built as a sequence of blocks, each begun by
// setColumnCount. Column numbers count from 1; out-of-range columns land in
// column 1.
class KVELinearLayerColumns : public KVELinearLayer {
public:
    KVELinearLayerColumns() = default;
    ~KVELinearLayerColumns() override;

    static KVELinearLayerColumns* create();

    bool init() override;
    void onEnter() override;
    sg::SGArray* getNodes() override { return columnNodes; }
    void setNodes(sg::SGArray* list) override;
    // The column layout places what it is given at once, in the single column.
    void addNode(sg::SGNode* node) override { addNode(node, 0); }

    virtual int getColumnsWidth() { return columnsWidth; }
    virtual void setColumnsWidth(int width) { columnsWidth = width; }
    virtual int getColumns() { return columnCount; }
    virtual void setColumns(int count) { columnCount = count; }
    virtual std::vector<int> getColumnHeights() { return columnHeights; }
    virtual void setColumnHeights(const std::vector<int>& heights) { columnHeights = heights; }
    virtual int getBlockHeight() { return blockHeight; }
    virtual void setBlockHeight(int height) { blockHeight = height; }
    virtual int getBlockTop() { return blockTop; }
    virtual void setBlockTop(int top) { blockTop = top; }

    void addNode(sg::SGNode* node, int column);
    void setColumnCount(int count);
    void resetLayout();

private:
    int columnsWidth = -1;
    int columnCount = 0;
    std::vector<int> columnHeights;
    int blockHeight = 0;
    int blockTop = 0;
    sg::SGArray* columnNodes = nullptr;
};
