#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVECaptainsLogModel;
class KVESystemLogModel;

// The captain's log and the galaxy's news. Entries are texts the game wrote
// from names of people and places: they reach SQL only bound or quoted.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Newest turn first; within a turn the latest entry first.
sg::SGArray* readCaptainsLogs(CCGGameDb& db);
// The entries of one turn in the order written.
sg::SGArray* readCaptainsLogs(CCGGameDb& db, int gameTurn);
int insertCaptainsLog(CCGGameDb& db, KVECaptainsLogModel* entry);
// The latest ten items of news of the region and of the whole galaxy
// (region -1), none older than oldestTurn.
sg::SGArray* readSystemLogsByRegion(CCGGameDb& db, int regionId, int oldestTurn);
// The news about one contact, newest first.
sg::SGArray* readSystemLogs(CCGGameDb& db, int gameContactId);
int insertSystemLog(CCGGameDb& db, KVESystemLogModel* entry);

}  // namespace gamedb
