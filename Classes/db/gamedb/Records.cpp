// The intel the captain holds: records about factions (factionId below 50)
// and scientific intel about the two xeno kinds (50 and 51).
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEGameRecordModel.h"

namespace {

void fillRecord(const CppSQLite3Query& row, KVEGameRecordModel* m) { KVE_GAME_RECORD_COLUMNS(GAMEDB_FILL_INT) }

}  // namespace

sg::SGArray* CCGGameDb::readGameRecords()
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGameRecordModel>(*m_db, fillRecord,
                                                 "SELECT * FROM GameRecord ORDER BY turnCreated DESC;");
}

sg::SGArray* CCGGameDb::readGameRecordsByType(bool scientific)
{
    CCG_COUNT_CALL();
    if (scientific) {
        return gamedb::queryList<KVEGameRecordModel>(
            *m_db, fillRecord, "SELECT * FROM GameRecord WHERE factionId >= 50 ORDER by turnCreated DESC;");
    }
    return gamedb::queryList<KVEGameRecordModel>(
        *m_db, fillRecord, "SELECT * FROM GameRecord WHERE factionId < 50 ORDER by turnCreated DESC;");
}

int CCGGameDb::countGameRecord()
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db, "SELECT COUNT(_id) FROM GameRecord WHERE factionId < 50;");
}

int CCGGameDb::countGameRecordScientific()
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db, "SELECT COUNT(_id) FROM GameRecord WHERE factionId >= 50;");
}

int CCGGameDb::insertGameRecord(KVEGameRecordModel* record)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(
        *m_db,
        "INSERT INTO GameRecord (factionId,planetId,conflictId,recordCount,turnCreated  ) VALUES (%d,%d,%d,%d,%d);",
        record->getFactionId(), record->getPlanetId(), record->getConflictId(), record->getRecordCount(),
        record->getTurnCreated());
}

int CCGGameDb::updateGameRecord(KVEGameRecordModel* record)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "UPDATE GameRecord set recordCount=%d WHERE _id = %d ;",
                             record->getRecordCount(), record->getId());
}

int CCGGameDb::deleteGameRecord(int recordId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GameRecord WHERE _id = %d;", recordId);
}
