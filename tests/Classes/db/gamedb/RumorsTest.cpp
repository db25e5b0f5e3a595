/*
 * Checks the rumours kept for zones, quadrants and planets: inserting, reading, random picks,
 * learning, expiry and counting. A shared fixture lays out a small map, and a fixture for each
 * kind adds a helper that inserts one rumour. The readers join a rumour to its place on the map,
 * except the planet read by rumour id, while the counts look at the rumour rows alone, so a rumour
 * with no place on the map is counted but not found by the joined readers. Readers of a single
 * rumour return a model with id -1 when nothing fits. The kinds differ on an end turn of -1: it
 * expires for zones and planets but not for quadrants.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GalaxyRows.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/ZoneRumors.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"

using namespace gamedbtest;

namespace {

// Quadrants Home (region 10) and Near (20); planets Vesta (100, world 3 of
// region 10) and Ilos (200, world 4 of region 20); zones 5 and 6 on Vesta,
// 8 on Ilos, 9 on a planet the map lacks. Rumour ids start at 1, far from
// the zone, planet and region ids, so a join that took the wrong _id shows.
class RumorsTest : public GalaxyTest {
protected:
    void SetUp() override
    {
        GalaxyTest::SetUp();
        quadrant(1, "Home", 10, 1, 1);
        quadrant(2, "Near", 20, 1, 2);
        // The planet name is passed as an SQL literal with its own quotes.
        planet(100, 10, 3, "'Vesta'", 7);
        planet(200, 20, 4, "'Ilos'", 7);
        zone({.id = 5, .planetId = 100, .factionId = 2});
        zone({.id = 6, .planetId = 100, .factionId = 3});
        zone({.id = 8, .planetId = 200, .factionId = 4});
        // No planet 999 is stored, so a join from this zone to its planet finds nothing.
        zone({.id = 9, .planetId = 999, .factionId = 4});
    }

    // Every id a random pick yields over enough draws to see each candidate.
    template <class Model>
    static std::set<int> drawn(const std::function<Model*()>& pick)
    {
        std::set<int> seen;
        // With five equally likely candidates, the chance that 60 draws miss one of them is about
        // 5 * 0.8^60, or under 1 in 100,000.
        for (int i = 0; i < 60; ++i) {
            seen.insert(pick()->getId());
        }
        return seen;
    }

    // Turns a list into a set of ids, so a comparison says which rumours are listed and leaves
    // their order open.
    template <class Model>
    static std::set<int> idSet(sg::SGArray* list)
    {
        const std::vector<int> all = ids<Model>(list);
        return {all.begin(), all.end()};
    }
};

// ---- Zone rumours ----

class ZoneRumorsTest : public RumorsTest {
protected:
    // The start turn is fixed at 100 while callers choose the end, even one before the start such
    // as 50, because the expiry readers go by the end turn.
    int rumor(int zoneId, int type, int turnEnding = 200, int knows = 0, int ignored = 0)
    {
        KVERumorZoneModel* m = KVERumorZoneModel::create();
        m->setMapZoneId(zoneId);
        m->setRumorType(type);
        m->setTurnStarted(100);
        m->setTurnEnding(turnEnding);
        m->setCharacterKnows(knows);
        m->setCharacterIgnored(ignored);
        return gamedb::insertRumorZone(db, m);
    }
};

// With no rumours stored, each single read still returns a model, with number fields 0 and an
// empty name, and the known list is an empty array rather than null.
TEST_F(ZoneRumorsTest, NoRumourReadsAsMinusOneAndEmpty)
{
    KVERumorZoneModel* none = gamedb::readRumorZoneByZone(db, 5);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getMapZoneId(), 0);
    EXPECT_EQ(none->getTurnEnding(), 0);
    EXPECT_EQ(none->getName(), "");
    EXPECT_EQ(gamedb::readRumorZoneRandom(db)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorZoneRandomExpired(db, 1000)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorZonesKnown(db)->count(), 0u);
    EXPECT_EQ(gamedb::countRumorZoneAll(db), 0);
    EXPECT_EQ(gamedb::countRumorZonesInZone(db, 5), 0);
    EXPECT_EQ(gamedb::countRumorZoneUnknown(db), 0);
}

TEST_F(ZoneRumorsTest, RumourIsReadWithItsZoneAndPlanetAndKeepsWhatItCarries)
{
    KVERumorZoneModel* m = KVERumorZoneModel::create();
    // This id is not used for the row and stays on the model; the row's id is the returned one.
    m->setId(40);
    m->setMapZoneId(5);
    m->setRumorType(16);
    m->setTurnStarted(100);
    m->setTurnEnding(180);
    m->setCharacterIgnored(1);
    m->setAltId(12);
    m->setAltCount(3);
    m->setGameContactId(21);
    const int id = gamedb::insertRumorZone(db, m);
    EXPECT_EQ(m->getId(), 40);
    KVERumorZoneModel* read = gamedb::readRumorZoneByZone(db, 5);
    EXPECT_EQ(read->getId(), id);
    EXPECT_EQ(read->getMapZoneId(), 5);
    EXPECT_EQ(read->getRumorType(), 16);
    EXPECT_EQ(read->getTurnStarted(), 100);
    EXPECT_EQ(read->getTurnEnding(), 180);
    EXPECT_EQ(read->getCharacterKnows(), 0);
    EXPECT_EQ(read->getCharacterIgnored(), 1);
    EXPECT_EQ(read->getAltId(), 12);
    EXPECT_EQ(read->getAltCount(), 3);
    EXPECT_EQ(read->getGameContactId(), 21);
    // The zone's name and the planet's region, not the planet's name.
    EXPECT_EQ(read->getName(), "Zone 5");
    EXPECT_EQ(read->getRegionId(), 10);
    // This reader does not fill in the faction, so the field stays 0 even though zone 5 is held by
    // faction 2.
    EXPECT_EQ(read->getFactionId(), 0);
    // The expiry reader adds the faction holding the zone, not the planet's.
    KVERumorZoneModel* expired = gamedb::readRumorZoneRandomExpired(db, 181);
    EXPECT_EQ(expired->getId(), id);
    EXPECT_EQ(expired->getFactionId(), 2);
}

TEST_F(ZoneRumorsTest, LearnedRumoursAreListedWithTheirWorld)
{
    // Two unknown rumours share zone 5, and the one in zone 8 is stored as already known.
    const int a = rumor(5, 1);
    const int b = rumor(5, 7);
    const int c = rumor(8, 9, 200, 1);
    EXPECT_EQ(idSet<KVERumorZoneModel>(gamedb::readRumorZonesKnown(db)), (std::set<int>{c}));
    EXPECT_EQ(gamedb::countRumorZoneUnknown(db), 2);
    // Learning a zone marks every unknown rumour of it.
    EXPECT_EQ(gamedb::updateRumorZoneToKnown(db, 5), 2);
    EXPECT_EQ(gamedb::updateRumorZoneToKnown(db, 5), 0);
    EXPECT_EQ(gamedb::updateRumorZoneToKnown(db, 6), 0);
    sg::SGArray* known = gamedb::readRumorZonesKnown(db);
    EXPECT_EQ(idSet<KVERumorZoneModel>(known), (std::set<int>{a, b, c}));
    for (unsigned i = 0; i < known->count(); ++i) {
        auto* r = static_cast<KVERumorZoneModel*>(known->objectAtIndex(i));
        SCOPED_TRACE(r->getId());
        // The world and region come from the planet of the zone: zone 5 leads to Vesta with world
        // 3 and region 10, zone 8 to Ilos with 4 and 20.
        EXPECT_EQ(r->getWorldId(), r->getMapZoneId() == 5 ? 3 : 4);
        EXPECT_EQ(r->getRegionId(), r->getMapZoneId() == 5 ? 10 : 20);
        EXPECT_EQ(r->getCharacterKnows(), 1);
    }
    EXPECT_EQ(gamedb::countRumorZoneUnknown(db), 0);
    EXPECT_EQ(gamedb::readRumorZoneRandom(db)->getId(), -1);
    // Calls that changed nothing are counted as well.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::updateRumorZoneToKnown"), 3);
}

TEST_F(ZoneRumorsTest, RandomFindsTakeOnlyUnknownRumoursOfTheirSet)
{
    // One unknown rumour of every type in zone 5 and 6 in turn, and a known
    // one of each set.
    std::vector<int> byType(24, 0);
    for (int type = 1; type <= 23; ++type) {
        byType[type] = rumor(type % 2 == 0 ? 5 : 6, type);
    }
    const int knownEconomic = rumor(8, 1, 200, 1);
    const int knownRecruit = rumor(8, 8, 200, 1);
    // Translates rumour ids back to types. Ids that are not in byType are dropped, so the two
    // known rumours would not show here and are checked on their own below.
    auto typesOf = [&](const std::set<int>& rumours) {
        std::set<int> types;
        for (int type = 1; type <= 23; ++type) {
            if (rumours.count(byType[type]) != 0) {
                types.insert(type);
            }
        }
        return types;
    };
    const std::set<int> economic = drawn<KVERumorZoneModel>([&] { return gamedb::readRumorZoneRandomEconomic(db); });
    const std::set<int> recruit = drawn<KVERumorZoneModel>([&] { return gamedb::readRumorZoneRandomRecruit(db); });
    EXPECT_EQ(typesOf(economic), (std::set<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(typesOf(recruit), (std::set<int>{8, 9, 18, 19, 21}));
    EXPECT_EQ(economic.count(knownEconomic), 0u);
    EXPECT_EQ(recruit.count(knownRecruit), 0u);
    EXPECT_EQ(gamedb::countRumorZoneUnknownEconomic(db), 5);
    EXPECT_EQ(gamedb::countRumorZoneUnknownRecruit(db), 5);
    EXPECT_EQ(gamedb::countRumorZoneUnknown(db), 23);
    EXPECT_EQ(gamedb::countRumorZoneAll(db), 25);
    // Zone 5 holds the even types from 2 to 22, which makes 11. In all there are 23 unknown
    // rumours and 2 known ones, hence 25.
    EXPECT_EQ(gamedb::countRumorZonesInZone(db, 5), 11);
    EXPECT_EQ(gamedb::countRumorZonesInZone(db, 8), 2);
    // By type known and unknown alike.
    EXPECT_EQ(drawn<KVERumorZoneModel>([&] { return gamedb::readRumorZoneRandomByType(db, 8); }),
              (std::set<int>{byType[8], knownRecruit}));
    // Type 1 exists in zone 6 and, already known, in zone 8. Either may be drawn, so only the
    // start of the name is compared.
    EXPECT_EQ(gamedb::readRumorZoneRandomByType(db, 1)->getName().substr(0, 5), "Zone ");

    gamedb::updateRumorZoneToKnown(db, 5);
    gamedb::updateRumorZoneToKnown(db, 6);
    // The two known rumours in zone 8 are still stored, but these picks pass over them and report
    // a miss.
    EXPECT_EQ(gamedb::readRumorZoneRandomEconomic(db)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorZoneRandomRecruit(db)->getId(), -1);
    EXPECT_EQ(gamedb::countRumorZoneUnknownEconomic(db), 0);
    EXPECT_EQ(gamedb::countRumorZoneUnknownRecruit(db), 0);
}

// A rumour is expired when its end turn is lower than the given turn: with an end of 50, turn 50
// is not expired and turn 51 is. An end of -1 is compared like any other number, so it is already
// expired at turn 0.
TEST_F(ZoneRumorsTest, ExpiryComesTheTurnAfterTheLastAndNeverForMinusOneTurns)
{
    struct Case {
        int turnEnding;
        int turn;
        bool expired;
    };
    for (const Case& c : {Case{50, 50, false}, Case{50, 51, true}, Case{50, 49, false}, Case{-1, 0, true},
                          Case{-1, 500, true}}) {
        SCOPED_TRACE(std::to_string(c.turnEnding) + " at " + std::to_string(c.turn));
        // Each case needs an empty table, or the random read could pick a rumour left by the case
        // before.
        exec("DELETE FROM RumorZone;");
        const int id = rumor(5, 3, c.turnEnding);
        EXPECT_EQ(gamedb::readRumorZoneRandomExpired(db, c.turn)->getId(), c.expired ? id : -1);
    }
    // A contact service moves the end later; the turn processing then deletes.
    exec("DELETE FROM RumorZone;");
    const int id = rumor(5, 3, 50);
    EXPECT_EQ(gamedb::updateRumorZoneTurnEnding(db, id, 80), 1);
    // With the end moved from 50 to 80, turn 60 no longer expires the rumour, and turn 81 is the
    // first that does.
    EXPECT_EQ(gamedb::readRumorZoneRandomExpired(db, 60)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorZoneRandomExpired(db, 81)->getId(), id);
    EXPECT_EQ(gamedb::updateRumorZoneTurnEnding(db, id + 1, 80), 0);
    EXPECT_EQ(gamedb::deleteRumorZone(db, id + 1), 0);
    EXPECT_EQ(gamedb::deleteRumorZone(db, id), 1);
    EXPECT_EQ(gamedb::readRumorZoneByZone(db, 5)->getId(), -1);
}

// The counts and the update work on RumorZone alone, while the readers also need the zone and its
// planet. Marking zone 9's rumour as known therefore still leaves the known list empty.
TEST_F(ZoneRumorsTest, RumourOfAPlaceTheMapLacksIsCountedButNeverRead)
{
    rumor(9, 3, 10);    // zone on a planet the map lacks
    rumor(404, 3, 10);  // no such zone
    EXPECT_EQ(gamedb::countRumorZoneAll(db), 2);
    EXPECT_EQ(gamedb::countRumorZonesInZone(db, 9), 1);
    EXPECT_EQ(gamedb::countRumorZoneUnknown(db), 2);
    EXPECT_EQ(gamedb::readRumorZoneByZone(db, 9)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorZoneRandom(db)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorZoneRandomExpired(db, 100)->getId(), -1);
    gamedb::updateRumorZoneToKnown(db, 9);
    EXPECT_EQ(gamedb::readRumorZonesKnown(db)->count(), 0u);
}

// ---- Quadrant rumours ----

class QuadrantRumorsTest : public RumorsTest {
protected:
    // The id 66 is set and checked again after the insert, so each test that uses this helper also
    // confirms that the insert leaves the model's id alone.
    int rumor(int regionId, int type, int turnEnding = 200, int knows = 0)
    {
        KVERumorQuadrantModel* m = KVERumorQuadrantModel::create();
        m->setId(66);
        m->setRegionId(regionId);
        m->setRumorType(type);
        m->setTurnStarted(100);
        m->setTurnEnding(turnEnding);
        m->setCharacterKnows(knows);
        m->setCharacterIgnored(2);
        m->setGameContactId(14);
        const int id = gamedb::insertRumorQuadrant(db, m);
        EXPECT_EQ(m->getId(), 66);
        return id;
    }
};

TEST_F(QuadrantRumorsTest, RumourIsReadByIdRegionAndTypeWithTheQuadrantsName)
{
    EXPECT_EQ(gamedb::readRumorQuadrantByRegion(db, 10)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorQuadrantByRegion(db, 10)->getName(), "");
    const int id = rumor(20, 6);
    // One rumour is reached in three ways, by its id, its region and its type, and each way must
    // give the same fields and the quadrant's name.
    for (KVERumorQuadrantModel* r : {gamedb::readRumorQuadrant(db, id), gamedb::readRumorQuadrantByRegion(db, 20),
                                     gamedb::readRumorQuadrantByType(db, 6)}) {
        EXPECT_EQ(r->getId(), id);
        EXPECT_EQ(r->getRegionId(), 20);
        EXPECT_EQ(r->getRumorType(), 6);
        EXPECT_EQ(r->getTurnStarted(), 100);
        EXPECT_EQ(r->getTurnEnding(), 200);
        EXPECT_EQ(r->getCharacterIgnored(), 2);
        EXPECT_EQ(r->getGameContactId(), 14);
        EXPECT_EQ(r->getName(), "Near");
    }
    EXPECT_EQ(gamedb::readRumorQuadrant(db, id + 1)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorQuadrantByType(db, 5)->getId(), -1);
    // The read by id counts its calls, one in the loop and one for the missing id. The read by
    // region was called three times and is not counted under its name.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readRumorQuadrant"), 2);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readRumorQuadrantByRegion"), 0);
}

TEST_F(QuadrantRumorsTest, LearnedAndFoundRumours)
{
    const int home = rumor(10, 1);
    const int near = rumor(20, 2);
    EXPECT_EQ(gamedb::countRumorQuadrantUnknown(db), 2);
    EXPECT_EQ(drawn<KVERumorQuadrantModel>([&] { return gamedb::readRumorQuadrantRandom(db); }),
              (std::set<int>{home, near}));
    // One rumour changes from unknown to known, so the second call finds none left to change.
    EXPECT_EQ(gamedb::updateRumorQuadrantToKnown(db, 10), 1);
    EXPECT_EQ(gamedb::updateRumorQuadrantToKnown(db, 10), 0);
    EXPECT_EQ(drawn<KVERumorQuadrantModel>([&] { return gamedb::readRumorQuadrantRandom(db); }), (std::set<int>{near}));
    EXPECT_EQ(idSet<KVERumorQuadrantModel>(gamedb::readRumorQuadrantsKnown(db)), (std::set<int>{home}));
    gamedb::updateRumorQuadrantToKnown(db, 20);
    EXPECT_EQ(gamedb::readRumorQuadrantRandom(db)->getId(), -1);
    EXPECT_EQ(gamedb::countRumorQuadrantUnknown(db), 0);
    sg::SGArray* known = gamedb::readRumorQuadrantsKnown(db);
    ASSERT_EQ(known->count(), 2u);
    // By type known or not.
    EXPECT_EQ(gamedb::readRumorQuadrantByType(db, 2)->getId(), near);
    EXPECT_EQ(gamedb::countRumorQuadrant(db, 10), 1);
    EXPECT_EQ(gamedb::countRumorQuadrant(db, 30), 0);
    EXPECT_EQ(gamedb::countRumorQuadrantAll(db), 2);
}

// Here -1 means that there is no end turn: the rumour is not expired even at turn 100000. For zone
// and planet rumours the same value is expired at turn 0.
TEST_F(QuadrantRumorsTest, ExpiryNeverTakesARumourWithoutAnEndTurn)
{
    struct Case {
        int turnEnding;
        int turn;
        bool expired;
    };
    for (const Case& c : {Case{50, 50, false}, Case{50, 51, true}, Case{-1, 0, false}, Case{-1, 100000, false}}) {
        SCOPED_TRACE(std::to_string(c.turnEnding) + " at " + std::to_string(c.turn));
        exec("DELETE FROM RumorQuadrant;");
        const int id = rumor(10, 7, c.turnEnding);
        EXPECT_EQ(gamedb::readRumorQuadrantRandomExpired(db, c.turn)->getId(), c.expired ? id : -1);
    }
    // An era event finds its lasting rumour by type and removes it.
    const int lasting = gamedb::readRumorQuadrantByType(db, 7)->getId();
    EXPECT_EQ(gamedb::deleteRumorQuadrant(db, lasting), 1);
    EXPECT_EQ(gamedb::deleteRumorQuadrant(db, lasting), 0);
    EXPECT_EQ(gamedb::countRumorQuadrantAll(db), 0);
}

// Region 30 has no quadrant, so the joined readers miss the rumour, even when asked by its own id.
// The counts see it, and the update can still mark it as known.
TEST_F(QuadrantRumorsTest, RumourOfARegionWithoutAQuadrantIsCountedButNeverRead)
{
    const int lost = rumor(30, 1, 10);
    EXPECT_EQ(gamedb::countRumorQuadrant(db, 30), 1);
    EXPECT_EQ(gamedb::countRumorQuadrantAll(db), 1);
    EXPECT_EQ(gamedb::countRumorQuadrantUnknown(db), 1);
    EXPECT_EQ(gamedb::readRumorQuadrant(db, lost)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorQuadrantRandom(db)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorQuadrantRandomExpired(db, 11)->getId(), -1);
    EXPECT_EQ(gamedb::updateRumorQuadrantToKnown(db, 30), 1);
    EXPECT_EQ(gamedb::readRumorQuadrantsKnown(db)->count(), 0u);
}

// ---- Planet rumours ----

class PlanetRumorsTest : public RumorsTest {
protected:
    // Inserts a rumour that started on turn 100, with fixed ignored and contact values that the
    // read test compares.
    int rumor(int planetId, int type, int turnEnding = 200, int knows = 0)
    {
        KVERumorPlanetModel* m = KVERumorPlanetModel::create();
        m->setMapPlanetId(planetId);
        m->setRumorType(type);
        m->setTurnStarted(100);
        m->setTurnEnding(turnEnding);
        m->setCharacterKnows(knows);
        m->setCharacterIgnored(1);
        m->setGameContactId(3);
        return gamedb::insertRumorPlanet(db, m);
    }
};

// The read by planet adds the planet's name and region but leaves the world at 0. The read by
// rumour id returns the stored columns only, so the name is empty and the region 0.
TEST_F(PlanetRumorsTest, RumourIsReadWithThePlanetExceptByItsId)
{
    KVERumorPlanetModel* none = gamedb::readRumorPlanetByPlanet(db, 100);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getRumorType(), 0);
    EXPECT_EQ(none->getName(), "");
    const int id = rumor(200, 9);
    KVERumorPlanetModel* read = gamedb::readRumorPlanetByPlanet(db, 200);
    EXPECT_EQ(read->getId(), id);
    EXPECT_EQ(read->getMapPlanetId(), 200);
    EXPECT_EQ(read->getRumorType(), 9);
    EXPECT_EQ(read->getTurnStarted(), 100);
    EXPECT_EQ(read->getTurnEnding(), 200);
    EXPECT_EQ(read->getCharacterIgnored(), 1);
    EXPECT_EQ(read->getGameContactId(), 3);
    EXPECT_EQ(read->getName(), "Ilos");
    EXPECT_EQ(read->getRegionId(), 20);
    EXPECT_EQ(read->getWorldId(), 0);
    KVERumorPlanetModel* bare = gamedb::readGameRumorPlanet(db, id);
    EXPECT_EQ(bare->getId(), id);
    EXPECT_EQ(bare->getRumorType(), 9);
    EXPECT_EQ(bare->getName(), "");
    EXPECT_EQ(bare->getRegionId(), 0);
    // The salvage operation learns that its rumour has ended.
    EXPECT_EQ(gamedb::deleteRumorPlanet(db, id), 1);
    EXPECT_EQ(gamedb::readGameRumorPlanet(db, id)->getId(), -1);
    EXPECT_EQ(gamedb::deleteRumorPlanet(db, id), 0);
    // This read was called twice and is not counted under its name.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameRumorPlanet"), 0);
}

TEST_F(PlanetRumorsTest, OrbitalFindsAreFoundOnlyWhileUnknown)
{
    std::vector<int> byType(14, 0);
    for (int type = 1; type <= 13; ++type) {
        // Even types go to planet 100 and odd ones to planet 200, which gives 6 and 7 rumours.
        byType[type] = rumor(type % 2 == 0 ? 100 : 200, type);
    }
    std::set<int> orbital;
    // Types 8 to 12 are the orbital finds. Types 7 and 13 are stored too, so a range that is one
    // too wide at either end would show.
    for (int type = 8; type <= 12; ++type) {
        orbital.insert(byType[type]);
    }
    EXPECT_EQ(drawn<KVERumorPlanetModel>([&] { return gamedb::readRumorPlanetOrbitalRandom(db); }), orbital);
    EXPECT_EQ(gamedb::countRumorPlanetOrbital(db), 5);
    EXPECT_EQ(gamedb::countRumorPlanetUnknownOrbital(db), 5);
    EXPECT_EQ(gamedb::countRumorPlanetUnknown(db), 13);
    EXPECT_EQ(gamedb::countRumorPlanetAll(db), 13);
    EXPECT_EQ(gamedb::countRumorPlanet(db, 100), 6);
    EXPECT_EQ(gamedb::updateRumorPlanetToKnown(db, 100), 6);
    EXPECT_EQ(gamedb::updateRumorPlanetToKnown(db, 100), 0);
    // Vesta held the even types: 8, 10 and 12 of the finds are known now.
    EXPECT_EQ(gamedb::countRumorPlanetUnknownOrbital(db), 2);
    EXPECT_EQ(drawn<KVERumorPlanetModel>([&] { return gamedb::readRumorPlanetOrbitalRandom(db); }),
              (std::set<int>{byType[9], byType[11]}));
    EXPECT_EQ(gamedb::countRumorPlanetUnknown(db), 7);
    // With both planets learned no rumour is unknown, so both random picks report a miss.
    gamedb::updateRumorPlanetToKnown(db, 200);
    EXPECT_EQ(gamedb::readRumorPlanetOrbitalRandom(db)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorPlanetRandom(db)->getId(), -1);
    EXPECT_EQ(gamedb::countRumorPlanetUnknownOrbital(db), 0);
    // Known ones still count for the cap on orbital finds.
    EXPECT_EQ(gamedb::countRumorPlanetOrbital(db), 5);
}

TEST_F(PlanetRumorsTest, LearnedRumoursAreListedWithRegionAndWorld)
{
    EXPECT_EQ(gamedb::readRumorPlanetsKnown(db)->count(), 0u);
    const int vesta = rumor(100, 2);
    const int ilos = rumor(200, 3);
    EXPECT_EQ(drawn<KVERumorPlanetModel>([&] { return gamedb::readRumorPlanetRandom(db); }),
              (std::set<int>{vesta, ilos}));
    EXPECT_EQ(gamedb::updateRumorPlanetToKnown(db, 100), 1);
    EXPECT_EQ(drawn<KVERumorPlanetModel>([&] { return gamedb::readRumorPlanetRandom(db); }), (std::set<int>{ilos}));
    sg::SGArray* known = gamedb::readRumorPlanetsKnown(db);
    ASSERT_EQ(known->count(), 1u);
    auto* r = static_cast<KVERumorPlanetModel*>(known->objectAtIndex(0));
    EXPECT_EQ(r->getId(), vesta);
    EXPECT_EQ(r->getName(), "Vesta");
    EXPECT_EQ(r->getRegionId(), 10);
    // The known list fills in the world number, which the read by planet leaves at 0.
    EXPECT_EQ(r->getWorldId(), 3);
    EXPECT_EQ(r->getCharacterKnows(), 1);
}

// The end turn is the last turn on which the rumour holds, so an end of 50 expires at 51. As with
// zones, an end of -1 is below turn 0 and so expires at once.
TEST_F(PlanetRumorsTest, ExpiryAndAMovedEndTurn)
{
    struct Case {
        int turnEnding;
        int turn;
        bool expired;
    };
    for (const Case& c : {Case{50, 50, false}, Case{50, 51, true}, Case{-1, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.turnEnding) + " at " + std::to_string(c.turn));
        exec("DELETE FROM RumorPlanet;");
        const int id = rumor(100, 11, c.turnEnding);
        EXPECT_EQ(gamedb::readRumorPlanetRandomExpired(db, c.turn)->getId(), c.expired ? id : -1);
    }
    exec("DELETE FROM RumorPlanet;");
    const int id = rumor(100, 11, 50);
    EXPECT_EQ(gamedb::updateRumorPlanetTurnEnding(db, id, 90), 1);
    EXPECT_EQ(gamedb::readRumorPlanetRandomExpired(db, 90)->getId(), -1);
    // A miss would have an empty name, so this shows both that the rumour was found and that the
    // expiry read joins the planet.
    EXPECT_EQ(gamedb::readRumorPlanetRandomExpired(db, 91)->getName(), "Vesta");
    EXPECT_EQ(gamedb::updateRumorPlanetTurnEnding(db, id + 1, 90), 0);
}

TEST_F(PlanetRumorsTest, RumourOfAPlanetTheMapLacksIsCountedAndReadOnlyById)
{
    // Type 10 is an orbital find and the end turn 5 is past at turn 6, so only the missing planet
    // keeps the two random reads below from returning it.
    const int lost = rumor(999, 10, 5);
    EXPECT_EQ(gamedb::countRumorPlanet(db, 999), 1);
    EXPECT_EQ(gamedb::countRumorPlanetAll(db), 1);
    EXPECT_EQ(gamedb::countRumorPlanetUnknownOrbital(db), 1);
    EXPECT_EQ(gamedb::readRumorPlanetByPlanet(db, 999)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorPlanetOrbitalRandom(db)->getId(), -1);
    EXPECT_EQ(gamedb::readRumorPlanetRandomExpired(db, 6)->getId(), -1);
    // The read by rumour id does not use the map, so it still finds the row.
    EXPECT_EQ(gamedb::readGameRumorPlanet(db, lost)->getId(), lost);
}

}  // namespace
