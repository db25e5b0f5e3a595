/*
 * Checks which contacts each reader returns and which columns it fills. The fixture places seven
 * contacts that differ in knowledge, faction, zone and kind, and the tests compare the readers'
 * results with the ids kept from that setup. Readers that join the map and the kinds lose a
 * contact whose zone or kind has no row, whereas the story and unlinked readers take the contact's
 * own row and leave the joined fields at their defaults. Whichever way a contact is read,
 * influence comes back held to the same range.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/db/gamedb/ContactFixtures.h"
#include "db/gamedb/Contacts.h"
#include "models/world/KVEGameContactModel.h"

using namespace gamedbtest;

namespace {

// Contacts placed so that each reader's joins and filters show: known and
// unknown ones in each quadrant, one without a zone, one of a kind that the
// static data lacks and one in a zone missing from the map.
class ContactsTest : public ContactWorldTest {
protected:
    void SetUp() override
    {
        ContactWorldTest::SetUp();
        // Fields not named take the helper's defaults. The tests below read this contact back as a
        // known Broker of faction 1 in zone 11, and the others differ from it by the fields they
        // name.
        known = contact({.name = "Ilsa Vane"});
        unknown = contact({.knows = 0, .name = "Dorn"});
        // Shares the planet and home quadrant with the first two but not their zone, kind or
        // faction, so it shows whether a reader filters by the wider place.
        wildUnknown = contact({.kind = kHermit, .faction = 2, .zone = kWildZone, .knows = 0, .name = "Mott"});
        far = contact({.faction = 2, .zone = kFarZone, .name = "Sel Ardu"});
        drifter = contact({.zone = -1, .storyId = 77, .name = "Drifter"});
        kindless = contact({.kind = 99, .name = "Nobody"});
        lost = contact({.zone = 999, .name = "Lost"});
    }

    // Row ids of the seven contacts, filled in SetUp and used as expected values.
    int known = 0, unknown = 0, wildUnknown = 0, far = 0, drifter = 0, kindless = 0, lost = 0;
};

TEST_F(ContactsTest, KnownContactsCarryTheirPlaceAndKind)
{
    sg::SGArray* list = gamedb::readGameContacts(db);
    // The drifter, the kindless and the lost contact are known as well. They are missing because
    // the joins to zone and kind find no row for them.
    EXPECT_EQ(sortedIds(list), (std::vector<int>{known, far}));
    // The test does not rely on the order of the list: ids are compared sorted, and the wanted
    // contact is looked up by its position.
    KVEGameContactModel* c = at(list, ids<KVEGameContactModel>(list)[0] == known ? 0 : 1);
    EXPECT_EQ(c->getDisplayName(), "Ilsa Vane");
    EXPECT_EQ(c->getName(), "Zone 11");
    EXPECT_EQ(c->getZoneType(), 1);
    EXPECT_EQ(c->getPlanetName(), "Aster");
    EXPECT_EQ(c->getWorldId(), 3);
    EXPECT_EQ(c->getQuadName(), "Home");
    EXPECT_EQ(c->getQuadId(), kHomeQuadrant);
    EXPECT_EQ(c->getTypeName(), "Broker");
    EXPECT_EQ(c->getDescription(), "Sells what others hide");
    EXPECT_EQ(c->getDefaultFaceId(), 7);
    EXPECT_EQ(c->getOfferMission(), 3);
    EXPECT_EQ(c->getOfferBuyRumor(), 1);
    EXPECT_EQ(c->getOfferDiscount(), 4);
    EXPECT_EQ(c->getMinRep(), -5);
    EXPECT_EQ(c->getNotWanted(), 1);
    EXPECT_EQ(c->getPowerLevel(), 2);
    // Only the picks that name it read the kind's base influence.
    EXPECT_EQ(c->getBaseInfluence(), 0);
    EXPECT_EQ(c->getCreatedTurn(), 40);
    EXPECT_EQ(c->getFaceId(), 3);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContacts"), 1);
}

TEST_F(ContactsTest, PlaceReadersFilterByQuadrantPlanetFactionAndKnowledge)
{
    // The read is kept as a function so that the loop can run the same query more than once.
    struct Case {
        const char* name;
        std::function<sg::SGArray*()> read;
        std::vector<int> expected;
    };
    // The last argument of the quadrant and planet readers selects known contacts with 1 and all
    // of them with 0. The faction reader has no such switch and returns known ones. The unlinked
    // reader returns the drifter in zone -1, but not the contact in zone 999, whose zone is merely
    // absent from the map.
    const std::vector<Case> cases = {
        {"home quadrant, known", [&] { return gamedb::readGameContactsByQuadrant(db, kHomeQuadrant, 1); }, {known}},
        {"home quadrant, all",
         [&] { return gamedb::readGameContactsByQuadrant(db, kHomeQuadrant, 0); },
         {known, unknown, wildUnknown}},
        {"far quadrant", [&] { return gamedb::readGameContactsByQuadrant(db, kFarQuadrant, 0); }, {far}},
        {"empty quadrant", [&] { return gamedb::readGameContactsByQuadrant(db, 5, 0); }, {}},
        {"Aster, known", [&] { return gamedb::readGameContactsByPlanet(db, kAsterPlanet, 1); }, {known}},
        {"Aster, all",
         [&] { return gamedb::readGameContactsByPlanet(db, kAsterPlanet, 0); },
         {known, unknown, wildUnknown}},
        {"Boreal", [&] { return gamedb::readGameContactsByPlanet(db, kBorealPlanet, 1); }, {far}},
        {"faction 1 known", [&] { return gamedb::readGameContactsByFaction(db, 1); }, {known}},
        {"faction 2 known", [&] { return gamedb::readGameContactsByFaction(db, 2); }, {far}},
        {"unlinked", [&] { return gamedb::readGameContactsUnlinked(db); }, {drifter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice: a cached statement starts again from its first row.
        for (int round = 0; round < 2; ++round) {
            sg::SGArray* list = c.read();
            ASSERT_NE(list, nullptr);
            // An empty quadrant must give an empty list and not null, which the assertion above
            // makes sure of before the list is used.
            EXPECT_EQ(sortedIds(list), c.expected);
            for (unsigned i = 0; i < list->count(); ++i) {
                EXPECT_EQ(at(list, i)->getZoneType(), 0) << "only the known-contacts list reads the zone type";
            }
        }
    }
    // The four quadrant cases run twice, yet nothing is counted under that reader's name. The
    // other two do count: three planet cases give 6 and two faction cases give 4.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContactsByQuadrant"), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContactsByPlanet"), 6);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContactsByFaction"), 4);
}

TEST_F(ContactsTest, QuadrantReaderFillsThePlaceColumns)
{
    sg::SGArray* list = gamedb::readGameContactsByQuadrant(db, kFarQuadrant, 1);
    ASSERT_EQ(list->count(), 1u);
    KVEGameContactModel* c = at(list, 0);
    EXPECT_EQ(c->getName(), "Zone 21");
    EXPECT_EQ(c->getPlanetName(), "Boreal");
    EXPECT_EQ(c->getWorldId(), 5);
    EXPECT_EQ(c->getQuadName(), "Far");
    EXPECT_EQ(c->getQuadId(), kFarQuadrant);
    EXPECT_EQ(c->getOfferBuyRumor(), 1) << "read by its declared name whatever the statement's spelling";
}

TEST_F(ContactsTest, OneContactByRowIdOrStoryId)
{
    KVEGameContactModel* c = gamedb::readGameContact(db, known);
    EXPECT_EQ(c->getId(), known);
    EXPECT_EQ(c->getQuadName(), "Home");
    EXPECT_EQ(c->getTypeName(), "Broker");
    // Zone 11 is of type 1, so the 0 shows that the column was not read.
    EXPECT_EQ(c->getZoneType(), 0);

    // Without a zone, a kind or a zone on the map the joined read finds nothing.
    for (int id : {drifter, kindless, lost, 12345}) {
        SCOPED_TRACE(id);
        KVEGameContactModel* none = gamedb::readGameContact(db, id);
        // A miss gives a model with the id -1 and its other fields at their defaults. The
        // influence is 0 here, whereas a NULL influence in a row that exists reads as -1.
        EXPECT_EQ(none->getId(), -1);
        EXPECT_EQ(none->getContactId(), 0);
        EXPECT_EQ(none->getInfluenceScore(), 0);
        EXPECT_EQ(none->getDisplayName(), "");
    }

    KVEGameContactModel* story = gamedb::readGameContactByStoryId(db, 77);
    // The same drifter that the joined read above could not find comes back here, because no map
    // or kind row is needed.
    EXPECT_EQ(story->getId(), drifter);
    EXPECT_EQ(story->getMapZoneId(), -1);
    EXPECT_EQ(story->getDisplayName(), "Drifter");
    EXPECT_EQ(story->getTypeName(), "") << "the story read takes the contact's own row only";
    EXPECT_EQ(gamedb::readGameContactByStoryId(db, 78)->getId(), -1);

    // The unlinked list reads the same row the same way.
    KVEGameContactModel* unlinked = at(gamedb::readGameContactsUnlinked(db), 0);
    EXPECT_EQ(unlinked->getId(), story->getId());
    EXPECT_EQ(unlinked->getStoryContactId(), 77);
    EXPECT_EQ(unlinked->getCreatedTurn(), story->getCreatedTurn());
    EXPECT_EQ(unlinked->getDisplayName(), story->getDisplayName());
    // One hit and four misses make five, so a read that finds nothing is counted too.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContact"), 5);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContactByStoryId"), 2);
}

TEST_F(ContactsTest, AFreshContactHasNoSecondUseTurnAndNoStar)
{
    KVEGameContactModel* c = gamedb::readGameContact(db, known);
    EXPECT_EQ(c->getContactUsedTurnAlt(), -1);
    EXPECT_EQ(c->getIsStarred(), 0);
}

TEST_F(ContactsTest, InfluenceIsHeldWithinItsRangeWhileTheRowKeepsItsValues)
{
    struct Case {
        const char* stored;     // influenceScore, influenceScoreMax as SQL
        int score, max;         // as read
    };
    // The score is first held to -10 through 100; the maximum is then cut to 100 and raised to the
    // score if it is lower. So 40 with maximum 25 gives 40 and 40, and -30 with -40 gives -10 and
    // -10. A NULL becomes -1, which lies inside the range and stays.
    for (const Case& c : {Case{"130, 120", 100, 100}, Case{"-15, 5", -10, 5}, Case{"40, 25", 40, 40},
                          Case{"NULL, NULL", -1, -1}, Case{"-30, -40", -10, -10}, Case{"60, 150", 60, 100}}) {
        SCOPED_TRACE(c.stored);
        // Both contacts are updated because the joined read needs one with a place, while the
        // unlinked list holds only the one without.
        exec("UPDATE GameContact SET (influenceScore, influenceScoreMax) = (" + std::string(c.stored) +
             ") WHERE _id IN (" + n(known) + ", " + n(drifter) + ");");
        // The three read paths, joined, by story id and unlinked, must agree on the range.
        for (KVEGameContactModel* m : {gamedb::readGameContact(db, known), gamedb::readGameContactByStoryId(db, 77),
                                       at(gamedb::readGameContactsUnlinked(db), 0)}) {
            EXPECT_EQ(m->getInfluenceScore(), c.score);
            EXPECT_EQ(m->getInfluenceScoreMax(), c.max);
        }
    }
    // The last case stored 150 and was read as 100. Reading alone leaves the row as it was.
    EXPECT_EQ(scalar("SELECT influenceScoreMax FROM GameContact WHERE _id = " + n(known) + ";"), 150);
}

TEST_F(ContactsTest, NullTextsReadEmptyAndQuotedNamesComeBackWhole)
{
    // The name mixes both kinds of quote, a percent sign and a semicolon, which would break or
    // alter it if it were pasted into a statement or run through a format string.
    const int quoted = contact({.zone = kFarZone, .name = "O'Hara \"Two-Knives\" %d; DROP TABLE GameContact;--"});
    KVEGameContactModel* c = gamedb::readGameContact(db, quoted);
    EXPECT_EQ(c->getDisplayName(), "O'Hara \"Two-Knives\" %d; DROP TABLE GameContact;--");

    // The NULLs go into the contact's own row and into each table that the joined read draws on:
    // zone, planet, quadrant and kind.
    exec("UPDATE GameContact SET displayName = NULL WHERE _id = " + n(quoted) + ";");
    exec("UPDATE map.MapZone SET name = NULL WHERE _id = 21;");
    exec("UPDATE map.MapPlanet SET name = NULL WHERE _id = 200;");
    exec("UPDATE map.MapQuadrant SET name = NULL WHERE _id = 2;");
    exec("UPDATE data.Contact SET typeName = NULL, description = NULL, powerLevel = NULL WHERE _id = 1;");
    c = gamedb::readGameContact(db, quoted);
    // NULL texts do not cost the contact its place in the result, since the joins go by id and not
    // by name.
    EXPECT_EQ(c->getId(), quoted);
    EXPECT_EQ(c->getDisplayName(), "");
    EXPECT_EQ(c->getName(), "");
    EXPECT_EQ(c->getPlanetName(), "");
    EXPECT_EQ(c->getQuadName(), "");
    EXPECT_EQ(c->getTypeName(), "");
    EXPECT_EQ(c->getDescription(), "");
    // The Broker's power level was 2. As a NULL number it reads as -1, while the NULL texts above
    // read as empty strings.
    EXPECT_EQ(c->getPowerLevel(), -1);
}

}  // namespace
