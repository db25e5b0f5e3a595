/*
 * Runs the court codes of a feud between two houses: the go-between's arrival (5100), the ruling
 * that starts a duel (5111), the settlement (5200), and the codes by which the first house pays
 * and the duel ends (5202 to 5204). Results are read back from the contact, conflict, block and
 * quest state tables. The houses are inserted by the tests themselves, so that a missing one can
 * be tried as well. Where the arc draws a random number, a range is checked instead of a value.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/StoryFixtures.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "rules/KVRandom.h"
#include "storyengine/arcs/KVStoryArcs.h"

namespace {

using storytest::StoryTest;

// The feud's two houses: the first (5001, faction 2, the captain's own) on
// planet 10, the rival (5004, faction 5) on planet 20.
class ArcCourtRulingTest : public StoryTest {
protected:
    // The base set-up has to run first, as the map rows go into its database. The captain's
    // faction 2 makes the first house his own side, and his level 10 is what the heir's level is
    // worked out from.
    void SetUp() override
    {
        StoryTest::SetUp();
        makeShip(10, 4, 2);
        captain = KVEGameCharacterModel::create();
        captain->setFactionId(2);
        captain->setLevel(10);
        host.ship->setCaptain(captain);
        quadrant(1, 11, 2);
        gameData->setRegionId(1);
        planet(10, 11, 2, 4);
        planet(20, 11, 5, 3);
        zone(100, 10, 1, 2);
        zone(200, 20, 1, 5);
    }
    // Inserts both houses with a standing of 50 and keeps their row ids, which the checks on
    // standing and influence need.
    int houses()
    {
        first = contact(3, 2, 100, 40, 100, 500, 1, 50, 5001);
        rival = contact(4, 5, 200, 40, 100, 500, 1, 50, 5004);
        return first;
    }
    int column(const std::string& col, int id)
    {
        return scalar("SELECT " + col + " FROM GameContact WHERE _id = " + n(id) + ";");
    }
    // Builds a new KVStoryArcs for every code, so whatever one code leaves for the next has to
    // pass through the database or the host.
    void run(int code, int arg = 0) { KVStoryArcs(host, screens).applyArcPostCode(code, arg); }

    KVEGameCharacterModel* captain = nullptr;
    // Both ids stay 0 until the houses are inserted.
    int first = 0;
    int rival = 0;
};

TEST_F(ArcCourtRulingTest, TheGoBetweenTakesTheLastOrdinaryZoneOfTheWorldUnderTheShip)
{
    planet(34, 11, 3, 2);
    zone(301, 34, 3, 3);
    // Of the three zones 303 comes last but is of type 9, wilderness, and is passed over, so the
    // go-between goes to 302.
    zone(302, 34, 4, 3);
    zone(303, 34, 9, 3);
    // The world under the ship is given as the last digit of the planet id plus one: 34 % 10 + 1 =
    // 5.
    host.worldAtShip = 34 % 10 + 1;
    run(5100);
    run(5100);
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM GameContact WHERE storyContactId = 5100;"), 1) << "created once";
    const int id = scalar("SELECT _id FROM GameContact WHERE storyContactId = 5100;");
    EXPECT_EQ(intRows("SELECT contactId, createdTurn, faceId, contactRep, characterKnows, factionId, mapZoneId "
                      "FROM GameContact WHERE _id = " + n(id) + ";"),
              (std::vector<std::vector<int>>{{1, 1000, 5100, 2, 1, 3, 302}}));
    EXPECT_GT(column("influenceScore", id), 0);
    EXPECT_EQ(intRows("SELECT traitId FROM GameContactTrait WHERE gameContactId = " + n(id) + " ORDER BY _id;"),
              (std::vector<std::vector<int>>{{44}, {12}, {20}, {24}}));
    // Trait 44 is the one known to the captain from the start.
    EXPECT_EQ(scalar("SELECT characterKnows FROM GameContactTrait WHERE traitId = 44 AND gameContactId = " + n(id) +
                     ";"),
              1);
}

TEST_F(ArcCourtRulingTest, AWorldOfWildernessOnlyLeavesTheGoBetweenWithoutAZone)
{
    planet(34, 11, 3, 2);
    zone(301, 34, 9, 3);
    host.worldAtShip = 34 % 10 + 1;
    run(5100);
    // The contact is still created, with 0 for its zone.
    EXPECT_EQ(scalar("SELECT mapZoneId FROM GameContact WHERE storyContactId = 5100;"), 0);
}

TEST_F(ArcCourtRulingTest, TheRulingEndsTheOldQuarrelAndStartsTheDuel)
{
    setRandomState(7);
    houses();
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (5001, 1), (5414, 1);");
    exec("INSERT INTO QuestState (stateType, gameTurn) VALUES (5300, 900), (5303, 900);");
    // The old quarrel lists the rival's faction first, the reverse of the duel to come, so it must
    // be found in either order.
    exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2) VALUES (5, 2, 800, 1500, 1, 10, 20);");
    // Has to be read straight after the insert, before another row changes it.
    const int older = static_cast<int>(db.getDb()->lastRowId());
    run(5111, 0);

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameConflict WHERE _id = " + n(older) + ";"), 0)
        << "the old quarrel is settled at once";
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM GameConflict WHERE conflictType = 7;"), 1);
    // The captain's faction comes first. The duel is dated 30 turns back, 1000 - 30 = 970, and -1
    // leaves its end open.
    EXPECT_EQ(intRows("SELECT factionId, factionId2, turnStarted, turnEnding FROM GameConflict WHERE conflictType = 7;"),
              (std::vector<std::vector<int>>{{2, 5, 970, -1}}));
    const int captainScore = scalar("SELECT factionScore FROM GameConflict WHERE conflictType = 7;");
    const int rivalScore = scalar("SELECT factionScore2 FROM GameConflict WHERE conflictType = 7;");
    // The rival starts well ahead: 31 to 60 against 1 to 5 for the captain's side.
    EXPECT_TRUE(captainScore >= 1 && captainScore <= 5) << captainScore;
    EXPECT_TRUE(rivalScore >= 31 && rivalScore <= 60) << rivalScore;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog WHERE entryTypeId = 3 AND regionId = -1 AND logEntry LIKE "
                     "'%spiral into a bloody%';"),
              1);

    EXPECT_EQ(intRows("SELECT missionGoalType, missionGoalId FROM GameContact WHERE _id = " + n(first) + ";"),
              (std::vector<std::vector<int>>{{4, 5011}}));
    // 1040 turns after turn 1000.
    EXPECT_EQ(scalar("SELECT gameTurn FROM QuestState WHERE stateType = 5100;"), 2040);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM QuestState WHERE stateType IN (5300, 5303);"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM QuestState WHERE stateType = 5400;"), 1) << "5414 set, 5403 and 5404 not";
    const int due = scalar("SELECT turn FROM GameBlockZone WHERE blockId = 5203 AND mapZoneId = -1;");
    // The echo comes after 2080 turns plus 1 to 200, so between 3081 and 3280.
    EXPECT_TRUE(due >= 3081 && due <= 3280) << due;
    // Argument 0 chooses block 5203; its counterpart 5253 must stay out.
    EXPECT_EQ(zoneBlockRows(5253), 0);
}

TEST_F(ArcCourtRulingTest, ARulingWithAnArgumentSchedulesTheOtherEcho)
{
    houses();
    run(5111, 2);
    EXPECT_EQ(zoneBlockRows(5203), 0);
    const int due = scalar("SELECT turn FROM GameBlockZone WHERE blockId = 5253;");
    EXPECT_TRUE(due >= 3081 && due <= 3280) << due;
    // With argument 2 the quest states of the duel's thread are not opened either.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM QuestState WHERE stateType IN (5100, 5400);"), 0);
}

TEST_F(ArcCourtRulingTest, TheSettlementRewardsTheFirstHouseAndBringsItsHeirAboard)
{
    setRandomState(3);
    houses();
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (5322, 1);");
    // Turn 4000 marks the old row. The count alone could not tell a replaced echo from one left
    // untouched.
    exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (-1, 5203, 4000);");
    run(5200);

    EXPECT_EQ(stateRows(5321), 1);
    EXPECT_EQ(stateRows(5324), 0);
    EXPECT_EQ(stateRows(5411), 1);
    EXPECT_EQ(stateRows(5410), 0);
    EXPECT_EQ(state(5140), 1);
    EXPECT_EQ(column("contactRep", first), 150);
    const int rivalRep = column("contactRep", rival);
    // The rival loses 50 to 100 from a standing of 50 and ends between -50 and 0.
    EXPECT_TRUE(rivalRep >= 50 - 100 && rivalRep <= 50 - 50) << rivalRep;
    EXPECT_LT(host.getCharacterRank(5)->getRep(), 0);

    EXPECT_EQ(intRows("SELECT c.level, g.homeMapZoneId FROM GameCharacter g JOIN Character c ON c._id = "
                      "g.gameCharacterId WHERE g.storyCharacterId = 5000;"),
              (std::vector<std::vector<int>>{{8, 100}}))
        << "0.8 of a level-10 captain";
    // The rival's planet 20 gets a block due at once, and the first house's planet 10 one due 100
    // turns on, at 1100. Sorting by blockId keeps the two in a fixed order.
    EXPECT_EQ(intRows("SELECT mapPlanetId, turn FROM GameBlockPlanet WHERE blockId IN (5201, 5205) ORDER BY blockId;"),
              (std::vector<std::vector<int>>{{20, -1}, {10, 1100}}));
    EXPECT_EQ(regionBlockTurn(5212), 1140);
    EXPECT_EQ(regionBlockTurn(5226), -1);
    EXPECT_EQ(zoneBlockRows(5203), 1) << "the older echo is replaced";
    EXPECT_NE(scalar("SELECT turn FROM GameBlockZone WHERE blockId = 5203;"), 4000);
}

TEST_F(ArcCourtRulingTest, AYoungCaptainsHeirStillJoinsAtLevelFour)
{
    houses();
    captain->setLevel(3);
    run(5200);
    // 0.8 of level 3 would be 2.4, so the lower limit of 4 applies.
    EXPECT_EQ(scalar("SELECT c.level FROM GameCharacter g JOIN Character c ON c._id = g.gameCharacterId WHERE "
                     "g.storyCharacterId = 5000;"), 4);
}

TEST_F(ArcCourtRulingTest, TheFirstHousePaysAndTheDuelEnds)
{
    houses();
    run(5111, 0);
    // Read after the ruling and just before 5202, so the rise below is owed to that code alone.
    const int before = scalar("SELECT influenceScore FROM GameContact WHERE _id = " + n(rival) + ";");
    run(5202);
    EXPECT_EQ(column("contactRep", first), 50 - 150);
    EXPECT_EQ(host.getCharacterRank(2)->getRep(), -20);
    EXPECT_GT(column("influenceScore", rival), before);
    run(5203);
    // The losses add up: 50 - 150 = -100 after 5202, then -220 after 5203.
    EXPECT_EQ(column("contactRep", first), 50 - 150 - 120);

    run(5204);
    // Looks for a duel still open, so it holds whether the row is closed or deleted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameConflict WHERE conflictType = 7 AND turnEnding = -1;"), 0)
        << "the duel is over";
}

// Without the first house there is no faction to lose standing with, and
// without a duel there is nothing to end; the heir still joins.
TEST_F(ArcCourtRulingTest, MissingHousesAndDuelsAreSkipped)
{
    // Inserts the rival alone, which leaves the first house's id at 0.
    rival = contact(4, 5, 200, 40, 100, 500, 1, 50, 5004);
    run(5202);
    EXPECT_EQ(host.getCharacterRank(0)->getRep(), 0) << "no rank change for faction 0";
    EXPECT_GT(column("influenceScore", rival), 40);

    const int logsBefore = scalar("SELECT COUNT(*) FROM SystemLog;");
    // With no duel to end, the code must add nothing to the system log or the ship's log.
    run(5204);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog;"), logsBefore);
    EXPECT_EQ(host.shipsLogEntries, 0);

    run(5200);
    EXPECT_EQ(intRows("SELECT c.level, g.homeMapZoneId FROM GameCharacter g JOIN Character c ON c._id = "
                      "g.gameCharacterId WHERE g.storyCharacterId = 5000;"),
              (std::vector<std::vector<int>>{{8, -1}}))
        << "the heir joins without the first house, with no home zone";
    EXPECT_EQ(state(5140), 1);
    // Block 5205 belongs on the first house's planet and is left out with it; the rival's 5201 is
    // still placed.
    EXPECT_EQ(intRows("SELECT blockId, mapPlanetId FROM GameBlockPlanet;"),
              (std::vector<std::vector<int>>{{5201, 20}}))
        << "no block for any planet in place of the missing house's world";
}

}  // namespace
