#include "models/crew/KVEEffectModelBase.h"

bool KVEEffectModelBase::init()
{
    m_id = 0;
    m_effectType = 0;
    m_attackBonus = 0;
    m_rangedAttackBonus = 0;
    m_damageBonus = 0;
    m_damageMelee = 0;
    m_critBonus = 0;
    m_defensiveBonus = 0;
    m_armorBonus = 0;
    m_dodgeBonus = 0;
    m_stealthBonus = 0;
    m_initBonus = 0;
    m_fire = 0;
    m_plasma = 0;
    m_rad = 0;
    m_poison = 0;
    m_bleed = 0;
    m_fireRes = 0;
    m_plasmaRes = 0;
    m_radRes = 0;
    m_poisonRes = 0;
    m_bleedRes = 0;
    m_stunned = 0;
    m_pinned = 0;
    m_attQuickness = 0;
    m_attStrength = 0;
    m_attFortitude = 0;
    m_attWisdom = 0;
    m_attCharisma = 0;
    m_attResilience = 0;
    m_penBonus = 0;
    m_hardBonus = 0;
    m_purgeChance = 0;
    m_maintPointAvoid = 0;
    m_craftAttackBonus = 0;
    m_craftDefenseBonus = 0;
    m_moraleCode = 0;
    m_effectName = "";
    m_effectDesc = "";
    m_pngPath = "";
    return true;
}
