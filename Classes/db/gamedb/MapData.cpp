// The save's note of the galaxy map it plays on.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"

int CCGGameDb::readMapId()
{
    CCG_COUNT_CALL();
    return gamedb::queryScalar(*m_db, 0, "SELECT mapId FROM MapData LIMIT 1;");
}

int CCGGameDb::updateMapId(int mapId, std::string mapSeed)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "UPDATE MapData SET mapId = %d, mapSeed = %Q;", mapId, mapSeed);
}
