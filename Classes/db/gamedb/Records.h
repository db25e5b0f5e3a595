#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameRecordModel;

// The intel the captain holds: records about factions (factionId below 50)
// and scientific intel about the two xeno kinds (50 and 51).
// Each operation runs on the open save database it is given.
namespace gamedb {

// factionId 50 and above is scientific intel about a xeno kind, below 50
// intel about a faction. Lists are newest (turnCreated) first; counts are
// of rows, not of records.
sg::SGArray* readGameRecords(CCGGameDb& db);
sg::SGArray* readGameRecordsByType(CCGGameDb& db, bool scientific);
int countGameRecord(CCGGameDb& db);
int countGameRecordScientific(CCGGameDb& db);
// The new _id; the model is left as it was.
int insertGameRecord(CCGGameDb& db, KVEGameRecordModel* record);
// Writes recordCount alone.
int updateGameRecord(CCGGameDb& db, KVEGameRecordModel* record);
int deleteGameRecord(CCGGameDb& db, int recordId);

}  // namespace gamedb
