// Regions of the galaxy, read from the static data.
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataBaseDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/world/KVERegionModel.h"

namespace {

// The region readers of the base read an unset level range, respawn or purge
// value as 0; the dictionary reader reads it as -1 like every other integer.
void fillRegion(const CppSQLite3Query& row, KVERegionModel* region, int rangeNull)
{
    region->setId(gamedb::readInt(row, "_id"));
    region->setNameStr(gamedb::readText(row, "nameStr"));
    region->setZoneId(gamedb::readInt(row, "zoneId"));
    region->setTmxPath(gamedb::readText(row, "tmxPath"));
    region->setPngPath(gamedb::readText(row, "pngPath"));
    // For a NULL minLevel, readRegion and the two list readers store 0 while readRegionsDict
    // stores -1. The same goes for the other fields read with rangeNull; columns read through
    // readInt give -1 on both paths.
    region->setMinLevel(row.getIntField("minLevel", rangeNull));
    region->setMaxLevel(row.getIntField("maxLevel", rangeNull));
    region->setBattleMusicId(gamedb::readInt(row, "battleMusicId"));
    region->setMusicId(gamedb::readInt(row, "musicId"));
    region->setSafeRegion(gamedb::readInt(row, "safeRegion"));
    region->setRespawn(row.getIntField("respawn", rangeNull));
    region->setRespawnDice(row.getIntField("respawnDice", rangeNull));
    region->setRestorePurge(row.getIntField("restorePurge", rangeNull));
    region->setLockRating(gamedb::readInt(row, "lockRating"));
    region->setTrapRating(gamedb::readInt(row, "trapRating"));
    region->setMapPngPath(gamedb::readText(row, "mapPngPath"));
    region->setMapX(gamedb::readInt(row, "mapX"));
    region->setMapY(gamedb::readInt(row, "mapY"));
    region->setProductId(gamedb::readInt(row, "productId"));
}

// Fixes rangeNull at 0 and gives fillRegion the two-argument form that readList takes.
void fillBaseRegion(const CppSQLite3Query& row, KVERegionModel* region) { fillRegion(row, region, 0); }

}  // namespace

KVERegionModel* CCGDataBaseDb::readRegion(int id)
{
    KVERegionModel* region = KVERegionModel::create();
    // The prepared statement is a member shared by every call, so the scope resets it on return;
    // without that the next call could not bind a new id.
    KVEStatementScope scope(m_stmtRegionById);
    m_stmtRegionById.bind(1, id);
    CppSQLite3Query row = m_stmtRegionById.execQuery();
    // No row leaves the model as created: _id 0, not -1.
    if (!row.eof()) {
        fillBaseRegion(row, region);
    }
    return region;
}

sg::SGArray* CCGDataBaseDb::readRegionsUpTo46()
{
    // The limit is on _id and includes 46, but the order is by productId, so region 46 need not
    // come last.
    return gamedb::readList<KVERegionModel>(
        m_db->execQuery("SELECT * FROM Region WHERE _id <= 46 ORDER BY productId;"), fillBaseRegion);
}

sg::SGArray* CCGDataBaseDb::readRegions()
{
    return gamedb::readList<KVERegionModel>(m_db->execQuery("SELECT * FROM Region ORDER BY productId;"),
                                            fillBaseRegion);
}

// Builds one model per row and files it under its _id, so a region can be looked up by id without
// another query.
sg::SGDictionary* CCGDataDb::readRegionsDict()
{
    sg::SGDictionary* regions = sg::SGDictionary::create();
    CppSQLite3Buffer sql;
    for (CppSQLite3Query row = m_db->execQuery(sql.format("SELECT * FROM Region;")); !row.eof(); row.nextRow()) {
        KVERegionModel* region = KVERegionModel::create();
        // Passing -1 keeps an unset range apart from a real 0, which the base readers do not do.
        fillRegion(row, region, -1);
        regions->setObject(region, region->getId());
    }
    return regions;
}
