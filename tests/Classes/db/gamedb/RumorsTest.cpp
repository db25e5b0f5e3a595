#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GalaxyRows.h"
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
        planet(100, 10, 3, "'Vesta'", 7);
        planet(200, 20, 4, "'Ilos'", 7);
        zone({.id = 5, .planetId = 100, .factionId = 2});
        zone({.id = 6, .planetId = 100, .factionId = 3});
        zone({.id = 8, .planetId = 200, .factionId = 4});
        zone({.id = 9, .planetId = 999, .factionId = 4});
    }

    // Every id a random pick yields over enough draws to see each candidate.
    template <class Model>
    static std::set<int> drawn(const std::function<Model*()>& pick)
    {
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            seen.insert(pick()->getId());
        }
        return seen;
    }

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
    int rumor(int zoneId, int type, int turnEnding = 200, int knows = 0, int ignored = 0)
    {
        KVERumorZoneModel* m = KVERumorZoneModel::create();
        m->setMapZoneId(zoneId);
        m->setRumorType(type);
        m->setTurnStarted(100);
        m->setTurnEnding(turnEnding);
        m->setCharacterKnows(knows);
        m->setCharacterIgnored(ignored);
        return db.insertRumorZone(m);
    }
};

TEST_F(ZoneRumorsTest, NoRumourReadsAsMinusOneAndEmpty)
{
    KVERumorZoneModel* none = db.readRumorZoneByZone(5);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getMapZoneId(), 0);
    EXPECT_EQ(none->getTurnEnding(), 0);
    EXPECT_EQ(none->getName(), "");
    EXPECT_EQ(db.readRumorZoneRandom()->getId(), -1);
    EXPECT_EQ(db.readRumorZoneRandomExpired(1000)->getId(), -1);
    EXPECT_EQ(db.readRumorZonesKnown()->count(), 0u);
    EXPECT_EQ(db.countRumorZoneAll(), 0);
    EXPECT_EQ(db.countRumorZonesInZone(5), 0);
    EXPECT_EQ(db.countRumorZoneUnknown(), 0);
}

TEST_F(ZoneRumorsTest, RumourIsReadWithItsZoneAndPlanetAndKeepsWhatItCarries)
{
    KVERumorZoneModel* m = KVERumorZoneModel::create();
    m->setId(40);
    m->setMapZoneId(5);
    m->setRumorType(16);
    m->setTurnStarted(100);
    m->setTurnEnding(180);
    m->setCharacterIgnored(1);
    m->setAltId(12);
    m->setAltCount(3);
    m->setGameContactId(21);
    const int id = db.insertRumorZone(m);
    EXPECT_EQ(m->getId(), 40);
    KVERumorZoneModel* read = db.readRumorZoneByZone(5);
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
    EXPECT_EQ(read->getFactionId(), 0);
    // The expiry reader adds the faction holding the zone, not the planet's.
    KVERumorZoneModel* expired = db.readRumorZoneRandomExpired(181);
    EXPECT_EQ(expired->getId(), id);
    EXPECT_EQ(expired->getFactionId(), 2);
}

TEST_F(ZoneRumorsTest, LearnedRumoursAreListedWithTheirWorld)
{
    const int a = rumor(5, 1);
    const int b = rumor(5, 7);
    const int c = rumor(8, 9, 200, 1);
    EXPECT_EQ(idSet<KVERumorZoneModel>(db.readRumorZonesKnown()), (std::set<int>{c}));
    EXPECT_EQ(db.countRumorZoneUnknown(), 2);
    // Learning a zone marks every unknown rumour of it.
    EXPECT_EQ(db.updateRumorZoneToKnown(5), 2);
    EXPECT_EQ(db.updateRumorZoneToKnown(5), 0);
    EXPECT_EQ(db.updateRumorZoneToKnown(6), 0);
    sg::SGArray* known = db.readRumorZonesKnown();
    EXPECT_EQ(idSet<KVERumorZoneModel>(known), (std::set<int>{a, b, c}));
    for (unsigned i = 0; i < known->count(); ++i) {
        auto* r = static_cast<KVERumorZoneModel*>(known->objectAtIndex(i));
        SCOPED_TRACE(r->getId());
        EXPECT_EQ(r->getWorldId(), r->getMapZoneId() == 5 ? 3 : 4);
        EXPECT_EQ(r->getRegionId(), r->getMapZoneId() == 5 ? 10 : 20);
        EXPECT_EQ(r->getCharacterKnows(), 1);
    }
    EXPECT_EQ(db.countRumorZoneUnknown(), 0);
    EXPECT_EQ(db.readRumorZoneRandom()->getId(), -1);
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
    auto typesOf = [&](const std::set<int>& rumours) {
        std::set<int> types;
        for (int type = 1; type <= 23; ++type) {
            if (rumours.count(byType[type]) != 0) {
                types.insert(type);
            }
        }
        return types;
    };
    const std::set<int> economic = drawn<KVERumorZoneModel>([&] { return db.readRumorZoneRandomEconomic(); });
    const std::set<int> recruit = drawn<KVERumorZoneModel>([&] { return db.readRumorZoneRandomRecruit(); });
    EXPECT_EQ(typesOf(economic), (std::set<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(typesOf(recruit), (std::set<int>{8, 9, 18, 19, 21}));
    EXPECT_EQ(economic.count(knownEconomic), 0u);
    EXPECT_EQ(recruit.count(knownRecruit), 0u);
    EXPECT_EQ(db.countRumorZoneUnknownEconomic(), 5);
    EXPECT_EQ(db.countRumorZoneUnknownRecruit(), 5);
    EXPECT_EQ(db.countRumorZoneUnknown(), 23);
    EXPECT_EQ(db.countRumorZoneAll(), 25);
    EXPECT_EQ(db.countRumorZonesInZone(5), 11);
    EXPECT_EQ(db.countRumorZonesInZone(8), 2);
    // By type known and unknown alike.
    EXPECT_EQ(drawn<KVERumorZoneModel>([&] { return db.readRumorZoneRandomByType(8); }),
              (std::set<int>{byType[8], knownRecruit}));
    EXPECT_EQ(db.readRumorZoneRandomByType(1)->getName().substr(0, 5), "Zone ");

    db.updateRumorZoneToKnown(5);
    db.updateRumorZoneToKnown(6);
    EXPECT_EQ(db.readRumorZoneRandomEconomic()->getId(), -1);
    EXPECT_EQ(db.readRumorZoneRandomRecruit()->getId(), -1);
    EXPECT_EQ(db.countRumorZoneUnknownEconomic(), 0);
    EXPECT_EQ(db.countRumorZoneUnknownRecruit(), 0);
}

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
        exec("DELETE FROM RumorZone;");
        const int id = rumor(5, 3, c.turnEnding);
        EXPECT_EQ(db.readRumorZoneRandomExpired(c.turn)->getId(), c.expired ? id : -1);
    }
    // A contact service moves the end later; the turn processing then deletes.
    exec("DELETE FROM RumorZone;");
    const int id = rumor(5, 3, 50);
    EXPECT_EQ(db.updateRumorZoneTurnEnding(id, 80), 1);
    EXPECT_EQ(db.readRumorZoneRandomExpired(60)->getId(), -1);
    EXPECT_EQ(db.readRumorZoneRandomExpired(81)->getId(), id);
    EXPECT_EQ(db.updateRumorZoneTurnEnding(id + 1, 80), 0);
    EXPECT_EQ(db.deleteRumorZone(id + 1), 0);
    EXPECT_EQ(db.deleteRumorZone(id), 1);
    EXPECT_EQ(db.readRumorZoneByZone(5)->getId(), -1);
}

TEST_F(ZoneRumorsTest, RumourOfAPlaceTheMapLacksIsCountedButNeverRead)
{
    rumor(9, 3, 10);    // zone on a planet the map lacks
    rumor(404, 3, 10);  // no such zone
    EXPECT_EQ(db.countRumorZoneAll(), 2);
    EXPECT_EQ(db.countRumorZonesInZone(9), 1);
    EXPECT_EQ(db.countRumorZoneUnknown(), 2);
    EXPECT_EQ(db.readRumorZoneByZone(9)->getId(), -1);
    EXPECT_EQ(db.readRumorZoneRandom()->getId(), -1);
    EXPECT_EQ(db.readRumorZoneRandomExpired(100)->getId(), -1);
    db.updateRumorZoneToKnown(9);
    EXPECT_EQ(db.readRumorZonesKnown()->count(), 0u);
}

// ---- Quadrant rumours ----

class QuadrantRumorsTest : public RumorsTest {
protected:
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
        const int id = db.insertRumorQuadrant(m);
        EXPECT_EQ(m->getId(), 66);
        return id;
    }
};

TEST_F(QuadrantRumorsTest, RumourIsReadByIdRegionAndTypeWithTheQuadrantsName)
{
    EXPECT_EQ(db.readRumorQuadrantByRegion(10)->getId(), -1);
    EXPECT_EQ(db.readRumorQuadrantByRegion(10)->getName(), "");
    const int id = rumor(20, 6);
    for (KVERumorQuadrantModel* r :
         {db.readRumorQuadrant(id), db.readRumorQuadrantByRegion(20), db.readRumorQuadrantByType(6)}) {
        EXPECT_EQ(r->getId(), id);
        EXPECT_EQ(r->getRegionId(), 20);
        EXPECT_EQ(r->getRumorType(), 6);
        EXPECT_EQ(r->getTurnStarted(), 100);
        EXPECT_EQ(r->getTurnEnding(), 200);
        EXPECT_EQ(r->getCharacterIgnored(), 2);
        EXPECT_EQ(r->getGameContactId(), 14);
        EXPECT_EQ(r->getName(), "Near");
    }
    EXPECT_EQ(db.readRumorQuadrant(id + 1)->getId(), -1);
    EXPECT_EQ(db.readRumorQuadrantByType(5)->getId(), -1);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readRumorQuadrant"), 2);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readRumorQuadrantByRegion"), 0);
}

TEST_F(QuadrantRumorsTest, LearnedAndFoundRumours)
{
    const int home = rumor(10, 1);
    const int near = rumor(20, 2);
    EXPECT_EQ(db.countRumorQuadrantUnknown(), 2);
    EXPECT_EQ(drawn<KVERumorQuadrantModel>([&] { return db.readRumorQuadrantRandom(); }),
              (std::set<int>{home, near}));
    EXPECT_EQ(db.updateRumorQuadrantToKnown(10), 1);
    EXPECT_EQ(db.updateRumorQuadrantToKnown(10), 0);
    EXPECT_EQ(drawn<KVERumorQuadrantModel>([&] { return db.readRumorQuadrantRandom(); }), (std::set<int>{near}));
    EXPECT_EQ(idSet<KVERumorQuadrantModel>(db.readRumorQuadrantsKnown()), (std::set<int>{home}));
    db.updateRumorQuadrantToKnown(20);
    EXPECT_EQ(db.readRumorQuadrantRandom()->getId(), -1);
    EXPECT_EQ(db.countRumorQuadrantUnknown(), 0);
    sg::SGArray* known = db.readRumorQuadrantsKnown();
    ASSERT_EQ(known->count(), 2u);
    // By type known or not.
    EXPECT_EQ(db.readRumorQuadrantByType(2)->getId(), near);
    EXPECT_EQ(db.countRumorQuadrant(10), 1);
    EXPECT_EQ(db.countRumorQuadrant(30), 0);
    EXPECT_EQ(db.countRumorQuadrantAll(), 2);
}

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
        EXPECT_EQ(db.readRumorQuadrantRandomExpired(c.turn)->getId(), c.expired ? id : -1);
    }
    // An era event finds its lasting rumour by type and removes it.
    const int lasting = db.readRumorQuadrantByType(7)->getId();
    EXPECT_EQ(db.deleteRumorQuadrant(lasting), 1);
    EXPECT_EQ(db.deleteRumorQuadrant(lasting), 0);
    EXPECT_EQ(db.countRumorQuadrantAll(), 0);
}

TEST_F(QuadrantRumorsTest, RumourOfARegionWithoutAQuadrantIsCountedButNeverRead)
{
    const int lost = rumor(30, 1, 10);
    EXPECT_EQ(db.countRumorQuadrant(30), 1);
    EXPECT_EQ(db.countRumorQuadrantAll(), 1);
    EXPECT_EQ(db.countRumorQuadrantUnknown(), 1);
    EXPECT_EQ(db.readRumorQuadrant(lost)->getId(), -1);
    EXPECT_EQ(db.readRumorQuadrantRandom()->getId(), -1);
    EXPECT_EQ(db.readRumorQuadrantRandomExpired(11)->getId(), -1);
    EXPECT_EQ(db.updateRumorQuadrantToKnown(30), 1);
    EXPECT_EQ(db.readRumorQuadrantsKnown()->count(), 0u);
}

// ---- Planet rumours ----

class PlanetRumorsTest : public RumorsTest {
protected:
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
        return db.insertRumorPlanet(m);
    }
};

TEST_F(PlanetRumorsTest, RumourIsReadWithThePlanetExceptByItsId)
{
    KVERumorPlanetModel* none = db.readRumorPlanetByPlanet(100);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getRumorType(), 0);
    EXPECT_EQ(none->getName(), "");
    const int id = rumor(200, 9);
    KVERumorPlanetModel* read = db.readRumorPlanetByPlanet(200);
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
    KVERumorPlanetModel* bare = db.readGameRumorPlanet(id);
    EXPECT_EQ(bare->getId(), id);
    EXPECT_EQ(bare->getRumorType(), 9);
    EXPECT_EQ(bare->getName(), "");
    EXPECT_EQ(bare->getRegionId(), 0);
    // The salvage operation learns that its rumour has ended.
    EXPECT_EQ(db.deleteRumorPlanet(id), 1);
    EXPECT_EQ(db.readGameRumorPlanet(id)->getId(), -1);
    EXPECT_EQ(db.deleteRumorPlanet(id), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameRumorPlanet"), 0);
}

TEST_F(PlanetRumorsTest, OrbitalFindsAreFoundOnlyWhileUnknown)
{
    std::vector<int> byType(14, 0);
    for (int type = 1; type <= 13; ++type) {
        byType[type] = rumor(type % 2 == 0 ? 100 : 200, type);
    }
    std::set<int> orbital;
    for (int type = 8; type <= 12; ++type) {
        orbital.insert(byType[type]);
    }
    EXPECT_EQ(drawn<KVERumorPlanetModel>([&] { return db.readRumorPlanetOrbitalRandom(); }), orbital);
    EXPECT_EQ(db.countRumorPlanetOrbital(), 5);
    EXPECT_EQ(db.countRumorPlanetUnknownOrbital(), 5);
    EXPECT_EQ(db.countRumorPlanetUnknown(), 13);
    EXPECT_EQ(db.countRumorPlanetAll(), 13);
    EXPECT_EQ(db.countRumorPlanet(100), 6);
    EXPECT_EQ(db.updateRumorPlanetToKnown(100), 6);
    EXPECT_EQ(db.updateRumorPlanetToKnown(100), 0);
    // Vesta held the even types: 8, 10 and 12 of the finds are known now.
    EXPECT_EQ(db.countRumorPlanetUnknownOrbital(), 2);
    EXPECT_EQ(drawn<KVERumorPlanetModel>([&] { return db.readRumorPlanetOrbitalRandom(); }),
              (std::set<int>{byType[9], byType[11]}));
    EXPECT_EQ(db.countRumorPlanetUnknown(), 7);
    db.updateRumorPlanetToKnown(200);
    EXPECT_EQ(db.readRumorPlanetOrbitalRandom()->getId(), -1);
    EXPECT_EQ(db.readRumorPlanetRandom()->getId(), -1);
    EXPECT_EQ(db.countRumorPlanetUnknownOrbital(), 0);
    // Known ones still count for the cap on orbital finds.
    EXPECT_EQ(db.countRumorPlanetOrbital(), 5);
}

TEST_F(PlanetRumorsTest, LearnedRumoursAreListedWithRegionAndWorld)
{
    EXPECT_EQ(db.readRumorPlanetsKnown()->count(), 0u);
    const int vesta = rumor(100, 2);
    const int ilos = rumor(200, 3);
    EXPECT_EQ(drawn<KVERumorPlanetModel>([&] { return db.readRumorPlanetRandom(); }), (std::set<int>{vesta, ilos}));
    EXPECT_EQ(db.updateRumorPlanetToKnown(100), 1);
    EXPECT_EQ(drawn<KVERumorPlanetModel>([&] { return db.readRumorPlanetRandom(); }), (std::set<int>{ilos}));
    sg::SGArray* known = db.readRumorPlanetsKnown();
    ASSERT_EQ(known->count(), 1u);
    auto* r = static_cast<KVERumorPlanetModel*>(known->objectAtIndex(0));
    EXPECT_EQ(r->getId(), vesta);
    EXPECT_EQ(r->getName(), "Vesta");
    EXPECT_EQ(r->getRegionId(), 10);
    EXPECT_EQ(r->getWorldId(), 3);
    EXPECT_EQ(r->getCharacterKnows(), 1);
}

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
        EXPECT_EQ(db.readRumorPlanetRandomExpired(c.turn)->getId(), c.expired ? id : -1);
    }
    exec("DELETE FROM RumorPlanet;");
    const int id = rumor(100, 11, 50);
    EXPECT_EQ(db.updateRumorPlanetTurnEnding(id, 90), 1);
    EXPECT_EQ(db.readRumorPlanetRandomExpired(90)->getId(), -1);
    EXPECT_EQ(db.readRumorPlanetRandomExpired(91)->getName(), "Vesta");
    EXPECT_EQ(db.updateRumorPlanetTurnEnding(id + 1, 90), 0);
}

TEST_F(PlanetRumorsTest, RumourOfAPlanetTheMapLacksIsCountedAndReadOnlyById)
{
    const int lost = rumor(999, 10, 5);
    EXPECT_EQ(db.countRumorPlanet(999), 1);
    EXPECT_EQ(db.countRumorPlanetAll(), 1);
    EXPECT_EQ(db.countRumorPlanetUnknownOrbital(), 1);
    EXPECT_EQ(db.readRumorPlanetByPlanet(999)->getId(), -1);
    EXPECT_EQ(db.readRumorPlanetOrbitalRandom()->getId(), -1);
    EXPECT_EQ(db.readRumorPlanetRandomExpired(6)->getId(), -1);
    EXPECT_EQ(db.readGameRumorPlanet(lost)->getId(), lost);
}

}  // namespace
