/*
 * These tests drive KVPostCodes against the recording host and screens of StoryTest and check what
 * it leaves in the save. Most call runEraTick with chosen GameState rows, turn and random state,
 * then read GameState, GameBlockZone and GameBlock back by SQL. The last one calls applyEraResult
 * repeatedly, where the rows written by one call decide what the next one does.
 */
#include <gtest/gtest.h>

#include <set>

#include "Classes/storyengine/StoryFixtures.h"
#include "models/story/KVEBlock2Model.h"
#include "rules/KVRandom.h"
#include "storyengine/postcodes/KVPostCodes.h"

namespace {

using storytest::StoryTest;

class EraTickTest : public StoryTest {
protected:
    KVPostCodes codes{host, screens};
};

TEST_F(EraTickTest, TheEraRollWithAFixedSeedIsRepeatable)
{
    // Era clock running (26 and 8034), neither plague (28) nor unrest (2022) yet:
    // the roll is between the built-in entries 3 and 11.
    auto tick = [&](uint32_t seed) {
        // Emptying the three tables gives the second call with a seed the same start as the first;
        // rows left over would change the outcome.
        exec("DELETE FROM GameState; DELETE FROM GameBlockZone; DELETE FROM GameBlock;");
        db.insertGameState(26, 1);
        db.insertGameState(8034, 1);
        setRandomState(seed);
        codes.runEraTick();
        return std::make_pair(zoneBlockRows(8000), zoneBlockRows(2048));
    };
    std::set<std::pair<int, int>> outcomes;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const auto first = tick(seed);
        // This runs a second tick, so the state checks below read what the repeat left behind,
        // which matches `first` when the line holds.
        EXPECT_EQ(tick(seed), first) << "the same seed starts the same era";
        EXPECT_EQ(first.first + first.second, 1) << "exactly one era event";
        if (first.first == 1) {
            EXPECT_EQ(state(28), 1);
        } else {
            EXPECT_EQ(state(2022), 1);
            EXPECT_EQ(state(10002), 1);
        }
        EXPECT_EQ(regionBlockTurn(15), 1000 + 2840) << "the clock ticks again";
        outcomes.insert(first);
    }
    // The two counts add up to 1, so the only pairs are (1, 0) and (0, 1); a size of 2 means each
    // came up at least once.
    EXPECT_EQ(outcomes.size(), 2u) << "both entries come up over the seeds";
}

TEST_F(EraTickTest, TheFirstTickStartsTheClockAndHalvesTheDelay)
{
    db.insertGameState(26, 1);
    setTurn(30001);
    setRandomState(5);
    codes.runEraTick();
    EXPECT_EQ(state(8034), 1);
    EXPECT_EQ(zoneBlockRows(8000) + zoneBlockRows(2048), 0) << "no built-in entries on the first tick";
    EXPECT_EQ(regionBlockTurn(15), 30001 + 260);
}

TEST_F(EraTickTest, APhaseWithoutEraRollsStillTestsTheEraBlocks)
{
    int tested = 0;
    // Counts the era blocks offered for testing and refuses each block, so the tick goes on as if
    // no precondition were met.
    screens.preconditions = [&](KVEBlock2Model* block) {
        tested += block->getEventType() == "EraEvent" ? 1 : 0;
        return false;
    };
    db.insertGameState(23, 5);
    db.insertGameState(26, 1);
    setTurn(5200);
    codes.runEraTick();
    EXPECT_GT(tested, 0);
    EXPECT_EQ(regionBlockTurn(15), 5200 + 2840);
}

TEST_F(EraTickTest, AVignetteOfBlock4032IsARegionBlock)
{
    for (int type : {4009, 4011, 4012}) {
        db.insertGameState(type, 1);
    }
    setTurn(1500);
    codes.runEraTick();
    EXPECT_EQ(zoneBlockRows(4032), 0);
    EXPECT_EQ(regionBlockTurn(4032), -1);
    EXPECT_EQ(state(4020), 1);
}

TEST_F(EraTickTest, ThePirateFleetChainWalksItsFiveSteps)
{
    const int blocks[] = {2301, 2302, 2303, 2309, 2310};
    for (int step = 0; step < 5; ++step) {
        // Reset before each call, so a true value comes from this step and not from the one
        // before.
        bool scheduled = false;
        codes.applyEraResult(10, scheduled);
        EXPECT_TRUE(scheduled);
        EXPECT_EQ(zoneBlockRows(blocks[step]), 1);
        // States run on without a gap while blocks jump: step 3 expects block 2309 but state 2304.
        EXPECT_EQ(state(2301 + step), 1);
    }
    bool scheduled = false;
    codes.applyEraResult(10, scheduled);
    EXPECT_TRUE(scheduled);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlockZone;"), 5) << "all five done: nothing more";

    // State 2306 lies just past the five step states 2301 to 2305, and its presence is what turns
    // the same call from scheduling to ending the chain.
    db.insertGameState(2306, 1);
    scheduled = false;
    codes.applyEraResult(10, scheduled);
    EXPECT_FALSE(scheduled);
    EXPECT_EQ(state(23), 9) << "the fleet defeated: the story moves to phase 9";
    EXPECT_EQ(state(27), 1);
}

}  // namespace
