// The quadrants one gate away, the worlds' tiles on a region map, the
// factions of the galaxy and the static regions. Static tables are named with
// their "data." prefix, so that no save table of the same name can stand in.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/mapdb/MapDbRows.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "models/world/KVERegionModel.h"

using gamedb::readInt;
using gamedb::readText;

namespace {

// Columns are looked up by name, so the column order of the SELECT * does not matter here.
void fillRegionMapWorld(const CppSQLite3Query& row, KVERegionMapWorldModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setRegionId(readInt(row, "regionId"));
    m->setWorldId(readInt(row, "worldId"));
    m->setTileX(readInt(row, "tileX"));
    m->setTileY(readInt(row, "tileY"));
}

void fillRegion(const CppSQLite3Query& row, KVERegionModel* m)
{
    // readRegionsDict takes its keys from getId, so the id has to be filled in here for each
    // region to land under its own key.
    m->setId(readInt(row, "_id"));
    m->setNameStr(readText(row, "nameStr"));
    m->setZoneId(readInt(row, "zoneId"));
    m->setTmxPath(readText(row, "tmxPath"));
    m->setPngPath(readText(row, "pngPath"));
    m->setMinLevel(readInt(row, "minLevel"));
    m->setMaxLevel(readInt(row, "maxLevel"));
    m->setBattleMusicId(readInt(row, "battleMusicId"));
    m->setMusicId(readInt(row, "musicId"));
    // The flag stays an integer: a NULL gives -1, which is not 0, so a bare truth test would count
    // it as set.
    m->setSafeRegion(readInt(row, "safeRegion"));
    m->setRespawn(readInt(row, "respawn"));
    m->setRespawnDice(readInt(row, "respawnDice"));
    m->setRestorePurge(readInt(row, "restorePurge"));
    m->setLockRating(readInt(row, "lockRating"));
    m->setTrapRating(readInt(row, "trapRating"));
    m->setMapPngPath(readText(row, "mapPngPath"));
    m->setMapX(readInt(row, "mapX"));
    m->setMapY(readInt(row, "mapY"));
    m->setProductId(readInt(row, "productId"));
}

// Adds to whatever the list already holds, which lets two queries run into one array. The end is
// tested before the first read, so a query without rows adds nothing.
void appendRows(sg::SGArray* list, CppSQLite3Query rows)
{
    for (; !rows.eof(); rows.nextRow()) {
        KVEMapQuadrantModel* quadrant = KVEMapQuadrantModel::create();
        mapdb::fillQuadrant(rows, quadrant);
        list->addObject(quadrant);
    }
}

}  // namespace

// The quadrant's columns come first in the joined rows, so _id, name and
// active are the quadrant's, not the gate's.
sg::SGArray* gamedb::readMapQuadrantsConnectedTo(CCGGameDb& db, int quadrantId)
{
    CCG_COUNT_CALL_ON(db);
    sg::SGArray* neighbours = sg::SGArray::create();
    {
        // A gate is one row with two ends, so each direction needs its own query. For a gate with
        // quadrant1_id 3 and quadrant2_id 7, asking for 7 finds quadrant 3 here, while asking for
        // 3 finds quadrant 7 in the second query.
        const gamedb::SqlText sql(
            "SELECT * FROM map.MapQuadrant INNER JOIN map.MapGate ON map.MapGate.quadrant1_id = "
            "map.MapQuadrant._id WHERE map.MapGate.quadrant2_id = %d AND map.MapGate.active=1;",
            quadrantId);
        appendRows(neighbours, db.getDb()->execQuery(sql));
    }
    {
        // The mirrored join. Two quadrants linked by active gates stored both ways round show up
        // once from each query, so a caller can meet the same quadrant twice.
        const gamedb::SqlText sql(
            "SELECT * FROM map.MapQuadrant INNER JOIN map.MapGate ON map.MapGate.quadrant2_id = "
            "map.MapQuadrant._id WHERE map.MapGate.quadrant1_id = %d AND map.MapGate.active=1;",
            quadrantId);
        appendRows(neighbours, db.getDb()->execQuery(sql));
    }
    return neighbours;
}

KVERegionMapWorldModel* gamedb::readRegionMapWorld(CCGGameDb& db, int regionId, int worldId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVERegionMapWorldModel>(
        *db.getDb(), fillRegionMapWorld,
        "SELECT * FROM data.RegionMapWorld WHERE regionId = %d AND worldId = %d LIMIT 1;", regionId, worldId);
}

sg::SGArray* gamedb::readMapFactionsAll(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEMapFactionModel>(*db.getDb(), mapdb::fillFaction, "SELECT * FROM map.MapFaction;");
}

// Unlike the random draws with an exclusion, this has no upper bound on _id. An id that matches no
// faction excludes nothing, and without an ORDER BY the row order is not guaranteed.
sg::SGArray* gamedb::readMapFactions(CCGGameDb& db, int excludedId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEMapFactionModel>(*db.getDb(), mapdb::fillFaction,
                                                 "SELECT * FROM map.MapFaction WHERE _id != %d;", excludedId);
}

KVEMapFactionModel* gamedb::readMapFactionRandomAny(CCGGameDb& db)
{
    // Runs a statement kept in db instead of formatting SQL on each call, so that statement has to
    // be prepared first.
    return gamedb::preparedOne<KVEMapFactionModel>(db.stmtReadMapFactionRandom, mapdb::fillFaction);
}

KVEMapFactionModel* gamedb::readMapFactionRandom(CCGGameDb& db, int excludedId)
{
    CCG_COUNT_CALL_ON(db);
    // The WHERE narrows the rows before they are shuffled, so the remaining factions are equally
    // likely. With ids 0 to 9 and excludedId 4, nine candidates are left; with excludedId -1, all
    // ten are.
    return gamedb::queryOne<KVEMapFactionModel>(
        *db.getDb(), mapdb::fillFaction,
        "SELECT * FROM map.MapFaction WHERE _id <= 9 AND _id != %d ORDER BY RANDOM() LIMIT 1;", excludedId);
}

KVEMapFactionModel* gamedb::readMapFactionRandom(CCGGameDb& db, int excludedId, int factionType)
{
    CCG_COUNT_CALL_ON(db);
    // Both conditions hold at once: if the excluded faction is the sole one of its type up to _id
    // 9, the query yields no row.
    return gamedb::queryOne<KVEMapFactionModel>(
        *db.getDb(), mapdb::fillFaction,
        "SELECT * FROM map.MapFaction WHERE _id <= 9 AND _id != %d AND factionType = %d ORDER BY RANDOM() LIMIT 1;",
        excludedId, factionType);
}

KVERegionModel* gamedb::readRegion(CCGGameDb& db, int regionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVERegionModel>(*db.getDb(), fillRegion,
                                            "SELECT * FROM data.Region WHERE _id = %d LIMIT 1;", regionId);
}

sg::SGDictionary* gamedb::readRegionsDict(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryDict<KVERegionModel>(*db.getDb(), fillRegion, &KVERegionModel::getId,
                                             "SELECT * FROM data.Region;");
}
