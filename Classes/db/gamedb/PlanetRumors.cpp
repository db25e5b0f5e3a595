// Rumours of star systems (blockades, storms, pirates and the orbital finds
// that can be salvaged), read with the planet's name and region.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVERumorPlanetModel.h"

using gamedb::readInt;
using gamedb::readText;

#define CCG_RUMOR_PLANET_JOIN                                                                                 \
    "FROM RumorPlanet \t\t\t   INNER JOIN map.MapPlanet ON map.MapPlanet._id = RumorPlanet.mapPlanetId "     \
    "\t\t\t   "
#define CCG_RUMOR_PLANET_HEAD                                                                                 \
    "SELECT RumorPlanet.*, map.MapPlanet.name as name, map.MapPlanet.regionId as regionId "
// The orbital finds a salvage operation works on.
#define CCG_RUMOR_PLANET_ORBITAL "(8, 9, 10, 11, 12)"

namespace {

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

void fillRumorPlanetWithWorld(const CppSQLite3Query& row, KVERumorPlanetModel* m)
{
    fillRumorPlanet(row, m);
    m->setWorldId(readInt(row, "worldId"));
}

}  // namespace

KVERumorPlanetModel* CCGGameDb::readGameRumorPlanet(int rumorId)
{
    return gamedb::queryOne<KVERumorPlanetModel>(*m_db, fillRumorPlanetRow,
                                                 "SELECT * FROM RumorPlanet WHERE _id = %d LIMIT 1;", rumorId);
}

KVERumorPlanetModel* CCGGameDb::readRumorPlanetByPlanet(int mapPlanetId)
{
    return gamedb::preparedOne<KVERumorPlanetModel>(stmtReadRumorPlanetByPlanet, fillRumorPlanet, mapPlanetId);
}

KVERumorPlanetModel* CCGGameDb::readRumorPlanetRandomExpired(int turn)
{
    return gamedb::preparedOne<KVERumorPlanetModel>(stmtReadRumorPlanetEndingRandom, fillRumorPlanet, turn);
}

KVERumorPlanetModel* CCGGameDb::readRumorPlanetRandom()
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVERumorPlanetModel>(
        *m_db, fillRumorPlanet,
        CCG_RUMOR_PLANET_HEAD CCG_RUMOR_PLANET_JOIN "WHERE characterKnows = 0 ORDER BY RANDOM() LIMIT 1;");
}

KVERumorPlanetModel* CCGGameDb::readRumorPlanetOrbitalRandom()
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVERumorPlanetModel>(
        *m_db, fillRumorPlanet,
        CCG_RUMOR_PLANET_HEAD CCG_RUMOR_PLANET_JOIN
        "WHERE characterKnows = 0 AND rumorType IN " CCG_RUMOR_PLANET_ORBITAL " ORDER BY RANDOM() LIMIT 1;");
}

sg::SGArray* CCGGameDb::readRumorPlanetsKnown()
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVERumorPlanetModel>(
        *m_db, fillRumorPlanetWithWorld,
        "SELECT RumorPlanet.*, map.MapPlanet.name as name, map.MapPlanet.regionId as regionId, "
        "map.MapPlanet.worldId as worldId " CCG_RUMOR_PLANET_JOIN "WHERE RumorPlanet.characterKnows = 1;");
}

int CCGGameDb::countRumorPlanet(int mapPlanetId)
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db, "SELECT COUNT(_id) FROM RumorPlanet WHERE mapPlanetId = %d;", mapPlanetId);
}

int CCGGameDb::countRumorPlanetAll() { return gamedb::preparedCount(stmtCountRumorPlanets); }

int CCGGameDb::countRumorPlanetOrbital() { return gamedb::preparedCount(stmtCountRumorPlanetsOfKinds8To12); }

int CCGGameDb::countRumorPlanetUnknown()
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db, "SELECT COUNT(_id) FROM RumorPlanet where characterKnows = 0;");
}

int CCGGameDb::countRumorPlanetUnknownOrbital()
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db, "SELECT COUNT(_id) FROM RumorPlanet where characterKnows = 0 AND rumorType IN "
                                     CCG_RUMOR_PLANET_ORBITAL " ;");
}

int CCGGameDb::insertRumorPlanet(KVERumorPlanetModel* rumor)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(*m_db,
                             "INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, "
                             "characterKnows, characterIgnored, gameContactId) VALUES (%d, %d, %d, %d, %d, %d, %d);",
                             rumor->getMapPlanetId(), rumor->getRumorType(), rumor->getTurnStarted(),
                             rumor->getTurnEnding(), rumor->getCharacterKnows(), rumor->getCharacterIgnored(),
                             rumor->getGameContactId());
}

int CCGGameDb::updateRumorPlanetToKnown(int mapPlanetId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db,
                             "UPDATE RumorPlanet set characterKnows=1 WHERE mapPlanetId = %d AND characterKnows=0;",
                             mapPlanetId);
}

int CCGGameDb::updateRumorPlanetTurnEnding(int rumorId, int turnEnding)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "UPDATE RumorPlanet set turnEnding=%d WHERE _id = %d;", turnEnding, rumorId);
}

int CCGGameDb::deleteRumorPlanet(int rumorId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM RumorPlanet WHERE _id = %d;", rumorId);
}
