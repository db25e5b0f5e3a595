// The save's note of the galaxy map it plays on.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/MapData.h"

int gamedb::readMapId(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryScalar(*db.getDb(), 0, "SELECT mapId FROM MapData LIMIT 1;");
}

int gamedb::updateMapId(CCGGameDb& db, int mapId, std::string mapSeed)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE MapData SET mapId = %d, mapSeed = %Q;", mapId, mapSeed);
}
