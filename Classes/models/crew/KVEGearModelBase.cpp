#include "models/crew/KVEGearModelBase.h"

bool KVEGearModelBase::init()
{
    m_id = 0;
    m_level = 0;
    m_gearType = 0;
    m_effectId = 0;
    m_cost = 0;
    m_factionId = 0;
    m_groupId = 0;
    m_pngPath = "";
    m_gearName = "";
    return true;
}
