// The intel the captain holds: records about factions (factionId below 50)
// and scientific intel about the two xeno kinds (50 and 51).
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/Records.h"
#include "models/world/KVEGameRecordModel.h"

namespace {

// Each listed column is an integer, so one fill macro covers the whole row.
void fillRecord(const CppSQLite3Query& row, KVEGameRecordModel* m) { KVE_GAME_RECORD_COLUMNS(GAMEDB_FILL_INT) }

}  // namespace

sg::SGArray* gamedb::readGameRecords(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameRecordModel>(*db.getDb(), fillRecord,
                                                 "SELECT * FROM GameRecord ORDER BY turnCreated DESC;");
}

sg::SGArray* gamedb::readGameRecordsByType(CCGGameDb& db, bool scientific)
{
    CCG_COUNT_CALL_ON(db);
    // The two conditions split at 50 without overlap: factionId 49 appears only in the faction
    // list, 50 only in the scientific one. The counts below use the same boundary, so all four
    // queries must move together.
    if (scientific) {
        return gamedb::queryList<KVEGameRecordModel>(
            *db.getDb(), fillRecord, "SELECT * FROM GameRecord WHERE factionId >= 50 ORDER by turnCreated DESC;");
    }
    return gamedb::queryList<KVEGameRecordModel>(
        *db.getDb(), fillRecord, "SELECT * FROM GameRecord WHERE factionId < 50 ORDER by turnCreated DESC;");
}

// Leaves scientific intel out, so it can be smaller than the list from readGameRecords, which
// holds both kinds.
int gamedb::countGameRecord(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM GameRecord WHERE factionId < 50;");
}

int gamedb::countGameRecordScientific(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM GameRecord WHERE factionId >= 50;");
}

int gamedb::insertGameRecord(CCGGameDb& db, KVEGameRecordModel* record)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(
        *db.getDb(),
        "INSERT INTO GameRecord (factionId,planetId,conflictId,recordCount,turnCreated  ) VALUES (%d,%d,%d,%d,%d);",
        record->getFactionId(), record->getPlanetId(), record->getConflictId(), record->getRecordCount(),
        record->getTurnCreated());
}

// The row is found by the model's id, which insertGameRecord does not fill in; set it from that
// call's result before updating a fresh model. Changes to the other fields are not saved.
int gamedb::updateGameRecord(CCGGameDb& db, KVEGameRecordModel* record)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameRecord set recordCount=%d WHERE _id = %d ;",
                             record->getRecordCount(), record->getId());
}

// Removes the whole row whatever its recordCount; to take away part of a record, lower the count
// and use updateGameRecord.
int gamedb::deleteGameRecord(CCGGameDb& db, int recordId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameRecord WHERE _id = %d;", recordId);
}
