// The holds of the ships in play: batches of trade goods bought, sold, read
// and counted, and the figures that stand beside them (mass, crew spirit,
// unpaid crew).
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ShipRows.h"
#include "models/ship/KVEShipCargoModel.h"

// Both hold reads; the inner join leaves out batches of no known resource.
#define CCG_READ_SHIP_CARGOS_SQL                                                                                     \
    "SELECT ShipCargo.*, data.ResourcesByResource.permit as permit, data.ResourcesByResource.legal as legal FROM "   \
    "ShipCargo \t\t\t   INNER JOIN data.ResourcesByResource ON ShipCargo.cargoTypeId = "                             \
    "data.ResourcesByResource._id\t\t\t   WHERE gameShipId = %d;"

int CCGGameDb::sumShipCargoByTypeFaction(int gameShipId, int cargoTypeId, int cargoFactionId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedCount(stmtSumShipCargoOfKind, gameShipId, cargoTypeId, cargoFactionId);
}

int CCGGameDb::addShipCargo(KVEShipCargoModel* request)
{
    CCG_COUNT_CALL();
    const int ship = request->getGameShipId();
    const int type = request->getCargoTypeId();
    const int faction = request->getCargoFactionId();
    if (sumShipCargoByTypeFaction(ship, type, faction) > 0) {
        return gamedb::preparedChange(stmtAddShipCargo, request->getCargoCount(), request->getCargoCost(), ship, type,
                                      faction);
    }
    return gamedb::runUnderSavepoint(*m_db, "addShipCargo", [&] {
        // An emptied batch left by another writer would otherwise stand beside
        // the new one and take every later add and sale too.
        gamedb::runChange(*m_db,
                          "DELETE FROM ShipCargo WHERE gameShipId = %d AND cargoTypeId = %d AND cargoFactionId = %d AND "
                          "cargoCount <= 0;",
                          ship, type, faction);
        return gamedb::preparedInsert(*m_db, stmtInsertShipCargo, ship, type, faction, request->getCargoCount(),
                                      request->getCargoCost());
    });
}

int CCGGameDb::sellShipCargo(KVEShipCargoModel* request)
{
    CCG_COUNT_CALL();
    const int ship = request->getGameShipId();
    const int type = request->getCargoTypeId();
    const int faction = request->getCargoFactionId();
    const int count = request->getCargoCount();
    const int held = sumShipCargoByTypeFaction(ship, type, faction);
    // Units that are not aboard cannot be sold: the caller learns it from 0
    // rows changed instead of being paid for them.
    if (count <= 0 || count > held) {
        return 0;
    }
    if (count == held) {
        return gamedb::runChange(*m_db,
                                 "DELETE FROM ShipCargo WHERE gameShipId = %d AND cargoTypeId = %d AND cargoFactionId = "
                                 "%d;",
                                 ship, type, faction);
    }
    return gamedb::runChange(*m_db,
                             "UPDATE ShipCargo SET cargoCount = cargoCount - %d, cargoCost = MAX(cargoCost - %d, 0) "
                             "WHERE gameShipId = %d AND cargoTypeId = %d AND cargoFactionId = %d;",
                             count, request->getCargoCost(), ship, type, faction);
}

int CCGGameDb::sumShipMass(int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedCount(stmtSumShipMass, gameShipId);
}

int CCGGameDb::sumShipCargoCount(int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedCount(stmtSumShipCargo, gameShipId);
}

int CCGGameDb::averageShipCrewSpirit(int gameShipId)
{
    CCG_COUNT_CALL();
    requireOpen();
    // AVG is a real; its integer reading cuts toward zero.
    return gamedb::preparedCount(stmtAverageShipCrewSpirit, gameShipId);
}

int CCGGameDb::countShipCrewUnpaid(int gameShipId, int turn)
{
    CCG_COUNT_CALL();
    requireOpen();
    // Widened: an early turn must not wrap round to a huge pay limit.
    return gamedb::preparedCount(stmtCountShipCrewUnpaid, gameShipId, static_cast<long long>(turn) - 40);
}

sg::SGArray* CCGGameDb::readShipCargos(int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEShipCargoModel>(*m_db, gamedb::fillShipCargo, CCG_READ_SHIP_CARGOS_SQL, gameShipId);
}

sg::SGDictionary* CCGGameDb::readShipCargosDict(int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::queryDict<KVEShipCargoModel>(*m_db, gamedb::fillShipCargo, &KVEShipCargoModel::getBatchKey,
                                                CCG_READ_SHIP_CARGOS_SQL, gameShipId);
}

int CCGGameDb::updateShipCargo(KVEShipCargoModel* cargo)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "UPDATE ShipCargo set gameShipId=%d,cargoCount=%d,cargoCost=%d WHERE _id = %d;",
                             cargo->getGameShipId(), cargo->getCargoCount(), cargo->getCargoCost(), cargo->getId());
}

int CCGGameDb::deleteShipCargo(int cargoId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM ShipCargo WHERE _id = %d;", cargoId);
}

int CCGGameDb::purgeShipCargoEmpty()
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM ShipCargo WHERE cargoCount = 0;");
}

int CCGGameDb::deleteShipCargoByShip(int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM ShipCargo WHERE gameShipId = %d;", gameShipId);
}
