#pragma once

#include <string>

#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipComponentColumns.h"
#include "models/ship/KVEShipDeckCompartmentModelBase.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipWeaponModel.h"

// A compartment of a ship in play, read together with the ShipComponent row
// of its installed component, as the ship, starport, repair and combat
// screens work with it. The catalogue lists and the repair lists use the same
// record for catalogue entries and for their own hull and small-craft rows
// (componentType -10 and -11).
class KVEShipDeckCompartmentModel : public KVEShipDeckCompartmentModelBase {
public:
    SG_CREATE_FUNC(KVEShipDeckCompartmentModel)

    // The installed component's row, joined in; it has no _id of its own:
    // the compartment's is the one a joined read fills.
    KVE_SHIP_COMPONENT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)

    // Ticked in a repair list.
    KVE_MODEL_BOOL(Selected, m_selected)

    // What the screens attach after a read, each retained while held: the
    // mounted weapon, the component's effect and drive, the craft in a hangar.
    KVE_MODEL_RETAINED(KVEShipWeaponModel, ShipWeapon, m_shipWeapon)
    KVE_MODEL_RETAINED(KVEShipEffectModel, ShipEffect, m_shipEffect)
    KVE_MODEL_RETAINED(KVEShipEngineModel, ShipEngine, m_shipEngine)
    KVE_MODEL_RETAINED(KVEGameSmallCraftModel, SmallCraft, m_smallCraft)

    // Figures of a repair-list row: damage in percent, price per damage
    // point and the price of the whole repair.
    KVE_MODEL_INT(DamagePercent, m_damagePercent)
    KVE_MODEL_INT(CostPerDamage, m_costPerDamage)
    KVE_MODEL_INT(RepairPrice, m_repairPrice)

public:
    ~KVEShipDeckCompartmentModel() override;

    // What the ship gets for the installed component when it is sold or
    // traded in: 35% of its value, less one percent per point of damage.
    int getSellValue() const;
    // Damage never goes above 100; a negative amount lowers it unchecked.
    void addDamage(int amount);
    // Removes up to amount points of damage (never below 0); returns the
    // points removed.
    int repairDamage(int amount);
    // A locked compartment, a bridge, an engine or a hyperwarp drive keeps
    // its component.
    bool isLocked() const;
    // One line on what the installed component does ("Stores 40 Cargo",
    // drive and weapon figures, armour and shield percentages, ...); empty
    // when it has nothing to say. The drive must be attached when
    // shipEngineId is above 0.
    std::string getDescription() const;

    // The percentage an armour (k 0.06) or shield (k 0.03) bonus is shown as:
    // b*k / (b*k + 1), at most 60%, truncated.
    static int bonusPercent(int bonus, float k);

    static constexpr int kTypeBridge = 1;
    static constexpr int kTypeEngine = 3;
    static constexpr int kTypeHyperwarpDrive = 9;
};
