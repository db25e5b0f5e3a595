#include <gtest/gtest.h>

#include <vector>

#include "extensions/SGTableViewCell.h"
#include "support/SGScreenHarness.h"
#include "ui/KVEGridView.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

namespace {

// A screen's grid part: one node 90 x 70 per item, tagged with nothing of
// its own, and a record of what the grid reports.
class GridScreen : public KVEGridViewDataSource, public KVEGridViewDelegate {
public:
    SGSize cellSizeForTable(SGTableView* table) override { return SGSize(330, 80); }
    sg::SGNode* gridCellForItem(SGTableView*, int itemIndex, sg::SGNode* existing) override
    {
        sg::SGNode* node = existing != nullptr ? existing : sg::SGNode::create();
        node->setContentSize(SGSize(90, 70));
        node->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(itemIndex + 1)));
        ++built;
        return node;
    }
    void gridItemTouched(SGTableView*, SGTableViewCell*, int itemIndex) override { touched.push_back(itemIndex); }
    void gridItemRightClicked(SGTableView*, SGTableViewCell*, int itemIndex) override { rightClicked.push_back(itemIndex); }
    void gridItemHoverBegan(SGTableView*, SGTableViewCell*, int itemIndex, const SGPoint&) override
    {
        hovered.push_back(itemIndex);
    }
    void gridHoverEnded(SGTableView*, SGTableViewCell*) override { ++hoverEnds; }
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    int built = 0;
    std::vector<int> touched;
    std::vector<int> rightClicked;
    std::vector<int> hovered;
    int hoverEnds = 0;
};

class KVEGridViewTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        grid = KVEGridView::create(&screen, 3, SGSize(330, 400), SGSize(100, 80), 5, 10);
        grid->setDelegate(&screen);
        grid->setVerticalFillOrder(sg::extension::kSGTableViewFillTopDown);
        grid->setPosition(SGPoint(50, 100));
        scene->addChild(grid);
        grid->reloadData();
    }

    // The row cell of a row index, or null.
    SGTableViewCell* row(unsigned int index) { return grid->cellAtIndex(index); }
    // The point on screen of a place in a row: x from the grid's left, y the row's middle.
    SGPoint inRow(unsigned int index, float x)
    {
        SGTableViewCell* cell = row(index);
        return cell->convertToWorldSpace(SGPoint(0, 40)) + SGPoint(x, 0);
    }

    GridScreen screen;
    KVEGridView* grid = nullptr;
};

TEST_F(KVEGridViewTest, RowsHoldTheirItemsSideBySide)
{
    EXPECT_EQ(screen.numberOfCellsInTableView(grid), 4u);
    SGTableViewCell* last = row(3);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getChildrenCount(), 1u) << "ten items in three columns leave two places empty";
    sg::SGNode* first = row(0)->getChildByTag(KVEGridView::kColumnTag + 1);
    ASSERT_NE(first, nullptr);
    EXPECT_POINT_EQ(first->getPosition(), SGPoint(105, 0));
    EXPECT_EQ(reinterpret_cast<intptr_t>(first->getUserData()), 2);

    grid->setColumns(0);
    EXPECT_EQ(screen.numberOfCellsInTableView(grid), 0u) << "no columns, no rows";
}

TEST_F(KVEGridViewTest, FewerItemsHideTheLeftoversOfARecycledRow)
{
    grid->setItemCount(8);
    grid->reloadData();
    SGTableViewCell* last = row(2);
    ASSERT_NE(last, nullptr);
    sg::SGNode* c0 = last->getChildByTag(KVEGridView::kColumnTag);
    sg::SGNode* c1 = last->getChildByTag(KVEGridView::kColumnTag + 1);
    sg::SGNode* c2 = last->getChildByTag(KVEGridView::kColumnTag + 2);
    ASSERT_NE(c2, nullptr) << "the row was recycled with its three children";
    EXPECT_TRUE(c0->isVisible());
    EXPECT_TRUE(c1->isVisible());
    EXPECT_FALSE(c2->isVisible());
    EXPECT_EQ(reinterpret_cast<intptr_t>(c1->getUserData()), 8);
}

// Showing the items again in place keeps the rows and their nodes: an item
// changed, one added within the last row and one taken off show at once;
// a count that needs another number of rows is refused, and a reload
// lays it out.
TEST_F(KVEGridViewTest, ShownItemsRefreshInPlaceWhileTheRowsStayTheSame)
{
    SGTableViewCell* last = row(3);
    ASSERT_NE(last, nullptr);
    sg::SGNode* shown = row(1)->getChildByTag(KVEGridView::kColumnTag + 2);
    ASSERT_NE(shown, nullptr);
    shown->setUserData(nullptr);
    const SGPoint offset = grid->getContentOffset();
    const int builtBefore = screen.built;

    struct Case {
        int items;
        bool refreshed;
        unsigned int lastRowShown;  // visible item nodes in the last row
    };
    const Case cases[] = {{10, true, 1}, {12, true, 3}, {11, true, 2}, {13, false, 2}, {6, false, 2}};
    for (const Case& c : cases) {
        grid->setItemCount(c.items);
        EXPECT_EQ(grid->refreshShownItems(), c.refreshed) << c.items;
        if (!c.refreshed) {
            continue;
        }
        EXPECT_EQ(row(3), last) << c.items << ": the row is kept";
        EXPECT_EQ(row(1)->getChildByTag(KVEGridView::kColumnTag + 2), shown) << c.items;
        EXPECT_EQ(reinterpret_cast<intptr_t>(shown->getUserData()), 6) << c.items << ": the item is shown again";
        unsigned int visible = 0;
        for (int column = 0; column < 3; ++column) {
            sg::SGNode* node = last->getChildByTag(KVEGridView::kColumnTag + column);
            if (node != nullptr && node->isVisible()) {
                ++visible;
                EXPECT_EQ(reinterpret_cast<intptr_t>(node->getUserData()), 10 + column) << c.items;
            }
        }
        EXPECT_EQ(visible, c.lastRowShown) << c.items;
        EXPECT_POINT_EQ(grid->getContentOffset(), offset);
    }
    EXPECT_GT(screen.built, builtBefore);

    grid->setItemCount(6);
    grid->reloadData();
    EXPECT_EQ(row(2), nullptr) << "six items fill two rows";
    EXPECT_TRUE(grid->refreshShownItems());
}

TEST_F(KVEGridViewTest, TouchesMapToItemsAsAPlayerClicks)
{
    struct Case {
        unsigned int row;
        float x;
        int kind;
        int item;  // -1 for none
    };
    const Case cases[] = {
        {0, 50, 0, 0},    {0, 150, 0, 1},  {1, 250, 0, 5}, {1, 320, 0, 5},  // right of the last column: the last item
        {0, 104, 0, 1},                                                   // the inset is not taken off
        {3, 50, 0, 9},    {3, 150, 0, -1}, {3, 250, 0, -1},                // the empty part of the last row
        {2, 150, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " x " + std::to_string(c.x) + " kind " + std::to_string(c.kind));
        screen.touched.clear();
        screen.rightClicked.clear();
        clickAt(inRow(c.row, c.x), c.kind);
        const std::vector<int>& got = c.kind == 1 ? screen.rightClicked : screen.touched;
        if (c.item < 0) {
            EXPECT_TRUE(got.empty());
        } else {
            EXPECT_EQ(got, std::vector<int>{c.item});
        }
    }
}

TEST_F(KVEGridViewTest, RestingOnAnItemReportsItAndItsEnd)
{
    restAt(inRow(1, 150));
    EXPECT_EQ(screen.hovered, std::vector<int>{4});
    moveOn();
    EXPECT_EQ(screen.hoverEnds, 1);
}

// A screen that leaves the row size to the grid: rows one item high, as wide
// as the view, so that the first row lies at the top of the view.
class PlainGridScreen : public GridScreen {
public:
    SGSize cellSizeForTable(SGTableView* table) override { return KVEGridViewDataSource::cellSizeForTable(table); }
};

TEST_F(KVEGridViewTest, RowsAreOneItemHighUnlessTheScreenSaysOtherwise)
{
    PlainGridScreen plain;
    KVEGridView* own = KVEGridView::create(&plain, 3, SGSize(330, 400), SGSize(100, 80), 5, 4);
    own->setVerticalFillOrder(sg::extension::kSGTableViewFillTopDown);
    scene->addChild(own);
    own->reloadData();
    EXPECT_EQ(own->getContentSize().height, 160.0f) << "four items in three columns make two rows";
    EXPECT_EQ(own->getContainer()->getPosition().y, 240.0f) << "the first row at the top of the view";
    SGTableViewCell* first = own->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition().y, 80.0f);
}

}  // namespace
