// Small reads that many screens need: jumps between quadrants, the rare
// goods' home quadrants, places by story id, region map sizes and the trade
// goods' economy table. Static tables carry their "data." prefix.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/MapLookups.h"
#include "db/mapdb/MapDbRows.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVERegionMapDataModel.h"
#include "models/world/KVEResourcesByResourceModel.h"

// Answers lookups from the map and static data databases attached to the save's connection, so
// attachDataAndMap must have run before any of them. Each call queries afresh and keeps nothing
// between calls. The raw route distance is turned into the jump count by routeJumps, which
// readMapRouteJumps applies for its callers. A scalar lookup that finds no row gives a fallback
// number, and that number differs from one lookup to another.
int gamedb::readMapRouteDistance(CCGGameDb& db, int quadrant1, int quadrant2)
{
    CCG_COUNT_CALL_ON(db);
    // Answered without a query, so a quadrant's distance to itself is 0 even if the table holds no
    // such pair, and is not mistaken for the -1 of a missing route.
    if (quadrant1 == quadrant2) {
        return 0;
    }
    // The pair is matched in the order given: a route stored only from 3 to 5 gives -1 when asked
    // from 5 to 3.
    return gamedb::queryScalar(*db.getDb(), -1,
                               "SELECT jumpCount FROM map.MapRouteDistance WHERE quadrant1_id = %d AND "
                               "quadrant2_id = %d;",
                               quadrant1, quadrant2);
}

// A positive distance counts one more than the jumps: 4 gives 3 and 1 gives 0. Zero and the -1 of
// a missing route pass unchanged, so a caller can still tell no route from no jumps.
int gamedb::routeJumps(int routeDistance) { return routeDistance > 0 ? routeDistance - 1 : routeDistance; }

int gamedb::readMapRouteJumps(CCGGameDb& db, int quadrant1, int quadrant2)
{
    return routeJumps(readMapRouteDistance(db, quadrant1, quadrant2));
}

KVEMapResourceQuadrantModel* gamedb::readMapResourceQuadrant(CCGGameDb& db, int quadrantId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEMapResourceQuadrantModel>(
        *db.getDb(), mapdb::fillResourceQuadrant,
        "SELECT * FROM map.MapResourceQuadrant WHERE quadrantId = %d LIMIT 1;", quadrantId);
}

KVEMapResourceQuadrantModel* gamedb::readMapResourceQuadrantByResource(CCGGameDb& db, int resourceId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEMapResourceQuadrantModel>(
        *db.getDb(), mapdb::fillResourceQuadrant,
        "SELECT * FROM map.MapResourceQuadrant WHERE resourceId = %d LIMIT 1;", resourceId);
}

int gamedb::lookupMapZoneByStoryId(CCGGameDb& db, int zoneStoryId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryScalar(*db.getDb(), -1, "SELECT _id FROM map.MapZone WHERE zoneStoryId = %d LIMIT 1;",
                               zoneStoryId);
}

// A story id without a planet gives 0, while lookupMapZoneByStoryId gives -1 for a missing zone; a
// test for one does not serve the other.
int gamedb::lookupMapPlanetByStoryId(CCGGameDb& db, int planetStoryId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryScalar(*db.getDb(), 0, "SELECT _id FROM map.MapPlanet WHERE planetStoryId = %d LIMIT 1;",
                               planetStoryId);
}

KVERegionMapDataModel* gamedb::readRegionMapData(CCGGameDb& db, int regionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVERegionMapDataModel>(
        *db.getDb(), mapdb::fillRegionMapData, "SELECT * FROM data.RegionMapData WHERE _id = %d LIMIT 1;", regionId);
}

// zoneType does not narrow the list: every good in the table is returned, and the type only
// decides the weight each one carries.
sg::SGArray* gamedb::readResourcesByResources(CCGGameDb& db, int zoneType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEResourcesByResourceModel>(
        *db.getDb(),
        [zoneType](const CppSQLite3Query& row, KVEResourcesByResourceModel* good) {
            mapdb::fillResources(row, good);
            // Set after the row's columns are filled in, since the weight is worked out by the
            // good itself for the zone type asked.
            good->setEconWeight(good->economyOfZoneType(zoneType));
        },
        "SELECT * FROM data.ResourcesByResource;");
}

// Without a zone type to judge by, the economy weight is not worked out here as it is in the list
// above.
KVEResourcesByResourceModel* gamedb::readResourcesByResource(CCGGameDb& db, int resourceId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEResourcesByResourceModel>(
        *db.getDb(), mapdb::fillResources, "SELECT * FROM data.ResourcesByResource WHERE _id = %d LIMIT 1;",
        resourceId);
}
