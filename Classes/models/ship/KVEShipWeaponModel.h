#pragma once

#include <array>
#include <string>

#include "models/ship/KVEShipWeaponModelBase.h"

// A ship weapon of the static data, with the working values that ship combat
// and the weapon lists keep on it.
class KVEShipWeaponModel : public KVEShipWeaponModelBase {
public:
    SG_CREATE_FUNC(KVEShipWeaponModel)

    bool init() override;

    // Set once the weapon has had its shot in the current combat turn.
    KVE_MODEL_BOOL(HasFired, m_hasFired)
    // Set once the captain has ordered it to fire this turn.
    KVE_MODEL_BOOL(Ordered, m_ordered)

    // Damage of the compartment that mounts the weapon.
    KVE_MODEL_INT(ComponentDamage, m_componentDamage)
    // The range band ship combat orders the weapons by.
    KVE_MODEL_INT(CombatRange, m_combatRange)

public:
    // "Pulse Laser (Level 1 Autocannon)": name, level and weapon type name.
    virtual std::string getTitleText() const;
    // "+2 Attack at Range: 2 - 4 (Best: 3)": the bands one below and one
    // above the best, kept within 1 to 5.
    virtual std::string getRangeText() const;
    // "2 RP to Fire".
    virtual std::string getFireCostText() const;
    // "Damage 4 to 6 +5 Void Dmg +4 Radiation Dmg, 5% Critical, 10% Cripple";
    // the added damage parts only where the weapon has them.
    virtual std::string getDamageText() const;

    // The ShipEffect ids a crippling hit of the weapon's attack type lays on:
    // the first and second base effects, then the prime effect that a target
    // already carrying both gets. All 0 for an attack type without effects.
    std::array<int, 3> getCripplingEffects() const;
};
