// Planets and landing zones of a galaxy map, read and written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MapDbFixtures.h"
#include "base/SGArray.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapPlanetModelAlt.h"
#include "models/world/KVEMapZoneModel.h"

namespace {

using mapdbtest::GalaxyTest;

// Checks the planet and zone calls of the map against the small galaxy, which GalaxyTest opens as
// map 1 in new folders for each test, so no insert or update reaches another test. The expected
// numbers follow from the rows in kGalaxyRows and, for tiles, kStaticRows; a change there has to
// be carried over here. Lists come back untyped, so idsOf and at cast their entries to the model
// the caller names. idsOf also sorts, which makes its comparisons about membership and not about
// order. Writes are checked both through the readers and through plain SQL.
template <class Model>
std::vector<int> idsOf(sg::SGArray* list, unsigned from = 0, unsigned to = ~0u)
{
    std::vector<int> ids;
    // The range is half open and cut to the list: 0 to 2 reads indexes 0 and 1, and the default
    // end takes everything.
    for (unsigned i = from; i < std::min(to, list->count()); ++i) {
        ids.push_back(static_cast<Model*>(list->objectAtIndex(i))->getId());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

template <class Model>
Model* at(sg::SGArray* list, unsigned index)
{
    // The cast is unchecked, so Model must be the class the reader put into the list:
    // KVEMapPlanetModelAlt for planets with a route, KVEMapPlanetModel for planets by region.
    return static_cast<Model*>(list->objectAtIndex(index));
}

class MapPlanetsTest : public GalaxyTest {};

TEST_F(MapPlanetsTest, BestZoneOfAFaction)
{
    // Zones 1 (7 + 3, starport 2) and 2 (5 + 5, starport 6) tie on the sum;
    // richer zones with a story place, of type 9 or 10, or on a planet of the
    // rival's quadrant never count.
    KVEMapZoneModel* best = m_map.readMapZoneBestForFaction(1);
    // Both sums are 10, so the starport rating decides: 6 beats 2.
    EXPECT_EQ(best->getId(), 2);
    EXPECT_EQ(best->getName(), "Five Five");
    EXPECT_EQ(best->getStarportRating(), 6);

    // Faction 2's one zone has no story column (NULL), so it is no ordinary zone.
    KVEMapZoneModel* none = m_map.readMapZoneBestForFaction(2);
    // No match still yields a model, recognised by id -1. Its rating of 0 shows that zone 9 was
    // not read, since a NULL rating reads as -1.
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getName(), "");
    EXPECT_EQ(none->getEconRating(), 0);
}

TEST_F(MapPlanetsTest, WildernessZonesByRegionAndByFaction)
{
    struct Case {
        const char* what;
        sg::SGArray* zones;
        std::vector<int> ids;  // empty: check only the size
        unsigned size;
    };
    // The readers run while this table is built, so every list exists before the first check. The
    // candidates of type 9 are zones 4, 7 and 10 in region 1 and zone 8 in region 3, all of
    // faction 1.
    const Case cases[] = {
        {"region 1 has three, two come back", m_map.readMapZonesInRegionByType(1), {}, 2},
        {"region 3", m_map.readMapZonesInRegionByType(3), {8}, 1},
        {"region 2 has none", m_map.readMapZonesInRegionByType(2), {}, 0},
        {"faction 1 holds several, one comes back", m_map.readMapZonesByFactionAndType(1), {}, 1},
        {"twice in a row", m_map.readMapZonesByFactionAndType(1), {}, 1},
        {"faction 2 holds none", m_map.readMapZonesByFactionAndType(2), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.zones->count(), c.size);
        // Where more zones qualify than come back, the choice is left open and only the size and
        // the type are checked.
        if (!c.ids.empty()) {
            EXPECT_EQ(idsOf<KVEMapZoneModel>(c.zones), c.ids);
        }
        for (unsigned i = 0; i < c.zones->count(); ++i) {
            EXPECT_EQ(at<KVEMapZoneModel>(c.zones, i)->getZoneType(), 9);
        }
    }
    // A new read, which may pick another pair than the one in the table; any of the three
    // wilderness zones of region 1 will do.
    const std::vector<int> regionOne = idsOf<KVEMapZoneModel>(m_map.readMapZonesInRegionByType(1));
    for (const int id : regionOne) {
        EXPECT_TRUE(id == 4 || id == 7 || id == 10) << id;
    }
}

TEST_F(MapPlanetsTest, FactionCounts)
{
    struct Case {
        int faction, planets, zones;
    };
    // Faction 1 owns planets 1, 2, 4 and 5, and each zone but number 9. Faction 5 does not exist
    // and counts 0 instead of failing.
    const Case cases[] = {{1, 4, 9}, {2, 1, 1}, {0, 1, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faction);
        EXPECT_EQ(m_map.countMapPlanetsOfFaction(c.faction), c.planets);
        EXPECT_EQ(m_map.countMapZonesOfFaction(c.faction), c.zones);
    }
}

TEST_F(MapPlanetsTest, PlanetsByRegionReadColumnsAndNullDefaults)
{
    sg::SGArray* regionOne = m_map.readMapPlanetsByRegion(1);
    // Planet 5 is listed although its world has no tile; the reader with routes leaves it out.
    EXPECT_EQ(idsOf<KVEMapPlanetModel>(regionOne), (std::vector<int>{1, 2, 5}));
    KVEMapPlanetModel* shylock = at<KVEMapPlanetModel>(regionOne, 0);
    // An ASSERT, since the checks below make sense only if planet 1 comes first.
    ASSERT_EQ(shylock->getId(), 1);
    EXPECT_EQ(shylock->getName(), "Syrko");
    // The qualified call reaches the getter of the base class, which returns the name stored in
    // the row; the model's own getName gives a different one.
    EXPECT_EQ(shylock->KVEMapPlanetModelBase::getName(), "Shylock");
    EXPECT_EQ(shylock->getRegionId(), 1);
    EXPECT_EQ(shylock->getWorldId(), 1);
    EXPECT_EQ(shylock->getType(), 4);
    EXPECT_EQ(shylock->getSize(), 3);
    EXPECT_EQ(shylock->getAtmosphere(), 5);
    EXPECT_EQ(shylock->getDanger(), 1);
    EXPECT_EQ(shylock->getFactionId(), 1);
    EXPECT_EQ(shylock->getPlanetStoryId(), 0);

    KVEMapPlanetModel* unnamed = at<KVEMapPlanetModel>(m_map.readMapPlanetsByRegion(4), 0);
    EXPECT_EQ(unnamed->getName(), "");
    // NULL reads as -1 for the type and as "" for the name. The faction of 0 below is a stored
    // value, not a default.
    EXPECT_EQ(unnamed->getType(), -1);
    EXPECT_EQ(unnamed->getFactionId(), 0);
    EXPECT_EQ(m_map.readMapPlanetsByRegion(9)->count(), 0u);
}

TEST_F(MapPlanetsTest, PlanetsWithinReachOfAQuadrant)
{
    // Quadrants 1 to 3 lie in the region of the same number, so both arguments are equal in each
    // call here.
    sg::SGArray* planets = m_map.readMapPlanetsWithRoute(1, 1);
    ASSERT_EQ(planets->count(), 4u);
    // Planets 3 (1 jump) and 4 (exactly 5 jumps) first; the planet 6 jumps
    // away and the planet without a tile are left out; then the region's own.
    EXPECT_EQ(idsOf<KVEMapPlanetModelAlt>(planets, 0, 2), (std::vector<int>{3, 4}));
    EXPECT_EQ(idsOf<KVEMapPlanetModelAlt>(planets, 2, 4), (std::vector<int>{1, 2}));
    struct Expected {
        int jumps, quadrant, tileX, tileY;
    };
    // Indexed by planet id, which is why entry 0 is a filler. Planet 3, for instance, lies in
    // region 2 and so in quadrant 2, one jump from quadrant 1, and its world 1 has tile 30, 31.
    const Expected expected[] = {
        /* unused */ {0, 0, 0, 0}, {0, 1, 10, 11}, {0, 1, 20, 21}, {1, 2, 30, 31}, {5, 3, 40, 41},
    };
    for (unsigned i = 0; i < planets->count(); ++i) {
        auto* planet = at<KVEMapPlanetModelAlt>(planets, i);
        const Expected& e = expected[planet->getId()];
        SCOPED_TRACE(planet->getId());
        EXPECT_EQ(planet->getJumpcount(), e.jumps);
        EXPECT_EQ(planet->getMapQuadId(), e.quadrant);
        EXPECT_EQ(planet->getTileX(), e.tileX);
        EXPECT_EQ(planet->getTileY(), e.tileY);
    }
    // The order of the region's own two planets is not fixed, so planet 1 is looked up at index 2
    // or 3.
    EXPECT_EQ(at<KVEMapPlanetModelAlt>(planets, 2)->getId() == 1 ? at<KVEMapPlanetModelAlt>(planets, 2)->getName()
                                                                   : at<KVEMapPlanetModelAlt>(planets, 3)->getName(),
              "Syrko");

    // No route reaches quadrant 2, and the only one to 3 has no jump count:
    // nothing, not even their own planets.
    EXPECT_EQ(m_map.readMapPlanetsWithRoute(2, 2)->count(), 0u);
    EXPECT_EQ(m_map.readMapPlanetsWithRoute(3, 3)->count(), 0u);
}

TEST_F(MapPlanetsTest, ZonesOfAPlanetWithItsQuadrant)
{
    sg::SGArray* zones = m_map.readMapZonesOfPlanetWithQuadrant(3);
    ASSERT_EQ(idsOf<KVEMapZoneModel>(zones), (std::vector<int>{6, 9}));
    for (unsigned i = 0; i < zones->count(); ++i) {
        auto* zone = at<KVEMapZoneModel>(zones, i);
        // The quadrant is found through the planet's region: planet 3 lies in region 2, which is
        // that of quadrant 2.
        EXPECT_EQ(zone->getQuadId(), 2);
        EXPECT_EQ(zone->getQuadName(), "Rival");
        // Zone 9 has NULL in its name, ratings and story: the name reads as "", the numbers as -1.
        // Its type 4 is stored and comes through unchanged.
        if (zone->getId() == 9) {
            EXPECT_EQ(zone->getName(), "");
            EXPECT_EQ(zone->getEconRating(), -1);
            EXPECT_EQ(zone->getZoneStoryId(), -1);
            EXPECT_EQ(zone->getZoneType(), 4);
        }
    }
    EXPECT_EQ(m_map.readMapZonesOfPlanetWithQuadrant(6)->count(), 0u);
}

TEST_F(MapPlanetsTest, InsertedPlanetAndZoneReadBackWithTheirQuadrant)
{
    KVEMapPlanetModel* planet = KVEMapPlanetModel::create();
    planet->setRegionId(3);
    planet->setWorldId(4);
    planet->setName("Brannoch");
    planet->setType(7);
    planet->setSize(2);
    planet->setAtmosphere(8);
    planet->setDanger(3);
    planet->setFactionId(1);
    const int planetId = m_map.insertMapPlanet(planet);
    // The galaxy's highest planet id is 6, so the new row gets 7; likewise the zone below follows
    // 10 with 11.
    EXPECT_EQ(planetId, 7);
    // Read with plain SQL, so an error shared by writer and reader cannot hide. planetStoryId is
    // never set on the model and must be written as 0.
    EXPECT_EQ(m_map.getDb()->execScalar("SELECT COUNT(*) FROM MapPlanet WHERE _id = 7 AND name = 'Brannoch' AND "
                                        "type = 7 AND size = 2 AND atmosphere = 8 AND danger = 3 AND factionId = 1 "
                                        "AND planetStoryId = 0;"),
              1);

    KVEMapZoneModel* zone = KVEMapZoneModel::create();
    // The quotes would end an SQL literal early if the name were pasted in unescaped.
    zone->setName("Dock 'Seven'");
    zone->setPlanetId(planetId);
    // From here on each column gets its own value, 2 to 17, so two swapped columns cannot go
    // unnoticed.
    zone->setZoneType(2);
    zone->setEconRating(3);
    zone->setStarportRating(4);
    zone->setMilitaryRating(5);
    zone->setGovRating(6);
    zone->setSpiceRating(7);
    zone->setLawType(8);
    zone->setTechType(9);
    zone->setPopulationRating(10);
    zone->setExplorerRating(11);
    zone->setGatherRating(12);
    zone->setCacheRating(13);
    zone->setRichnessRating(14);
    zone->setDangerRating(15);
    zone->setFactionId(16);
    zone->setZoneStoryId(17);
    const int zoneId = m_map.insertMapZone(zone);
    EXPECT_EQ(zoneId, 11);

    sg::SGArray* zones = m_map.readMapZonesOfPlanetWithQuadrant(planetId);
    ASSERT_EQ(zones->count(), 1u);
    auto* read = at<KVEMapZoneModel>(zones, 0);
    EXPECT_EQ(read->getId(), zoneId);
    EXPECT_EQ(read->getName(), "Dock 'Seven'");
    EXPECT_EQ(read->getQuadId(), 3);
    EXPECT_EQ(read->getQuadName(), "Far");
    // Keeps the order of the setters above; the loop below depends on it.
    const int values[] = {read->getPlanetId(),        read->getZoneType(),       read->getEconRating(),
                          read->getStarportRating(),  read->getMilitaryRating(), read->getGovRating(),
                          read->getSpiceRating(),     read->getLawType(),        read->getTechType(),
                          read->getPopulationRating(), read->getExplorerRating(), read->getGatherRating(),
                          read->getCacheRating(),     read->getRichnessRating(), read->getDangerRating(),
                          read->getFactionId(),       read->getZoneStoryId()};
    EXPECT_EQ(values[0], planetId);
    // Starts at 1 because the planet id, 7, is outside the series. After that the value is the
    // index plus one: zone type 2 at index 1, story 17 at index 16.
    for (int k = 1; k < 17; ++k) {
        EXPECT_EQ(values[k], k + 1) << "column " << k;
    }
}

TEST_F(MapPlanetsTest, UpdatesChangeOneRowOrNone)
{
    // The argument is a planet id and the result the number of rows changed: by faction, 1 would
    // have matched four planets.
    EXPECT_EQ(m_map.clearMapPlanetFaction(1), 1);
    EXPECT_EQ(m_map.clearMapPlanetFaction(3), 1);
    EXPECT_EQ(m_map.clearMapPlanetFaction(99), 0);
    // Planets 1 and 3, just cleared, join planet 6, which had faction 0 from the start.
    EXPECT_EQ(m_map.countMapPlanetsOfFaction(0), 3);

    EXPECT_EQ(m_map.updateMapPlanetTypeName(2, 12, "Ember"), 1);
    EXPECT_EQ(m_map.updateMapPlanetName(4, "Keld's Rest"), 1);
    EXPECT_EQ(m_map.updateMapPlanetName(99, "Nothing"), 0);
    sg::SGArray* regionOne = m_map.readMapPlanetsByRegion(1);
    // Finds planet 2 by its id, so the check does not depend on where the reader lists it.
    for (unsigned i = 0; i < regionOne->count(); ++i) {
        auto* planet = at<KVEMapPlanetModel>(regionOne, i);
        if (planet->getId() == 2) {
            EXPECT_EQ(planet->getType(), 12);
            EXPECT_EQ(planet->getName(), "Ember");
        }
    }
    EXPECT_EQ(at<KVEMapPlanetModel>(m_map.readMapPlanetsByRegion(3), 0)->getName(), "Keld's Rest");

    EXPECT_EQ(m_map.updateMapZoneStory(7, 13014, "Hidden Vale"), 1);
    EXPECT_EQ(m_map.updateMapZoneStory(99, 1, "Nowhere"), 0);
    // One condition for both columns: the count is 1 only if story and name were written to the
    // same row.
    EXPECT_EQ(m_map.getDb()->execScalar(
                  "SELECT COUNT(*) FROM MapZone WHERE _id = 7 AND zoneStoryId = 13014 AND name = 'Hidden Vale';"),
              1);
}

}  // namespace
