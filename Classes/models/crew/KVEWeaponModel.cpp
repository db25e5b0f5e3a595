#include "models/crew/KVEWeaponModel.h"

bool KVEWeaponModel::init()
{
    if (!KVEWeaponModelBase::init()) {
        return false;
    }
    m_disabled = false;
    m_ownedCount = 1;
    m_forSale = false;
    return true;
}
