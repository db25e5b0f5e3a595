#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Effect row of the static data: bonuses, damage kinds, resistances and
// conditions that equipment, traits and talents put on a crew member.
class KVEEffectModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEEffectModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(EffectType, m_effectType)
    KVE_MODEL_INT(AttackBonus, m_attackBonus)
    KVE_MODEL_INT(RangedAttackBonus, m_rangedAttackBonus)
    KVE_MODEL_INT(DamageBonus, m_damageBonus)
    KVE_MODEL_INT(DamageMelee, m_damageMelee)
    KVE_MODEL_INT(CritBonus, m_critBonus)
    KVE_MODEL_INT(DefensiveBonus, m_defensiveBonus)
    KVE_MODEL_INT(ArmorBonus, m_armorBonus)
    KVE_MODEL_INT(DodgeBonus, m_dodgeBonus)
    KVE_MODEL_INT(StealthBonus, m_stealthBonus)
    KVE_MODEL_INT(InitBonus, m_initBonus)
    KVE_MODEL_INT(Fire, m_fire)
    KVE_MODEL_INT(Plasma, m_plasma)
    KVE_MODEL_INT(Rad, m_rad)
    KVE_MODEL_INT(Poison, m_poison)
    KVE_MODEL_INT(Bleed, m_bleed)
    KVE_MODEL_INT(FireRes, m_fireRes)
    KVE_MODEL_INT(PlasmaRes, m_plasmaRes)
    KVE_MODEL_INT(RadRes, m_radRes)
    KVE_MODEL_INT(PoisonRes, m_poisonRes)
    KVE_MODEL_INT(BleedRes, m_bleedRes)
    KVE_MODEL_INT(Stunned, m_stunned)
    KVE_MODEL_INT(Pinned, m_pinned)
    KVE_MODEL_INT(AttQuickness, m_attQuickness)
    KVE_MODEL_INT(AttStrength, m_attStrength)
    KVE_MODEL_INT(AttFortitude, m_attFortitude)
    KVE_MODEL_INT(AttWisdom, m_attWisdom)
    KVE_MODEL_INT(AttCharisma, m_attCharisma)
    KVE_MODEL_INT(AttResilience, m_attResilience)
    KVE_MODEL_INT(PenBonus, m_penBonus)
    KVE_MODEL_INT(HardBonus, m_hardBonus)
    KVE_MODEL_INT(PurgeChance, m_purgeChance)
    KVE_MODEL_INT(MaintPointAvoid, m_maintPointAvoid)
    KVE_MODEL_INT(CraftAttackBonus, m_craftAttackBonus)
    KVE_MODEL_INT(CraftDefenseBonus, m_craftDefenseBonus)
    KVE_MODEL_INT(MoraleCode, m_moraleCode)
    KVE_MODEL_TEXT(EffectName, m_effectName)
    KVE_MODEL_TEXT(EffectDesc, m_effectDesc)
    KVE_MODEL_TEXT(PngPath, m_pngPath)
};
