// Conflicts and alliances between factions, each with two sides, their
// scores and the turn from which it counts as ended (-1: none).
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEGameConflictModel.h"

namespace {

// Rows written before the captain's scores and the block existed hold NULL
// there, which reads as -1.
void fillConflict(const CppSQLite3Query& row, KVEGameConflictModel* m) { KVE_GAME_CONFLICT_COLUMNS(GAMEDB_FILL_INT) }

}  // namespace

sg::SGArray* CCGGameDb::readGameConflicts()
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGameConflictModel>(*m_db, fillConflict, "SELECT * FROM GameConflict;");
}

sg::SGArray* CCGGameDb::readGameConflicts(int factionId, int conflictType)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGameConflictModel>(
        *m_db, fillConflict,
        "SELECT * FROM GameConflict WHERE conflictType = %d AND (factionId = %d OR factionId2 = %d);", conflictType,
        factionId, factionId);
}

sg::SGArray* CCGGameDb::readGameConflictsByType(int conflictType)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGameConflictModel>(*m_db, fillConflict,
                                                   "SELECT * FROM GameConflict WHERE conflictType = %d;", conflictType);
}

sg::SGArray* CCGGameDb::readGameConflictsByFaction(int factionId)
{
    return gamedb::preparedList<KVEGameConflictModel>(stmtReadConflictsByFaction, fillConflict, factionId, factionId);
}

KVEGameConflictModel* CCGGameDb::readGameConflict(int conflictId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameConflictModel>(*m_db, fillConflict,
                                                  "SELECT * FROM GameConflict WHERE _id = %d LIMIT 1;", conflictId);
}

KVEGameConflictModel* CCGGameDb::readGameConflictRandom()
{
    return gamedb::queryOne<KVEGameConflictModel>(*m_db, fillConflict,
                                                  "SELECT * FROM GameConflict ORDER BY RANDOM() LIMIT 1;");
}

KVEGameConflictModel* CCGGameDb::readGameConflictRandomByFaction(int factionId)
{
    return gamedb::preparedOne<KVEGameConflictModel>(stmtReadConflictRandomByFaction, fillConflict, factionId,
                                                     factionId);
}

KVEGameConflictModel* CCGGameDb::readGameConflictEnded(int turn)
{
    // The statement orders every ended conflict at random; the first is taken.
    return gamedb::preparedOne<KVEGameConflictModel>(stmtReadConflictsEnded, fillConflict, turn);
}

KVEGameConflictModel* CCGGameDb::readGameConflictBetween(int factionA, int factionB)
{
    return gamedb::preparedOne<KVEGameConflictModel>(stmtReadConflictBetween, fillConflict, factionA, factionB,
                                                     factionA, factionB);
}

KVEGameConflictModel* CCGGameDb::readGameConflictBetweenByType(int factionA, int factionB, int conflictType)
{
    return gamedb::preparedOne<KVEGameConflictModel>(stmtReadConflictBetweenByType, fillConflict, factionA,
                                                     factionB, factionA, factionB, conflictType);
}

int CCGGameDb::insertGameConflict(KVEGameConflictModel* conflict)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(
        *m_db,
        "INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
        "factionScore2, regionId, gameContactId, factionScorePlayer, factionScore2Player, blockId) VALUES (%d, %d, "
        "%d, %d, %d, %d, %d, %d, %d, %d, %d, %d);",
        conflict->getFactionId(), conflict->getFactionId2(), conflict->getTurnStarted(), conflict->getTurnEnding(),
        conflict->getConflictType(), conflict->getFactionScore(), conflict->getFactionScore2(),
        conflict->getRegionId(), conflict->getGameContactId(), conflict->getFactionScorePlayer(),
        conflict->getFactionScore2Player(), conflict->getBlockId());
}

int CCGGameDb::updateGameConflict(KVEGameConflictModel* conflict)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db,
                             "UPDATE GameConflict set factionScore=%d,factionScore2=%d,turnEnding=%d WHERE _id = %d;",
                             conflict->getFactionScore(), conflict->getFactionScore2(), conflict->getTurnEnding(),
                             conflict->getId());
}

int CCGGameDb::deleteGameConflict(int conflictId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GameConflict WHERE _id = %d;", conflictId);
}

int CCGGameDb::countGameConflicts() { return gamedb::preparedCount(stmtCountConflicts); }
