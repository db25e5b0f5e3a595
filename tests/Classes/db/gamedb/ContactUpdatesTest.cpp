/*
 * Checks the statements that change or remove contacts: the full write-back of a model, influence
 * changes by zone, planet, region or faction, the reputation penalty and the removal with its
 * links. Most checks look at the outcome twice, once through the readers and once by plain SQL,
 * because the readers hold influence within a range and so can hide what the row really stores.
 * The returned number of changed rows is part of what callers get, and 0 means that nothing
 * matched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/db/gamedb/ContactFixtures.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/world/KVEGameContactModel.h"

using namespace gamedbtest;

namespace {

class ContactUpdatesTest : public ContactWorldTest {
protected:
    // Reads the column itself and so passes by the range that the model readers apply. Without it
    // a stored 103 could not be told from 100.
    int storedInfluence(int id) { return scalar("SELECT influenceScore FROM GameContact WHERE _id = " + n(id) + ";"); }
    // The condition is pasted into the statement as it is, and "1" counts the whole table.
    int count(const std::string& table, const std::string& where)
    {
        return scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where + ";");
    }
};

TEST_F(ContactUpdatesTest, WritingBackChangesEveryColumnButTheBirthTurnAndName)
{
    const int id = contact({.name = "Ilsa Vane"});
    KVEGameContactModel* c = gamedb::readGameContact(db, id);
    c->setContactId(kHermit);
    c->setFactionId(4);
    c->setInfluenceScore(55);
    c->setInfluenceScoreMax(70);
    c->setMapZoneId(kFarZone);
    c->setContactRep(-12);
    c->setCharacterKnows(0);
    c->setCharacterWanted(2);
    c->setContactUsedTurn(90);
    c->setMissionGoalId(6);
    c->setMissionGoalType(8);
    c->setStoryContactId(31);
    c->setIsStarred(4);
    c->setContactUsedTurnAlt(95);
    c->setFaceId(17);
    // This value and the name below are set on the model but must not reach the row: the read
    // further down still gets turn 40 and the old name.
    c->setCreatedTurn(999);
    c->setDisplayName("Someone'); DELETE FROM GameContact;--");
    EXPECT_EQ(gamedb::updateGameContact(db, c), 1);

    // Finding the row under story id 31 already proves that the new story id was written. This
    // read takes the contact's own row only, so the changed kind and zone cannot hide it through a
    // join.
    KVEGameContactModel* back = gamedb::readGameContactByStoryId(db, 31);
    EXPECT_EQ(back->getId(), id);
    EXPECT_EQ(back->getContactId(), kHermit);
    EXPECT_EQ(back->getFactionId(), 4);
    EXPECT_EQ(back->getInfluenceScore(), 55);
    EXPECT_EQ(back->getInfluenceScoreMax(), 70);
    EXPECT_EQ(back->getMapZoneId(), kFarZone);
    EXPECT_EQ(back->getContactRep(), -12);
    EXPECT_EQ(back->getCharacterKnows(), 0);
    EXPECT_EQ(back->getCharacterWanted(), 2);
    EXPECT_EQ(back->getContactUsedTurn(), 90);
    EXPECT_EQ(back->getMissionGoalId(), 6);
    EXPECT_EQ(back->getMissionGoalType(), 8);
    EXPECT_EQ(back->getIsStarred(), 4);
    EXPECT_EQ(back->getContactUsedTurnAlt(), 95);
    EXPECT_EQ(back->getFaceId(), 17);
    EXPECT_EQ(back->getCreatedTurn(), 40);
    EXPECT_EQ(back->getDisplayName(), "Ilsa Vane");

    // The model of a missing contact changes nothing.
    KVEGameContactModel* none = gamedb::readGameContact(db, 4242);
    none->setContactRep(50);
    EXPECT_EQ(gamedb::updateGameContact(db, none), 0);
    EXPECT_EQ(count("GameContact", "contactRep = 50"), 0);
}

TEST_F(ContactUpdatesTest, WritingBackStoresTheInfluenceAsTheModelHoldsIt)
{
    // Reading turns 130 and 120 into 100 and 100, and the write-back stores those. A plain read
    // followed by an update can therefore change a row even when no setter was called.
    const int id = contact({.influence = 130, .influenceMax = 120});
    EXPECT_EQ(gamedb::updateGameContact(db, gamedb::readGameContact(db, id)), 1);
    EXPECT_EQ(storedInfluence(id), 100);
    EXPECT_EQ(scalar("SELECT influenceScoreMax FROM GameContact WHERE _id = " + n(id) + ";"), 100);
}

TEST_F(ContactUpdatesTest, InfluenceChangesByScope)
{
    // One change applied to one contact. The stored result and the value read back are separate
    // fields because the reader's range makes them differ.
    struct Case {
        const char* name;
        int stored;
        int amount;
        std::function<int(int amount)> change;
        int expectedStored;
        int expectedRead;
    };
    // Gains by zone, planet and region stop at 100: 98 + 5 would be 103, but 100 is stored. The
    // faction gain stores the 103 and only the reader brings it down to 100. No scope limits a
    // loss, so 3 - 20 stores -17, which reads as -10.
    const std::vector<Case> cases = {
        {"zone gain capped", 98, 5, [&](int a) { return gamedb::updateGameContactInfluenceByZone(db, kPortZone, a); },
         100, 100},
        {"planet gain capped", 98, 5,
         [&](int a) { return gamedb::updateGameContactInfluenceByPlanet(db, kAsterPlanet, a); }, 100, 100},
        {"region gain capped", 98, 5,
         [&](int a) { return gamedb::updateGameContactInfluenceByRegion(db, kHomeRegion, a); }, 100, 100},
        {"faction gain uncapped", 98, 5, [&](int a) { return gamedb::updateGameContactInfluenceByFaction(db, 1, a); },
         103, 100},
        {"zone loss unbounded", 3, -20,
         [&](int a) { return gamedb::updateGameContactInfluenceByZone(db, kPortZone, a); }, -17, -10},
        {"planet loss", 3, -20, [&](int a) { return gamedb::updateGameContactInfluenceByPlanet(db, kAsterPlanet, a); },
         -17, -10},
        {"region loss", 3, -20, [&](int a) { return gamedb::updateGameContactInfluenceByRegion(db, kHomeRegion, a); },
         -17, -10},
        {"faction loss", 3, -20, [&](int a) { return gamedb::updateGameContactInfluenceByFaction(db, 1, a); }, -17,
         -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Contacts of the previous case would match the same scope and push the number of changed
        // rows above 1.
        exec("DELETE FROM GameContact;");
        // The place and faction left at their defaults lie inside all four scopes, so the same
        // contact serves every case.
        const int inside = contact({.influence = c.stored, .influenceMax = 100});
        // Another faction and a zone outside the planet and region under test put this contact
        // beyond each scope. Its 50 must survive every change.
        const int elsewhere = contact({.faction = 2, .zone = kFarZone, .influence = 50});
        EXPECT_EQ(c.change(c.amount), 1);
        EXPECT_EQ(storedInfluence(inside), c.expectedStored);
        EXPECT_EQ(gamedb::readGameContact(db, inside)->getInfluenceScore(), c.expectedRead);
        EXPECT_EQ(storedInfluence(elsewhere), 50);
        EXPECT_EQ(scalar("SELECT influenceScoreMax FROM GameContact WHERE _id = " + n(inside) + ";"), 100);
    }
}

TEST_F(ContactUpdatesTest, ContactsWithoutAPlaceAreOutsideThePlanetAndRegionButNotTheFaction)
{
    // Zone -1 stands for no place at all, while 999 below is a zone id with no row on the map.
    // Both keep the default faction 1.
    const int unplaced = contact({.zone = -1, .influence = 20});
    const int lost = contact({.zone = 999, .influence = 20});
    exec("UPDATE GameContact SET influenceScore = NULL WHERE _id = " + n(lost) + ";");
    EXPECT_EQ(gamedb::updateGameContactInfluenceByPlanet(db, kAsterPlanet, 5), 0);
    EXPECT_EQ(gamedb::updateGameContactInfluenceByRegion(db, kHomeRegion, 5), 0);
    EXPECT_EQ(gamedb::updateGameContactInfluenceByZone(db, kPortZone, 5), 0);
    // The faction is on the contact's own row, so no map row is needed and both contacts match.
    // The one with the NULL influence counts as changed although NULL + 5 is still NULL.
    EXPECT_EQ(gamedb::updateGameContactInfluenceByFaction(db, 1, 5), 2);
    // The zone change compares the contact's own zone id as well, so 999 matches without a map
    // row. The planet and region changes have to go through the map and miss it.
    EXPECT_EQ(gamedb::updateGameContactInfluenceByZone(db, 999, 5), 1);
    // Of the five calls only the faction change reached this contact: 20 + 5 = 25.
    EXPECT_EQ(storedInfluence(unplaced), 25);
    // The scalar helper gives -99 for a NULL, which keeps it apart from the -1 that the model
    // readers give.
    EXPECT_EQ(storedInfluence(lost), -99) << "a NULL influence stays NULL";
    EXPECT_EQ(db.functionCallCount("CCGGameDb::updateGameContactInfluenceByZone"), 2);
}

TEST_F(ContactUpdatesTest, AFailedMissionCostsTenReputation)
{
    const int id = contact({.rep = 4});
    EXPECT_EQ(gamedb::removeGameContactRep(db, id), 1);
    // The penalty is a flat 10 with no stop at zero: 4 becomes -6, then -16. The reader does not
    // hold reputation to the -10 that bounds influence.
    EXPECT_EQ(gamedb::readGameContact(db, id)->getContactRep(), -6);
    EXPECT_EQ(gamedb::removeGameContactRep(db, id), 1);
    EXPECT_EQ(gamedb::readGameContact(db, id)->getContactRep(), -16);
    EXPECT_EQ(gamedb::removeGameContactRep(db, 4242), 0);
    // The call for the missing contact is counted too, though it changed nothing.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::removeGameContactRep"), 3);
}

// A removal takes the contact's links both ways and its row, and nothing
// else: its traits and scheduled blocks stay in the save.
TEST_F(ContactUpdatesTest, RemovingAContactTakesItsLinksAndLeavesItsTraitsAndScheduledBlocks)
{
    const int gone = contact({.name = "Gone"});
    const int other = contact({.name = "Other"});
    const int third = contact({.name = "Third"});
    link(gone, other, 40);
    link(gone, third, -10);
    link(other, gone, 5);
    // This link does not touch the removed contact and is the one that must remain.
    link(other, third, 60);
    exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (" + n(gone) + ", 1, 0), (" +
         n(gone) + ", 2, 1), (" + n(other) + ", 1, 1);");
    exec("INSERT INTO GameBlockContact (gameContactId, blockId, turn) VALUES (" + n(gone) + ", 500, 60), (" +
         n(other) + ", 501, 60);");

    EXPECT_EQ(gamedb::deleteGameContact(db, gone), 4) << "three links and the contact's row";
    EXPECT_EQ(count("GameContact", "_id = " + n(gone)), 0);
    EXPECT_EQ(count("GameContactLink", "gameContactId1 = " + n(gone) + " OR gameContactId2 = " + n(gone)), 0);
    EXPECT_EQ(count("GameContactTrait", "gameContactId = " + n(gone)), 2);
    EXPECT_EQ(count("GameBlockContact", "gameContactId = " + n(gone)), 1);
    // Everything of the other contacts stays.
    EXPECT_EQ(count("GameContactLink", "1"), 1);
    EXPECT_EQ(count("GameContactTrait", "1"), 3);
    EXPECT_EQ(count("GameBlockContact", "1"), 2);
    // With the links and the row gone, a second removal finds nothing and reports 0 instead of
    // failing.
    EXPECT_EQ(gamedb::deleteGameContact(db, gone), 0);
}

TEST_F(ContactUpdatesTest, ARemovalThatFailsHalfWayLeavesEverythingInPlace)
{
    const int id = contact({});
    // This one link makes the successful removal at the end return 2: the link and the contact's
    // row.
    link(id, contact({}), 10);
    exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (" + n(id) + ", 1, 0);");
    exec("INSERT INTO GameBlockContact (gameContactId, blockId, turn) VALUES (" + n(id) + ", 500, 60);");
    // A temporary trigger lives in its own schema, so the table has to be named with main. ABORT
    // undoes the refused statement alone; links deleted earlier in the same call come back only if
    // the call itself undoes them, and that is what the counts below check.
    exec("CREATE TEMP TRIGGER refuse_contact_delete BEFORE DELETE ON main.GameContact BEGIN SELECT "
         "RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(gamedb::deleteGameContact(db, id), CppSQLite3Exception);
    // The trigger must go before the last removal, which would otherwise be refused as well.
    exec("DROP TRIGGER refuse_contact_delete;");
    EXPECT_EQ(count("GameContact", "_id = " + n(id)), 1);
    EXPECT_EQ(count("GameContactLink", "gameContactId1 = " + n(id)), 1);
    EXPECT_EQ(count("GameContactTrait", "gameContactId = " + n(id)), 1);
    EXPECT_EQ(count("GameBlockContact", "gameContactId = " + n(id)), 1);
    // The game's transaction goes on, and the removal succeeds once allowed.
    EXPECT_EQ(gamedb::deleteGameContact(db, id), 2);
}

}  // namespace
