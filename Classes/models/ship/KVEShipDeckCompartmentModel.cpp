/*
 * Holds the damage, price and description rules of a ship's compartment. Damage is a percentage
 * that addDamage and repairDamage change and that the sell and repair prices read. Two factory
 * methods dress the ship's hull and a small craft up as rows of the same type, so that a repair
 * list can show them beside real compartments. getDescription builds its text from the component's
 * columns and from the engine or weapon record attached to the row.
 */
#include "models/ship/KVEShipDeckCompartmentModel.h"

#include <algorithm>
#include <climits>
#include <string>

#include "models/KVEModelText.h"
#include "rules/KVRules.h"
#include "rules/KVZoneServiceRules.h"

KVEShipDeckCompartmentModel::~KVEShipDeckCompartmentModel()
{
    // The casts to the common base let four different pointer types share one list. Each
    // attachment still held is released once.
    for (sg::SGObject* attached : {static_cast<sg::SGObject*>(m_shipWeapon), static_cast<sg::SGObject*>(m_shipEffect),
                                   static_cast<sg::SGObject*>(m_shipEngine), static_cast<sg::SGObject*>(m_smallCraft)}) {
        if (attached != nullptr) {
            attached->release();
        }
    }
}

int KVEShipDeckCompartmentModel::getSellValue() const
{
    // Single precision keeps the prices players know: 20000 at 5% damage
    // sells for 5999, not 6000.
    const float factor = 0.35f - static_cast<float>(m_componentDamage) / 100.0f;
    // From 35% damage on the component sells for nothing; without this test, heavier damage would
    // give a negative price.
    if (factor <= 0.0f) {
        return 0;
    }
    return static_cast<int>(static_cast<float>(m_installValue) * factor);
}

void KVEShipDeckCompartmentModel::addDamage(int amount)
{
    const long long sum = static_cast<long long>(m_componentDamage) + amount;
    // Damage stops at 100, so 90 plus 25 leaves 100. The INT_MIN limit keeps the cast to int in
    // range.
    m_componentDamage = static_cast<int>(std::min<long long>(std::max<long long>(sum, INT_MIN), 100));
}

int KVEShipDeckCompartmentModel::repairDamage(int amount)
{
    // Worked out before the field changes, since it reports how much was really repaired: 50
    // points on 30% damage return 30 and leave 0.
    const int repaired = std::min(amount, m_componentDamage);
    const long long left = static_cast<long long>(m_componentDamage) - amount;
    m_componentDamage = static_cast<int>(std::min<long long>(std::max<long long>(left, 0), INT_MAX));
    return repaired;
}

bool KVEShipDeckCompartmentModel::isLocked() const
{
    // The bridge, engine and hyperwarp drive count as locked whatever their typeLocked column
    // says.
    return m_typeLocked == 1 || m_componentType == kTypeBridge || m_componentType == kTypeEngine ||
           m_componentType == kTypeHyperwarpDrive;
}

int KVEShipDeckCompartmentModel::getDamageRepairPrice() const
{
    // Full damage costs a tenth of the install cost: 20000 at 5% gives 100000 / 1000 = 100. The
    // division drops fractions, so 150 at 5% costs 0. The product is 64-bit, as it can outgrow an
    // int.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(m_installCost) * m_componentDamage / 1000,
                                                  INT_MIN, INT_MAX));
}

KVEShipDeckCompartmentModel* KVEShipDeckCompartmentModel::createHullRepairRow(const KVEGameShipModel* ship)
{
    KVEShipDeckCompartmentModel* row = create();
    row->setId(kTypeHullRow);
    row->setComponentType(kTypeHullRow);
    row->setGameShipId(ship->getId());
    row->setComponentName("Hull");
    row->setInstallCost(kHullInstallCost);
    row->setSelected(true);
    // The hub's repair and the bay read the hull's damage by one rule.
    row->setComponentDamage(zoneHullDamagePercent(ship->getHull(), ship->getHullMax()));
    // Has to follow the install cost and the damage, because getDamageRepairPrice reads both from
    // the row.
    row->setRepairPrice(row->getDamageRepairPrice());
    return row;
}

KVEShipDeckCompartmentModel* KVEShipDeckCompartmentModel::createCraftRepairRow(KVEGameSmallCraftModel* craft)
{
    KVEShipDeckCompartmentModel* row = create();
    row->setId(kTypeCraftRow);
    row->setComponentType(kTypeCraftRow);
    row->setComponentName(craft->getCraftName());
    row->setSmallCraft(craft);
    row->setSelected(true);
    // The rule takes the hull that is left, not the damage: a craft of 40 hull with 10 damage
    // passes 30 and 40.
    row->setDamagePercent(zoneHullDamagePercent(craft->getMaxHull() - craft->getCraftDamage(), craft->getMaxHull()));
    row->setCostPerDamage(craft->getRepairCost());
    // The price the hub's repair quotes and charges: upkeep owed and damage,
    // the damage never dearer than the craft.
    row->setRepairPrice(zoneCraftRepairCost(craft->getCraftMaintenance(), craft->getMaintCost(),
                                            craft->getCraftDamage(), craft->getRepairCost(), craft->getCost()));
    return row;
}

int KVEShipDeckCompartmentModel::bonusPercent(int bonus, float k)
{
    const float scaled = static_cast<float>(bonus) * k;
    float ratio = scaled / (scaled + 1.0f);
    // The cap of 60% is reached once the scaled bonus is 1.5, which is an armor bonus of 25 or a
    // deflection bonus of 50.
    ratio = std::min(ratio, 0.6f);
    ratio = std::min(ratio, 0.75f);
    return static_cast<int>(ratio * 100.0f);
}


std::string KVEShipDeckCompartmentModel::getDescription() const
{
    std::string text;
    // The id alone is not enough: the engine record must be attached before it can be read.
    if (m_shipEngineId > 0 && m_shipEngine != nullptr) {
        const KVEShipEngineModel* engine = m_shipEngine;
        if (engine->getCombatFuelCost() > 0) {
            text = kveFormatText("Burns %d Fuel per AU at %d Safety Rating; Burns %d Fuel per Encounter, ",
                             engine->getMapFuelCost(), engine->getSafetyRating(), engine->getCombatFuelCost());
        } else {
            text = kveFormatText("Burns %d Fuel per AU at %d Safety Rating, ", engine->getMapFuelCost(),
                             engine->getSafetyRating());
        }
    }
    if (m_shipWeaponId > 0 && m_componentType == 4 && m_shipWeapon != nullptr) {
        const KVEShipWeaponModel* weapon = m_shipWeapon;
        text = kveFormatText("Lvl %d %s; +%d Accuracy at Optimal Range of %d; Strikes with %d%% Critical and %d%% "
                             "Crippling Chance, ",
                             weapon->getLevel(), shipWeaponTypeName(weapon->getWeaponType()), weapon->getAccuracy(),
                             weapon->getRange(), weapon->getCritChance(), weapon->getEffectChance());
    }
    if (m_componentType == 7) {
        text += "Launches Craft, ";
    }
    if (m_holdsCargo > 0) {
        text += kveFormatText("Stores %d Cargo, ", m_holdsCargo);
    }
    if (m_holdsOfficer > 1) {
        text += kveFormatText("Quarters for %d Officers, ", m_holdsOfficer);
    } else if (m_holdsOfficer == 1) {
        text += m_componentType == kTypeBridge ? std::string("Ship's Command Center; includes Captain's Quarters, ")
                                               : kveFormatText("Quarters for %d Officer, ", m_holdsOfficer);
    }
    // An explorer bonus equal to the prisoner count marks interrogation cells, for example 2 and
    // 2. When both are 0 this is true as well, but no prisoner text follows. Lux cabins are told
    // from plain ones in the same way.
    const bool cells = m_skExplorer == m_holdsPrisoner;
    if (m_holdsPrisoner > 1) {
        text += kveFormatText(cells ? "Detains %d Prisoners in Interrogation Cells, " : "Detains %d Prisoners, ",
                          m_holdsPrisoner);
    } else if (m_holdsPrisoner == 1) {
        text += kveFormatText(cells ? "Detains %d Prisoner in an Interrogation Cell, " : "Detains %d Prisoner, ",
                          m_holdsPrisoner);
    }
    const bool luxury = m_skExplorer == m_holdsGuest;
    if (m_holdsGuest > 1) {
        text += kveFormatText(luxury ? "Houses %d Passengers in Lux Cabins, " : "Houses %d Passengers, ", m_holdsGuest);
    } else if (m_holdsGuest == 1) {
        text += kveFormatText(luxury ? "Houses %d Passenger in Lux Cabin, " : "Houses %d Passenger, ", m_holdsGuest);
    }
    if (m_holdsCrew > 0) {
        text += kveFormatText("Quarters for %d Crew, ", m_holdsCrew);
    }
    if (m_fuelBonus > 0) {
        text += kveFormatText("Adds %d Fuel Capacity, ", m_fuelBonus);
    }
    if (m_holdsCraft > 0) {
        text += kveFormatText("Adds %d Craft Hangar, ", m_holdsCraft);
    }
    if (m_armorBonus > 0) {
        text += kveFormatText("+%d%% Armor, ", bonusPercent(m_armorBonus, 0.06f));
    }
    if (m_deflectionBonus > 0) {
        text += kveFormatText("+%d%% Shielding, ", bonusPercent(m_deflectionBonus, 0.03f));
    }
    if (m_mass < 0) {
        text += "Reduces Mass to allow for other Components, ";
    }
    // For a drive, the jump cost is the fuel that a jump burns; for other components it is a
    // surcharge or a saving. A negative number prints its own minus sign, so only the positive
    // text adds a plus.
    if (m_driveMass > 0) {
        text += kveFormatText("Enables Hyperwarp Jump of a %d Mass Ship for %d Fuel, ", m_driveMass, m_jumpCost);
    } else if (m_jumpCost > 0) {
        text += kveFormatText("+%d Jump Cost, ", m_jumpCost);
    } else if (m_jumpCost < 0) {
        text += kveFormatText("%d Jump Cost, ", m_jumpCost);
    }
    if (m_medicalRating > 0) {
        text += kveFormatText("%d Medical Rating, ", m_medicalRating);
    }
    // Cuts the ", " that ends the last part. Without the size test, an empty text would make the
    // unsigned subtraction wrap round to a huge length.
    if (text.size() > 1) {
        text.resize(text.size() - 2);
    }
    return text;
}
