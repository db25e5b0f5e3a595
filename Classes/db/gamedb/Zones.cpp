// Landing zones of the attached galaxy map with their quadrants, and the
// picks of zones by region, faction, type and jump distance.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/ZoneRows.h"
#include "db/gamedb/Zones.h"
#include "db/mapdb/MapDbRows.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapZoneModel.h"

using gamedb::fillZoneWithQuadrant;
using gamedb::readInt;
using gamedb::readText;

// Every zone statement starts so: the zone, and the quadrant of its planet's
// region under quadId and quadName. The distance picks add the route join.
#define CCG_ZONE_HEAD                                                                                           \
    "SELECT mz.*, map.MapQuadrant._id as quadId, map.MapQuadrant.name as quadName FROM map.MapZone mz INNER "  \
    "JOIN map.MapPlanet on mz.planetid = map.MapPlanet._id INNER JOIN map.MapQuadrant on "                      \
    "map.MapPlanet.regionid = map.MapQuadrant.regionId "
// Ties the zone's quadrant to the first end of a route. Each statement that uses this join must
// also fix quadrant2_id to the quadrant it measures from; without that a zone would come back once
// for every route of its quadrant. A zone in the starting quadrant itself is found only if the map
// stores a route from that quadrant to itself.
#define CCG_ZONE_ROUTE_JOIN "INNER JOIN map.MapRouteDistance on map.MapQuadrant._id=quadrant1_id "

namespace {

// Sets the id alone; the faction's name and other data must be looked up elsewhere.
void fillFactionId(const CppSQLite3Query& row, KVEMapFactionModel* m) { m->setId(readInt(row, "factionId")); }

}  // namespace

KVEMapZoneModel* gamedb::readMapZone(CCGGameDb& db, int zoneId)
{
    return gamedb::preparedOne<KVEMapZoneModel>(db.stmtReadMapZone, fillZoneWithQuadrant, zoneId);
}

KVEMapZoneModel* gamedb::readMapZoneRandom(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // Every zone can be drawn, of any type or faction, as long as its planet and a quadrant of its
    // region exist, since the joins drop the others.
    return gamedb::queryOne<KVEMapZoneModel>(*db.getDb(), fillZoneWithQuadrant,
                                             CCG_ZONE_HEAD "ORDER BY RANDOM() LIMIT 1;");
}

KVEMapZoneModel* gamedb::readMapZoneRandomStartingContact(CCGGameDb& db, int quadrantId, int maxJumps)
{
    CCG_COUNT_CALL_ON(db);
    // The two nines are unrelated: the one in the text is the highest faction id allowed, the one
    // among the values is the zone type left out. The faction test has no lower bound, so a zone
    // with faction 0 can be drawn. The jump limit is inclusive.
    return gamedb::queryOne<KVEMapZoneModel>(
        *db.getDb(), fillZoneWithQuadrant,
        CCG_ZONE_HEAD CCG_ZONE_ROUTE_JOIN
        "WHERE map.MapRouteDistance.jumpcount <= %d AND mz.zoneType != %d AND mz.factionId <= 9 AND "
        "map.MapRouteDistance.quadrant2_id = %d ORDER BY RANDOM() LIMIT 1;",
        maxJumps, 9, quadrantId);
}

KVEMapZoneModel* gamedb::readMapZoneRandomStartingContactExcludeFaction(CCGGameDb& db, int quadrantId, int maxJumps,
                                                                        int excludedFactionId)
{
    CCG_COUNT_CALL_ON(db);
    // Stricter than the pick above by more than the one faction: ids must also be greater than 0.
    // With excludedFactionId 4 the choice is among factions 1, 2, 3 and 5 to 9; with 0 nothing
    // more is left out. The values go in as jumps, zone type, faction, quadrant, so the quadrant
    // is last though it is the first of the parameters after the database.
    return gamedb::queryOne<KVEMapZoneModel>(
        *db.getDb(), fillZoneWithQuadrant,
        CCG_ZONE_HEAD CCG_ZONE_ROUTE_JOIN
        "WHERE map.MapRouteDistance.jumpcount <= %d AND mz.zoneType != %d AND mz.factionId <= 9 AND "
        "mz.factionId > 0 AND mz.factionId != %d AND map.MapRouteDistance.quadrant2_id = %d "
        "ORDER BY RANDOM() LIMIT 1;",
        maxJumps, 9, excludedFactionId, quadrantId);
}

KVEMapZoneModel* gamedb::readMapZoneByNotTypeRandomInRegion(CCGGameDb& db, int excludedZoneType, int regionId)
{
    CCG_COUNT_CALL_ON(db);
    // Any faction will do here; the overload with a fourth number narrows the pick to one.
    return gamedb::queryOne<KVEMapZoneModel>(
        *db.getDb(), fillZoneWithQuadrant,
        CCG_ZONE_HEAD "WHERE mz.zoneType != %d AND map.MapPlanet.regionId = %d ORDER BY RANDOM() LIMIT 1;",
        excludedZoneType, regionId);
}

KVEMapZoneModel* gamedb::readMapZoneByNotTypeRandomInRegion(CCGGameDb& db, int excludedZoneType, int regionId,
                                                            int factionId)
{
    CCG_COUNT_CALL_ON(db);
    // The faction comes first in the text and last in the parameters. All three values are plain
    // integers, so the compiler would not notice a swap.
    return gamedb::queryOne<KVEMapZoneModel>(
        *db.getDb(), fillZoneWithQuadrant,
        CCG_ZONE_HEAD "WHERE mz.factionId = %d AND mz.zoneType != %d AND map.MapPlanet.regionId = %d "
                      "ORDER BY RANDOM() LIMIT 1;",
        factionId, excludedZoneType, regionId);
}

// NOT EXISTS rather than NOT IN: a single contact without a zone (NULL)
// would make NOT IN reject every zone.
sg::SGArray* gamedb::readMapZoneByNotTypeRandomInRegionStartingContact(CCGGameDb& db, int excludedZoneType,
                                                                       int regionId, int factionId)
{
    CCG_COUNT_CALL_ON(db);
    // Despite its name this is neither one zone nor a random one: it lists every match, the
    // highest sum of population and economy first. A zone rated 7 and 5 (12) comes before one
    // rated 6 and 4 (10). A NULL rating makes the sum NULL, which SQLite sorts last in descending
    // order.
    return gamedb::queryList<KVEMapZoneModel>(
        *db.getDb(), fillZoneWithQuadrant,
        CCG_ZONE_HEAD "WHERE mz.factionId = %d AND mz.zoneType != %d AND map.MapPlanet.regionId = %d AND NOT EXISTS "
                      "(SELECT 1 FROM GameContact WHERE GameContact.mapZoneId = mz._id) "
                      "ORDER BY mz.populationRating + mz.econRating DESC;",
        factionId, excludedZoneType, regionId);
}

KVEMapZoneModel* gamedb::readMapZoneByNotTypeRandomInFaction(CCGGameDb& db, int excludedZoneType, int factionId)
{
    CCG_COUNT_CALL_ON(db);
    // Searches the whole map, with no limit on region or distance.
    return gamedb::queryOne<KVEMapZoneModel>(*db.getDb(), fillZoneWithQuadrant,
                                             CCG_ZONE_HEAD
                                             "WHERE mz.factionId = %d AND mz.zoneType != %d ORDER BY RANDOM() LIMIT 1;",
                                             factionId, excludedZoneType);
}

KVEMapZoneModel* gamedb::readMapZoneBestByNotTypeRandomInRegion(CCGGameDb& db, int excludedZoneType, int regionId,
                                                                int factionId)
{
    CCG_COUNT_CALL_ON(db);
    // Nothing is drawn at random. The highest sum of population and economy wins, and the starport
    // rating decides only between equal sums: 8 + 6 and 7 + 7 both give 14, so the zone with the
    // better starport is taken. If that is equal too, the choice is left to SQLite.
    return gamedb::queryOne<KVEMapZoneModel>(
        *db.getDb(), fillZoneWithQuadrant,
        CCG_ZONE_HEAD "WHERE mz.factionId = %d AND mz.zoneType != %d AND map.MapPlanet.regionId = %d "
                      "ORDER BY (mz.populationRating + mz.econRating) DESC, mz.starportRating DESC LIMIT 1;",
        factionId, excludedZoneType, regionId);
}

KVEMapZoneModel* gamedb::readMapZoneBestByNotTypeRandomInRegionExcludeStoryZones(CCGGameDb& db, int excludedZoneType,
                                                                                 int regionId, int factionId)
{
    CCG_COUNT_CALL_ON(db);
    // The same ranking as the pick above, but only among zones whose zoneStoryId is exactly 0. A
    // NULL there does not equal 0, so such a zone is left out as well. When each candidate belongs
    // to a story there is no match, even if the pick above finds one.
    return gamedb::queryOne<KVEMapZoneModel>(
        *db.getDb(), fillZoneWithQuadrant,
        CCG_ZONE_HEAD "WHERE mz.factionId = %d AND mz.zoneType != %d AND map.MapPlanet.regionId = %d and "
                      "mz.zoneStoryId = 0 ORDER BY (mz.populationRating + mz.econRating) DESC, mz.starportRating "
                      "DESC LIMIT 1;",
        factionId, excludedZoneType, regionId);
}

KVEMapZoneModel* gamedb::readMapZoneRandomByFaction(CCGGameDb& db, int factionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEMapZoneModel>(*db.getDb(), fillZoneWithQuadrant,
                                             CCG_ZONE_HEAD "WHERE mz.factionId = %d ORDER BY RANDOM() LIMIT 1;",
                                             factionId);
}

// The sign of zoneTypeFilter chooses the statement: 0 takes any type, 5 takes only type 5, and -5
// takes any type except 5. Type 0 itself can therefore be neither asked for nor left out. The
// three statements differ only in the type test, so a change to the distance or faction test must
// be made in all of them.
KVEMapZoneModel* gamedb::readMapZoneRandomByFactionDistance(CCGGameDb& db, int quadrantId, int factionId, int maxJumps,
                                                            int zoneTypeFilter)
{
    CCG_COUNT_CALL_ON(db);
    // Zero needs a statement without a type test; sent on to either of the others it would be
    // compared with the zone type as a real value.
    if (zoneTypeFilter == 0) {
        return gamedb::queryOne<KVEMapZoneModel>(
            *db.getDb(), fillZoneWithQuadrant,
            CCG_ZONE_HEAD CCG_ZONE_ROUTE_JOIN
            "WHERE mz.factionid=%d AND map.MapRouteDistance.jumpcount <= %d AND map.MapRouteDistance.quadrant2_id = "
            "%d ORDER BY RANDOM() LIMIT 1;",
            factionId, maxJumps, quadrantId);
    }
    if (zoneTypeFilter > 0) {
        return gamedb::queryOne<KVEMapZoneModel>(
            *db.getDb(), fillZoneWithQuadrant,
            CCG_ZONE_HEAD CCG_ZONE_ROUTE_JOIN
            "WHERE mz.factionid=%d AND map.MapRouteDistance.jumpcount <= %d AND mz.zoneType = %d AND "
            "map.MapRouteDistance.quadrant2_id = %d ORDER BY RANDOM() LIMIT 1;",
            factionId, maxJumps, zoneTypeFilter, quadrantId);
    }
    // Only negative filters get here, and the minus sign below turns them back into the type to
    // leave out: -5 becomes zoneType != 5.
    return gamedb::queryOne<KVEMapZoneModel>(
        *db.getDb(), fillZoneWithQuadrant,
        CCG_ZONE_HEAD CCG_ZONE_ROUTE_JOIN
        "WHERE mz.factionid=%d AND map.MapRouteDistance.jumpcount <= %d AND mz.zoneType != %d AND "
        "map.MapRouteDistance.quadrant2_id = %d ORDER BY RANDOM() LIMIT 1;",
        factionId, maxJumps, -zoneTypeFilter, quadrantId);
}

sg::SGArray* gamedb::readMapFactionsByDistance(CCGGameDb& db, int quadrantId, int maxJumps)
{
    CCG_COUNT_CALL_ON(db);
    // GROUP BY folds the zones into one row per faction, so a faction with ten zones in reach is
    // listed once. No faction id is filtered out, so an id of 0 or above 9 can appear, unlike in
    // the pick that excludes a faction. The text sets no ORDER BY, so callers should not rely on
    // the order.
    return gamedb::queryList<KVEMapFactionModel>(
        *db.getDb(), fillFactionId,
        "SELECT map.MapZone.factionId FROM map.MapZone INNER JOIN map.MapPlanet on map.MapZone.planetid = "
        "map.MapPlanet._id INNER JOIN map.MapQuadrant on map.MapPlanet.regionid = map.MapQuadrant.regionId INNER JOIN "
        "map.MapRouteDistance on map.MapQuadrant._id=quadrant1_id WHERE map.MapRouteDistance.jumpcount <= %d AND "
        "map.MapRouteDistance.quadrant2_id = %d GROUP by map.MapZone.factionId;",
        maxJumps, quadrantId);
}
