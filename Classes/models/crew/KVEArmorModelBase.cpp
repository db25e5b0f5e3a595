/*
 * Puts a new armour row into a known state; its id becomes 0, not the -1 of a missing row.
 */
#include "models/crew/KVEArmorModelBase.h"

bool KVEArmorModelBase::init()
{
    m_id = 0;
    m_armorType = 0;
    m_protection = 0;
    m_absorption = 0;
    m_hardness = 0;
    m_dodge = 0;
    m_initScore = 0;
    m_effectId = 0;
    m_cost = 0;
    m_groupId = 0;
    m_gearLevel = 0;
    m_extra = 0;
    m_pngPath = "";
    m_armorName = "";
    return true;
}
