/*
 * Runs arc code 2000, which throws a stored zone into civil unrest, and checks the rows it leaves
 * in the database. Game state 2007 gives the zone, 2009 the contact that suffers for it, and 2004
 * decides whether that contact loses standing or is removed. One random draw sets the length of
 * the unrest, and both the rumour and the follow-up block 2011 end on that turn.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/ArcGalaxyFixture.h"
#include "rules/KVRandom.h"

namespace {

class ArcCivilUnrestTest : public arctest::ArcGalaxyTest {
protected:
    // The base set-up comes first, since the rows go into the database it prepares. Zone 100 and
    // pending combat 2014 are controls: they must outlive the unrest that clears zone 500 and
    // combat 2013.
    void SetUp() override
    {
        ArcGalaxyTest::SetUp();
        exec("INSERT INTO GameZoneEcon (mapZoneId, created_turn) VALUES (500, 990);");
        exec("INSERT INTO GameZoneEcon (mapZoneId, created_turn) VALUES (100, 990);");
        pending(2013);
        pending(2014);
    }
    int econRows(int zoneId)
    {
        return scalar("SELECT COUNT(*) FROM GameZoneEcon WHERE mapZoneId = " + n(zoneId) + ";");
    }
};

TEST_F(ArcCivilUnrestTest, WithoutAStoredZoneNothingHappens)
{
    run(2000);
    // Counts cannot be negative, so a sum of 0 proves all three tables empty.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorZone;") + scalar("SELECT COUNT(*) FROM GameBlockZone;") +
                  scalar("SELECT COUNT(*) FROM SystemLog;"),
              0);
    EXPECT_EQ(pendingRows(2013), 1);
}

TEST_F(ArcCivilUnrestTest, TheZoneFallsIntoUnrestAndItsContactLosesStanding)
{
    // A fixed random state makes the draws repeatable from run to run.
    setRandomState(21);
    const int rival = contact(2, 2, 500, 30, 30, 0, 1, 10);
    mission(2001, rival);
    // These states carry ids, not flags: the zone's id in 2007 and the contact's row id in 2009.
    db.insertGameState(2007, 500);
    db.insertGameState(2009, rival);
    run(2000);

    EXPECT_EQ(zoneBlockIn(2009), 500);
    EXPECT_EQ(zoneBlockTurn(2009), -1);
    const auto rumor =
        intRows("SELECT mapZoneId, rumorType, turnStarted, turnEnding, characterKnows FROM RumorZone;");
    ASSERT_EQ(rumor.size(), 1u);
    EXPECT_EQ(rumor[0][0], 500);
    EXPECT_EQ(rumor[0][1], 7);
    EXPECT_EQ(rumor[0][2], 1000);
    // The unrest lasts 520 turns plus a die of 260, so from turn 1000 it ends between 1521 and
    // 1780.
    EXPECT_GE(rumor[0][3], 1000 + 521);
    EXPECT_LE(rumor[0][3], 1000 + 780);
    EXPECT_EQ(rumor[0][4], 0);
    EXPECT_EQ(regionBlockTurn(2011), rumor[0][3]) << "due when the unrest ends";
    // The economy row goes for the stricken zone alone; that of zone 100 stays.
    EXPECT_EQ(econRows(500), 0);
    EXPECT_EQ(econRows(100), 1);

    EXPECT_EQ(missionRows(2001), 0);
    EXPECT_EQ(scalar("SELECT contactRep FROM GameContact WHERE _id = " + n(rival) + ";"), -30);
    // Game state 2004 is not set here, so the contact stays in the game with its standing lowered.
    EXPECT_TRUE(host.contactsRemoved.empty());

    const auto news = intRows("SELECT gameTurn, entryTypeId, regionId FROM SystemLog;");
    EXPECT_EQ(news, (std::vector<std::vector<int>>{{1000, 8, -1}}));
    EXPECT_EQ(db.getDb()->execScalar("SELECT COUNT(*) FROM SystemLog WHERE logEntry LIKE '%Zone 500%civil unrest%';", 0),
              1);

    EXPECT_EQ(pendingRows(2013), 0);
    EXPECT_EQ(pendingRows(2014), 1) << "only the mob's ambush is called off";
}

TEST_F(ArcCivilUnrestTest, WithGameState2004TheContactLeavesTheGame)
{
    const int rival = contact(2, 2, 500, 30, 30, 0);
    db.insertGameState(2004, 1);
    db.insertGameState(2007, 500);
    db.insertGameState(2009, rival);
    run(2000);
    EXPECT_EQ(host.contactsRemoved, std::vector<int>{rival});
}

// A stored zone gone from the map: the unrest goes on (its block, the
// block due when it ends, the news), all but the rumour, which could never
// end. Without game state 2009 no contact is removed.
TEST_F(ArcCivilUnrestTest, AnAbsentZoneStillCarriesTheUnrestOnWithoutItsRumour)
{
    setRandomState(21);
    // Learns what the run will draw: the die is rolled once, then the same random state is put
    // back. This works as long as the arc's first draw is the length of the unrest; a new draw
    // ahead of it would change the expected turn.
    const int spread = rollDie(260);
    setRandomState(21);
    db.insertGameState(2004, 1);
    db.insertGameState(2007, 777);
    const std::string log = runLogged(2000);
    EXPECT_NE(log.find("zone 777 does not exist"), std::string::npos);
    // With no game state 2009 the contact id reads as 0, which matches no contact.
    EXPECT_NE(log.find("contact 0 does not exist"), std::string::npos);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorZone;"), 0);
    EXPECT_EQ(zoneBlockIn(2009), 777);
    EXPECT_EQ(zoneBlockTurn(2009), -1);
    EXPECT_EQ(regionBlockTurn(2011), 1000 + 520 + spread) << "the draw is made as with the zone";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog WHERE entryTypeId = 8 AND regionId = -1 AND "
                     "logEntry LIKE '%civil unrest%';"),
              1);
    EXPECT_TRUE(host.contactsRemoved.empty());
    EXPECT_EQ(pendingRows(2013), 0) << "the ambush is still called off";
}

}  // namespace
