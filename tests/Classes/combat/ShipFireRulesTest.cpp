/*
 * Follows one ship's shot through its rules: the dice pools of both sides, the roll, the scaled
 * successes, interception, the critical draw, base damage, the split between hull and components,
 * and the crippling effect. Each stage is tested alone with plain inputs, so a failure points at
 * one rule. Stages that use chance are run from a known random state. Replaying the same seed
 * gives the expected value, and reading the state afterwards shows how many draws were used.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "combat/KVShipFireRules.h"
#include "rules/KVRandom.h"

namespace {

// Names the attacker's values in one call so that a table row stays short. The officers' tactics
// bonus is fixed at 1.
ShipShotAttacker attackerOf(int pilot, int navigation, int gunneryJob, int gunneryBonus, int gunneryComponents,
                            int tactics, int engine, int attackBonus)
{
    ShipShotAttacker a;
    a.pilot = pilot;
    a.navigation = navigation;
    a.gunneryJob = gunneryJob;
    a.gunneryBonus = gunneryBonus;
    a.gunneryComponents = gunneryComponents;
    a.tacticsJob = tactics;
    a.tacticsBonus = 1;
    a.engine = engine;
    a.attackBonus = attackBonus;
    return a;
}

TEST(ShipFireRules, TheAttackersDiceFollowRangeGunneryAndBonuses)
{
    struct Case {
        const char* name;
        ShipShotAttacker attacker;
        int defenderEngine;
        int weaponRange;
        int combatRange;
        int strong;
        int standard;
    };
    // Accuracy 2 throughout; tactics is 2 from the job and 1 from officers.
    const Case cases[] = {
        {"near: piloting; below the components' gunnery, no tactics; +25 % at the weapon's range",
         attackerOf(4, 9, 3, 1, 10, 2, 3, 0), 3, 2, 2, 11, 5},
        {"far: navigation instead of piloting", attackerOf(4, 9, 3, 1, 10, 2, 3, 0), 3, 5, 5, 17, 5},
        {"a crew that reaches its components adds tactics; +15 % effects, +10 % beyond a short weapon",
         attackerOf(4, 9, 6, 4, 10, 2, 3, 15), 3, 2, 4, 17, 21},
        {"three times the enemy's engines: +35 %; a long weapon off its range gains nothing",
         attackerOf(4, 9, 3, 1, 10, 2, 6, 0), 2, 5, 3, 16, 5},
        {"effects below 0 cut the dice", attackerOf(4, 9, 3, 1, 10, 2, 3, -50), 3, 1, 1, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShipShotWeapon weapon;
        weapon.range = c.weaponRange;
        weapon.accuracy = 2;
        const ShipDicePool pool = shipAttackPool(c.attacker, c.defenderEngine, weapon, c.combatRange);
        EXPECT_EQ(pool.strong, c.strong);
        EXPECT_EQ(pool.standard, c.standard);
    }
}

TEST(ShipFireRules, TheDefendersDiceTakeTheBetterAndTheLesserOfPilotingAndElectronics)
{
    struct Case {
        const char* name;
        int pilot;
        int electronics;
        int engine;
        int defensiveBonus;
        int attackerEngine;
        int weaponRange;
        int combatRange;
        int strong;
        int standard;
    };
    // Command is 2 from the job and 1 from officers.
    const Case cases[] = {
        {"at the weapon's range: no bonus", 3, 7, 2, 0, 2, 3, 3, 9, 6},
        {"piloting the better", 7, 3, 2, 0, 2, 3, 3, 9, 6},
        {"beyond the weapon's range: +15 %", 3, 7, 2, 0, 2, 3, 5, 10, 6},
        {"twice the enemy's engines +22 %, within the range +10 %, effects -2 %", 3, 7, 4, -2, 2, 3, 1, 14, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShipShotDefender defender;
        defender.pilot = c.pilot;
        defender.electronics = c.electronics;
        defender.commandJob = 2;
        defender.commandBonus = 1;
        defender.engine = c.engine;
        defender.defensiveBonus = c.defensiveBonus;
        ShipShotWeapon weapon;
        weapon.range = c.weaponRange;
        const ShipDicePool pool = shipDefencePool(defender, c.attackerEngine, weapon, c.combatRange);
        EXPECT_EQ(pool.strong, c.strong);
        EXPECT_EQ(pool.standard, c.standard);
    }
}

TEST(ShipFireRules, APoolRollsItsStrongDiceBeforeItsStandardDice)
{
    // The expected sum is rolled by hand, strong dice first. The pool then starts from the same
    // seed and must reach the same sum and the same final state, so swapping the two rolls or
    // adding a draw can break the test.
    setRandomState(4242);
    const int strong = countStrongDiceSuccesses(6);
    const int standard = countStandardDiceSuccesses(4);
    const uint32_t after = getRandomState();
    setRandomState(4242);
    EXPECT_EQ(rollShipPool({6, 4}), strong + standard);
    EXPECT_EQ(getRandomState(), after);
    setRandomState(4242);
    EXPECT_EQ(rollShipPool({0, 0}), 0);
    EXPECT_EQ(getRandomState(), 4242u) << "an empty pool draws nothing";
}

TEST(ShipFireRules, TheScaleWeighsOnTheEnemysSuccessesAndDecidesTheHit)
{
    struct Case {
        const char* name;
        int attack;
        int defence;
        double scale;
        bool playerFires;
        bool winTies;
        int scaledAttack;
        int scaledDefence;
        bool hits;
    };
    // The scale touches only the enemy's side, whoever fires, and drops the fraction: 5 x 1.5
    // gives 7 and 5 x 0.5 gives 2. The player's own count stays as rolled. The comparison comes
    // after scaling, so an even 5 to 5 misses when the player fires and hits when the enemy does.
    const Case cases[] = {
        {"the player fires: the enemy's defence grows", 5, 5, 1.5, true, false, 5, 7, false},
        {"the enemy fires: its attack grows", 5, 5, 1.5, false, false, 7, 5, true},
        {"a light scale against the enemy's defence", 3, 5, 0.5, true, false, 3, 2, true},
        {"a tie misses", 4, 4, 1.0, true, false, 4, 4, false},
        {"a tie hits with a weapon that wins ties", 4, 4, 1.0, true, true, 4, 4, true},
        {"fewer successes miss even when ties win", 3, 4, 1.0, false, true, 3, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShipShotTally tally = scaleShipShot({c.attack, c.defence}, c.scale, c.playerFires);
        EXPECT_EQ(tally.attack, c.scaledAttack);
        EXPECT_EQ(tally.defence, c.scaledDefence);
        EXPECT_EQ(shipShotHits(tally, c.winTies), c.hits);
    }
}

TEST(ShipFireRules, OnlyMissilesAndTorpedoesMeetTheFirstFreeDogfighter)
{
    // Running through 0 to 9 also proves that the types on both sides of 6 and 7 are refused.
    for (int type = 0; type <= 9; ++type) {
        EXPECT_EQ(shipWeaponInterceptable(type), type == 6 || type == 7) << "weapon type " << type;
    }
    struct Case {
        const char* name;
        std::vector<ShipInterceptorCandidate> craft;
        int picked;
    };
    // Each craft is its order, where 8 is the dogfight, and whether it has already intercepted.
    // The result is an index into the list, or -1 when no craft qualifies; in the third row, index
    // 0 is used up and index 1 has another order, so 2 is picked.
    const Case cases[] = {
        {"no craft launched", {}, -1},
        {"none on a dogfight order", {{4, false}, {6, false}}, -1},
        {"the first dogfighter that has not intercepted yet", {{8, true}, {4, false}, {8, false}, {8, false}}, 2},
        {"every dogfighter has intercepted", {{8, true}, {8, true}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pickShipInterceptor(c.craft), c.picked);
    }
}

TEST(ShipFireRules, ACriticalNeedsADrawBelowBothChances)
{
    // The two chances are added and the draw must be strictly below the sum: 9 is under 5 + 5, 10
    // is not. A negative chance lowers the sum without ruling out a critical, since -5 + 7 = 2
    // still lets a draw of 1 through.
    EXPECT_TRUE(shipShotCritical(9, 5, 5));
    EXPECT_FALSE(shipShotCritical(10, 5, 5));
    EXPECT_FALSE(shipShotCritical(1, 0, 0));
    EXPECT_TRUE(shipShotCritical(1, -5, 7));
}

TEST(ShipFireRules, TheWeaponsBaseDamageRaisesDamageAndDiceByTheMultiplier)
{
    setRandomState(77);
    // The multiplier is applied to the dice before rolling, so 6 x 1.5 becomes a single draw up to
    // 9. Rolling up to 6 and multiplying afterwards would give other values.
    const int roll = rollDie(9);
    setRandomState(77);
    EXPECT_EQ(rollShipWeaponBase(10, 6, 1.5f), 15 + roll) << "9 dice after the multiplier";
    setRandomState(77);
    // 10 x 1.25 is 12.5, and the fraction is dropped.
    EXPECT_EQ(rollShipWeaponBase(10, 0, 1.25f), 12) << "without dice";
    EXPECT_EQ(getRandomState(), 77u) << "no dice, no draw";
}

TEST(ShipFireRules, AHitAddsRadiationAndVoidToTheHullAndWeighsTheComponentsDamage)
{
    struct Case {
        const char* name;
        int radDamage;
        int radResistance;
        int voidDamage;
        int voidResistance;
        bool critical;
        int ap;
        int hull;
        int component;
    };
    // 100 raw against armour 10: 62 after armour (37 % soaked). A weapon of
    // one damage point always draws 1, so a negative resistance fixes what
    // gets through.
    const Case cases[] = {
        {"armour alone", 0, 0, 0, 0, false, 2, 62, 100},
        {"a critical hit of a heavy weapon", 0, 0, 0, 0, true, 4, 62, 275},
        {"radiation resisted in full", 1, 5, 0, 0, false, 2, 62, 100},
        {"10 radiation: a third to the hull, twice to the components", 1, -9, 0, 0, false, 2, 65, 120},
        {"6 void: half to the hull, one and a half to the components", 0, 0, 1, -5, false, 2, 65, 109},
        {"both with a critical: the multiplier falls between radiation and void", 1, -9, 1, -5, true, 3, 68, 249},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh input for each row keeps one row's values from reaching the next.
        ShipHitInput in;
        in.raw = 100;
        in.armor = 10;
        in.radDamage = c.radDamage;
        in.radResistance = c.radResistance;
        in.voidDamage = c.voidDamage;
        in.voidResistance = c.voidResistance;
        in.critical = c.critical;
        in.ap = c.ap;
        const ShipHitDamage damage = rollShipHitDamage(in);
        EXPECT_EQ(damage.afterArmor, 62);
        EXPECT_EQ(static_cast<int>(damage.soak * 100.0f), 37);
        EXPECT_EQ(damage.hull, c.hull);
        EXPECT_EQ(damage.component, c.component);
    }
}

TEST(ShipFireRules, ACripplingHitLaysAnEffectNotYetActive)
{
    const std::array<int, 3> effects = {11, 12, 13};
    struct Case {
        const char* name;
        std::array<bool, 3> active;
        int chosen;  // 0 when drawn
    };
    // The third effect is chosen outright only when the first two are active and it is not. With
    // exactly one of the first two active, the other is taken whatever the third is.
    const Case cases[] = {
        {"the first two free: a coin between them", {false, false, false}, 0},
        {"the first active", {true, false, false}, 12},
        {"the second active", {false, true, true}, 11},
        {"the first two active", {true, true, false}, 13},
        {"all three active: a draw of the three", {true, true, true}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRandomState(901);
        const int chosen = pickCripplingEffect(effects, c.active);
        if (c.chosen != 0) {
            EXPECT_EQ(chosen, c.chosen);
            EXPECT_EQ(getRandomState(), 901u) << "a settled choice draws nothing";
            // Only rows settled by chance go on to replay the draw.
            continue;
        }
        // Going back to the seed makes the next value the one the choice must have used.
        setRandomState(901);
        const int value = nextRandomValue();
        // Among the two drawn rows, a free first effect marks the coin flip; otherwise all three
        // are active.
        const bool coin = !c.active[0];
        // An even value takes the first effect and an odd one the second; the draw of three uses
        // the remainder by 3.
        EXPECT_EQ(chosen, coin ? effects[(value & 1) == 0 ? 0 : 1] : effects[static_cast<size_t>(value % 3)]);
    }
}

}  // namespace
