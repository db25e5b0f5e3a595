#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of an Effect row that summing effects adds up, attackBonus to
// craftDefenseBonus in table order: KVE_EFFECT_SUMMED_COLUMNS(INT) expands
// INT(Name, member) once per column.
#define KVE_EFFECT_SUMMED_COLUMNS(INT) \
    INT(AttackBonus, m_attackBonus) \
    INT(RangedAttackBonus, m_rangedAttackBonus) \
    INT(DamageBonus, m_damageBonus) \
    INT(DamageMelee, m_damageMelee) \
    INT(CritBonus, m_critBonus) \
    INT(DefensiveBonus, m_defensiveBonus) \
    INT(ArmorBonus, m_armorBonus) \
    INT(DodgeBonus, m_dodgeBonus) \
    INT(StealthBonus, m_stealthBonus) \
    INT(InitBonus, m_initBonus) \
    INT(Fire, m_fire) \
    INT(Plasma, m_plasma) \
    INT(Rad, m_rad) \
    INT(Poison, m_poison) \
    INT(Bleed, m_bleed) \
    INT(FireRes, m_fireRes) \
    INT(PlasmaRes, m_plasmaRes) \
    INT(RadRes, m_radRes) \
    INT(PoisonRes, m_poisonRes) \
    INT(BleedRes, m_bleedRes) \
    INT(Stunned, m_stunned) \
    INT(Pinned, m_pinned) \
    INT(AttQuickness, m_attQuickness) \
    INT(AttStrength, m_attStrength) \
    INT(AttFortitude, m_attFortitude) \
    INT(AttWisdom, m_attWisdom) \
    INT(AttCharisma, m_attCharisma) \
    INT(AttResilience, m_attResilience) \
    INT(PenBonus, m_penBonus) \
    INT(HardBonus, m_hardBonus) \
    INT(PurgeChance, m_purgeChance) \
    INT(MaintPointAvoid, m_maintPointAvoid) \
    INT(CraftAttackBonus, m_craftAttackBonus) \
    INT(CraftDefenseBonus, m_craftDefenseBonus)

// Every column of an Effect row in table order.
#define KVE_EFFECT_COLUMNS(INT, TEXT) \
    INT(Id, m_id) \
    INT(EffectType, m_effectType) \
    KVE_EFFECT_SUMMED_COLUMNS(INT) \
    INT(MoraleCode, m_moraleCode) \
    TEXT(EffectName, m_effectName) \
    TEXT(EffectDesc, m_effectDesc) \
    TEXT(PngPath, m_pngPath)

// One Effect row of the static data: bonuses, damage kinds, resistances and
// conditions that equipment, traits and talents put on a crew member.
class KVEEffectModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEEffectModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_EFFECT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
