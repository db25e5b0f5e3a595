// Quadrants of the attached galaxy map, the gates between them and the
// gates' tiles on the region maps.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/Quadrants.h"
#include "db/mapdb/MapDbRows.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionMapGateModel.h"

using gamedb::readInt;

namespace {

// Columns are found by name, so the SELECT * in readRegionMapGate does not depend on the column
// order of the table, but renaming a column there must be matched here.
void fillRegionMapGate(const CppSQLite3Query& row, KVERegionMapGateModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setRegionId(readInt(row, "regionId"));
    m->setGateId(readInt(row, "gateId"));
    m->setTileX(readInt(row, "tileX"));
    m->setTileY(readInt(row, "tileY"));
}

}  // namespace

KVEMapQuadrantModel* gamedb::readMapQuadrant(CCGGameDb& db, int quadrantId)
{
    return gamedb::preparedOne<KVEMapQuadrantModel>(db.stmtReadMapQuadrant, mapdb::fillQuadrant, quadrantId);
}

// Without an ORDER BY, LIMIT 1 leaves open which row comes back if two quadrants ever share a
// region.
KVEMapQuadrantModel* gamedb::readMapQuadrantByRegion(CCGGameDb& db, int regionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEMapQuadrantModel>(*db.getDb(), mapdb::fillQuadrant,
                                                 "SELECT * FROM map.MapQuadrant WHERE regionId = %d LIMIT 1", regionId);
}

sg::SGDictionary* gamedb::readMapQuadrantsActive(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryDict<KVEMapQuadrantModel>(*db.getDb(), mapdb::fillQuadrant, &KVEMapQuadrantModel::getId,
                                                  "SELECT * FROM map.MapQuadrant WHERE active = 1;");
}

// Uses the same active = 1 condition as readMapQuadrantsActive; change both together, or the count
// no longer agrees with the dictionary.
int gamedb::countMapQuadrant(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM map.MapQuadrant WHERE active = 1;");
}

KVEMapQuadrantModel* gamedb::readMapQuadrantRandomActive(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEMapQuadrantModel>(
        *db.getDb(), mapdb::fillQuadrant, "SELECT * FROM map.MapQuadrant WHERE active = 1 ORDER BY RANDOM() LIMIT 1;");
}

// Drawn like the overload without a faction, but the faction filter can leave nothing to draw
// from: a faction may hold no active quadrant, so callers need to handle finding none.
KVEMapQuadrantModel* gamedb::readMapQuadrantRandomActive(CCGGameDb& db, int factionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEMapQuadrantModel>(
        *db.getDb(), mapdb::fillQuadrant,
        "SELECT * FROM map.MapQuadrant WHERE active = 1 AND factionId = %d ORDER BY RANDOM() LIMIT 1;", factionId);
}

KVEMapQuadrantModel* gamedb::readMapQuadrantStarter(CCGGameDb& db, int factionId)
{
    CCG_COUNT_CALL_ON(db);
    // MapQuadrant has to stay first in the join. SELECT * returns the columns of both tables, both
    // have an _id, and a lookup by name stops at the first match, which must be the quadrant's.
    // The query spans two attached databases, map and data, and fails if either is not attached.
    return gamedb::queryOne<KVEMapQuadrantModel>(
        *db.getDb(), mapdb::fillQuadrant,
        "SELECT * FROM map.MapQuadrant INNER JOIN data.Region ON map.MapQuadrant.regionId = data.Region._id "
        "WHERE data.Region.safeRegion = 1 AND map.MapQuadrant.active = 1 AND map.MapQuadrant.factionId = %d LIMIT 1;",
        factionId);
}

sg::SGDictionary* gamedb::readMapGatesActive(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryDict<KVEMapGateModel>(*db.getDb(), mapdb::fillGate, &KVEMapGateModel::getId,
                                              "SELECT * FROM map.MapGate WHERE active = 1;");
}

KVEMapGateModel* gamedb::readMapGate(CCGGameDb& db, int gateId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEMapGateModel>(*db.getDb(), mapdb::fillGate,
                                             "SELECT * FROM map.MapGate WHERE _id = %d LIMIT 1;", gateId);
}

// The quadrant and gate number are bound twice, once for each end of the gate: quadrant 4 with
// gate number 2 binds 4, 2, 4, 2. The order must follow the placeholders of the prepared
// statement.
KVEMapGateModel* gamedb::readMapGateForQuadDir(CCGGameDb& db, int quadrantId, int gateNumber)
{
    return gamedb::preparedOne<KVEMapGateModel>(db.stmtReadActiveGateAt, mapdb::fillGate, quadrantId, gateNumber,
                                                quadrantId, gateNumber);
}

KVEMapGateModel* gamedb::readMapGateForQuadPair(CCGGameDb& db, int quadrantA, int quadrantB)
{
    CCG_COUNT_CALL_ON(db);
    // The pair is tried both ways round: for quadrants 3 and 8, a gate stored as 8 and 3 matches
    // the second half. The outer parentheses matter, because AND binds tighter than OR; without
    // them a closed gate stored in the second order would match as well.
    return gamedb::queryOne<KVEMapGateModel>(
        *db.getDb(), mapdb::fillGate,
        "SELECT * FROM map.MapGate WHERE active = 1 AND ((quadrant1_id = %d AND quadrant2_id = %d) OR "
        "(quadrant1_id = %d AND quadrant2_id = %d)) LIMIT 1",
        quadrantA, quadrantB, quadrantB, quadrantA);
}

// Here gateId is the gate number on the region's map, the kind readMapGateForQuadDir takes, and
// not the _id of a map.MapGate row that readMapGate takes.
KVERegionMapGateModel* gamedb::readRegionMapGate(CCGGameDb& db, int regionId, int gateId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVERegionMapGateModel>(
        *db.getDb(), fillRegionMapGate, "SELECT * FROM data.RegionMapGate WHERE regionId = %d AND gateId = %d LIMIT 1",
        regionId, gateId);
}
