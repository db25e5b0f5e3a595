#pragma once

#include <string>

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameShipModel;
class KVEShipTypeModel;

// The ships of the running game, the designs they are built to, and their
// removal.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The ship of the row; _id -1 when there is none. Never null, nor are
// the lists (empty when no row matches).
KVEGameShipModel* readGameShip(CCGGameDb& db, int shipId);
// The ship the player commands (active 1); _id -1 when none is.
KVEGameShipModel* readGameShipActive(CCGGameDb& db);
// The ships at a landing zone, in the database's order.
sg::SGArray* readGameShips(CCGGameDb& db, int mapZoneId);
// The ships of the player's fleet (shipPlayerId -1).
sg::SGArray* readGameShipsPlayer(CCGGameDb& db);
int countGameShip(CCGGameDb& db, int mapZoneId);
int countGameShipPlayer(CCGGameDb& db);
// Writes the ship as a new GameShip row (every column but _id and
// shipMaintenance; the object is not changed); returns the new _id.
int insertGameShip(CCGGameDb& db, KVEGameShipModel* ship);
// The name is the player's text: it reaches the SQL as a quoted literal.
void updateGameShipName(CCGGameDb& db, int shipId, std::string name);
void updateGameShipZone(CCGGameDb& db, int shipId, int mapZoneId);
void updateShipMapZone(CCGGameDb& db, int shipId, int mapZoneId);
void updateShipDestination(CCGGameDb& db, int shipId, int destTileX, int destTileY);
void updateShipPosition(CCGGameDb& db, int shipId, int tileX, int tileY, int facingDir, int fuel);
// Writes hull and fuel of the ship.
void updateGameShipCombat(CCGGameDb& db, KVEGameShipModel* ship);
// Writes shipPlayerId, tile, hull, fuel and readyTurn of the ship.
void updateGameShipBuild(CCGGameDb& db, KVEGameShipModel* ship);
// Makes exactly that ship active (none when no row has the id).
void updateShipActive(CCGGameDb& db, int shipId);
// A ship design of the attached static data, without its tagline and
// description texts; _id -1 when there is none.
KVEShipTypeModel* readShipType(CCGGameDb& db, int shipTypeId);

// Removes the ship with everything that belongs to it: compartments,
// hold, small craft and their effects, the ship's effects, and its crew
// with their characters, jobs, talents, traits, effects, equipped pieces
// and combatant rows; then sweeps characters, jobs and talents that no
// crew row owns any more. Nothing at all when no ship has the id.
void deleteGameShip(CCGGameDb& db, int gameShipId);
// Removes only the crew (as above) and the hold of the ship; the ship,
// its compartments and its craft stay, the craft without pilots.
void deleteGameShipCrew(CCGGameDb& db, int gameShipId);

}  // namespace gamedb
