/*
 * Checks the raising and disbanding of a pirate fleet, codes 2301 and 2302, and the quest states
 * set by codes 2309 and 2310. Raising picks a quadrant at random, puts a rumour on its region,
 * schedules the fleet's return and notes region and turn in game states 2307 and 2321. Disbanding
 * reads the region back from 2307, and the ending codes read the turn from 2321, so those two
 * states tie the steps together. The second argument of run() picks the variant, which decides the
 * block ids.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/StoryArcGalaxy.h"
#include "rules/KVRandom.h"

namespace {

// Every faction 1..9 holds one active quadrant, quadrant 10 + f in region
// 20 + f; each region already has a rumour of another kind.
class ArcPirateFleetTest : public arcgalaxy::StoryArcTest {
protected:
    // The base class must set up first, since the rows below go into its database. Faction 4, for
    // example, gets quadrant 14 in region 24, so a region number leads straight back to its
    // quadrant and faction.
    void SetUp() override
    {
        StoryArcTest::SetUp();
        for (int faction = 1; faction <= 9; ++faction) {
            quadrant(10 + faction, 20 + faction, faction);
            exec("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows, "
                 "characterIgnored, gameContactId) VALUES (" + n(20 + faction) + ", 3, 10, 5000, 0, 0, 0);");
        }
        // The ship's own quadrants are of no faction's fleet.
        exec("UPDATE map.MapQuadrant SET active = 0 WHERE _id IN (1, 2);");
    }
    int rumor(int regionId, const std::string& column)
    {
        // A missing row reads -99 and not -1, because -1 is a real value here: it is the
        // turnEnding of the fleet's rumour.
        return scalar("SELECT COALESCE((SELECT " + column + " FROM RumorQuadrant WHERE regionId = " + n(regionId) +
                      "), -99);");
    }
    int rumorRows() { return scalar("SELECT COUNT(*) FROM RumorQuadrant;"); }
    int regionBlockRows(int block) { return scalar("SELECT COUNT(*) FROM GameBlock WHERE blockId = " + n(block) + ";"); }
};

TEST_F(ArcPirateFleetTest, TheFleetRisesInARandomQuadrantAndIsDisbandedAgain)
{
    setRandomState(11);
    run(2301, 3);
    const int region = state(2307);
    // Any of the nine factions may be drawn, so the region is read from state 2307 and used in the
    // checks that follow.
    ASSERT_GE(region, 21);
    ASSERT_LE(region, 29);
    EXPECT_EQ(rumor(region, "rumorType"), 7) << "the older rumour of the region is replaced";
    EXPECT_EQ(rumor(region, "turnStarted"), 1000);
    EXPECT_EQ(rumor(region, "turnEnding"), -1);
    EXPECT_EQ(rumor(region, "characterKnows"), 1);
    // Nine rows before and nine after: the new rumour took the place of the old one and was not
    // added beside it.
    EXPECT_EQ(rumorRows(), 9) << "the other regions keep theirs";
    EXPECT_EQ(state(2306), 1);
    EXPECT_EQ(state(23), 10);

    EXPECT_EQ(zoneBlockRows(2313), 1);
    EXPECT_EQ(zoneBlock(2313, "mapZoneId"), -1);
    const int returnTurn = zoneBlock(2313, "turn");
    // The return comes 3201 to 4224 turns after turn 1000. The exact turn is random, so the
    // block's own turn is compared with state 2321.
    EXPECT_GE(returnTurn, 1000 + 3201);
    EXPECT_LE(returnTurn, 1000 + 4224);
    EXPECT_EQ(state(2321), returnTurn);
    EXPECT_EQ(regionBlockRows(2328), 1);
    EXPECT_EQ(scalar("SELECT regionId FROM GameBlock WHERE blockId = 2328;"), region);
    EXPECT_EQ(regionBlockTurn(2328), -1);

    // Region 24 gives "Quad 14", by the numbering in SetUp. The full stop in the search makes sure
    // the name ends there.
    const std::string quadName = "Quad " + n(region - 10);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog WHERE entryTypeId = 8 AND regionId = -1 AND gameTurn = 1000 "
                     "AND instr(logEntry, '" + quadName + ".') > 0;"),
              1);

    run(2302, 3);
    for (int type : {23, 2306, 2307}) {
        EXPECT_EQ(stateRows(type), 0) << type;
    }
    // The -99 shows that the region has no rumour left at all; the one replaced when the fleet
    // rose does not come back.
    EXPECT_EQ(rumor(region, "_id"), -99);
    EXPECT_EQ(rumorRows(), 8);
    EXPECT_EQ(regionBlockRows(2328), 0);
    EXPECT_EQ(zoneBlockRows(2313), 1) << "the fleet's return stays scheduled";
    EXPECT_EQ(state(2321), returnTurn);
}

// The return's row is written all the same, naming block 0 (dropped unrun
// when it comes due); there is no region block.
TEST_F(ArcPirateFleetTest, AnUnknownVariantSchedulesOnlyABlock0Return)
{
    run(2301, 7);
    EXPECT_EQ(intRows("SELECT blockId, mapZoneId, turn FROM GameBlockZone;"),
              (std::vector<std::vector<int>>{{0, -1, state(2321)}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlock;"), 0);
    EXPECT_GT(state(2321), 1000) << "the return turn is kept all the same";
    EXPECT_EQ(state(2306), 1);

    run(2302, 7);
    EXPECT_EQ(stateRows(2306), 0);
}

TEST_F(ArcPirateFleetTest, AFactionWithoutAnActiveQuadrantRaisesTheFleetNowhere)
{
    exec("UPDATE map.MapQuadrant SET active = 0;");
    run(2301, 2);
    EXPECT_EQ(state(2307), 0);
    EXPECT_EQ(rumorRows(), 9) << "no rumour for a quadrant that is not there";
    // The variant sets the block ids: variant 2 uses region block 2327 and return block 2312,
    // where variant 3 uses 2328 and 2313.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlock WHERE blockId = 2327 AND regionId = 0 AND turn = -1;"), 1)
        << "the region block goes to region 0";
    EXPECT_EQ(zoneBlockRows(2312), 1);
    EXPECT_EQ(state(23), 10);

    // Disbanding reads region 0, finds no rumour there to drop, and takes
    // the region block away.
    run(2302, 2);
    EXPECT_EQ(rumorRows(), 9);
    EXPECT_EQ(regionBlockRows(2327), 0);
    EXPECT_EQ(stateRows(2307), 0);
}

TEST_F(ArcPirateFleetTest, TheEndingQuestStateFallsDueAtTheFleetsReturn)
{
    struct Case {
        int code;
        std::vector<int> states;
        int questState;
    };
    // Code 2309 with both states gives 2302. Code 2310 gives 2301 with both states, 2303 with
    // 10012 alone and 2300 with neither.
    const Case cases[] = {
        {2309, {10011, 10012}, 2302}, {2310, {10011, 10012}, 2301}, {2310, {10012}, 2303}, {2310, {}, 2300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.questState);
        exec("DELETE FROM GameState;");
        exec("DELETE FROM QuestState;");
        // The value of state 2321 is itself a turn. The quest state must fall due on exactly that
        // turn, 4321.
        db.insertGameState(2321, 4321);
        for (int state : c.states) {
            db.insertGameState(state, 1);
        }
        run(c.code);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM QuestState;"), 1);
        EXPECT_EQ(questTurn(c.questState), 4321);
    }
}

// Without game state 2321 the turn reads 0: the quest state falls due at
// once, and no die is rolled for it.
TEST_F(ArcPirateFleetTest, WithoutAReturnTurnTheQuestStateFallsDueAtOnce)
{
    for (int code : {2309, 2310}) {
        SCOPED_TRACE(code);
        exec("DELETE FROM QuestState;");
        setRandomState(5);
        run(code);
        EXPECT_EQ(intRows("SELECT gameTurn FROM QuestState;"), (std::vector<std::vector<int>>{{0}}));
        // If the run had drawn a number, this roll would be the second or later one from seed 5.
        // Rolling again from a fresh seed 5 and getting the same result shows that nothing was
        // drawn.
        const int next = rollDie(1000);
        setRandomState(5);
        EXPECT_EQ(rollDie(1000), next) << "the generator is untouched";
    }
}

}  // namespace
