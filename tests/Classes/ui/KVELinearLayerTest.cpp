/*
 * Checks how a vertical stack of nodes hands out positions, heights and children, first as a plain
 * stack and then split into columns. The plain stack queues its nodes and places them when it
 * enters the scene, while the column variant positions each node as it is added and leaves only
 * the parenting for entry. Expected y values are negative because nodes hang below the layout's
 * origin by their top left corner, each a gap under the one before. Call order matters: spacing,
 * column width and column count are set before the stack is laid out with them.
 */
#include <gtest/gtest.h>

#include "actions/SGDelayTime.h"
#include "actions/SGActionManager.h"
#include "nodes/SGNode.h"
#include "support/SGScreenHarness.h"
#include "ui/KVELinearLayerColumns.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

class KVELinearLayerTest : public sgtest::ScreenTest {
protected:
    // A bare node of known size is enough, since the stack works from content sizes; every
    // expected position is then plain arithmetic.
    static sg::SGNode* box(float width, float height)
    {
        sg::SGNode* node = sg::SGNode::create();
        node->setContentSize(SGSize(width, height));
        return node;
    }
};

TEST_F(KVELinearLayerTest, QueuedNodesArePlacedOnFirstEntryOnly)
{
    KVELinearLayer* layout = KVELinearLayer::create();
    sg::SGNode* nodes[] = {box(100, 20), box(300, 30), box(50, 40)};
    for (sg::SGNode* node : nodes) {
        layout->addNode(node);
    }
    EXPECT_EQ(layout->getChildrenCount(), 0u) << "nothing placed before entry";
    // Known before placement: heights 20 + 30 + 40 plus a gap of 10 for each node give 120. The
    // width is that of the widest node, not a sum.
    EXPECT_EQ(layout->getTotalHeight(), 120);
    EXPECT_EQ(layout->getLayoutWidth(), 300);

    scene->addChild(layout);
    // Each top edge lies 10 below the bottom of the previous node: 10, then 10 + 20 + 10 = 40,
    // then 40 + 30 + 10 = 80.
    const float expectedY[] = {-10, -40, -80};
    const int expectedZ[] = {0, -1, -2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_POINT_EQ(nodes[i]->getPosition(), SGPoint(0, expectedY[i]));
        EXPECT_POINT_EQ(nodes[i]->getAnchorPoint(), SGPoint(0, 1));
        EXPECT_EQ(nodes[i]->getZOrder(), expectedZ[i]);
    }
    // One more gap of 10 closes the stack, hence 130 against a total height of 120.
    EXPECT_EQ(layout->getLayoutHeight(), 130);
    EXPECT_SIZE_EQ(layout->getContentSize(), SGSize(300, 130));

    // Keeps the layout alive while it has no parent; without this reference the removal could free
    // it before it is added again.
    layout->retain();
    layout->removeFromParentAndCleanup(false);
    scene->addChild(layout);
    layout->release();
    EXPECT_EQ(layout->getChildrenCount(), 3u) << "entering again places nothing twice";
    EXPECT_POINT_EQ(nodes[2]->getPosition(), SGPoint(0, -80));
}

TEST_F(KVELinearLayerTest, CleanupStopsTheActionsOfQueuedAndPlacedNodes)
{
    // A stack closed before it is shown, and one closed after: either way the
    // action manager lets go of every node the stack holds.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "never shown");
        KVELinearLayer* layout = KVELinearLayer::create();
        layout->retain();
        sg::SGNode* node = box(10, 10);
        layout->addNode(node);
        if (shown) {
            scene->addChild(layout);
        }
        sg::SGActionManager* actions = node->getActionManager();
        // Counted once the stack, and the scene graph if shown, hold the node, so that the later
        // comparison isolates the reference added by the running action.
        const unsigned held = node->retainCount();
        node->runAction(sg::SGDelayTime::create(5.0f));
        ASSERT_EQ(actions->numberOfRunningActionsInTarget(node), 1u);
        ASSERT_GT(node->retainCount(), held);
        if (shown) {
            layout->removeFromParentAndCleanup(true);
        } else {
            // There is no parent to be removed from here, so cleanup is called directly and has to
            // reach nodes that are queued but not yet children.
            layout->cleanup();
        }
        EXPECT_EQ(actions->numberOfRunningActionsInTarget(node), 0u);
        EXPECT_EQ(node->retainCount(), held) << "only the stack still holds the node";
        layout->release();
    }
}

TEST_F(KVELinearLayerTest, SpaceBeforeEntryMovesEveryQueuedNodeDown)
{
    KVELinearLayer* layout = KVELinearLayer::create();
    layout->setSpacing(4);
    sg::SGNode* node = box(10, 10);
    layout->addNode(node);
    layout->addSpace(30);
    EXPECT_EQ(layout->getTotalHeight(), 44);
    scene->addChild(layout);
    // The space was added after the node and still pushes it down, to -38, because placement waits
    // until entry.
    EXPECT_POINT_EQ(node->getPosition(), SGPoint(0, -(30 + 4 + 4)));
}

TEST_F(KVELinearLayerTest, ColumnBlocksFollowTheTable)
{
    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    layout->setColumnsWidth(620);
    // With two columns each is 620 / 2 - 10 = 300 wide, which is also the x of column 2.
    layout->setColumnCount(2);
    struct Step {
        float height;
        int column;
        SGPoint expected;
        int totalHeight;
    };
    // Columns count from 1 and keep separate running heights, while the total follows the tallest:
    // the third step takes column 2 to 40 + 10 + 10 = 60. Numbers outside the range (5, 0 and -1)
    // fall back to the first column, which grows from 50 to 70, 90 and 110.
    const Step steps[] = {
        {40, 1, SGPoint(0, -10), 50},  {30, 2, SGPoint(300, -10), 50}, {10, 2, SGPoint(300, -50), 60},
        {10, 5, SGPoint(0, -60), 70},  {10, 0, SGPoint(0, -80), 90},   {10, -1, SGPoint(0, -100), 110},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.column);
        sg::SGNode* node = box(100, step.height);
        layout->addNode(node, step.column);
        EXPECT_POINT_EQ(node->getPosition(), step.expected);
        EXPECT_EQ(layout->getTotalHeight(), step.totalHeight);
    }
    // A new block starts under the tallest column of the last.
    layout->setColumnCount(3);
    EXPECT_EQ(layout->getBlockTop(), 110);
    sg::SGNode* node = box(50, 20);
    layout->addNode(node, 3);
    // Integer division matters: 620 / 3 is 206, a column is 196 wide, and the third one starts at
    // 392.
    EXPECT_POINT_EQ(node->getPosition(), SGPoint((620 / 3 - 10) * 2, -120));
    EXPECT_EQ(layout->getTotalHeight(), 140);

    scene->addChild(layout);
    EXPECT_EQ(layout->getChildrenCount(), 7u) << "placed nodes become children on entry";
}

TEST_F(KVELinearLayerTest, TheSingleColumnGoesOnUnderABlockOnceItEnds)
{
    // A heading, two columns of three and two lines, then a heading again:
    // the second heading stands under the taller column.
    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    layout->setColumnsWidth(400);
    sg::SGNode* heading = box(300, 20);
    layout->addNode(heading, 0);
    layout->setColumnCount(2);
    sg::SGNode* tall = box(150, 60);
    sg::SGNode* shorter = box(150, 40);
    layout->addNode(tall, 1);
    layout->addNode(shorter, 2);
    // The running height becomes that of the taller column, 30 + 10 + 60 = 100, rather than the 80
    // of the shorter one.
    layout->resetLayout();
    sg::SGNode* next = box(300, 20);
    layout->addNode(next, 0);
    EXPECT_POINT_EQ(tall->getPosition(), SGPoint(0, -40));
    EXPECT_POINT_EQ(next->getPosition(), SGPoint(0, -(30 + 70 + 10)));
    EXPECT_EQ(layout->getTotalHeight(), 130);
    EXPECT_EQ(layout->getLayoutHeight(), 140);
    // Ending a block that never started moves nothing.
    layout->resetLayout();
    sg::SGNode* last = box(10, 10);
    layout->addNode(last, 0);
    EXPECT_POINT_EQ(last->getPosition(), SGPoint(0, -140));
}

TEST_F(KVELinearLayerTest, WithoutColumnsWidthEveryNodeStacksInOneColumn)
{
    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    // Without a columns width the count has no effect: columns 2 and 3 both mean x 0, and the
    // second node goes under the first at 10 + 20 + 10 = 40.
    layout->setColumnCount(3);
    sg::SGNode* first = box(10, 20);
    sg::SGNode* second = box(10, 30);
    layout->addNode(first, 2);
    layout->addNode(second, 3);
    EXPECT_POINT_EQ(first->getPosition(), SGPoint(0, -10));
    EXPECT_POINT_EQ(second->getPosition(), SGPoint(0, -40));
    EXPECT_EQ(layout->getTotalHeight(), 70);
    EXPECT_EQ(layout->getLayoutHeight(), 80);
}

}  // namespace
