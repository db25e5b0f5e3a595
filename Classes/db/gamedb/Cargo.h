#pragma once

namespace sg {
class SGArray;
class SGDictionary;
}
class CCGGameDb;
class KVEShipCargoModel;

// The holds of the ships in play: batches of trade goods bought, sold, read
// and counted, and the figures that stand beside them (mass, crew spirit,
// unpaid crew).
// Each operation runs on the open save database it is given.
namespace gamedb {

// Puts the request's units and price into the batch of its ship, resource
// and faction: a new row (returns its _id) when the ship holds none of
// it, else added to the batch (returns the rows changed).
int addShipCargo(CCGGameDb& db, KVEShipCargoModel* request);
// Takes the request's units and price out of the batch: all of it
// deletes the row; more than the batch holds, or no units, changes
// nothing and returns 0. The cost never goes below 0. Returns the rows
// changed.
int sellShipCargo(CCGGameDb& db, KVEShipCargoModel* request);
int sumShipCargoByTypeFaction(CCGGameDb& db, int gameShipId, int cargoTypeId, int cargoFactionId);
// Mass of the components installed in the ship; 0 without any.
int sumShipMass(CCGGameDb& db, int gameShipId);
// Units in the hold over all batches.
int sumShipCargoCount(CCGGameDb& db, int gameShipId);
// Average spirit of the characters aboard, truncated; 0 when none.
int averageShipCrewSpirit(CCGGameDb& db, int gameShipId);
// Characters aboard whose pay turn lies more than 40 turns before turn.
int countShipCrewUnpaid(CCGGameDb& db, int gameShipId, int turn);
// The batches of the hold with their resource's legal and permit values.
sg::SGArray* readShipCargos(CCGGameDb& db, int gameShipId);
// The same keyed by KVEShipCargoModel::batchKey (resource and faction).
sg::SGDictionary* readShipCargosDict(CCGGameDb& db, int gameShipId);
// Writes gameShipId, cargoCount and cargoCost of the row; the rows changed.
int updateShipCargo(CCGGameDb& db, KVEShipCargoModel* cargo);
int deleteShipCargo(CCGGameDb& db, int cargoId);
// Removes every batch of 0 units of every ship.
int purgeShipCargoEmpty(CCGGameDb& db);
int deleteShipCargoByShip(CCGGameDb& db, int gameShipId);

}  // namespace gamedb
