#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEStashCargoModel;

// Cargo hidden in landing zones, one row per parcel stashed.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Parcels hidden in zones, with their resource's permit and legal values;
// a parcel of a resource missing from the static data is not listed but
// is counted.
sg::SGArray* readStashCargos(CCGGameDb& db, int mapZoneId);
// Every zone's parcels, by zone.
sg::SGArray* readStashCargos(CCGGameDb& db);
int insertStashCargo(CCGGameDb& db, KVEStashCargoModel* cargo);
// Parcels (rows, not units) of the zone.
int countStashCargoInZone(CCGGameDb& db, int mapZoneId);
int deleteStashCargo(CCGGameDb& db, int stashCargoId);
// Writes cargoCount and cargoCost alone.
int updateStashCargo(CCGGameDb& db, KVEStashCargoModel* cargo);

}  // namespace gamedb
