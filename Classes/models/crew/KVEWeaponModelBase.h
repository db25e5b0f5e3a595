#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Weapon row of the static data: a personal weapon. extra is a member
// that no read fills; it stays 0.
class KVEWeaponModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEWeaponModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(WeaponType, m_weaponType)
    KVE_MODEL_INT(Damage, m_damage)
    KVE_MODEL_INT(DamageDice, m_damageDice)
    KVE_MODEL_INT(Parry, m_parry)
    KVE_MODEL_INT(Penetration, m_penetration)
    KVE_MODEL_INT(InitScore, m_initScore)
    KVE_MODEL_INT(Range, m_range)
    KVE_MODEL_INT(Cost, m_cost)
    KVE_MODEL_INT(AutoBlock, m_autoBlock)
    KVE_MODEL_INT(Mass, m_mass)
    KVE_MODEL_TEXT(PngPath, m_pngPath)
    KVE_MODEL_TEXT(ProjectilePngPath, m_projectilePngPath)
    KVE_MODEL_INT(Sound2, m_sound2)
    KVE_MODEL_INT(GroupId, m_groupId)
    KVE_MODEL_INT(Sound, m_sound)
    KVE_MODEL_INT(Accuracy, m_accuracy)
    KVE_MODEL_INT(EffectId, m_effectId)
    KVE_MODEL_TEXT(WeaponName, m_weaponName)
    KVE_MODEL_INT(Level, m_level)
    KVE_MODEL_INT(Extra, m_extra)
};
