// Rumours of whole quadrants (fleets, patrols, storms), named by the
// quadrant's region id and read with the quadrant's name.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVERumorQuadrantModel.h"

using gamedb::readText;

#define CCG_RUMOR_QUADRANT_HEAD                                                                              \
    "SELECT RumorQuadrant.*, map.MapQuadrant.name FROM RumorQuadrant INNER JOIN map.MapQuadrant ON "         \
    "map.MapQuadrant.regionId = RumorQuadrant.regionId "

namespace {

void fillRumorQuadrant(const CppSQLite3Query& row, KVERumorQuadrantModel* m)
{
    KVE_RUMOR_QUADRANT_COLUMNS(GAMEDB_FILL_INT)
    m->setName(readText(row, "name"));
}

}  // namespace

KVERumorQuadrantModel* CCGGameDb::readRumorQuadrant(int rumorId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVERumorQuadrantModel>(*m_db, fillRumorQuadrant,
                                                   CCG_RUMOR_QUADRANT_HEAD "WHERE RumorQuadrant._id = %d;", rumorId);
}

KVERumorQuadrantModel* CCGGameDb::readRumorQuadrantByRegion(int regionId)
{
    return gamedb::preparedOne<KVERumorQuadrantModel>(stmtReadRumorQuadrantByRegion, fillRumorQuadrant, regionId);
}

KVERumorQuadrantModel* CCGGameDb::readRumorQuadrantByType(int rumorType)
{
    return gamedb::preparedOne<KVERumorQuadrantModel>(stmtReadRumorQuadrantByType, fillRumorQuadrant, rumorType);
}

KVERumorQuadrantModel* CCGGameDb::readRumorQuadrantRandom()
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVERumorQuadrantModel>(
        *m_db, fillRumorQuadrant,
        CCG_RUMOR_QUADRANT_HEAD "WHERE RumorQuadrant.characterKnows = 0 ORDER BY RANDOM() LIMIT 1;");
}

KVERumorQuadrantModel* CCGGameDb::readRumorQuadrantRandomExpired(int turn)
{
    return gamedb::preparedOne<KVERumorQuadrantModel>(stmtReadRumorQuadrantEndingRandom, fillRumorQuadrant, turn);
}

sg::SGArray* CCGGameDb::readRumorQuadrantsKnown()
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVERumorQuadrantModel>(*m_db, fillRumorQuadrant,
                                                    CCG_RUMOR_QUADRANT_HEAD "WHERE characterKnows = 1;");
}

int CCGGameDb::countRumorQuadrant(int regionId)
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db, "SELECT COUNT(_id) FROM RumorQuadrant WHERE RumorQuadrant.regionId = %d;",
                              regionId);
}

int CCGGameDb::countRumorQuadrantAll() { return gamedb::preparedCount(stmtCountRumorQuadrants); }

int CCGGameDb::countRumorQuadrantUnknown()
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db, "SELECT COUNT(_id) FROM RumorQuadrant where characterKnows=0;");
}

int CCGGameDb::insertRumorQuadrant(KVERumorQuadrantModel* rumor)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(*m_db,
                             "INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, "
                             "characterKnows, characterIgnored, gameContactId) VALUES (%d, %d, %d, %d, %d, %d, %d);",
                             rumor->getRegionId(), rumor->getRumorType(), rumor->getTurnStarted(),
                             rumor->getTurnEnding(), rumor->getCharacterKnows(), rumor->getCharacterIgnored(),
                             rumor->getGameContactId());
}

int CCGGameDb::updateRumorQuadrantToKnown(int regionId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db,
                             "UPDATE RumorQuadrant set characterKnows=1 WHERE regionId = %d AND characterKnows=0;",
                             regionId);
}

int CCGGameDb::deleteRumorQuadrant(int rumorId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM RumorQuadrant WHERE _id = %d;", rumorId);
}
