#pragma once

#include "models/KVEShipDeckCompartmentModelBase.h"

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
    KVE_MODEL_INT(ComponentSize, m_componentSize)
    KVE_MODEL_INT(ComponentType, m_componentType)
    KVE_MODEL_TEXT(ComponentName, m_componentName)
    KVE_MODEL_TEXT(ComponentDesc, m_componentDesc)
    KVE_MODEL_TEXT(ComponentPng, m_componentPng)
    KVE_MODEL_INT(ComponentLevel, m_componentLevel)
    KVE_MODEL_INT(ShipWeaponId, m_shipWeaponId)
    KVE_MODEL_INT(SkPilot, m_skPilot)
    KVE_MODEL_INT(SkShipOps, m_skShipOps)
    KVE_MODEL_INT(SkGunnery, m_skGunnery)
    KVE_MODEL_INT(SkElectronics, m_skElectronics)
    KVE_MODEL_INT(SkNavigation, m_skNavigation)
    KVE_MODEL_INT(SkExplorer, m_skExplorer)
    KVE_MODEL_INT(HoldsCargo, m_holdsCargo)
    KVE_MODEL_INT(HoldsCrew, m_holdsCrew)
    KVE_MODEL_INT(HoldsOfficer, m_holdsOfficer)
    KVE_MODEL_INT(JumpCost, m_jumpCost)
    KVE_MODEL_INT(ArmorBonus, m_armorBonus)
    KVE_MODEL_INT(FuelBonus, m_fuelBonus)
    KVE_MODEL_INT(HoldsGuest, m_holdsGuest)
    KVE_MODEL_INT(HoldsPrisoner, m_holdsPrisoner)
    KVE_MODEL_INT(HoldsCraft, m_holdsCraft)
    KVE_MODEL_INT(MedicalRating, m_medicalRating)
    KVE_MODEL_INT(ShipEffectId, m_shipEffectId)
    KVE_MODEL_INT(DeflectionBonus, m_deflectionBonus)
    KVE_MODEL_INT(Mass, m_mass)
    KVE_MODEL_INT(ShipEngineId, m_shipEngineId)
    KVE_MODEL_INT(DriveMass, m_driveMass)
    KVE_MODEL_INT(InstallCost, m_installCost)
    KVE_MODEL_INT(InstallValue, m_installValue)
    KVE_MODEL_INT(InstallTime, m_installTime)
    KVE_MODEL_INT(SubType, m_subType)
    KVE_MODEL_INT(Signature, m_signature)
    KVE_MODEL_INT(SortPriority, m_sortPriority)
    KVE_MODEL_INT(FactionId, m_factionId)
    KVE_MODEL_INT(GameState, m_gameState)
    KVE_MODEL_INT(MinEcon, m_minEcon)
    KVE_MODEL_INT(MinMil, m_minMil)
    KVE_MODEL_INT(MinZuza, m_minZuza)
    KVE_MODEL_INT(UnlockId, m_unlockId)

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
