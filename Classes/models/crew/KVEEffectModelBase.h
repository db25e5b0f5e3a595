#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of an Effect row that summing effects adds up, attackBonus to
// craftDefenseBonus in table order: KVE_EFFECT_SUMMED_COLUMNS(INT) expands
// INT(Name, member, "column") once per column.
#define KVE_EFFECT_SUMMED_COLUMNS(INT) \
    INT(AttackBonus, m_attackBonus, "attackBonus") \
    INT(RangedAttackBonus, m_rangedAttackBonus, "rangedAttackBonus") \
    INT(DamageBonus, m_damageBonus, "damageBonus") \
    INT(DamageMelee, m_damageMelee, "damageMelee") \
    INT(CritBonus, m_critBonus, "critBonus") \
    INT(DefensiveBonus, m_defensiveBonus, "defensiveBonus") \
    INT(ArmorBonus, m_armorBonus, "armorBonus") \
    INT(DodgeBonus, m_dodgeBonus, "dodgeBonus") \
    INT(StealthBonus, m_stealthBonus, "stealthBonus") \
    INT(InitBonus, m_initBonus, "initBonus") \
    INT(Fire, m_fire, "fire") \
    INT(Plasma, m_plasma, "plasma") \
    INT(Rad, m_rad, "rad") \
    INT(Poison, m_poison, "poison") \
    INT(Bleed, m_bleed, "bleed") \
    INT(FireRes, m_fireRes, "fireRes") \
    INT(PlasmaRes, m_plasmaRes, "plasmaRes") \
    INT(RadRes, m_radRes, "radRes") \
    INT(PoisonRes, m_poisonRes, "poisonRes") \
    INT(BleedRes, m_bleedRes, "bleedRes") \
    INT(Stunned, m_stunned, "stunned") \
    INT(Pinned, m_pinned, "pinned") \
    INT(AttQuickness, m_attQuickness, "attQuickness") \
    INT(AttStrength, m_attStrength, "attStrength") \
    INT(AttFortitude, m_attFortitude, "attFortitude") \
    INT(AttWisdom, m_attWisdom, "attWisdom") \
    INT(AttCharisma, m_attCharisma, "attCharisma") \
    INT(AttResilience, m_attResilience, "attResilience") \
    INT(PenBonus, m_penBonus, "penBonus") \
    INT(HardBonus, m_hardBonus, "hardBonus") \
    INT(PurgeChance, m_purgeChance, "purgeChance") \
    INT(MaintPointAvoid, m_maintPointAvoid, "maintPointAvoid") \
    INT(CraftAttackBonus, m_craftAttackBonus, "craftAttackBonus") \
    INT(CraftDefenseBonus, m_craftDefenseBonus, "craftDefenseBonus")

// Every column of an Effect row in table order.
#define KVE_EFFECT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(EffectType, m_effectType, "effectType") \
    KVE_EFFECT_SUMMED_COLUMNS(INT) \
    INT(MoraleCode, m_moraleCode, "moraleCode") \
    TEXT(EffectName, m_effectName, "effectName") \
    TEXT(EffectDesc, m_effectDesc, "effectDesc") \
    TEXT(PngPath, m_pngPath, "pngPath")

// One Effect row of the static data: bonuses, damage kinds, resistances and
// conditions that equipment, traits and talents put on a crew member.
class KVEEffectModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEEffectModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_EFFECT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
