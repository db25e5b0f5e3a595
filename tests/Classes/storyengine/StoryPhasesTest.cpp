/*
 * These tests drive the story's phase changes by applying post code 99 with the new phase as its
 * value, then reading back the rows it leaves in the database. State 23 holds the current phase,
 * so each call first undoes or settles the phase stored there and then sets up the one passed in.
 * Because of that, calls within a test build on each other and their order matters.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/StoryFixtures.h"
#include "rules/KVRandom.h"
#include "storyengine/postcodes/KVPostCodes.h"

namespace {

using storytest::StoryTest;

class StoryPhasesTest : public StoryTest {
protected:
    KVPostCodes codes{host, screens};
};

TEST_F(StoryPhasesTest, WithoutAPhaseOnlyTheNewOneIsSetUp)
{
    codes.applyPostCode(99, 11);
    EXPECT_EQ(state(23), 11);
    EXPECT_EQ(state(13), 1) << "an absent counter stores 1";
    EXPECT_EQ(zoneBlockRows(10002), 1);
    EXPECT_EQ(zoneBlockRows(10008), 1);
    const int fall = scalar("SELECT turn FROM GameBlockZone WHERE blockId = 10002;");
    // Both blocks take their turn from the same call, so the test compares them with each other,
    // 520 apart, and needs no fixed turn.
    EXPECT_EQ(scalar("SELECT turn FROM GameBlockZone WHERE blockId = 10008;"), fall - 520);
}

TEST_F(StoryPhasesTest, PhaseMoves)
{
    codes.applyPostCode(99, 1);
    EXPECT_EQ(state(24), 1);
    EXPECT_EQ(zoneBlockRows(6068), 1);

    // Leaving phase 1 cancels block 2002; entering phase 12 lowers 13 by 2.
    exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (-1, 2002, 0);");
    codes.applyPostCode(99, 12);
    EXPECT_EQ(zoneBlockRows(2002), 0);
    EXPECT_EQ(state(13), -2);
    EXPECT_EQ(state(10004), 8);
    // The phase row is replaced on a move; a second row would leave the current phase ambiguous.
    EXPECT_EQ(stateRows(23), 1);
    EXPECT_EQ(state(23), 12);

    // Leaving 12 drops 10002; a phase outside 1..12 is only stored.
    db.insertGameState(10002, 1);
    codes.applyPostCode(99, 30);
    EXPECT_EQ(stateRows(10002), 0);
    EXPECT_EQ(state(23), 30);
}

TEST_F(StoryPhasesTest, ThePlagueStartsWhereTheShipIs)
{
    codes.applyPostCode(99, 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorZone;"), 0) << "no zone, no rumour";
    EXPECT_EQ(state(28), 3);

    // The ship now gets a place: zone 100 on planet 10 in region 11. Applying phase 3 again then
    // has a zone to put the rumour in.
    quadrant(1, 11, 2);
    planet(10, 11, 2);
    zone(100, 10, 1, 2);
    host.zoneId = 100;
    codes.applyPostCode(99, 3);
    EXPECT_EQ(intRows("SELECT mapZoneId, rumorType, characterKnows FROM RumorZone;"),
              (std::vector<std::vector<int>>{{100, 16, 1}}));
}

TEST_F(StoryPhasesTest, TheCureCreditedOnlyAtAHundred)
{
    db.insertGameState(23, 3);
    // 99 is one short of the threshold, so leaving phase 3 must write neither state 30 nor a log
    // entry.
    db.insertGameState(8020, 99);
    codes.applyPostCode(99, 5);
    EXPECT_EQ(stateRows(30), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CaptainsLog;"), 0);
    EXPECT_EQ(state(29), 1);

    // The first call moved state 23 on to 5, so phase 3 is put back; otherwise the second call
    // would not be leaving it.
    exec("DELETE FROM GameState WHERE stateType = 23;");
    db.insertGameState(23, 3);
    exec("UPDATE GameState SET stateStatus = 100 WHERE stateType = 8020;");
    codes.applyPostCode(99, 5);
    EXPECT_EQ(state(30), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 10;"), 11) << "factions 1..12 but 11";
    EXPECT_GE(host.getCharacterRank(1)->getRep(), 35);
}

TEST_F(StoryPhasesTest, TheSwarmSpreadsFromItsRegion)
{
    for (int q = 1; q <= 3; ++q) {
        quadrant(q, 40 + q, 1);
    }
    db.insertGameState(9011, 41);
    // A fixed random state makes the spread repeatable.
    setRandomState(3);
    codes.applyPostCode(99, 4);
    EXPECT_EQ(scalar("SELECT rumorType FROM RumorQuadrant WHERE regionId = 41;"), 8);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorQuadrant WHERE regionId = 41;"), 1);
    // Regions 42 and 43 are the two left besides the source, so one rumour each gives at most 2.
    EXPECT_LE(scalar("SELECT COUNT(*) FROM RumorQuadrant WHERE rumorType = 9;"), 2);
    EXPECT_EQ(regionBlockTurn(9026), -1);
    EXPECT_EQ(state(9012), 0);
    EXPECT_EQ(state(31), 1);
}

}  // namespace
