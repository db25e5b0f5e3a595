/*
 * Exercises the turn code that makes, links and removes contacts, starts ship combat and queues
 * map screens. The tests write rows straight into the save, call one method on turns, then read
 * the rows back or look at what the fixture recorded in pushed, screens and trackedTurns. Where a
 * result is random, the generator is seeded, and the test replays the same draws in the same order
 * to work out the answer. Tests that add shipped story data close the open transaction first and
 * open a new one afterwards.
 */
#include <gtest/gtest.h>

#include "Classes/turn/TurnFixture.h"
#include "db/gamedb/Contacts.h"
#include "models/world/KVEGameContactModel.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "support/SGOwnRows.h"

namespace {

class ContactsAndCommandsTest : public turntest::TurnTest {
protected:
    // Takes the lowest contact id in the shipped data, so the rows below refer to a type that
    // exists without fixing its number.
    int kind() { return scalar("SELECT _id FROM data.Contact ORDER BY _id LIMIT 1;"); }
    // Inserts a bare contact in zone 1 and returns its id. Reading MAX(_id) works because the row
    // just added has the highest id in the table.
    int contact(int faction, int knows = 0)
    {
        exec("INSERT INTO GameContact (contactId, factionId, mapZoneId, influenceScore, characterKnows, displayName) "
             "VALUES (" + std::to_string(kind()) + ", " +
             std::to_string(faction) + ", 1, 30, " + std::to_string(knows) + ", 'C');");
        return scalar("SELECT MAX(_id) FROM GameContact;");
    }
};

TEST_F(ContactsAndCommandsTest, ARandomContactOfTypeFiftyFiveServesFactionTwelve)
{
    // The same seed is set again below, so the test can repeat the draws createContact made for
    // the name.
    setRandomState(31);
    const int id = turns->createContact(55, 3, 1, "", 7);
    EXPECT_EQ(intRows("SELECT factionId, contactId, createdTurn, characterKnows, contactRep FROM GameContact WHERE _id = " +
                      std::to_string(id) + ";"),
              (std::vector<std::vector<int>>{{12, 55, 200, 0, 0}}));
    CppSQLite3Query q = db.getDb()->execQuery(("SELECT displayName FROM GameContact WHERE _id = " + std::to_string(id)).c_str());
    const std::string name = q.getStringField(0, "");
    // The name kind 7 is no sex: a coin decides it. Then the family name is
    // drawn, then the given name that leads it.
    setRandomState(31);
    const int sex = coinFlip() ? 1 : 0;
    const std::string family = randomFamilyName(12);
    // The given name is drawn here, after the sex and the family name, although it stands first in
    // the text. Drawing both names inside one expression would leave their order to the compiler.
    EXPECT_EQ(name, std::string(randomHumanName(sex)) + " " + family);
    // A call that brings its own name also adds one row, so the next id follows directly.
    EXPECT_EQ(turns->createContact(55, 3, 1, "Dura Venn", 0), id + 1);
}

TEST_F(ContactsAndCommandsTest, TheOnlyContactOfAFactionMakesNoFriend)
{
    const int lone = contact(6);
    KVEGameContactModel* model = gamedb::readGameContact(db, lone);
    // An id of -1 marks a model that was not filled from the row, so one is built with just the id
    // and faction that the linking is given here.
    if (model->getId() == -1) {
        model = KVEGameContactModel::create();
        model->setId(lone);
        model->setFactionId(6);
    }
    setRandomState(2);
    // Two values are drawn and thrown away to learn the state the generator must be in after two
    // draws. A third draw inside linkRandomContacts would leave a different state.
    nextRandomValue();
    nextRandomValue();
    const uint32_t afterTwoCoinFlips = getRandomState();
    setRandomState(2);
    turns->linkRandomContacts(model, 6);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameContactLink;"), 0) << "every draw returns the contact itself";
    EXPECT_EQ(getRandomState(), afterTwoCoinFlips) << "a link not made draws no score; only the two coin flips remain";

    // The second contact belongs to faction 4, and the calls pass -1 in place of a faction, so it
    // can be picked. Twenty rounds give the link ample chances to be made, and also to be made
    // twice if an existing one went unnoticed.
    const int other = contact(4);
    for (int i = 0; i < 20; ++i) {
        turns->linkRandomContacts(model, -1);
    }
    const auto links = intRows("SELECT gameContactId1, gameContactId2, linkTypeId, characterKnows, createdTurn, linkScore "
                               "FROM GameContactLink;");
    ASSERT_EQ(links.size(), 1u) << "one link from a to b at most";
    EXPECT_EQ(links[0][0], lone);
    EXPECT_EQ(links[0][1], other);
    EXPECT_EQ(links[0][2], 1);
    EXPECT_EQ(links[0][3], 0);
    EXPECT_EQ(links[0][4], 200);
}

TEST_F(ContactsAndCommandsTest, AScriptedContactIsMadeOnce)
{
    // Zone 600 lies on planet 60 in region 1. Its faction 5 is the one the new contact is expected
    // to carry.
    exec("INSERT OR REPLACE INTO map.MapQuadrant (_id, name, regionId, active) VALUES (1, 'Q1', 1, 1);");
    exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name) VALUES (60, 1, 2, 'Hollow');");
    exec("INSERT INTO map.MapZone (_id, name, planetId, zoneType, factionId) VALUES (600, 'Hollow Gate', 60, 1, 5);");
    exec("COMMIT;");
    // The rows share group 55501, and option1 tells them apart. Row 20 gives story contact 7100,
    // face 12 and block 5207, while row 21 gives reputation 15, influence 40 and its maximum 60.
    sgtest::ownSql(*data.getDb(),
                   "INSERT INTO MissionConfig (groupId, option1, option2, option3, option4, option5, option6, name) "
                   "VALUES (55501, 20, 7100, 1, 1, 12, 5207, 'Maro Quill'), (55501, 21, 15, 40, 60, 0, 0, ''), "
                   "(55501, 22, 3, 0, 5, 0, 0, ''), (55501, 23, 0, 0, 0, 0, 0, '');");
    exec("BEGIN;");
    const int id = turns->createScriptedContact(55501, 600);
    ASSERT_GT(id, 0);
    EXPECT_EQ(intRows("SELECT storyContactId, factionId, mapZoneId, contactRep, influenceScore, influenceScoreMax, "
                      "characterKnows, faceId FROM GameContact WHERE _id = " +
                      std::to_string(id) + ";"),
              (std::vector<std::vector<int>>{{7100, 5, 600, 15, 40, 60, 1, 12}}));
    // Row 22 holds 3, 0 and 5 in its trait slots. The zero is an empty slot and writes no row, so
    // two traits remain, in slot order.
    EXPECT_EQ(intRows("SELECT traitId, characterKnows FROM GameContactTrait WHERE gameContactId = " + std::to_string(id) +
                      " ORDER BY _id;"),
              (std::vector<std::vector<int>>{{3, 0}, {5, 0}}));
    EXPECT_EQ(intRows("SELECT blockId, turn FROM GameBlockContact WHERE gameContactId = " + std::to_string(id) + ";"),
              (std::vector<std::vector<int>>{{5207, -1}}));
    // The story contact is in the save by now, so asking again yields -1 instead of a second row.
    EXPECT_EQ(turns->createScriptedContact(55501, 600), -1);
    EXPECT_EQ(turns->createScriptedContact(55501, 9999), -1);
}

TEST_F(ContactsAndCommandsTest, RemovingAContactTakesItsMissionsAndLinks)
{
    const int gone = contact(3);
    const int stays = contact(3);
    // One link runs each way, so the removal has to match the contact in either id column.
    exec("INSERT INTO GameContactLink (gameContactId1, gameContactId2, linkTypeId, linkScore) VALUES (" +
         std::to_string(gone) + ", " + std::to_string(stays) + ", 1, 10), (" + std::to_string(stays) + ", " +
         std::to_string(gone) + ", 1, 10);");
    for (int mission : {801, 802}) {
        exec("INSERT INTO GameMission (_id, contactId) VALUES (" + std::to_string(mission) + ", " + std::to_string(gone) +
             ");");
        exec("INSERT INTO GameMissionStep (missionId) VALUES (" + std::to_string(mission) + ");");
    }
    // Mission 803 belongs to the contact that stays, which shows that the removal goes by contact
    // and does not empty the table.
    exec("INSERT INTO GameMission (_id, contactId) VALUES (803, " + std::to_string(stays) + ");");
    turns->removeContact(gone);
    EXPECT_EQ(intRows("SELECT _id FROM GameMission;"), (std::vector<std::vector<int>>{{803}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionStep;"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameContactLink;"), 0);
    EXPECT_EQ(intRows("SELECT _id FROM GameContact;"), (std::vector<std::vector<int>>{{stays}}));
}

TEST_F(ContactsAndCommandsTest, AShipCombatCostsFuelCountsItsScoresAndCheckpoints)
{
    ASSERT_NE(figure->getEngine(), nullptr);
    figure->getEngine()->setCombatFuelCost(5);
    // The combat costs 5 and the tank holds 3, so the fuel must stop at 0 and not reach -2.
    figure->getGameShip()->setFuel(3);
    const int first = turns->startShipCombat(40, 2, 51, -1, true);
    EXPECT_GT(first, 0);
    EXPECT_EQ(figure->getGameShip()->getFuel(), 0);
    EXPECT_EQ(intRows("SELECT combatType, combatState, combatShipId, combatRange, hostilityIndex, aiType FROM "
                      "GameCombatPending;"),
              (std::vector<std::vector<int>>{{1, -1, 40, 5, 2, 51}}));
    turns->startShipCombat(41, 2, 52, 0, false);
    // Score 15 counts both starts in a single row, while score 34 counts one of them.
    EXPECT_EQ(intRows("SELECT scoreType, scoreValue FROM GameScore ORDER BY scoreType;"),
              (std::vector<std::vector<int>>{{15, 2}, {34, 1}}));
    EXPECT_EQ(trackedTurns.size(), 2u) << "each start checkpoints";
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].type, maptype::kPendingCombat);
    EXPECT_TRUE(turns->hasPendingCombat());
    turns->startPendingCombat(0);
    EXPECT_EQ(screens, std::vector<std::string>{"combat router"});
}

TEST_F(ContactsAndCommandsTest, QueuedScreens)
{
    // The atlas action must carry the current quadrant as its firstId, so a recognisable number is
    // set.
    currentQuadrant = 9;
    turns->queueWorldList();
    turns->queueGalacticMap();
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[0].type, maptype::kAtlas);
    EXPECT_EQ(pushed[0].firstId, 9);
    EXPECT_EQ(pushed[0].thirdId, -1);
    EXPECT_EQ(pushed[1].type, maptype::kGalacticMap);
    EXPECT_EQ(pushed[1].priority, 0);

    // Each case starts at one turn, shifts it and expects the sum, but never less than 2: 5 - 10
    // gives 2, 5 + 3 gives 8 and 100 - 6 gives 94.
    struct Shift {
        int start;
        int amount;
        int expected;
    };
    for (const Shift& s : {Shift{5, -10, 2}, Shift{5, 3, 8}, Shift{100, -6, 94}}) {
        turns->setLandingInterruptTurn(s.start);
        turns->shiftLandingInterruptTurn(s.amount);
        EXPECT_EQ(turns->getLandingInterruptTurn(), s.expected);
    }
}

}  // namespace
