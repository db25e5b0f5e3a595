#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameShipEffectModel;

// The effects lying on ships for a number of ship-combat turns.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The effects lying on a ship, each with its turns left and the
// GameShipEffect row it lies in (gameShipEffectId); _id and effectType
// are the ShipEffect row's.
sg::SGArray* readShipEffects(CCGGameDb& db, int gameShipId);
// Writes every column but _id (the same effect twice stands twice);
// returns the new _id.
int insertGameShipEffect(CCGGameDb& db, KVEGameShipEffectModel* effect);
// Every ship effect of the save (a ship fight has ended).
int deleteGameShipEffect(CCGGameDb& db);
// The ship's effects whose ShipEffect row is of the kind.
int deleteGameShipEffectByEffectType(CCGGameDb& db, int gameShipId, int effectKind);
// One GameShipEffect row, by its own _id (a read effect's
// gameShipEffectId, never its ShipEffect _id).
int deleteGameShipEffectById(CCGGameDb& db, int gameShipEffectId);
// One ship-combat turn passes for every ship effect of the save: each
// loses a turn and those left below 1 go. The rows counted down plus the
// rows removed.
int purgeShipEffects(CCGGameDb& db);

}  // namespace gamedb
