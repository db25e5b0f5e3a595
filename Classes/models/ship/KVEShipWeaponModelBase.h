#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The ShipWeapon columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_SHIP_WEAPON_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(WeaponType, m_weaponType, "weaponType") \
    INT(Damage, m_damage, "damage") \
    INT(DamageDice, m_damageDice, "damageDice") \
    INT(WinTies, m_winTies, "winTies") \
    INT(BaseToHitCraft, m_baseToHitCraft, "baseToHitCraft") \
    INT(Range, m_range, "range") \
    INT(AttackType, m_attackType, "attackType") \
    TEXT(PngPath, m_pngPath, "pngPath") \
    TEXT(HudPngPath, m_hudPngPath, "hudPngPath") \
    INT(Sound2, m_sound2, "sound2") \
    INT(Ap, m_ap, "ap") \
    INT(Sound, m_sound, "sound") \
    INT(Accuracy, m_accuracy, "accuracy") \
    INT(Priority, m_priority, "priority") \
    TEXT(WeaponName, m_weaponName, "weaponName") \
    INT(Level, m_level, "level") \
    INT(CritChance, m_critChance, "critChance") \
    INT(EffectChance, m_effectChance, "effectChance") \
    INT(RadDamage, m_radDamage, "radDamage") \
    INT(VoidDamage, m_voidDamage, "voidDamage")

// The columns of one ShipWeapon row of the static data: a ship weapon.
class KVEShipWeaponModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipWeaponModelBase)

    // Starts every integer column at 0 and every text at "".
    virtual bool init();

    KVE_SHIP_WEAPON_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
