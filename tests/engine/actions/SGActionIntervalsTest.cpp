/*
 * Runs interval actions frame by frame and compares node properties with expected values. The
 * first frame applies progress 0 whatever its length; later frames add their time until the
 * duration is reached and the action is removed, and the frame counts below follow from that. A
 * shared table describes actions by their start, middle and end, and three tests walk it: a plain
 * run, a copy on a second node and a reverse. The rest pin special cases such as overlapping
 * moves, angle wrapping, zero duration, truncated fades and nodes without colour.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <typeinfo>
#include <vector>

#include "NodeActionsTestSupport.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGMoveTo.h"
#include "actions/SGRotateBy.h"
#include "actions/SGRotateTo.h"
#include "actions/SGScaleBy.h"
#include "actions/SGScaleTo.h"
#include "actions/SGSizeTo.h"
#include "actions/SGSkewBy.h"
#include "actions/SGSkewTo.h"

using namespace sg;
using nodeactionstest::expectPoint;
using nodeactionstest::NodeActionTest;

namespace {

using Values = std::vector<float>;

// One property action: how to make it, the node's state before it, the
// property it changes, and the values at its start, middle and end.
struct PropertyCase {
    const char* name;
    std::function<SGActionInterval*()> make;
    std::function<void(SGNodeRGBA*)> prepare;
    std::function<Values(SGNodeRGBA*)> read;
    Values atStart;
    Values atMiddle;
    Values atEnd;
    // False means reverse() must return null, even after the action has run.
    bool reversible;
};

Values position(SGNodeRGBA* n) { return {n->getPosition().x, n->getPosition().y}; }
Values rotation(SGNodeRGBA* n) { return {n->getRotationX(), n->getRotationY()}; }
Values scale(SGNodeRGBA* n) { return {n->getScaleX(), n->getScaleY()}; }
Values skew(SGNodeRGBA* n) { return {n->getSkewX(), n->getSkewY()}; }
Values size(SGNodeRGBA* n) { return {n->getContentSize().width, n->getContentSize().height}; }
Values opacity(SGNodeRGBA* n) { return {static_cast<float>(n->getOpacity())}; }

const std::vector<PropertyCase>& propertyCases()
{
    // Built on first use and then shared by the tests; the rows hold functions that make actions,
    // so no action outlives its test through the table. Scale by 2 from 1.5 ends at 3 and is at
    // 2.25 halfway, because the value itself moves linearly. Both fades ignore the prepared
    // opacity of 50 and start at 0 or 255.
    static const std::vector<PropertyCase> cases = {
        {"move by", [] { return SGMoveBy::create(2, SGPoint(100, -50)); },
         [](SGNodeRGBA* n) { n->setPosition(SGPoint(10, 20)); }, position,
         {10, 20}, {60, -5}, {110, -30}, true},
        {"move to", [] { return SGMoveTo::create(2, SGPoint(110, -30)); },
         [](SGNodeRGBA* n) { n->setPosition(SGPoint(10, 20)); }, position,
         {10, 20}, {60, -5}, {110, -30}, true},
        {"rotate by", [] { return SGRotateBy::create(2, 90, 45); },
         [](SGNodeRGBA* n) { n->setRotation(10); }, rotation,
         {10, 10}, {55, 32.5f}, {100, 55}, true},
        {"rotate to turns the short way through 360", [] { return SGRotateTo::create(2, 10); },
         [](SGNodeRGBA* n) { n->setRotation(350); }, rotation,
         {350, 350}, {360, 360}, {370, 370}, false},
        {"scale to", [] { return SGScaleTo::create(2, 3, 0.5f); },
         [](SGNodeRGBA* n) { n->setScale(1); }, scale,
         {1, 1}, {2, 0.75f}, {3, 0.5f}, false},
        {"scale by", [] { return SGScaleBy::create(2, 2); },
         [](SGNodeRGBA* n) { n->setScale(1.5f); }, scale,
         {1.5f, 1.5f}, {2.25f, 2.25f}, {3, 3}, true},
        {"skew to", [] { return SGSkewTo::create(2, 30, -20); },
         [](SGNodeRGBA*) {}, skew,
         {0, 0}, {15, -10}, {30, -20}, false},
        {"skew by", [] { return SGSkewBy::create(2, 30, -20); },
         [](SGNodeRGBA* n) { n->setSkewX(10); n->setSkewY(5); }, skew,
         {10, 5}, {25, -5}, {40, -15}, true},
        {"size to", [] { return SGSizeTo::create(2, 100, 50); },
         [](SGNodeRGBA* n) { n->setContentSize(SGSize(20, 10)); }, size,
         {20, 10}, {60, 30}, {100, 50}, false},
        {"fade in starts from transparent", [] { return SGFadeIn::create(2); },
         [](SGNodeRGBA* n) { n->setOpacity(50); }, opacity,
         {0}, {127}, {255}, true},
        {"fade out starts from opaque", [] { return SGFadeOut::create(2); },
         [](SGNodeRGBA* n) { n->setOpacity(50); }, opacity,
         {255}, {127}, {0}, true},
        {"delay changes nothing", [] { return SGDelayTime::create(2); },
         [](SGNodeRGBA* n) { n->setPosition(SGPoint(7, 8)); }, position,
         {7, 8}, {7, 8}, {7, 8}, true},
    };
    return cases;
}

void expectValues(const Values& actual, const Values& expected, const std::string& label)
{
    // Stops before indexing past the shorter list. ASSERT leaves only this function, so the
    // calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << label << " [" << i << "]";
    }
}

class IntervalActionTest : public NodeActionTest {
protected:
    // Runs the action on the node with 1 s frames: a 2 s action is applied at
    // 0, 0.5 and 1, then done and removed.
    void runAndCheck(const PropertyCase& c, SGAction* action, SGNodeRGBA* node, const std::string& label)
    {
        node->runAction(action);
        frame(1);
        expectValues(c.read(node), c.atStart, label + " start");
        frame(1);
        expectValues(c.read(node), c.atMiddle, label + " middle");
        EXPECT_EQ(runningActions(node), 1u) << label;
        frame(1);
        expectValues(c.read(node), c.atEnd, label + " end");
        EXPECT_EQ(runningActions(node), 0u) << label << ": done and removed";
    }
};

}  // namespace

TEST_F(IntervalActionTest, EveryPropertyActionMovesFromStartToEnd)
{
    for (const PropertyCase& c : propertyCases()) {
        SGNodeRGBA* node = addNode();
        // The state has to be in place before the action starts, because the action takes its
        // start values from the node.
        c.prepare(node);
        runAndCheck(c, c.make(), node, c.name);
    }
}

TEST_F(IntervalActionTest, ACopyRunsLikeTheOriginalOnAnotherNode)
{
    for (const PropertyCase& c : propertyCases()) {
        SGActionInterval* original = c.make();
        original->setTag(42);
        // A copy taken after the original has run carries parameters only.
        SGNodeRGBA* first = addNode();
        c.prepare(first);
        runAndCheck(c, original, first, std::string(c.name) + " original");

        SGObject* copied = original->copy();
        ASSERT_NE(copied, nullptr) << c.name;
        copied->autorelease();
        auto* copy = dynamic_cast<SGActionInterval*>(copied);
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(typeid(*copy), typeid(*original)) << c.name;
        EXPECT_EQ(copy->getTag(), 42) << c.name;
        EXPECT_EQ(copy->getDuration(), original->getDuration()) << c.name;
        EXPECT_EQ(copy->getTarget(), nullptr) << c.name;
        // A copy with its first tick already used up would count the first frame's time and miss
        // the start value.
        EXPECT_TRUE(copy->isFirstTick()) << c.name;

        SGNodeRGBA* second = addNode();
        c.prepare(second);
        runAndCheck(c, copy, second, std::string(c.name) + " copy");
    }
}

TEST_F(IntervalActionTest, AReverseUndoesTheActionAndTheAbsoluteOnesHaveNone)
{
    for (const PropertyCase& c : propertyCases()) {
        SCOPED_TRACE(c.name);
        SGNodeRGBA* node = addNode();
        c.prepare(node);
        SGActionInterval* action = c.make();
        node->runAction(action);
        // Three frames of 1 s give progress 0, 0.5 and 1. The run has to come before reverse(),
        // because a move-to learns its delta only when it starts: from (10, 20) to (110, -30) it
        // is (100, -50), and the reverse then moves by (-100, 50).
        frames(3, 1);
        ASSERT_EQ(runningActions(node), 0u);

        SGFiniteTimeAction* reversed = action->reverse();
        if (!c.reversible) {
            EXPECT_EQ(reversed, nullptr);
            continue;
        }
        ASSERT_NE(reversed, nullptr);
        EXPECT_EQ(reversed->getDuration(), action->getDuration());
        node->runAction(reversed);
        frames(3, 1);
        // For the fades the start is 0 or 255, not the prepared 50, so the reverse returns to
        // where the action itself began.
        expectValues(c.read(node), c.atStart, std::string(c.name) + " after reverse");
    }
}

TEST_F(IntervalActionTest, ReversesHaveTheExpectedKindAndParameters)
{
    auto* fadeOut = dynamic_cast<SGFadeOut*>(SGFadeIn::create(1)->reverse());
    EXPECT_NE(fadeOut, nullptr);
    EXPECT_NE(dynamic_cast<SGFadeIn*>(SGFadeOut::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<SGDelayTime*>(SGDelayTime::create(1)->reverse()), nullptr);

    auto* moveBack = dynamic_cast<SGMoveBy*>(SGMoveBy::create(1, SGPoint(3, -4))->reverse());
    ASSERT_NE(moveBack, nullptr);
    expectPoint(moveBack->getPositionDelta(), -3, 4, "move by reverse");

    // Before any start a move-to knows no delta: its reverse stands still.
    auto* moveToBack = dynamic_cast<SGMoveBy*>(SGMoveTo::create(1, SGPoint(50, 50))->reverse());
    ASSERT_NE(moveToBack, nullptr);
    // The cast would also accept a class derived from SGMoveBy, so typeid pins the exact one.
    EXPECT_EQ(typeid(*moveToBack), typeid(SGMoveBy));
    expectPoint(moveToBack->getPositionDelta(), 0, 0, "move to reverse before start");

    // A scale-by 2 is undone by a scale-by 0.5.
    SGNodeRGBA* node = addNode();
    node->setScale(1.5f);
    node->runAction(SGScaleBy::create(1, 2)->reverse());
    frames(2, 1);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.75f);
}

TEST_F(IntervalActionTest, MovesAddUpAndKeepOffsetsMadeWhileTheyRun)
{
    SGNodeRGBA* node = addNode();
    node->setPosition(SGPoint(5, 5));
    node->runAction(SGMoveBy::create(1, SGPoint(100, 0)));
    node->runAction(SGMoveBy::create(1, SGPoint(0, 50)));
    // This frame only starts both moves. The next one brings them to 0.5: x = 5 + 50 and y = 5 +
    // 25.
    frame(0.25f);
    frame(0.5f);
    expectPoint(node->getPosition(), 55, 30, "both halfway");
    // Code moves the node during the moves: the offset is kept.
    node->setPosition(node->getPosition() + SGPoint(-20, 0));
    // From (35, 30) the remaining halves add 50 and 25, giving (85, 55). A move that wrote its
    // start plus its delta would end at x = 105 and lose the offset.
    frame(0.5f);
    expectPoint(node->getPosition(), 85, 55, "end");
    EXPECT_EQ(runningActions(node), 0u);
}

// The start is reduced to its remainder by 360, and the turn is kept within 180 either way. From
// -190 to 10 the turn of 200 becomes -160, so the node passes -270 and ends at -350, the same
// orientation as 10.
TEST_F(IntervalActionTest, RotateToKeepsTheSignOfTheStartAndNeverTurnsMoreThanHalfACircle)
{
    struct Case {
        float from;
        float to;
        float atMiddle;
        float atEnd;
    };
    const Case cases[] = {
        {350, 10, 360, 370},    // +20 through 360
        {-190, 10, -270, -350},  // start -190, 200 becomes -160
        {720, 0, 0, 0},          // the same orientation: set to 0, no turn
        {10, 350, 0, -10},       // -20 through 0
        {0, 180, 90, 180},       // exactly half a circle is kept
    };
    for (const Case& c : cases) {
        SGNodeRGBA* node = addNode();
        node->setRotation(c.from);
        node->runAction(SGRotateTo::create(2, c.to));
        frame(1);
        // fmod keeps the sign of its first argument, so -190 stays -190 and 720 becomes 0; the
        // first frame writes this reduced start to the node.
        EXPECT_NEAR(node->getRotation(), std::fmod(c.from, 360.0f), 1e-3f) << c.from << " -> " << c.to;
        frame(1);
        EXPECT_NEAR(node->getRotation(), c.atMiddle, 1e-3f) << c.from << " -> " << c.to;
        frame(1);
        EXPECT_NEAR(node->getRotation(), c.atEnd, 1e-3f) << c.from << " -> " << c.to;
    }
}

TEST_F(IntervalActionTest, SkewToTakesTheRemainderOfTheStartingSkew)
{
    SGNodeRGBA* node = addNode();
    node->setSkewX(200);  // 20 modulo 180
    node->setSkewY(-400);  // -40 modulo 360
    node->runAction(SGSkewTo::create(1, 30, 300));  // y: 340 becomes -20
    frame(0);
    EXPECT_NEAR(node->getSkewX(), 20, 1e-3f);
    EXPECT_NEAR(node->getSkewY(), -40, 1e-3f);
    frame(1);
    EXPECT_NEAR(node->getSkewX(), 30, 1e-3f);
    // This is -40 plus the shortened turn of -20: not the requested 300, but one full circle away
    // from it.
    EXPECT_NEAR(node->getSkewY(), -60, 1e-3f);
}

TEST_F(IntervalActionTest, ACopyOfASkewByStaysASkewByWithItsDeltas)
{
    // The deltas have to survive a run: the first node goes from 5 to 15 in x, and the copy must
    // still add 10 and 20 to the second node's own 50 and 1.
    SGSkewBy* skewBy = SGSkewBy::create(1, 10, 20);
    SGNodeRGBA* first = addNode();
    first->setSkewX(5);
    first->runAction(skewBy);
    frames(2, 1);

    auto* copy = dynamic_cast<SGSkewBy*>(skewBy->copy()->autorelease());
    ASSERT_NE(copy, nullptr);
    SGNodeRGBA* second = addNode();
    second->setSkewX(50);
    second->setSkewY(1);
    second->runAction(copy);
    frames(2, 1);
    EXPECT_NEAR(second->getSkewX(), 60, 1e-3f);
    EXPECT_NEAR(second->getSkewY(), 21, 1e-3f);
}

TEST_F(IntervalActionTest, ZeroDurationActionsTakeTwoStepsAndKeepEpsilonWhenCopied)
{
    SGNodeRGBA* node = addNode();
    node->setContentSize(SGSize(4, 4));
    SGSizeTo* sizeTo = SGSizeTo::create(0, 8, 16);
    // A zero duration is replaced by FLT_EPSILON, and the copy below must keep exactly that value,
    // hence the comparison without tolerance.
    EXPECT_EQ(sizeTo->getDuration(), FLT_EPSILON);
    node->runAction(sizeTo);
    frame(0.016f);
    EXPECT_FLOAT_EQ(node->getContentSize().width, 4);
    // 0.016 s is far beyond the epsilon, so progress has to be held at 1, or the size would
    // overshoot 8 by 16.
    frame(0.016f);
    EXPECT_FLOAT_EQ(node->getContentSize().width, 8);
    EXPECT_FLOAT_EQ(node->getContentSize().height, 16);
    EXPECT_EQ(runningActions(node), 0u);

    SGObject* copy = SGDelayTime::create(0)->copy();
    EXPECT_EQ(static_cast<SGActionInterval*>(copy)->getDuration(), FLT_EPSILON);
    copy->release();
}

TEST_F(IntervalActionTest, ADelayCompletesWhenItsTimeHasAccumulatedAfterTheFirstStep)
{
    SGNodeRGBA* node = addNode();
    node->runAction(SGDelayTime::create(2));
    frame(5);  // the first step's delta does not count
    // 1.5 s have counted by the end of this line, short of 2. Halves add up exactly in float, so
    // the next frame reaches 2 without a rounding error.
    frames(3, 0.5f);
    EXPECT_EQ(runningActions(node), 1u);
    frame(0.5f);
    EXPECT_EQ(runningActions(node), 0u);
}

TEST_F(IntervalActionTest, FadesTruncateAndLeaveNodesWithoutColourAlone)
{
    SGNodeRGBA* node = addNode();
    node->runAction(SGFadeIn::create(0.5f));
    // Uses up the uncounted first frame, so the 0.25 s after it are exactly half of the 0.5 s.
    frame(0);
    frame(0.25f);
    EXPECT_EQ(node->getOpacity(), 127);  // 127.5 truncated

    // This node has no opacity for the fades to set, but both actions must still run to their end
    // and be removed.
    SGNode* plain = SGNode::create();
    root->addChild(plain);
    plain->runAction(SGFadeOut::create(1));
    plain->runAction(SGFadeIn::create(1));
    frames(3, 1);
    EXPECT_EQ(runningActions(plain), 0u);
}
