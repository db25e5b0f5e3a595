#include "models/crew/KVEArmorModel.h"

bool KVEArmorModel::init()
{
    if (!KVEArmorModelBase::init()) {
        return false;
    }
    m_disabled = false;
    m_forSale = false;
    m_ownedCount = 1;
    return true;
}
