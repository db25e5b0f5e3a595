/*
 * Runs the trooper arc's story codes one after another on a small galaxy and reads back what each
 * leaves in the contact, block, mission, quest and conflict tables, in the ranks, and in the calls
 * the host records. The codes share state through these rows: 303 makes contact 302, 320 makes
 * 301, and later codes look them up by story id. The order of the runs therefore matters within a
 * test, while each test starts from a fresh fixture. Drawn values are pinned by a seed or checked
 * as a range.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/ArcGalaxyFixture.h"
#include "rules/KVRandom.h"

namespace {

class ArcTrooperTest : public arctest::ArcGalaxyTest {
protected:
    // A known mission step in zone 500 whose win block is the one given.
    void knownStep(int missionId, int winBlock)
    {
        exec("INSERT INTO GameMissionStep (missionId, mapZoneId, characterKnows, winBlockId) VALUES (" + n(missionId) +
             ", 500, 1, " + n(winBlock) + ");");
    }
    // Tests both arrange and check through this pointer, so a standing set here is the one the
    // next run changes.
    KVECharacterRankModel* rank(int faction) { return host.getCharacterRank(faction); }
};

TEST_F(ArcTrooperTest, TheRescueRunsFromTheEnvoyToTheTrooperAboard)
{
    // The exact contact values expected below belong to this seed, so a changed order of draws can
    // shift them.
    setRandomState(9);
    run(303);
    ASSERT_EQ(contactRows(302), 1);
    EXPECT_EQ(intRows("SELECT contactId, factionId, mapZoneId, contactRep, influenceScore, influenceScoreMax, "
                      "createdTurn FROM GameContact WHERE storyContactId = 302;"),
              (std::vector<std::vector<int>>{{14, 6, 300, 10, 35, 50, 0}}));
    EXPECT_EQ(traitsOf(302)[0], (std::vector<int>{27, 1}));
    EXPECT_EQ(contactBlockRows(302, contactId(302)), 1);
    EXPECT_EQ(zoneBlockIn(326), 300);

    run(320);
    EXPECT_EQ(contactRows(301), 0) << "the medic is met only where the ship is";
    shipIn(500);
    run(320);
    EXPECT_EQ(intRows("SELECT contactId, mapZoneId, characterKnows, influenceScore FROM GameContact WHERE "
                      "storyContactId = 301;"),
              (std::vector<std::vector<int>>{{15, 500, 0, 26}}));
    EXPECT_EQ(zoneBlockIn(300), 500);
    EXPECT_EQ(contactBlockRows(301, contactId(301)), 1);

    run(304);
    // The block follows the medic's own zone, 500, which is why 320 has to run first. Turn 999
    // lies one behind the galaxy's turn 1000.
    EXPECT_EQ(zoneBlockIn(327), 500);
    EXPECT_EQ(zoneBlockTurn(327), 999);

    const int medic = contactId(301);
    mission(1300);
    // The breakout and the medic's mission, each a mission of its own.
    const int breakout = mission(1304);
    // nextMissionId has to be set before the list is built from it. The list gives the ids in the
    // order 307 asks for them, 1304 first and then 1307, and nextMissionId goes on naming the
    // medic's mission in the checks below.
    host.nextMissionId = mission(1307, medic);
    host.nextMissionIds = {breakout, host.nextMissionId};
    // The step starts hidden at -1, so the 1 read after the run can only come from 307.
    exec("INSERT INTO GameMissionStep (missionId, characterKnows) VALUES (" + n(host.nextMissionId) + ", -1);");
    run(307);
    EXPECT_EQ(missionRows(1300), 0);
    // The second number of each pair is the contact the mission is offered for; the medic is given
    // by row id, not by story id 301.
    EXPECT_EQ(host.missionsGenerated,
              (std::vector<std::pair<int, int>>{{1304, -6100}, {1307, medic}}));
    EXPECT_EQ(scalar("SELECT acceptState FROM GameMission WHERE _id = " + n(host.nextMissionId) + ";"), 0);
    EXPECT_EQ(scalar("SELECT characterKnows FROM GameMissionStep WHERE missionId = " + n(host.nextMissionId) + ";"), 1)
        << "the offered mission's steps are shown";

    run(306);
    // Contact 302 started with 10 and 35 when 303 made it. The influence is checked for its
    // direction only.
    EXPECT_EQ(contactColumn(302, "contactRep"), -1);
    EXPECT_LT(contactColumn(302, "influenceScore"), 35);

    // The trooper comes out where the ship is and joins the crew there.
    rank(2)->setRep(-40);
    // From -40 the standing lands on 20, and the second run takes it from 20 to 40. Both fit a
    // gain of 20 counted from zero when the standing is negative; a flat gain would not give both.
    run(316);
    EXPECT_EQ(rank(2)->getRep(), 20);
    EXPECT_EQ(contactColumn(301, "contactRep"), 30);
    ASSERT_EQ(contactRows(300), 1);
    EXPECT_EQ(intRows("SELECT contactId, factionId, mapZoneId, contactRep, influenceScore, influenceScoreMax FROM "
                      "GameContact WHERE storyContactId = 300;"),
              (std::vector<std::vector<int>>{{46, 2, 500, 100, 20, 20}}));
    EXPECT_EQ(traitsOf(300), (std::vector<std::vector<int>>{{19, 1}, {6, 1}, {27, 1}, {46, 1}}));
    EXPECT_EQ(contactBlockRows(362, contactId(300)), 1);
    EXPECT_EQ(intRows("SELECT gameTurn FROM QuestState WHERE stateType = 302;"),
              (std::vector<std::vector<int>>{{-99}}))
        << "an open quest state, without a turn";

    // The repeat shows which effects add up: the standing and the quest row do, while the contact
    // is not made twice.
    run(316);
    EXPECT_EQ(rank(2)->getRep(), 40);
    EXPECT_EQ(questRows(302), 2) << "inserted beside the older row";
    EXPECT_EQ(contactRows(300), 1);

    // The trooper's home is read from contact 300, so 316 must have placed it in zone 500
    // beforehand.
    run(317);
    EXPECT_EQ(storyCharacterHome(300), 500);
    EXPECT_EQ(db.getDb()->execScalar("SELECT COUNT(*) FROM GameCharacter WHERE displayName = 'Brannic Hale';", 0), 1);
}

TEST_F(ArcTrooperTest, BreakingWithFaction6)
{
    // Two fights wait, but 310 takes away only 356; 357 shows that the deletion is not a general
    // one.
    pending(356);
    pending(357);
    rank(6)->setRep(50);
    rank(6)->setRank(3);
    rank(6)->setEdict(2);
    run(310);
    EXPECT_EQ(pendingRows(356), 0);
    EXPECT_EQ(pendingRows(357), 1);
    // A standing of 50 ends at -120 and the next run takes -120 to -240, so a positive standing
    // counts for nothing before the 120 comes off.
    EXPECT_EQ(rank(6)->getRep(), -120);
    EXPECT_EQ(rank(6)->getRank(), 0);
    EXPECT_EQ(rank(6)->getEdict(), 0);
    run(310);
    EXPECT_EQ(rank(6)->getRep(), -240) << "no pending fight left still resets faction 6";

    rank(6)->setRep(-30);
    mission(1301);
    run(314);
    EXPECT_EQ(rank(6)->getRep(), -130);
    EXPECT_EQ(missionRows(1301), 0);
    EXPECT_EQ(host.missionsGenerated, (std::vector<std::pair<int, int>>{{1306, 0}}))
        << "without the medic the mission is offered for contact 0";
}

TEST_F(ArcTrooperTest, TheWarOfFaction9AndItsAllies)
{
    setRandomState(3);
    const int ally = contact(4, 9, 100, 40, 40, 0, 0, 5, 6100);
    run(312);
    EXPECT_EQ(rank(9)->getRep(), 10);
    EXPECT_EQ(intRows("SELECT characterKnows, contactRep FROM GameContact WHERE _id = " + n(ally) + ";"),
              (std::vector<std::vector<int>>{{1, 25}}));
    // Both blocks count from turn 1000: 370 is due 380 turns later and is tied to no zone (-1),
    // and 371 is due after 120.
    EXPECT_EQ(intRows("SELECT mapZoneId, turn FROM GameBlockZone WHERE blockId = 370;"),
              (std::vector<std::vector<int>>{{-1, 1380}}));
    EXPECT_EQ(regionBlockTurn(371), 1120);

    run(313);
    const auto war = intRows("SELECT factionId, factionId2, conflictType, turnStarted, turnEnding, factionScore, "
                             "factionScore2 FROM GameConflict;");
    // Asserted, not just expected, because the lines below index the first row.
    ASSERT_EQ(war.size(), 1u);
    EXPECT_EQ(war[0][0], 9);
    EXPECT_EQ(war[0][1], 6);
    EXPECT_EQ(war[0][2], 3);
    EXPECT_EQ(war[0][3], 1000);
    // Both ends are inclusive: the war lasts 1025 to 1524 turns, so it ends between 2025 and 2524.
    EXPECT_GE(war[0][4], 1000 + 1025);
    EXPECT_LE(war[0][4], 1000 + 1524);
    EXPECT_GE(war[0][5], 20 + 16);
    EXPECT_LE(war[0][5], 20 + 30);
    EXPECT_GE(war[0][6], 1);
    EXPECT_LE(war[0][6], 10);
    EXPECT_EQ(host.shipsLogEntries, 1);

    rank(2)->setRep(50);
    rank(2)->setEdict(3);
    run(318);
    EXPECT_LT(rank(2)->getRep(), 50);
    EXPECT_EQ(rank(2)->getEdict(), 0);
}

TEST_F(ArcTrooperTest, TheFreedTrooperRidesWithEveryMatchingStep)
{
    setRandomState(4);
    const int missionId = mission(1305);
    // Only two of the four steps should match. The 369 step has another win block, and the last
    // one is inserted by hand because knownStep writes characterKnows as 1 and this one needs -1.
    knownStep(missionId, 368);
    knownStep(missionId, 368);
    knownStep(missionId, 369);
    exec("INSERT INTO GameMissionStep (missionId, mapZoneId, characterKnows, winBlockId) VALUES (" + n(missionId) +
         ", 500, -1, 368);");
    run(319);
    const auto items = intRows("SELECT missionId, itemType, factionId, againstFactionId, legal FROM GameMissionItem;");
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items) {
        // The last column, legal, is a range of 4 to 7, so it is cut off here and checked on its
        // own.
        EXPECT_EQ(std::vector<int>(item.begin(), item.end() - 1), (std::vector<int>{missionId, 2, 2, 6}));
        EXPECT_GE(item[4], 4);
        EXPECT_LE(item[4], 7);
    }
    EXPECT_EQ(db.getDb()->execScalar("SELECT COUNT(*) FROM GameMissionItem WHERE itemName = 'Brannic Hale' AND "
                                     "itemDesc LIKE '%death sentence%';",
                                     0),
              2);
}

// Absent contacts read as empty rows: the medic's block is tied to zone 0
// and the trooper joins with no home on the map; contacts are not placed
// where no zone was picked.
TEST_F(ArcTrooperTest, AbsentContactsReadEmptyAndUnpickedZonesPlaceNoContact)
{
    // Nothing has created a contact yet, so 304, 306 and 317 each meet a missing one.
    run(304);
    EXPECT_EQ(zoneBlockIn(327), 0);
    EXPECT_EQ(zoneBlockTurn(327), 999);
    EXPECT_NE(runLogged(306).find("story contact 302 does not exist"), std::string::npos);
    EXPECT_NE(runLogged(317).find("joins without one"), std::string::npos);
    expectJoinedWithoutAHome(300);

    // This comes after the runs above because it strips the map: 303 and 316 then find no zone,
    // and the final count proves they inserted no half-placed contact.
    exec("DELETE FROM map.MapZone WHERE factionId IN (0, 6);");
    EXPECT_NE(runLogged(303).find("story contact 302 not created"), std::string::npos);
    EXPECT_NE(runLogged(316).find("story contact 300 not created"), std::string::npos);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameContact;"), 0);
}

}  // namespace
