/*
 * Works out and words the initiative a talent costs, and holds the weapon and object that a fight
 * attaches to it. isWeaponBased settles how cooldown is read: as the cost itself, or as a
 * multiplier of the weapon's initiative. The amount and its wording branch on cooldown separately,
 * so a change to the multiplier rule has to be made in both.
 */
#include "models/crew/KVETalentModel.h"

#include "base/SGString.h"
#include "models/KVEModelText.h"
#include "models/crew/KVECrewText.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVEWeaponModel.h"

KVETalentModel::~KVETalentModel()
{
    // Storing null gives back the reference that the setter took. The type is spelled out because
    // it cannot be deduced from nullptr.
    retainMember<KVEWeaponModel>(m_combatWeapon, nullptr);
    retainMember<sg::SGObject>(m_combatObject, nullptr);
}

void KVETalentModel::setCombatWeapon(KVEWeaponModel* weapon) { retainMember(m_combatWeapon, weapon); }

void KVETalentModel::setCombatObject(sg::SGObject* object) { retainMember(m_combatObject, object); }

namespace {

// The cooldown that reads as one and a half times the weapon's initiative.
constexpr int kOneAndAHalf = 3;

// The cast drops the fraction: an initiative of 5 gives 7.5 and so 7.
int oneAndAHalfTimes(int initScore) { return static_cast<int>(static_cast<float>(initScore) * 1.5f); }

}  // namespace

bool KVETalentModel::isWeaponBased() const
{
    // Both parts must hold: a melee talent aimed at another target type costs its plain cooldown.
    return m_targetType == "ENEMY_CREW" && (m_skillType == "SKILLS_HEAVY_FIREARMS" ||
                                            m_skillType == "SKILLS_LIGHT_FIREARMS" || m_skillType == "SKILLS_MELEE");
}

int KVETalentModel::getInitiativeCost(const KVEWeaponModel* weapon) const
{
    if (!isWeaponBased()) {
        return m_cooldown;
    }
    // From here on the weapon is read, so it must not be null; other talents have already returned
    // without touching it.
    const int initScore = weapon->getInitScore();
    // Cooldown 3 is the exception among the multipliers. With an initiative of 5, cooldown 2 costs
    // 10, cooldown 3 costs 7 and cooldown 4 costs 20.
    return m_cooldown == kOneAndAHalf ? oneAndAHalfTimes(initScore) : m_cooldown * initScore;
}

std::string KVETalentModel::getInitiativeCostText(const KVEWeaponModel* weapon, bool shortForm) const
{
    const bool weaponBased = isWeaponBased();
    // A weapon-based talent with cooldown 0 is worded as a flat cost too, which agrees with
    // getInitiativeCost: 0 times the weapon's initiative is 0.
    if (!weaponBased || m_cooldown < 1) {
        return shortForm ? kveFormatText("%d Initiative", m_cooldown)
                         : kveFormatText("Costs %d Initiative to use", m_cooldown);
    }
    if (m_cooldown > 3) {
        // Charged as a multiple of the weapon's initiative: the text says so,
        // with the total the use takes.
        if (shortForm) {
            return kveFormatText("%dX Weapon's Initiative", m_cooldown);
        }
        return weapon != nullptr ? kveFormatText("Costs %dX Weapon's Initiative to use (%d Total)", m_cooldown,
                                                 getInitiativeCost(weapon))
                                 : kveFormatText("Costs %dX Weapon's Initiative to use (No Valid Weapon)", m_cooldown);
    }
    switch (m_cooldown) {
    case 1:
        if (shortForm) {
            return "Weapon's Initiative";
        }
        return weapon != nullptr ? kveFormatText("Costs Weapon's Initiative to use (%d Total)", weapon->getInitScore())
                                 : "Costs Weapon's Initiative to use (No Valid Weapon)";
    case 2:
        if (shortForm) {
            return "2X Weapon's Initiative";
        }
        return weapon != nullptr
                   ? kveFormatText("Costs 2X Weapon's Initiative to use (%d Total)", 2 * weapon->getInitScore())
                   : "Costs 2X Weapon's Initiative to use (No Valid Weapon)";
    // Just cooldown 3 gets here, as values below 1 and above 3 have returned earlier.
    default:
        if (shortForm) {
            return "1.5X Weapon's Initiative";
        }
        return weapon != nullptr ? kveFormatText("Costs 1.5X Weapon's Initiative to use (%d Total)",
                                            oneAndAHalfTimes(weapon->getInitScore()))
                                 : "Costs 1.5X Weapon's Initiative to use (No Valid Weapon)";
    }
}

const char* KVETalentModel::getButtonImageName() const
{
    return sg::SGString::createWithFormat("%s_normal.png", m_pngPath.c_str())->getCString();
}
