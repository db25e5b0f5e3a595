/*
 * Resets a weapon row's columns. The _id starts at 0, not -1, so a fresh row does not count as the
 * missing weapon in the item texts.
 */
#include "models/crew/KVEWeaponModelBase.h"

bool KVEWeaponModelBase::init()
{
    m_id = 0;
    m_weaponType = 0;
    m_damage = 0;
    m_damageDice = 0;
    m_parry = 0;
    m_penetration = 0;
    m_initScore = 0;
    m_range = 0;
    m_cost = 0;
    m_autoBlock = 0;
    m_mass = 0;
    m_pngPath = "";
    m_projectilePngPath = "";
    m_sound2 = 0;
    m_groupId = 0;
    m_sound = 0;
    m_accuracy = 0;
    m_effectId = 0;
    m_weaponName = "";
    m_level = 0;
    m_extra = 0;
    return true;
}
