#pragma once

#include "models/ship/KVEShipComponentColumns.h"
#include "models/ship/KVEShipDeckCompartmentModelBase.h"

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

public:
    // Ticked in a repair list.
    virtual bool getSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }

    // Figures of a repair-list row: damage in percent, price per damage
    // point and the price of the whole repair.
    KVE_MODEL_INT(DamagePercent, m_damagePercent)
    KVE_MODEL_INT(CostPerDamage, m_costPerDamage)
    KVE_MODEL_INT(RepairPrice, m_repairPrice)

public:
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

    static constexpr int kTypeBridge = 1;
    static constexpr int kTypeEngine = 3;
    static constexpr int kTypeHyperwarpDrive = 9;

protected:
    bool m_selected = false;
};
