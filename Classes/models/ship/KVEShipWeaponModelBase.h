#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one ShipWeapon row of the static data: a ship weapon.
class KVEShipWeaponModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipWeaponModelBase)

    // Starts every integer column at 0 and every text at "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(WeaponType, m_weaponType)
    KVE_MODEL_INT(Damage, m_damage)
    KVE_MODEL_INT(DamageDice, m_damageDice)
    KVE_MODEL_INT(WinTies, m_winTies)
    KVE_MODEL_INT(BaseToHitCraft, m_baseToHitCraft)
    KVE_MODEL_INT(Range, m_range)
    KVE_MODEL_INT(AttackType, m_attackType)
    KVE_MODEL_TEXT(PngPath, m_pngPath)
    KVE_MODEL_TEXT(HudPngPath, m_hudPngPath)
    KVE_MODEL_INT(Sound2, m_sound2)
    KVE_MODEL_INT(Ap, m_ap)
    KVE_MODEL_INT(Sound, m_sound)
    KVE_MODEL_INT(Accuracy, m_accuracy)
    KVE_MODEL_INT(Priority, m_priority)
    KVE_MODEL_TEXT(WeaponName, m_weaponName)
    KVE_MODEL_INT(Level, m_level)
    KVE_MODEL_INT(CritChance, m_critChance)
    KVE_MODEL_INT(EffectChance, m_effectChance)
    KVE_MODEL_INT(RadDamage, m_radDamage)
    KVE_MODEL_INT(VoidDamage, m_voidDamage)
};
