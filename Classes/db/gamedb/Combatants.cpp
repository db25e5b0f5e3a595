// The fighters of a pending crew fight: side, slot in the line-up,
// initiative and the experience the fight's result gave them.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatCharacterModel.h"

// Keeps the line-up of crew fights, one GameCombatCharacter row for each fighter put into a fight.
// A row is inserted with its side, slot and initiative; slot and initiative are rewritten as the
// fight goes on, and experience is added once the result is known. Most functions need the fight's
// id as well as the character's, because one character may stand in several pending fights.
// deleteGameCombatPending issues no delete on this table, so clearing away a fight takes a call
// here too.
int gamedb::insertGameCombatCharacter(CCGGameDb& db, KVEGameCombatCharacterModel* combatant)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameCombatCharacter (gameCombatPendingId,combatType,gameCharacterId,slot,"
                             "characterPlayerId,fromCombatShipId,initScore  ) VALUES (%d,%d,%d,%d,%d,%d,%d);",
                             combatant->getGameCombatPendingId(), combatant->getCombatType(),
                             combatant->getGameCharacterId(), combatant->getSlot(), combatant->getCharacterPlayerId(),
                             combatant->getFromCombatShipId(), combatant->getInitScore());
}

// Slot and initiative come from the character's own model, not from a combatant model, so both
// must be set on it before the call.
int gamedb::updateGameCombatCharacterSlot(CCGGameDb& db, KVEGameCharacterModel* combatant, int gameCombatPendingId)
{
    CCG_COUNT_CALL_ON(db);
    // A character may stand in the line-up of another pending fight too; the
    // fight being played must not move him there.
    return gamedb::preparedChange(db.stmtUpdateCombatCharacterSlot, combatant->getSlot(), combatant->getInitScore(),
                                  combatant->getGameCharacterId(), gameCombatPendingId);
}

// Counts the fighters of one side only; the total of a fight is the sum over its characterPlayerId
// values.
int gamedb::countGameCombatCharacter(CCGGameDb& db, int gameCombatPendingId, int characterPlayerId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(
        *db.getDb(),
        "SELECT COUNT(_id) FROM GameCombatCharacter WHERE gameCombatPendingId = %d AND characterPlayerId = %d;",
        gameCombatPendingId, characterPlayerId);
}

// Replaces the stored figure and does not add to it: writing 40 and then 25 leaves 25. The result
// is 0 when the character is not in this fight.
int gamedb::setGameCombatCharacterExperience(CCGGameDb& db, int gameCombatPendingId, int gameCharacterId,
                                              int experience)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(),
                             "UPDATE GameCombatCharacter SET experienceGained = %d WHERE gameCombatPendingId = %d AND "
                             "gameCharacterId = %d;",
                             experience, gameCombatPendingId, gameCharacterId);
}

// Gives -1 when the character has no row in the fight, which keeps that case apart from a fighter
// who gained 0. Should he have two rows, the one with the lowest _id is read; the setter above
// writes both, so they agree.
int gamedb::readGameCombatCharacterExperience(CCGGameDb& db, int gameCombatPendingId, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    db.requireOpen();
    return gamedb::queryScalar(*db.getDb(), -1,
                               "SELECT experienceGained FROM GameCombatCharacter WHERE gameCombatPendingId = %d AND "
                               "gameCharacterId = %d ORDER BY _id LIMIT 1;",
                               gameCombatPendingId, gameCharacterId);
}

int gamedb::deleteGameCombatCharacterAll(CCGGameDb& db, int gameCombatPendingId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameCombatCharacter WHERE gameCombatPendingId = %d;",
                             gameCombatPendingId);
}

int gamedb::deleteGameCombatCharacterOfCombat(CCGGameDb& db, int gameCombatPendingId, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(),
                             "DELETE FROM GameCombatCharacter WHERE gameCombatPendingId = %d AND gameCharacterId = %d;",
                             gameCombatPendingId, gameCharacterId);
}

// Has no fight id, so it takes the character out of every pending line-up. Use
// deleteGameCombatCharacterOfCombat to remove him from one fight.
int gamedb::deleteGameCombatCharacter(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameCombatCharacter WHERE gameCharacterId = %d;",
                             gameCharacterId);
}
