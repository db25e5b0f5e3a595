// The pending-combat rows: the one hand-over point between whatever starts a
// fight, the combat router and the result screens.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/crew/KVEGameCombatPendingModel.h"

namespace {

void fillCombatPendingRow(const CppSQLite3Query& row, KVEGameCombatPendingModel* m)
{
    KVE_GAME_COMBAT_PENDING_COLUMNS(GAMEDB_FILL_INT)
}

}  // namespace

sg::SGArray* CCGGameDb::readGameCombatPendings()
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGameCombatPendingModel>(*m_db, fillCombatPendingRow,
                                                        "SELECT * FROM GameCombatPending;");
}

KVEGameCombatPendingModel* CCGGameDb::readGameCombatPendingById(int pendingId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedOne<KVEGameCombatPendingModel>(stmtReadCombatPending, fillCombatPendingRow, pendingId);
}

int CCGGameDb::insertGameCombatPending(KVEGameCombatPendingModel* p)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(
        *m_db,
        "INSERT INTO GameCombatPending (combatType, combatShipId, missionStepId, combatTurn, combatState, "
        "compartmentId, combatRange, combatFactionId, hostilityIndex, aiType, resTypeId, resAltTypeId, winBlockId, "
        "lossBlockId, drawBlockId, preBlockId, combatVisualId, resAltTypeId2) VALUES (%d, %d, %d, %d, %d, %d, %d, "
        "%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d);",
        p->getCombatType(), p->getCombatShipId(), p->getMissionStepId(), p->getCombatTurn(), p->getCombatState(),
        p->getCompartmentId(), p->getCombatRange(), p->getCombatFactionId(), p->getHostilityIndex(), p->getAiType(),
        p->getResTypeId(), p->getResAltTypeId(), p->getWinBlockId(), p->getLossBlockId(), p->getDrawBlockId(),
        p->getPreBlockId(), p->getCombatVisualId(), p->getResAltTypeId2());
}

int CCGGameDb::updateGameCombatPending(KVEGameCombatPendingModel* p)
{
    CCG_COUNT_CALL();
    // What the fight is about (type, ships, step, place, faction, blocks)
    // never changes after the insert.
    return gamedb::runChange(*m_db,
                             "UPDATE GameCombatPending set combatTurn=%d, combatState=%d, combatRange=%d, "
                             "hostilityIndex=%d, resTypeId=%d, resAltTypeId=%d, resAltTypeId2=%d WHERE _id = %d ;",
                             p->getCombatTurn(), p->getCombatState(), p->getCombatRange(), p->getHostilityIndex(),
                             p->getResTypeId(), p->getResAltTypeId(), p->getResAltTypeId2(), p->getId());
}

int CCGGameDb::countGameCombatPending()
{
    CCG_COUNT_CALL();
    requireOpen();
    return gamedb::preparedCount(stmtCountCombatPending);
}

int CCGGameDb::readMaxGameCombatPendingId()
{
    CCG_COUNT_CALL();
    requireOpen();
    return gamedb::preparedCount(stmtMaxCombatPendingId);
}

int CCGGameDb::deleteGameCombatPending(int pendingId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GameCombatPending WHERE _id = %d;", pendingId);
}

int CCGGameDb::markGameCombatContactApplied(int pendingId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "UPDATE GameCombatPending SET contactApplied = 1 WHERE _id = %d;", pendingId);
}

bool CCGGameDb::isGameCombatContactApplied(int pendingId)
{
    CCG_COUNT_CALL();
    requireOpen();
    CppSQLite3Buffer text;
    return m_db->execScalar(text.format("SELECT COUNT(*) FROM GameCombatPending WHERE _id = %d AND contactApplied = 1;",
                                        pendingId),
                            0) > 0;
}

int CCGGameDb::markCombatResultApplied(int pendingId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "INSERT INTO GameState (stateType, stateStatus) VALUES (%d, %d);",
                             kCombatResultAppliedState, pendingId);
}

bool CCGGameDb::isCombatResultApplied(int pendingId)
{
    CCG_COUNT_CALL();
    requireOpen();
    CppSQLite3Buffer text;
    return m_db->execScalar(text.format("SELECT COUNT(*) FROM GameState WHERE stateType = %d AND stateStatus = %d;",
                                        kCombatResultAppliedState, pendingId),
                            0) > 0;
}

int CCGGameDb::clearCombatResultApplied(int pendingId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GameState WHERE stateType = %d AND stateStatus = %d;",
                             kCombatResultAppliedState, pendingId);
}
