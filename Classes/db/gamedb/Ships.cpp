// The player's ships and their deck plans.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVEStatementScope.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDataCompartmentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"

using gamedb::readInt;

namespace {

void fillShipDataCompartment(const CppSQLite3Query& row, KVEShipDataCompartmentModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setShipId(readInt(row, "shipId"));
    m->setTmxId(readInt(row, "tmxId"));
    m->setSize(readInt(row, "size"));
    m->setComponentType(readInt(row, "componentType"));
    m->setDefaultComponent(readInt(row, "defaultComponent"));
    m->setTypeLocked(readInt(row, "typeLocked"));
}

}  // namespace

int CCGGameDb::insertGameShip(KVEGameShipModel* ship)
{
    KVEStatementScope scope(stmtInsertGameShip);
    CppSQLite3Statement& insert = scope.statement();
    insert.bind(1, ship->getDisplayName());
    insert.bind(2, ship->getShipTypeId());
    insert.bind(3, ship->getDestTileX());
    insert.bind(4, ship->getDestTileY());
    insert.bind(5, ship->getShipPlayerId());
    insert.bind(6, ship->getTileX());
    insert.bind(7, ship->getTileY());
    insert.bind(8, ship->getFacingDir());
    insert.bind(9, ship->getHull());
    insert.bind(10, ship->getFuel());
    insert.bind(11, ship->getHullMax());
    insert.bind(12, ship->getFuelMax());
    insert.bind(13, ship->getActive());
    insert.bind(14, ship->getMapZoneId());
    insert.bind(15, ship->getShipSkinId());
    insert.bind(16, ship->getReadyTurn());
    insert.bind(17, ship->getFactionId());
    insert.execDML();
    return lastInsertId();
}

sg::SGArray* CCGGameDb::readShipDataCompartments(int shipTypeId)
{
    KVEStatementScope scope(stmtReadShipDataCompartments);
    scope.statement().bind(1, shipTypeId);
    return gamedb::readList<KVEShipDataCompartmentModel>(scope.statement().execQuery(), fillShipDataCompartment);
}

void CCGGameDb::insertShipDeckCompartment(KVEShipDeckCompartmentModel* compartment)
{
    KVEStatementScope scope(stmtInsertShipDeckCompartment);
    CppSQLite3Statement& insert = scope.statement();
    insert.bind(1, compartment->getGameShipId());
    insert.bind(2, compartment->getTmxObjectId());
    insert.bind(3, compartment->getShipComponentId());
    insert.bind(4, compartment->getComponentDamage());
    insert.bind(5, compartment->getTypeLocked());
    insert.execDML();
}
