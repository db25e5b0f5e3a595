/*
 * Words a weapon's stats for display and derives its slot, range kind and accuracy attribute from
 * the weapon type. An _id of -1 stands for a missing weapon, for which the texts are empty.
 */
#include "models/crew/KVEWeaponModel.h"

#include "models/crew/KVECrewText.h"

bool KVEWeaponModel::init()
{
    if (!KVEWeaponModelBase::init()) {
        return false;
    }
    m_disabled = false;
    m_ownedCount = 1;
    m_forSale = false;
    return true;
}

namespace {

constexpr int kStrength = 1;
constexpr int kQuickness = 2;

const char* accuracyAttributeName(int attribute) { return attribute == kStrength ? "Strength" : "Quickness"; }

}  // namespace

std::string KVEWeaponModel::getSummaryText() const
{
    if (m_id == -1) {
        return "";
    }
    std::string text;
    if (m_accuracy > 0) {
        // Range is mentioned just for a shooting weapon with a positive accuracy; a blade shows
        // the bonus alone.
        text += isRanged() ? crewText("+%d Accuracy at up to %d Range, ", m_accuracy, m_range)
                           : crewText("+%d Accuracy, ", m_accuracy);
    } else if (m_accuracy < 0) {
        text += crewText("+%d Accuracy, ", m_accuracy);
    }
    if (m_parry != 0) {
        text += crewText("+%d Parry, ", m_parry);
    }
    if (m_autoBlock > 0) {
        text += crewText("+%d%% Auto-Block, ", m_autoBlock);
    }
    dropLastSeparator(text);
    return text;
}

std::string KVEWeaponModel::getUseText() const
{
    if (m_id == -1) {
        return "";
    }
    const char* attribute = accuracyAttributeName(getAccuracyAttribute());
    switch (m_weaponType) {
    case 2:
    case 4:
    case 5: return crewText("Uses %d Initiative; Accuracy from %s and Rifle Skill", m_initScore, attribute);
    case kBlade:
    case kSecondaryBlade: return crewText("Uses %d Initiative; Accuracy from %s and Blade Skill", m_initScore, attribute);
    // Kind 3 and any kind not listed above read as pistols here, although isPistol accepts kind 3
    // alone.
    default: return crewText("Uses %d Initiative; Accuracy from %s and Pistol Skill", m_initScore, attribute);
    }
}

std::string KVEWeaponModel::getDamageText() const
{
    // The range reads as a die of 1 to damageDice added to damage: damage 3 with damageDice 6
    // gives "4-9 Damage".
    return m_id == -1 ? "" : crewText("%d-%d Damage", m_damage + 1, m_damage + m_damageDice);
}

std::string KVEWeaponModel::getPiercingText() const
{
    return m_id == -1 ? "" : crewText("%d%% Piercing", m_penetration);
}

std::string KVEWeaponModel::getParryText() const { return m_id == -1 ? "" : crewText("+%d Parry", m_parry); }

std::string KVEWeaponModel::getAccuracyText() const
{
    return m_id == -1 ? "" : crewText("+%d Accuracy", m_accuracy);
}

// Kind 0, the value a fresh row starts with, counts as ranged.
bool KVEWeaponModel::isRanged() const { return m_weaponType != kBlade && m_weaponType != kSecondaryBlade; }

bool KVEWeaponModel::fitsWeaponSlot(int slot) const
{
    if (slot == 1) {
        return m_weaponType != kSecondaryBlade;
    }
    if (slot == 2) {
        return m_weaponType == kSecondaryBlade;
    }
    return false;
}

bool KVEWeaponModel::isPistol() const { return m_weaponType == kPistol; }

int KVEWeaponModel::getAccuracyAttribute() const
{
    switch (m_weaponType) {
    // Mass matters for this kind alone: a blade with mass 0 uses Strength, any other mass
    // Quickness. The secondary blade takes the default, Quickness, whatever its mass.
    case kBlade: return m_mass != 0 ? kQuickness : kStrength;
    // Kind 4 shares the rifle skill with these two but is driven by Quickness.
    case 2:
    case 5: return kStrength;
    default: return kQuickness;
    }
}
