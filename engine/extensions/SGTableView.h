#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "extensions/SGScrollView.h"
#include "extensions/SGScrollViewDelegate.h"
#include "extensions/SGTableViewCell.h"

namespace sg::extension {

class SGArrayForObjectSorting;
class SGTableViewDataSource;
class SGTableViewDelegate;

// Where index 0 of a vertical table lies.
enum SGTableViewVerticalFillOrder : int {
    kSGTableViewFillTopDown = 0,
    kSGTableViewFillBottomUp = 1,
};

// A list of cells of individual sizes shown through a scroll view. Only the
// cells that meet the visible window exist as nodes; the others go into a
// free queue from which the data source takes cells back. The table is its
// own scroll-view delegate: every offset change updates the shown cells.
class SGTableView : public SGScrollView, public SGScrollViewDelegate {
public:
    static constexpr unsigned int kInvalidIndex = SGTableViewCell::kInvalidIndex;

    SGTableView();
    ~SGTableView() override;

    // A new autoreleased table, laid out for the data source's cells and
    // scrolled to its start. The data source is required.
    static SGTableView* create(SGTableViewDataSource* dataSource, const SGSize& size);

    bool initWithViewSize(const SGSize& size, SGNode* container = nullptr);

    bool sgTouchBegan(SGTouch* touch, SGEvent* event) override;
    void sgTouchMoved(SGTouch* touch, SGEvent* event) override;
    void sgTouchEnded(SGTouch* touch, SGEvent* event) override;
    void sgTouchCancelled(SGTouch* touch, SGEvent* event) override;
    // A resting pointer is no press: the table notes the row it rests on and
    // lets it go on, so that the hover boxes of what the rows show hear it.
    bool swallowsClaimedTouch(SGTouch* touch) override;

    void scrollViewDidScroll(SGScrollView* view) override;
    void scrollViewDidZoom(SGScrollView* view) override {}

    SGTableViewDataSource* getDataSource() const { return m_dataSource; }
    void setDataSource(SGTableViewDataSource* source) { m_dataSource = source; }
    SGTableViewDelegate* getDelegate() const { return m_tableViewDelegate; }
    void setDelegate(SGTableViewDelegate* delegate) { m_tableViewDelegate = delegate; }
    SGTableViewVerticalFillOrder getVerticalFillOrder() const { return m_vordering; }
    // A change reloads a table that shows cells.
    void setVerticalFillOrder(SGTableViewVerticalFillOrder order);

    // Recycles every shown cell, lays the cells out again and shows the start.
    void reloadData();
    // The cell shown at the index, or null.
    SGTableViewCell* cellAtIndex(unsigned int idx);
    // The cell recycled longest ago, autoreleased; null when none is free.
    SGTableViewCell* dequeueCell();
    // Replaces the cell at the index with a new one from the data source.
    void updateCellAtIndex(unsigned int idx);
    // Cell starts along the scroll axis, from the data source's sizes.
    void updateCellPositions();
    // The container's size from the cell positions; scrolls to the start
    // after a reload or a change of direction.
    void updateContentSize();

protected:
    // The cell count as laid out: the data source's, bounded by the
    // positions computed for it.
    unsigned int cellCount();
    unsigned int indexFromOffset(SGPoint offset);
    int searchIndexFromOffset(const SGPoint& offset);
    SGPoint axisOffsetFromIndex(unsigned int index);
    SGPoint offsetFromIndex(unsigned int index);
    void setIndexForCell(unsigned int index, SGTableViewCell* cell);
    void addCellIfNecessary(SGTableViewCell* cell);
    void moveCellOutOfSight(SGTableViewCell* cell);
    void releaseTrackedTouches() override;

    // The pressed cell and the row it showed at the press. The notices after
    // the press go to the cell showing that row now (a reload may have
    // recycled the pressed one).
    void setTouchedCell(SGTableViewCell* cell, unsigned int index, int kind);
    SGTableViewCell* shownTouchedCell();
    void clearTouchedCell();

    SGTableViewCell* m_touchedCell = nullptr;
    unsigned int m_touchedIndex = kInvalidIndex;
    int m_touchedKind = 0;
    SGTableViewVerticalFillOrder m_vordering = kSGTableViewFillBottomUp;
    std::set<uint32_t> m_indices;
    std::vector<float> m_cellsPositions;
    SGArrayForObjectSorting* m_cellsUsed = nullptr;
    SGArrayForObjectSorting* m_cellsFreed = nullptr;
    SGTableViewDataSource* m_dataSource = nullptr;
    SGTableViewDelegate* m_tableViewDelegate = nullptr;
    SGScrollViewDirection m_oldDirection = kSGScrollViewDirectionNone;
};

}  // namespace sg::extension
