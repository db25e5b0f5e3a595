// Effects lying on crew members for a number of crew-combat turns, and the
// effects their traits bring.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "models/crew/KVECharacterEffectModel.h"
#include "models/crew/KVEEffectModel.h"

namespace {

// The Effect row (its own _id and kind), never the CharacterEffect row.
void fillEffectOfCharacter(const CppSQLite3Query& row, KVEEffectModel* m)
{
    KVE_EFFECT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

void fillEffectWithTurnsLeft(const CppSQLite3Query& row, KVEEffectModel* m)
{
    fillEffectOfCharacter(row, m);
    m->setActiveTurns(gamedb::readInt(row, "activeTurns"));
}

}  // namespace

sg::SGArray* CCGGameDb::readCharacterEffects(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVEEffectModel>(stmtReadCharacterEffects, fillEffectWithTurnsLeft, gameCharacterId);
}

sg::SGArray* CCGGameDb::readCharacterTraitEffects(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVEEffectModel>(stmtReadCharacterTraitEffects, fillEffectOfCharacter,
                                                gameCharacterId);
}

sg::SGArray* CCGGameDb::readCharacterKnownTraitEffects(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVEEffectModel>(stmtReadCharacterKnownTraitEffects, fillEffectOfCharacter,
                                                gameCharacterId);
}

int CCGGameDb::insertCharacterEffect(KVECharacterEffectModel* effect)
{
    CCG_COUNT_CALL();
    // Replacing is two statements: as one unit, a failed insert cannot leave
    // the crew member without the effect he had.
    return gamedb::runUnderSavepoint(*m_db, "insertCharacterEffect", [&] {
        const int replaced = gamedb::preparedChange(stmtDeleteCharacterEffectByType, effect->getEffectType(),
                                                    effect->getGameCharacterId());
        gamedb::preparedChange(stmtInsertCharacterEffect, effect->getGameCharacterId(), effect->getEffectType(),
                               effect->getActiveTurns());
        return replaced > 0 ? 1 : -1;
    });
}

int CCGGameDb::deleteCharacterEffectsOfKind(int gameCharacterId, int effectKind)
{
    CCG_COUNT_CALL();
    return gamedb::preparedChange(stmtDeleteCharacterEffectsOfKind, gameCharacterId, effectKind);
}

int CCGGameDb::deleteCharacterEffectByEffectId(int gameCharacterId, int effectId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedChange(stmtDeleteCharacterEffect, gameCharacterId, effectId);
}

int CCGGameDb::purgeCharacterEffects()
{
    CCG_COUNT_CALL();
    constexpr int turnsPassed = 1;
    return gamedb::runUnderSavepoint(*m_db, "purgeCharacterEffects", [&] {
        const int counted = gamedb::runChange(*m_db, "UPDATE CharacterEffect set activeTurns = activeTurns -%d;",
                                              turnsPassed);
        return counted + gamedb::runChange(*m_db, "DELETE FROM CharacterEffect WHERE activeTurns < 1;");
    });
}

int CCGGameDb::purgeCombatCharacterEffects(int gameCombatPendingId)
{
    CCG_COUNT_CALL();
    constexpr int turnsPassed = 1;
    return gamedb::runUnderSavepoint(*m_db, "purgeCombatCharacterEffects", [&] {
        const int counted = gamedb::runChange(
            *m_db,
            "UPDATE CharacterEffect set activeTurns = activeTurns -%d WHERE gameCharacterId IN "
            "(SELECT gameCharacterId FROM GameCombatCharacter WHERE gameCombatPendingId = %d);",
            turnsPassed, gameCombatPendingId);
        return counted + gamedb::runChange(*m_db,
                                           "DELETE FROM CharacterEffect WHERE activeTurns < 1 AND gameCharacterId IN "
                                           "(SELECT gameCharacterId FROM GameCombatCharacter WHERE "
                                           "gameCombatPendingId = %d);",
                                           gameCombatPendingId);
    });
}

int CCGGameDb::deleteCharacterEffect()
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM CharacterEffect;");
}

int CCGGameDb::deleteCharacterEffectsOfCombat(int gameCombatPendingId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db,
                             "DELETE FROM CharacterEffect WHERE gameCharacterId IN (SELECT gameCharacterId FROM "
                             "GameCombatCharacter WHERE gameCombatPendingId = %d);",
                             gameCombatPendingId);
}
