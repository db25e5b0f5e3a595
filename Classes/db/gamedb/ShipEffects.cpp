// The effects lying on ships for a number of ship-combat turns.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ShipRows.h"
#include "models/ship/KVEGameShipEffectModel.h"
#include "models/ship/KVEShipEffectModel.h"

namespace {

// The ShipEffect row with its turns left and the save row it lies in, whose
// id is what removes that one row.
void fillShipEffectOnShip(const CppSQLite3Query& row, KVEShipEffectModel* m)
{
    gamedb::fillShipEffectWithTurns(row, m);
    m->setGameShipEffectId(gamedb::readInt(row, "gameShipEffectId"));
}

}  // namespace

sg::SGArray* CCGGameDb::readShipEffects(int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVEShipEffectModel>(stmtReadShipEffects, fillShipEffectOnShip, gameShipId);
}

int CCGGameDb::insertGameShipEffect(KVEGameShipEffectModel* effect)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(*m_db,
                             "INSERT INTO GameShipEffect (gameShipId,effectType,activeTurns,ext1,ext2,ext3  ) VALUES "
                             "(%d,%d,%d,%d,%d,%d);",
                             effect->getGameShipId(), effect->getEffectType(), effect->getActiveTurns(),
                             effect->getExt1(), effect->getExt2(), effect->getExt3());
}

int CCGGameDb::deleteGameShipEffect()
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GameShipEffect;");
}

int CCGGameDb::deleteGameShipEffectByEffectType(int gameShipId, int effectKind)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db,
                             "DELETE FROM GameShipEffect \t\t\t   WHERE GameShipEffect.gameShipId = %d \t\t\t   AND "
                             "GameShipEffect.effectType IN (SELECT _id FROM data.ShipEffect WHERE effectType = %d);",
                             gameShipId, effectKind);
}

int CCGGameDb::deleteGameShipEffectById(int gameShipEffectId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GameShipEffect where _id = %d;", gameShipEffectId);
}

int CCGGameDb::purgeShipEffects()
{
    CCG_COUNT_CALL();
    constexpr int turnsPassed = 1;
    return gamedb::runUnderSavepoint(*m_db, "purgeShipEffects", [&] {
        const int counted =
            gamedb::runChange(*m_db, "UPDATE GameShipEffect set activeTurns = activeTurns -%d;", turnsPassed);
        return counted + gamedb::runChange(*m_db, "DELETE FROM GameShipEffect WHERE activeTurns < 1;");
    });
}

int CCGGameDb::deleteShipEffectsOfFight(int gameShipId, int enemyShipId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GameShipEffect WHERE gameShipId IN (%d, %d);", gameShipId,
                             enemyShipId);
}
