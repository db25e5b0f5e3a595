/*
 * Pins the order in which crew steps leave the queue, ties included, and the frames on which the
 * step clock fires.
 */
#include <gtest/gtest.h>

#include <vector>

#include "crewcombat/CombatCrewStep.h"

namespace {

// Empties the caller's queue; each mode is read before pop removes its step.
std::vector<int> drain(KVCrewStepQueue& queue)
{
    std::vector<int> order;
    while (!queue.empty()) {
        order.push_back(queue.top().mode);
        queue.pop();
    }
    return order;
}

TEST(CrewStepQueue, ServesByPriorityAndEqualKeysInHeapOrder)
{
    struct Case {
        const char* name;
        std::vector<int> priorities;  // pushed in order; the step's mode is its push number
        std::vector<int> served;
    };
    // Ties are not first in, first out: from four equal steps on, the third push overtakes the
    // second, so a stable queue would fail here.
    const Case cases[] = {
        {"0, 2, 1 come out 2, 1, 0", {0, 2, 1}, {2, 3, 1}},
        {"0, 5, 5 come out 5, 5, 0", {0, 5, 5}, {2, 3, 1}},
        {"3, -1, 7 come out 7, 3, -1", {3, -1, 7}, {3, 1, 2}},
        {"two equal come out as pushed", {0, 0}, {1, 2}},
        {"three equal come out as pushed", {0, 0, 0}, {1, 2, 3}},
        {"four equal: first, third, second, fourth", {0, 0, 0, 0}, {1, 3, 2, 4}},
        {"five equal", {0, 0, 0, 0, 0}, {1, 3, 5, 2, 4}},
        {"six equal", {0, 0, 0, 0, 0, 0}, {1, 3, 6, 5, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVCrewStepQueue queue;
        int number = 0;
        for (int priority : c.priorities) {
            CombatCrewStep step;
            // Numbers start at 1: for 3, -1, 7 the 7 is push 3, hence 3, 1, 2.
            step.mode = ++number;
            step.priority = priority;
            queue.push(step);
        }
        EXPECT_EQ(drain(queue), c.served);
    }
}

TEST(CrewStepQueue, AStepIsServedOnEveryThirteenthFrameAtOneSixtieth)
{
    KVCrewStepClock clock;
    const float dt = 1.0f / 60.0f;
    std::vector<int> servingFrames;
    for (int frame = 1; frame <= 40; ++frame) {
        if (clock.tick(dt)) {
            servingFrames.push_back(frame);
        }
    }
    // Even gaps of 13 frames, about 0.217 s; a fourth serving would fall on frame 52, past the
    // loop's 40.
    EXPECT_EQ(servingFrames, (std::vector<int>{13, 26, 39}));
}

}  // namespace
