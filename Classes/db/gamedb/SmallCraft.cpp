// The small craft ships carry, and the effects lying on ships and craft.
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

// An owned craft with its type's columns; "_id" is the owned craft's.
#define CCG_GAME_SMALL_CRAFT_SQL                                                                                     \
    "SELECT * FROM GameSmallCraft INNER JOIN data.SmallCraft ON GameSmallCraft.smallCraftTypeId = "                 \
    "data.SmallCraft._id "

sg::SGArray* CCGGameDb::readGameSmallCrafts(int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGameSmallCraftModel>(
        *m_db, gamedb::fillGameSmallCraft, CCG_GAME_SMALL_CRAFT_SQL "WHERE GameSmallCraft.gameShipId = %d;", gameShipId);
}

KVEGameSmallCraftModel* CCGGameDb::readGameSmallCraft(int gameSmallCraftId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameSmallCraftModel>(*m_db, gamedb::fillGameSmallCraft,
                                                    CCG_GAME_SMALL_CRAFT_SQL "WHERE GameSmallCraft._id = %d LIMIT 1;",
                                                    gameSmallCraftId);
}

KVEGameSmallCraftModel* CCGGameDb::readGameSmallCraftByPilot(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameSmallCraftModel>(
        *m_db, gamedb::fillGameSmallCraft, CCG_GAME_SMALL_CRAFT_SQL "WHERE GameSmallCraft.gameCharacterId = %d LIMIT 1;",
        gameCharacterId);
}

sg::SGArray* CCGGameDb::readSmallCrafts()
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVESmallCraftModel>(
        *m_db, gamedb::fillSmallCraft,
        "SELECT * FROM data.SmallCraft WHERE gameState = 0 OR gameState IN (SELECT stateType FROM GameState);");
}

sg::SGArray* CCGGameDb::readShipEffects(int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVEShipEffectModel>(stmtReadShipEffects, gamedb::fillShipEffectWithTurns, gameShipId);
}

sg::SGArray* CCGGameDb::readSmallCraftEffects(int gameSmallCraftId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVEShipEffectModel>(stmtReadSmallCraftEffects, gamedb::fillShipEffectWithTurns,
                                                    gameSmallCraftId);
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

int CCGGameDb::insertGameSmallCraftEffect(KVEGameSmallCraftEffectModel* effect)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(*m_db,
                             "INSERT INTO GameSmallCraftEffect (gameSmallCraftId,effectType,activeTurns,ext1,ext2,ext3) "
                             "VALUES (%d,%d,%d,%d,%d,%d);",
                             effect->getGameSmallCraftId(), effect->getEffectType(), effect->getActiveTurns(),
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

int CCGGameDb::purgeSmallCraftEffects(int turns)
{
    CCG_COUNT_CALL();
    return gamedb::runUnderSavepoint(*m_db, "purgeSmallCraftEffects", [&] {
        gamedb::runChange(*m_db, "UPDATE GameSmallCraftEffect SET activeTurns = activeTurns - %d;", turns);
        return gamedb::runChange(*m_db, "DELETE FROM GameSmallCraftEffect WHERE activeTurns < 1;");
    });
}
