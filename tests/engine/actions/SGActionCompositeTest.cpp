/*
 * Drives sequences, spawns, repeats and endless repeats, and checks when and how far each one
 * moves the actions inside it. Most inner actions write their starts, fractions and stops into a
 * trace shared through the fixture, and the tests compare that trace frame by frame; others are
 * judged by the node's position, its opacity or the calls a recorder counts. Some tests let the
 * action manager run the composite, which spends the first frame on fraction 0, so a run of n
 * steps takes n + 1 frames. Others call startWithTarget, update and stop themselves, to pass exact
 * fractions. Reading the trace with take empties it, so each comparison sees only what was written
 * since the last one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "NodeActionsTestSupport.h"
#include "actions/ExtraAction.h"
#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRepeat.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGRotateTo.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"

using namespace sg;
using nodeactionstest::CallRecorder;
using nodeactionstest::expectPoint;
using nodeactionstest::NodeActionTest;
using nodeactionstest::take;
using nodeactionstest::Trace;
using nodeactionstest::TraceAction;
using nodeactionstest::TraceInstant;

namespace {

class CompositeActionTest : public NodeActionTest {
protected:
    // The action is autoreleased and writes to this fixture's trace, so it must not outlive the
    // test.
    TraceAction* traced(const char* name, float duration) { return TraceAction::create(duration, name, &trace); }

    // Runs the action on a fresh node and checks the trace written when it
    // is added and in each following frame of dt.
    void expectTimeline(SGAction* action, float dt, const std::vector<Trace>& expected)
    {
        // A node of its own keeps the count of running actions at the end down to this one action.
        SGNodeRGBA* node = addNode();
        node->runAction(action);
        // The first row is what adding alone writes, before any time passes, so expected must hold
        // at least one row.
        EXPECT_EQ(take(trace), expected.front()) << "when added";
        // One frame is run for each row after the first: six rows mean five frames.
        for (size_t i = 1; i < expected.size(); ++i) {
            frame(dt);
            EXPECT_EQ(take(trace), expected[i]) << "frame " << i;
        }
        // The rows must therefore reach the action's last frame; a list cut short fails here even
        // when each of its rows matches.
        EXPECT_EQ(runningActions(node), 0u) << "done and removed after the last frame";
    }

    // Actions hold a plain pointer to this. TearDown purges the director before the fixture's
    // members are destroyed, so an action stopped by the purge still has a trace to write to.
    Trace trace;
};

}  // namespace

// ---------------------------------------------------------------------------
// Sequence

TEST_F(CompositeActionTest, ASequenceOfTwoStartsEachActionWhenItsTimeComes)
{
    // Two seconds in steps of 0.5 give t = 0, 0.25, 0.5, 0.75 and 1. At t = 0.5 the first action
    // ends and the second starts at 0 within the same frame.
    expectTimeline(SGSequence::create(traced("a", 1), traced("b", 1), nullptr), 0.5f,
                   {
                       {},
                       {"a:start", "a:0.000"},
                       {"a:0.500"},
                       {"a:1.000", "a:stop", "b:start", "b:0.000"},
                       {"b:0.500"},
                       {"b:1.000", "b:stop"},
                   });
}

TEST_F(CompositeActionTest, ASequenceOfManyNestsPairsFromTheLeft)
{
    SGSequence* sequence = SGSequence::create(traced("a", 1), traced("b", 1), traced("c", 2));
    EXPECT_FLOAT_EQ(sequence->getDuration(), 4);
    // The pair (a, b) fills the first half of the four seconds. At t = 0.25 that pair is at 0.5 of
    // its own time, which is where a hands over to b; c takes over at t = 0.5.
    expectTimeline(sequence, 1,
                   {
                       {},
                       {"a:start", "a:0.000"},
                       {"a:1.000", "a:stop", "b:start", "b:0.000"},
                       {"b:1.000", "b:stop", "c:start", "c:0.000"},
                       {"c:0.500"},
                       {"c:1.000", "c:stop"},
                   });
}

TEST_F(CompositeActionTest, AListEndsAtItsFirstNullAndASingleActionIsPadded)
{
    EXPECT_EQ(SGSequence::create(nullptr), nullptr);
    // A null in first place makes the list empty, whatever follows it, and an empty list gives no
    // action at all.
    EXPECT_EQ(SGSpawn::create(nullptr, traced("x", 1)), nullptr);
    EXPECT_EQ(SGSequence::createWithTwoActions(traced("x", 1), nullptr), nullptr);

    // The five seconds after the null must not count: the duration stays 1 and "ignored" never
    // shows in the trace.
    SGSequence* single = SGSequence::create(traced("a", 1), nullptr, traced("ignored", 5));
    ASSERT_NE(single, nullptr);
    EXPECT_FLOAT_EQ(single->getDuration(), 1);
    expectTimeline(single, 1,
                   {
                       {},
                       {"a:start", "a:0.000"},
                       {"a:1.000", "a:stop"},
                   });

    // No closing null is needed here; the lists in these tests are written both with and without
    // one.
    SGSpawn* lone = SGSpawn::create(traced("s", 2));
    ASSERT_NE(lone, nullptr);
    EXPECT_FLOAT_EQ(lone->getDuration(), 2);
}

TEST_F(CompositeActionTest, AFrameThatPassesTheWholeFirstActionStillRunsItToItsEnd)
{
    SGSequence* sequence = SGSequence::create(traced("a", 1), traced("b", 1));
    SGNodeRGBA* node = addNode();
    // Started by hand and not through the node, so that update can be given fractions that skip
    // ahead or go back.
    sequence->startWithTarget(node);
    // The split lies at 0.5. The jump passes all of a, which still gets its start, its 1.000 and
    // its stop; b then stands at (0.75 - 0.5) / 0.5 = 0.5.
    sequence->update(0.75f);
    EXPECT_EQ(take(trace), (Trace{"a:start", "a:1.000", "a:stop", "b:start", "b:0.500"}));
    // Time that goes back rewinds the second action and restarts the first.
    sequence->update(0.25f);
    EXPECT_EQ(take(trace), (Trace{"b:0.000", "b:stop", "a:start", "a:0.500"}));
    // Only a is running after the step back, so only a is stopped; b had its stop when it was
    // rewound.
    sequence->stop();
    EXPECT_EQ(take(trace), (Trace{"a:stop"}));
}

TEST_F(CompositeActionTest, ACallAfterADelayRunsOnceAtTheStepThatReachesIt)
{
    // The test owns this reference and gives it up at the end, once no frame can call the recorder
    // any more.
    auto* recorder = new CallRecorder();
    SGNodeRGBA* node = addNode();
    node->runAction(SGSequence::create(SGDelayTime::create(1),
                                       SGCallFunc::create(recorder, callfunc_selector(CallRecorder::called)), nullptr));
    // These two frames bring the sequence to 0 and 0.5 s, not to 1 s, because the first one only
    // begins the count. The third reaches the end of the delay.
    frame(0.5f);
    frame(0.5f);
    EXPECT_TRUE(recorder->calls.empty());
    frame(0.5f);
    EXPECT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(runningActions(node), 0u);
    // More frames after the end must not repeat the call.
    frames(3, 0.5f);
    EXPECT_EQ(recorder->calls.size(), 1u);
    recorder->release();
}

TEST_F(CompositeActionTest, InstantActionsInASequenceApplyOnceWhenReached)
{
    expectTimeline(SGSequence::create(TraceInstant::create("i", &trace), SGDelayTime::create(2),
                                      TraceInstant::create("j", &trace), nullptr),
                   1,
                   {
                       {},
                       {"i:apply"},
                       {},
                       {"j:apply"},
                   });
}

TEST_F(CompositeActionTest, ASequenceOfInstantActionsAppliesEachOnceInItsFirstFrame)
{
    // Both actions have no length, so one frame reaches both, in list order. The empty last row
    // shows that a further frame applies neither again.
    expectTimeline(SGSequence::create(TraceInstant::create("i", &trace), TraceInstant::create("j", &trace)), 0.1f,
                   {
                       {},
                       {"i:apply", "j:apply"},
                       {},
                   });
}

TEST_F(CompositeActionTest, AReversedSequenceRunsTheReversedActionsBackwards)
{
    SGSequence* sequence = SGSequence::create(traced("a", 1), traced("b", 2));
    auto* reversed = dynamic_cast<SGSequence*>(sequence->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getDuration(), 3);
    // Clears whatever building and reversing may have written, since the first row is compared
    // with the whole trace.
    take(trace);
    // The reversed b lasts two of the three seconds: t = 1/3 is its half and t = 2/3 its end,
    // where the reversed a starts.
    expectTimeline(reversed, 1,
                   {
                       {},
                       {"b~:start", "b~:0.000"},
                       {"b~:0.500"},
                       {"b~:1.000", "b~:stop", "a~:start", "a~:0.000"},
                       {"a~:1.000", "a~:stop"},
                   });

    // Moves come back the way they went.
    SGNodeRGBA* node = addNode();
    // The path is reversed after its run is over, when the manager no longer needs it. The frames
    // here step only the scheduler, and the autorelease pool is drained at the purge, so the
    // pointer still serves.
    SGSequence* path = SGSequence::create(SGMoveBy::create(1, SGPoint(100, 0)), SGMoveBy::create(1, SGPoint(0, 50)));
    node->runAction(path);
    frames(3, 1);
    expectPoint(node->getPosition(), 100, 50, "there");
    node->runAction(path->reverse());
    // Two frames cover one second, enough to undo the later move (0, 50) but not the first, which
    // leaves the node at (100, 0).
    frames(2, 1);
    expectPoint(node->getPosition(), 100, 0, "halfway back");
    frame(1);
    expectPoint(node->getPosition(), 0, 0, "back");
}

TEST_F(CompositeActionTest, CompositesOfAnActionWithoutReverseHaveNone)
{
    // A single inner action without a reverse is enough, whether it comes second, as here, or
    // first, as in the spawn below.
    EXPECT_EQ(SGSequence::create(SGMoveBy::create(1, SGPoint(1, 1)), SGRotateTo::create(1, 90))->reverse(), nullptr);
    EXPECT_EQ(SGSpawn::create(SGRotateTo::create(1, 90), SGMoveBy::create(1, SGPoint(1, 1)))->reverse(), nullptr);
    EXPECT_EQ(SGRepeat::create(SGRotateTo::create(1, 90), 2)->reverse(), nullptr);
    EXPECT_EQ(SGRepeatForever::create(SGRotateTo::create(1, 90))->reverse(), nullptr);
    EXPECT_EQ(SGRepeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(SGRepeatForever::create(nullptr), nullptr);
}

TEST_F(CompositeActionTest, ACopyOfACompositeCopiesItsInnerActions)
{
    SGSequence* sequence = SGSequence::create(traced("a", 1), traced("b", 1));
    sequence->setTag(7);
    // The copy comes with a reference owned by the caller, which autorelease hands to the pool.
    // Traced actions add a ' to their name when copied, so the timeline proves that the copies run
    // and not the originals.
    auto* copy = static_cast<SGSequence*>(sequence->copy()->autorelease());
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_FLOAT_EQ(copy->getDuration(), 2);
    expectTimeline(copy, 1,
                   {
                       {},
                       {"a':start", "a':0.000"},
                       {"a':1.000", "a':stop", "b':start", "b':0.000"},
                       {"b':1.000", "b':stop"},
                   });

    SGRepeat* repeat = SGRepeat::create(traced("r", 1), 3);
    auto* repeatCopy = static_cast<SGRepeat*>(repeat->copy()->autorelease());
    EXPECT_EQ(repeatCopy->getTimes(), 3u);
    EXPECT_FLOAT_EQ(repeatCopy->getDuration(), 3);
    // Different pointers show that the inner action is copied too; a shared one would have its
    // progress overwritten by whichever composite ran last.
    EXPECT_NE(repeatCopy->getInnerAction(), repeat->getInnerAction());

    SGRepeatForever* forever = SGRepeatForever::create(traced("f", 1));
    auto* foreverCopy = static_cast<SGRepeatForever*>(forever->copy()->autorelease());
    EXPECT_NE(foreverCopy->getInnerAction(), forever->getInnerAction());
    EXPECT_EQ(foreverCopy->getDuration(), forever->getDuration());
}

// ---------------------------------------------------------------------------
// Spawn

TEST_F(CompositeActionTest, ASpawnLastsAsLongAsItsLongerActionAndTheShorterOneWaitsAtItsEnd)
{
    SGNodeRGBA* node = addNode();
    SGSpawn* spawn = SGSpawn::create(SGMoveBy::create(1, SGPoint(100, 0)), SGFadeOut::create(2), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2);
    node->runAction(spawn);
    struct Row {
        float x;
        int opacity;
    };
    // Five frames give t = 0, 0.25, 0.5, 0.75 and 1. The move is over at t = 0.5 and stays at 100,
    // while the opacity is 255 * (1 - t) with its fraction cut off: 191.25 reads as 191.
    const Row rows[] = {{0, 255}, {50, 191}, {100, 127}, {100, 63}, {100, 0}};
    for (const Row& row : rows) {
        frame(0.5f);
        EXPECT_NEAR(node->getPositionX(), row.x, 1e-3f);
        EXPECT_EQ(node->getOpacity(), row.opacity);
    }
    EXPECT_EQ(runningActions(node), 0u);
}

TEST_F(CompositeActionTest, AReversedSpawnDelaysItsShorterActionFirst)
{
    SGSpawn* spawn = SGSpawn::create(traced("a", 1), traced("b", 2));
    SGFiniteTimeAction* reversed = spawn->reverse();
    ASSERT_NE(reversed, nullptr);
    take(trace);
    // The reversed a waits one second so that both end together. Hence b~ starts on being added,
    // and a~ only at t = 0.5, where b~ is already halfway.
    expectTimeline(reversed, 0.5f,
                   {
                       {"b~:start"},
                       {"b~:0.000"},
                       {"b~:0.250"},
                       {"a~:start", "a~:0.000", "b~:0.500"},
                       {"a~:0.500", "b~:0.750"},
                       {"a~:1.000", "b~:1.000", "a~:stop", "b~:stop"},
                   });
}

// ---------------------------------------------------------------------------
// Repeat

TEST_F(CompositeActionTest, ARunIsEndedAndRestartedWhenTheTimePassesItsDeadline)
{
    SGRepeat* repeat = SGRepeat::create(traced("a", 0.5f), 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
    SGNodeRGBA* node = addNode();
    repeat->startWithTarget(node);
    EXPECT_EQ(take(trace), (Trace{"a:start"}));
    struct Row {
        float t;
        Trace expected;
    };
    // Within a run the fraction is t times 3 less the runs already over: 0.3 gives 0.9, and 0.5
    // gives 1.5 - 1 = 0.5. The last row ends the second run, then starts and ends the third in one
    // update.
    const Row rows[] = {
        {0.0f, {"a:0.000"}},
        {0.3f, {"a:0.900"}},
        // Past the first deadline (1/3) the new run is given t less its
        // start, as a share of the whole repeat: 0.4 - 1/3.
        {0.4f, {"a:1.000", "a:stop", "a:start", "a:0.067"}},
        {0.5f, {"a:0.500"}},
        {1.0f, {"a:1.000", "a:stop", "a:start", "a:1.000", "a:stop"}},
    };
    for (const Row& row : rows) {
        repeat->update(row.t);
        EXPECT_EQ(take(trace), row.expected) << "t = " << row.t;
        EXPECT_EQ(repeat->isDone(), row.t >= 1.0f) << "t = " << row.t;
    }
    // The update to 1 has already stopped the inner action, so this stop must write nothing.
    repeat->stop();
    EXPECT_TRUE(take(trace).empty()) << "the last run is not stopped twice";
}

TEST_F(CompositeActionTest, ARepeatedMoveEndsARunOnlyPastItsDeadlineAndEndsExactly)
{
    SGNodeRGBA* node = addNode();
    node->runAction(SGRepeat::create(SGMoveBy::create(1, SGPoint(10, 0)), 3));
    // Spends the first tick, which moves nothing, so that frame i below stands at t = i / 12.
    frame(0.25f);
    // Frames 4 and 8 land on a deadline: the run is not over yet and is given
    // t less its start (1/3 of the way); the frame after ends it.
    const float expected[] = {2.5f, 5, 7.5f, 10.0f / 3, 10 + 2.5f / 3, 15, 17.5f, 10 + 10.0f / 3, 20 + 2.5f / 3, 25, 27.5f, 30};
    // Frame 5, at t = 5/12, closes the first run at 10 and gives the second 5/12 - 1/3 = 1/12 of
    // its way, 10 + 2.5 / 3. Frame 6 is back on the normal share, 1.5 - 1 = 0.5, and reads 15.
    for (int i = 1; i <= 12; ++i) {
        frame(0.25f);
        EXPECT_NEAR(node->getPositionX(), expected[i - 1], 1e-3f) << "frame " << i;
    }
    EXPECT_EQ(runningActions(node), 0u);
}

// Shares that add up to a little less than 1 in floats must not end the last
// run early and then end it once more.
TEST_F(CompositeActionTest, EveryRunOfARepeatEndsExactlyOnce)
{
    const struct {
        uint32_t times;
        float duration;
    } cases[] = {{3, 0.5f}, {7, 0.3f}, {12, 1}, {19, 0.5f}};
    for (const auto& c : cases) {
        SGRepeat* repeat =
            SGRepeat::create(SGSequence::create(SGDelayTime::create(c.duration), TraceInstant::create("i", &trace), nullptr), c.times);
        repeat->startWithTarget(addNode());
        // Large jumps make one update close many runs: with 19 runs, the step from 0 to 0.5 passes
        // nine deadlines. None of them may be lost or counted twice.
        for (float t : {0.0f, 0.5f, 0.99f, 1.0f}) {
            repeat->update(t);
        }
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "i:apply"), static_cast<long>(c.times)) << c.times;
        EXPECT_TRUE(repeat->isDone()) << c.times;
        // The count above covers the whole trace, so it has to be empty before the next case.
        take(trace);
    }
}

TEST_F(CompositeActionTest, AnInstantActionRepeatedNTimesRunsExactlyNTimes)
{
    // Zero is a valid count: nothing is applied, yet the action still finishes and leaves the
    // node.
    for (uint32_t times : {0u, 1u, 3u, 5u}) {
        SGNodeRGBA* node = addNode();
        node->runAction(SGRepeat::create(TraceInstant::create("i", &trace), times));
        frames(3, 0.1f);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "i:apply"), static_cast<long>(times)) << times;
        EXPECT_EQ(runningActions(node), 0u);
        take(trace);
    }

    // Inside a sequence as well: applied when the sequence reaches it.
    SGNodeRGBA* node = addNode();
    node->runAction(SGSequence::create(SGDelayTime::create(1), SGRepeat::create(TraceInstant::create("k", &trace), 4),
                                       nullptr));
    // These frames reach only 0.5 s of the one-second delay. The four that follow pass its end and
    // go on, so a fifth application would show.
    frames(2, 0.5f);
    EXPECT_TRUE(trace.empty());
    frames(4, 0.5f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "k:apply"), 4);
}

// At t = 1 the last frame closes the first run and fits in the whole second one, which is why the
// second a goes from its start straight to 1.000 with no 0.000 between.
TEST_F(CompositeActionTest, ARepeatedSequenceBeginsAgainEachRun)
{
    // At t = 1/2, on the first run's deadline, that run is not over yet.
    expectTimeline(SGRepeat::create(SGSequence::create(traced("a", 1), TraceInstant::create("i", &trace)), 2), 1,
                   {
                       {},
                       {"a:start", "a:0.000"},
                       {"a:0.500"},
                       {"a:1.000", "a:stop", "i:apply", "a:start", "a:1.000", "a:stop", "i:apply"},
                   });
}

// ---------------------------------------------------------------------------
// Repeat forever

TEST_F(CompositeActionTest, RepeatForeverCarriesTheTimeLeftOverIntoTheNextRun)
{
    SGNodeRGBA* node = addNode();
    node->runAction(SGRepeatForever::create(traced("a", 1)));
    EXPECT_EQ(take(trace), (Trace{"a:start"}));
    // The fifth frame stands at 1.2 s, so 0.2 s is left over. The restarted action first takes a
    // tick at 0 and then the remainder, which gives 0.000 and 0.200. No stop is written between
    // runs.
    const std::vector<Trace> rows = {
        {"a:0.000"},
        {"a:0.300"},
        {"a:0.600"},
        {"a:0.900"},
        {"a:1.000", "a:start", "a:0.000", "a:0.200"},
    };
    for (const Trace& row : rows) {
        frame(0.3f);
        EXPECT_EQ(take(trace), row);
    }
    // A frame longer than two runs restarts the action once; the next frame
    // restarts it again with the rest, so the rhythm is kept.
    frame(2.3f);
    // 0.2 + 2.3 = 2.5 s, which leaves 1.5 s after the run that ends: more than a whole run, so the
    // fraction is held at 1.000.
    EXPECT_EQ(take(trace), (Trace{"a:1.000", "a:start", "a:0.000", "a:1.000"}));
    frame(0.3f);
    // The 1.5 s kept from the last frame and these 0.3 s make 1.8 s; one run is taken off and 0.8
    // remains.
    EXPECT_EQ(take(trace), (Trace{"a:1.000", "a:start", "a:0.000", "a:0.800"}));
    EXPECT_EQ(runningActions(node), 1u);
}

TEST_F(CompositeActionTest, RepeatForeverOfAZeroLengthActionRestartsOncePerFrame)
{
    SGNodeRGBA* node = addNode();
    node->runAction(SGRepeatForever::create(traced("z", 0)));
    frame(0.1f);
    // Drops the trace of the first tick; only the pattern that repeats from then on is compared.
    take(trace);
    for (int i = 0; i < 3; ++i) {
        frame(0.1f);
        // The action is done again as soon as it restarts. A single z:start per frame shows that
        // the repeat does not go on looping within the frame.
        EXPECT_EQ(take(trace), (Trace{"z:1.000", "z:start", "z:0.000", "z:1.000"}));
    }
}

TEST_F(CompositeActionTest, RepeatForeverIsNeverDoneUntilItsNodeStopsItsActions)
{
    SGNodeRGBA* node = addNode();
    SGRepeatForever* forever = SGRepeatForever::create(SGMoveBy::create(0.5f, SGPoint(1, 0)));
    node->runAction(forever);
    frames(100, 0.1f);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(runningActions(node), 1u);
    // Each run of 0.5 s adds 1, so 9.9 s give 19.8. The wider tolerance leaves room for the
    // rounding summed up over the frames.
    EXPECT_NEAR(node->getPositionX(), 19.8f, 1e-2f);  // 99 frames of 0.1 s after the first tick
    node->stopAllActions();
    EXPECT_EQ(runningActions(node), 0u);
}
