#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEShipComponentModel;
class KVEShipDataCompartmentModel;
class KVEShipDeckCompartmentModel;
class KVEShipWeaponModel;

// The deck compartments of the ships in play, what they add up to, the
// component catalogue of the starport and the weapons a ship mounts.
// Each operation runs on the open save database it is given.
namespace gamedb {

// A component works while its compartment's damage is below this.
constexpr int kWorkingDamageLimit = 60;

// One compartment joined with its component; _id -1 when there is none.
KVEShipDeckCompartmentModel* readShipDeckCompartment(CCGGameDb& db, int compartmentId);
// The first compartment of the ship holding a component of the type,
// compartment columns only; _id -1 when there is none.
KVEShipDeckCompartmentModel* readShipDeckCompartment(CCGGameDb& db, int gameShipId, int componentType);
// Every compartment of the ship with its component, by sortPriority,
// then the heaviest first.
sg::SGArray* readShipDeckCompartments(CCGGameDb& db, int gameShipId);
// The ship's compartments holding a component of the type (without
// typeLocked), in the database's order.
sg::SGArray* readShipCompartmentsByType(CCGGameDb& db, int gameShipId, int componentType);
// The deck plan of a ship type with its default components, as records
// whose ship, place, component and damage columns read -1.
sg::SGArray* readShipDeckCompartmentDefaults(CCGGameDb& db, int shipTypeId);
int countShipCompartmentsByType(CCGGameDb& db, int gameShipId, int componentType);
// The weapon group a crew member on automatic equipment is armed from: the
// highest group of the ship's weapon lockers, 0 without lockers or when none
// is above 0.
int automaticLockerGroup(CCGGameDb& db, int gameShipId);
// The deck plan of a ship type, one KVEShipDataCompartmentModel per
// compartment in the static data's order; empty for an unknown type.
sg::SGArray* readShipDataCompartments(CCGGameDb& db, int shipTypeId);
// Writes gameShipId, tmxObjectId, shipComponentId, componentDamage and
// typeLocked as a new ShipDeckCompartment row; returns its _id.
int insertShipDeckCompartment(CCGGameDb& db, KVEShipDeckCompartmentModel* compartment);
// Writes the installed component and its damage; the rows changed.
int updateShipDeckCompartment(CCGGameDb& db, KVEShipDeckCompartmentModel* compartment);
int updateShipDeckCompartmentDamage(CCGGameDb& db, int compartmentId, int componentDamage);
// The sums over the ship's working components (damage below the limit)
// and every crew-berth component, as a component named "SUMMARY". A ship
// with no counted component sums to 0.
KVEShipComponentModel* readShipSummary(CCGGameDb& db, int gameShipId, int damageLimit = kWorkingDamageLimit);
// The working compartment of the type with the best explorer rating;
// _id -1 when there is none.
KVEShipComponentModel* readShipComponentForExplorer(CCGGameDb& db, int gameShipId, int damageLimit, int componentType);
// Every working compartment of the type, best explorer rating first.
sg::SGArray* readShipComponentsForExplorer(CCGGameDb& db, int gameShipId, int damageLimit, int componentType);

// The catalogue: components of the size that a compartment can be
// refitted with (every kind but the locked ones, or one kind), obtainable
// and of factions up to 12, by sortPriority, kind, then heaviest first.
sg::SGArray* readShipComponentsBySize(CCGGameDb& db, int componentSize);
sg::SGArray* readShipComponentsBySizeType(CCGGameDb& db, int componentSize, int componentType);
// One weapon per weapon component of the ship; each object's _id is the
// mounting compartment's and componentDamage its damage.
sg::SGArray* readShipWeapons(CCGGameDb& db, int gameShipId);
// One weapon by id; _id -1 when there is none.
KVEShipWeaponModel* readShipWeapon(CCGGameDb& db, int weaponId);

}  // namespace gamedb
