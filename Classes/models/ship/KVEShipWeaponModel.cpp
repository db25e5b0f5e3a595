/*
 * Turns a weapon's columns into the texts shown for it and looks up its crippling effects by
 * attack type. The texts are built anew from the current columns on each call.
 */
#include "models/ship/KVEShipWeaponModel.h"

#include <algorithm>

#include "models/KVEModelText.h"

bool KVEShipWeaponModel::init()
{
    if (!KVEShipWeaponModelBase::init()) {
        return false;
    }
    m_hasFired = false;
    m_componentDamage = 0;
    m_combatRange = 0;
    return true;
}

std::string KVEShipWeaponModel::getRangeText() const
{
    // Only the ends of the band are limited: best 1 shows 1 - 2, best 5 shows 4 - 5.
    const int best = getRange();
    return kveFormatText("+%d Attack at Range: %d - %d (Best: %d)", getAccuracy(), std::max(best - 1, 1),
                         std::min(best + 1, 5), best);
}

std::string KVEShipWeaponModel::getFireCostText() const { return kveFormatText("%d RP to Fire", getAp()); }

std::string KVEShipWeaponModel::getDamageText() const
{
    // damageDice is the spread above the base damage, so 4 with 2 reads "4 to 6".
    std::string text = kveFormatText("Damage %d to %d", getDamage(), getDamage() + getDamageDice());
    if (getVoidDamage() > 0) {
        text += kveFormatText(" +%d Void Dmg", getVoidDamage());
    }
    if (getRadDamage() > 0) {
        text += kveFormatText(" +%d Radiation Dmg", getRadDamage());
    }
    return text + kveFormatText(", %d%% Critical, %d%% Cripple", getCritChance(), getEffectChance());
}

std::array<int, 3> KVEShipWeaponModel::getCripplingEffects() const
{
    // Row order is the attack type less one, so rows must not be reordered.
    static constexpr std::array<std::array<int, 3>, 7> kByAttackType = {{
        {24, 131, 16},
        {23, 129, 18},
        {17, 132, 26},
        {17, 130, 27},
        {23, 24, 25},
        {17, 24, 18},
        {17, 132, 27},
    }};
    const int attackType = getAttackType();
    // Checked before indexing: types 1 to 7 have a row, while 0 or 8 gives zeros.
    if (attackType < 1 || attackType > static_cast<int>(kByAttackType.size())) {
        return {0, 0, 0};
    }
    return kByAttackType[static_cast<size_t>(attackType - 1)];
}
