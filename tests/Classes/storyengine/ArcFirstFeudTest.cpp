/*
 * Plays the arc in which an inheritance mission moves from the envoy to the heir, then checks the
 * heir's standing and goals, the news of a bombing and the closing of the arc's threads. SetUp
 * places three contacts, and the tests run codes in story order and read the outcome from the
 * tables and the recording host. Expected turns are offsets from the current turn, 1000. The last
 * test removes the contacts to pin what each code does without them.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/LateArcFixture.h"
#include "rules/KVFactionTexts.h"

namespace {

using storytest::LateArcTest;

// The envoy 6000, the heir 5001 in the ship's zone and the rival 5004 of
// faction 2.
class ArcFirstFeudTest : public LateArcTest {
protected:
    void SetUp() override
    {
        LateArcTest::SetUp();
        envoy = contact(14, 3, 110, 30, 40, 900, 1, 0, 6000);
        // The value 10 before the story id is the heir's starting contactRep, from which the
        // standing checks count down.
        heir = contact(4, 3, 110, 30, 40, 900, 1, 10, 5001);
        rival = contact(12, 2, 112, 30, 40, 900, 1, 0, 5004);
    }
    // The goal is returned as type and id together, so a check cannot pass with only one of them
    // right.
    std::vector<int> goal(int contactRowId)
    {
        return {column("missionGoalType", contactRowId), column("missionGoalId", contactRowId)};
    }
    int questTurn(int type) { return scalar("SELECT gameTurn FROM QuestState WHERE stateType = " + n(type) + ";"); }
    void putState(int type, int value)
    {
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + n(type) + ", " + n(value) + ");");
    }

    int envoy = 0;
    int heir = 0;
    int rival = 0;
};

TEST_F(ArcFirstFeudTest, TheInheritancePassesFromTheEnvoyToTheHeir)
{
    run(5001);
    EXPECT_EQ(host.missionsGenerated, (std::vector<std::pair<int, int>>{{5000, envoy}}));

    const int offered = mission(5000);
    // The host only records a generated mission, so it is given the id of a real row; code 5002
    // can then change that mission and its steps.
    host.nextMissionId = offered;
    run(5002);
    EXPECT_EQ(host.missionsGenerated.back(), (std::pair<int, int>{5000, heir}));
    EXPECT_EQ(scalar("SELECT acceptState FROM GameMission WHERE _id = " + n(offered) + ";"), 0);
    EXPECT_EQ(scalar("SELECT characterKnows FROM GameMissionStep WHERE missionId = " + n(offered) + ";"), 1) << "its steps shown";
    EXPECT_EQ(host.contactsRemoved, std::vector<int>{envoy});
    EXPECT_EQ(host.pathsToZone, std::vector<int>{110});
    EXPECT_EQ(host.navigations, std::vector<bool>{false});
    EXPECT_EQ(host.markRefreshes, 1);

    // The arc is paced over the years.
    run(5005);
    EXPECT_EQ(regionBlockTurn(5017), -1);
    // Block 5016 is set 400 turns ahead and in no fixed zone (-1), while 5063 lies in the heir's
    // zone 110 with turn -1.
    EXPECT_EQ(intRows("SELECT blockId, mapZoneId, turn FROM GameBlockZone ORDER BY _id;"),
              (std::vector<std::vector<int>>{{5016, -1, 1400}, {5063, 110, -1}}));
    run(5008);
    // The block and quest 5003 share one turn, 520 after the current one.
    EXPECT_EQ(regionBlockTurn(5070), 1520);
    EXPECT_EQ(questTurn(5003), 1520);

    run(5019);
    EXPECT_EQ(questTurn(5001), 1520);
    EXPECT_EQ(count("GameMission", "missionType = 5000"), 0);
    EXPECT_EQ(count("GameBlock", "blockId = 5017"), 0);
}

TEST_F(ArcFirstFeudTest, TheHeirsStandingAndGoals)
{
    run(5006, -15);
    EXPECT_EQ(rep(3), -15) << "a plain addition of the argument";
    // The argument reaches both standings: the faction goes from 0 to -15 and the heir from 10 to
    // -5.
    EXPECT_EQ(column("contactRep", heir), -5);

    mission(5001);
    run(5007);
    EXPECT_EQ(count("GameMission"), 0);
    // Code 5007 takes another 10 from the heir, from -5 to -15, and 5009 below takes 20 more.
    EXPECT_EQ(column("contactRep", heir), -15);
    EXPECT_EQ(goal(heir), (std::vector<int>{4, 5010}));
    run(5009);
    EXPECT_EQ(column("contactRep", heir), -35) << "no floor";

    run(5013);
    EXPECT_EQ(goal(heir), (std::vector<int>{4, 5013}));
    run(5014);
    EXPECT_EQ(goal(heir), (std::vector<int>{4, 5014}));
    // Goal 5010 was already set by code 5007; running 5013 and 5014 in between proves that this
    // code writes it again.
    run(5010);
    EXPECT_EQ(goal(heir), (std::vector<int>{4, 5010}));
    EXPECT_EQ(questTurn(5004), 1000 + 3210);
}

TEST_F(ArcFirstFeudTest, TheStationBombingIsGalaxyNews)
{
    // The status is a zone number: the course in pathsToZone below comes from this state, and
    // without it none is plotted.
    putState(5040, 112);
    run(5016);
    EXPECT_EQ(questTurn(5000), 1390);
    EXPECT_EQ(host.pathsToZone, std::vector<int>{112});
    EXPECT_EQ(host.navigations, std::vector<bool>{false});
    // Block 5252 is set 2640 turns ahead, quest 5000 only 390.
    EXPECT_EQ(intRows("SELECT blockId, mapZoneId, turn FROM GameBlockZone;"),
              (std::vector<std::vector<int>>{{5252, -1, 3640}}));
    const auto news = intRows("SELECT entryTypeId, regionId, gameTurn FROM SystemLog;");
    EXPECT_EQ(news, (std::vector<std::vector<int>>{{8, -1, 1000}}));
    CppSQLite3Query row = db.getDb()->execQuery("SELECT logEntry FROM SystemLog;");
    const std::string line = row.getStringField(0);
    // The sentence is checked in pieces: the name of faction 2 comes from the rival contact, the
    // family word from faction 3.
    EXPECT_NE(line.find(factionName(2)), std::string::npos) << line;
    EXPECT_NE(line.find(factionFamilyWord(3)), std::string::npos) << line;
    EXPECT_NE(line.find("has sent shockwaves across the galaxy"), std::string::npos) << line;
}

TEST_F(ArcFirstFeudTest, FlagsFollowAndThreadsClose)
{
    putState(5008, 1);
    run(5015);
    EXPECT_EQ(stateRows(5015), 0);
    EXPECT_EQ(stateRows(5016), 1);
    // State 5008 led to 5016 alone; 5007 is what brings 5015. As 5008 stays set, the second run
    // adds another 5016.
    putState(5007, 1);
    run(5015);
    EXPECT_EQ(stateRows(5015), 1);
    EXPECT_EQ(stateRows(5016), 2) << "each run inserts again";

    exec("INSERT INTO GameBlock (blockId, regionId, turn) VALUES (5000, -1, 2000);");
    exec("INSERT INTO QuestState (stateType, gameTurn) VALUES (5100, 2000);");
    run(5017);
    EXPECT_EQ(count("GameBlock"), 0);
    EXPECT_EQ(count("QuestState"), 0);

    mission(5101);
    mission(5110);
    mission(5000);
    // Code 5021 withdraws missions 5101 and 5110 but must spare 5000, which goes only with code
    // 5003.
    run(5021);
    EXPECT_EQ(intRows("SELECT missionType FROM GameMission;"), (std::vector<std::vector<int>>{{5000}}));
    run(5003);
    EXPECT_EQ(count("GameMission"), 0);

    // The story contact of the captain's faction becomes known.
    const int own = contact(4, 3, 110, 30, 40, 900, 0, 0, 3);
    // The contact above was stored with characterKnows 0, so the 1 below comes from this run.
    run(5020);
    EXPECT_EQ(column("characterKnows", own), 1);
}

// Without its story contacts the arc goes on with their empty rows: the
// missions are made for contact row 0, block 5063 falls in zone 0, and the
// news names the empty row's faction; only the steps that need a place or a
// standing (the course, the heir's reputation) do nothing.
TEST_F(ArcFirstFeudTest, WithoutItsContactsTheArcGoesOnWithTheirEmptyRows)
{
    // The members envoy, heir and rival now hold ids of deleted rows and must not be used in this
    // test.
    exec("DELETE FROM GameContact;");
    run(5001);
    run(5002);
    EXPECT_EQ(host.missionsGenerated, (std::vector<std::pair<int, int>>{{5000, 0}, {5000, 0}}))
        << "both missions made for contact row 0";
    EXPECT_TRUE(host.pathsToZone.empty());
    EXPECT_EQ(host.navigations, std::vector<bool>{false}) << "the travel step runs on the current course";

    run(5005);
    EXPECT_EQ(intRows("SELECT mapZoneId, turn FROM GameBlockZone WHERE blockId = 5063;"),
              (std::vector<std::vector<int>>{{0, -1}}));
    EXPECT_EQ(count("GameBlockZone", "blockId = 5016"), 1);

    run(5006, 20);
    // The argument of 20 is dropped: without the heir even the faction's standing stays at 0.
    EXPECT_EQ(rep(3), 0);

    run(5016);
    EXPECT_EQ(intRows("SELECT entryTypeId, regionId, gameTurn FROM SystemLog;"),
              (std::vector<std::vector<int>>{{8, -1, 1000}}));
    CppSQLite3Query row = db.getDb()->execQuery("SELECT logEntry FROM SystemLog;");
    const std::string line = row.getStringField(0);
    // The rival's place is taken by faction 0, while the family word still belongs to faction 3
    // because it does not come from a contact.
    EXPECT_NE(line.find(factionName(0)), std::string::npos) << line;
    EXPECT_NE(line.find(factionFamilyWord(3)), std::string::npos) << line;
    EXPECT_EQ(host.pathsToZone.size(), 0u) << "game state 5040 absent: no course";
    // One entry comes from code 5002 and one from 5016, so the travel step ran both times although
    // no course was plotted.
    EXPECT_EQ(host.navigations.size(), 2u);
    EXPECT_EQ(count("GameBlockZone", "blockId = 5252"), 1);
}

}  // namespace
