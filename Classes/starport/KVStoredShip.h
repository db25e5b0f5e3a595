#pragma once

#include <map>
#include <set>
#include <string>

class CCGDataDb;
class CCGGameDb;
class KVMapShipSprite;

// The player's ships beside the active one: their figures as read from the
// save, their sale value, their readiness for the active ship's people, and
// the locker gear that changes hands when the captain takes command of one.
namespace storedship {

// The larger of 60 % of the hull's cost and 60 % of the installed
// components' value, each truncated.
int saleValue(int shipCost, int installValue);

// A figure of the ship read from the save: its row, type, component sums,
// engine, compartments, limits, a fresh effect, its cargo count, craft and
// sale value. The active figure lends its captain and crew skills, so the
// statistics read as if the present crew flew it. Null when the save has no
// such ship.
KVMapShipSprite* figureFromSave(CCGGameDb* db, CCGDataDb* data, int shipId, KVMapShipSprite* active);

// What the active ship carries and what a stored ship offers.
struct Readiness {
    int crew = 0;
    int officers = 0;
    int prisoners = 0;
    int passengers = 0;
    int bunks = 0;         // summary holdsCrew
    int lifeSupport = 0;   // type maxLifeSupport
    int cabins = 0;        // summary holdsOfficer
    int maxOfficers = 0;   // type maxOfficer
    int cells = 0;         // summary holdsPrisoner
    int guestCabins = 0;   // summary holdsGuest
};
// The refusals, appended in order; empty when the ship can take everyone.
// A refusal needs strictly fewer places than people.
std::string readinessRefusals(const Readiness& r);

// The weapon group a ship's lockers issue, 0 without a weapons locker: for
// the ship taken over, the largest group among its lockers; for the ship
// given up, the group of the last locker as the lockers are read.
int lockerGroup(CCGGameDb* db, int shipId);
int lastLockerGroup(CCGGameDb* db, int shipId);

// What a weapon group issues: the ids of its weapons and armours, and per
// weapon or armour type the item of that type (a later one replacing an
// earlier one, the type-6 weapons read first).
struct LockerGear {
    std::set<int> weapons;
    std::set<int> armors;
    std::map<int, int> weaponByType;
    std::map<int, int> armorByType;
    std::map<int, int> typeOfWeapon;
    std::map<int, int> typeOfArmor;
};
LockerGear lockerGear(CCGDataDb* data, int group);

// One crew member's gear after the exchange from the old locker to the new:
// items of the old group become the new group's item of their type (0 when
// it has none); anything else stays.
struct Gear {
    int weapon1 = 0;
    int weapon2 = 0;
    int armor = 0;
    bool operator==(const Gear&) const = default;
};
Gear exchangeGear(const Gear& carried, const LockerGear& oldLocker, const LockerGear& newLocker);

// The waypoint's report from the number of quadrants on the route (the
// current one included); -1 means no route was found.
std::string waypointReport(int quadrants);

// Where a stored ship lies, seen from the ship: jumps from the route
// distance table (less one, at least 0), in AU inside this quadrant.
int jumpsAway(int routeDistance);
std::string whereaboutsText(int jumps, int au);

}  // namespace storedship
