/*
 * Positions each node when it is added and only attaches it on entering the scene. A block of
 * columns keeps one running height per column, and the total height grows only as the tallest
 * column does. The order is setColumnCount together with a columns width, then the block's nodes,
 * then resetLayout before single-column nodes follow.
 */
#include "ui/KVELinearLayerColumns.h"

#include <algorithm>

#include "base/SGArray.h"

using sg::SGPoint;

KVELinearLayerColumns::~KVELinearLayerColumns()
{
    if (columnNodes != nullptr) {
        columnNodes->release();
    }
}

KVELinearLayerColumns* KVELinearLayerColumns::create()
{
    auto* layer = new KVELinearLayerColumns();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool KVELinearLayerColumns::init()
{
    if (!KVELinearLayer::init()) {
        return false;
    }
    columnCount = 0;
    columnsWidth = -1;
    // The base init has already called the setNodes override, which filled columnNodes; this
    // second list replaces that one, and the base class's own nodes stays null.
    setNodes(sg::SGArray::createWithCapacity(10));
    return true;
}

void KVELinearLayerColumns::setNodes(sg::SGArray* list)
{
    if (list != nullptr) {
        list->retain();
    }
    if (columnNodes != nullptr) {
        columnNodes->release();
    }
    columnNodes = list;
}

void KVELinearLayerColumns::onEnter()
{
    SGLayer::onEnter();
    if (getChildrenCount() != 0 || columnNodes == nullptr || columnNodes->count() == 0) {
        return;
    }
    for (unsigned int i = 0; i < columnNodes->count(); ++i) {
        addChild(static_cast<sg::SGNode*>(columnNodes->objectAtIndex(i)));
    }
}

void KVELinearLayerColumns::setColumnCount(int count)
{
    columnCount = count;
    columnHeights.assign(static_cast<size_t>(std::max(count, 0)), 0);
    // The block hangs from the total height, so the columns start below everything placed before
    // them.
    blockTop = totalHeight;
    blockHeight = 0;
}

void KVELinearLayerColumns::resetLayout()
{
    // What follows in the single column starts under the block's tallest
    // column, not where the block began.
    if (columnCount > 0 && columnsWidth > 0) {
        // With spacing 10 and both cursor and total at 50, one node 30 high in each of two columns
        // leaves the cursor at 70 and the total at 90. Raising the cursor to 90 puts the next node
        // at y -100.
        cursor = std::max(cursor, totalHeight);
        layoutHeight = cursor + spacing;
        updateContentSize();
    }
    columnCount = 0;
    blockHeight = 0;
    blockTop = 0;
}

void KVELinearLayerColumns::addNode(sg::SGNode* node, int column)
{
    node->setAnchorPoint(SGPoint(0.0f, 1.0f));
    const sg::SGSize size = node->getContentSize();
    if (columnCount > 0 && columnsWidth > 0) {
        if (column > columnCount || column < 1) {
            column = 1;
        }
        if (columnHeights.size() < static_cast<size_t>(columnCount)) {
            columnHeights.resize(static_cast<size_t>(columnCount), 0);
        }
        // A columns width of 600 in two columns with spacing 10 puts column 2 at x 290.
        const int x = (columnsWidth / columnCount - spacing) * (column - 1);
        // The reference is taken after the resize, which may move the vector's storage.
        int& height = columnHeights[static_cast<size_t>(column - 1)];
        node->setPosition(SGPoint(static_cast<float>(x), -static_cast<float>(spacing + blockTop + height)));
        columnNodes->addObject(node);
        height += static_cast<int>(static_cast<float>(spacing) + size.height);
        const int tallest = std::max(0, *std::max_element(columnHeights.begin(), columnHeights.end()));
        // Column heights of 22 and then 32 add 22 and then 10 to the total, so nodes side by side
        // are not counted twice.
        if (tallest > blockHeight) {
            totalHeight += tallest - blockHeight;
            blockHeight = tallest;
        }
        layoutWidth = std::max(layoutWidth, static_cast<int>(size.width) + x);
        // The cursor follows the spacing alone inside a block; screens size
        // their containers from the total height.
        cursor += spacing;
        layoutHeight = cursor + spacing;
        updateContentSize();
        return;
    }
    columnNodes->addObject(node);
    totalHeight = static_cast<int>(static_cast<float>(spacing) + size.height + static_cast<float>(totalHeight));
    layoutWidth = std::max(layoutWidth, static_cast<int>(size.width));
    node->setPosition(SGPoint(0.0f, -static_cast<float>(cursor + spacing)));
    cursor = static_cast<int>(static_cast<float>(cursor) + size.height + static_cast<float>(spacing));
    layoutHeight = cursor + spacing;
    updateContentSize();
}
