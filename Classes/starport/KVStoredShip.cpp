/*
 * Rebuilds a ship from the save and static databases as a map figure, and works out what changing
 * to another ship involves: its price, whether it can hold everyone aboard, which gear the crew
 * swap, and how far away it lies. For the gear, a locker group number found on a ship goes through
 * lockerGear to become lookup tables, and exchangeGear compares the tables of the old and new
 * ships. No state is kept between calls.
 */
#include "starport/KVStoredShip.h"

#include <algorithm>
#include <cstdio>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"

namespace storedship {

namespace {

constexpr int kWeaponsLockerType = 10;

template <class... Args>
std::string storedShipText(const char* format, Args... args)
{
    return formatText(format, args...);
}

}  // namespace

int saleValue(int shipCost, int installValue)
{
    // The better of the two values counts, not their sum, and each is cut to a whole number first:
    // a cost of 1001 and an install value of 1500 give 600 and 900, so 900.
    return std::max(static_cast<int>(shipCost * 0.6), static_cast<int>(installValue * 0.6));
}

KVMapShipSprite* figureFromSave(CCGGameDb* db, CCGDataDb* data, int shipId, KVMapShipSprite* active)
{
    if (db == nullptr || data == nullptr) {
        return nullptr;
    }
    KVEGameShipModel* ship = gamedb::readGameShip(*db, shipId);
    KVMapShipSprite* figure = KVMapShipSprite::create();
    // A model with id -1 counts as no ship, just like null.
    if (ship == nullptr || ship->getId() == -1 || figure == nullptr) {
        return nullptr;
    }
    figure->setGameShip(ship);
    figure->setShipType(data->readShipType(ship->getShipTypeId()));
    figure->setShipSummary(gamedb::readShipSummary(*db, shipId));
    KVEShipComponentModel* summary = figure->getShipSummary();
    // Without a summary the engine is looked up under id 0.
    figure->setEngine(data->readShipEngine(summary != nullptr ? summary->getShipEngineId() : 0));
    figure->setCompartments(gamedb::readShipDeckCompartments(*db, shipId));
    figure->setShipId(shipId);
    // The limits are worked out only once the type, summary, engine and compartments have been
    // set, and are skipped when the type or summary is null.
    if (figure->getShipType() != nullptr && summary != nullptr) {
        figure->updateShipLimits();
    }
    figure->setShipEffect(KVEShipEffectModel::create());
    figure->setEffects(sg::SGArray::create());
    figure->setCargoTotal(gamedb::sumShipCargoCount(*db, shipId));
    figure->setSmallCrafts(gamedb::readGameSmallCrafts(*db, shipId));
    // A missing type or summary counts as 0, so the other alone sets the price.
    figure->setSalePrice(saleValue(figure->getShipType() != nullptr ? figure->getShipType()->getShipCost() : 0,
                                   summary != nullptr ? summary->getInstallValue() : 0));
    // The captain and bonus job skills come from the active ship, not from the stored ship's save
    // rows; without an active ship they are left unset here.
    if (active != nullptr) {
        figure->setCaptain(active->getCaptain());
        figure->setBonusJobSkills(active->getBonusJobSkills());
    }
    return figure;
}

std::string readinessRefusals(const Readiness& r)
{
    std::string out;
    // The smaller figure limits the crew: 30 bunks with life support for 24 refuse a crew of 25,
    // while 24 pass. Each failed check adds its own sentence, so several shortfalls show together
    // and an empty result means the ship is ready.
    if (std::min(r.bunks, r.lifeSupport) < r.crew) {
        out += "Ship lacks bunk space for our crew.";
    }
    if (std::min(r.cabins, r.maxOfficers) < r.officers) {
        out += "Ship lacks officer cabins for our officers. ";
    }
    if (r.cells < r.prisoners) {
        out += "Ship lacks prison cells for our current 'guests'.";
    }
    if (r.guestCabins < r.passengers) {
        out += "Ship lacks passenger cabins for our current guests.";
    }
    return out;
}

int lockerGroup(CCGGameDb* db, int shipId)
{
    sg::SGArray* lockers =
        db != nullptr ? gamedb::readShipCompartmentsByType(*db, shipId, kWeaponsLockerType) : nullptr;
    int group = 0;
    for (unsigned i = 0; lockers != nullptr && i < lockers->count(); ++i) {
        if (auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(lockers->objectAtIndex(i))) {
            // The highest group wins, whatever the row order, and a ship without lockers gives 0.
            group = std::max(group, c->getShipWeaponId());
        }
    }
    return group;
}

int lastLockerGroup(CCGGameDb* db, int shipId)
{
    sg::SGArray* lockers =
        db != nullptr ? gamedb::readShipCompartmentsByType(*db, shipId, kWeaponsLockerType) : nullptr;
    auto* last = lockers != nullptr ? dynamic_cast<KVEShipDeckCompartmentModel*>(lockers->lastObject()) : nullptr;
    // Takes the last row read rather than the highest: lockers of groups 3, 7 and 5 give 5 here
    // but 7 in lockerGroup.
    return last != nullptr ? last->getShipWeaponId() : 0;
}

LockerGear lockerGear(CCGDataDb* data, int group)
{
    LockerGear gear;
    if (data == nullptr) {
        return gear;
    }
    // The order of the two lists matters: weaponByType keeps one weapon per type, so a later entry
    // replaces an earlier one and the second list wins. The id set and typeOfWeapon still hold
    // every weapon from both.
    for (sg::SGArray* list : {data->readWeaponsByGroupOfTypeSix(group), data->readWeaponsByGroup(group)}) {
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            if (auto* w = dynamic_cast<KVEWeaponModel*>(list->objectAtIndex(i))) {
                gear.weapons.insert(w->getId());
                gear.weaponByType[w->getWeaponType()] = w->getId();
                gear.typeOfWeapon[w->getId()] = w->getWeaponType();
            }
        }
    }
    sg::SGArray* armors = data->readArmorsByGroup(group);
    for (unsigned i = 0; armors != nullptr && i < armors->count(); ++i) {
        if (auto* a = dynamic_cast<KVEArmorModel*>(armors->objectAtIndex(i))) {
            gear.armors.insert(a->getId());
            // As with weapons, the last armor of a type is the one issued for it, while every
            // armor stays known by id.
            gear.armorByType[a->getArmorType()] = a->getId();
            gear.typeOfArmor[a->getId()] = a->getArmorType();
        }
    }
    return gear;
}

Gear exchangeGear(const Gear& carried, const LockerGear& oldLocker, const LockerGear& newLocker)
{
    const auto swapWeapon = [&](int id) {
        // Only gear the old locker issued is exchanged; an empty slot or a weapon from elsewhere
        // stays as it is.
        if (id == 0 || oldLocker.weapons.count(id) == 0) {
            return id;
        }
        const auto type = oldLocker.typeOfWeapon.find(id);
        const auto issued = type != oldLocker.typeOfWeapon.end() ? newLocker.weaponByType.find(type->second)
                                                                 : newLocker.weaponByType.end();
        // The match is by type: if old weapon 12 is of type 3 and the new locker issues 40 for
        // type 3, the result is 40. With no weapon of that type the slot becomes 0.
        return issued != newLocker.weaponByType.end() ? issued->second : 0;
    };
    // Starting from a copy keeps armor that the old locker did not issue.
    Gear out = carried;
    out.weapon1 = swapWeapon(carried.weapon1);
    out.weapon2 = swapWeapon(carried.weapon2);
    if (carried.armor != 0 && oldLocker.armors.count(carried.armor) > 0) {
        const auto type = oldLocker.typeOfArmor.find(carried.armor);
        const auto issued = type != oldLocker.typeOfArmor.end() ? newLocker.armorByType.find(type->second)
                                                                : newLocker.armorByType.end();
        out.armor = issued != newLocker.armorByType.end() ? issued->second : 0;
    }
    return out;
}

std::string waypointReport(int quadrants)
{
    if (quadrants < 1) {
        return "No route to the dry docked ship could be found.";
    }
    if (quadrants == 1) {
        return "Waypoint set to local system with dry docked ship.";
    }
    // The count includes the starting quadrant, so a route of 4 quadrants is reported as 3 jumps.
    return storedShipText("%d jump waypoint set to dry docked ship.", quadrants - 1);
}

// Negative jump counts are raised to 0, which whereaboutsText words as being in this quadrant.
int jumpsAway(int routeDistance) { return std::max(gamedb::routeJumps(routeDistance), 0); }

std::string whereaboutsText(int jumps, int au)
{
    // The AU distance appears only here; from one jump up it is ignored.
    if (jumps <= 0) {
        return storedShipText("This ship is stored in dry dock in this quadrant, %d AU away.", au);
    }
    if (jumps == 1) {
        return storedShipText("This ship is stored in dry dock %d jump away.", jumps);
    }
    return storedShipText("This ship is stored in dry dock %d jumps away.", jumps);
}

}  // namespace storedship
