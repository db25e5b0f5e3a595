// Cargo hidden in landing zones, one row per parcel stashed.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/ShipRows.h"
#include "db/gamedb/Stash.h"
#include "models/ship/KVEStashCargoModel.h"

// Stores, lists, changes and removes parcels in StashCargo. Both list reads share this head, which
// ends in a blank so that a WHERE or ORDER BY literal can be joined straight on. It takes only
// permit and legal from the resource table, which keeps that table's _id out of the row and leaves
// the parcel's _id as the one that updateStashCargo and deleteStashCargo need.
#define CCG_STASH_HEAD                                                                                         \
    "SELECT StashCargo.*, data.ResourcesByResource.permit as permit, data.ResourcesByResource.legal as legal "  \
    "FROM StashCargo \t\t\t   INNER JOIN data.ResourcesByResource ON StashCargo.cargoTypeId = "               \
    "data.ResourcesByResource._id \t\t\t   "

sg::SGArray* gamedb::readStashCargos(CCGGameDb& db, int mapZoneId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEStashCargoModel>(*db.getDb(), gamedb::fillStashCargo,
                                                 CCG_STASH_HEAD "WHERE StashCargo.mapZoneId = %d;", mapZoneId);
}

// Sorting by zone puts the parcels of one zone next to each other; within a zone the order is left
// to the database.
sg::SGArray* gamedb::readStashCargos(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEStashCargoModel>(*db.getDb(), gamedb::fillStashCargo,
                                                 CCG_STASH_HEAD "ORDER BY StashCargo.mapZoneId;");
}

// Adds a row without looking for a parcel of the same cargo already in the zone. createdTurn is
// set here alone, as updateStashCargo leaves it unchanged.
int gamedb::insertStashCargo(CCGGameDb& db, KVEStashCargoModel* cargo)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO StashCargo (mapZoneId,cargoTypeId,cargoFactionId,cargoCount,cargoCost,"
                             "createdTurn  ) VALUES (%d,%d,%d,%d,%d,%d);",
                             cargo->getMapZoneId(), cargo->getCargoTypeId(), cargo->getCargoFactionId(),
                             cargo->getCargoCount(), cargo->getCargoCost(), cargo->getCreatedTurn());
}

int gamedb::countStashCargoInZone(CCGGameDb& db, int mapZoneId)
{
    return gamedb::preparedCount(db.stmtCountStashCargoInZone, mapZoneId);
}

int gamedb::deleteStashCargo(CCGGameDb& db, int stashCargoId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM StashCargo WHERE _id = %d;", stashCargoId);
}

// A cargoCount of 0 is written like any other and the row stays, so an emptied parcel remains
// until deleteStashCargo removes it.
int gamedb::updateStashCargo(CCGGameDb& db, KVEStashCargoModel* cargo)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE StashCargo set cargoCount=%d,cargoCost=%d WHERE _id = %d;",
                             cargo->getCargoCount(), cargo->getCargoCost(), cargo->getId());
}
