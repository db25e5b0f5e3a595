/*
 * Plays the post codes of one story thread, from meeting its contacts to its endings, and checks
 * the rows, links and generated missions they produce. run gives true for a code the arc carries
 * out, even if it finds nothing to change, so a true result is paired with checks on the data.
 * Several codes read what earlier ones or the test have stored, such as a contact, a zone or
 * region in a game state, or pending fights. Missions are built from the top down, as a segment
 * needs the mission's id and a step needs both. Drawn values are checked as ranges.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/storyengine/LateArcFixture.h"
#include "base/SGArray.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "rules/KVRandom.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// The ship lies in zone 110 (faction 3); zone 114 is of faction 1, zone 112
// of none, and zones 115, 116 and 117 carry the story ids 13023, 13016 and
// 6202.
class ArcThreeEndingsTest : public storytest::LateArcTest {
protected:
    void SetUp() override
    {
        LateArcTest::SetUp();
        zone(114, 101, 1, 1);
        zone(115, 101, 1, 3, 13023);
        zone(116, 101, 1, 3, 13016);
        zone(117, 101, 1, 3, 6202);
        // Fixes the starting point of the random draws, so a run of the tests can be repeated with
        // the same results.
        setRandomState(9);
        host.nextMissionId = 77;
    }
    // known is a piece of SQL put straight after the WHERE condition, so it has to begin with "
    // AND". The traits come back in row id order, which lets the tests compare whole lists, order
    // included.
    std::vector<int> traitsOf(int contactRowId, const std::string& known = "")
    {
        std::vector<int> traits;
        for (const auto& row : intRows("SELECT traitId FROM GameContactTrait WHERE gameContactId = " + n(contactRowId) +
                                       known + " ORDER BY _id;")) {
            traits.push_back(row[0]);
        }
        return traits;
    }
    KVStorySteps& steps() { return arcs->steps(); }
    void pendingFight() { exec("INSERT INTO GameCombatPending (combatType) VALUES (1);"); }
    // A mission of the type starting in zone 110, with a step of the
    // payment, visibility and marked action in a new segment of the type.
    int missionOfType(int missionType)
    {
        exec("INSERT INTO GameMission (missionType, acceptState, mapZoneStartId) VALUES (" + n(missionType) +
             ", 1, 110);");
        // The id has to be taken before another insert replaces it; segment and step store it as
        // their missionId.
        return static_cast<int>(db.getDb()->lastRowId());
    }
    int segment(int missionId, int segmentType)
    {
        exec("INSERT INTO GameMissionSegment (missionId, segmentTypeId) VALUES (" + n(missionId) + ", " +
             n(segmentType) + ");");
        return static_cast<int>(db.getDb()->lastRowId());
    }
    // In knows, -1 stands for a step not yet revealed, while 1 and 2 count as revealed when
    // missions are paid out. An actionId of 0 leaves the step unmarked, and the ending test
    // filters such steps out with missionActionId > 0.
    int step(int missionId, int segmentId, int payment, int knows, int actionId = 0)
    {
        exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, payment, characterKnows, missionActionId, "
             "mapZoneId) VALUES (" + n(missionId) + ", " + n(segmentId) + ", " + n(payment) + ", " + n(knows) + ", " +
             n(actionId) + ", 110);");
        return static_cast<int>(db.getDb()->lastRowId());
    }
};

// The four contacts of the thread: a fixed faction for the first, the ship's
// zone's faction for the others with the faction below as trait and network;
// each once, three of them with their scripted mission.
TEST_F(ArcThreeEndingsTest, ContactsAreMetInTheShipsZoneOnce)
{
    // A mission of 0 means that the code generates none. network is the second half of the last
    // link recorded by the host, next to the contact's row id.
    struct Case {
        int code;
        int storyId;
        int type;
        int rep;
        int faction;
        std::vector<int> traits;
        int network;
        int mission;
    };
    // The zone's faction 3 gives 3 - 1 = 2 as last trait and as network in the lower three rows.
    // The first row does not follow that sum: its fixed faction 9 goes with 7 in both places.
    const Case cases[] = {
        {9005, 9003, 78, 28, 9, {59, 45, 41, 7}, 7, 0},
        {9007, 9006, 46, 12, 3, {53, 45, 41, 2}, 2, 9008},
        {9009, 9009, 7, 2, 3, {57, 34, 52, 2}, 2, 9010},
        {9012, 9012, 47, 6, 3, {49, 45, 22, 2}, 2, 9013},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The host keeps adding to this list, and the check below compares all of it, so a mission
        // from the case before would make it fail.
        host.missionsGenerated.clear();
        EXPECT_TRUE(run(c.code));
        const int id = storyContact(c.storyId);
        ASSERT_NE(id, 0);
        EXPECT_EQ(intRows("SELECT contactId, contactRep, characterKnows, faceId, factionId, mapZoneId, createdTurn "
                          "FROM GameContact WHERE _id = " + n(id) + ";"),
                  (std::vector<std::vector<int>>{{c.type, c.rep, 1, c.storyId, c.faction, 110, 1000}}));
        EXPECT_EQ(traitsOf(id), c.traits);
        EXPECT_EQ(host.links.back(), std::make_pair(id, c.network));
        if (c.mission != 0) {
            EXPECT_EQ(host.missionsGenerated, (std::vector<std::pair<int, int>>{{c.mission, id}}));
        } else {
            EXPECT_TRUE(host.missionsGenerated.empty());
        }
        // A repeated meeting is still reported as carried out, though it adds no contact.
        EXPECT_TRUE(run(c.code));
        EXPECT_EQ(count("GameContact", "storyContactId = " + n(c.storyId)), 1);
    }
    EXPECT_EQ(count("GameMission"), 0) << "the generated missions are left unaccepted to the generator";
}

// Faction 1 gives the faction below 0, faction 0 gives -1: both the trait
// and the network take them as they are.
TEST_F(ArcThreeEndingsTest, TheFactionBelowOneOrNoneIsWrittenAsItIs)
{
    landAt(114);
    ASSERT_TRUE(run(9007));
    const int first = storyContact(9006);
    EXPECT_EQ(traitsOf(first), (std::vector<int>{53, 45, 41, 0}));
    EXPECT_EQ(host.links.back(), std::make_pair(first, 0));

    landAt(112);
    ASSERT_TRUE(run(9009));
    const int second = storyContact(9009);
    EXPECT_EQ(traitsOf(second), (std::vector<int>{57, 34, 52, -1}));
    EXPECT_EQ(host.links.back(), std::make_pair(second, -1));
}

// Nobody is met while the ship is in no zone; the cache is still stored, in
// zone 0.
TEST_F(ArcThreeEndingsTest, TheShipInNoZoneMeetsNoOneAndStoresTheCacheInZoneZero)
{
    exec("UPDATE map.MapZone SET zoneStoryId = 13023 WHERE _id = 115;");
    landAt(0);
    // Code 9038 is among these although zone 115, where the envoy would arrive, is on the map: the
    // ship being in no zone is enough to keep him away too.
    for (int code : {9005, 9007, 9009, 9012, 9038, 9011}) {
        EXPECT_TRUE(run(code)) << code;
    }
    EXPECT_EQ(count("GameContact") + count("GameBlockContact"), 0);
    EXPECT_TRUE(host.missionsGenerated.empty());
    EXPECT_EQ(intRows("SELECT mapZoneId, cargoTypeId FROM StashCargo;"), (std::vector<std::vector<int>>{{0, 61}}));
}

TEST_F(ArcThreeEndingsTest, TheCacheLiesInTheShipsZone)
{
    ASSERT_TRUE(run(9011));
    const auto rows = intRows("SELECT mapZoneId, cargoTypeId, cargoFactionId, cargoCount, cargoCost, createdTurn "
                              "FROM StashCargo;");
    // An assertion and not an expectation, because the lines below index the first row and must
    // not run on an empty result.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], 110);
    EXPECT_EQ(rows[0][1], 61);
    EXPECT_EQ(rows[0][2], 51);
    // The amount is drawn between 34 and 41, both included; the other columns are fixed.
    EXPECT_GE(rows[0][3], 34);
    EXPECT_LE(rows[0][3], 41);
    EXPECT_EQ(rows[0][4], 0);
    EXPECT_EQ(rows[0][5], 1000);
}

// The envoy arrives at the story zone once; later he joins the crew at a
// level of at least 32, one above a captain of higher level.
TEST_F(ArcThreeEndingsTest, TheEnvoyArrivesThenJoinsTheCrew)
{
    ASSERT_TRUE(run(9038));
    const int id = storyContact(9037);
    ASSERT_NE(id, 0);
    // The envoy stands in story zone 115 and not in zone 110 with the ship, unlike the contacts
    // met by the other codes.
    EXPECT_EQ(intRows("SELECT contactId, contactRep, factionId, mapZoneId, faceId FROM GameContact WHERE _id = " +
                      n(id) + ";"),
              (std::vector<std::vector<int>>{{84, 252, 10, 115, 9037}}));
    EXPECT_EQ(traitsOf(id), (std::vector<int>{43, 65, 28, 42, 3}));
    // Traits 43 and 65 are known on arrival; a size of 2 means that both rows passed the filter.
    EXPECT_EQ(traitsOf(id, " AND characterKnows = 1 AND traitId IN (43, 65)").size(), 2u);
    EXPECT_EQ(host.links.back(), std::make_pair(id, 3));
    EXPECT_EQ(intRows("SELECT blockId, turn FROM GameBlockContact WHERE gameContactId = " + n(id) + ";"),
              (std::vector<std::vector<int>>{{9094, -1}}));
    ASSERT_TRUE(run(9038));
    EXPECT_EQ(count("GameContact"), 1);

    // The level is the greater of 32 and the captain's level plus one: 20 + 1 = 21 gives 32, and
    // 40 + 1 gives 41.
    for (const auto& [captainLevel, joined] : std::vector<std::pair<int, int>>{{20, 32}, {40, 41}}) {
        SCOPED_TRACE(captainLevel);
        // Removes the envoy of the pass before, who would otherwise be found by the same story id.
        // The query below pairs the two tables by equal _id, so they are emptied together.
        exec("DELETE FROM GameCharacter; DELETE FROM Character;");
        captain->setLevel(captainLevel);
        ASSERT_TRUE(run(9036));
        EXPECT_EQ(scalar("SELECT Character.level FROM Character INNER JOIN GameCharacter ON GameCharacter._id = "
                         "Character._id WHERE GameCharacter.storyCharacterId = 9037;"),
                  joined);
    }
}

// Without its story zone the envoy arrives among the contacts of no place
// (zone -1) and later joins with no home zone.
TEST_F(ArcThreeEndingsTest, WithoutItsStoryZoneTheEnvoyArrivesUnplacedAndStillJoins)
{
    // The zone stays on the map but no longer answers to story id 13023, so the lookup comes back
    // empty.
    exec("UPDATE map.MapZone SET zoneStoryId = 0 WHERE _id = 115;");
    ASSERT_TRUE(run(9038));
    const int id = storyContact(9037);
    ASSERT_NE(id, 0);
    EXPECT_EQ(column("mapZoneId", id), -1);
    // The block is attached to the contact and not to a zone, so it is there even when the envoy
    // has no place.
    EXPECT_EQ(count("GameBlockContact", "blockId = 9094 AND gameContactId = " + n(id)), 1);
    ASSERT_TRUE(run(9036));
    EXPECT_EQ(intRows("SELECT homeMapZoneId FROM GameCharacter WHERE storyCharacterId = 9037;"),
              (std::vector<std::vector<int>>{{-1}}));
}

TEST_F(ArcThreeEndingsTest, TheFarZoneAndItsQuadrantAreMarked)
{
    exec("INSERT INTO GameZoneEcon (mapZoneId) VALUES (116);");
    // A row for the ship's own zone, to show that the economy row is dropped for the far zone and
    // not for others.
    exec("INSERT INTO GameZoneEcon (mapZoneId) VALUES (110);");
    quadrant(2, 45, 3);
    // An older rumor for the same region, still running at turn 1000. The check at the end finds a
    // single row of type 9 with ending -1, so the new rumor takes the place of this one.
    exec("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding) VALUES (45, 3, 900, 1200);");
    ASSERT_TRUE(run(9039));
    const auto zoneRumor = intRows("SELECT mapZoneId, rumorType, turnStarted, turnEnding, characterKnows FROM RumorZone;");
    ASSERT_EQ(zoneRumor.size(), 1u);
    EXPECT_EQ(zoneRumor[0][0], 116);
    EXPECT_EQ(zoneRumor[0][1], 23);
    EXPECT_GE(zoneRumor[0][3], 1000 + 5202);
    EXPECT_LE(zoneRumor[0][3], 1000 + 7700);
    EXPECT_EQ(zoneRumor[0][4], 0);
    EXPECT_EQ(count("GameZoneEcon", "mapZoneId = 116"), 0);
    EXPECT_EQ(count("GameZoneEcon", "mapZoneId = 110"), 1);
    EXPECT_EQ(intRows("SELECT regionId, rumorType, turnStarted, turnEnding, characterKnows FROM RumorQuadrant;"),
              (std::vector<std::vector<int>>{{45, 9, 1000, -1, 0}}));
}

// Every pending fight goes; the hull loses 600 but is patched to 100 at
// least, and the type-3 compartments are left half broken.
TEST_F(ArcThreeEndingsTest, PendingFightsAreDroppedAndTheHullPatched)
{
    sg::SGArray* compartments = sg::SGArray::create();
    for (const auto& [id, type] : std::vector<std::pair<int, int>>{{1, 3}, {2, 1}, {3, 3}}) {
        // Each compartment exists as a row and as a model on the ship. The row inserted here
        // carries no type, so the choice of type 3 rests on the models, while the result is read
        // from the table.
        exec("INSERT INTO ShipDeckCompartment (_id, gameShipId, componentDamage) VALUES (" + n(id) + ", 1, 5);");
        KVEShipDeckCompartmentModel* compartment = KVEShipDeckCompartmentModel::create();
        compartment->setId(id);
        compartment->setComponentType(type);
        compartment->setComponentDamage(5);
        compartments->addObject(compartment);
    }
    host.ship->setCompartments(compartments);
    // Hull and fuel start at 0 in the table, so the values read back later must have been saved
    // from the ship's model.
    exec("INSERT INTO GameShip (_id, hull, fuel) VALUES (1, 0, 0);");
    // The new hull is the greater of hull - 600 and 100: 650 leaves 50 and becomes 100, 900 leaves
    // 300, and 40 would fall below zero and becomes 100, more than it was.
    for (const auto& [hull, patched] : std::vector<std::pair<int, int>>{{650, 100}, {900, 300}, {40, 100}}) {
        SCOPED_TRACE(hull);
        pendingFight();
        pendingFight();
        host.ship->getGameShip()->setHull(hull);
        host.ship->getGameShip()->setFuel(12);
        ASSERT_TRUE(run(9042));
        EXPECT_EQ(count("GameCombatPending"), 0);
        EXPECT_EQ(intRows("SELECT hull, fuel FROM GameShip WHERE _id = 1;"),
                  (std::vector<std::vector<int>>{{patched, 12}}));
    }
    // Damage is set to 50, not added: after three runs the type-3 compartments stand at 50, and
    // the type-1 compartment keeps its 5.
    EXPECT_EQ(intRows("SELECT _id, componentDamage FROM ShipDeckCompartment ORDER BY _id;"),
              (std::vector<std::vector<int>>{{1, 50}, {2, 5}, {3, 50}}));
    EXPECT_TRUE(screens.called("hud"));
}

// The revealed steps of every type-9031 mission are paid and the missions
// go with all their rows; the outcome is 101 unless state 9070 is set.
TEST_F(ArcThreeEndingsTest, TheGreatMissionsArePaidOut)
{
    const int first = missionOfType(9031);
    step(first, segment(first, 3), 100, 1);
    step(first, segment(first, 3), 999, -1);
    const int second = missionOfType(9031);
    step(second, segment(second, 3), 250, 2);
    const int other = missionOfType(12);
    step(other, segment(other, 3), 500, 1);
    ASSERT_TRUE(run(9044));
    // The money grows by 100 + 250 = 350 to 5350. The 999 is not paid because its step is not
    // revealed, nor the 500 because its mission is of type 12.
    EXPECT_EQ(gameData->getMoney(), 5350);
    EXPECT_EQ(count("GameMission"), 1);
    EXPECT_EQ(count("GameMissionStep", "missionId IN (" + n(first) + ", " + n(second) + ")"), 0);
    EXPECT_EQ(count("GameMissionSegment", "missionId IN (" + n(first) + ", " + n(second) + ")"), 0);
    EXPECT_EQ(state(9012), 101);

    // Clears the 101 left by the first run, so that a row for 9012 found below could come only
    // from the second.
    exec("DELETE FROM GameState;");
    steps().insertGameState(9070, 1);
    ASSERT_TRUE(run(9044));
    EXPECT_EQ(stateRows(9012), 0);
}

// An ending keeps its marked step with the great payment and drops the
// other two; the first two endings also cut the segments of types 9 and 11
// and every pending fight, the third schedules its own block instead.
TEST_F(ArcThreeEndingsTest, AnEndingKeepsItsMarkedStep)
{
    for (int ending : {13025, 13026}) {
        SCOPED_TRACE(ending);
        // Both passes build the same rows and count them over whole tables, so leftovers of the
        // first would spoil the second.
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM GameMissionStep; "
             "DELETE FROM GameBlockZone; DELETE FROM GameCombatPending; DELETE FROM GameState;");
        // State 9013 holds the zone in which the closing block 9109 is scheduled.
        steps().putGameState(9013, 110);
        const int mission = missionOfType(9031);
        const int ambush = segment(mission, 9);
        step(mission, ambush, 10, 1);
        const int chase = segment(mission, 11);
        step(mission, chase, 10, 1);
        const int marked = segment(mission, 3);
        // The mission now has three segments and five steps. Ending 13025 drops two marked steps
        // and cuts the segments of types 9 and 11 with theirs, leaving one segment and one step.
        // Ending 13026 drops the two marked steps alone, leaving three of each.
        for (int action : {13024, 13025, 13026}) {
            step(mission, marked, 10, 0, action);
        }
        pendingFight();
        ASSERT_TRUE(run(ending));

        // The kept step goes from hidden, 0, to 2, and its payment from 10 to 1240800.
        EXPECT_EQ(intRows("SELECT missionActionId, characterKnows, payment FROM GameMissionStep "
                          "WHERE missionActionId > 0;"),
                  (std::vector<std::vector<int>>{{ending, 2, 1240800}}));
        const bool third = ending == 13026;
        EXPECT_EQ(count("GameMissionSegment"), third ? 3 : 1);
        EXPECT_EQ(count("GameMissionStep"), third ? 3 : 1);
        EXPECT_EQ(count("GameCombatPending"), third ? 1 : 0);
        EXPECT_EQ(intRows("SELECT mapZoneId, turn FROM GameBlockZone WHERE blockId = 9109;"),
                  (std::vector<std::vector<int>>{{110, -10}}));
        // Ending 13026 schedules its block 520 turns after turn 1000, in zone -1; for 13025 the
        // result must be empty.
        EXPECT_EQ(intRows("SELECT mapZoneId, turn FROM GameBlockZone WHERE blockId = 9106;"),
                  third ? (std::vector<std::vector<int>>{{-1, 1520}}) : std::vector<std::vector<int>>{});
    }
}

// Without game state 9013 the closing block is scheduled in zone 0, already
// due.
TEST_F(ArcThreeEndingsTest, AnEndingWithoutItsZoneStateSchedulesTheClosingBlockInZoneZero)
{
    // No mission exists here either, so there is no step to keep, yet the ending is carried out
    // and its closing block scheduled.
    ASSERT_TRUE(run(13024));
    EXPECT_EQ(intRows("SELECT mapZoneId, turn FROM GameBlockZone WHERE blockId = 9109;"),
              (std::vector<std::vector<int>>{{0, -10}}));
}

TEST_F(ArcThreeEndingsTest, BlocksStatesAndTheGathering)
{
    ASSERT_TRUE(run(9001));
    const auto first = intRows("SELECT mapZoneId, turn FROM GameBlockZone WHERE blockId = 9010;");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0][0], -1);
    EXPECT_GE(first[0][1], 1000 + 6161);
    EXPECT_LE(first[0][1], 1000 + 8200);

    // Moving the block to a known turn shows that 9035 counts from the block's own turn: 1200 +
    // 451 to 1200 + 760, not from the current turn 1000.
    exec("UPDATE GameBlockZone SET turn = 1200 WHERE blockId = 9010;");
    ASSERT_TRUE(run(9035));
    const int pushed = scalar("SELECT turn FROM GameBlockZone WHERE blockId = 9010;");
    EXPECT_GE(pushed, 1200 + 451);
    EXPECT_LE(pushed, 1200 + 760);

    ASSERT_TRUE(run(9002));
    // One of the two states is drawn; a count of 1 rules out both none and both.
    EXPECT_EQ(count("GameState", "stateType IN (9005, 9006) AND stateStatus = 1"), 1);

    ASSERT_TRUE(run(9024));
    EXPECT_EQ(count("GameBlock", "blockId = 9034"), 0) << "no region stored yet";
    // The region for block 9034 comes from state 9011. With 7 stored, the same code that did
    // nothing before schedules the block there, 1860 turns after turn 1000.
    steps().putGameState(9011, 7);
    ASSERT_TRUE(run(9024));
    EXPECT_EQ(intRows("SELECT regionId, turn FROM GameBlock WHERE blockId = 9034;"),
              (std::vector<std::vector<int>>{{7, 2860}}));

    ASSERT_TRUE(run(9034));
    EXPECT_EQ(state(9012), 100);

    // The contact waits in zone 110 and is moved to zone 117, which is found by its story id 6202.
    const int waiting = contact(5, 3, 110, 20, 20, 900, 1, 0, 9026);
    ASSERT_TRUE(run(9030));
    EXPECT_EQ(column("mapZoneId", waiting), 117);
    EXPECT_EQ(count("GameContact"), 1) << "an absent contact is skipped";

    // Codes this arc does not take. 13023 and 13027 lie directly on either side of the endings
    // 13024 to 13026, so both limits of that range are covered.
    for (int code : {9000, 9003, 9004, 9006, 9045, 13023, 13027}) {
        EXPECT_FALSE(run(code)) << code;
    }
}

}  // namespace
