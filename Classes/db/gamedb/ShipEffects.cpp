// The effects lying on ships for a number of ship-combat turns.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ShipEffects.h"
#include "db/gamedb/ShipRows.h"
#include "models/ship/KVEGameShipEffectModel.h"
#include "models/ship/KVEShipEffectModel.h"

namespace {

// The ShipEffect row with its turns left and the save row it lies in, whose
// id is what removes that one row.
void fillShipEffectOnShip(const CppSQLite3Query& row, KVEShipEffectModel* m)
{
    gamedb::fillShipEffectWithTurns(row, m);
    // Two copies of one effect on a ship share the _id filled above, so only this value tells them
    // apart.
    m->setGameShipEffectId(gamedb::readInt(row, "gameShipEffectId"));
}

}  // namespace

sg::SGArray* gamedb::readShipEffects(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    // The statement has to yield activeTurns and gameShipEffectId beside the ShipEffect columns,
    // because the fill looks them up by name.
    return gamedb::preparedList<KVEShipEffectModel>(db.stmtReadShipEffects, fillShipEffectOnShip, gameShipId);
}

int gamedb::insertGameShipEffect(CCGGameDb& db, KVEGameShipEffectModel* effect)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameShipEffect (gameShipId,effectType,activeTurns,ext1,ext2,ext3  ) VALUES "
                             "(%d,%d,%d,%d,%d,%d);",
                             effect->getGameShipId(), effect->getEffectType(), effect->getActiveTurns(),
                             effect->getExt1(), effect->getExt2(), effect->getExt3());
}

int gamedb::deleteGameShipEffect(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameShipEffect;");
}

int gamedb::deleteGameShipEffectByEffectType(CCGGameDb& db, int gameShipId, int effectKind)
{
    CCG_COUNT_CALL_ON(db);
    // GameShipEffect.effectType holds the _id of a ShipEffect row, while the kind is that row's
    // own effectType, hence the subquery. If ShipEffect rows 11 and 14 are of kind 3, a call with
    // kind 3 removes the ship's rows whose effectType is 11 or 14.
    return gamedb::runChange(*db.getDb(),
                             "DELETE FROM GameShipEffect \t\t\t   WHERE GameShipEffect.gameShipId = %d \t\t\t   AND "
                             "GameShipEffect.effectType IN (SELECT _id FROM data.ShipEffect WHERE effectType = %d);",
                             gameShipId, effectKind);
}

int gamedb::deleteGameShipEffectById(CCGGameDb& db, int gameShipEffectId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameShipEffect where _id = %d;", gameShipEffectId);
}

int gamedb::purgeShipEffects(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // Has to stay at 0 or above: the SQL below puts a minus right before the number, and a
    // negative value would form "--", which starts an SQL comment.
    constexpr int turnsPassed = 1;
    return gamedb::runUnderSavepoint(*db.getDb(), "purgeShipEffects", [&] {
        const int counted =
            gamedb::runChange(*db.getDb(), "UPDATE GameShipEffect set activeTurns = activeTurns -%d;", turnsPassed);
        // Runs after the countdown, so an effect on its last turn goes now. With turns of 1, 2 and
        // 3 the update changes three rows to 0, 1 and 2, this removes one, and the result is 4.
        return counted + gamedb::runChange(*db.getDb(), "DELETE FROM GameShipEffect WHERE activeTurns < 1;");
    });
}

