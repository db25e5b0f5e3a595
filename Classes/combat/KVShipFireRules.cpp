/*
 * Works out one ship weapon shot from plain figures: dice for each side, their successes, the hit,
 * and the hull and component damage. The two pool builders feed rollShipPool, whose counts fit the
 * tally that scaleShipShot weighs and shipShotHits judges. Nothing is stored between calls, but
 * the rolling functions draw random numbers, so their call order decides which draw goes where.
 */
#include "combat/KVShipFireRules.h"

#include <algorithm>

#include "combat/KVShipCombatRules.h"
#include "rules/KVRandom.h"

namespace {

constexpr int kDogfightOrder = 8;

float bonusFactor(int percent) { return static_cast<float>(percent) / 100.0f + 1.0f; }

// The product is cut toward zero, not rounded: 7 dice at +25 percent give 8.75 and so 8 dice.
int raised(int dice, float factor) { return static_cast<int>(static_cast<float>(dice) * factor); }

}  // namespace

ShipDicePool shipAttackPool(const ShipShotAttacker& attacker, int defenderEngine, const ShipShotWeapon& weapon,
                            int combatRange)
{
    const bool far = combatRange > 3;
    const int gunnery =
        shipSkillRating(attacker.gunneryJob, attacker.gunneryBonus, attacker.gunneryComponents);
    // Equal counts as reached: job 3 and bonus 1 against components of 5 drop tactics, while job 3
    // and bonus 2 keep it.
    const bool belowGuns = attacker.gunneryJob + attacker.gunneryBonus < attacker.gunneryComponents;
    const int tactics = belowGuns ? 0 : attacker.tacticsJob + attacker.tacticsBonus;
    const float factor = bonusFactor(attacker.attackBonus +
                                     shipAttackEngineBonus(shipEngineRatio(attacker.engine, defenderEngine)) +
                                     shipAttackRangeBonus(weapon.range, combatRange));
    ShipDicePool pool;
    pool.strong = raised((far ? attacker.navigation : attacker.pilot) + weapon.accuracy + attacker.engine, factor);
    pool.standard = raised(gunnery + tactics, factor);
    return pool;
}

ShipDicePool shipDefencePool(const ShipShotDefender& defender, int attackerEngine, const ShipShotWeapon& weapon,
                             int combatRange)
{
    const float factor = bonusFactor(defender.defensiveBonus +
                                     shipDefenceEngineBonus(shipEngineRatio(defender.engine, attackerEngine)) +
                                     shipDefenceRangeBonus(weapon.range, combatRange));
    ShipDicePool pool;
    pool.strong = raised(std::max(defender.pilot, defender.electronics) + defender.engine, factor);
    pool.standard =
        raised(std::min(defender.pilot, defender.electronics) + defender.commandJob + defender.commandBonus, factor);
    return pool;
}

int rollShipPool(const ShipDicePool& pool)
{
    // Held in a local because C++ leaves the order of the operands of + open; rolling both in one
    // expression could swap the draws.
    const int strong = countStrongDiceSuccesses(pool.strong);
    return strong + countStandardDiceSuccesses(pool.standard);
}

ShipShotTally scaleShipShot(ShipShotTally tally, double combatScale, bool playerFires)
{
    // Only the enemy's count is scaled and cut to a whole: 5 successes at a scale of 0.5 become 2.
    if (playerFires) {
        tally.defence = static_cast<int>(tally.defence * combatScale);
    } else {
        tally.attack = static_cast<int>(tally.attack * combatScale);
    }
    return tally;
}

bool shipShotHits(const ShipShotTally& tally, bool winTies)
{
    return tally.attack > tally.defence || (tally.attack == tally.defence && winTies);
}

bool shipWeaponInterceptable(int weaponType)
{
    return weaponType == kShipWeaponMissileSystem || weaponType == kShipWeaponTorpedo;
}

int pickShipInterceptor(const std::vector<ShipInterceptorCandidate>& craft)
{
    for (size_t i = 0; i < craft.size(); ++i) {
        if (craft[i].flightOrder == kDogfightOrder && !craft[i].hasIntercepted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool shipShotCritical(int percentDraw, int critBonus, int critChance) { return percentDraw < critBonus + critChance; }

int rollShipWeaponBase(int damage, int damageDice, float multiplier)
{
    // The die's size is cut to a whole before the draw, the sum only at the end: damage 5, dice 6
    // and multiplier 1.5 roll a 9-sided die, and a 4 gives 7.5 + 4, so 11.
    const int roll = rollDie(raised(damageDice, multiplier));
    return static_cast<int>(static_cast<float>(damage) * multiplier + static_cast<float>(roll));
}

ShipHitDamage rollShipHitDamage(const ShipHitInput& in)
{
    ShipHitDamage out;
    out.soak = shipSoakShare(in.armor, kShipArmorFactor, in.armorEffectBonus);
    out.afterArmor = shipDamageAfterSoak(in.raw, out.soak);
    out.hull = out.afterArmor;
    // Components start from the raw damage, so armour spares only the hull. With raw 20, radiation
    // 7 and void 5, they pool 20 + 14 = 34, then 34 + 7.5 cut to 41; the hull gains 2 and 2.
    out.component = in.raw;
    const int rad = rollShipWeaponDamage(in.radDamage, in.radResistance, in.deflection);
    if (rad > 0) {
        out.hull += rad / 3;
        out.component = in.raw + 2 * rad;
    }
    // Sits between radiation and void on purpose of order: the multiplier covers raw and radiation
    // damage, but not void, and leaves the hull figure alone.
    if (in.critical) {
        out.component = static_cast<int>(static_cast<float>(out.component) * shipCriticalMultiplier(in.ap));
    }
    const int voidDamage = rollShipWeaponDamage(in.voidDamage, in.voidResistance, in.deflection);
    if (voidDamage > 0) {
        out.hull += voidDamage / 2;
        out.component = static_cast<int>(1.5f * static_cast<float>(voidDamage) + static_cast<float>(out.component));
    }
    return out;
}

int pickCripplingEffect(const std::array<int, 3>& candidates, const std::array<bool, 3>& active)
{
    // Only this coin and the final pick draw a random number; the branches between them are
    // settled by the flags alone.
    if (!active[0] && !active[1]) {
        return (nextRandomValue() & 1) == 0 ? candidates[0] : candidates[1];
    }
    if (!active[0]) {
        return candidates[0];
    }
    if (!active[1]) {
        return candidates[1];
    }
    if (!active[2]) {
        return candidates[2];
    }
    return candidates[static_cast<size_t>(nextRandomValue() % 3)];
}
