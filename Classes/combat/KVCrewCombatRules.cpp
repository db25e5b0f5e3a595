/*
 * Works out the numbers of a crew fight: the order of turns, gear levels, dice pools, damage and
 * the odds after a defeat. An attack first gets its pools, whose strong, standard and bonus values
 * for each side have the form the success roll takes. No state is kept here; spending initiative
 * is the one step that changes a character, while the rest read models or plain numbers and some
 * draw at random.
 */
#include "combat/KVCrewCombatRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "rules/KVRandom.h"

// Higher initiative sorts first and resilience breaks ties. Two combatants equal in both give
// false either way round, which a standard sort requires of its comparison.
bool compareCombatInitiative(const KVEGameCharacterModel* a, const KVEGameCharacterModel* b)
{
    if (a->getInitScore() != b->getInitScore()) {
        return a->getInitScore() > b->getInitScore();
    }
    return a->getAttResilience() > b->getAttResilience();
}

// The stored score never goes below 0; how far the cost overshot survives only in the capped flag.
// A score that covers the cost leaves that flag as it was. The full cost is returned even when the
// score could not pay it.
int spendCombatInitiative(KVEGameCharacterModel* combatant, int cost)
{
    const int left = combatant->getInitScore() - cost;
    if (left <= kInitiativePenaltyDepth) {
        combatant->setInitScore(0);
        combatant->setInitiativeCapped(true);
    } else if (left < 0) {
        combatant->setInitScore(0);
        combatant->setInitiativeCapped(false);
    } else {
        combatant->setInitScore(left);
    }
    return cost;
}

int crewCombatChallengeLevel(int turn, double hostileIndex)
{
    if (hostileIndex <= 0.0) {
        return 1;
    }
    // The number of turns per level: a hostile index of 5 gives 100, so turn 250 is ceil(2.5) =
    // level 3. The check above also keeps this from dividing by 0.
    const double span = 500.0 / hostileIndex;
    return std::max(1, static_cast<int>(std::ceil(static_cast<double>(turn) / span)));
}

int enemyCrewGearLevel(bool hasEnemyShip, int challengeLevel, int bestLockerWeaponId)
{
    if (!hasEnemyShip) {
        // Without a ship the level follows the challenge, cut to a whole number: 9 gives 4, 2
        // gives 0, and from 14 on it stays at 6.
        return std::min(6, static_cast<int>(challengeLevel / 2.25));
    }
    return std::max(1, bestLockerWeaponId);
}

int playerCrewGearLevel(int bestLockerWeaponId) { return std::max(0, bestLockerWeaponId); }

float crewFigureFactor(int characterKind, int crewSkinId)
{
    if (characterKind == 3 || characterKind == 4 || characterKind == 7) {
        return 0.32f;
    }
    if (characterKind == KVEGameCharacterModel::kMachine) {
        return 0.42f;
    }
    // Only the last three digits of the skin count: 1100 gives 0.5, 1101 gives 0.46.
    return crewSkinId % 1000 > 100 ? 0.46f : 0.5f;
}

int crewStunLevel(int stunned)
{
    if (stunned <= 0) {
        return 0;
    }
    if (stunned >= 100) {
        return 100;
    }
    if (stunned >= 75) {
        return 75;
    }
    // Stun is rounded down to a step of 25, except that 1 to 24 is raised to 25 so that a slight
    // stun still shows.
    return stunned >= 50 ? 50 : 25;
}

// At spirit 39 a draw below 26 breaks morale, at spirit 10 a draw below 55; from 40 up it holds
// whatever the draw.
bool crewMoraleBreaks(int spirit, int draw) { return spirit < 40 && draw < 65 - spirit; }

CrewSlotRange crewClippedRange(int lo, int hi, int count)
{
    const int empty = 4 - count;
    if (empty > 0) {
        // This is count - 1, the last filled slot. With two fighters a range of 2..3 becomes 1..1;
        // with none both ends become -1, so callers must expect an empty target.
        hi = std::min(hi, 3 - empty);
        lo = std::min(lo, hi);
    }
    return CrewSlotRange{lo, hi};
}

int rollCrewDamageReduction(int base, int amount, int percent, bool halved)
{
    const int total = static_cast<int>(static_cast<float>(amount) * (static_cast<float>(percent) / 100.0f + 1.0f));
    const int half = total / 2;
    // Halving cuts the base and drops the guaranteed half, leaving only the rolled part. Amount 20
    // at 50 percent makes total 30 and half 15: halved gives base / 2 plus 1 to 15.
    if (halved) {
        return base / 2 + (half > 0 ? randomBelow(half) + 1 : 0);
    }
    const int roll = half > 0 ? randomBelow(half) + 1 : 0;
    // The roll is capped at a quarter of the total: with total 30 the result is base plus 16 to
    // 22, and every roll of 7 or more gives the top value.
    return half + std::min(roll, total / 4) + base;
}

// Resistance takes off its half for certain and up to as much again by a roll, while resilience
// helps only by a roll. Resilience 10 and resistance 8 take off 6 to 13. A half of 0 skips its
// draw, and damage never falls below 0.
int rollCrewElementDamage(int amount, int resilience, int resistance)
{
    const int rolled = rollHalfToFull(amount);
    const int resilienceHalf = resilience / 2;
    const int fromResilience = resilienceHalf > 0 ? randomBelow(resilienceHalf) + 1 : 0;
    const int resistanceHalf = resistance / 2;
    const int fromResistance = resistanceHalf > 0 ? randomBelow(resistanceHalf) + 1 : 0;
    return std::max(rolled - (resistanceHalf + fromResistance + fromResilience), 0);
}

int crewPierceThreshold(int deflection, int pierce)
{
    // Deflection above twice the pierce adds a flat 25: 21 against 10 gives 36, while 20 against
    // 10 gives just 10. The result can be negative when pierce is the greater.
    return deflection - pierce + (deflection > 2 * pierce ? 25 : 0);
}

std::string crewBonusText(int bonus)
{
    if (bonus == 0) {
        return "";
    }
    char text[32];
    // The bonus is shown as a share of the normal value: 5 gives x[105%] and -95 gives x[05%].
    std::snprintf(text, sizeof text, "x[%02d%%]", bonus + 100);
    return text;
}

namespace {

// A weapon slot holds a weapon (a missing row reads as _id -1 or is null).
bool crewHoldsWeapon(const KVEWeaponModel* weapon) { return weapon != nullptr && weapon->getId() > 0; }

int crewParry(const KVEWeaponModel* weapon) { return crewHoldsWeapon(weapon) ? weapon->getParry() : 0; }

// A slot counts as ranged unless it holds a blade: an empty slot is a weapon of
// type 0, so a hand without a blade lends no Melee skill to the defence.
bool crewSlotRanged(const KVEWeaponModel* weapon) { return weapon == nullptr || weapon->isRanged(); }

}  // namespace

// Attacker, defender and talent must not be null; weapon, armor and effects may be, and then add
// nothing. A blade takes the first branch and returns there, anything else falls through to the
// ranged pools.
CrewAttackPools crewAttackPools(const KVEGameCharacterModel* attacker, const KVETalentModel* talent,
                                const KVEWeaponModel* weapon, const KVEEffectModel* attackEffect,
                                const KVEGameCharacterModel* defender)
{
    CrewAttackPools pools;
    const KVEEffectModel* ours = attacker->getEffectTotal();
    const KVEEffectModel* theirs = defender->getEffectTotal();
    const KVEArmorModel* armor = defender->getArmor();
    const int armorDodge = armor != nullptr ? armor->getDodge() : 0;
    const bool stealthArmor = armorDodge < 0;
    // A negative armor dodge marks stealth armor, and its size caps how much of the stealth skill
    // counts: -3 with a skill of 5 gives 3, with a skill of 2 gives 2.
    const int dodge = stealthArmor ? std::min(defender->getSkillByKey("SKILLS_STEALTH"), -armorDodge) : armorDodge;
    const int accuracy = talent->getTalentAccuracy() + (weapon != nullptr ? weapon->getAccuracy() : 0);
    // A grenade is thrown without a weapon: it is met as a ranged attack.
    const bool ranged = weapon == nullptr || weapon->isRanged();
    pools.attackStandard = weapon != nullptr ? attacker->getWeaponAttribute(weapon) / 2 : 0;
    if (!ranged) {
        pools.attackBonus = (attackEffect != nullptr ? attackEffect->getAttackBonus() : 0) +
                            (ours != nullptr ? ours->getAttackBonus() : 0);
        pools.attackStrong = attacker->getSkill(3) + accuracy;
        const KVEWeaponModel* first = defender->getWeapon1();
        const KVEWeaponModel* second = defender->getWeapon2();
        const bool bothRanged = crewSlotRanged(first) && crewSlotRanged(second);
        // Parry counts from both hands, but skill 3 only when at least one hand holds a blade.
        pools.defendStrong = crewParry(first) + crewParry(second) + (bothRanged ? 0 : defender->getSkill(3));
        int evasion = defender->getSkill(4);
        if (stealthArmor) {
            // Against a blade, stealth replaces skill 4 when it is higher and is not added to it;
            // ordinary armor dodge plays no part here, unlike in the ranged pools below.
            evasion = std::max(evasion, dodge);
        }
        pools.defendStandard = std::max(defender->getAttStrength(), defender->getAttQuickness()) / 2 + evasion;
        pools.defendBonus = theirs != nullptr ? theirs->getDefensiveBonus() : 0;
        return pools;
    }
    pools.attackBonus = (attackEffect != nullptr ? attackEffect->getRangedAttackBonus() : 0) +
                        (ours != nullptr ? ours->getRangedAttackBonus() : 0);
    pools.attackStrong = attacker->getSkillForTalent(talent) + accuracy;
    pools.defendStrong = defender->getSkill(4) + dodge;
    pools.defendStandard = std::max(defender->getAttWisdom(), defender->getAttQuickness()) / 2 +
                           std::max(defender->getSkill(5), defender->getSkill(6)) / 2;
    pools.defendBonus = theirs != nullptr ? theirs->getDodgeBonus() : 0;
    return pools;
}

int crewRollSuccesses(int strong, int standard, int bonus)
{
    const float multiplier = 1.0f + static_cast<float>(bonus) / 100.0f;
    const int strongHits = countStrongDiceSuccesses(strong);
    const int standardHits = countStandardDiceSuccesses(standard);
    // Strong hits are scaled and cut to a whole number before the standard ones are added, then
    // the sum is cut again. With bonus 50 and 3 hits of each, 4 + 4.5 gives 8, where a single cut
    // would give 9.
    return static_cast<int>(static_cast<float>(standardHits) * multiplier +
                            static_cast<float>(static_cast<int>(static_cast<float>(strongHits) * multiplier)));
}

int crewSurrenderCasualtyChance(int factionId, int rep, int rank, int edict)
{
    if (factionId == 50 || factionId == 51) {
        return 100;
    }
    // Factions 50 and 51 are settled before standing is looked at. A standing of -44 gives 75 and
    // -45 gives 100; rank or edict lowers the chance only from standing 0 upward.
    if (rep < 0) {
        return rep > -45 ? 75 : 100;
    }
    return rank > 0 || edict > 0 ? 50 : 75;
}

bool crewSparedDeathRoll(int defeatMode, int crewTypeId)
{
    // Crew type 1 is spared at defeat modes up to 1, type 2 only up to 0, and other types never.
    return (defeatMode <= 1 && crewTypeId == 1) || (defeatMode <= 0 && crewTypeId == 2);
}
