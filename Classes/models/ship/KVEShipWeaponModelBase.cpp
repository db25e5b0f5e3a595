#include "models/ship/KVEShipWeaponModelBase.h"

bool KVEShipWeaponModelBase::init()
{
    m_id = 0;
    m_weaponType = 0;
    m_damage = 0;
    m_damageDice = 0;
    m_winTies = 0;
    m_baseToHitCraft = 0;
    m_range = 0;
    m_attackType = 0;
    m_pngPath = "";
    m_hudPngPath = "";
    m_sound2 = 0;
    m_ap = 0;
    m_sound = 0;
    m_accuracy = 0;
    m_priority = 0;
    m_weaponName = "";
    m_level = 0;
    m_critChance = 0;
    m_effectChance = 0;
    m_radDamage = 0;
    m_voidDamage = 0;
    return true;
}
