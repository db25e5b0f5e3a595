#include "models/crew/KVEGearModel.h"

bool KVEGearModel::init()
{
    if (!KVEGearModelBase::init()) {
        return false;
    }
    m_disabled = false;
    m_forSale = false;
    m_ownedCount = 1;
    return true;
}
