/*
 * Checks how two newcomers, story contacts 5003 and 5002, join a feud between a house of the
 * captain's faction and a rival house, and then the duel, the clearing of states and the closing
 * fights. SetUp builds the map and the captain; a test then calls houses to add the contacts and
 * states to set the flags a code reads, before it runs the code. The row ids kept in first and
 * rival are what later checks compare against. Many scores are checked as ranges, since their
 * exact value is left open.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/StoryFixtures.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "rules/KVRandom.h"
#include "storyengine/arcs/KVStoryArcs.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

using storytest::StoryTest;

// The captain of faction 2; the first house (5001) in zone 100, the rival
// house (5004) of faction 5 in zone 200.
class ArcFeudNewcomersTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        // The ship has to exist before the captain is set, because setCaptain is reached through
        // host.ship.
        makeShip(10, 4, 2);
        KVEGameCharacterModel* captain = KVEGameCharacterModel::create();
        captain->setFactionId(2);
        captain->setLevel(6);
        host.ship->setCaptain(captain);
        quadrant(1, 11, 2);
        planet(10, 11, 2, 4);
        planet(20, 11, 5, 3);
        zone(100, 10, 1, 2);
        zone(200, 20, 1, 5);
        // Neither house stands in this zone, so a contact found here can only have got it from a
        // stored state.
        zone(300, 20, 2, 5);
    }
    // Without the rival, the member rival keeps its initial 0, which is no contact row.
    void houses(bool withRival = true)
    {
        first = contact(3, 2, 100, 40, 100, 500, 1, 50, 5001);
        if (withRival) {
            rival = contact(4, 5, 200, 40, 100, 500, 1, 50, 5004);
        }
    }
    // Each number becomes its own row with status 1, and a number given twice makes two rows.
    void states(std::initializer_list<int> types)
    {
        for (int type : types) {
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + n(type) + ", 1);");
        }
    }
    int storyContact(int storyId)
    {
        return scalar("SELECT _id FROM GameContact WHERE storyContactId = " + n(storyId) + ";");
    }
    int column(const std::string& col, int id)
    {
        return scalar("SELECT " + col + " FROM GameContact WHERE _id = " + n(id) + ";");
    }
    std::vector<std::vector<int>> traitsOf(int id)
    {
        return intRows("SELECT traitId, characterKnows FROM GameContactTrait WHERE gameContactId = " + n(id) +
                       " ORDER BY _id;");
    }
    // The two enemy links between the contacts, in both directions.
    void expectSwornEnemies(int id)
    {
        // The comparison yields 1 or 0 in SQLite, so descending order puts the link that starts at
        // the given contact first, whatever the insert order was.
        const auto links = intRows("SELECT gameContactId1, gameContactId2, linkTypeId, characterKnows, createdTurn, "
                                   "linkScore FROM GameContactLink ORDER BY gameContactId1 = " + n(id) + " DESC;");
        ASSERT_EQ(links.size(), 2u);
        // The last column, linkScore, is cut off here because it varies; the loop below checks
        // that it lies between -79 and -70.
        EXPECT_EQ(std::vector<int>(links[0].begin(), links[0].end() - 1), (std::vector<int>{id, rival, 1, 1, 1000}));
        EXPECT_EQ(std::vector<int>(links[1].begin(), links[1].end() - 1), (std::vector<int>{rival, id, 1, 1, 1000}));
        for (const auto& link : links) {
            EXPECT_TRUE(link.back() <= -70 && link.back() >= -79) << link.back();
        }
    }
    // New arcs are built for every call, so nothing held inside them survives from one code to the
    // next; what carries over must lie in the database, the host or the screens.
    void run(int code, int arg = 0) { KVStoryArcs(host, screens).applyArcPostCode(code, arg); }

    int first = 0;
    int rival = 0;
};

TEST_F(ArcFeudNewcomersTest, TheEnvoyArrivesOnceAsTheRivalsSwornEnemy)
{
    houses();
    // These two states raise the envoy's start: reputation 155 to 188 and influence 60 to 68,
    // against 120 and 40 to 44 in the next test, where neither is set.
    states({5348, 5325});
    run(5334);
    run(5334);
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM GameContact WHERE storyContactId = 5003;"), 1);
    const int envoy = storyContact(5003);
    EXPECT_EQ(intRows("SELECT contactId, createdTurn, faceId, characterKnows, factionId, mapZoneId FROM GameContact "
                      "WHERE _id = " + n(envoy) + ";"),
              (std::vector<std::vector<int>>{{52, 1000, 5003, 1, 2, 100}}));
    const int rep = column("contactRep", envoy);
    const int influence = column("influenceScore", envoy);
    EXPECT_TRUE(rep >= 120 + 35 && rep <= 120 + 68) << rep;
    EXPECT_TRUE(influence >= 50 + 10 && influence <= 50 + 18) << influence;
    // The first trait carries the rival's faction number, 5 here; the other three do not depend on
    // the rival.
    EXPECT_EQ(traitsOf(envoy), (std::vector<std::vector<int>>{{5, 1}, {30, 1}, {24, 1}, {48, 1}}));
    EXPECT_EQ(intRows("SELECT blockId, turn FROM GameBlockContact WHERE gameContactId = " + n(envoy) + ";"),
              (std::vector<std::vector<int>>{{5373, -1}}));
    expectSwornEnemies(envoy);
    EXPECT_EQ(host.missionsGenerated, (std::vector<std::pair<int, int>>{{5316, envoy}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMission WHERE acceptState = 0;"), 0) << "left as generated";
}

TEST_F(ArcFeudNewcomersTest, AnEnvoyWhomNoOneHelpedStartsWeaker)
{
    houses();
    run(5334);
    const int envoy = storyContact(5003);
    EXPECT_EQ(column("contactRep", envoy), 120);
    const int influence = column("influenceScore", envoy);
    EXPECT_TRUE(influence >= 50 - 10 && influence <= 50 - 6) << influence;
}

TEST_F(ArcFeudNewcomersTest, TheHeirTakesTheStoredZoneAndItsStandingFromThePast)
{
    houses();
    states({5451, 5006});
    // The status column holds a zone number here instead of a flag, so the heir lands in zone 300
    // and not in zone 100 with the first house.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (5453, 300);");
    run(5410);
    const int heir = storyContact(5002);
    ASSERT_GT(heir, 0);
    EXPECT_EQ(intRows("SELECT contactId, faceId, factionId, mapZoneId FROM GameContact WHERE _id = " + n(heir) + ";"),
              (std::vector<std::vector<int>>{{53, 5002, 2, 300}}));
    const int rep = column("contactRep", heir);
    const int influence = column("influenceScore", heir);
    // On the bases of 120 and 50 this allows a reputation from 171 to 220 and an influence from 66
    // to 80.
    EXPECT_TRUE(rep >= 120 + 51 && rep <= 120 + 100) << rep;
    EXPECT_TRUE(influence >= 50 + 16 && influence <= 50 + 30) << influence;
    EXPECT_EQ(traitsOf(heir), (std::vector<std::vector<int>>{{5, 1}, {36, 1}, {45, 1}, {46, 1}}));
    EXPECT_EQ(scalar("SELECT blockId FROM GameBlockContact WHERE gameContactId = " + n(heir) + ";"), 5407);
    expectSwornEnemies(heir);
    EXPECT_TRUE(host.missionsGenerated.empty());
    // State 5006 is used up by the arrival.
    EXPECT_EQ(stateRows(5006), 0);
}

// With the rival house gone its empty row stands in: the newcomer still takes
// a trait of its faction (0) and the two enemy links name contact -1.
TEST_F(ArcFeudNewcomersTest, WithoutTheRivalHouseTheNewcomerTakesItsEmptyRow)
{
    houses(false);
    const std::vector<std::pair<int, std::vector<int>>> cases = {{5334, {0, 30, 24, 48}}, {5410, {0, 36, 45, 46}}};
    for (const auto& [code, traits] : cases) {
        SCOPED_TRACE(code);
        // Links from the case before would otherwise show up in the full table read below, which
        // expects exactly two rows.
        exec("DELETE FROM GameContactLink;");
        run(code);
        const int newcomer = storyContact(code == 5334 ? 5003 : 5002);
        ASSERT_GT(newcomer, 0);
        std::vector<int> held;
        for (const auto& row : traitsOf(newcomer)) {
            held.push_back(row[0]);
        }
        EXPECT_EQ(held, traits);
        // The host is given 0 for the absent rival while the stored links hold -1, so both numbers
        // are checked.
        EXPECT_EQ(host.links.back(), std::make_pair(newcomer, 0));
        EXPECT_EQ(intRows("SELECT gameContactId1, gameContactId2 FROM GameContactLink ORDER BY _id;"),
                  (std::vector<std::vector<int>>{{newcomer, -1}, {-1, newcomer}}));
    }
}

TEST_F(ArcFeudNewcomersTest, TheDuelTurnsAgainstTheRivalHouse)
{
    houses();
    // Faction 2 is the first side with 3 points and faction 5 the second with 40. The duel adds 61
    // to 70 to the first side, giving 64 to 73, and leaves the second as it was.
    exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2) VALUES (2, 5, 970, -1, 7, 3, 40);");
    run(5335);
    const int score = scalar("SELECT factionScore FROM GameConflict WHERE conflictType = 7;");
    EXPECT_TRUE(score >= 3 + 61 && score <= 3 + 70) << score;
    EXPECT_EQ(scalar("SELECT factionScore2 FROM GameConflict WHERE conflictType = 7;"), 40);
    // The rival began with an influence of 40, set in houses.
    EXPECT_LT(column("influenceScore", rival), 40);
    EXPECT_LE(host.getCharacterRank(5)->getRep(), -200);
}

TEST_F(ArcFeudNewcomersTest, WithoutTheRivalHouseTheDuelChangesNoStanding)
{
    first = contact(3, 2, 100, 40, 100, 500, 1, 50, 5001);
    run(5335);
    // An absent rival reads as faction 0, and that rank must not be touched.
    EXPECT_EQ(host.getCharacterRank(0)->getRep(), 0) << "no rank change for faction 0";
}

TEST_F(ArcFeudNewcomersTest, TheChapterIsClearedAndOneOutcomeDrawn)
{
    houses();
    states({5355});
    run(5310);
    EXPECT_TRUE(host.missionsGenerated.empty()) << "5355 already set";
    exec("DELETE FROM GameState;");
    run(5310);
    // Running the code again must not generate a second mission; the list below holds one entry
    // for both runs.
    run(5310);
    EXPECT_EQ(host.missionsGenerated, (std::vector<std::pair<int, int>>{{5310, first}}));

    // State 5403 goes in twice so that a count of 1 after code 5401 has one meaning: the old rows
    // were removed and a new one written. Adding alone would give 3.
    states({5005, 5006, 5403, 5403});
    exec("INSERT INTO QuestState (stateType, gameTurn) VALUES (5300, 1), (5301, 1), (5400, 1), (5403, 1);");
    run(5332);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM QuestState WHERE stateType IN (5300, 5301);"), 0);
    EXPECT_EQ(stateRows(5005), 0);
    run(5401);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM QuestState;"), 0);
    EXPECT_EQ(stateRows(5006), 0);
    EXPECT_EQ(stateRows(5403), 1) << "one fresh row";

    // Exactly one of the two outcomes must be set for each seed. Which one is left open, and the
    // delete keeps the seeds apart.
    for (int seed = 1; seed <= 6; ++seed) {
        setRandomState(static_cast<uint32_t>(seed));
        exec("DELETE FROM GameState WHERE stateType IN (5342, 5343);");
        run(5333);
        EXPECT_EQ(stateRows(5342) + stateRows(5343), 1);
    }
}

TEST_F(ArcFeudNewcomersTest, TheClosingFightsAreStagedFromTheData)
{
    exec("INSERT INTO GameMission (missionType) VALUES (5400);");
    // The id must be read before the steps are inserted, since each further insert changes
    // lastRowId.
    const int mission = static_cast<int>(db.getDb()->lastRowId());
    // Only the second step may be chosen for code 5414: the first also has win block 5449 but is
    // older, the third is marked -1, and the fourth has win block 7.
    for (const auto& [knows, winBlock] : std::vector<std::pair<int, int>>{{1, 5449}, {0, 5449}, {-1, 5449}, {1, 7}}) {
        exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, mapZoneId, characterKnows, winBlockId) "
             "VALUES (" + n(mission) + ", 1, 100, " + n(knows) + ", " + n(winBlock) + ");");
    }
    const int lastShown = scalar("SELECT _id FROM GameMissionStep WHERE characterKnows = 0;");

    run(5413);
    run(5414);
    // Code 5413 stages its fight with step 0, tied to no mission step, while 5414 names the step
    // it found.
    EXPECT_EQ(intRows("SELECT combatType, missionStepId, combatFactionId, combatTurn, aiType FROM GameCombatPending "
                      "ORDER BY _id;"),
              (std::vector<std::vector<int>>{{2, 0, -1, 1, 3}, {2, lastShown, -1, 1, 3}}));
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT gameCombatPendingId) FROM GameCombatCharacter;"), 2)
        << "an opposing crew for each fight";
    // The second number is the running total, so two fights report 1 and then 2.
    EXPECT_EQ(host.scores, (std::vector<std::pair<int, int>>{{19, 1}, {19, 2}}));
}

// A crew-fight row missing from the data still stages a pending combat (an
// empty one) for the combat router to meet.
TEST_F(ArcFeudNewcomersTest, AFightWithoutItsDataRowIsStagedEmpty)
{
    // The step is called directly, because no data row 9999 can be reached through the codes used
    // above.
    KVStorySteps steps(host);
    const int pending = steps.stageCrewFight(9999, 0);
    EXPECT_GT(pending, 0);
    // Combat type 2 and turn 1 are written in any case; the faction, crew type and win block fall
    // back to 0 without the data row.
    EXPECT_EQ(intRows("SELECT combatType, combatFactionId, combatTurn, aiType, winBlockId FROM GameCombatPending;"),
              (std::vector<std::vector<int>>{{2, 0, 1, 0, 0}}));
}

}  // namespace
