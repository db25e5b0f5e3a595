#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameSmallCraftEffectModel;
class KVEGameSmallCraftModel;

// The small craft that ships carry, joined with their static types, and the
// timed effects that talents put on them in ship combat.
// Each operation runs on the open save database it is given.
namespace gamedb {

// ---- Small craft
// Owned craft are joined with their type; the record's _id is the craft's.
sg::SGArray* readGameSmallCrafts(CCGGameDb& db, int gameShipId);
KVEGameSmallCraftModel* readGameSmallCraftByPilot(CCGGameDb& db, int gameShipId, int gameCharacterId);
KVEGameSmallCraftModel* readGameSmallCraft(CCGGameDb& db, int gameShipId, int shipCompartmentId);
// The craft types on offer: always available, or their story state reached.
sg::SGArray* readSmallCrafts(CCGGameDb& db);
int insertGameSmallCraft(CCGGameDb& db, KVEGameSmallCraftModel* craft);
int updateGameSmallCraft(CCGGameDb& db, KVEGameSmallCraftModel* craft);
// Writes the combat columns and damage and wear only.
int updateGameSmallCraftCombat(CCGGameDb& db, KVEGameSmallCraftModel* craft);
// Clears the pilot from every craft he flies, on any ship.
int updateGameSmallCraftRemovePilot(CCGGameDb& db, int gameCharacterId);
// Docks every craft of the ship.
int resetGameSmallCraftCombat(CCGGameDb& db, int gameShipId);
int countGameSmallCraftOfCharacter(CCGGameDb& db, int gameShipId, int gameCharacterId);
int countGameSmallCraftLaunchedByPilot(CCGGameDb& db, int gameShipId, int gameCharacterId);
// The kind of craft the character flies on the ship; 0 when none.
int readGameSmallCraftTypeByPilot(CCGGameDb& db, int gameShipId, int gameCharacterId);
// The craft with its effects, as one unit; the craft rows deleted.
int deleteGameSmallCraft(CCGGameDb& db, int craftId);
int deleteGameSmallCraftByShip(CCGGameDb& db, int gameShipId);

// ---- Small craft effects
// The ship effects on a craft, each with the turns it has left.
sg::SGArray* readSmallCraftEffects(CCGGameDb& db, int gameSmallCraftId);
int insertGameSmallCraftEffect(CCGGameDb& db, KVEGameSmallCraftEffectModel* effect);
int deleteGameSmallCraftEffect(CCGGameDb& db, int gameSmallCraftId);
// Every craft effect of the save (a combat has ended).
int deleteGameSmallCraftEffect(CCGGameDb& db);
// The craft's effects whose ship effect is of the kind.
int deleteGameSmallCraftEffectByEffectType(CCGGameDb& db, int gameSmallCraftId, int effectKind);
// Counts every craft effect down and drops those run out; the rows
// counted down plus the rows dropped.
int purgeSmallCraftEffects(CCGGameDb& db, int turnsPassed);

}  // namespace gamedb
