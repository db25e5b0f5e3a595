// Cargo hidden in landing zones, one row per parcel stashed.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/ShipRows.h"
#include "models/ship/KVEStashCargoModel.h"

#define CCG_STASH_HEAD                                                                                         \
    "SELECT StashCargo.*, data.ResourcesByResource.permit as permit, data.ResourcesByResource.legal as legal "  \
    "FROM StashCargo \t\t\t   INNER JOIN data.ResourcesByResource ON StashCargo.cargoTypeId = "               \
    "data.ResourcesByResource._id \t\t\t   "

sg::SGArray* CCGGameDb::readStashCargos(int mapZoneId)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEStashCargoModel>(*m_db, gamedb::fillStashCargo,
                                                 CCG_STASH_HEAD "WHERE StashCargo.mapZoneId = %d;", mapZoneId);
}

sg::SGArray* CCGGameDb::readStashCargos()
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEStashCargoModel>(*m_db, gamedb::fillStashCargo,
                                                 CCG_STASH_HEAD "ORDER BY StashCargo.mapZoneId;");
}

int CCGGameDb::insertStashCargo(KVEStashCargoModel* cargo)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(*m_db,
                             "INSERT INTO StashCargo (mapZoneId,cargoTypeId,cargoFactionId,cargoCount,cargoCost,"
                             "createdTurn  ) VALUES (%d,%d,%d,%d,%d,%d);",
                             cargo->getMapZoneId(), cargo->getCargoTypeId(), cargo->getCargoFactionId(),
                             cargo->getCargoCount(), cargo->getCargoCost(), cargo->getCreatedTurn());
}

int CCGGameDb::countStashCargoInZone(int mapZoneId)
{
    return gamedb::preparedCount(stmtCountStashCargoInZone, mapZoneId);
}

int CCGGameDb::deleteStashCargo(int stashCargoId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM StashCargo WHERE _id = %d;", stashCargoId);
}

int CCGGameDb::updateStashCargo(KVEStashCargoModel* cargo)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "UPDATE StashCargo set cargoCount=%d,cargoCost=%d WHERE _id = %d;",
                             cargo->getCargoCount(), cargo->getCargoCost(), cargo->getId());
}
