#pragma once

#include "models/ship/KVEShipWeaponModelBase.h"

// A ship weapon of the static data, with the working values that ship combat
// and the weapon lists keep on it.
class KVEShipWeaponModel : public KVEShipWeaponModelBase {
public:
    SG_CREATE_FUNC(KVEShipWeaponModel)

    bool init() override;

    // Set once the weapon has had its shot in the current combat turn.
    virtual bool getHasFired() const { return m_hasFired; }
    virtual void setHasFired(bool value) { m_hasFired = value; }

    // Damage of the compartment that mounts the weapon.
    KVE_MODEL_INT(ComponentDamage, m_componentDamage)
    // The range band ship combat orders the weapons by.
    KVE_MODEL_INT(CombatRange, m_combatRange)

protected:
    bool m_hasFired = false;
};
