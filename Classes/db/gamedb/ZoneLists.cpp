// Whole sets of zones of the attached galaxy map: a planet's, a quadrant's,
// those still free of contacts; the factions of a region and zone counts.
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/ZoneRows.h"
#include "db/mapdb/MapDbRows.h"
#include "models/world/KVEMapZoneModel.h"

using gamedb::fillZoneWithQuadrant;
using gamedb::readInt;
using gamedb::readText;

#define CCG_ZONE_LIST_HEAD                                                                                      \
    "SELECT mz.*, map.MapQuadrant._id as quadId, map.MapQuadrant.name as quadName FROM map.MapZone mz INNER "  \
    "JOIN map.MapPlanet on mz.planetid = map.MapPlanet._id INNER JOIN map.MapQuadrant on "                      \
    "map.MapPlanet.regionid = map.MapQuadrant.regionId "

namespace {

// The galaxy's own zone orbiting a planet as a station.
constexpr int kOrbitalStation = 10;

}  // namespace

sg::SGArray* gamedb::readMapZonesByPlanet(CCGGameDb& db, int planetId)
{
    return gamedb::preparedList<KVEMapZoneModel>(db.stmtReadMapZonesByPlanet, fillZoneWithQuadrant, planetId);
}

sg::SGArray* gamedb::readMapZonesOfQuadrant(CCGGameDb& db, int quadrantId)
{
    return gamedb::preparedList<KVEMapZoneModel>(db.stmtReadMapZonesOfQuadrant, fillZoneWithQuadrant, quadrantId);
}

sg::SGArray* gamedb::readMapFactionsByRegion(CCGGameDb& db, int regionId)
{
    sg::SGArray* factions = sg::SGArray::create();
    KVEStatementScope scope(db.stmtReadZoneFactionsOfRegion);
    gamedb::bindAll(db.stmtReadZoneFactionsOfRegion, regionId);
    for (CppSQLite3Query rows = db.stmtReadZoneFactionsOfRegion.execQuery(); !rows.eof(); rows.nextRow()) {
        factions->addObject(sg::SGInteger::create(rows.getIntField("factionId", 0)));
    }
    return factions;
}

// NOT EXISTS rather than NOT IN, in both starting-contact lists: a single
// contact without a zone (NULL) would make NOT IN reject every zone.
sg::SGArray* gamedb::readMapZonesForStartingContacts(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEMapZoneModel>(
        *db.getDb(), mapdb::fillZone,
        "SELECT * FROM map.MapZone mz WHERE NOT EXISTS (SELECT 1 FROM GameContact WHERE GameContact.mapZoneId = "
        "mz._id);");
}

sg::SGArray* gamedb::readMapZonesWithResourcesForStartingContacts(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEMapZoneModel>(
        *db.getDb(), fillZoneWithQuadrant,
        CCG_ZONE_LIST_HEAD
        "INNER JOIN map.MapResourceQuadrant on map.MapQuadrant._id=map.MapResourceQuadrant.quadrantId "
        "WHERE NOT EXISTS (SELECT 1 FROM GameContact WHERE GameContact.mapZoneId = mz._id);");
}

int gamedb::countMapZone(CCGGameDb& db)
{
    return gamedb::preparedCount(db.stmtCountMapZones);
}

int gamedb::countMapZoneByRegionAndFaction(CCGGameDb& db, int regionId, int factionId)
{
    // The statement names the faction first.
    return gamedb::preparedCount(db.stmtCountFactionZonesInRegion, factionId, regionId);
}

int gamedb::countMapZoneByPlanetAndType(CCGGameDb& db, int planetId, int /*zoneType*/)
{
    return gamedb::preparedCount(db.stmtCountPlanetZonesOfType, planetId, kOrbitalStation);
}
