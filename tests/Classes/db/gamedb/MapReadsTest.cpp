/*
 * Fills a small galaxy row by row and checks what the map read functions return for it: quadrants,
 * gates, planets, routes and the map id. The row helpers write straight to the tables, the gamedb
 * functions then read them, and the returned models and collections are compared field by field. A
 * model read that finds nothing is expected to return a model with id -1, so results are used
 * without a null check. Some tests also read the per-function call counters that the database
 * object keeps, and the last one closes the database first to see how reads fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GalaxyRows.h"
#include "base/SGDictionary.h"
#include "db/gamedb/MapData.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapPlanetModelAlt.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionMapGateModel.h"

using namespace gamedbtest;

namespace {

class MapReadsTest : public GalaxyTest {};

TEST_F(MapReadsTest, MapIdAndSeedAreWrittenToTheOneRowAndReadBack)
{
    // The result is the number of rows changed: 1 while MapData holds its row, 0 after the DELETE
    // below, so this call updates and never inserts. The seed contains apostrophes to show that it
    // is stored unchanged; the count query doubles them because '' inside an SQL literal stands
    // for one apostrophe.
    EXPECT_EQ(gamedb::updateMapId(db, 7, "kv-v01-3-'4'-5"), 1);
    EXPECT_EQ(gamedb::readMapId(db), 7);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MapData WHERE mapSeed = 'kv-v01-3-''4''-5';"), 1);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::updateMapId"), 1);
    exec("DELETE FROM MapData;");
    EXPECT_EQ(gamedb::updateMapId(db, 8, "seed"), 0);
    // Without a row the map id reads as 0, not as the -1 that missing models carry.
    EXPECT_EQ(gamedb::readMapId(db), 0);
}

TEST_F(MapReadsTest, QuadrantsByIdRegionFactionAndSafeStart)
{
    // The arguments are id, name, region, active flag and faction.
    quadrant(1, "Alpha", 10, 1, 3);
    quadrant(2, "Beta", 20, 1, 4);
    quadrant(3, "Gamma", 30, 0, 3);  // not part of this galaxy
    quadrant(4, "Delta", 40, 1, 3);
    // Only region 10 is unsafe. Alpha therefore fails the starter read on safety alone and Gamma
    // on its active flag alone, so each condition is tested by itself.
    exec("INSERT INTO data.Region (_id, safeRegion) VALUES (10, 0), (20, 1), (30, 1), (40, 1);");

    KVEMapQuadrantModel* byId = gamedb::readMapQuadrant(db, 2);
    EXPECT_EQ(byId->getName(), "Beta");
    EXPECT_EQ(byId->getRegionId(), 20);
    EXPECT_EQ(gamedb::readMapQuadrant(db, 9)->getId(), -1);
    EXPECT_EQ(gamedb::readMapQuadrantByRegion(db, 30)->getId(), 3);  // inactive ones too
    EXPECT_EQ(gamedb::readMapQuadrantByRegion(db, 50)->getId(), -1);

    // The dictionary is keyed by quadrant id, so the inactive Gamma must be missing under key 3
    // while Alpha, Beta and Delta make up the count.
    sg::SGDictionary* active = gamedb::readMapQuadrantsActive(db);
    EXPECT_EQ(active->count(), 3u);
    EXPECT_EQ(active->objectForKey(3), nullptr);
    EXPECT_EQ(gamedb::countMapQuadrant(db), 3);

    // Faction 3: Alpha's region is not safe, Gamma is inactive: only Delta.
    EXPECT_EQ(gamedb::readMapQuadrantStarter(db, 3)->getId(), 4);
    EXPECT_EQ(gamedb::readMapQuadrantStarter(db, 5)->getId(), -1);
    // One random draw could be right by luck, so it is repeated. With faction 3 the pick may be
    // Alpha or Delta, since region safety plays no part here; without a faction Gamma alone is
    // ruled out. Two calls in each of ten rounds give the 20 counted below.
    for (int i = 0; i < 10; ++i) {
        const int picked = gamedb::readMapQuadrantRandomActive(db, 3)->getId();
        EXPECT_TRUE(picked == 1 || picked == 4) << picked;
        EXPECT_NE(gamedb::readMapQuadrantRandomActive(db)->getId(), 3);
    }
    // Overloads count under one name; the cached read counts nothing.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readMapQuadrantRandomActive"), 20);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readMapQuadrant"), 0);
}

TEST_F(MapReadsTest, GatesByEitherEndOpenOnlyExceptById)
{
    // Each direction belongs to one end of the gate: gate 1 is direction 5 seen from quadrant 1
    // and direction 6 seen from quadrant 2. Gate 2 has active -1 and counts as closed.
    exec("INSERT INTO map.MapGate (_id, name, quadrant1_id, quadrant2_id, length, danger, active, quadrant1_dir, "
         "quadrant2_dir) VALUES (1, 'Open', 1, 2, 3, 4, 1, 5, 6), (2, 'Closed', 1, 3, 3, 4, -1, 7, 8), "
         "(3, 'Far', 2, 3, 1, 1, 1, 9, 5);");
    // Both rows use gate 5, so a lookup that ignored the region could return the wrong tile.
    exec("INSERT INTO data.RegionMapGate (regionId, gateId, tileX, tileY) VALUES (10, 5, 12, 13), (20, 5, 22, 23);");
    struct DirCase {
        int quadrant;
        int number;
        int gate;
    };
    // Direction 5 occurs on gates 1 and 3, so quadrant and direction must match at the same end.
    // 1/6 finds nothing because 6 is the direction at quadrant 2's end; 1/7 and 3/8 fit only the
    // closed gate 2.
    for (const DirCase& c : {DirCase{1, 5, 1}, DirCase{2, 6, 1}, DirCase{2, 9, 3}, DirCase{3, 5, 3},
                             DirCase{1, 6, -1}, DirCase{1, 7, -1}, DirCase{3, 8, -1}}) {
        SCOPED_TRACE(std::to_string(c.quadrant) + "/" + std::to_string(c.number));
        EXPECT_EQ(gamedb::readMapGateForQuadDir(db, c.quadrant, c.number)->getId(), c.gate);
    }
    struct PairCase {
        int a;
        int b;
        int gate;
    };
    // The pair may be given in either order, so 2-1 finds gate 1 just as 1-2 does. 1-3 is joined
    // only by the closed gate.
    for (const PairCase& c : {PairCase{1, 2, 1}, PairCase{2, 1, 1}, PairCase{3, 2, 3}, PairCase{1, 3, -1}}) {
        SCOPED_TRACE(std::to_string(c.a) + "-" + std::to_string(c.b));
        EXPECT_EQ(gamedb::readMapGateForQuadPair(db, c.a, c.b)->getId(), c.gate);
    }
    // Reading by id ignores the active flag, so a closed gate still comes back with its data.
    KVEMapGateModel* closed = gamedb::readMapGate(db, 2);
    EXPECT_EQ(closed->getActive(), -1);
    EXPECT_EQ(closed->getQuadrant2_dir(), 8);
    sg::SGDictionary* open = gamedb::readMapGatesActive(db);
    EXPECT_EQ(open->count(), 2u);
    EXPECT_EQ(open->objectForKey(2), nullptr);

    KVERegionMapGateModel* tile = gamedb::readRegionMapGate(db, 20, 5);
    EXPECT_EQ(tile->getTileX(), 22);
    EXPECT_EQ(tile->getTileY(), 23);
    EXPECT_EQ(gamedb::readRegionMapGate(db, 30, 5)->getId(), -1);
}

TEST_F(MapReadsTest, PlanetByIdNeedsItsWorldTileAndNamesANullNameNone)
{
    // The name is passed as an SQL fragment, which is why text carries its own quotes and NULL
    // does not. The numbers are planet id, region and world slot; world() takes region, slot and
    // the two tile coordinates.
    planet(100, 10, 1, "'Aur'");
    planet(101, 10, 2, "NULL");
    planet(102, 10, 3, "'Lost'");  // no world slot on the region map
    world(10, 1, 4, 5);
    world(10, 2, 6, 7);

    KVEMapPlanetModel* aur = gamedb::readMapPlanetById(db, 100);
    EXPECT_EQ(aur->getName(), "Aur");
    EXPECT_EQ(aur->getRegionId(), 10);
    EXPECT_EQ(aur->getTileX(), 4);
    EXPECT_EQ(aur->getTileY(), 5);
    EXPECT_EQ(aur->getId(), 100);  // the planet's _id, not the world row's
    EXPECT_EQ(gamedb::readMapPlanetById(db, 101)->getName(), "None");
    EXPECT_EQ(gamedb::readMapPlanetById(db, 102)->getId(), -1);
    EXPECT_EQ(gamedb::readMapPlanetById(db, 999)->getId(), -1);

    // This read goes by region and slot, and gives a NULL name as an empty string where the read
    // by id says "None". Like the region list and the count below, which include planet 102, it
    // works without joining a tile.
    KVEMapPlanetModel* unnamed = gamedb::readMapPlanet(db, 10, 2);
    EXPECT_EQ(unnamed->getId(), 101);
    EXPECT_EQ(unnamed->getName(), "");
    EXPECT_EQ(gamedb::readMapPlanetsByRegion(db, 10)->count(), 3u);
    EXPECT_EQ(gamedb::countMapPlanet(db), 3);
}

TEST_F(MapReadsTest, PlanetsDictionaryByWorldSlotAndRandomPicksOfNothing)
{
    // These run before any planet exists: a random pick from an empty table must give the -1
    // model, and the dictionary must be empty.
    EXPECT_EQ(gamedb::readMapPlanetRandom(db)->getId(), -1);
    EXPECT_EQ(gamedb::readMapPlanetRandomByRegion(db, 10)->getId(), -1);
    EXPECT_EQ(gamedb::countMapPlanet(db), 0);
    EXPECT_EQ(gamedb::readMapPlanetsDictByRegion(db, 10)->count(), 0u);

    planet(100, 10, 1, "'First'");
    planet(101, 10, 1, "'Second'");
    planet(102, 10, 2, "'Other'");
    planet(200, 20, 1, "'Elsewhere'");
    sg::SGDictionary* bySlot = gamedb::readMapPlanetsDictByRegion(db, 10);
    // Two planets share slot 1 of region 10, so three rows give two entries and the later planet,
    // 101, takes the key.
    EXPECT_EQ(bySlot->count(), 2u);
    EXPECT_EQ(static_cast<KVEMapPlanetModel*>(bySlot->objectForKey(1))->getId(), 101);
    EXPECT_EQ(gamedb::readMapPlanetRandomByRegion(db, 20)->getId(), 200);
}

TEST_F(MapReadsTest, AtlasListsPlanetsWithinFiveJumpsThenTheRegionsOwn)
{
    quadrant(1, "Home", 10, 1, 1);
    quadrant(2, "Near", 20, 1, 1);
    quadrant(3, "Edge", 30, 1, 1);
    quadrant(4, "Beyond", 40, 1, 1);
    // The arguments are start quadrant, end quadrant and distance. Distance 5 is the last one
    // still listed, 6 the first left out.
    route(2, 1, 1);
    route(3, 1, 5);
    route(4, 1, 6);
    route(1, 2, 1);  // the other direction: not a route to quadrant 1
    planet(100, 10, 1, "'Home'");
    planet(200, 20, 1, "'Near'");
    planet(201, 20, 2, "'NoTile'");
    planet(300, 30, 1, "'Edge'");
    planet(400, 40, 1, "'Beyond'");
    // Tiles follow from the region, for example (20, 21) in region 20, so a planet paired with
    // another region's tile would show. Slot 2 gets no tile, which keeps planet 201 off the list.
    for (int region : {10, 20, 30, 40}) {
        world(region, 1, region, region + 1);
    }

    sg::SGArray* atlas = gamedb::readMapPlanetsByRegionAlt(db, 1, 10);
    ASSERT_EQ(atlas->count(), 3u);
    std::vector<int> jumps;
    // The order of the two reachable planets is not part of the check, hence a set; only the
    // region's own planet has a fixed place, at the end.
    std::set<int> near;
    for (unsigned i = 0; i < 2; ++i) {
        auto* p = static_cast<KVEMapPlanetModelAlt*>(atlas->objectAtIndex(i));
        near.insert(p->getId());
        EXPECT_EQ(p->getTileX(), p->getRegionId());
        // Planet ids are chosen so that id / 100 is the quadrant: 300 / 100 = 3.
        EXPECT_EQ(p->getMapQuadId(), p->getId() / 100);
    }
    EXPECT_EQ(near, (std::set<int>{200, 300}));
    auto* home = static_cast<KVEMapPlanetModelAlt*>(atlas->objectAtIndex(2));
    EXPECT_EQ(home->getId(), 100);
    EXPECT_EQ(home->getJumpcount(), 0);
    EXPECT_EQ(home->getMapQuadId(), 1);
    EXPECT_EQ(home->getTileY(), 11);

    // Nothing within reach: the region's own planets are not listed either.
    EXPECT_EQ(gamedb::readMapPlanetsByRegionAlt(db, 4, 40)->count(), 0u);
}

// The jumps between two quadrants are the route's quadrants less one: none
// to the ship's own quadrant or a neighbour's route of one, and a quadrant no
// route reaches stays unknown (-1) rather than a count.
TEST_F(MapReadsTest, JumpsBetweenQuadrantsAreTheRoutesQuadrantsLessOne)
{
    quadrant(1, "Home", 10, 1, 1);
    quadrant(2, "Near", 20, 1, 1);
    quadrant(3, "Far", 30, 1, 1);
    quadrant(4, "Cut off", 40, 1, 1);
    route(1, 2, 1);
    route(1, 3, 4);
    struct Case {
        int from;
        int to;
        int distance;
        int jumps;
    };
    // A quadrant's distance to itself is 0 although no such route row exists, and its jumps stay 0
    // instead of dropping to -1, which means unreachable. A distance of 4 gives 3 jumps.
    for (const Case& c : {Case{1, 1, 0, 0}, Case{3, 3, 0, 0}, Case{1, 2, 1, 0}, Case{1, 3, 4, 3}, Case{1, 4, -1, -1}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        EXPECT_EQ(gamedb::readMapRouteDistance(db, c.from, c.to), c.distance);
        EXPECT_EQ(gamedb::readMapRouteJumps(db, c.from, c.to), c.jumps);
        EXPECT_EQ(gamedb::routeJumps(c.distance), c.jumps);
    }
}

TEST_F(MapReadsTest, ClosedSaveFailsCachedReadsWithoutStatementAndFormattedOnesNotOpen)
{
    db.closeDatabase();
    struct Case {
        const char* what;
        std::function<void()> read;
        const char* detail;
    };
    // Both kinds of failure carry error code 1000, so only the detail text tells them apart. The
    // calls are wrapped in lambdas so that each one runs inside the try block below.
    for (const Case& c : {Case{"cached", [&] { gamedb::readMapQuadrant(db, 1); }, "Null Virtual Machine pointer"},
                          Case{"cached count", [&] { gamedb::countGameMissionStepsKnownInZone(db, 1); },
                               "Null Virtual Machine pointer"},
                          Case{"formatted", [&] { gamedb::readMapPlanetRandom(db); }, "Database not open"},
                          Case{"formatted write", [&] { gamedb::updateMapId(db, 1, "x"); }, "Database not open"}}) {
        SCOPED_TRACE(c.what);
        try {
            c.read();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.errorCode(), 1000);
            EXPECT_EQ(e.detail(), c.detail);
        }
    }
}

}  // namespace
