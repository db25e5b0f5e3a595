/*
 * Tests the 8000 codes, in which passengers come aboard and a plague spreads over zones, planets
 * and the crew. Codes 8010 and 8007 create the two passengers as story contacts; 8011 later
 * strikes the zone stored with the first of them, and 8012 the planet under the ship. Code 8025
 * spreads the plague to random zones, and 8005 does the same after trying to infect a crew member.
 * The tests place rumours and GameZoneEcon rows beforehand, since a plague shows itself by
 * replacing the one and deleting the other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Classes/storyengine/LateArcFixture.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "rules/KVRandom.h"

namespace {

class ArcPlagueTest : public storytest::LateArcTest {
protected:
    // Zone 113 is added as a zone of faction 9, which the passenger test needs to show the
    // neighbour faction wrapping round to 1. The fixed seed makes the random steps repeatable.
    void SetUp() override
    {
        LateArcTest::SetUp();
        zone(113, 101, 1, 9);
        setRandomState(5);
    }
    // The row holds nothing but the zone id. It serves as a marker: if it is gone after a run, the
    // plague has struck that zone.
    void econ(int zoneId) { exec("INSERT INTO GameZoneEcon (mapZoneId) VALUES (" + n(zoneId) + ");"); }
    int econRows(int zoneId) { return count("GameZoneEcon", "mapZoneId = " + n(zoneId)); }
    // Only the trait ids are returned, in the order they were inserted, which the passenger test
    // relies on when it takes the last one as the neighbour faction.
    std::vector<int> traitsOf(int contactRowId)
    {
        std::vector<int> traits;
        for (const auto& row : intRows("SELECT traitId FROM GameContactTrait WHERE gameContactId = " + n(contactRowId) +
                                       " ORDER BY _id;")) {
            traits.push_back(row[0]);
        }
        return traits;
    }
    // A crew member of the ship figure with that many traits in the save.
    KVEGameCharacterModel* crewMember(int gameCharacterId, int traits)
    {
        // The model is stored in the crew dictionary under its character id, so a test can fetch
        // it again by that key. The traits go into the database alone; the model's own list is not
        // filled here.
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setGameCharacterId(gameCharacterId);
        member->setId(gameCharacterId);
        host.ship->getCrew()->setObject(member, gameCharacterId);
        for (int trait = 1; trait <= traits; ++trait) {
            exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
                 n(gameCharacterId) + ", " + n(trait) + ", 1);");
        }
        return member;
    }
};

// The passengers are met once, in the zone where the ship lies, with the
// faction next to their own as a trait and in the network (9 wraps to 1).
TEST_F(ArcPlagueTest, PassengersAreMetOnceWithTheNeighbourFaction)
{
    struct Case {
        int code;
        int zoneId;
        int faction;
        int type;
        int rep;
        int face;
        std::vector<int> traits;
        int goalType;
        int goalId;
    };
    // In zone 113 the faction is 9, so the last trait is 1; in zone 110 it is 3, so the last trait
    // is 4.
    const Case cases[] = {
        {8010, 113, 9, 12, 32, 71, {34, 49, 50, 1}, 0, 0},
        {8007, 110, 3, 19, 5, 8007, {35, 33, 50, 4}, 4, 8014},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        landAt(c.zoneId);
        EXPECT_TRUE(run(c.code));
        const int id = storyContact(c.code);
        ASSERT_NE(id, 0);
        EXPECT_EQ(intRows("SELECT contactId, contactRep, characterKnows, faceId, mapZoneId, createdTurn, "
                          "missionGoalType, missionGoalId FROM GameContact WHERE _id = " + n(id) + ";"),
                  (std::vector<std::vector<int>>{{c.type, c.rep, 1, c.face, c.zoneId, 1000, c.goalType, c.goalId}}));
        EXPECT_EQ(column("factionId", id), c.faction);
        EXPECT_GT(column("influenceScore", id), 0);
        EXPECT_EQ(traitsOf(id), c.traits);
        // The network link must join the new contact to the same faction id that was stored as the
        // last trait.
        EXPECT_EQ(host.links.back(), std::make_pair(id, c.traits.back()));

        EXPECT_TRUE(run(c.code));
        EXPECT_EQ(count("GameContact", "storyContactId = " + n(c.code)), 1) << "a passenger is met once";
        // A second run must not add traits to the existing passenger either, so the count stays at
        // four.
        EXPECT_EQ(traitsOf(id).size(), 4u);
    }
}

TEST_F(ArcPlagueTest, TheSecondPassengerBringsHerBlocksAndTheAftermath)
{
    ASSERT_TRUE(run(8007));
    const int id = storyContact(8007);
    EXPECT_EQ(intRows("SELECT blockId, turn FROM GameBlockContact WHERE gameContactId = " + n(id) + ";"),
              (std::vector<std::vector<int>>{{8025, -1}}));
    EXPECT_EQ(intRows("SELECT mapZoneId, turn FROM GameBlockZone WHERE blockId = 8054;"),
              (std::vector<std::vector<int>>{{110, -1}}));
    const auto aftermath = intRows("SELECT mapZoneId, turn FROM GameBlockZone WHERE blockId = 8021;");
    ASSERT_EQ(aftermath.size(), 1u);
    // The aftermath is tied to no zone yet, hence -1, and falls due 4161 to 5200 turns after turn
    // 1000.
    EXPECT_EQ(aftermath[0][0], -1);
    EXPECT_GE(aftermath[0][1], 1000 + 4161);
    EXPECT_LE(aftermath[0][1], 1000 + 5200);
}

// Without a zone under the ship the passengers, the local contact and the
// doctor's leave do nothing.
TEST_F(ArcPlagueTest, TheShipInNoZoneMeetsNoOne)
{
    // A doctor is placed in zone 110 so that code 8004 would have something to remove if it acted
    // without a zone under the ship.
    exec("INSERT INTO GameZoneState (mapZoneId, zoneDoctor) VALUES (110, 1);");
    landAt(0);
    for (int code : {8003, 8004, 8007, 8010, 8022}) {
        EXPECT_TRUE(run(code)) << code;
    }
    EXPECT_EQ(count("GameContact"), 0);
    EXPECT_EQ(count("GameBlockZone") + count("GameBlockContact"), 0);
    EXPECT_TRUE(host.contactsCreated.empty());
    EXPECT_EQ(scalar("SELECT zoneDoctor FROM GameZoneState WHERE mapZoneId = 110;"), 1);
}

TEST_F(ArcPlagueTest, TheOutbreakStrikesTheZoneWhereThePassengerWasSetDown)
{
    // With no passenger in the table the code still counts as handled, but it writes neither
    // rumour nor log entry.
    EXPECT_TRUE(run(8011));
    EXPECT_EQ(count("RumorZone") + count("SystemLog"), 0) << "no passenger, no outbreak";

    ASSERT_TRUE(run(8010));
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) "
         "VALUES (110, 3, 900, 1100, 0);");
    econ(110);
    econ(112);
    // The ship moves on to zone 112 before the outbreak. The rumour must still land on 110, the
    // zone kept with the contact, and 112 must keep its economy row.
    landAt(112);
    ASSERT_TRUE(run(8011));
    const auto rumors = intRows("SELECT rumorType, turnStarted, turnEnding, characterKnows FROM RumorZone "
                                "WHERE mapZoneId = 110;");
    ASSERT_EQ(rumors.size(), 1u) << "the old rumour gives way";
    EXPECT_EQ(rumors[0][0], 16);
    EXPECT_EQ(rumors[0][1], 1000);
    // The outbreak lasts between 502 and 1200 turns, so from turn 1000 it ends between 1502 and
    // 2200.
    EXPECT_GE(rumors[0][2], 1502);
    EXPECT_LE(rumors[0][2], 2200);
    EXPECT_EQ(rumors[0][3], 1);
    EXPECT_EQ(econRows(110), 0);
    EXPECT_EQ(econRows(112), 1);
    EXPECT_EQ(count("SystemLog", "entryTypeId = 8 AND regionId = -1 AND gameTurn = 1000 AND logEntry LIKE "
                                 "'An outbreak of the crimson pox has exploded on Zone 110.%'"),
              1);
}

TEST_F(ArcPlagueTest, ThePlagueReachesTheShipsWorld)
{
    // An older rumour of type 2 is put on the planet first, so that the single row of type 7 below
    // shows a replacement and not an addition.
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) "
         "VALUES (101, 2, 900, 1100, 0);");
    econ(110);
    ASSERT_TRUE(run(8012));
    EXPECT_EQ(intRows("SELECT rumorType, characterKnows FROM RumorPlanet WHERE mapPlanetId = 101;"),
              (std::vector<std::vector<int>>{{7, 1}}));
    EXPECT_EQ(econRows(110), 0);
    EXPECT_EQ(zoneBlockRows(8021), 1);

    // With no zone there is no planet to strike, so the rumour count stays at one. The aftermath
    // does not need a zone, and a second row of block 8021 joins the first.
    landAt(0);
    ASSERT_TRUE(run(8012));
    EXPECT_EQ(count("RumorPlanet"), 1);
    EXPECT_EQ(zoneBlockRows(8021), 2) << "in no zone only the aftermath is scheduled";
}

// Two zones free of rumours take the plague; a zone of type 9 never does,
// and when every zone has a rumour ten tries change nothing.
TEST_F(ArcPlagueTest, ThePlagueSpreadsToAtMostTwoFreeZones)
{
    for (int zoneId : {110, 111, 112, 113}) {
        econ(zoneId);
    }
    ASSERT_TRUE(run(8025));
    const auto struck = intRows("SELECT mapZoneId, rumorType, characterKnows FROM RumorZone ORDER BY mapZoneId;");
    // The choice is random, so the number struck may be one or two, and the loop checks whichever
    // zones were hit.
    EXPECT_GE(struck.size(), 1u);
    EXPECT_LE(struck.size(), 2u);
    for (const auto& row : struck) {
        EXPECT_NE(row[0], 111);
        EXPECT_EQ(row[1], 15);
        // These rumours start out unknown to the captain, unlike those of codes 8011 and 8012,
        // which are known at once.
        EXPECT_EQ(row[2], 0);
        EXPECT_EQ(econRows(row[0]), 0);
    }
    EXPECT_EQ(econRows(111), 1);

    exec("DELETE FROM RumorZone;");
    // Zone 111 is left without a rumour on purpose: it is then the one zone free of them, and it
    // must still be passed over because of its type.
    for (int zoneId : {110, 112, 113}) {
        exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding) VALUES (" + n(zoneId) +
             ", 2, 900, 1100);");
        econ(zoneId);
    }
    // Counted only now, because the zones spared in the first run still have their old economy row
    // beside the new one. The total is therefore not a fixed number.
    const int econBefore = count("GameZoneEcon");
    ASSERT_TRUE(run(8025));
    EXPECT_EQ(count("RumorZone"), 3);
    EXPECT_EQ(count("GameZoneEcon"), econBefore);
}

// A member of five traits or more takes the hidden sickness; the plague
// spreads in either case.
TEST_F(ArcPlagueTest, TheSicknessTakesAMemberOfFiveTraits)
{
    // Five traits is the lowest number that lets the sickness in; the second half uses four to
    // check the other side of the limit.
    KVEGameCharacterModel* member = crewMember(2, 5);
    ASSERT_TRUE(run(8005));
    EXPECT_EQ(intRows("SELECT characterKnows FROM GameCharacterTrait WHERE gameCharacterId = 2 AND traitId = 180;"),
              (std::vector<std::vector<int>>{{0}}));
    ASSERT_NE(member->getTraits(), nullptr);
    // The sickness must reach the model as well as the database: five traits read from the save
    // and the new one make six.
    EXPECT_EQ(member->getTraits()->count(), 6u);
    EXPECT_GE(count("RumorZone", "rumorType = 15"), 1);

    // Rumours and crew are both cleared, so that the later checks can only be met by the second
    // run and member 3 is alone aboard.
    exec("DELETE FROM RumorZone;");
    host.ship->getCrew()->removeAllObjects();
    crewMember(3, 4);
    ASSERT_TRUE(run(8005));
    EXPECT_EQ(count("GameCharacterTrait", "gameCharacterId = 3 AND traitId = 180"), 0);
    EXPECT_GE(count("RumorZone", "rumorType = 15"), 1);
}

// The exposed member is the ship's officer roll: with one officer among
// deckhands it is always the officer, for one draw of the game's generator;
// with no officer aboard any member may be exposed, and the game's generator
// is not touched (the pick falls to the crew dictionary's own).
TEST_F(ArcPlagueTest, ExposureFallsOnTheShipsRolledOfficer)
{
    for (int id : {4, 5, 6}) {
        // Member 5 gets crew type 2 and is the one officer; members 4 and 6 get type 3.
        crewMember(id, 0)->setCrewTypeId(id == 5 ? 2 : 3);
    }
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        host.traitDrifts.clear();
        setRandomState(seed);
        // One number is drawn by hand to learn what state the generator has after a single draw.
        // The seed is then set again, and the run must end in that same state, which shows it drew
        // exactly once.
        nextRandomValue();
        const uint32_t afterOneDraw = getRandomState();
        setRandomState(seed);
        ASSERT_TRUE(run(8013));
        EXPECT_EQ(host.traitDrifts, (std::vector<std::vector<int>>{{5, 100, 0}}));
        EXPECT_EQ(getRandomState(), afterOneDraw);
    }

    // The dictionary hands back a plain object, so a cast is needed to reach the crew type. Once
    // member 5 is changed to type 3, no officer is left.
    static_cast<KVEGameCharacterModel*>(host.ship->getCrew()->objectForKey(5))->setCrewTypeId(3);
    host.traitDrifts.clear();
    setRandomState(9);
    ASSERT_TRUE(run(8013));
    ASSERT_EQ(host.traitDrifts.size(), 1u);
    EXPECT_NE(host.traitDrifts[0][0], 0);
    // Without a draw the state is still the seed that was set, 9.
    EXPECT_EQ(getRandomState(), 9u);
}

TEST_F(ArcPlagueTest, StatesDoctorExposureAndTheLocalContact)
{
    ASSERT_TRUE(run(8001));
    // One of the three states is chosen at random, so the test asks for exactly one of them; the
    // next check makes sure nothing else was set.
    EXPECT_EQ(count("GameState", "stateType IN (8005, 8006, 8007) AND stateStatus = 1"), 1);
    EXPECT_EQ(count("GameState"), 1);

    // Both zones have a doctor, but the ship lies in zone 110, so only that one may leave.
    exec("INSERT INTO GameZoneState (mapZoneId, zoneDoctor) VALUES (110, 1);");
    exec("INSERT INTO GameZoneState (mapZoneId, zoneDoctor) VALUES (112, 1);");
    ASSERT_TRUE(run(8004));
    EXPECT_EQ(intRows("SELECT mapZoneId, zoneDoctor FROM GameZoneState ORDER BY mapZoneId;"),
              (std::vector<std::vector<int>>{{110, 0}, {112, 1}}));

    ASSERT_TRUE(run(8013));
    // This test puts no one aboard, and the exposure is then passed to the host for member 0.
    EXPECT_EQ(host.traitDrifts, (std::vector<std::vector<int>>{{0, 100, 0}}));

    // The stand-in's next new contact, as the contact maker would write it.
    exec("INSERT INTO GameContact (_id, contactId, factionId, mapZoneId, characterKnows, storyContactId) VALUES (" +
         n(host.nextContactId) + ", 19, 3, 110, 0, 0);");
    // The id is read before the run, so the check still finds this row if the host moves on to
    // another id.
    const int made = host.nextContactId;
    ASSERT_TRUE(run(8022));
    EXPECT_EQ(host.contactsCreated, (std::vector<std::vector<int>>{{19, 3, 110}}));
    EXPECT_EQ(column("characterKnows", made), 1);

    for (int code : {8000, 8002, 8006, 8008, 8009, 8026}) {
        EXPECT_FALSE(run(code)) << code;
    }
}

}  // namespace
