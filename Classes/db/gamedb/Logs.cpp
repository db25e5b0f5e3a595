// The captain's log and the galaxy's news. Entries are texts the game wrote
// from names of people and places: they reach SQL only bound or quoted.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/Logs.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVESystemLogModel.h"

namespace {

// The spice hall's news list.
constexpr int kRegionNewsLength = 10;

void fillCaptainsLog(const CppSQLite3Query& row, KVECaptainsLogModel* m)
{
    KVE_CAPTAINS_LOG_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

void fillSystemLog(const CppSQLite3Query& row, KVESystemLogModel* m)
{
    KVE_SYSTEM_LOG_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

}  // namespace

// The newest turn comes first; the entries of one turn keep the order they
// were written in, as the table's scan returns them.
sg::SGArray* gamedb::readCaptainsLogs(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVECaptainsLogModel>(*db.getDb(), fillCaptainsLog,
                                                  "SELECT * FROM CaptainsLog ORDER BY gameTurn DESC, _id;");
}

sg::SGArray* gamedb::readCaptainsLogs(CCGGameDb& db, int gameTurn)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVECaptainsLogModel>(
        *db.getDb(), fillCaptainsLog, "SELECT * FROM CaptainsLog WHERE gameTurn = %d ORDER BY _id;", gameTurn);
}

int gamedb::insertCaptainsLog(CCGGameDb& db, KVECaptainsLogModel* entry)
{
    CCG_COUNT_CALL_ON(db);
    const std::string text = entry->getLogEntry();
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO CaptainsLog (gameTurn,logEntry,entryTypeId,regionId  ) VALUES (%d,%Q,%d,%d);",
                             entry->getGameTurn(), text, entry->getEntryTypeId(), entry->getRegionId());
}

sg::SGArray* gamedb::readSystemLogsByRegion(CCGGameDb& db, int regionId, int oldestTurn)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVESystemLogModel>(
        *db.getDb(), fillSystemLog,
        "SELECT * FROM SystemLog where (regionId = %d OR regionId = -1) AND gameTurn >= %d ORDER BY gameTurn DESC, "
        "_id DESC LIMIT %d;",
        regionId, oldestTurn, kRegionNewsLength);
}

sg::SGArray* gamedb::readSystemLogs(CCGGameDb& db, int gameContactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVESystemLogModel>(
        *db.getDb(), fillSystemLog,
        "SELECT * FROM SystemLog WHERE gameContactId = %d ORDER BY gameTurn DESC, _id DESC;", gameContactId);
}

int gamedb::insertSystemLog(CCGGameDb& db, KVESystemLogModel* entry)
{
    return gamedb::preparedInsert(*db.getDb(), db.stmtInsertSystemLog, entry->getGameTurn(), entry->getLogEntry(),
                                  entry->getEntryTypeId(), entry->getRegionId(), entry->getCharacterKnows(),
                                  entry->getGameContactId());
}
