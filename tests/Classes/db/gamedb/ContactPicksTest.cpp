/*
 * Checks the reads that pick one contact at random by kind, faction, zone or enmity, along with
 * the zone lists and the counts. The tests insert contacts that differ in a few values and compare
 * the ids returned with the exact set that should qualify. A pick returns a model with id -1 when
 * nobody fits, and it must leave the game's own random generator untouched. A contact whose kind
 * is missing from data.Contact drops out of the picks and zone lists, but is still included when
 * known contacts in a zone are counted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/ContactFixtures.h"
#include "db/gamedb/ContactPicks.h"
#include "models/world/KVEGameContactModel.h"
#include "rules/KVRandom.h"

using namespace gamedbtest;

namespace {

class ContactPicksTest : public ContactWorldTest {
protected:
    // Every contact a pick returns over enough draws to see each candidate
    // of a handful; -1 stands for "none".
    static std::set<int> drawn(const std::function<KVEGameContactModel*()>& pick)
    {
        std::set<int> seen;
        // The largest case has six candidates. Drawn evenly, a given one is missed by all 200
        // draws with a chance of 5/6 to the 200th power, far below one in a billion, so a missing
        // id points to the query and not to luck.
        for (int i = 0; i < 200; ++i) {
            seen.insert(pick()->getId());
        }
        return seen;
    }
};

TEST_F(ContactPicksTest, EachPickDrawsOnlyAmongItsCandidates)
{
    // The contacts vary in kind, faction, zone and knowledge so that the filters have someone to
    // leave out. For example, brokerKnown fits the broker kind and the port, but the picks by kind
    // and by zone must skip it because it is known.
    const int brokerUnknown = contact({.knows = 0});
    const int brokerUnknown2 = contact({.faction = 2, .zone = kFarZone, .knows = 0});
    const int brokerKnown = contact({});
    const int hermitUnknown = contact({.kind = kHermit, .faction = 2, .zone = kWildZone, .knows = 0});
    const int hermitKnownWild = contact({.kind = kHermit, .faction = 2, .zone = kWildZone});
    const int brokerUnplaced = contact({.faction = 3, .zone = -1, .knows = 0});
    const int kindless = contact({.kind = 99, .faction = 3, .knows = 0});
    (void)kindless;

    struct Case {
        const char* name;
        // Stored as a function so that drawn can repeat the pick; a plain result in the table
        // would be one draw only.
        std::function<KVEGameContactModel*()> pick;
        std::set<int> expected;
    };
    // The last argument of the faction pick widens it: with 0 only unknown contacts qualify, and
    // with 1 the known ones join them. For faction 2 that adds hermitKnownWild to the two unknown
    // contacts.
    const std::vector<Case> cases = {
        {"by kind: unknown brokers",
         [&] { return gamedb::readGameContactRandomByType(db, kBroker); },
         {brokerUnknown, brokerUnknown2, brokerUnplaced}},
        {"by kind: unknown hermits", [&] { return gamedb::readGameContactRandomByType(db, kHermit); }, {hermitUnknown}},
        {"by kind: none", [&] { return gamedb::readGameContactRandomByType(db, 7); }, {-1}},
        {"faction 2 unknown only",
         [&] { return gamedb::readGameContactRandomByFaction(db, 2, 0); },
         {brokerUnknown2, hermitUnknown}},
        {"faction 2 known too",
         [&] { return gamedb::readGameContactRandomByFaction(db, 2, 1); },
         {brokerUnknown2, hermitUnknown, hermitKnownWild}},
        {"faction 3 (kind missing is never drawn)",
         [&] { return gamedb::readGameContactRandomByFaction(db, 3, 1); },
         {brokerUnplaced}},
        {"zone: unknown in the port",
         [&] { return gamedb::readGameContactRandomByZone(db, kPortZone); },
         {brokerUnknown}},
        {"zone -1: unknown without a zone",
         [&] { return gamedb::readGameContactRandomByZone(db, -1); },
         {brokerUnplaced}},
        {"wilderness: unknown only", [&] { return gamedb::readGameContactRandomFromWildZone(db); }, {hermitUnknown}},
        {"any",
         [&] { return gamedb::readGameContactRandom(db); },
         {brokerUnknown, brokerUnknown2, brokerKnown, hermitUnknown, hermitKnownWild, brokerUnplaced}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawn(c.pick), c.expected);
    }
}

TEST_F(ContactPicksTest, PicksUseTheDatabaseDrawAndLeaveTheGameGeneratorAlone)
{
    contact({.knows = 0});
    contact({.knows = 0});
    setRandomState(20260601u);
    const uint32_t before = getRandomState();
    // A draw from the game's generator by any of these forty picks should show as a changed state.
    // The enemy pick has no candidate here, since both contacts have reputation 0, so its empty
    // path is covered as well.
    for (int i = 0; i < 10; ++i) {
        gamedb::readGameContactRandomByType(db, kBroker);
        gamedb::readGameContactRandomByFaction(db, 1, 0);
        gamedb::readGameContactRandom(db);
        gamedb::readGameContactEnemyRandom(db);
    }
    EXPECT_EQ(getRandomState(), before);
    // The sequence the rules draw next is the one the seed gives.
    setRandomState(20260601u);
    const int expected = nextRandomValue();
    // The draw above moved the state, so it is put back before the zone pick. If that pick used
    // the same generator, the next value would come from further on in the sequence.
    setRandomState(before);
    gamedb::readGameContactRandomByZone(db, kPortZone);
    EXPECT_EQ(nextRandomValue(), expected);
}

TEST_F(ContactPicksTest, EnemyPickTakesOnlyPowerfulResentfulContactsWithoutAHunter)
{
    struct Case {
        const char* name;
        Contact contact;
        bool picked;
    };
    // Each refused case breaks one rule and keeps the others. The limits are exact: influence 10
    // and reputation -21 qualify, while 9 or -20 does not. A wanted value of 0 or 1 is accepted
    // and 2 rules the contact out.
    const std::vector<Case> cases = {
        {"at the bounds", {.influence = 10, .rep = -21}, true},
        {"stored influence above 100", {.influence = 150, .influenceMax = 150, .rep = -50}, true},
        {"warrant sworn, not taken up", {.influence = 30, .rep = -30, .wanted = 1}, true},
        {"reputation -20", {.influence = 30, .rep = -20}, false},
        {"influence 9", {.influence = 9, .rep = -30}, false},
        {"a hunter took the warrant", {.influence = 30, .rep = -30, .wanted = 2}, false},
        {"a kind without power", {.kind = kHermit, .influence = 30, .rep = -30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the table makes the new contact the only possible candidate, so a single draw
        // settles the case.
        exec("DELETE FROM GameContact;");
        const int id = contact(c.contact);
        KVEGameContactModel* pick = gamedb::readGameContactEnemyRandom(db);
        EXPECT_EQ(pick->getId(), c.picked ? id : -1);
        if (c.picked) {
            // This matters for the case stored with influence 150, which must come back as no more
            // than 100. The other picked cases store 10 and 30 and meet it anyway.
            EXPECT_LE(pick->getInfluenceScore(), 100);
            EXPECT_EQ(pick->getBaseInfluence(), 30);
            EXPECT_EQ(pick->getPowerLevel(), 2);
        }
    }
}

TEST_F(ContactPicksTest, APickCarriesTheContactsOwnIdsAndTheKindsColumns)
{
    // Zone 12 is of faction 2; the contact is of faction 5.
    const int id = contact({.kind = kHermit, .faction = 5, .zone = kWildZone, .knows = 0, .name = "Mott"});
    KVEGameContactModel* wild = gamedb::readGameContactRandomFromWildZone(db);
    EXPECT_EQ(wild->getId(), id);
    // Zone and contact both have a factionId, and a 2 here would mean that the zone's had been
    // read.
    EXPECT_EQ(wild->getFactionId(), 5);
    EXPECT_EQ(wild->getDisplayName(), "Mott");
    EXPECT_EQ(wild->getTypeName(), "Hermit");
    EXPECT_EQ(wild->getOfferPardon(), 1);
    EXPECT_EQ(wild->getName(), "") << "the picks do not read the place";
    // The hermit kind has base influence 5, but the wilderness pick does not fill it in. The pick
    // among all contacts does, as the check below shows, so callers cannot expect the same columns
    // from every pick.
    EXPECT_EQ(wild->getBaseInfluence(), 0);
    EXPECT_EQ(wild->getContactUsedTurnAlt(), -1);

    KVEGameContactModel* any = gamedb::readGameContactRandom(db);
    EXPECT_EQ(any->getId(), id);
    EXPECT_EQ(any->getBaseInfluence(), 5);

    exec("DELETE FROM GameContact;");
    // On an empty table each of the six picks still returns a model, so callers recognise "nobody"
    // by the id and not by a null pointer.
    for (KVEGameContactModel* none :
         {gamedb::readGameContactRandom(db), gamedb::readGameContactRandomByType(db, kHermit),
          gamedb::readGameContactRandomByFaction(db, 5, 1), gamedb::readGameContactEnemyRandom(db),
          gamedb::readGameContactRandomFromWildZone(db), gamedb::readGameContactRandomByZone(db, 12)}) {
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->getId(), -1);
        EXPECT_EQ(none->getFactionId(), 0);
        EXPECT_EQ(none->getDisplayName(), "");
    }
    // The wilderness pick ran once with a contact and once on the empty table, and both calls
    // count. The picks among all contacts and by faction ran too, but are not counted.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContactRandom"), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContactRandomByFaction"), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContactRandomFromWildZone"), 2);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContactEnemyRandom"), 1);
}

TEST_F(ContactPicksTest, ZoneListsAndCounts)
{
    const int known1 = contact({});
    const int known2 = contact({.kind = kHermit});
    const int unknown = contact({.knows = 0});
    const int kindlessKnown = contact({.kind = 99});
    const int storyKnown = contact({.zone = kFarZone, .storyId = 9});
    // Shares the story and zone of storyKnown but is unknown, so the count for story 9 must stay
    // at 1.
    contact({.zone = kFarZone, .knows = 0, .storyId = 9});
    const int unplaced = contact({.zone = -1, .knows = 0});

    EXPECT_EQ(sortedIds(gamedb::readGameContactsKnownInZone(db, kPortZone)), (std::vector<int>{known1, known2}));
    // The same call again must give the same rows, so one read may not affect the next.
    EXPECT_EQ(sortedIds(gamedb::readGameContactsKnownInZone(db, kPortZone)), (std::vector<int>{known1, known2}));
    EXPECT_EQ(sortedIds(gamedb::readGameContactsByZone(db, kPortZone)), (std::vector<int>{known1, known2, unknown}));
    // Zone -1 works like any other zone id here and lists the contacts that have no zone.
    EXPECT_EQ(sortedIds(gamedb::readGameContactsByZone(db, -1)), (std::vector<int>{unplaced}));
    EXPECT_EQ(gamedb::readGameContactsByZone(db, kWildZone)->count(), 0u);

    struct Case {
        const char* name;
        int got;
        int expected;
    };
    // Three known contacts are counted in the port where the list above has two, because the count
    // includes the one of kind 99. The count by zone and kind does need the kind to exist: it
    // gives 0 for 99 although such a contact stands in the port.
    for (const Case& c : {
             Case{"known in the port, kind or not", gamedb::countGameContactsKnownInZone(db, kPortZone), 3},
             Case{"known in the wilderness", gamedb::countGameContactsKnownInZone(db, kWildZone), 0},
             Case{"story 9, known only", gamedb::countGameContactsByStoryId(db, 9), 1},
             Case{"story 10", gamedb::countGameContactsByStoryId(db, 10), 0},
             Case{"brokers in the port, known or not", gamedb::countGameContactsByZoneByType(db, kPortZone, kBroker),
                  2},
             Case{"kind missing from the data", gamedb::countGameContactsByZoneByType(db, kPortZone, 99), 0},
             Case{"hermits far away", gamedb::countGameContactsByZoneByType(db, kFarZone, kHermit), 0},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
    (void)kindlessKnown;
    (void)storyKnown;
    // The count of known contacts ran twice and is not recorded. The other two are, empty results
    // included: stories 9 and 10 make two calls, and the port, zone -1 and the wilderness make
    // three.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::countGameContactsKnownInZone"), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::countGameContactsByStoryId"), 2);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContactsByZone"), 3);
}

}  // namespace
