/*
 * Sets a gear item's list state beside its row and turns its type into a label.
 */
#include "models/crew/KVEGearModel.h"

bool KVEGearModel::init()
{
    if (!KVEGearModelBase::init()) {
        return false;
    }
    m_disabled = false;
    m_forSale = false;
    // The count starts at 1, not 0, matching the member's initializer.
    m_ownedCount = 1;
    return true;
}

std::string KVEGearModel::getGearTypeName() const
{
    switch (m_gearType) {
    case 1: return "Offensive Mod";
    case 2: return "Defensive Mod";
    case 3: return "Personal Enhancer";
    default: return "Gear";
    }
}
