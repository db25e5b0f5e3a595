/*
 * Shows a long list through a scroll view while keeping nodes just for the rows that meet the
 * window. Layout runs first: the data source's sizes become running start positions, whose last
 * entry sets the container's length. Each scroll notice then turns the window's edges into a first
 * and last index, recycles cells outside that span and asks the data source for the missing ones.
 * The shown cells sit in an array sorted by index, mirrored by a set of indices, and both must
 * change together. Touches remember a row as well as a cell, because cells are reused for other
 * rows.
 */
#include "extensions/SGTableView.h"

#include <algorithm>

#include "base/SGMacros.h"
#include "extensions/SGArrayForObjectSorting.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "platform/SGTouch.h"

namespace sg::extension {

namespace {

// The right button is tested first, so a touch reporting both right button and hover counts as a
// right press.
int touchKind(SGTouch* touch)
{
    if (touch->isRightButton()) {
        return kSGTouchKindRight;
    }
    return touch->isHover() ? kSGTouchKindHover : kSGTouchKindLeft;
}

}  // namespace

SGTableView::SGTableView() = default;

// Releases what the table owns. The data source and the delegate are plain borrowed pointers, so
// they must outlive the table or be cleared by their owner.
SGTableView::~SGTableView()
{
    SG_SAFE_RELEASE(m_touchedCell);
    SG_SAFE_RELEASE(m_cellsUsed);
    SG_SAFE_RELEASE(m_cellsFreed);
}

SGTableView* SGTableView::create(SGTableViewDataSource* dataSource, const SGSize& size)
{
    auto* table = new SGTableView();
    table->initWithViewSize(size, nullptr);
    table->autorelease();
    // The data source has to be set before the layout, and the positions computed before the
    // content size, which reads their last entry.
    table->setDataSource(dataSource);
    table->updateCellPositions();
    table->updateContentSize();
    return table;
}

bool SGTableView::initWithViewSize(const SGSize& size, SGNode* container)
{
    if (!SGScrollView::initWithViewSize(size, container)) {
        return false;
    }
    // The null checks let a repeated init keep the existing arrays instead of leaking them.
    if (m_cellsUsed == nullptr) {
        m_cellsUsed = new SGArrayForObjectSorting();
    }
    if (m_cellsFreed == nullptr) {
        m_cellsFreed = new SGArrayForObjectSorting();
    }
    m_indices.clear();
    m_vordering = kSGTableViewFillBottomUp;
    setDirection(kSGScrollViewDirectionVertical);
    // The qualified call reaches the base setter, which the table's own setDelegate hides. It
    // routes scroll notices to this object, while the user's delegate is kept separately.
    SGScrollView::setDelegate(this);
    return true;
}

// Cells already placed were positioned for the old order, so a table showing cells must rebuild.
// Requires a prior init, since the cell array is read.
void SGTableView::setVerticalFillOrder(SGTableViewVerticalFillOrder order)
{
    if (m_vordering == order) {
        return;
    }
    m_vordering = order;
    if (m_cellsUsed->count() > 0) {
        reloadData();
    }
}

// ---------------------------------------------------------------------------
// Contents

unsigned int SGTableView::cellCount()
{
    // The positions hold one entry more than there are rows. If the source grows from 10 to 12
    // rows before a reload, this still answers 10, so no position past the end is read; if it
    // shrinks, the smaller number wins.
    if (m_dataSource == nullptr || m_cellsPositions.empty()) {
        return 0;
    }
    const auto laidOut = static_cast<unsigned int>(m_cellsPositions.size() - 1);
    return std::min(m_dataSource->numberOfCellsInTableView(this), laidOut);
}

void SGTableView::reloadData()
{
    // No real direction equals None, so updateContentSize will see a change and scroll back to the
    // start.
    m_oldDirection = kSGScrollViewDirectionNone;

    // The steps of moveCellOutOfSight are repeated here without the removal from the used array,
    // which would alter the array being iterated. The whole array is replaced afterwards.
    for (SGObject* object : *m_cellsUsed) {
        auto* cell = static_cast<SGTableViewCell*>(object);
        if (m_tableViewDelegate != nullptr) {
            m_tableViewDelegate->tableCellWillRecycle(this, cell);
        }
        m_cellsFreed->addObject(cell);
        cell->reset();
        if (cell->getParent() == m_container) {
            m_container->removeChild(cell, true);
        }
    }
    m_indices.clear();
    m_cellsUsed->release();
    m_cellsUsed = new SGArrayForObjectSorting();

    updateCellPositions();
    updateContentSize();
    if (cellCount() > 0) {
        scrollViewDidScroll(this);
    }
}

SGTableViewCell* SGTableView::cellAtIndex(unsigned int idx)
{
    // The set answers for rows that are not shown without searching the array.
    if (m_indices.find(idx) == m_indices.end()) {
        return nullptr;
    }
    return dynamic_cast<SGTableViewCell*>(m_cellsUsed->objectWithObjectID(idx));
}

SGTableViewCell* SGTableView::dequeueCell()
{
    if (m_cellsFreed->count() == 0) {
        return nullptr;
    }
    auto* cell = static_cast<SGTableViewCell*>(m_cellsFreed->objectAtIndex(0));
    // The extra reference keeps the cell alive when the queue lets go of it; autorelease then
    // hands it over. A caller that wants to keep it must retain it or give it a parent.
    cell->retain();
    m_cellsFreed->removeObjectAtIndex(0);
    cell->autorelease();
    return cell;
}

void SGTableView::updateCellAtIndex(unsigned int idx)
{
    if (idx == kInvalidIndex) {
        return;
    }
    const unsigned int count = cellCount();
    // Passing this check also proves the data source is set, because cellCount gives 0 without
    // one.
    if (count == 0 || idx > count - 1) {
        return;
    }
    if (SGTableViewCell* shown = cellAtIndex(idx)) {
        // Recycling comes before the request below, so the data source may get this very cell back
        // from dequeueCell.
        moveCellOutOfSight(shown);
    }
    SGTableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
    // The row stays empty and out of the index set, so the next scroll over it asks the data
    // source again.
    if (cell == nullptr) {
        return;
    }
    // The index must be set before the cell is added, as the sorted array and the index set both
    // take it from the cell.
    setIndexForCell(idx, cell);
    addCellIfNecessary(cell);
}

// Stores running sums: heights 40, 60 and 50 give 0, 40, 100, 150. Row i spans entries i to i + 1,
// and the extra last entry is the total length.
void SGTableView::updateCellPositions()
{
    const unsigned int count = m_dataSource != nullptr ? m_dataSource->numberOfCellsInTableView(this) : 0;
    m_cellsPositions.resize(static_cast<size_t>(count) + 1, 0.0f);
    if (count == 0) {
        return;
    }
    float current = 0.0f;
    for (unsigned int i = 0; i < count; ++i) {
        m_cellsPositions[i] = current;
        const SGSize size = m_dataSource->tableCellSizeForIndex(this, i);
        current += m_direction == kSGScrollViewDirectionHorizontal ? size.width : size.height;
    }
    m_cellsPositions[count] = current;
}

void SGTableView::updateContentSize()
{
    SGSize size;
    const unsigned int count = cellCount();
    if (count > 0) {
        const float length = m_cellsPositions[count];
        if (m_direction == kSGScrollViewDirectionHorizontal) {
            size = SGSize(length, m_viewSize.height);
        } else {
            size = SGSize(m_viewSize.width, length);
        }
    }
    setContentSize(size);

    // Scrolls to the start just when the direction differs from the last one laid out; otherwise
    // the current offset is kept across a new content size.
    if (m_oldDirection != m_direction) {
        if (m_direction == kSGScrollViewDirectionHorizontal) {
            setContentOffset(SGPoint(0.0f, 0.0f), false);
        } else {
            setContentOffset(SGPoint(0.0f, minContainerOffset().y), false);
        }
        m_oldDirection = m_direction;
    }
}

// ---------------------------------------------------------------------------
// Offsets and indices

SGPoint SGTableView::axisOffsetFromIndex(unsigned int index)
{
    if (m_direction == kSGScrollViewDirectionHorizontal) {
        return SGPoint(m_cellsPositions[index], 0.0f);
    }
    return SGPoint(0.0f, m_cellsPositions[index]);
}

SGPoint SGTableView::offsetFromIndex(unsigned int index)
{
    SGPoint offset = axisOffsetFromIndex(index);
    // Top-down rows are measured from the content's upper edge, but a position names the cell's
    // lower edge. With content 400 high and rows of 40, row 1 lies at 400 - 40 - 40 = 320.
    if (m_vordering == kSGTableViewFillTopDown) {
        const SGSize cellSize = m_dataSource->tableCellSizeForIndex(this, index);
        offset.y = m_container->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

// Binary search over the row spans. Both ends of a span count as inside, so an offset exactly on a
// border yields whichever neighbour is probed first.
int SGTableView::searchIndexFromOffset(const SGPoint& offset)
{
    int low = 0;
    int high = static_cast<int>(cellCount()) - 1;
    const float search = m_direction == kSGScrollViewDirectionHorizontal ? offset.x : offset.y;

    while (high >= low) {
        const int mid = low + (high - low) / 2;
        const float cellStart = m_cellsPositions[static_cast<size_t>(mid)];
        const float cellEnd = m_cellsPositions[static_cast<size_t>(mid) + 1];
        if (search >= cellStart && search <= cellEnd) {
            return mid;
        }
        if (search < cellStart) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    // Before the first cell (or no cells): the first; past the last: none.
    return low <= 0 ? 0 : -1;
}

unsigned int SGTableView::indexFromOffset(SGPoint offset)
{
    const int maxIdx = static_cast<int>(cellCount()) - 1;
    if (m_vordering == kSGTableViewFillTopDown) {
        // Flips the height into distance from the top, the measure the positions use: in content
        // 400 high, y = 350 becomes 50, which is row 1 for rows of 40.
        offset.y = m_container->getContentSize().height - offset.y;
    }
    int index = searchIndexFromOffset(offset);
    if (index != -1) {
        index = std::max(0, index);
        // With no rows the search answers 0 while maxIdx is -1, so this turns the result into the
        // invalid index.
        if (index > maxIdx) {
            index = -1;
        }
    }
    return index < 0 ? kInvalidIndex : static_cast<unsigned int>(index);
}

// ---------------------------------------------------------------------------
// Using and recycling cells

void SGTableView::setIndexForCell(unsigned int index, SGTableViewCell* cell)
{
    // Anchoring at the corner makes the position the cell's lower-left point, which is what
    // offsetFromIndex computes.
    cell->setAnchorPoint(SGPoint(0.0f, 0.0f));
    cell->setPosition(offsetFromIndex(index));
    cell->setIdx(index);
}

void SGTableView::addCellIfNecessary(SGTableViewCell* cell)
{
    if (cell->getParent() != m_container) {
        m_container->addChild(cell, cell->getZOrder(), cell->getTag());
    }
    m_cellsUsed->insertSortedObject(cell);
    m_indices.insert(cell->getIdx());
}

// The order matters: the delegate and the index set still need the cell's index, so reset comes
// after them. The cell joins the free queue before it leaves the used array and its parent.
void SGTableView::moveCellOutOfSight(SGTableViewCell* cell)
{
    if (m_tableViewDelegate != nullptr) {
        m_tableViewDelegate->tableCellWillRecycle(this, cell);
    }
    m_cellsFreed->addObject(cell);
    m_cellsUsed->removeSortedObject(cell);
    m_indices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == m_container) {
        m_container->removeChild(cell, true);
    }
}

void SGTableView::scrollViewDidScroll(SGScrollView* view)
{
    const unsigned int count = cellCount();
    if (count == 0) {
        return;
    }
    if (m_tableViewDelegate != nullptr) {
        m_tableViewDelegate->scrollViewDidScroll(this);
    }

    // The container moves opposite to the window. For bottom-up rows of 40 in a window of 100, a
    // container at y = -50 gives edges 50 and 150, so rows 1 to 3 are shown.
    SGPoint offset = getContentOffset() * -1.0f;
    const unsigned int maxIdx = count - 1;
    // Zoom changes how much content fits: at scale 2, a window 100 high covers 50 container
    // points.
    const float viewHeight = m_viewSize.height / m_container->getScaleY();
    const float viewWidth = m_viewSize.width / m_container->getScaleX();

    // Top-down, the lowest index is at the window's upper edge, so the start is looked up there
    // and the end at the lower edge.
    if (m_vordering == kSGTableViewFillTopDown) {
        offset.y += viewHeight;
    }
    unsigned int startIdx = indexFromOffset(offset);
    // With rows present, an invalid index means the edge lies past the last row, as during an
    // elastic overscroll, so the last row is used.
    if (startIdx == kInvalidIndex) {
        startIdx = count - 1;
    }

    if (m_vordering == kSGTableViewFillTopDown) {
        offset.y -= viewHeight;
    } else {
        offset.y += viewHeight;
    }
    offset.x += viewWidth;
    unsigned int endIdx = indexFromOffset(offset);
    if (endIdx == kInvalidIndex) {
        endIdx = count - 1;
    }

    // The used cells are ordered by index, so trimming from the front, then from the back, can
    // stop at the first cell still in range.
    while (m_cellsUsed->count() > 0) {
        auto* cell = static_cast<SGTableViewCell*>(m_cellsUsed->objectAtIndex(0));
        if (cell->getIdx() >= startIdx) {
            break;
        }
        moveCellOutOfSight(cell);
    }
    while (m_cellsUsed->count() > 0) {
        auto* cell = static_cast<SGTableViewCell*>(m_cellsUsed->lastObject());
        const unsigned int idx = cell->getIdx();
        if (idx > maxIdx || idx <= endIdx) {
            break;
        }
        moveCellOutOfSight(cell);
    }

    for (unsigned int i = startIdx; i <= endIdx; ++i) {
        // Rows already on show keep their cells; just the newly uncovered ones are requested.
        if (m_indices.find(i) == m_indices.end()) {
            updateCellAtIndex(i);
        }
    }
}

// ---------------------------------------------------------------------------
// Touches

void SGTableView::setTouchedCell(SGTableViewCell* cell, unsigned int index, int kind)
{
    // Retaining before releasing keeps the cell alive when the same one is set again.
    SG_SAFE_RETAIN(cell);
    SG_SAFE_RELEASE(m_touchedCell);
    m_touchedCell = cell;
    m_touchedIndex = cell != nullptr ? index : kInvalidIndex;
    m_touchedKind = kind;
}

void SGTableView::clearTouchedCell()
{
    setTouchedCell(nullptr, kInvalidIndex, kSGTouchKindLeft);
}

SGTableViewCell* SGTableView::shownTouchedCell()
{
    if (m_touchedCell == nullptr) {
        return nullptr;
    }
    // Looks the row up afresh instead of returning the pressed cell; the result is null once that
    // row has scrolled out of view.
    return cellAtIndex(m_touchedIndex);
}

bool SGTableView::sgTouchBegan(SGTouch* touch, SGEvent* event)
{
    if (!isVisible()) {
        return false;
    }
    const bool claimed = SGScrollView::sgTouchBegan(touch, event);

    if (m_touches->count() == 1) {
        // A refused touch leaves the press of the tracked one alone.
        if (!claimed) {
            return false;
        }
        // The point is converted into the container's own space, so scrolling and zoom are already
        // accounted for.
        const unsigned int index = indexFromOffset(m_container->convertTouchToNodeSpace(touch));
        SGTableViewCell* cell = index == kInvalidIndex ? nullptr : cellAtIndex(index);
        const int kind = touchKind(touch);
        // A pointer coming to rest or a right press never drags the table: a
        // coast still under way ends with its pull-back, so that a list let
        // go past its end does not stay there.
        if (kind != kSGTouchKindLeft) {
            m_dragging = false;
        }
        setTouchedCell(cell, index, kind);
        if (cell != nullptr && m_tableViewDelegate != nullptr) {
            if (kind == kSGTouchKindHover) {
                m_tableViewDelegate->tableCellHoverBegan(this, cell, touch->getLocationInView());
            } else if (kind == kSGTouchKindLeft) {
                m_tableViewDelegate->tableCellHighlight(this, cell);
            }
        }
    } else if (m_touchedCell != nullptr) {
        SGTableViewCell* shown = shownTouchedCell();
        if (shown != nullptr && m_tableViewDelegate != nullptr) {
            m_tableViewDelegate->tableCellUnhighlight(this, shown);
        }
        clearTouchedCell();
    }
    return claimed;
}

bool SGTableView::swallowsClaimedTouch(SGTouch* touch)
{
    return !touch->isHover();
}

void SGTableView::sgTouchMoved(SGTouch* touch, SGEvent* event)
{
    // Only the left button drags a table.
    if (touch->isRightButton() || touch->isHover()) {
        return;
    }
    SGScrollView::sgTouchMoved(touch, event);
    // Once the base counts the touch as a drag, the press is dropped, so the later release does
    // not report a tap.
    if (m_touchedCell != nullptr && isTouchMoved()) {
        SGTableViewCell* shown = shownTouchedCell();
        if (shown != nullptr && m_tableViewDelegate != nullptr) {
            m_tableViewDelegate->tableCellUnhighlight(this, shown);
        }
        clearTouchedCell();
    }
}

void SGTableView::sgTouchEnded(SGTouch* touch, SGEvent* event)
{
    if (!isVisible()) {
        // What a hover showed goes with the pointer, even from a hidden table.
        if (m_touchedCell != nullptr && touch->isHover()) {
            SGTableViewCell* shown = shownTouchedCell();
            if (shown != nullptr && m_tableViewDelegate != nullptr) {
                m_tableViewDelegate->tableCellHoverEnded(this, shown);
            }
            clearTouchedCell();
        }
        return;
    }
    if (m_touchedCell != nullptr) {
        // The notices go to the cell that shows the pressed row now: a reload
        // in between may have recycled the pressed cell for another row.
        SGTableViewCell* shown = shownTouchedCell();
        if (shown != nullptr && m_tableViewDelegate != nullptr && touch->isHover()) {
            // A hover ends wherever the pointer went.
            m_tableViewDelegate->tableCellHoverEnded(this, shown);
        } else if (shown != nullptr && m_tableViewDelegate != nullptr &&
                   getViewRect().containsPoint(touch->getLocation())) {
            // A press counts when released over the view's drawn area (its
            // rows may stand off the content's origin or scroll past it).
            m_tableViewDelegate->tableCellUnhighlight(this, shown);
            // A release over a neighbouring row still reports the row pressed.
            if (touch->isRightButton()) {
                m_tableViewDelegate->tableCellRightClicked(this, shown, touch->getLocationInView());
            } else {
                m_tableViewDelegate->tableCellTouched(this, shown, touch->getLocationInView());
            }
        }
        clearTouchedCell();
    }
    SGScrollView::sgTouchEnded(touch, event);
}

void SGTableView::sgTouchCancelled(SGTouch* touch, SGEvent* event)
{
    if (touch->isRightButton() || touch->isHover()) {
        return;
    }
    // A hidden table skips the base handling but still undoes the highlight below.
    if (isVisible()) {
        SGScrollView::sgTouchCancelled(touch, event);
    }
    if (m_touchedCell != nullptr) {
        SGTableViewCell* shown = shownTouchedCell();
        if (shown != nullptr && m_tableViewDelegate != nullptr) {
            m_tableViewDelegate->tableCellUnhighlight(this, shown);
        }
        clearTouchedCell();
    }
}

void SGTableView::releaseTrackedTouches()
{
    SGScrollView::releaseTrackedTouches();
    if (m_touchedCell == nullptr) {
        return;
    }
    // The end of the touch will not come: undo what its start showed.
    SGTableViewCell* shown = shownTouchedCell();
    if (shown != nullptr && m_tableViewDelegate != nullptr) {
        // No touch object is available here, so the kind stored at the press selects the notice. A
        // right press showed nothing when it began, so it gets none.
        if (m_touchedKind == kSGTouchKindLeft) {
            m_tableViewDelegate->tableCellUnhighlight(this, shown);
        } else if (m_touchedKind == kSGTouchKindHover) {
            m_tableViewDelegate->tableCellHoverEnded(this, shown);
        }
    }
    clearTouchedCell();
}

}  // namespace sg::extension
