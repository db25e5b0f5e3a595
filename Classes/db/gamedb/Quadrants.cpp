// Quadrants of the attached galaxy map, the gates between them and the
// gates' tiles on the region maps.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/mapdb/MapDbRows.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionMapGateModel.h"

using gamedb::readInt;

namespace {

void fillRegionMapGate(const CppSQLite3Query& row, KVERegionMapGateModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setRegionId(readInt(row, "regionId"));
    m->setGateId(readInt(row, "gateId"));
    m->setTileX(readInt(row, "tileX"));
    m->setTileY(readInt(row, "tileY"));
}

}  // namespace

KVEMapQuadrantModel* CCGGameDb::readMapQuadrant(int quadrantId)
{
    return gamedb::preparedOne<KVEMapQuadrantModel>(stmtReadMapQuadrant, mapdb::fillQuadrant, quadrantId);
}

KVEMapQuadrantModel* CCGGameDb::readMapQuadrantByRegion(int regionId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEMapQuadrantModel>(*m_db, mapdb::fillQuadrant,
                                                 "SELECT * FROM map.MapQuadrant WHERE regionId = %d LIMIT 1", regionId);
}

sg::SGDictionary* CCGGameDb::readMapQuadrantsActive()
{
    CCG_COUNT_CALL();
    return gamedb::queryDict<KVEMapQuadrantModel>(*m_db, mapdb::fillQuadrant, &KVEMapQuadrantModel::getId,
                                                  "SELECT * FROM map.MapQuadrant WHERE active = 1;");
}

int CCGGameDb::countMapQuadrant()
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db, "SELECT COUNT(_id) FROM map.MapQuadrant WHERE active = 1;");
}

KVEMapQuadrantModel* CCGGameDb::readMapQuadrantRandomActive()
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEMapQuadrantModel>(
        *m_db, mapdb::fillQuadrant, "SELECT * FROM map.MapQuadrant WHERE active = 1 ORDER BY RANDOM() LIMIT 1;");
}

KVEMapQuadrantModel* CCGGameDb::readMapQuadrantRandomActive(int factionId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEMapQuadrantModel>(
        *m_db, mapdb::fillQuadrant,
        "SELECT * FROM map.MapQuadrant WHERE active = 1 AND factionId = %d ORDER BY RANDOM() LIMIT 1;", factionId);
}

KVEMapQuadrantModel* CCGGameDb::readMapQuadrantStarter(int factionId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEMapQuadrantModel>(
        *m_db, mapdb::fillQuadrant,
        "SELECT * FROM map.MapQuadrant INNER JOIN data.Region ON map.MapQuadrant.regionId = data.Region._id "
        "WHERE data.Region.safeRegion = 1 AND map.MapQuadrant.active = 1 AND map.MapQuadrant.factionId = %d LIMIT 1;",
        factionId);
}

sg::SGDictionary* CCGGameDb::readMapGatesActive()
{
    CCG_COUNT_CALL();
    return gamedb::queryDict<KVEMapGateModel>(*m_db, mapdb::fillGate, &KVEMapGateModel::getId,
                                              "SELECT * FROM map.MapGate WHERE active = 1;");
}

KVEMapGateModel* CCGGameDb::readMapGate(int gateId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEMapGateModel>(*m_db, mapdb::fillGate,
                                             "SELECT * FROM map.MapGate WHERE _id = %d LIMIT 1;", gateId);
}

KVEMapGateModel* CCGGameDb::readMapGateForQuadDir(int quadrantId, int gateNumber)
{
    return gamedb::preparedOne<KVEMapGateModel>(stmtReadActiveGateAt, mapdb::fillGate, quadrantId, gateNumber,
                                                quadrantId, gateNumber);
}

KVEMapGateModel* CCGGameDb::readMapGateForQuadPair(int quadrantA, int quadrantB)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEMapGateModel>(
        *m_db, mapdb::fillGate,
        "SELECT * FROM map.MapGate WHERE active = 1 AND ((quadrant1_id = %d AND quadrant2_id = %d) OR "
        "(quadrant1_id = %d AND quadrant2_id = %d)) LIMIT 1",
        quadrantA, quadrantB, quadrantB, quadrantA);
}

KVERegionMapGateModel* CCGGameDb::readRegionMapGate(int regionId, int gateId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVERegionMapGateModel>(
        *m_db, fillRegionMapGate, "SELECT * FROM data.RegionMapGate WHERE regionId = %d AND gateId = %d LIMIT 1",
        regionId, gateId);
}
