// Effects lying on crew members for a number of crew-combat turns, and the
// effects their traits bring.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Effects.h"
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

// For a query that also yields activeTurns, which is not part of the Effect columns. The trait
// readers take the plain fill above, so their models get no turns from the row.
void fillEffectWithTurnsLeft(const CppSQLite3Query& row, KVEEffectModel* m)
{
    fillEffectOfCharacter(row, m);
    m->setActiveTurns(gamedb::readInt(row, "activeTurns"));
}

}  // namespace

sg::SGArray* gamedb::readCharacterEffects(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedList<KVEEffectModel>(db.stmtReadCharacterEffects, fillEffectWithTurnsLeft, gameCharacterId);
}

sg::SGArray* gamedb::readCharacterTraitEffects(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedList<KVEEffectModel>(db.stmtReadCharacterTraitEffects, fillEffectOfCharacter,
                                                gameCharacterId);
}

sg::SGArray* gamedb::readCharacterKnownTraitEffects(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedList<KVEEffectModel>(db.stmtReadCharacterKnownTraitEffects, fillEffectOfCharacter,
                                                gameCharacterId);
}

int gamedb::insertCharacterEffect(CCGGameDb& db, KVECharacterEffectModel* effect)
{
    CCG_COUNT_CALL_ON(db);
    // Replacing is two statements: as one unit, a failed insert cannot leave
    // the crew member without the effect he had.
    return gamedb::runUnderSavepoint(*db.getDb(), "insertCharacterEffect", [&] {
        // Parameters bind by position, and this statement takes the effect type first, the crew
        // member second, the reverse of the insert below. Both are ints, so a swap would compile
        // and delete the wrong rows.
        const int replaced = gamedb::preparedChange(db.stmtDeleteCharacterEffectByType, effect->getEffectType(),
                                                    effect->getGameCharacterId());
        gamedb::preparedChange(db.stmtInsertCharacterEffect, effect->getGameCharacterId(), effect->getEffectType(),
                               effect->getActiveTurns());
        // -1 means that no such effect lay on him before, not that the call failed: the new row is
        // written either way.
        return replaced > 0 ? 1 : -1;
    });
}

int gamedb::deleteCharacterEffectsOfKind(CCGGameDb& db, int gameCharacterId, int effectKind)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedChange(db.stmtDeleteCharacterEffectsOfKind, gameCharacterId, effectKind);
}

int gamedb::deleteCharacterEffectByEffectId(CCGGameDb& db, int gameCharacterId, int effectId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedChange(db.stmtDeleteCharacterEffect, gameCharacterId, effectId);
}

int gamedb::purgeCharacterEffects(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    constexpr int turnsPassed = 1;
    // Counting down and removing are one unit: if the removal fails, the turn is given back too,
    // and a repeated call does not take it twice.
    return gamedb::runUnderSavepoint(*db.getDb(), "purgeCharacterEffects", [&] {
        // The format puts a minus right before the number, so turnsPassed must not be negative:
        // "--" would start an SQL comment and cut the statement short.
        const int counted =
            gamedb::runChange(*db.getDb(), "UPDATE CharacterEffect set activeTurns = activeTurns -%d;", turnsPassed);
        // Rows removed here were already counted by the update, so they count twice. Effects with
        // 1, 2 and 3 turns go to 0, 1 and 2: 3 counted down plus 1 removed returns 4.
        return counted + gamedb::runChange(*db.getDb(), "DELETE FROM CharacterEffect WHERE activeTurns < 1;");
    });
}

int gamedb::deleteCharacterEffect(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // One statement is atomic by itself, so no savepoint is needed here.
    return gamedb::runChange(*db.getDb(), "DELETE FROM CharacterEffect;");
}
