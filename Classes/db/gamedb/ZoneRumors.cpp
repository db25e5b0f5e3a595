// Rumours of landing zones (shortages, embargoes, booms, outbreaks), read
// with their zone and the zone's planet from the galaxy map.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/ZoneRumors.h"
#include "models/world/KVERumorZoneModel.h"

using gamedb::readInt;
using gamedb::readText;

// Every column of the rumour, its zone and the zone's planet, in that order:
// by name the first _id is the rumour's, name and factionId the zone's, and
// regionId and worldId the planet's (the zone has neither).
#define CCG_RUMOR_ZONE_JOIN                                                                                     \
    "FROM RumorZone \t\t\t   INNER JOIN map.MapZone ON map.MapZone._id = RumorZone.mapZoneId \t\t\t   INNER "  \
    "JOIN map.MapPlanet ON map.MapZone.planetId = map.MapPlanet._id\t\t\t   "
// The brackets are part of the text, since the list is pasted straight after IN. The random pick
// and the count of economic rumours share it, so that both speak of the same types.
#define CCG_RUMOR_ZONE_ECONOMIC "(1, 2, 3, 4, 6)"
// Shares no type with the economic list, so a rumour is never counted in both groups. Types in
// neither list, such as 5 and 7, are reached only by the reads and counts that don't filter by
// group.
#define CCG_RUMOR_ZONE_RECRUIT "(8, 9, 18, 19, 21)"

namespace {

// The base of the other two fillers. It sets neither the zone's faction nor the world; a caller
// that needs one of them must use a read whose filler adds it.
void fillRumorZone(const CppSQLite3Query& row, KVERumorZoneModel* m)
{
    KVE_RUMOR_ZONE_COLUMNS(GAMEDB_FILL_INT)
    m->setName(readText(row, "name"));
    // The region comes from the joined planet, so this filler works only on rows that include the
    // planet's columns.
    m->setRegionId(readInt(row, "regionId"));
}

// Used only by readRumorZoneRandomExpired; the other reads leave the faction unset.
void fillRumorZoneWithFaction(const CppSQLite3Query& row, KVERumorZoneModel* m)
{
    fillRumorZone(row, m);
    m->setFactionId(readInt(row, "factionId"));
}

// Used only by readRumorZonesKnown; the other reads leave the world unset.
void fillRumorZoneWithWorld(const CppSQLite3Query& row, KVERumorZoneModel* m)
{
    fillRumorZone(row, m);
    m->setWorldId(readInt(row, "worldId"));
}

}  // namespace

KVERumorZoneModel* gamedb::readRumorZoneByZone(CCGGameDb& db, int mapZoneId)
{
    return gamedb::preparedOne<KVERumorZoneModel>(db.stmtReadRumorZoneByZone, fillRumorZone, mapZoneId);
}

KVERumorZoneModel* gamedb::readRumorZoneRandomExpired(CCGGameDb& db, int turn)
{
    return gamedb::preparedOne<KVERumorZoneModel>(db.stmtReadRumorZoneEndingRandom, fillRumorZoneWithFaction, turn);
}

KVERumorZoneModel* gamedb::readRumorZoneRandom(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // The inner joins drop a rumour whose zone or planet is not in the map, while
    // countRumorZoneUnknown looks at RumorZone alone. A count above 0 therefore does not promise a
    // rumour here, and the caller must still check for _id -1. ORDER BY RANDOM() shuffles the
    // matches before LIMIT 1 takes one, so each is equally likely.
    return gamedb::queryOne<KVERumorZoneModel>(*db.getDb(), fillRumorZone,
                                               "SELECT * " CCG_RUMOR_ZONE_JOIN
                                               "WHERE characterKnows = 0 ORDER BY RANDOM() LIMIT 1;");
}

KVERumorZoneModel* gamedb::readRumorZoneRandomEconomic(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVERumorZoneModel>(*db.getDb(), fillRumorZone,
                                               "SELECT * " CCG_RUMOR_ZONE_JOIN
                                               "WHERE characterKnows = 0 AND rumorType IN " CCG_RUMOR_ZONE_ECONOMIC
                                               " ORDER BY RANDOM() LIMIT 1;");
}

KVERumorZoneModel* gamedb::readRumorZoneRandomRecruit(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // Same pick as the economic one, over the recruit types; a rumour the character already knows
    // is never drawn.
    return gamedb::queryOne<KVERumorZoneModel>(*db.getDb(), fillRumorZone,
                                               "SELECT * " CCG_RUMOR_ZONE_JOIN
                                               "WHERE characterKnows = 0 AND rumorType IN " CCG_RUMOR_ZONE_RECRUIT
                                               " ORDER BY RANDOM() LIMIT 1;");
}

KVERumorZoneModel* gamedb::readRumorZoneRandomByType(CCGGameDb& db, int rumorType)
{
    CCG_COUNT_CALL_ON(db);
    // There is no test of characterKnows here, so a known rumour can be drawn, unlike in the three
    // random picks above.
    return gamedb::queryOne<KVERumorZoneModel>(
        *db.getDb(), fillRumorZone, "SELECT * " CCG_RUMOR_ZONE_JOIN "WHERE rumorType = %d ORDER BY RANDOM() LIMIT 1;",
        rumorType);
}

sg::SGArray* gamedb::readRumorZonesKnown(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // worldId is selected by name as well, so that the filler finds the planet's world under that
    // name. Without an ORDER BY the order of the list is not fixed.
    return gamedb::queryList<KVERumorZoneModel>(*db.getDb(), fillRumorZoneWithWorld,
                                                "SELECT *, map.MapPlanet.worldId as worldId " CCG_RUMOR_ZONE_JOIN
                                                "WHERE characterKnows = 1;");
}

int gamedb::countRumorZonesInZone(CCGGameDb& db, int mapZoneId)
{
    return gamedb::preparedCount(db.stmtCountRumorZonesInZone, mapZoneId);
}

int gamedb::countRumorZoneAll(CCGGameDb& db)
{
    return gamedb::preparedCount(db.stmtCountRumorZones);
}

int gamedb::countRumorZoneUnknown(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // Counts rumours, not zones: two unknown rumours of one zone count as 2.
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM RumorZone where characterKnows=0;");
}

int gamedb::countRumorZoneUnknownEconomic(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(
        *db.getDb(),
        "SELECT COUNT(_id) FROM RumorZone where characterKnows = 0 AND rumorType IN " CCG_RUMOR_ZONE_ECONOMIC " ;");
}

int gamedb::countRumorZoneUnknownRecruit(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(
        *db.getDb(),
        "SELECT COUNT(_id) FROM RumorZone where characterKnows = 0 AND rumorType IN " CCG_RUMOR_ZONE_RECRUIT " ;");
}

int gamedb::insertRumorZone(CCGGameDb& db, KVERumorZoneModel* rumor)
{
    CCG_COUNT_CALL_ON(db);
    // The nine getters must stay in the order of the column list. All are integers, so two swapped
    // values would be stored without an error. _id is left out of the list, so SQLite assigns it.
    return gamedb::runInsert(
        *db.getDb(),
        "INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows, characterIgnored, "
        "altId, altCount, gameContactId) VALUES (%d, %d, %d, %d, %d, %d, %d, %d, %d);",
        rumor->getMapZoneId(), rumor->getRumorType(), rumor->getTurnStarted(), rumor->getTurnEnding(),
        rumor->getCharacterKnows(), rumor->getCharacterIgnored(), rumor->getAltId(), rumor->getAltCount(),
        rumor->getGameContactId());
}

int gamedb::updateRumorZoneToKnown(CCGGameDb& db, int mapZoneId)
{
    CCG_COUNT_CALL_ON(db);
    // Works on a zone's id, not a rumour's, and so can change several rows. The test
    // characterKnows=0 keeps the result to newly learned rumours: with three in the zone and one
    // already known it gives 2, and a second call gives 0.
    return gamedb::runChange(
        *db.getDb(), "UPDATE RumorZone set characterKnows=1 WHERE mapZoneId = %d AND characterKnows=0;", mapZoneId);
}

int gamedb::updateRumorZoneTurnEnding(CCGGameDb& db, int rumorId, int turnEnding)
{
    CCG_COUNT_CALL_ON(db);
    // Here the id is the rumour's own, so other rumours of the same zone keep their ending turn.
    return gamedb::runChange(*db.getDb(), "UPDATE RumorZone set turnEnding=%d WHERE _id = %d;", turnEnding, rumorId);
}

int gamedb::deleteRumorZone(CCGGameDb& db, int rumorId)
{
    CCG_COUNT_CALL_ON(db);
    // Removes a single rumour by its own id; the result is 0 when it is already gone.
    return gamedb::runChange(*db.getDb(), "DELETE FROM RumorZone WHERE _id = %d;", rumorId);
}
