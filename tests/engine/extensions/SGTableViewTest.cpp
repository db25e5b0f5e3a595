/*
 * Runs a table view without a window, between a fake data source and a recording delegate, and
 * checks which cells exist, where they sit and which notices come out. The source takes cells from
 * the table's free queue before it makes new ones, so its logs show whether scrolling and
 * reloading reuse them. The layout tests build a table outside any scene and purge the director
 * themselves; the fixture tests put one into a running scene and touch it through the dispatcher.
 * Vertical offsets run from a negative minimum, which shows the top of tall content, up to 0,
 * which shows its bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ScrollTestSupport.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "input/SGTouchDelegate.h"
#include "input/SGTouchDispatcher.h"

using namespace sg;
using namespace sg::extension;
using namespace sg::scrolltest;

namespace {

using Log = std::vector<std::string>;

// A cell that counts how many were ever made.
class RowCell : public SGTableViewCell {
public:
    // The cell comes back autoreleased, so it lives on through whoever retains it. The counter
    // belongs to the source, which lets a test tell new cells from reused ones.
    static RowCell* create(int* made)
    {
        auto* cell = new RowCell();
        cell->init();
        cell->autorelease();
        ++*made;
        return cell;
    }
};

// Rows of the given heights (widths for a horizontal table). Logs each
// request with whether a recycled cell was handed back.
class FakeSource : public SGTableViewDataSource {
public:
    explicit FakeSource(std::vector<float> sizes) : sizes(std::move(sizes)) {}

    SGSize tableCellSizeForIndex(SGTableView* table, unsigned int idx) override
    {
        // One number serves as both width and height, so the same source feeds vertical and
        // horizontal tables. There is no bounds check: idx must be below sizes.size().
        return SGSize(sizes[idx], sizes[idx]);
    }
    SGTableViewCell* tableCellAtIndex(SGTableView* table, unsigned int idx) override
    {
        SGTableViewCell* cell = table->dequeueCell();
        // Logged even when null, so dequeued and requested stay in step: entry n of both belongs
        // to the same request, and null there means a new cell was made.
        dequeued.push_back(cell);
        if (cell == nullptr) {
            cell = RowCell::create(&made);
        }
        requested.push_back(idx);
        return cell;
    }
    unsigned int numberOfCellsInTableView(SGTableView* table) override
    {
        // Read afresh on each call, so a test can shrink sizes and reload to make rows disappear.
        return static_cast<unsigned int>(sizes.size());
    }

    std::vector<float> sizes;
    std::vector<unsigned int> requested;
    std::vector<SGTableViewCell*> dequeued;
    int made = 0;
};

// 100 rows of 20, 35 and 50 points in turn.
std::vector<float> mixedRows(int count = 100)
{
    // The sizes repeat every three rows with a sum of 105. For 100 rows that is 33 * 105 + 20 =
    // 3485 points, and the last row, 99, is 20 high because 99 % 3 is 0.
    std::vector<float> sizes;
    for (int i = 0; i < count; ++i) {
        sizes.push_back(20.0f + 15.0f * static_cast<float>(i % 3));
    }
    return sizes;
}

class TableRecordingDelegate : public SGTableViewDelegate {
public:
    void scrollViewDidScroll(SGScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(SGScrollView*) override {}
    void tableCellTouched(SGTableView*, SGTableViewCell* cell) override { note("touched", cell); }
    void tableCellTouched(SGTableView* table, SGTableViewCell* cell, const SGPoint& at) override
    {
        locations.push_back(at);
        touchedCells.push_back(cell);
        // The base version passes the click on to the overload without a location, which writes
        // the "touched" entry. Without this call the location would be kept but the log would lack
        // the click.
        SGTableViewDelegate::tableCellTouched(table, cell, at);
    }
    void tableCellHighlight(SGTableView*, SGTableViewCell* cell) override { note("highlight", cell); }
    void tableCellUnhighlight(SGTableView*, SGTableViewCell* cell) override { note("unhighlight", cell); }
    void tableCellHoverBegan(SGTableView*, SGTableViewCell* cell, const SGPoint& at) override
    {
        locations.push_back(at);
        note("hoverBegan", cell);
    }
    void tableCellHoverEnded(SGTableView*, SGTableViewCell* cell) override { note("hoverEnded", cell); }
    void tableCellRightClicked(SGTableView*, SGTableViewCell* cell, const SGPoint& at) override
    {
        locations.push_back(at);
        note("rightClicked", cell);
    }
    void tableCellWillRecycle(SGTableView*, SGTableViewCell* cell) override
    {
        recycled.push_back(cell);
        // Off by default, so that the log holds touch notices alone and the expected sequences
        // need no entries for reloads.
        if (logRecycling) {
            note("recycle", cell);
        }
    }

    // The index is read when the notice arrives, so an entry names the row the cell stood for at
    // that moment, even if the cell is dealt to another row later. The cell must not be null.
    void note(const std::string& what, SGTableViewCell* cell) { log.push_back(what + " " + std::to_string(cell->getIdx())); }

    Log log;
    std::vector<SGPoint> locations;
    std::vector<SGTableViewCell*> touchedCells;
    std::vector<SGTableViewCell*> recycled;
    bool logRecycling = false;
    int scrolls = 0;
};

// Probes the indices 0 to count - 1 and returns those that have a cell, in ascending order. On the
// way it checks that a shown cell carries its own index and hangs in the table's container.
std::vector<unsigned int> shownIndices(SGTableView* table, unsigned int count)
{
    std::vector<unsigned int> shown;
    for (unsigned int i = 0; i < count; ++i) {
        if (SGTableViewCell* cell = table->cellAtIndex(i)) {
            EXPECT_EQ(cell->getIdx(), i);
            EXPECT_EQ(cell->getParent(), table->getContainer());
            shown.push_back(i);
        }
    }
    return shown;
}

// A top-down table of 300 x 200 at (50, 50) over the 100 mixed rows: row 0
// spans window y 230 .. 250 at the start, row 1 195 .. 230, row 2 145 .. 195.
class TableViewTest : public SceneFixture {
protected:
    // The scene has to exist before the table can be added to it. Logs are cleared last because
    // the fill order and the reload may already have recycled cells; the source's logs and its
    // made counter keep what the setup caused.
    void SetUp() override
    {
        SceneFixture::SetUp();
        table = SGTableView::create(&source, SGSize(300, 200));
        table->setPosition(50, 50);
        table->setDelegate(&delegate);
        table->setVerticalFillOrder(kSGTableViewFillTopDown);
        table->reloadData();
        scene->addChild(table);
        delegate.log.clear();
        delegate.recycled.clear();
    }

    // Source and delegate are members, so they outlive TearDown, where the director is purged
    // while the table may still point to them.
    FakeSource source{mixedRows()};
    TableRecordingDelegate delegate;
    SGTableView* table = nullptr;
};

}  // namespace

TEST(TableViewLayoutTest, TopDownCellsArePlacedFromTheTop)
{
    SGDirector::sharedDirector()->setWinSize(SGSize(kWinWidth, kWinHeight));
    FakeSource source({100, 50, 100});
    SGTableView* table = SGTableView::create(&source, SGSize(300, 300));
    // The table joins no scene, so the test holds its own reference until the release at the end.
    table->retain();
    table->setVerticalFillOrder(kSGTableViewFillTopDown);
    table->reloadData();
    EXPECT_FLOAT_EQ(table->getContentSize().height, 250);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 50) << "the content's top meets the view's top";
    // Earlier calls may have requested rows too, so just the last three requests, those of the
    // final reload, are compared.
    const std::vector<unsigned int> order(source.requested.end() - 3, source.requested.end());
    EXPECT_EQ(order, (std::vector<unsigned int>{0, 1, 2}));
    // Positions are bottom edges measured upwards in content 250 high: 250 - 100 = 150, then 150 -
    // 50 = 100, then 100 - 100 = 0. The offset above follows from 300 - 250 = 50.
    const float expectedY[] = {150, 100, 0};
    for (unsigned int i = 0; i < 3; ++i) {
        ASSERT_NE(table->cellAtIndex(i), nullptr);
        EXPECT_FLOAT_EQ(table->cellAtIndex(i)->getPositionY(), expectedY[i]) << i;
    }

    // Bottom-up puts index 0 at the bottom of the content.
    table->setVerticalFillOrder(kSGTableViewFillBottomUp);
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->getPositionY(), 0);
    EXPECT_FLOAT_EQ(table->cellAtIndex(2)->getPositionY(), 150);
    table->release();
    SGDirector::sharedDirector()->purgeDirector();
}

// Ten rows of 60 make 600 points, so the start offset is 300 - 600 = -300 and the window covers
// content y 300 to 600, rows 4 up to 0. At -240 it covers 240 to 540: row 0 (540 to 600) has left
// and row 5 (240 to 300) has come in.
TEST(TableViewLayoutTest, ScrollingByOneCellRecyclesTheTopOneIntoTheNext)
{
    SGDirector::sharedDirector()->setWinSize(SGSize(kWinWidth, kWinHeight));
    FakeSource source(std::vector<float>(10, 60));
    TableRecordingDelegate delegate;
    SGTableView* table = SGTableView::create(&source, SGSize(300, 300));
    table->retain();
    table->setDelegate(&delegate);
    table->setVerticalFillOrder(kSGTableViewFillTopDown);
    table->reloadData();
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -300);
    EXPECT_EQ(shownIndices(table, 10), (std::vector<unsigned int>{0, 1, 2, 3, 4}));

    // Kept to prove below that this very cell was recycled. The logs are emptied so that they hold
    // the effects of the one scroll step.
    SGTableViewCell* top = table->cellAtIndex(0);
    const int made = source.made;
    source.requested.clear();
    source.dequeued.clear();
    delegate.recycled.clear();
    table->setContentOffset(SGPoint(0, -240), false);
    EXPECT_EQ(delegate.recycled, (std::vector<SGTableViewCell*>{top}));
    EXPECT_EQ(source.requested, (std::vector<unsigned int>{5}));
    ASSERT_EQ(source.dequeued.size(), 1u);
    // The leaving cell has to be recycled before the new row is requested; in the other order the
    // queue would be empty here and the source would make another cell.
    EXPECT_NE(source.dequeued[0], nullptr) << "a recycled cell is reused";
    EXPECT_EQ(source.made, made);
    EXPECT_EQ(shownIndices(table, 10), (std::vector<unsigned int>{1, 2, 3, 4, 5}));
    table->release();
    SGDirector::sharedDirector()->purgeDirector();
}

// With no rows, reloading, changing the order, moving the offset and updating an index must all
// pass without asking for a cell, and the offset change must not reach the delegate as a scroll.
TEST(TableViewLayoutTest, AnEmptyTableRequestsNothing)
{
    SGDirector::sharedDirector()->setWinSize(SGSize(kWinWidth, kWinHeight));
    FakeSource source({});
    TableRecordingDelegate delegate;
    SGTableView* table = SGTableView::create(&source, SGSize(300, 300));
    table->retain();
    table->setDelegate(&delegate);
    table->reloadData();
    table->setVerticalFillOrder(kSGTableViewFillTopDown);
    table->setContentOffset(SGPoint(0, -50), false);
    EXPECT_FLOAT_EQ(table->getContentSize().height, 0);
    EXPECT_TRUE(source.requested.empty());
    EXPECT_EQ(delegate.scrolls, 0);
    table->updateCellAtIndex(0);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    table->release();
    SGDirector::sharedDirector()->purgeDirector();
}

TEST_F(TableViewTest, OnlyTheCellsInTheWindowExistAtEveryOffset)
{
    for (SGTableViewVerticalFillOrder order : {kSGTableViewFillTopDown, kSGTableViewFillBottomUp}) {
        table->setVerticalFillOrder(order);
        // Running sums of the sizes: row i spans starts[i] to starts[i + 1], so there is one entry
        // more than there are rows (0, 20, 55, 105 and so on).
        std::vector<float> starts{0};
        for (float size : source.sizes) {
            starts.push_back(starts.back() + size);
        }
        const float content = starts.back();
        const float minOffset = table->minContainerOffset().y;
        // A step of 37 matches none of the row sizes, so the window's edges fall at varying places
        // inside the rows.
        for (float offset = minOffset; offset <= 0.0f; offset += 37.0f) {
            table->setContentOffset(SGPoint(0, offset), false);
            // The window in content coordinates, measured along the rows.
            float low = -offset;
            float high = -offset + 200.0f;
            if (order == kSGTableViewFillTopDown) {
                // Top-down rows are measured from the content's top, so the window is mirrored. At
                // the minimum offset of -3285 it is 3285 to 3485 from the bottom and becomes 0 to
                // 200 from the top. The new upper end is saved first because low is overwritten
                // before high is set.
                const float top = content - low;
                low = content - high;
                high = top;
            }
            const std::vector<unsigned int> shown = shownIndices(table, 100);
            std::set<unsigned int> shownSet(shown.begin(), shown.end());
            for (unsigned int i = 0; i < 100; ++i) {
                // A row that meets the window just at an edge overlaps nothing yet touches it.
                // Neither check below applies to it, so the table may show it or not.
                const bool overlaps = starts[i] < high && starts[i + 1] > low;
                const bool touches = starts[i] <= high && starts[i + 1] >= low;
                if (overlaps) {
                    EXPECT_TRUE(shownSet.count(i)) << "row " << i << " at offset " << offset;
                }
                if (!touches) {
                    EXPECT_FALSE(shownSet.count(i)) << "row " << i << " at offset " << offset;
                }
            }
            // Catches cells that were recycled but left in the container, which cellAtIndex would
            // not reveal.
            EXPECT_EQ(table->getContainer()->getChildrenCount(), shown.size()) << "no stray cells";
        }
    }
    EXPECT_LT(source.made, 20) << "scrolling reuses cells instead of making them";
}

TEST_F(TableViewTest, DequeueReturnsRecycledCellsOldestFirst)
{
    // A non-null result would take the cell out of the queue, so this also confirms that the test
    // starts with an empty one.
    EXPECT_EQ(table->dequeueCell(), nullptr) << "the reload's cells were all taken back";
    const std::vector<unsigned int> before = shownIndices(table, 100);
    std::vector<SGTableViewCell*> cells;
    for (unsigned int i : before) {
        cells.push_back(table->cellAtIndex(i));
    }
    source.dequeued.clear();
    delegate.recycled.clear();
    table->reloadData();
    EXPECT_EQ(delegate.recycled, cells) << "recycled in index order";
    // The queue is first in, first out: cells recycled for rows 0, 1, 2 come back for the requests
    // of rows 0, 1, 2, and each row keeps its cell. The range assumes at least as many requests as
    // there were cells.
    EXPECT_EQ(std::vector<SGTableViewCell*>(source.dequeued.begin(), source.dequeued.begin() + cells.size()), cells)
        << "handed back in the order they were recycled";
    EXPECT_EQ(table->dequeueCell(), nullptr);
}

TEST_F(TableViewTest, ReloadReturnsToTheStart)
{
    const float start = table->getContentOffset().y;
    // 1000 points down from the start, the window begins far below row 0, whose 20 points are long
    // gone.
    table->setContentOffset(SGPoint(0, start + 1000), false);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    table->reloadData();
    EXPECT_FLOAT_EQ(table->getContentOffset().y, start);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
}

TEST_F(TableViewTest, UpdateCellAtIndexReplacesOnlyShownValidIndices)
{
    SGTableViewCell* old = table->cellAtIndex(2);
    ASSERT_NE(old, nullptr);
    const std::vector<unsigned int> before = shownIndices(table, 100);
    source.requested.clear();
    table->updateCellAtIndex(2);
    EXPECT_EQ(delegate.recycled, (std::vector<SGTableViewCell*>{old}));
    EXPECT_EQ(source.requested, (std::vector<unsigned int>{2}));
    // The queue was empty before the update, so the recycled cell is the one the source gets back,
    // and the pointer stays the same.
    EXPECT_EQ(table->cellAtIndex(2), old) << "the data source took the recycled cell back";
    EXPECT_EQ(shownIndices(table, 100), before);

    source.requested.clear();
    // 100 is the first index past the last row; the others lie far beyond. None may reach the
    // source, whose sizes[idx] would read out of bounds.
    for (unsigned int idx : {100u, 5000u, SGTableView::kInvalidIndex}) {
        table->updateCellAtIndex(idx);
    }
    EXPECT_TRUE(source.requested.empty());
    EXPECT_EQ(table->cellAtIndex(99), nullptr);
}

// The press lands at (100, 200), inside row 1 (195 to 230), and a release at y 203 stays in that
// row. The table spans x 50 to 350, so x 500 is outside. A left drag past the threshold ends the
// highlight and yields no click; a right drag still counts as a right click because that button
// does not scroll.
TEST_F(TableViewTest, NoticesPerTouchKind)
{
    struct Case {
        const char* name;
        int kind;
        float releaseX, releaseY;  // where the touch ends
        float dragBy;              // an upward drag in between
        Log expected;
    };
    // Five points beyond the threshold, so the move counts as a drag whatever the screen's DPI.
    const float far = thresholdPoints() + 5;
    const Case cases[] = {
        {"left click", kSGTouchKindLeft, 100, 203, 0, {"highlight 1", "unhighlight 1", "touched 1"}},
        {"left drag", kSGTouchKindLeft, 100, 0, far, {"highlight 1", "unhighlight 1"}},
        {"left released outside", kSGTouchKindLeft, 500, 203, 0, {"highlight 1"}},
        {"right click", kSGTouchKindRight, 100, 203, 0, {"unhighlight 1", "rightClicked 1"}},
        {"right drag", kSGTouchKindRight, 100, 0, far, {"unhighlight 1", "rightClicked 1"}},
        {"hover", kSGTouchKindHover, 100, 203, 0, {"hoverBegan 1"}},
        {"hover whose pointer ends outside", kSGTouchKindHover, 500, 203, 0, {"hoverBegan 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The left drag leaves the table scrolled. Reloading brings row 1 back under the press
        // point before the next case.
        table->reloadData();
        const float start = table->getContentOffset().y;
        delegate.log.clear();
        delegate.locations.clear();
        Finger finger(c.kind);
        finger.press(100, 200);
        // Drag cases ignore releaseX and releaseY and end where the move ended.
        if (c.dragBy > 0) {
            finger.moveBy(0, c.dragBy);
            finger.releaseAt(100, 200 + c.dragBy);
        } else {
            finger.releaseAt(c.releaseX, c.releaseY);
        }
        Log expected = c.expected;
        // Both hover cases end this way, inside or outside, so the closing entry is added here and
        // not in the table.
        if (c.kind == kSGTouchKindHover) {
            expected.push_back("hoverEnded 1");
        }
        EXPECT_EQ(delegate.log, expected);
        if (c.kind != kSGTouchKindLeft) {
            EXPECT_FLOAT_EQ(table->getContentOffset().y, start) << "only the left button scrolls";
        }
        // A left drag and a left release outside report no location, so there is nothing to
        // compare for them.
        if (!delegate.locations.empty()) {
            // Window coordinates, y down, as the touch reports them.
            // Hovers report where they began.
            const float x = c.kind == kSGTouchKindHover ? 100 : finger.touch()->getLocationInView().x;
            EXPECT_FLOAT_EQ(delegate.locations.back().x, x);
            // A left click released at y 203 is reported as 900 - 203 = 697, while a hover begun
            // at 200 is reported as 700 wherever it ends.
            const float y = c.kind == kSGTouchKindHover ? 200 : finger.y();
            EXPECT_FLOAT_EQ(delegate.locations.back().y, kWinHeight - y);
        }
    }
}

// A resting pointer is no press: a handler after the table in the touch
// order (the hover boxes of what its rows show) hears the rest too, while a
// press stops at the table.
TEST_F(TableViewTest, ARestGoesOnPastTheTableAPressStopsThere)
{
    struct Behind : SGObject, SGTouchDelegate {
        Log log;
        bool sgTouchBegan(SGTouch* touch, SGEvent*) override
        {
            log.push_back(touch->isHover() ? "rest began" : "press began");
            // Returning true claims the touch, without which the matching end would not be
            // delivered here.
            return true;
        }
        void sgTouchEnded(SGTouch* touch, SGEvent*) override
        {
            log.push_back(touch->isHover() ? "rest ended" : "press ended");
        }
    };
    auto* behind = new Behind();
    SGTouchDispatcher* dispatcher = SGDirector::sharedDirector()->getTouchDispatcher();
    // One above the table's priority value places this handler after the table.
    dispatcher->addTargetedDelegate(behind, table->getTouchPriority() + 1, false);
    delegate.log.clear();
    // Both kinds go through the same steps at the same spot, so the two missing press entries in
    // the handler's log can come from nothing but the kind of touch.
    for (int kind : {kSGTouchKindHover, kSGTouchKindLeft}) {
        Finger finger(kind);
        finger.press(100, 200);
        finger.releaseAt(100, 200);
    }
    EXPECT_EQ(behind->log, (Log{"rest began", "rest ended"}));
    EXPECT_EQ(delegate.log, (Log{"hoverBegan 1", "hoverEnded 1", "highlight 1", "unhighlight 1", "touched 1"}))
        << "the table still tells its rows";
    // Taken out of the dispatcher before the test drops its reference, so that no later touch is
    // sent to a destroyed object.
    dispatcher->removeDelegate(behind);
    behind->release();
}

// A table hidden while the pointer rests on a row still ends the hover, so
// that what the hover showed goes with it.
TEST_F(TableViewTest, AHoverEndsOnATableHiddenMeanwhile)
{
    delegate.log.clear();
    Finger finger(kSGTouchKindHover);
    finger.press(100, 200);
    table->setVisible(false);
    finger.releaseAt(100, 200);
    EXPECT_EQ(delegate.log, (Log{"hoverBegan 1", "hoverEnded 1"}));
}

TEST_F(TableViewTest, ClicksAfterAReloadGoToTheRowUnderTheFinger)
{
    // Scroll away and back so the free queue holds older cells: a reload
    // then deals the cells out to other rows.
    const float start = table->getContentOffset().y;
    table->setContentOffset(SGPoint(0, start + 600), false);
    table->setContentOffset(SGPoint(0, start), false);

    Finger finger;
    finger.press(100, 170);  // row 2
    SGTableViewCell* pressed = table->cellAtIndex(2);
    ASSERT_EQ(delegate.log, (Log{"highlight 2"}));
    table->reloadData();
    // Checks the premise: had row 2 kept its cell, the test could not tell a table that follows
    // the row from one that follows the cell.
    ASSERT_NE(pressed->getIdx(), 2u) << "the pressed cell now shows another row (or none)";
    delegate.log.clear();
    finger.release();
    EXPECT_EQ(delegate.log, (Log{"unhighlight 2", "touched 2"}));
    ASSERT_EQ(delegate.touchedCells.size(), 1u);
    EXPECT_EQ(delegate.touchedCells[0], table->cellAtIndex(2)) << "the cell that shows the row now";

    // Rows gone after the reload: no click.
    finger.press(100, 170);
    // Row 2 no longer exists, so the release must give neither an unhighlight nor a click.
    source.sizes.resize(1);
    table->reloadData();
    delegate.log.clear();
    finger.release();
    EXPECT_TRUE(delegate.log.empty());
}

TEST_F(TableViewTest, ReleaseOverAnotherRowReportsTheRowPressed)
{
    // Row 1 ends at window y 230; a short move across the boundary.
    const float nudge = thresholdPoints() / 4;
    Finger finger;
    finger.press(100, 230 - nudge);
    finger.moveTo(100, 230 + nudge);
    ASSERT_FALSE(table->isTouchMoved()) << "the move stays below the drag threshold";
    finger.release();
    EXPECT_EQ(delegate.log, (Log{"highlight 1", "unhighlight 1", "touched 1"}));
}

TEST_F(TableViewTest, HiddenInTheMiddleOfAPressUnhighlightsAndTakesLaterClicks)
{
    Finger finger;
    finger.press(100, 200);
    // The release now arrives at a hidden table: the highlight has to be undone, but no click may
    // follow.
    table->setVisible(false);
    finger.release();
    table->setVisible(true);
    EXPECT_EQ(delegate.log, (Log{"highlight 1", "unhighlight 1"}));

    delegate.log.clear();
    // A second press on row 0 (230 to 250) shows that the interrupted one left no state behind
    // that blocks later touches.
    Finger next;
    next.press(100, 240);
    next.release();
    EXPECT_EQ(delegate.log, (Log{"highlight 0", "unhighlight 0", "touched 0"}));
}

TEST_F(TableViewTest, ChangingTheFillOrderReloadsAShownTable)
{
    delegate.logRecycling = true;
    const std::vector<unsigned int> shown = shownIndices(table, 100);
    table->setVerticalFillOrder(kSGTableViewFillBottomUp);
    // As many cells recycled as were shown means that the change of order reloaded the whole table
    // by itself.
    EXPECT_EQ(delegate.recycled.size(), shown.size());
    // The start shows the top of the content, which now holds the last row.
    ASSERT_NE(table->cellAtIndex(99), nullptr);
    EXPECT_FLOAT_EQ(table->cellAtIndex(99)->getPositionY(), table->getContentSize().height - 20);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    delegate.recycled.clear();
    table->setVerticalFillOrder(kSGTableViewFillBottomUp);
    EXPECT_TRUE(delegate.recycled.empty()) << "no change, no reload";
}

TEST_F(TableViewTest, HorizontalTablesLayOutAlongX)
{
    // The sizes now act as widths: row 1 starts at 20 and row 2 at 20 + 35 = 55. Row 8 starts at
    // 265 and ends at 315, so it is the one that crosses the right edge at 300.
    table->setDirection(kSGScrollViewDirectionHorizontal);
    table->reloadData();
    EXPECT_FLOAT_EQ(table->getContentSize().height, 200);
    EXPECT_FLOAT_EQ(table->getContentOffset().x, 0);
    EXPECT_FLOAT_EQ(table->cellAtIndex(1)->getPositionX(), 20);
    EXPECT_FLOAT_EQ(table->cellAtIndex(2)->getPositionX(), 55);
    // 300 points wide: rows up to the one that holds x = 300.
    EXPECT_EQ(shownIndices(table, 100).back(), 8u);
}

// A table let go a little past its top still coasts when the pointer comes
// to rest on it (or a right press comes): that touch drags nothing, so the
// coast runs on to its pull-back and the first row heads the table again.
TEST_F(TableViewTest, APointerRestingOnACoastingTableLetsItSpringBack)
{
    for (int kind : {kSGTouchKindHover, kSGTouchKindRight}) {
        SCOPED_TRACE(kind == kSGTouchKindHover ? "a hover" : "a right press");
        table->reloadData();
        const float top = table->getContentOffset().y;
        ASSERT_FLOAT_EQ(top, table->minContainerOffset().y);
        Finger drag;
        drag.press(100, 200);
        // Down past the threshold, then slowly on, so that the coast is slow.
        drag.moveBy(0, -(thresholdPoints() + 1));
        for (int step = 0; step < 6; ++step) {
            drag.moveBy(0, -2);
            frame();
        }
        drag.release();
        ASSERT_LT(table->getContentOffset().y, top) << "the drag took the table past its top";
        // Two frames let the coast get going before the second touch comes down.
        frame();
        frame();
        Finger rest(kind);
        rest.press(100, drag.y());
        // Sixty frames are about one second on the fixed clock. The touch stays down throughout,
        // so the table has to return while it is held.
        for (int i = 0; i < 60; ++i) {
            frame();
        }
        EXPECT_FLOAT_EQ(table->getContentOffset().y, top) << "the table springs back to its first row";
        rest.releaseAt(100, drag.y());
    }
}
