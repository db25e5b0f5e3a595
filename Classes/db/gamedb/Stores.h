#pragma once

class CCGGameDb;

// The ship's locker as the running game shows it: one entry per kind, and
// the pieces the crew carries.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Units of the kind that the crew of the player's ship (the active one)
// carries: one per slot holding it, so a weapon in both hands is two
// and each of the three gear slots counts.
int countGameCharacterByWeapon(CCGGameDb& db, int itemId);
int countGameCharacterByArmor(CCGGameDb& db, int itemId);
int countGameCharacterByGear(CCGGameDb& db, int itemId);
// Members of the crew type on the ship with something in the first gear
// slot.
int countGameCharacterCrewByGear(CCGGameDb& db, int gameShipId, int crewTypeId);

}  // namespace gamedb
