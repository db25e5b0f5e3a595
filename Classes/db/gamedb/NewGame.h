#pragma once

#include <string>

class CCGGameDb;
class KV2GameDataModel;
class KVEGameConfigModel;

// What a new game writes besides its record: the rule configuration and the
// player's first ship with its compartments.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Writes the configuration under the _id the model holds, which must be
// that of its GameData row (above 0): the two rows pair by _id, and an
// id of its own could pair them wrongly after any failed insert. Raises
// on a missing id or when that game already has a configuration.
// Returns the row's _id.
int insertGameConfig(CCGGameDb& db, KVEGameConfigModel* config);
// The game record joined with its configuration; _id -1 when either row
// is missing. Never null.
KV2GameDataModel* readGameDataModel2(CCGGameDb& db, int gameDataId);
// A new ship of the fleet, with no destination, full hull and fuel, and
// one undamaged compartment per compartment of its type's deck plan,
// each holding the plan's default component. Tile -1, -1 for a ship that
// is not on the map. Returns the new GameShip _id.
int createShipDatabase(CCGGameDb& db, int shipTypeId, int tileX, int tileY, std::string displayName);

}  // namespace gamedb
