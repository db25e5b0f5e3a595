// Small reads that many screens need: jumps between quadrants, the rare
// goods' home quadrants, places by story id, region map sizes and the trade
// goods' economy table. Static tables carry their "data." prefix.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/mapdb/MapDbRows.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVERegionMapDataModel.h"
#include "models/world/KVEResourcesByResourceModel.h"

int CCGGameDb::readMapRouteDistance(int quadrant1, int quadrant2)
{
    CCG_COUNT_CALL();
    if (quadrant1 == quadrant2) {
        return 0;
    }
    return gamedb::queryScalar(*m_db, -1,
                               "SELECT jumpCount FROM map.MapRouteDistance WHERE quadrant1_id = %d AND "
                               "quadrant2_id = %d;",
                               quadrant1, quadrant2);
}

KVEMapResourceQuadrantModel* CCGGameDb::readMapResourceQuadrant(int quadrantId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEMapResourceQuadrantModel>(
        *m_db, mapdb::fillResourceQuadrant, "SELECT * FROM map.MapResourceQuadrant WHERE quadrantId = %d LIMIT 1;",
        quadrantId);
}

KVEMapResourceQuadrantModel* CCGGameDb::readMapResourceQuadrantByResource(int resourceId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEMapResourceQuadrantModel>(
        *m_db, mapdb::fillResourceQuadrant, "SELECT * FROM map.MapResourceQuadrant WHERE resourceId = %d LIMIT 1;",
        resourceId);
}

int CCGGameDb::lookupMapZoneByStoryId(int zoneStoryId)
{
    CCG_COUNT_CALL();
    return gamedb::queryScalar(*m_db, -1, "SELECT _id FROM map.MapZone WHERE zoneStoryId = %d LIMIT 1;",
                               zoneStoryId);
}

int CCGGameDb::lookupMapPlanetByStoryId(int planetStoryId)
{
    CCG_COUNT_CALL();
    return gamedb::queryScalar(*m_db, 0, "SELECT _id FROM map.MapPlanet WHERE planetStoryId = %d LIMIT 1;",
                               planetStoryId);
}

KVERegionMapDataModel* CCGGameDb::readRegionMapData(int regionId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVERegionMapDataModel>(
        *m_db, mapdb::fillRegionMapData, "SELECT * FROM data.RegionMapData WHERE _id = %d LIMIT 1;", regionId);
}

sg::SGArray* CCGGameDb::readResourcesByResources(int zoneType)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEResourcesByResourceModel>(
        *m_db,
        [zoneType](const CppSQLite3Query& row, KVEResourcesByResourceModel* good) {
            mapdb::fillResources(row, good);
            good->setEconWeight(good->economyOfZoneType(zoneType));
        },
        "SELECT * FROM data.ResourcesByResource;");
}

KVEResourcesByResourceModel* CCGGameDb::readResourcesByResource(int resourceId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEResourcesByResourceModel>(
        *m_db, mapdb::fillResources, "SELECT * FROM data.ResourcesByResource WHERE _id = %d LIMIT 1;", resourceId);
}
