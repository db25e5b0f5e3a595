/*
 * Checks the order in which a ship fight's queued steps come out and the frames on which the scene
 * takes them. The heap tests push steps into KVCombatStepHeap, mostly with a tag in firstValue,
 * and compare what comes out with a fixed order or with std::priority_queue. The clock tests drive
 * a bare KVCombatShip through frames of 1/60 s and read takenStepTypes() to learn when a step was
 * taken and of which type.
 */
#include <gtest/gtest.h>

#include <queue>
#include <vector>

#include "shipcombat/CombatShipStep.h"
#include "shipcombat/KVCombatShip.h"
#include "state/KVMapShipSprite.h"

namespace {

CombatShipStep stepWith(int key, int tag, int type = CRAFT_CLOSE_IN_SAVE)
{
    CombatShipStep step;
    step.key = key;
    step.firstValue = tag;
    step.type = type;
    return step;
}

// Empties the caller's heap while reading it, so a test can look at the order just once.
std::vector<int> drain(KVCombatStepHeap& heap)
{
    std::vector<int> tags;
    while (!heap.empty()) {
        tags.push_back(heap.pop().firstValue);
    }
    return tags;
}

TEST(CombatStepHeap, StepsOfEqualKeysComeOutInTheStandardQueuesOrder)
{
    struct Case {
        int count;
        std::vector<int> order;
    };
    // Equal keys do not come out first in, first out: with four of them tag 3 leaves before tag 2,
    // and with five the tags 3 and 5 both do. Code that needs push order must give its steps
    // different keys.
    for (const Case& c : {Case{4, {1, 3, 2, 4}}, Case{5, {1, 3, 5, 2, 4}}}) {
        SCOPED_TRACE(c.count);
        KVCombatStepHeap heap;
        for (int tag = 1; tag <= c.count; ++tag) {
            heap.push(stepWith(7, tag));
        }
        EXPECT_EQ(drain(heap), c.order);
    }
}

TEST(CombatStepHeap, TheTurnsEndStepsFollowItsActionsInAnyPushOrder)
{
    KVCombatStepHeap heap;
    // The key doubles as the tag, so the drained tags are the keys themselves, highest first. The
    // negative keys therefore come last, -97 before -98 before -99.
    for (int key : {-99, 1000, -97, 12, -98, 1001, 5}) {
        heap.push(stepWith(key, key));
    }
    EXPECT_EQ(drain(heap), (std::vector<int>{1001, 1000, 12, 5, -97, -98, -99}));
}

// The heap is laid out as the standard priority queue lays it out: every
// mix of keys and pushes between pops gives the same order.
TEST(CombatStepHeap, MatchesTheStandardPriorityQueueOverMixedPushesAndPops)
{
    // Compares the keys alone. The default comparison of pairs would settle ties by tag and hide
    // the order under test.
    struct ByKey {
        bool operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const { return a.first < b.first; }
    };
    unsigned seed = 12345u;
    auto next = [&seed]() {
        // A fixed seed and unsigned wraparound give the same sequence on every run, so the round
        // and op in a failure message can be reproduced.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) & 0x7fff);
    };
    for (int round = 0; round < 50; ++round) {
        KVCombatStepHeap heap;
        std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, ByKey> reference;
        int tag = 0;
        for (int op = 0; op < 60; ++op) {
            // About two operations in three push. An empty reference forces a push, so neither
            // queue is popped while empty.
            if (next() % 3 != 0 || reference.empty()) {
                // Just four keys, -2 to 1, are spread over up to 60 steps, which makes ties
                // frequent.
                const int key = next() % 4 - 2;
                heap.push(stepWith(key, tag));
                reference.push({key, tag});
                ++tag;
            } else {
                ASSERT_EQ(heap.pop().firstValue, reference.top().second) << "round " << round << " op " << op;
                reference.pop();
            }
        }
        while (!reference.empty()) {
            ASSERT_EQ(heap.pop().firstValue, reference.top().second);
            reference.pop();
        }
        EXPECT_TRUE(heap.empty());
    }
}

TEST(CombatStepHeap, AQueuedStepKeepsItsShipAliveUntilItIsTaken)
{
    KVMapShipSprite* ship = KVMapShipSprite::create();
    ship->retain();
    const unsigned before = ship->retainCount();
    {
        KVCombatStepHeap heap;
        CombatShipStep step = stepWith(0, 1);
        step.actingShip = ship;
        heap.push(step);
        EXPECT_EQ(ship->retainCount(), before + 2) << "the local record and the queued copy";
        // Overwriting the local record drops its hold, which leaves the heap's copy as the one
        // extra reference.
        step = CombatShipStep();
        EXPECT_EQ(ship->retainCount(), before + 1);
        CombatShipStep taken = heap.pop();
        EXPECT_EQ(taken.actingShip.get(), ship);
    }
    EXPECT_EQ(ship->retainCount(), before);
    ship->release();
}

// The frame update of a bare scene: which frames take a step.
class CombatStepClockTest : public ::testing::Test {
protected:
    void SetUp() override { combat = new KVCombatShip(); }
    void TearDown() override { combat->release(); }

    // Runs frames of 1/60 s and returns the 1-based frames that took a step.
    std::vector<int> frames(int count, const std::function<void(int)>& before = {})
    {
        std::vector<int> taken;
        for (int frame = 1; frame <= count; ++frame) {
            if (before) {
                before(frame);
            }
            // The list of taken types grows when a step is served, so a change in its size marks
            // the frame.
            const size_t was = combat->takenStepTypes().size();
            combat->update(1.0f / 60.0f);
            if (combat->takenStepTypes().size() != was) {
                taken.push_back(frame);
            }
        }
        return taken;
    }

    KVCombatShip* combat = nullptr;
};

TEST_F(CombatStepClockTest, AtSixtyFramesASecondEveryFifteenthFrameTakesAStep)
{
    // Fifteen frames of 1/60 s make 0.25 s between steps. The first step waits a full interval
    // too, so it comes on frame 15 and not on frame 1.
    for (int i = 0; i < 3; ++i) {
        combat->pushStep(stepWith(0, i));
    }
    EXPECT_EQ(frames(46), (std::vector<int>{15, 30, 45}));
}

TEST_F(CombatStepClockTest, APriorityStepGoesFirstWhateverTheKeys)
{
    combat->pushStep(stepWith(1000, 1, CRAFT_CLOSE_IN_SAVE));
    combat->pushPriorityStep(stepWith(-99, 2, CRAFT_FALL_BACK_SAVE));
    frames(30);
    EXPECT_EQ(combat->takenStepTypes(), (std::vector<int>{CRAFT_FALL_BACK_SAVE, CRAFT_CLOSE_IN_SAVE}));
}

TEST_F(CombatStepClockTest, AHoldShorterThanTheIntervalDelaysNothingALongerOneWaitsForTheNextCycle)
{
    struct Case {
        const char* name;
        int holdFrom;
        int holdUntil;  // the frame on which the hold ends, before its update
        std::vector<int> taken;
    };
    const Case cases[] = {
        {"no hold", 0, 0, {15, 30}},
        {"a hold of 0.1 s between two steps", 16, 22, {15, 30}},
        {"a hold of 0.4 s over the second step", 16, 40, {15, 45}},
        {"a hold over both", 1, 50, {60, 75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, because the step clock and the list of taken types would
        // carry over.
        combat->release();
        combat = new KVCombatShip();
        combat->pushStep(stepWith(0, 1));
        combat->pushStep(stepWith(0, 2));
        // Steps fall due on frames 15, 30, 45 and so on. A hold from 16 to 40 covers frame 30, and
        // the missed step comes on 45 rather than on 40 when the hold ends. In the case without a
        // hold both frames are 0, which the loop never reaches.
        const std::vector<int> taken = frames(80, [&](int frame) {
            if (frame == c.holdFrom) {
                combat->setStepsPaused(1);
            }
            if (frame == c.holdUntil) {
                combat->resumeSteps();
            }
        });
        EXPECT_EQ(taken, c.taken);
    }
}

TEST_F(CombatStepClockTest, StepsWithoutAHandlerAreTakenAndDropped)
{
    for (int type : {1, 7, 30, 31, 45, 0, 47, -3}) {
        combat->pushStep(stepWith(0, type, type));
    }
    // Eight steps at 15 frames each: a type without a handler still uses up its whole interval.
    EXPECT_EQ(frames(8 * 15).size(), 8u);
    EXPECT_TRUE(combat->getStepQueue().empty());
    EXPECT_EQ(frames(30).size(), 0u) << "with both queues empty nothing is taken";
}

}  // namespace
