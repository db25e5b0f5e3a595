// The holds of the ships in play: batches of trade goods bought, sold, read
// and counted, and the figures that stand beside them (mass, crew spirit,
// unpaid crew).
#include <climits>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/gamedb/ShipRows.h"
#include "db/sqlite/CppSQLite3Buffer.h"
#include "models/ship/KVEShipCargoModel.h"

namespace {

// The first column of the first row as an integer; 0 for NULL or no row.
int scalarOf(CppSQLite3Statement& statement)
{
    CppSQLite3Query row = statement.execQuery();
    return row.eof() ? 0 : row.getIntField(0, 0);
}

constexpr const char* kReadShipCargosSql =
    "SELECT ShipCargo.*, data.ResourcesByResource.permit as permit, data.ResourcesByResource.legal as legal FROM "
    "ShipCargo \t\t\t   INNER JOIN data.ResourcesByResource ON ShipCargo.cargoTypeId = "
    "data.ResourcesByResource._id\t\t\t   WHERE gameShipId = %d;";

}  // namespace

int CCGGameDb::sumShipCargoByTypeFaction(int gameShipId, int cargoTypeId, int cargoFactionId)
{
    KVEStatementScope scope(stmtSumShipCargoOfKind);
    scope.statement().bind(1, gameShipId);
    scope.statement().bind(2, cargoTypeId);
    scope.statement().bind(3, cargoFactionId);
    return scalarOf(scope.statement());
}

int CCGGameDb::addShipCargo(KVEShipCargoModel* request)
{
    const int ship = request->getGameShipId();
    const int type = request->getCargoTypeId();
    const int faction = request->getCargoFactionId();
    if (sumShipCargoByTypeFaction(ship, type, faction) <= 0) {
        // An emptied batch left by another writer would otherwise stand
        // beside the new one and take every later add and sale too.
        CppSQLite3Buffer sql;
        runDML(sql.format("DELETE FROM ShipCargo WHERE gameShipId = %d AND cargoTypeId = %d AND cargoFactionId = %d "
                          "AND cargoCount <= 0;",
                          ship, type, faction));
        KVEStatementScope scope(stmtInsertShipCargo);
        CppSQLite3Statement& insert = scope.statement();
        insert.bind(1, ship);
        insert.bind(2, type);
        insert.bind(3, faction);
        insert.bind(4, request->getCargoCount());
        insert.bind(5, request->getCargoCost());
        insert.execDML();
        return lastInsertId();
    }
    KVEStatementScope scope(stmtAddShipCargo);
    CppSQLite3Statement& add = scope.statement();
    add.bind(1, request->getCargoCount());
    add.bind(2, request->getCargoCost());
    add.bind(3, ship);
    add.bind(4, type);
    add.bind(5, faction);
    return add.execDML();
}

int CCGGameDb::sellShipCargo(KVEShipCargoModel* request)
{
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
    CppSQLite3Buffer sql;
    if (count == held) {
        return runDML(sql.format("DELETE FROM ShipCargo WHERE gameShipId = %d AND cargoTypeId = %d AND "
                                 "cargoFactionId = %d;",
                                 ship, type, faction));
    }
    return runDML(sql.format("UPDATE ShipCargo SET cargoCount = cargoCount - %d, cargoCost = MAX(cargoCost - %d, 0) "
                             "WHERE gameShipId = %d AND cargoTypeId = %d AND cargoFactionId = %d;",
                             count, request->getCargoCost(), ship, type, faction));
}

int CCGGameDb::sumShipMass(int gameShipId)
{
    KVEStatementScope scope(stmtSumShipMass);
    scope.statement().bind(1, gameShipId);
    return scalarOf(scope.statement());
}

int CCGGameDb::sumShipCargoCount(int gameShipId)
{
    KVEStatementScope scope(stmtSumShipCargo);
    scope.statement().bind(1, gameShipId);
    return scalarOf(scope.statement());
}

int CCGGameDb::averageShipCrewSpirit(int gameShipId)
{
    requireOpen();
    KVEStatementScope scope(stmtAverageShipCrewSpirit);
    scope.statement().bind(1, gameShipId);
    return scalarOf(scope.statement());
}

int CCGGameDb::countShipCrewUnpaid(int gameShipId, int turn)
{
    requireOpen();
    KVEStatementScope scope(stmtCountShipCrewUnpaid);
    scope.statement().bind(1, gameShipId);
    // Widened: an early turn must not wrap round to a huge pay limit.
    scope.statement().bind(2, static_cast<long long>(turn) - 40);
    return scalarOf(scope.statement());
}

sg::SGArray* CCGGameDb::readShipCargos(int gameShipId)
{
    CppSQLite3Buffer sql;
    sql.format(kReadShipCargosSql, gameShipId);
    return gamedb::readList<KVEShipCargoModel>(m_db->execQuery(sql), gamedb::fillShipCargo);
}

sg::SGDictionary* CCGGameDb::readShipCargosDict(int gameShipId)
{
    CppSQLite3Buffer sql;
    sql.format(kReadShipCargosSql, gameShipId);
    sg::SGDictionary* batches = sg::SGDictionary::create();
    for (CppSQLite3Query rows = m_db->execQuery(sql); !rows.eof(); rows.nextRow()) {
        KVEShipCargoModel* cargo = KVEShipCargoModel::create();
        gamedb::fillShipCargo(rows, cargo);
        batches->setObject(cargo, cargo->getBatchKey());
    }
    return batches;
}

int CCGGameDb::updateShipCargo(KVEShipCargoModel* cargo)
{
    CppSQLite3Buffer sql;
    return runDML(sql.format("UPDATE ShipCargo set gameShipId=%d,cargoCount=%d,cargoCost=%d WHERE _id = %d;",
                             cargo->getGameShipId(), cargo->getCargoCount(), cargo->getCargoCost(), cargo->getId()));
}

int CCGGameDb::deleteShipCargo(int cargoId)
{
    CppSQLite3Buffer sql;
    return runDML(sql.format("DELETE FROM ShipCargo WHERE _id = %d;", cargoId));
}

int CCGGameDb::purgeShipCargoEmpty() { return runDML("DELETE FROM ShipCargo WHERE cargoCount = 0;"); }

int CCGGameDb::deleteShipCargoByShip(int gameShipId)
{
    CppSQLite3Buffer sql;
    return runDML(sql.format("DELETE FROM ShipCargo WHERE gameShipId = %d;", gameShipId));
}
