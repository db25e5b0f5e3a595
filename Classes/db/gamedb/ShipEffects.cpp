// The effects lying on ships, with their turns left.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ShipRows.h"
#include "models/ship/KVEGameShipEffectModel.h"
#include "models/ship/KVEGameSmallCraftEffectModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVESmallCraftModel.h"

sg::SGArray* CCGGameDb::readShipEffects(int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVEShipEffectModel>(stmtReadShipEffects, gamedb::fillShipEffectWithTurns, gameShipId);
}

int CCGGameDb::insertGameShipEffect(KVEGameShipEffectModel* effect)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(*m_db,
                             "INSERT INTO GameShipEffect (gameShipId,effectType,activeTurns,ext1,ext2,ext3) VALUES "
                             "(%d,%d,%d,%d,%d,%d);",
                             effect->getGameShipId(), effect->getEffectType(), effect->getActiveTurns(),
                             effect->getExt1(), effect->getExt2(), effect->getExt3());
}

int CCGGameDb::purgeShipEffects(int turns)
{
    CCG_COUNT_CALL();
    return gamedb::runUnderSavepoint(*m_db, "purgeShipEffects", [&] {
        gamedb::runChange(*m_db, "UPDATE GameShipEffect SET activeTurns = activeTurns - %d;", turns);
        return gamedb::runChange(*m_db, "DELETE FROM GameShipEffect WHERE activeTurns < 1;");
    });
}
