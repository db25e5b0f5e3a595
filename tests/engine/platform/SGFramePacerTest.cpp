/*
 * Checks frame pacing and counter arithmetic on made-up counter values, so nothing here waits or
 * reads a real clock. The pacing tests either hand chosen times to a pacer or run a simulated
 * loop, which advances its own counter by a frame's cost or by an idle step and returns the frame
 * starts. Expected counts and gaps follow from those two step sizes and the interval. The last
 * test covers the tick conversions that the interval itself is built from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/SGClock.h"
#include "platform/SGFramePacer.h"

using namespace sg;

namespace {

// A loop on a fake counter in microseconds: frames cost `frameCost(n)`
// microseconds, an idle pass sleeps 1 ms. Answers the start of every frame
// run within `duration`.
template <typename Cost>
std::vector<int64_t> simulate(int64_t interval, int64_t duration, Cost frameCost)
{
    SGFramePacer pacer;
    pacer.setInterval(interval);
    int64_t now = 0;
    pacer.reset(now);
    std::vector<int64_t> starts;
    while (now < duration) {
        if (pacer.shouldRunFrame(now)) {
            starts.push_back(now);
            // The start is already pushed, so size() - 1 is the zero-based number of this frame.
            now += frameCost(starts.size() - 1);
        } else {
            now += 1000;
        }
    }
    return starts;
}

constexpr uint64_t kMicroTicks = 1000000;  // a counter of 1 MHz
const int64_t kSixtieth = SGClock::ticksForSeconds(1.0 / 60.0, kMicroTicks);

TEST(SGFramePacerTest, FrameOnlyWhenStrictlyMoreThanOneIntervalHasPassed)
{
    SGFramePacer pacer;
    pacer.setInterval(100);
    pacer.reset(1000);
    EXPECT_FALSE(pacer.shouldRunFrame(1050));
    EXPECT_FALSE(pacer.shouldRunFrame(1100)) << "exactly one interval is not enough";
    EXPECT_TRUE(pacer.shouldRunFrame(1101));
    // The next interval counts from the time the frame really ran, 1101, not from the earliest
    // time it was due.
    EXPECT_EQ(pacer.getLastFrame(), 1101);
    EXPECT_FALSE(pacer.shouldRunFrame(1150));
}

TEST(SGFramePacerTest, ZeroIntervalRunsAFrameOnEveryPassThatSeesTheCounterMove)
{
    SGFramePacer pacer;
    pacer.reset(0);
    for (int64_t now = 1; now <= 5; ++now) {
        EXPECT_TRUE(pacer.shouldRunFrame(now));
    }
}

TEST(SGFramePacerTest, ShortFramesRunAboutSixtyTimesASecond)
{
    const auto starts = simulate(kSixtieth, 1000000, [](size_t) { return 5000; });
    // Idle steps are 1000, so the first pass beyond 16666 is at 17000; with starts 17000 apart, 58
    // fit into the second.
    EXPECT_GE(starts.size(), 55u);
    EXPECT_LE(starts.size(), 60u);
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GT(starts[i] - starts[i - 1], kSixtieth);
    }
}

TEST(SGFramePacerTest, LongFramesRunBackToBackWithoutBursts)
{
    const auto starts = simulate(kSixtieth, 1000000, [](size_t) { return 40000; });
    // Starts run from 17000 to 977000 in steps of 40000: each frame outlasts the interval, so no
    // idle pass falls between two of them.
    EXPECT_EQ(starts.size(), 25u);
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i] - starts[i - 1], 40000);
    }
}

TEST(SGFramePacerTest, AStallIsNotCaughtUp)
{
    // Frame 10 stalls for 200 ms; the frames after it keep their spacing.
    const auto starts = simulate(kSixtieth, 1000000, [](size_t n) { return n == 10 ? 200000 : 5000; });
    ASSERT_GT(starts.size(), 12u);
    EXPECT_EQ(starts[11] - starts[10], 200000);
    for (size_t i = 12; i < starts.size(); ++i) {
        EXPECT_GT(starts[i] - starts[i - 1], kSixtieth);
    }
}

TEST(SGClockTest, ConversionsDoNotOverflowOnLongUptimes)
{
    // A nanosecond counter after about 28 hours: counter x 10^6 is beyond 2^63.
    const uint64_t counter = 100000000000000ull;
    const uint64_t frequency = 1000000000ull;
    EXPECT_DOUBLE_EQ(SGClock::toMicroseconds(counter, frequency), 1e11);
    EXPECT_DOUBLE_EQ(SGClock::toSeconds(counter, frequency), 1e5);
    // A frequency of zero yields 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(SGClock::toSeconds(counter, 0), 0.0);
    // Fractions of a tick are cut off: 10^9 / 60 is 16666666.67.
    EXPECT_EQ(SGClock::ticksForSeconds(1.0 / 60.0, frequency), 16666666);
    EXPECT_EQ(SGClock::ticksForSeconds(1.0 / 60.0, kMicroTicks), 16666);
}

}  // namespace
