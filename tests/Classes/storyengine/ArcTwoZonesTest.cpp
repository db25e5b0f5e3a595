/*
 * Follows an arc that keeps its progress in game states and quest states: state 2083 holds the
 * contact's row id, 2092 and 2093 the two zones, and 2086 the count. Code 2080 sets the goal,
 * zones and time limits, 2083 and 2084 move the progress on, 2085 pays out and 2089 gives up.
 * Tests either run 2080 first or insert the states it would leave. Game states and quest states
 * are separate tables, so the same number, such as 2097, can appear in both with different
 * effects.
 */
#include <gtest/gtest.h>

#include <set>

#include "Classes/storyengine/ArcGalaxyFixture.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/QuestState.h"
#include "rules/KVRandom.h"

namespace {

class ArcTwoZonesTest : public arctest::ArcGalaxyTest {
protected:
    // The arc's contact, stored in game state 2083.
    int arcContact()
    {
        const int id = contact(2, 2, 500, 30, 30, 0);
        db.insertGameState(2083, id);
        return id;
    }
    int column(int id, const std::string& name)
    {
        return scalar("SELECT " + name + " FROM GameContact WHERE _id = " + n(id) + ";");
    }
};

TEST_F(ArcTwoZonesTest, TheGoalAndItsTwoZonesNearTheShip)
{
    run(2080);
    // Row counts cannot be negative, so a sum of zero proves that both are zero.
    EXPECT_EQ(stateRows(2092) + questRows(2092), 0) << "no contact stored, nothing happens";

    setRandomState(2);
    const int id = arcContact();
    run(2080);
    EXPECT_EQ(intRows("SELECT missionGoalType, missionGoalId, storyContactId FROM GameContact WHERE _id = " + n(id) +
                      ";"),
              (std::vector<std::vector<int>>{{4, 2081, 2090}}));
    // Factions 0, 2, 3, 6, 7 own zones within two jumps; faction 12 is left out.
    const std::set<int> nearZones = {100, 200, 300, 400, 500};
    EXPECT_EQ(stateRows(2092), 1);
    EXPECT_EQ(stateRows(2093), 1);
    // The zones are drawn, so any of the five near ones is accepted; the message prints the one
    // that failed.
    EXPECT_TRUE(nearZones.count(state(2092))) << state(2092);
    EXPECT_TRUE(nearZones.count(state(2093))) << state(2093);
    // All three quest states get the same turn, 7240.
    for (int quest : {2092, 2093, 2097}) {
        EXPECT_EQ(questTurn(quest), 1000 + 6240) << quest;
    }
}

TEST_F(ArcTwoZonesTest, TheGreatFactionsAloneSetTheZones)
{
    // Quadrant 2 moves out of reach; the zones left near belong to faction 12.
    exec("UPDATE map.MapRouteDistance SET jumpCount = 5 WHERE quadrant1_id = 2;");
    // Both updates are needed: the first puts quadrant 2 out of reach, and this one hands the
    // zones still near to a faction that does not count.
    exec("UPDATE map.MapZone SET factionId = 12 WHERE planetId IN (10, 30, 40);");
    arcContact();
    EXPECT_NE(runLogged(2080).find("no great faction"), std::string::npos);
    EXPECT_EQ(stateRows(2092) + stateRows(2093), 0);
    EXPECT_EQ(questRows(2097), 1) << "the arc still runs its course";
}

TEST_F(ArcTwoZonesTest, ProgressCountsToSuccess)
{
    struct Case {
        const char* name;
        // Zero would be a real row holding 0, which is why absence needs a value of its own.
        int counter;  // -1: absent
        bool flag2087;
        int after;
        bool success;
    };
    const Case cases[] = {
        {"no counter", -1, false, 1, false},
        {"three", 3, true, 4, false},
        {"four without 2087", 4, false, 5, false},
        {"four with 2087", 4, true, 5, true},
    };
    for (const Case& c : cases) {
        // The table shares one save, so the states of the previous case must go or its count would
        // carry over.
        for (int type : {2085, 2086, 2087}) {
            db.deleteGameState(type);
        }
        exec("DELETE FROM QuestState;");
        gamedb::setQuestState(db, 2097, 7000);
        if (c.counter >= 0) db.insertGameState(2086, c.counter);
        if (c.flag2087) db.insertGameState(2087, 1);
        // Traced for the last two cases: 4 becomes 5 in both, but only with 2087 present does 5
        // mean success, which adds state 2085, drops quest 2097 and opens quest 2096.
        run(2083);
        EXPECT_EQ(stateRows(2086), 1) << c.name;
        EXPECT_EQ(state(2086), c.after) << c.name;
        EXPECT_EQ(stateRows(2085), c.success ? 1 : 0) << c.name;
        EXPECT_EQ(questRows(2097), c.success ? 0 : 1) << c.name;
        EXPECT_EQ(intRows("SELECT gameTurn FROM QuestState WHERE stateType = 2096;"),
                  c.success ? (std::vector<std::vector<int>>{{-99}}) : std::vector<std::vector<int>>{})
            << c.name << ": an open quest state";
    }

    // The last case left the count at 5. This is the game state 2097, not the quest state of the
    // same number.
    db.insertGameState(2097, 1);
    run(2083);
    EXPECT_EQ(state(2086), 5) << "game state 2097 holds the count";

    // The successful case left both rows behind, so they go before 2084 is counted. Two runs then
    // add two 2087 rows but a single 2085.
    db.deleteGameState(2085);
    db.deleteGameState(2087);
    run(2084);
    run(2084);
    EXPECT_EQ(stateRows(2087), 2);
    EXPECT_EQ(stateRows(2085), 1);
    EXPECT_EQ(state(2085), 1);
}

TEST_F(ArcTwoZonesTest, SuccessRewardsTheContactAndStirsBothZones)
{
    const int id = arcContact();
    db.insertGameState(2092, 500);
    db.insertGameState(2093, 100);
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
         "(500, 7, 900, 1400, 0);");
    exec("INSERT INTO GameZoneEcon (mapZoneId, created_turn) VALUES (500, 990);");
    // The lambda is called on the spot: it reads the contact, sets the goal that 2080 would have
    // set, and hands the model over to be written.
    gamedb::updateGameContact(db, [&] {
        KVEGameContactModel* c = gamedb::readGameContact(db, id);
        c->setMissionGoalType(4);
        c->setMissionGoalId(2081);
        return c;
    }());
    // A block that is still waiting, so that the empty GameBlock table below shows 2085 removed
    // it.
    steps().scheduleRegionBlock(2082, -1, 1500);
    gamedb::setQuestState(db, 2096, 1500);
    gamedb::setQuestState(db, 2097, 1500);
    run(2085);

    EXPECT_EQ(questRows(2096) + questRows(2097), 0);
    EXPECT_EQ(intRows("SELECT missionGoalType, missionGoalId, contactId FROM GameContact WHERE _id = " + n(id) + ";"),
              (std::vector<std::vector<int>>{{0, 0, 38}}));
    EXPECT_GT(column(id, "influenceScore"), 30);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlock;"), 0);
    // Zone 500 had a rumour of type 7 until turn 1400; it ends with one row of type 1, like zone
    // 100. Turn 1562 is 1000 + 562.
    EXPECT_EQ(intRows("SELECT mapZoneId, rumorType, characterKnows, turnStarted, turnEnding FROM RumorZone ORDER BY "
                      "mapZoneId;"),
              (std::vector<std::vector<int>>{{100, 1, 1, 1000, 1562}, {500, 1, 1, 1000, 1562}}))
        << "the old rumour gave way";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameZoneEcon;"), 0);
}

TEST_F(ArcTwoZonesTest, AbandoningClearsTheGoal)
{
    const int id = arcContact();
    run(2080);
    mission(2084, id);
    // Run 2080 does not open 2096, so it is added by hand to show that 2089 clears this one as
    // well.
    gamedb::setQuestState(db, 2096, 3000);
    run(2089);
    EXPECT_EQ(column(id, "missionGoalType"), 0);
    EXPECT_EQ(column(id, "missionGoalId"), 0);
    EXPECT_EQ(missionRows(2084), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM QuestState;"), 0);
}

TEST_F(ArcTwoZonesTest, AMissingContactOrZoneIsSkippedWithALogLine)
{
    // A stored id without a row gets past the check for a missing state and fails at the contact
    // read instead.
    db.insertGameState(2083, 4242);
    gamedb::setQuestState(db, 2096, 1500);
    EXPECT_NE(runLogged(2080).find("contact 4242 does not exist"), std::string::npos);
    EXPECT_EQ(questRows(2097), 0);
    EXPECT_NE(runLogged(2085).find("contact 4242 does not exist"), std::string::npos);
    EXPECT_EQ(questRows(2096), 0) << "the quest states go before the contact is read";

    // The state naming 4242 goes first, so that the contact made next is the one 2085 reads.
    db.deleteGameState(2083);
    arcContact();
    db.insertGameState(2092, 888);
    EXPECT_NE(runLogged(2085).find("zone 888 does not exist"), std::string::npos);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorZone;"), 0);
}

}  // namespace
