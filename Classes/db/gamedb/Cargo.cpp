// The holds of the ships in play: batches of trade goods bought, sold, read
// and counted, and the figures that stand beside them (mass, crew spirit,
// unpaid crew).
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ShipRows.h"
#include "models/ship/KVEShipCargoModel.h"

// Both hold reads; the inner join leaves out batches of no known resource.
#define CCG_READ_SHIP_CARGOS_SQL                                                                                     \
    "SELECT ShipCargo.*, data.ResourcesByResource.permit as permit, data.ResourcesByResource.legal as legal FROM "   \
    "ShipCargo \t\t\t   INNER JOIN data.ResourcesByResource ON ShipCargo.cargoTypeId = "                             \
    "data.ResourcesByResource._id\t\t\t   WHERE gameShipId = %d;"

int gamedb::sumShipCargoByTypeFaction(CCGGameDb& db, int gameShipId, int cargoTypeId, int cargoFactionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedCount(db.stmtSumShipCargoOfKind, gameShipId, cargoTypeId, cargoFactionId);
}

int gamedb::addShipCargo(CCGGameDb& db, KVEShipCargoModel* request)
{
    CCG_COUNT_CALL_ON(db);
    const int ship = request->getGameShipId();
    const int type = request->getCargoTypeId();
    const int faction = request->getCargoFactionId();
    if (gamedb::sumShipCargoByTypeFaction(db, ship, type, faction) > 0) {
        return gamedb::preparedChange(db.stmtAddShipCargo, request->getCargoCount(), request->getCargoCost(), ship,
                                      type, faction);
    }
    return gamedb::runUnderSavepoint(*db.getDb(), "addShipCargo", [&] {
        // An emptied batch left by another writer would otherwise stand beside
        // the new one and take every later add and sale too.
        gamedb::runChange(
            *db.getDb(),
            "DELETE FROM ShipCargo WHERE gameShipId = %d AND cargoTypeId = %d AND cargoFactionId = %d AND "
            "cargoCount <= 0;",
            ship, type, faction);
        return gamedb::preparedInsert(*db.getDb(), db.stmtInsertShipCargo, ship, type, faction,
                                      request->getCargoCount(), request->getCargoCost());
    });
}

int gamedb::sellShipCargo(CCGGameDb& db, KVEShipCargoModel* request)
{
    CCG_COUNT_CALL_ON(db);
    const int ship = request->getGameShipId();
    const int type = request->getCargoTypeId();
    const int faction = request->getCargoFactionId();
    const int count = request->getCargoCount();
    const int held = gamedb::sumShipCargoByTypeFaction(db, ship, type, faction);
    // Units that are not aboard cannot be sold: the caller learns it from 0
    // rows changed instead of being paid for them.
    if (count <= 0 || count > held) {
        return 0;
    }
    if (count == held) {
        return gamedb::runChange(
            *db.getDb(),
            "DELETE FROM ShipCargo WHERE gameShipId = %d AND cargoTypeId = %d AND cargoFactionId = "
            "%d;",
            ship, type, faction);
    }
    return gamedb::runChange(*db.getDb(),
                             "UPDATE ShipCargo SET cargoCount = cargoCount - %d, cargoCost = MAX(cargoCost - %d, 0) "
                             "WHERE gameShipId = %d AND cargoTypeId = %d AND cargoFactionId = %d;",
                             count, request->getCargoCost(), ship, type, faction);
}

int gamedb::sumShipMass(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedCount(db.stmtSumShipMass, gameShipId);
}

int gamedb::sumShipCargoCount(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedCount(db.stmtSumShipCargo, gameShipId);
}

int gamedb::averageShipCrewSpirit(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    db.requireOpen();
    // AVG is a real; its integer reading cuts toward zero.
    return gamedb::preparedCount(db.stmtAverageShipCrewSpirit, gameShipId);
}

int gamedb::countShipCrewUnpaid(CCGGameDb& db, int gameShipId, int turn)
{
    CCG_COUNT_CALL_ON(db);
    db.requireOpen();
    // Widened: an early turn must not wrap round to a huge pay limit.
    return gamedb::preparedCount(db.stmtCountShipCrewUnpaid, gameShipId, static_cast<long long>(turn) - 40);
}

sg::SGArray* gamedb::readShipCargos(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEShipCargoModel>(*db.getDb(), gamedb::fillShipCargo, CCG_READ_SHIP_CARGOS_SQL,
                                                gameShipId);
}

sg::SGDictionary* gamedb::readShipCargosDict(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryDict<KVEShipCargoModel>(*db.getDb(), gamedb::fillShipCargo, &KVEShipCargoModel::getBatchKey,
                                                CCG_READ_SHIP_CARGOS_SQL, gameShipId);
}

int gamedb::updateShipCargo(CCGGameDb& db, KVEShipCargoModel* cargo)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(),
                             "UPDATE ShipCargo set gameShipId=%d,cargoCount=%d,cargoCost=%d WHERE _id = %d;",
                             cargo->getGameShipId(), cargo->getCargoCount(), cargo->getCargoCost(), cargo->getId());
}

int gamedb::deleteShipCargo(CCGGameDb& db, int cargoId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM ShipCargo WHERE _id = %d;", cargoId);
}

int gamedb::purgeShipCargoEmpty(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM ShipCargo WHERE cargoCount = 0;");
}

int gamedb::deleteShipCargoByShip(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM ShipCargo WHERE gameShipId = %d;", gameShipId);
}
