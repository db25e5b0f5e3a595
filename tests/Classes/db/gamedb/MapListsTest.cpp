/*
 * Builds a small galaxy of four quadrants and checks the read functions for zones, factions,
 * gates, routes, regions and goods against it. Map rows go into the attached schema "map", static
 * rows into "data", and contacts into the save itself. Lists whose order is not promised are
 * sorted before they are compared. What a miss returns differs between functions: a model with id
 * -1, an empty list, or a plain -1 or 0. The last test puts same-named tables into the save to
 * prove that static reads name their schema.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GalaxyRows.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/ZoneLists.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapDataModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVEResourcesByResourceModel.h"

using namespace gamedbtest;

namespace {

// A small map: Home (region 10) has open gates from Far and from Near and one
// to Near, and a closed one to Lonely (40). Stored routes, read back as they
// stand: Home and Near 1 both ways, Home and Far 1 both ways, Near to Far 2
// one way only.
class MapListsTest : public GalaxyTest {
protected:
    // The base SetUp comes first, since the inserts below need its open database. Each quadrant
    // lies in the region numbered ten times its id, so a quadrant id used where a region id
    // belongs finds nothing. The counts in the tests rest on these six zones: four on planet 100,
    // one each on 200 and 300.
    void SetUp() override
    {
        GalaxyTest::SetUp();
        quadrant(1, "Home", 10, 1, 1);
        quadrant(2, "Near", 20, 1, 2);
        quadrant(3, "Far", 30, 1, 3);
        quadrant(4, "Lonely", 40, 1, 4);
        gate(1, 1, 2, 1);
        gate(2, 3, 1, 1);
        gate(3, 1, 4, 0);
        gate(4, 2, 1, 1);
        route(1, 2, 1);
        route(2, 1, 1);
        route(1, 3, 1);
        route(3, 1, 1);
        route(2, 3, 2);
        // The name is passed with its SQL quotes included.
        planet(100, 10, 1, "'HomeWorld'");
        planet(200, 20, 1, "'NearWorld'");
        planet(300, 30, 1, "'FarWorld'");
        zone({.id = 11, .planetId = 100, .factionId = 3});
        zone({.id = 12, .planetId = 100, .factionId = 3});
        zone({.id = 13, .planetId = 100, .factionId = 7});
        // The one zone here with an explicit type. The orbital station count depends on it.
        zone({.id = 14, .planetId = 100, .zoneType = 10, .factionId = 3});
        zone({.id = 21, .planetId = 200, .factionId = 2});
        zone({.id = 31, .planetId = 300, .factionId = 5, .storyId = 77});
    }

    // The direction matters: "from" goes into quadrant1_id and "to" into quadrant2_id, and the
    // neighbour list treats the two ends separately. The name differs from that of any quadrant,
    // so a reader that returned the gate's name would be noticed.
    void gate(int id, int from, int to, int active)
    {
        exec("INSERT INTO map.MapGate (_id, name, quadrant1_id, quadrant2_id, active) VALUES (" + n(id) + ", 'Gate " +
             n(id) + "', " + n(from) + ", " + n(to) + ", " + n(active) + ");");
    }

    // For lists that hold boxed integers instead of models. The cast is unchecked.
    static std::vector<int> integers(sg::SGArray* list)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            out.push_back(static_cast<sg::SGInteger*>(list->objectAtIndex(i))->getValue());
        }
        return out;
    }

    // Takes a copy, so the caller's vector keeps its order. It is used where the order of a result
    // is not part of what is tested.
    static std::vector<int> sorted(std::vector<int> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }
};

// A zone stores only its planet. Its quadrant is found through the planet's region: planet 100
// lies in region 10, which is Home, quadrant 1.
TEST_F(MapListsTest, ZonesOfPlanetAndQuadrant)
{
    sg::SGArray* home = gamedb::readMapZonesByPlanet(db, 100);
    EXPECT_EQ(sorted(ids<KVEMapZoneModel>(home)), (std::vector<int>{11, 12, 13, 14}));
    auto* first = static_cast<KVEMapZoneModel*>(home->objectAtIndex(0));
    EXPECT_EQ(first->getQuadId(), 1);
    EXPECT_EQ(first->getQuadName(), "Home");
    EXPECT_EQ(gamedb::readMapZonesByPlanet(db, 999)->count(), 0u);

    // The argument is the quadrant id 3, not its region 30. Planet 300 lies in that region and has
    // the single zone 31.
    sg::SGArray* far = gamedb::readMapZonesOfQuadrant(db, 3);
    ASSERT_EQ(ids<KVEMapZoneModel>(far), (std::vector<int>{31}));
    EXPECT_EQ(static_cast<KVEMapZoneModel*>(far->objectAtIndex(0))->getZoneStoryId(), 77);
    EXPECT_EQ(gamedb::readMapZonesOfQuadrant(db, 99)->count(), 0u);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readMapZonesByPlanet"), 0) << "cached statements are not counted";
}

TEST_F(MapListsTest, FactionsAndCountsOfARegion)
{
    // The zones of region 10 have factions 3, 3, 7 and 3, so each faction is listed once.
    EXPECT_EQ(integers(gamedb::readMapFactionsByRegion(db, 10)), (std::vector<int>{3, 7}));
    EXPECT_EQ(gamedb::readMapFactionsByRegion(db, 50)->count(), 0u);
    // A NULL faction is listed as 0 here, not as the -1 that model readers give for NULL.
    exec("UPDATE map.MapZone SET factionId = NULL WHERE _id = 21;");
    EXPECT_EQ(integers(gamedb::readMapFactionsByRegion(db, 20)), (std::vector<int>{0}));

    EXPECT_EQ(gamedb::countMapZone(db), 6);
    // Zones 11, 12 and 14 belong to faction 3. Zone 14 is an orbital station and still counts, as
    // the type plays no part.
    EXPECT_EQ(gamedb::countMapZoneByRegionAndFaction(db, 10, 3), 3);
    EXPECT_EQ(gamedb::countMapZoneByRegionAndFaction(db, 3, 10), 0) << "region first, faction second";
    EXPECT_EQ(gamedb::countMapZoneByPlanetAndType(db, 100, 10), 1);
    // Planet 100 has four zones, yet type 1 gives the same answer as type 10.
    EXPECT_EQ(gamedb::countMapZoneByPlanetAndType(db, 100, 1), 1) << "only orbital stations are counted";
    EXPECT_EQ(gamedb::countMapZoneByPlanetAndType(db, 200, 10), 0);
}

TEST_F(MapListsTest, StartingContactListsLeaveOutZonesWithAContact)
{
    EXPECT_EQ(gamedb::readMapZonesForStartingContacts(db)->count(), 6u) << "no contact yet: every zone";
    // The mere existence of a contact hides its zone, whatever characterKnows holds.
    exec("INSERT INTO GameContact (mapZoneId, characterKnows) VALUES (12, -3);");
    // A contact with no zone hides none.
    exec("INSERT INTO GameContact (mapZoneId, characterKnows) VALUES (NULL, 1);");
    // Quadrant 1 gets one good and quadrant 2 gets two. Zones 11, 13 and 14 therefore appear once
    // in the list with resources and zone 21 twice, while zone 31 drops out because quadrant 3 has
    // no good.
    exec("INSERT INTO map.MapResourceQuadrant (quadrantId, resourceId) VALUES (1, 51), (2, 52), (2, 53);");

    sg::SGArray* free = gamedb::readMapZonesForStartingContacts(db);
    ASSERT_EQ(sorted(ids<KVEMapZoneModel>(free)), (std::vector<int>{11, 13, 14, 21, 31}));
    EXPECT_EQ(static_cast<KVEMapZoneModel*>(free->objectAtIndex(0))->getQuadName(), "") << "no quadrant read";

    // Once per home good of the quadrant; Far is home to none.
    EXPECT_EQ(sorted(ids<KVEMapZoneModel>(gamedb::readMapZonesWithResourcesForStartingContacts(db))),
              (std::vector<int>{11, 13, 14, 21, 21}));
    // The two calls are the ones before and after the contacts were added. The variant with
    // resources does not count under this name.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readMapZonesForStartingContacts"), 2);
}

// Gates 2 and 4 end at Home, coming from quadrants 3 and 2, and gate 1 leads from Home to 2. Gate
// 3 is closed. That makes three entries, with quadrant 2 in both groups, so a caller that needs
// distinct neighbours has to remove duplicates itself.
TEST_F(MapListsTest, NeighboursThroughOpenGatesOnly)
{
    sg::SGArray* neighbours = gamedb::readMapQuadrantsConnectedTo(db, 1);
    const std::vector<int> got = ids<KVEMapQuadrantModel>(neighbours);
    ASSERT_EQ(got.size(), 3u);
    // Only the order of the two groups is fixed. Within the first group either quadrant may come
    // first, which is also why the name check below depends on the id.
    EXPECT_EQ(sorted({got[0], got[1]}), (std::vector<int>{2, 3})) << "gates ending at Home first";
    EXPECT_EQ(got[2], 2) << "then gates starting there; Near twice";
    auto* first = static_cast<KVEMapQuadrantModel*>(neighbours->objectAtIndex(0));
    EXPECT_EQ(first->getName(), first->getId() == 2 ? "Near" : "Far") << "the quadrant's name, not the gate's";

    EXPECT_EQ(gamedb::readMapQuadrantsConnectedTo(db, 4)->count(), 0u) << "its only gate is closed";
    EXPECT_EQ(gamedb::readMapQuadrantsConnectedTo(db, 9)->count(), 0u);
}

// Distances are looked up and not worked out. From 2 to 3 the stored route says 2, but the way
// back has no row and gives -1. A quadrant is 0 jumps from itself even without a stored route, as
// 4 to 4 shows.
TEST_F(MapListsTest, JumpCountsAndRouteLookups)
{
    struct Case {
        int from;
        int to;
        int jumps;
    };
    const Case cases[] = {{1, 1, 0}, {4, 4, 0}, {1, 2, 1}, {3, 1, 1}, {2, 3, 2}, {3, 2, -1}, {1, 4, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        EXPECT_EQ(gamedb::readMapRouteDistance(db, c.from, c.to), c.jumps);
    }
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readMapRouteDistance"), 7) << "the same quadrant is counted too";
    // A route that is stored without a jump count looks the same to the caller as no route at all.
    exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (4, 1, NULL);");
    EXPECT_EQ(gamedb::readMapRouteDistance(db, 4, 1), -1);

    // Quadrant 2 gets two goods, and the lookup by quadrant returns the one with the lower id, 5.
    // The second is still found when asked for by its resource, 56.
    exec("INSERT INTO map.MapResourceQuadrant (_id, quadrantId, resourceId) VALUES (5, 2, 55), (6, 2, 56);");
    KVEMapResourceQuadrantModel* near = gamedb::readMapResourceQuadrant(db, 2);
    EXPECT_EQ(near->getId(), 5);
    EXPECT_EQ(near->getResourceId(), 55);
    EXPECT_EQ(gamedb::readMapResourceQuadrantByResource(db, 56)->getQuadrantId(), 2);
    KVEMapResourceQuadrantModel* none = gamedb::readMapResourceQuadrant(db, 3);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getQuadrantId(), 0);
    EXPECT_EQ(gamedb::readMapResourceQuadrantByResource(db, 60)->getId(), -1);

    exec("UPDATE map.MapPlanet SET planetStoryId = 5 WHERE _id = 300;");
    EXPECT_EQ(gamedb::lookupMapZoneByStoryId(db, 77), 31);
    // The two story lookups report a miss differently: -1 for a zone, 0 for a planet. A caller
    // cannot use one test for both.
    EXPECT_EQ(gamedb::lookupMapZoneByStoryId(db, 78), -1);
    EXPECT_EQ(gamedb::lookupMapPlanetByStoryId(db, 5), 300);
    EXPECT_EQ(gamedb::lookupMapPlanetByStoryId(db, 6), 0);
}

TEST_F(MapListsTest, FactionReads)
{
    // The ids are chosen around the range used for random draws: 0 and 9 are its ends, and 10 and
    // 50 lie outside it. Faction 10 also has a NULL name and type.
    exec("INSERT INTO map.MapFaction (_id, factionName, factionType) VALUES (0, 'Independents', 1), (2, 'Two', 1), "
         "(3, 'Three', 2), (9, 'Nine', 2), (10, NULL, NULL), (50, 'Xeno', 1);");
    EXPECT_EQ(gamedb::readMapFactionsAll(db)->count(), 6u);
    // The argument is the faction to leave out, so five of the six remain.
    EXPECT_EQ(sorted(ids<KVEMapFactionModel>(gamedb::readMapFactions(db, 0))), (std::vector<int>{2, 3, 9, 10, 50}));
    // Faction 10 is searched for by id, so the loop does not depend on the order of the list.
    for (unsigned i = 0; i < 6; ++i) {
        auto* f = static_cast<KVEMapFactionModel*>(gamedb::readMapFactionsAll(db)->objectAtIndex(i));
        if (f->getId() == 10) {
            EXPECT_EQ(f->getFactionName(), "");
            EXPECT_EQ(f->getFactionType(), -1);
        }
    }

    std::set<int> drawn;
    std::set<int> drawnAny;
    // A hundred draws make a miss very unlikely. If four factions are drawn evenly, one particular
    // faction stays out with a chance of 0.75 to the power 100, about 3 in 10^13.
    for (int i = 0; i < 100; ++i) {
        drawn.insert(gamedb::readMapFactionRandom(db, 0)->getId());
        drawnAny.insert(gamedb::readMapFactionRandomAny(db)->getId());
    }
    // Faction 0 is missing because it was passed as the one to leave out, and 10 and 50 because
    // they lie above 9. The draw from any faction has the same upper limit but does include 0.
    EXPECT_EQ(drawn, (std::set<int>{2, 3, 9}));
    EXPECT_EQ(drawnAny, (std::set<int>{0, 2, 3, 9}));
    // Factions 0, 2 and 50 are of kind 1. Leaving out 2 and everything above 9 leaves 0, so the
    // random draw has one possible result.
    EXPECT_EQ(gamedb::readMapFactionRandom(db, 2, 1)->getId(), 0) << "the only other faction of kind 1 within 0 to 9";
    EXPECT_EQ(gamedb::readMapFactionRandom(db, 0, 3)->getId(), -1) << "none qualifies";
    // The loop makes 100 calls with one form, and the two checks above add one each with the
    // other.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readMapFactionRandom"), 102) << "both overloads under one name";
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readMapFactionRandomAny"), 0);
}

// Region 10 has a NULL picture path, which reads as empty text, and no respawn value, which reads
// as -1. Both differ from a missing region, where the id is -1.
TEST_F(MapListsTest, RegionsWorldsAndMapSizes)
{
    exec("INSERT INTO data.Region (_id, nameStr, tmxPath, safeRegion, productId, mapPngPath) VALUES "
         "(10, 'Drennvale', 'maps/r10.tmx', 1, 4, NULL), (20, 'Outer', 'maps/r20.tmx', 0, 2, 'm.png');");
    world(10, 1, 12, 7);
    exec("INSERT INTO data.RegionMapData (_id, height, width) VALUES (10, 40, 60);");

    KVERegionModel* region = gamedb::readRegion(db, 10);
    EXPECT_EQ(region->getNameStr(), "Drennvale");
    EXPECT_EQ(region->getTmxPath(), "maps/r10.tmx");
    EXPECT_EQ(region->getSafeRegion(), 1);
    EXPECT_EQ(region->getProductId(), 4);
    EXPECT_EQ(region->getMapPngPath(), "");
    EXPECT_EQ(region->getRespawn(), -1);
    KVERegionModel* none = gamedb::readRegion(db, 11);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getNameStr(), "");

    sg::SGDictionary* regions = gamedb::readRegionsDict(db);
    EXPECT_EQ(regions->count(), 2u);
    // The dictionary is keyed by region id.
    EXPECT_EQ(static_cast<KVERegionModel*>(regions->objectForKey(20))->getNameStr(), "Outer");

    KVERegionMapWorldModel* tile = gamedb::readRegionMapWorld(db, 10, 1);
    EXPECT_EQ(tile->getTileX(), 12);
    EXPECT_EQ(tile->getTileY(), 7);
    // Region and world number must both match: region 10 exists, but not with world 2.
    EXPECT_EQ(gamedb::readRegionMapWorld(db, 10, 2)->getId(), -1);

    KVERegionMapDataModel* size = gamedb::readRegionMapData(db, 10);
    EXPECT_EQ(size->getHeight(), 40);
    EXPECT_EQ(size->getWidth(), 60);
    // Region 20 has a Region row but no size row, so callers cannot take a known region as proof
    // that its size is known.
    EXPECT_EQ(gamedb::readRegionMapData(db, 20)->getId(), -1);
}

// In good 1 each economy column holds a number of its own, so the weight returned tells which
// column the zone type picked. Type 3 gives 3, for example, the mining column, and -3 for good 51.
TEST_F(MapListsTest, EconomyOfEachZoneType)
{
    exec("INSERT INTO data.ResourcesByResource (_id, popEcon, farmEcon, mineEcon, refineEcon, industEcon, "
         "orbitalEcon, luxEcon, SmuggEcon, legal, permit) VALUES (1, 1, 2, 3, 4, 5, 6, 7, 8, 3, 0), "
         "(51, -1, -2, -3, -4, -5, NULL, -7, -8, 9, 2);");
    struct Case {
        int zoneType;
        double first;
        double rare;
    };
    // Type 10 picks the orbital column just as type 6 does, giving 6 and, for the NULL in good 51,
    // -1. Types 9, 0 and -1 have no column and give weight 0.
    const Case cases[] = {{1, 1, -1}, {2, 2, -2}, {3, 3, -3}, {4, 4, -4}, {5, 5, -5}, {6, 6, -1},
                          {7, 7, -7}, {8, 8, -8}, {9, 0, 0},  {10, 6, -1}, {-1, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("zone type " + std::to_string(c.zoneType));
        sg::SGArray* goods = gamedb::readResourcesByResources(db, c.zoneType);
        // A zone type without a column still returns both goods, so weight 0 does not shorten the
        // list.
        ASSERT_EQ(goods->count(), 2u);
        auto* first = static_cast<KVEResourcesByResourceModel*>(goods->objectAtIndex(0));
        auto* rare = static_cast<KVEResourcesByResourceModel*>(goods->objectAtIndex(1));
        EXPECT_EQ(first->getEconWeight(), c.first);
        EXPECT_EQ(rare->getEconWeight(), c.rare);
        EXPECT_EQ(rare->getOrbitalEcon(), -1) << "a NULL economy column";
        EXPECT_EQ(rare->getLegal(), 9);
        EXPECT_EQ(rare->getPermit(), 2);
    }
    KVEResourcesByResourceModel* one = gamedb::readResourcesByResource(db, 51);
    // Negative values are real data here, so a -1 in an economy column may be a stored number or a
    // NULL.
    EXPECT_EQ(one->getSmuggEcon(), -8);
    EXPECT_EQ(gamedb::readResourcesByResource(db, 2)->getId(), -1);
}

// A save table of a static table's name must not stand in for it.
TEST_F(MapListsTest, StaticTablesAreNotShadowedBySaveTables)
{
    // SQLite looks up an unqualified table name in the main database before the attached ones. A
    // read that left out the "data." prefix would work until the save held a table of that name,
    // and would then silently use the wrong rows.
    exec("INSERT INTO data.Region (_id, nameStr) VALUES (10, 'static');");
    world(10, 1, 12, 7);
    exec("INSERT INTO data.RegionMapData (_id, height, width) VALUES (10, 40, 60);");
    exec("INSERT INTO data.ResourcesByResource (_id, popEcon) VALUES (1, 5);");
    // Each save table starts as a copy of the static one, so a query without the prefix would run
    // without error. The values changed afterwards, 'save' and -5, are what would give it away.
    exec("CREATE TABLE main.Region AS SELECT * FROM data.Region;");
    exec("UPDATE main.Region SET nameStr = 'save';");
    exec("CREATE TABLE main.RegionMapWorld AS SELECT * FROM data.RegionMapWorld;");
    exec("UPDATE main.RegionMapWorld SET tileX = -5;");
    exec("CREATE TABLE main.RegionMapData AS SELECT * FROM data.RegionMapData;");
    exec("UPDATE main.RegionMapData SET width = -5;");
    exec("CREATE TABLE main.ResourcesByResource AS SELECT * FROM data.ResourcesByResource;");
    exec("UPDATE main.ResourcesByResource SET popEcon = -5;");

    // The single-row readers and the list readers have separate queries, so both are checked for
    // regions and for goods.
    EXPECT_EQ(gamedb::readRegion(db, 10)->getNameStr(), "static");
    EXPECT_EQ(static_cast<KVERegionModel*>(gamedb::readRegionsDict(db)->objectForKey(10))->getNameStr(), "static");
    EXPECT_EQ(gamedb::readRegionMapWorld(db, 10, 1)->getTileX(), 12);
    EXPECT_EQ(gamedb::readRegionMapData(db, 10)->getWidth(), 60);
    EXPECT_EQ(gamedb::readResourcesByResource(db, 1)->getPopEcon(), 5);
    auto* good = static_cast<KVEResourcesByResourceModel*>(gamedb::readResourcesByResources(db, 1)->objectAtIndex(0));
    EXPECT_EQ(good->getPopEcon(), 5);
}

}  // namespace
