/*
 * Checks that an ease hands start and stop on to the action it wraps and changes only the time
 * given to update. Trace actions log what they receive in the fixture's trace, and take empties
 * that log, so an expectation sees just the newest events. Two tests call startWithTarget, update
 * and stop by hand, in that order, to pick exact times; another lets frames drive an eased move.
 * The last looks at reverses, copies and null results without running anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "NodeActionsTestSupport.h"
#include "actions/SGActionEase.h"
#include "actions/SGEaseIn.h"
#include "actions/SGEaseInOut.h"
#include "actions/SGEaseOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRotateTo.h"
#include "actions/SGSequence.h"

using namespace sg;
using nodeactionstest::NodeActionTest;
using nodeactionstest::take;
using nodeactionstest::Trace;
using nodeactionstest::TraceAction;
using nodeactionstest::traceFraction;

namespace {

class EaseActionTest : public NodeActionTest {
protected:
    Trace trace;
};

struct EaseCase {
    const char* name;
    std::function<SGActionEase*(SGActionInterval*)> make;
    std::vector<std::pair<float, float>> times;  // the ease's t, the inner action's t
};

}  // namespace

TEST_F(EaseActionTest, EachEaseHandsItsInnerActionTheTransformedTime)
{
    // Ease-in raises t to the rate (0.75 at rate 2 gives 0.5625) and ease-out to one over the rate
    // (0.25 at rate 2 gives 0.5). In-out joins two halves: at rate 2, t = 0.25 gives 0.5 * 0.5^2 =
    // 0.125, and t = 0.75 gives 1 - 0.125 = 0.875.
    const std::vector<EaseCase> cases = {
        {"plain", [](SGActionInterval* a) { return SGActionEase::create(a); },
         {{0, 0}, {0.25f, 0.25f}, {0.7f, 0.7f}, {1, 1}}},
        {"in 2", [](SGActionInterval* a) { return SGEaseIn::create(a, 2); },
         {{0, 0}, {0.25f, 0.0625f}, {0.5f, 0.25f}, {0.75f, 0.5625f}, {1, 1}}},
        {"in 3", [](SGActionInterval* a) { return SGEaseIn::create(a, 3); },
         {{0, 0}, {0.5f, 0.125f}, {1, 1}}},
        {"out 2", [](SGActionInterval* a) { return SGEaseOut::create(a, 2); },
         {{0, 0}, {0.25f, 0.5f}, {0.5f, 0.70710678f}, {1, 1}}},
        {"out 0.5", [](SGActionInterval* a) { return SGEaseOut::create(a, 0.5f); },
         {{0.5f, 0.25f}, {1, 1}}},
        {"in-out 2", [](SGActionInterval* a) { return SGEaseInOut::create(a, 2); },
         {{0, 0}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}, {1, 1}}},
        {"in-out 3", [](SGActionInterval* a) { return SGEaseInOut::create(a, 3); },
         {{0.25f, 0.0625f}, {0.75f, 0.9375f}, {1, 1}}},
        {"rate 1 changes nothing", [](SGActionInterval* a) { return SGEaseIn::create(a, 1); },
         {{0.3f, 0.3f}, {0.9f, 0.9f}}},
    };
    for (const EaseCase& c : cases) {
        SGActionEase* ease = c.make(TraceAction::create(2, "x", &trace));
        ASSERT_NE(ease, nullptr) << c.name;
        EXPECT_FLOAT_EQ(ease->getDuration(), 2) << c.name;
        ease->startWithTarget(addNode());
        EXPECT_EQ(take(trace), (Trace{"x:start"})) << c.name;
        for (const auto& [t, inner] : c.times) {
            ease->update(t);
            EXPECT_EQ(take(trace), (Trace{traceFraction("x", inner)})) << c.name << " at " << t;
        }
        ease->stop();
        EXPECT_EQ(take(trace), (Trace{"x:stop"})) << c.name;
    }
}

TEST_F(EaseActionTest, AnEasedMoveEndsExactlyAtItsEndAndLagsOnTheWay)
{
    SGNodeRGBA* node = addNode();
    // The first frame applies t = 0 and its 0.5 s do not count. After the second, t = 0.5 eases to
    // 0.25, so x is 25 where an uneased move would be at 50.
    node->runAction(SGEaseIn::create(SGMoveBy::create(1, SGPoint(100, 0)), 2));
    frame(0.5f);
    frame(0.5f);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(runningActions(node), 0u);
}

TEST_F(EaseActionTest, AnEaseAroundASequenceDrivesItsSplit)
{
    // Ease-in rate 2: the first half of the sequence takes until t = 0.707.
    SGActionEase* ease = SGEaseIn::create(
        SGSequence::create(TraceAction::create(1, "a", &trace), TraceAction::create(1, "b", &trace)), 2);
    ease->startWithTarget(addNode());
    // 0.6 squared is 0.36; the first action owns the range up to 0.5, so it sees 0.36 / 0.5 =
    // 0.72.
    ease->update(0.6f);
    EXPECT_EQ(take(trace), (Trace{"a:start", traceFraction("a", 0.72f)}));
    // 0.75 squared is 0.5625, past the split. The first action has to receive its final 1 and stop
    // before the second starts; the second then gets (0.5625 - 0.5) / 0.5 = 0.125.
    ease->update(0.75f);
    EXPECT_EQ(take(trace), (Trace{"a:1.000", "a:stop", "b:start", traceFraction("b", 0.125f)}));
    ease->stop();
}

TEST_F(EaseActionTest, ReversesAndCopiesKeepTheKindAndSetTheRate)
{
    struct Case {
        const char* name;
        SGEaseRateAction* ease;
        // In and out invert their rate, 4 to 1 / 4 = 0.25; in-out keeps its own, since its curve
        // is symmetric around the middle.
        float reverseRate;
    };
    const Case cases[] = {
        {"in", SGEaseIn::create(TraceAction::create(1, "a", &trace), 4), 0.25f},
        {"out", SGEaseOut::create(TraceAction::create(1, "a", &trace), 4), 0.25f},
        {"in-out", SGEaseInOut::create(TraceAction::create(1, "a", &trace), 4), 4},
    };
    for (const Case& c : cases) {
        c.ease->setTag(9);
        auto* reversed = dynamic_cast<SGEaseRateAction*>(c.ease->reverse());
        ASSERT_NE(reversed, nullptr) << c.name;
        EXPECT_EQ(typeid(*reversed), typeid(*c.ease)) << c.name;
        EXPECT_FLOAT_EQ(reversed->getRate(), c.reverseRate) << c.name;
        ASSERT_NE(dynamic_cast<TraceAction*>(reversed->getInnerAction()), nullptr);

        // The caller owns the reference that copy returns, so it goes to the autorelease pool
        // instead of being released by hand.
        auto* copy = static_cast<SGEaseRateAction*>(c.ease->copy()->autorelease());
        EXPECT_EQ(typeid(*copy), typeid(*c.ease)) << c.name;
        EXPECT_FLOAT_EQ(copy->getRate(), 4) << c.name;
        EXPECT_EQ(copy->getTag(), 9) << c.name;
        EXPECT_NE(copy->getInnerAction(), c.ease->getInnerAction()) << c.name;
        EXPECT_NE(dynamic_cast<TraceAction*>(copy->getInnerAction()), nullptr) << c.name;
    }

    auto* plainReverse = SGActionEase::create(SGMoveBy::create(1, SGPoint(1, 0)))->reverse();
    ASSERT_NE(plainReverse, nullptr);
    EXPECT_EQ(typeid(*plainReverse), typeid(SGActionEase));
    // The inner rotate-to has no reverse, so the ease has nothing to wrap and returns null as
    // well.
    EXPECT_EQ(SGEaseIn::create(SGRotateTo::create(1, 5), 2)->reverse(), nullptr);
    EXPECT_EQ(SGEaseOut::create(nullptr, 2), nullptr);
}
