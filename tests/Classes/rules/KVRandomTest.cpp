/*
 * Fixes the behaviour of the random generator and the dice built on it: exact values from known
 * seeds, ranges, the number of steps a call takes, and how successes are counted. The generator
 * has one shared state, so tests set it before drawing. Step counts matter because one draw more
 * or less changes the results that follow from the same seed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules/KVRules.h"

namespace {

// Counts the generator steps a call takes by comparing states with a replay.
template <class Call>
int stepsTaken(uint32_t seed, Call call)
{
    setRandomState(seed);
    call();
    const uint32_t after = getRandomState();
    setRandomState(seed);
    for (int steps = 0; steps < 1000; ++steps) {
        if (getRandomState() == after) {
            return steps;
        }
        nextRandomValue();
    }
    return -1;
}

TEST(KVRandomTest, GoldenSequencesFromFixedSeeds)
{
    struct Case {
        uint32_t seed;
        std::vector<int> values;
        uint32_t stateAfter;
    };
    // The end state is checked besides the values because a value shows only part of it: from seed
    // 0 the first value is 0 although the state has moved to 12345.
    const Case cases[] = {
        {0, {0, 21468, 9988, 22117, 3498, 16927, 16045, 19741}, 3441282840u},
        {1, {16838, 5758, 10113}, 662824084u},
        {20261213, {20779, 29797, 15971, 14495, 11636, 13006, 24673, 11337}, 742991637u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        setRandomState(c.seed);
        for (int expected : c.values) {
            EXPECT_EQ(nextRandomValue(), expected);
        }
        EXPECT_EQ(getRandomState(), c.stateAfter);
    }
}

TEST(KVRandomTest, FirstStepFromZero)
{
    setRandomState(0);
    EXPECT_EQ(randomBelow(7), 0);
    EXPECT_EQ(getRandomState(), 12345u);
    setRandomState(0);
    // A die is the value modulo its sides, plus one, so the first value 0 gives 1.
    EXPECT_EQ(rollDie(6), 1);
    setRandomState(0);
    // An even value counts as true.
    EXPECT_TRUE(coinFlip());
    // The second value from zero is 21468, even.
    EXPECT_TRUE(coinFlip());
    // 9988 mod 10 + 1.
    EXPECT_EQ(rollDie(10), 9);
}

TEST(KVRandomTest, DrawsStayWithinBoundsOverManySeeds)
{
    for (uint32_t seed = 0; seed < 4000; seed += 1) {
        // The odd multiplier wraps modulo 2^32 and spreads the seeds over the whole range without
        // repeating one.
        setRandomState(seed * 2654435761u);
        const int n = static_cast<int>(seed % 50) + 1;
        const int below = randomBelow(n);
        ASSERT_GE(below, 0);
        ASSERT_LT(below, n);
        const int die = rollDie(n);
        ASSERT_GE(die, 1);
        ASSERT_LE(die, n);
        const int value = nextRandomValue();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        // The bounds fit n / 2 plus a die of n / 2 sides, with the half rounded down: 10 gives 5 +
        // 1..5, and 9 gives 4 + 1..4, so an odd maximum is not reached. For 3 and 2 the half is 1
        // and the result is fixed at 2.
        const int half = rollHalfToFull(10);
        ASSERT_GE(half, 6);
        ASSERT_LE(half, 10);
        const int odd = rollHalfToFull(9);
        ASSERT_GE(odd, 5);
        ASSERT_LE(odd, 8);
        ASSERT_EQ(rollHalfToFull(3), 2);
        ASSERT_EQ(rollHalfToFull(2), 2);
        // Same roll, cut off at 45: 80 starts at 41 and can reach the limit, while 200 starts at
        // 101 and gives 45 whatever is drawn.
        const int capped = rollHalfToFullMax45(80);
        ASSERT_GE(capped, 41);
        ASSERT_LE(capped, 45);
        ASSERT_EQ(rollHalfToFullMax45(200), 45);
    }
}

TEST(KVRandomTest, StepsTakenByEachOperation)
{
    struct Case {
        const char* name;
        int (*call)();
        int steps;
    };
    // randomBelow takes its step even for a bound of 0 or less, but rollDie doesn't for such
    // sides. Pools take one step a die and count negative sizes as empty, so the save with 2, 1,
    // -1 and 3 dice takes 6. The capped roll takes no step for 2, where the uncapped one takes 1.
    const Case cases[] = {
        {"randomBelow(0)", [] { return randomBelow(0); }, 1},
        {"randomBelow(-5)", [] { return randomBelow(-5); }, 1},
        {"rollDie(0)", [] { return rollDie(0); }, 0},
        {"rollDie(-1)", [] { return rollDie(-1); }, 0},
        {"rollDie(6)", [] { return rollDie(6); }, 1},
        {"countStrong(0)", [] { return countStrongDiceSuccesses(0); }, 0},
        {"countStrong(-2)", [] { return countStrongDiceSuccesses(-2); }, 0},
        {"countStrong(1)", [] { return countStrongDiceSuccesses(1); }, 1},
        {"countStandard(5)", [] { return countStandardDiceSuccesses(5); }, 5},
        {"save(0,0,0,0)", [] { return static_cast<int>(skillSaveSucceeds(0, 0, 0, 0)); }, 0},
        {"save(2,1,-1,3)", [] { return static_cast<int>(skillSaveSucceeds(2, 1, -1, 3)); }, 6},
        {"halfToFull(1)", [] { return rollHalfToFull(1); }, 0},
        {"halfToFull(0)", [] { return rollHalfToFull(0); }, 0},
        {"halfToFull(-3)", [] { return rollHalfToFull(-3); }, 0},
        {"halfToFull(2)", [] { return rollHalfToFull(2); }, 1},
        {"max45(2)", [] { return rollHalfToFullMax45(2); }, 0},
        {"max45(0)", [] { return rollHalfToFullMax45(0); }, 0},
        {"max45(3)", [] { return rollHalfToFullMax45(3); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stepsTaken(777, c.call), c.steps);
    }
    setRandomState(5);
    // The inputs that draw nothing still return a usable number: 1 for a maximum of 1 or less, and
    // 2 for the capped roll of 2. A save without dice is a tie at zero and succeeds.
    EXPECT_EQ(rollHalfToFull(1), 1);
    EXPECT_EQ(rollHalfToFull(-3), 1);
    EXPECT_EQ(rollHalfToFullMax45(-4), 1);
    EXPECT_EQ(rollHalfToFullMax45(1), 1);
    EXPECT_EQ(rollHalfToFullMax45(2), 2);
    EXPECT_TRUE(skillSaveSucceeds(0, 0, 0, 0));
}

// Finds a state whose next die faces (d10) are the given ones, so that pools
// and saves can be checked against faces chosen in the table.
uint32_t stateForFaces(const std::vector<int>& faces)
{
    for (uint32_t seed = 0;; ++seed) {
        setRandomState(seed);
        bool match = true;
        for (int face : faces) {
            if (rollDie(10) != face) {
                match = false;
                break;
            }
        }
        if (match) {
            return seed;
        }
    }
}

TEST(KVRandomTest, DicePoolsCountTheirFaces)
{
    struct Case {
        std::vector<int> faces;
        int strong;
        int standard;
    };
    // A strong die succeeds from 7 up, a standard die from 9 up. The same faces are read both
    // ways: 10 and 8 are two strong successes but one standard.
    const Case cases[] = {
        {{7}, 1, 0},
        {{6}, 0, 0},
        {{9}, 1, 1},
        {{10, 8}, 2, 1},
        {{1, 7, 9}, 2, 1},
    };
    for (const Case& c : cases) {
        const uint32_t seed = stateForFaces(c.faces);
        setRandomState(seed);
        EXPECT_EQ(countStrongDiceSuccesses(static_cast<int>(c.faces.size())), c.strong);
        setRandomState(seed);
        EXPECT_EQ(countStandardDiceSuccesses(static_cast<int>(c.faces.size())), c.standard);
    }
}

TEST(KVRandomTest, SkillSavesCompareSuccessesAndTiesGoToTheRoller)
{
    // Faces in roll order: our standard dice, our strong dice, their standard
    // dice, their strong dice.
    struct Case {
        const char* name;
        // The counts are listed strong first, as in the call, while the faces are listed standard
        // first, as rolled. In the case with one die in each pool and faces 9, 7, 10, 8, our 9 and
        // 7 make two successes and their 10 and 8 make two, so the tie succeeds; with 6 instead of
        // 7 it is one against two and fails.
        int ourStrong, ourStandard, theirStrong, theirStandard;
        std::vector<int> faces;
        bool succeeds;
    };
    const Case cases[] = {
        {"opposition die of 7 beats nothing", 0, 0, 1, 0, {7}, false},
        {"opposition die of 6 fails", 0, 0, 1, 0, {6}, true},
        {"tie one against one", 1, 0, 1, 0, {8, 7}, true},
        {"standard 8 is no success", 0, 1, 0, 1, {8, 9}, false},
        {"two against one", 2, 0, 0, 1, {7, 10, 9}, true},
        {"tie two against two across pools", 1, 1, 1, 1, {9, 7, 10, 8}, true},
        {"one short", 1, 1, 1, 1, {9, 6, 10, 8}, false},
        {"both empty", 0, 2, 0, 2, {1, 2, 3, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRandomState(stateForFaces(c.faces));
        EXPECT_EQ(skillSaveSucceeds(c.ourStrong, c.ourStandard, c.theirStrong, c.theirStandard), c.succeeds);
    }
}

TEST(KVRandomTest, SameStateAndCallsGiveSameResults)
{
    auto run = [] {
        setRandomState(424242);
        std::vector<int> results;
        // Different operations are interleaved so that a step taken inconsistently by one of them
        // would show in the results after it.
        for (int i = 0; i < 50; ++i) {
            results.push_back(randomBelow(100));
            results.push_back(rollDie(20));
            results.push_back(coinFlip() ? 1 : 0);
            results.push_back(countStrongDiceSuccesses(3));
            results.push_back(skillSaveSucceeds(2, 2, 1, 3) ? 1 : 0);
            results.push_back(rollHalfToFull(37));
        }
        return results;
    };
    EXPECT_EQ(run(), run());
}

TEST(KVRandomTest, ClockSeedSetsTheState)
{
    // Starting from 0 makes the check below meaningful: a seeding call that did nothing would
    // leave 0.
    setRandomState(0);
    seedRandomFromClock();
    EXPECT_NE(getRandomState(), 0u);
}

TEST(KVRandomTest, ASetClockSeedsTheStateUntilTheCalendarIsBack)
{
    // The set clock replaces the calendar as the source, and its value becomes the state
    // unchanged.
    setRandomSeedClock([]() -> uint32_t { return 4242u; });
    setRandomState(0);
    seedRandomFromClock();
    EXPECT_EQ(getRandomState(), 4242u);
    // Passing nullptr brings the calendar back. It also keeps the fixed clock from staying in
    // place for tests that run later in the same process.
    setRandomSeedClock(nullptr);
    seedRandomFromClock();
    EXPECT_NE(getRandomState(), 4242u);
}

}  // namespace
