/*
 * Checks a weighted random picker against the global random generator it draws from. Entries keep
 * their insertion order, and a roll walks their running sums, so both the order and the weights
 * decide which id a given draw yields. The generator state is shared by all callers, which is why
 * the tests set it before rolling and compare it afterwards: a roll that takes more or fewer steps
 * would shift every later random result.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "rules/KVRules.h"

namespace {

class KVEWeightedRollerTest : public ::testing::Test {
protected:
    // The tests never release the rollers they create, so each test runs inside its own
    // autorelease pool, and push and pop must stay paired.
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    // Lists the (id, weight) pairs in stored order, so that a comparison catches a wrong position
    // as well as a wrong weight.
    static std::vector<std::pair<int, int>> entries(const KVEWeightedRoller* roller)
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < roller->count(); ++i) {
            out.emplace_back(roller->idAt(i), roller->getWeight(roller->idAt(i)));
        }
        return out;
    }
};

TEST_F(KVEWeightedRollerTest, EmptyRollerRollsZeroWithoutADraw)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    ASSERT_NE(roller, nullptr);
    setRandomState(99);
    EXPECT_EQ(roller->roll(), 0);
    EXPECT_EQ(getRandomState(), 99u);
}

TEST_F(KVEWeightedRollerTest, SetWeightAddsChangesAndRemovesInPlace)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    // A weight of 0 or less adds nothing, and getWeight answers -1 for an id that is not there.
    roller->setWeight(5, 0);
    roller->setWeight(5, -3);
    EXPECT_EQ(roller->count(), 0);
    EXPECT_EQ(roller->getWeight(5), -1);

    roller->setWeight(7, 10);
    roller->setWeight(3, 4);
    roller->setWeight(9, 1);
    // Changing the weight of a present id keeps its place: 7 stays first.
    roller->setWeight(7, 2);
    EXPECT_EQ(entries(roller), (std::vector<std::pair<int, int>>{{7, 2}, {3, 4}, {9, 1}}));

    roller->setWeight(3, -1);
    EXPECT_EQ(roller->getWeight(3), -1);
    EXPECT_EQ(entries(roller), (std::vector<std::pair<int, int>>{{7, 2}, {9, 1}}));

    // Removed and added again: it goes to the end.
    roller->setWeight(3, 6);
    roller->setWeight(7, 0);
    roller->setWeight(7, 8);
    EXPECT_EQ(entries(roller), (std::vector<std::pair<int, int>>{{9, 1}, {3, 6}, {7, 8}}));
}

TEST_F(KVEWeightedRollerTest, PickIsTheFirstRunningSumAboveTheDraw)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    roller->setWeight(3, 10);
    roller->setWeight(9, 5);
    for (uint32_t seed = 0; seed < 300; ++seed) {
        setRandomState(seed);
        // The raw value is read first and the seed set again, so the roll sees the same draw. With
        // weights 10 and 5 the running sums are 10 and 15: a remainder of 9 picks id 3, while 10
        // picks id 9, because the sum has to be above the draw and not equal to it.
        const int value = nextRandomValue();
        setRandomState(seed);
        EXPECT_EQ(roller->roll(), value % 15 < 10 ? 3 : 9);
        setRandomState(seed);
        nextRandomValue();
        const uint32_t afterOneStep = getRandomState();
        setRandomState(seed);
        roller->roll();
        EXPECT_EQ(getRandomState(), afterOneStep);
    }
}

TEST_F(KVEWeightedRollerTest, SingleEntryStillTakesOneStep)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    roller->setWeight(42, 3);
    setRandomState(0);
    EXPECT_EQ(roller->roll(), 42);
    // One step from state 0 leads to 12345. A shortcut that returned the sole entry without
    // drawing would leave the state at 0 and fail here.
    EXPECT_EQ(getRandomState(), 12345u);
}

TEST_F(KVEWeightedRollerTest, DistributionOnAFixedSeed)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    roller->setWeight(1, 50);
    roller->setWeight(2, 30);
    roller->setWeight(3, 20);
    setRandomState(2026);
    std::map<int, int> counts;
    for (int i = 0; i < 10000; ++i) {
        ++counts[roller->roll()];
    }
    // The exact counts of this seed, close to the weights.
    EXPECT_EQ(counts, (std::map<int, int>{{1, 5017}, {2, 3007}, {3, 1976}}));
    setRandomState(2026);
    std::map<int, int> again;
    for (int i = 0; i < 10000; ++i) {
        ++again[roller->roll()];
    }
    EXPECT_EQ(counts, again);
}

TEST_F(KVEWeightedRollerTest, TotalsUpTo32768KeepTheSingleDraw)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    // The weights add up to exactly 32768, the largest total that one 15-bit draw (0 to 32767) can
    // cover.
    roller->setWeight(1, 16384);
    roller->setWeight(2, 16384);
    for (uint32_t seed = 0; seed < 200; ++seed) {
        setRandomState(seed);
        const int r = randomBelow(32768);
        const uint32_t after = getRandomState();
        setRandomState(seed);
        EXPECT_EQ(roller->roll(), r < 16384 ? 1 : 2);
        EXPECT_EQ(getRandomState(), after);
    }
}

TEST_F(KVEWeightedRollerTest, LargerTotalsReachTheTailInProportion)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    // The total is 100000, so 20000 rolls should give 8000, 8000 and 4000. The tolerance of 400 is
    // more than five standard deviations, and the fixed seed makes the result repeatable.
    roller->setWeight(1, 40000);
    roller->setWeight(2, 40000);
    roller->setWeight(3, 20000);
    setRandomState(7);
    std::map<int, int> counts;
    for (int i = 0; i < 20000; ++i) {
        ++counts[roller->roll()];
    }
    // With one 15-bit draw ids 2 and 3 could never come up.
    EXPECT_NEAR(counts[1], 8000, 400);
    EXPECT_NEAR(counts[2], 8000, 400);
    EXPECT_NEAR(counts[3], 4000, 400);
}

}  // namespace
