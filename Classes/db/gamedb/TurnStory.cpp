// Reads the galaxy's story needs beside the rows other areas already serve:
// the widest jump between quadrants (a bound for searches that widen) and a
// region-scheduled block by its block id.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/TurnStory.h"
#include "models/story/KVEGameBlockModel.h"

namespace {

void fillTurnStoryGameBlock(const CppSQLite3Query& row, KVEGameBlockModel* m)
{
    m->setId(gamedb::readInt(row, "_id"));
    m->setRegionId(gamedb::readInt(row, "regionId"));
    m->setBlockId(gamedb::readInt(row, "blockId"));
    m->setTurn(gamedb::readInt(row, "turn"));
}

}  // namespace

int gamedb::readMapRouteDistanceMax(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryScalar(*db.getDb(), 0, "SELECT MAX(jumpCount) FROM map.MapRouteDistance;");
}

KVEGameBlockModel* gamedb::readGameBlockByBlockId(CCGGameDb& db, int blockId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameBlockModel>(*db.getDb(), fillTurnStoryGameBlock,
                                               "SELECT * FROM GameBlock WHERE blockId = %d ORDER BY _id LIMIT 1;",
                                               blockId);
}
