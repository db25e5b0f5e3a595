// Planets of the attached galaxy map, placed on their region maps through
// the static world slots.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/Planets.h"
#include "db/mapdb/MapDbRows.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapPlanetModelAlt.h"

using gamedb::readInt;

namespace {

// Reaches the planets within five jumps: the route from the planet's
// quadrant to the quadrant asked about.
constexpr int kAtlasJumps = 5;

// Needs a row joined with the world slot, which supplies the tile. The name is set after the
// shared filler so that the fallback "None" is what a planet without a name ends up with.
void fillPlanetWithTile(const CppSQLite3Query& row, KVEMapPlanetModel* m)
{
    mapdb::fillPlanet(row, m);
    m->setName(gamedb::readTextOr(row, "name", "None"));
    m->setTileX(readInt(row, "tileX"));
    m->setTileY(readInt(row, "tileY"));
}

// Needs the four columns that only the first query of readMapPlanetsByRegionAlt adds to the
// planet's own: the jumps, the quadrant and the tile.
void fillAtlasPlanet(const CppSQLite3Query& row, KVEMapPlanetModelAlt* m)
{
    mapdb::fillPlanet(row, m);
    m->setJumpcount(readInt(row, "jumpcount"));
    m->setMapQuadId(readInt(row, "mapQuadId"));
    m->setTileX(readInt(row, "tileX"));
    m->setTileY(readInt(row, "tileY"));
}

}  // namespace

KVEMapPlanetModel* gamedb::readMapPlanet(CCGGameDb& db, int regionId, int worldId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEMapPlanetModel>(
        *db.getDb(), mapdb::fillPlanet, "SELECT * FROM map.MapPlanet WHERE regionId = %d AND worldId = %d LIMIT 1",
        regionId, worldId);
}

sg::SGArray* gamedb::readMapPlanetsByRegion(CCGGameDb& db, int regionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEMapPlanetModel>(*db.getDb(), mapdb::fillPlanet,
                                                "SELECT * FROM map.MapPlanet WHERE regionId = %d;", regionId);
}

// Keyed by worldId, which identifies a planet only together with its region, as the lookup in
// readMapPlanet shows. The query therefore has to stay within one region.
sg::SGDictionary* gamedb::readMapPlanetsDictByRegion(CCGGameDb& db, int regionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryDict<KVEMapPlanetModel>(*db.getDb(), mapdb::fillPlanet, &KVEMapPlanetModel::getWorldId,
                                                "SELECT * FROM map.MapPlanet WHERE regionId = %d;", regionId);
}

// Unlike the other single reads of a planet, this one also sets the tile, through
// fillPlanetWithTile.
KVEMapPlanetModel* gamedb::readMapPlanetById(CCGGameDb& db, int planetId)
{
    return gamedb::preparedOne<KVEMapPlanetModel>(db.stmtReadMapPlanetWithWorld, fillPlanetWithTile, planetId);
}

KVEMapPlanetModel* gamedb::readMapPlanetRandom(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEMapPlanetModel>(*db.getDb(), mapdb::fillPlanet,
                                               "SELECT * FROM map.MapPlanet ORDER BY RANDOM() LIMIT 1;");
}

KVEMapPlanetModel* gamedb::readMapPlanetRandomByRegion(CCGGameDb& db, int regionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEMapPlanetModel>(
        *db.getDb(), mapdb::fillPlanet, "SELECT * FROM map.MapPlanet WHERE regionId = %d ORDER BY RANDOM() LIMIT 1;",
        regionId);
}

int gamedb::countMapPlanet(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM map.MapPlanet;");
}

// Builds the list in two passes: planets whose quadrant has a stored route of at most five jumps
// to quadrantId, then the planets of regionId itself at 0 jumps. Routes are read in one direction,
// with the planet's quadrant as quadrant1_id and the one asked about as quadrant2_id.
sg::SGArray* gamedb::readMapPlanetsByRegionAlt(CCGGameDb& db, int quadrantId, int regionId)
{
    CCG_COUNT_CALL_ON(db);
    sg::SGArray* planets = gamedb::queryList<KVEMapPlanetModelAlt>(
        *db.getDb(), fillAtlasPlanet,
        "SELECT mp.*, mrd.jumpcount as jumpcount, mquad._id as mapQuadId, rmw.tileX as tileX, rmw.tileY as tileY "
        "FROM map.MapPlanet mp INNER JOIN data.RegionMapWorld rmw ON (mp.regionId = rmw.regionId AND mp.worldId = "
        "rmw.worldId) INNER JOIN map.MapQuadrant mquad on mp.regionid = mquad.regionId INNER JOIN "
        "map.MapRouteDistance mrd on mquad._id=quadrant1_id WHERE mrd.jumpcount <= %d AND mrd.quadrant2_id = %d;",
        kAtlasJumps, quadrantId);
    // A quadrant with no planet in reach gives an empty list: the region's own planets are added
    // only when the first pass found some.
    if (planets->count() == 0) {
        return planets;
    }
    const gamedb::SqlText sql(
        "SELECT * FROM map.MapPlanet INNER JOIN data.RegionMapWorld ON (map.MapPlanet.regionId = "
        "data.RegionMapWorld.regionId AND map.MapPlanet.worldId = data.RegionMapWorld.worldId) WHERE "
        "map.MapPlanet.regionId = %d;",
        regionId);
    // Filled by hand because this query has no jumpcount or mapQuadId column for fillAtlasPlanet
    // to read. The rows are appended without a check for planets already in the list.
    for (CppSQLite3Query rows = db.getDb()->execQuery(sql); !rows.eof(); rows.nextRow()) {
        KVEMapPlanetModelAlt* planet = KVEMapPlanetModelAlt::create();
        mapdb::fillPlanet(rows, planet);
        planet->setJumpcount(0);
        // The quadrant is taken from the argument, not looked up, so quadrantId must be the
        // quadrant of regionId for these entries to be right.
        planet->setMapQuadId(quadrantId);
        planet->setTileX(readInt(rows, "tileX"));
        planet->setTileY(readInt(rows, "tileY"));
        planets->addObject(planet);
    }
    return planets;
}
