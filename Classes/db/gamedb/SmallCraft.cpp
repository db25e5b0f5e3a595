// The small craft that ships carry, joined with their static types, and the
// timed effects that talents put on them in ship combat.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ShipRows.h"
#include "db/gamedb/SmallCraft.h"

// Keeps the rows of GameSmallCraft and GameSmallCraftEffect by handing SQL text or a prepared
// statement to the shared query helpers. Reads that fill an owned craft's record start with this
// head; its inner join leaves out a craft whose type row is missing, and GameSmallCraft stands
// first, so its columns, _id among them, come before the type's. Effects hang on a craft by
// gameSmallCraftId and carry no ship id, so they can be found only through the craft. Combat state
// lives in both tables: resetGameSmallCraftCombat clears the craft columns and leaves the effects,
// which have their own deletes and count-down.
#define CCG_CRAFT_HEAD                                                                                         \
    "SELECT * FROM GameSmallCraft INNER JOIN data.SmallCraft ON data.SmallCraft._id = "                        \
    "GameSmallCraft.smallCraftTypeId "

// ---- Small craft ------------------------------------------------------------------

sg::SGArray* gamedb::readGameSmallCrafts(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameSmallCraftModel>(
        *db.getDb(), gamedb::fillGameSmallCraft, CCG_CRAFT_HEAD "WHERE GameSmallCraft.gameShipId = %d;", gameShipId);
}

// A gameCharacterId of 0 stands for no pilot (see updateGameSmallCraftRemovePilot), so passing 0
// finds a craft that nobody flies. With several matches LIMIT 1 keeps one, and without an ORDER BY
// the database decides which.
KVEGameSmallCraftModel* gamedb::readGameSmallCraftByPilot(CCGGameDb& db, int gameShipId, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameSmallCraftModel>(
        *db.getDb(), gamedb::fillGameSmallCraft,
        CCG_CRAFT_HEAD "WHERE GameSmallCraft.gameShipId = %d AND gameCharacterId = %d LIMIT 1;", gameShipId,
        gameCharacterId);
}

// Looks the craft up by the compartment it is kept in. The column shipCompartmentId is not
// qualified in the condition, which works only while just one of the two joined tables has a
// column of that name.
KVEGameSmallCraftModel* gamedb::readGameSmallCraft(CCGGameDb& db, int gameShipId, int shipCompartmentId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameSmallCraftModel>(
        *db.getDb(), gamedb::fillGameSmallCraft,
        CCG_CRAFT_HEAD "WHERE GameSmallCraft.gameShipId = %d AND shipCompartmentId = %d LIMIT 1;", gameShipId,
        shipCompartmentId);
}

// A story state reached counts whatever its status.
sg::SGArray* gamedb::readSmallCrafts(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // A type with gameState 0 is listed from the start; one with gameState 12 appears once
    // GameState holds a row whose stateType is 12.
    return gamedb::queryList<KVESmallCraftModel>(*db.getDb(), gamedb::fillSmallCraft,
                                                 "SELECT * FROM data.SmallCraft WHERE data.SmallCraft.gameState = 0 "
                                                 "OR data.SmallCraft.gameState IN (SELECT stateType FROM GameState);");
}

// craftSlot, craftSide and combatTalentId keep the table's default until the
// first combat write or reset.
int gamedb::insertGameSmallCraft(CCGGameDb& db, KVEGameSmallCraftModel* craft)
{
    CCG_COUNT_CALL_ON(db);
    // The craft's own id is not written: the table assigns _id. All ten values are integers, so
    // two getters in the wrong order would still run and put the numbers into the wrong columns;
    // keep them in the order of the column list.
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, craftLaunched, "
                             "craftDamage, actionPoints, gameShipId, gameCharacterId, combatRange, craftMaintenance, "
                             "craftZoneId) VALUES (%d, %d, %d, %d, %d, %d, %d, %d, %d, %d);",
                             craft->getShipCompartmentId(), craft->getSmallCraftTypeId(), craft->getCraftLaunched(),
                             craft->getCraftDamage(), craft->getActionPoints(), craft->getGameShipId(),
                             craft->getGameCharacterId(), craft->getCombatRange(), craft->getCraftMaintenance(),
                             craft->getCraftZoneId());
}

// Overwrites the whole row, all thirteen columns besides _id, with what the object holds. An
// object read earlier therefore also puts back its old pilot, ship and compartment; during combat
// updateGameSmallCraftCombat touches less.
int gamedb::updateGameSmallCraft(CCGGameDb& db, KVEGameSmallCraftModel* craft)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(
        *db.getDb(),
        "UPDATE GameSmallCraft SET shipCompartmentId=%d, smallCraftTypeId=%d, craftLaunched=%d, craftDamage=%d, "
        "actionPoints=%d, gameShipId=%d, gameCharacterId=%d, combatRange=%d, craftMaintenance=%d, craftZoneId=%d, "
        "craftSlot=%d, craftSide=%d, combatTalentId=%d WHERE _id=%d;",
        craft->getShipCompartmentId(), craft->getSmallCraftTypeId(), craft->getCraftLaunched(), craft->getCraftDamage(),
        craft->getActionPoints(), craft->getGameShipId(), craft->getGameCharacterId(), craft->getCombatRange(),
        craft->getCraftMaintenance(), craft->getCraftZoneId(), craft->getCraftSlot(), craft->getCraftSide(),
        craft->getCombatTalentId(), craft->getId());
}

// Leaves compartment, type, ship, pilot and zone as the row has them, so a pilot removed in the
// meantime is not brought back by saving an older object.
int gamedb::updateGameSmallCraftCombat(CCGGameDb& db, KVEGameSmallCraftModel* craft)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(),
                             "UPDATE GameSmallCraft SET craftLaunched=%d, craftDamage=%d, actionPoints=%d, "
                             "combatRange=%d, craftMaintenance=%d, craftSlot=%d, craftSide=%d, combatTalentId=%d "
                             "WHERE _id=%d;",
                             craft->getCraftLaunched(), craft->getCraftDamage(), craft->getActionPoints(),
                             craft->getCombatRange(), craft->getCraftMaintenance(), craft->getCraftSlot(),
                             craft->getCraftSide(), craft->getCombatTalentId(), craft->getId());
}

int gamedb::updateGameSmallCraftRemovePilot(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameSmallCraft SET gameCharacterId=0 WHERE gameCharacterId = %d;",
                             gameCharacterId);
}

// Damage, wear and the pilot stay as they are.
int gamedb::resetGameSmallCraftCombat(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    // The six zeros fill the SET list in order; the seventh value is the ship. Effects on the
    // craft are rows of their own and are not touched here.
    return gamedb::runChange(*db.getDb(),
                             "UPDATE GameSmallCraft SET craftLaunched=%d, actionPoints=%d, combatRange=%d, "
                             "craftSlot=%d, craftSide=%d, combatTalentId=%d WHERE gameShipId = %d;",
                             0, 0, 0, 0, 0, 0, gameShipId);
}

// Counts without joining the static types, so a craft whose type row is missing counts here
// although readGameSmallCraftByPilot does not return it.
int gamedb::countGameSmallCraftOfCharacter(CCGGameDb& db, int gameShipId, int gameCharacterId)
{
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(_id) FROM GameSmallCraft WHERE gameCharacterId = %d AND gameShipId = %d;",
                              gameCharacterId, gameShipId);
}

// Only a craftLaunched of exactly 1 counts as launched.
int gamedb::countGameSmallCraftLaunchedByPilot(CCGGameDb& db, int gameShipId, int gameCharacterId)
{
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(_id) FROM GameSmallCraft WHERE gameCharacterId = %d AND gameShipId = %d "
                              "AND craftLaunched=1;",
                              gameCharacterId, gameShipId);
}

// Gives craftTypeId from the static row, not the smallCraftTypeId that points to that row. For a
// craft with smallCraftTypeId 5, whose static row 5 has craftTypeId 2, the result is 2.
int gamedb::readGameSmallCraftTypeByPilot(CCGGameDb& db, int gameShipId, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryScalar(*db.getDb(), 0,
                               "SELECT data.SmallCraft.craftTypeId FROM GameSmallCraft INNER JOIN data.SmallCraft ON "
                               "data.SmallCraft._id = GameSmallCraft.smallCraftTypeId WHERE "
                               "GameSmallCraft.gameCharacterId = %d AND GameSmallCraft.gameShipId = %d;",
                               gameCharacterId, gameShipId);
}

// The effects and the craft go together or not at all: effects left without
// their craft, or a craft that lost its effects but stayed, would be wrong.
int gamedb::deleteGameSmallCraft(CCGGameDb& db, int craftId)
{
    return gamedb::runUnderSavepoint(*db.getDb(), "deleteGameSmallCraft", [&] {
        // The number of effects removed is dropped: a craft with three effects gives 1, not 4.
        // Effects stored under craftId go even when the craft row itself is gone, and the result
        // is then 0.
        gamedb::deleteGameSmallCraftEffect(db, craftId);
        return gamedb::runChange(*db.getDb(), "DELETE FROM GameSmallCraft WHERE _id = %d;", craftId);
    });
}

// Deletes the craft rows alone. Their effects know only the craft's id, so they must be removed
// while these rows still exist to lead to them.
int gamedb::deleteGameSmallCraftByShip(CCGGameDb& db, int gameShipId)
{
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameSmallCraft WHERE gameShipId = %d;", gameShipId);
}

// ---- Small craft effects ----------------------------------------------------------

sg::SGArray* gamedb::readSmallCraftEffects(CCGGameDb& db, int gameSmallCraftId)
{
    return gamedb::preparedList<KVEShipEffectModel>(db.stmtReadSmallCraftEffects, gamedb::fillShipEffectWithTurns,
                                                    gameSmallCraftId);
}

// The effectType written here is the _id of a data.ShipEffect row, which
// deleteGameSmallCraftEffectByEffectType relies on. Give activeTurns of at least 1, or the next
// purge that does not raise it drops the effect: one inserted with 3 has 1 left after a purge of 2
// turns and is gone after a further purge of 1.
int gamedb::insertGameSmallCraftEffect(CCGGameDb& db, KVEGameSmallCraftEffectModel* effect)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameSmallCraftEffect (gameSmallCraftId, effectType, activeTurns, ext1, "
                             "ext2, ext3) VALUES (%d, %d, %d, %d, %d, %d);",
                             effect->getGameSmallCraftId(), effect->getEffectType(), effect->getActiveTurns(),
                             effect->getExt1(), effect->getExt2(), effect->getExt3());
}

int gamedb::deleteGameSmallCraftEffect(CCGGameDb& db, int gameSmallCraftId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameSmallCraftEffect WHERE gameSmallCraftId = %d;",
                             gameSmallCraftId);
}

// Has no condition and empties the table for all ships. It differs from the overload above only by
// the absent craft id, so leaving that argument out still compiles and clears everything.
int gamedb::deleteGameSmallCraftEffect(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameSmallCraftEffect;");
}

// effectKind is the kind of the ship effect (data.ShipEffect.effectType); the
// row's own effectType names the ship effect.
int gamedb::deleteGameSmallCraftEffectByEffectType(CCGGameDb& db, int gameSmallCraftId, int effectKind)
{
    CCG_COUNT_CALL_ON(db);
    // The subquery turns the kind into ship effect ids. If rows 11 and 12 of data.ShipEffect are
    // of kind 4, passing 4 deletes the craft's rows whose effectType is 11 or 12.
    return gamedb::runChange(*db.getDb(),
                             "DELETE FROM GameSmallCraftEffect WHERE gameSmallCraftId = %d AND effectType IN "
                             "(SELECT _id FROM data.ShipEffect WHERE effectType = %d);",
                             gameSmallCraftId, effectKind);
}

// The count-down and the removal of what ran out are one step: a count-down
// without its removal would leave effects at 0 or below in play.
int gamedb::purgeSmallCraftEffects(CCGGameDb& db, int turnsPassed)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runUnderSavepoint(*db.getDb(), "purgeSmallCraftEffects", [&] {
        // Lowers every row, whichever craft it is on. turnsPassed must be zero or more: a negative
        // number would put two minus signs side by side, which SQL reads as the start of a
        // comment.
        const int counted = gamedb::runChange(
            *db.getDb(), "UPDATE GameSmallCraftEffect set activeTurns = activeTurns -%d;", turnsPassed);
        // Must follow the count-down, so that an effect on its last turn goes now and not at the
        // next purge. A dropped row counts twice in the result: effects with 1, 2 and 5 turns
        // purged by 2 become -1, 0 and 3, which gives 3 counted down plus 2 dropped, 5 in all.
        return counted + gamedb::runChange(*db.getDb(), "DELETE FROM GameSmallCraftEffect WHERE activeTurns < 1;");
    });
}

