/*
 * Checks how far the foot of a view laid over a vertical stack has to move so that it cuts no
 * line. One helper builds a stack with known line positions. The tests then ask
 * viewGrowthClearOfLines for the change in height and stackLineBoxes for the measured boxes.
 * Heights count down from the stack's top at 0, so a view 80 tall has its foot at -80.
 */
#include <gtest/gtest.h>

#include <string>

#include "labels/SGLabelBMFont.h"
#include "nodes/SGNode.h"
#include "sprites/SGSprite.h"
#include "support/SGScreenHarness.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVLineFoot.h"

namespace {

class KVLineFootTest : public sgtest::ScreenTest {
protected:
    // Three rows 40 tall, 10 apart, each with a line 20 tall across its
    // middle: in the stack's points the lines stand at -40 to -20, -90 to
    // -70 and -140 to -120.
    KVELinearLayer* stackOfLines(bool hideSecond = false)
    {
        KVELinearLayer* stack = KVELinearLayer::create();
        for (int i = 0; i < 3; ++i) {
            sg::SGNode* row = sg::SGNode::create();
            row->setContentSize(sg::SGSize(200, 40));
            sg::SGSprite* line = sg::SGSprite::create();
            line->setContentSize(sg::SGSize(120, 20));
            line->setAnchorPoint(sg::SGPoint(0, 0));
            line->setPosition(sg::SGPoint(40, 10));
            // Hiding keeps the row and its height, so the third line stands where it did.
            line->setVisible(!(hideSecond && i == 1));
            row->addChild(line);
            stack->addNode(row);
        }
        return stack;
    }
};

TEST_F(KVLineFootTest, AViewsFootRestsBetweenLinesLoweredWithinItsRoomElseRaised)
{
    const struct {
        const char* what;
        float height;
        float room;
        bool hideSecond;
        float growth;
    } cases[] = {
        {"the whole stack stands in the view", 200, 10, false, 0},
        {"the foot lies in the gap between two lines", 100, 10, false, 0},
        {"the foot lies on a line's edge", 70, 10, false, 0},
        {"the foot cuts a line and the room takes it", 80, 15, false, 10},
        {"the room takes exactly what is cut", 85, 5, false, 5},
        {"the room is too short: the view stops over the line", 80, 5, false, -10},
        {"no room: the view stops over the line", 75, 0, false, -5},
        {"a hidden line is not cut", 80, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A foot at -80 cuts the line from -90 to -70. Growing by 10 clears it, which a room of 15
        // allows; a room of 5 does not, so the view shrinks by 10 to end at -70.
        EXPECT_FLOAT_EQ(viewGrowthClearOfLines(stackOfLines(c.hideSecond), c.height, c.room), c.growth);
    }
    // Without a stack there is nothing to cut, so the height stays.
    EXPECT_FLOAT_EQ(viewGrowthClearOfLines(nullptr, 80, 10), 0);
}

TEST_F(KVLineFootTest, TheLinesAreMeasuredWhereTheStackShowsThemBeforeAndAfterItIsShown)
{
    KVELinearLayer* stack = stackOfLines();
    // The rows are still queued here, so their boxes have to be worked out from sizes and gaps
    // rather than read from placed children.
    const std::vector<sg::SGRect> queued = stackLineBoxes(stack);
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(stack->getChildrenCount(), 0u) << "measuring places nothing";
    scene->addChild(stack);
    // Moving the stack must not change the boxes: they are in its own points, not the scene's.
    stack->setPosition(sg::SGPoint(30, 500));
    ASSERT_EQ(stack->getChildrenCount(), 3u);
    const std::vector<sg::SGRect> placed = stackLineBoxes(stack);
    ASSERT_EQ(placed.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float top = -20.0f - 50.0f * static_cast<float>(i);
        for (const sg::SGRect& box : {queued[i], placed[i]}) {
            EXPECT_FLOAT_EQ(box.getMinX(), 40);
            EXPECT_FLOAT_EQ(box.getMaxY(), top);
            EXPECT_FLOAT_EQ(box.getMinY(), top - 20);
        }
    }
}

// A text is one line: its letters are not measured apart, and a text cut at
// its descenders is cut.
TEST_F(KVLineFootTest, ATextsBoxCountsItsDescenders)
{
    KVELinearLayer* stack = KVELinearLayer::create();
    sg::SGLabelBMFont* text = sg::SGLabelBMFont::create("Capt Charisma 8", "fonts/kv2_body_small_blue.fnt");
    ASSERT_NE(text, nullptr);
    stack->addNode(text);
    const std::vector<sg::SGRect> boxes = stackLineBoxes(stack);
    ASSERT_EQ(boxes.size(), 1u);
    const float height = text->getContentSize().height;
    EXPECT_FLOAT_EQ(boxes[0].getMaxY(), -10);
    EXPECT_FLOAT_EQ(boxes[0].getMinY(), -10 - height);
    // A view whose foot lies 2 points over the text's foot, where its
    // descenders hang, reaches down to it.
    stack->addNode(sg::SGNode::create());
    stack->addNode(sg::SGNode::create());
    // The foot stands at -8 - height and the text's at -10 - height, so 2 more points clear it,
    // within the room of 5.
    EXPECT_FLOAT_EQ(viewGrowthClearOfLines(stack, 8 + height, 5), 2);
}

}  // namespace
