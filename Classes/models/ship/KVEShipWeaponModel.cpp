#include "models/ship/KVEShipWeaponModel.h"

bool KVEShipWeaponModel::init()
{
    if (!KVEShipWeaponModelBase::init()) {
        return false;
    }
    m_hasFired = false;
    m_componentDamage = 0;
    m_combatRange = 0;
    return true;
}
