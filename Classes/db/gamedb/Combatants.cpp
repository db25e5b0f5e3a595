// The fighters of a pending crew fight: side, slot in the line-up and
// initiative.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatCharacterModel.h"

int CCGGameDb::insertGameCombatCharacter(KVEGameCombatCharacterModel* combatant)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(*m_db,
                             "INSERT INTO GameCombatCharacter (gameCombatPendingId,combatType,gameCharacterId,slot,"
                             "characterPlayerId,fromCombatShipId,initScore  ) VALUES (%d,%d,%d,%d,%d,%d,%d);",
                             combatant->getGameCombatPendingId(), combatant->getCombatType(),
                             combatant->getGameCharacterId(), combatant->getSlot(), combatant->getCharacterPlayerId(),
                             combatant->getFromCombatShipId(), combatant->getInitScore());
}

int CCGGameDb::updateGameCombatCharacterSlot(KVEGameCharacterModel* combatant, int gameCombatPendingId)
{
    CCG_COUNT_CALL();
    // A character may stand in the line-up of another pending fight too; the
    // fight being played must not move him there.
    return gamedb::preparedChange(stmtUpdateCombatCharacterSlot, combatant->getSlot(), combatant->getInitScore(),
                                  combatant->getGameCharacterId(), gameCombatPendingId);
}

int CCGGameDb::countGameCombatCharacter(int gameCombatPendingId, int characterPlayerId)
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(
        *m_db, "SELECT COUNT(_id) FROM GameCombatCharacter WHERE gameCombatPendingId = %d AND characterPlayerId = %d;",
        gameCombatPendingId, characterPlayerId);
}

int CCGGameDb::deleteGameCombatCharacterAll(int gameCombatPendingId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GameCombatCharacter WHERE gameCombatPendingId = %d;",
                             gameCombatPendingId);
}

int CCGGameDb::deleteGameCombatCharacterOfCombat(int gameCombatPendingId, int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db,
                             "DELETE FROM GameCombatCharacter WHERE gameCombatPendingId = %d AND gameCharacterId = %d;",
                             gameCombatPendingId, gameCharacterId);
}

int CCGGameDb::deleteGameCombatCharacter(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GameCombatCharacter WHERE gameCharacterId = %d;", gameCharacterId);
}
