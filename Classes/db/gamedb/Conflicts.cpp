// Conflicts and alliances between factions, each with two sides, their
// scores and the turn from which it counts as ended (-1: none).
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEGameConflictModel.h"

namespace {

// Rows written before the captain's scores and the block existed hold NULL
// there, which reads as -1.
void fillConflict(const CppSQLite3Query& row, KVEGameConflictModel* m) { KVE_GAME_CONFLICT_COLUMNS(GAMEDB_FILL_INT) }

}  // namespace

// Nothing is filtered or sorted: conflicts whose end turn has passed are listed until their rows
// are deleted.
sg::SGArray* gamedb::readGameConflicts(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameConflictModel>(*db.getDb(), fillConflict, "SELECT * FROM GameConflict;");
}

sg::SGArray* gamedb::readGameConflicts(CCGGameDb& db, int factionId, int conflictType)
{
    CCG_COUNT_CALL_ON(db);
    // The parentheses matter: AND binds tighter than OR, so without them a match on factionId2
    // would return conflicts of every type. For faction 3 and type 2, rows 3/7 and 5/3 of type 2
    // are both found. The type is passed first, following the order of the placeholders and not
    // that of the parameters.
    return gamedb::queryList<KVEGameConflictModel>(
        *db.getDb(), fillConflict,
        "SELECT * FROM GameConflict WHERE conflictType = %d AND (factionId = %d OR factionId2 = %d);", conflictType,
        factionId, factionId);
}

sg::SGArray* gamedb::readGameConflictsByType(CCGGameDb& db, int conflictType)
{
    CCG_COUNT_CALL_ON(db);
    // The trade wars, whatever type the caller names.
    (void)conflictType;
    return gamedb::queryList<KVEGameConflictModel>(*db.getDb(), fillConflict,
                                                   "SELECT * FROM GameConflict WHERE conflictType = 2;");
}

sg::SGArray* gamedb::readGameConflictsByFaction(CCGGameDb& db, int factionId)
{
    // The statement has two parameters and the faction fills both, as a faction can stand on
    // either side of a conflict.
    return gamedb::preparedList<KVEGameConflictModel>(db.stmtReadConflictsByFaction, fillConflict, factionId,
                                                      factionId);
}

KVEGameConflictModel* gamedb::readGameConflict(CCGGameDb& db, int conflictId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameConflictModel>(*db.getDb(), fillConflict,
                                                  "SELECT * FROM GameConflict WHERE _id = %d LIMIT 1;", conflictId);
}

// SQLite draws the order anew on each call, so repeated calls can return the same conflict. The
// end turn is not tested, so a conflict that has already ended can be drawn.
KVEGameConflictModel* gamedb::readGameConflictRandom(CCGGameDb& db)
{
    return gamedb::queryOne<KVEGameConflictModel>(*db.getDb(), fillConflict,
                                                  "SELECT * FROM GameConflict ORDER BY RANDOM() LIMIT 1;");
}

KVEGameConflictModel* gamedb::readGameConflictRandomByFaction(CCGGameDb& db, int factionId)
{
    return gamedb::preparedOne<KVEGameConflictModel>(db.stmtReadConflictRandomByFaction, fillConflict, factionId,
                                                     factionId);
}

// Reading a conflict does not remove it. A caller working through all the ended ones has to delete
// or change each before calling again, or the same one can be drawn twice.
KVEGameConflictModel* gamedb::readGameConflictEnded(CCGGameDb& db, int turn)
{
    // The statement orders every ended conflict at random; the first is taken.
    return gamedb::preparedOne<KVEGameConflictModel>(db.stmtReadConflictsEnded, fillConflict, turn);
}

KVEGameConflictModel* gamedb::readGameConflictBetween(CCGGameDb& db, int factionA, int factionB)
{
    // The pair is bound twice, for the two orders in which it can be stored: asking for 3 and 7
    // finds a row 3/7 as well as a row 7/3.
    return gamedb::preparedOne<KVEGameConflictModel>(db.stmtReadConflictBetween, fillConflict, factionA, factionB,
                                                     factionA, factionB);
}

KVEGameConflictModel* gamedb::readGameConflictBetweenByType(CCGGameDb& db, int factionA, int factionB, int conflictType)
{
    // The type is bound last, after both copies of the pair. All five values are ints, so a wrong
    // order would compile and simply find the wrong rows.
    return gamedb::preparedOne<KVEGameConflictModel>(db.stmtReadConflictBetweenByType, fillConflict, factionA, factionB,
                                                     factionA, factionB, conflictType);
}

int gamedb::insertGameConflict(CCGGameDb& db, KVEGameConflictModel* conflict)
{
    CCG_COUNT_CALL_ON(db);
    // Column list, placeholders and arguments run in parallel, twelve of each. A new column needs
    // an entry at the same position in all three, since the compiler does not notice two swapped
    // ints.
    return gamedb::runInsert(
        *db.getDb(),
        "INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
        "factionScore2, regionId, gameContactId, factionScorePlayer, factionScore2Player, blockId) VALUES (%d, %d, "
        "%d, %d, %d, %d, %d, %d, %d, %d, %d, %d);",
        conflict->getFactionId(), conflict->getFactionId2(), conflict->getTurnStarted(), conflict->getTurnEnding(),
        conflict->getConflictType(), conflict->getFactionScore(), conflict->getFactionScore2(), conflict->getRegionId(),
        conflict->getGameContactId(), conflict->getFactionScorePlayer(), conflict->getFactionScore2Player(),
        conflict->getBlockId());
}

// The row is found by the model's id, which insertGameConflict does not set; a model just inserted
// needs the returned _id first. Changes to the captain's scores, the region or the block are not
// saved here.
int gamedb::updateGameConflict(CCGGameDb& db, KVEGameConflictModel* conflict)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(
        *db.getDb(), "UPDATE GameConflict set factionScore=%d,factionScore2=%d,turnEnding=%d WHERE _id = %d;",
        conflict->getFactionScore(), conflict->getFactionScore2(), conflict->getTurnEnding(), conflict->getId());
}

// Returns 0 when no conflict has the id, which is how a caller can tell that nothing was deleted.
int gamedb::deleteGameConflict(CCGGameDb& db, int conflictId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameConflict WHERE _id = %d;", conflictId);
}

int gamedb::countGameConflicts(CCGGameDb& db)
{
    return gamedb::preparedCount(db.stmtCountConflicts);
}
