// Rumours of star systems (blockades, storms, pirates and the orbital finds
// that can be salvaged), read with the planet's name and region.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/PlanetRumors.h"
#include "models/world/KVERumorPlanetModel.h"

using gamedb::readInt;
using gamedb::readText;

// The inner join drops a rumour whose planet is not in the map. The text ends in blanks so that a
// WHERE can follow directly.
#define CCG_RUMOR_PLANET_JOIN                                                                                 \
    "FROM RumorPlanet \t\t\t   INNER JOIN map.MapPlanet ON map.MapPlanet._id = RumorPlanet.mapPlanetId "     \
    "\t\t\t   "
// Kept apart from the join because readRumorPlanetsKnown selects one more column and writes its
// own head in front of the same join.
#define CCG_RUMOR_PLANET_HEAD                                                                                 \
    "SELECT RumorPlanet.*, map.MapPlanet.name as name, map.MapPlanet.regionId as regionId "
// The orbital finds a salvage operation works on.
#define CCG_RUMOR_PLANET_ORBITAL "(8, 9, 10, 11, 12)"

namespace {

// Reads the columns of RumorPlanet only, so it also suits a select without the map; name and
// regionId are not set.
void fillRumorPlanetRow(const CppSQLite3Query& row, KVERumorPlanetModel* m)
{
    KVE_RUMOR_PLANET_COLUMNS(GAMEDB_FILL_INT)
}

void fillRumorPlanet(const CppSQLite3Query& row, KVERumorPlanetModel* m)
{
    fillRumorPlanetRow(row, m);
    m->setName(readText(row, "name"));
    m->setRegionId(readInt(row, "regionId"));
}

// Only for rows that select worldId. CCG_RUMOR_PLANET_HEAD does not, which is why the readers
// built on it use fillRumorPlanet.
void fillRumorPlanetWithWorld(const CppSQLite3Query& row, KVERumorPlanetModel* m)
{
    fillRumorPlanet(row, m);
    m->setWorldId(readInt(row, "worldId"));
}

}  // namespace

KVERumorPlanetModel* gamedb::readGameRumorPlanet(CCGGameDb& db, int rumorId)
{
    return gamedb::queryOne<KVERumorPlanetModel>(*db.getDb(), fillRumorPlanetRow,
                                                 "SELECT * FROM RumorPlanet WHERE _id = %d LIMIT 1;", rumorId);
}

KVERumorPlanetModel* gamedb::readRumorPlanetByPlanet(CCGGameDb& db, int mapPlanetId)
{
    return gamedb::preparedOne<KVERumorPlanetModel>(db.stmtReadRumorPlanetByPlanet, fillRumorPlanet, mapPlanetId);
}

KVERumorPlanetModel* gamedb::readRumorPlanetRandomExpired(CCGGameDb& db, int turn)
{
    return gamedb::preparedOne<KVERumorPlanetModel>(db.stmtReadRumorPlanetEndingRandom, fillRumorPlanet, turn);
}

// The draw is over rumours, not planets: a planet with two unknown rumours has two chances.
// characterKnows stands without a table name, which works only while MapPlanet has no column of
// that name.
KVERumorPlanetModel* gamedb::readRumorPlanetRandom(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVERumorPlanetModel>(*db.getDb(), fillRumorPlanet,
                                                 CCG_RUMOR_PLANET_HEAD CCG_RUMOR_PLANET_JOIN
                                                 "WHERE characterKnows = 0 ORDER BY RANDOM() LIMIT 1;");
}

// The same draw limited to the listed types: 8 and 12 can come up, 7 and 13 cannot.
KVERumorPlanetModel* gamedb::readRumorPlanetOrbitalRandom(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVERumorPlanetModel>(*db.getDb(), fillRumorPlanet,
                                                 CCG_RUMOR_PLANET_HEAD CCG_RUMOR_PLANET_JOIN
                                                 "WHERE characterKnows = 0 AND rumorType IN " CCG_RUMOR_PLANET_ORBITAL
                                                 " ORDER BY RANDOM() LIMIT 1;");
}

sg::SGArray* gamedb::readRumorPlanetsKnown(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVERumorPlanetModel>(
        *db.getDb(), fillRumorPlanetWithWorld,
        "SELECT RumorPlanet.*, map.MapPlanet.name as name, map.MapPlanet.regionId as regionId, "
        "map.MapPlanet.worldId as worldId " CCG_RUMOR_PLANET_JOIN "WHERE RumorPlanet.characterKnows = 1;");
}

// Counts the planet's rumours whatever characterKnows holds, so 0 means that the planet has none
// at all, known or unknown.
int gamedb::countRumorPlanet(CCGGameDb& db, int mapPlanetId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM RumorPlanet WHERE mapPlanetId = %d;", mapPlanetId);
}

int gamedb::countRumorPlanetAll(CCGGameDb& db)
{
    return gamedb::preparedCount(db.stmtCountRumorPlanets);
}

// The types are part of the prepared statement and do not come from CCG_RUMOR_PLANET_ORBITAL; a
// change to that list has to be made in the statement too, or this count and the orbital draw will
// disagree.
int gamedb::countRumorPlanetOrbital(CCGGameDb& db)
{
    return gamedb::preparedCount(db.stmtCountRumorPlanetsOfKinds8To12);
}

// Counts without joining the map, so it includes a rumour whose planet is missing there.
// readRumorPlanetRandom would not return such a rumour, so a count above 0 does not by itself
// promise a draw.
int gamedb::countRumorPlanetUnknown(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM RumorPlanet where characterKnows = 0;");
}

int gamedb::countRumorPlanetUnknownOrbital(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(
        *db.getDb(),
        "SELECT COUNT(_id) FROM RumorPlanet where characterKnows = 0 AND rumorType IN " CCG_RUMOR_PLANET_ORBITAL " ;");
}

// The new row's _id is left to the table, and the model's own is not updated. The planet's name
// and region are not stored: the readers take them from the map each time.
int gamedb::insertRumorPlanet(CCGGameDb& db, KVERumorPlanetModel* rumor)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, "
                             "characterKnows, characterIgnored, gameContactId) VALUES (%d, %d, %d, %d, %d, %d, %d);",
                             rumor->getMapPlanetId(), rumor->getRumorType(), rumor->getTurnStarted(),
                             rumor->getTurnEnding(), rumor->getCharacterKnows(), rumor->getCharacterIgnored(),
                             rumor->getGameContactId());
}

// The test for 0 makes the result the number of rumours the captain has just learned: a planet
// with two unknown and one known gives 2, and a second call gives 0.
int gamedb::updateRumorPlanetToKnown(CCGGameDb& db, int mapPlanetId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(),
                             "UPDATE RumorPlanet set characterKnows=1 WHERE mapPlanetId = %d AND characterKnows=0;",
                             mapPlanetId);
}

// Selects by the rumour's own _id, so other rumours of the same planet keep their end. The turn is
// stored as given, without comparing it with turnStarted.
int gamedb::updateRumorPlanetTurnEnding(CCGGameDb& db, int rumorId, int turnEnding)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE RumorPlanet set turnEnding=%d WHERE _id = %d;", turnEnding, rumorId);
}

int gamedb::deleteRumorPlanet(CCGGameDb& db, int rumorId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM RumorPlanet WHERE _id = %d;", rumorId);
}
