/*
 * Checks the rules of hand-to-hand crew combat, from turn order, gear and morale to attack pools,
 * damage rolls, surrender and death. Characters, weapons, armour and talents are built in memory
 * with only the values a rule reads. Rules that roll dice are compared with the shared random
 * generator: a test seeds it, repeats the expected draws, seeds it again and calls the rule. Equal
 * end states then show that the rule made the same number of draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/KVCrewCombatRules.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "rules/KVRandom.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"

namespace {

// Builds a character with just the two values that the turn order compares; the initiative
// spending test uses it too.
KVEGameCharacterModel* combatant(int initScore, int resilience)
{
    KVEGameCharacterModel* c = KVEGameCharacterModel::create();
    c->setInitScore(initScore);
    c->setAttResilience(resilience);
    return c;
}

TEST(CrewCombatRules, InitiativeOrdersByPointsThenByResilience)
{
    struct Case {
        const char* name;
        int aPoints, aResilience, bPoints, bResilience;
        bool aFirst, bFirst;
    };
    // Each pair is compared both ways. Two equal combatants must give false in both directions,
    // because a sort needs a strict order and could misbehave if each came before the other.
    const Case cases[] = {
        {"more points first", 9, 1, 8, 30, true, false},
        {"a tie goes to Resilience", 8, 12, 8, 11, true, false},
        {"a tie the other way", 8, 11, 8, 12, false, true},
        {"equal in both is no order", 8, 12, 8, 12, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameCharacterModel* a = combatant(c.aPoints, c.aResilience);
        KVEGameCharacterModel* b = combatant(c.bPoints, c.bResilience);
        EXPECT_EQ(compareCombatInitiative(a, b), c.aFirst);
        EXPECT_EQ(compareCombatInitiative(b, a), c.bFirst);
    }
}

TEST(CrewCombatRules, InitiativeResilienceCountsItsEffectBonus)
{
    KVEGameCharacterModel* a = combatant(8, 10);
    KVEGameCharacterModel* b = combatant(8, 11);
    KVEEffectModel* boost = KVEEffectModel::create();
    // The bonus lifts 10 to 15, past the other's 11. On the bare attribute the result would be the
    // opposite.
    boost->setAttResilience(5);
    a->setEffectTotal(boost);
    EXPECT_TRUE(compareCombatInitiative(a, b)) << "the effective Resilience breaks the tie";
}

TEST(CrewCombatRules, SpendingOverTenSetsThePenaltyLessClearsIt)
{
    struct Case {
        const char* name;
        int points;
        bool penaltyBefore;
        int cost;
        int left;
        bool penaltyAfter;
    };
    // The points stop at 0, and the shortfall decides the penalty: 2 less 12 is 10 short and sets
    // it, while 2 less 11 is 9 short and clears it. When the points cover the cost the flag stays
    // as it was, as the case of 12 less 12 shows.
    const Case cases[] = {
        {"points left", 20, false, 12, 8, false},
        {"exactly spent", 12, true, 12, 0, true},
        {"two less twelve is -10", 2, false, 12, 0, true},
        {"two less eleven is -9", 2, true, 11, 0, false},
        {"nothing to spend", 0, false, 10, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameCharacterModel* model = combatant(c.points, 10);
        model->setInitiativeCapped(c.penaltyBefore);
        // The full cost is returned even when the character had fewer points than that.
        EXPECT_EQ(spendCombatInitiative(model, c.cost), c.cost);
        EXPECT_EQ(model->getInitScore(), c.left);
        EXPECT_EQ(model->getInitiativeCapped(), c.penaltyAfter);
    }
}

TEST(CrewCombatRules, GearLevelsComeFromTheLockersOrTheChallenge)
{
    EXPECT_EQ(enemyCrewGearLevel(false, 20, 0), 6) << "min(6, 20 / 2.25)";
    // 9 / 2.25 is exactly 4, below the cap of 6. Here the challenge sets the level, whereas with
    // the first argument true the last argument does, with a minimum of 1.
    EXPECT_EQ(enemyCrewGearLevel(false, 9, 0), 4);
    EXPECT_EQ(enemyCrewGearLevel(true, 20, 0), 1) << "a ship without lockers";
    EXPECT_EQ(enemyCrewGearLevel(true, 20, 5), 5);
    EXPECT_EQ(playerCrewGearLevel(0), 0);
    EXPECT_EQ(playerCrewGearLevel(3), 3);
    // The level starts at 1 even for a value of 0.
    EXPECT_EQ(crewCombatChallengeLevel(0, 1.0), 1);
    EXPECT_EQ(crewCombatChallengeLevel(501, 1.0), 2);
    EXPECT_EQ(crewCombatChallengeLevel(1000, 2.0), 4);
}

TEST(CrewCombatRules, FigureFactorsAndStunLevels)
{
    EXPECT_FLOAT_EQ(crewFigureFactor(3, 0), 0.32f);
    EXPECT_FLOAT_EQ(crewFigureFactor(7, 0), 0.32f);
    EXPECT_FLOAT_EQ(crewFigureFactor(5, 0), 0.42f);
    // The second argument has a strict limit: 1100 still gives the full 0.5 and 1101 the smaller
    // factor.
    EXPECT_FLOAT_EQ(crewFigureFactor(1, 1101), 0.46f);
    EXPECT_FLOAT_EQ(crewFigureFactor(1, 1100), 0.5f);
    // Stun falls to the quarter step below it, except that anything from 1 to 24 already counts as
    // 25, so even a slight stun has a level.
    const int stuns[][2] = {{0, 0}, {1, 25}, {49, 25}, {50, 50}, {74, 50}, {75, 75}, {99, 75}, {100, 100}, {150, 100}};
    for (const auto& stun : stuns) {
        EXPECT_EQ(crewStunLevel(stun[0]), stun[1]) << stun[0];
    }
}

TEST(CrewCombatRules, MoraleBreaksBelowFortyOnLowDraws)
{
    struct Case {
        int spirit;
        int lastBreakingDraw;  // 0: never breaks
    };
    // Below 40 the last breaking draw is 64 less the spirit: 39 gives 25 and 0 gives 64. At 40 the
    // chance drops straight to nothing instead of shrinking further.
    const Case cases[] = {{39, 25}, {0, 64}, {40, 0}, {80, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spirit);
        for (int draw = 1; draw <= 100; ++draw) {
            EXPECT_EQ(crewMoraleBreaks(c.spirit, draw), draw <= c.lastBreakingDraw) << draw;
        }
    }
}

TEST(CrewCombatRules, RangesClipToTheCombatantsLeft)
{
    struct Case {
        int lo, hi, count, expectedLo, expectedHi;
    };
    // The upper end is cut to the last slot, count less 1, and the lower end then follows it down.
    // With 2 left, slots 2-3 become 1-1, so an attack on the back slots still finds somebody.
    const Case cases[] = {
        {0, 3, 4, 0, 3}, {0, 3, 3, 0, 2}, {2, 3, 1, 0, 0}, {2, 3, 2, 1, 1}, {1, 2, 3, 1, 2}, {3, 3, 2, 1, 1},
    };
    for (const Case& c : cases) {
        const CrewSlotRange range = crewClippedRange(c.lo, c.hi, c.count);
        EXPECT_EQ(range.lo, c.expectedLo) << c.lo << "-" << c.hi << " of " << c.count;
        EXPECT_EQ(range.hi, c.expectedHi) << c.lo << "-" << c.hi << " of " << c.count;
    }
}

TEST(CrewCombatRules, PierceThresholdsAndBonusTexts)
{
    // 30 less 10 is 20, and the extra 25 applies because 30 is more than twice 10. At 20 against
    // 10, exactly twice, it does not, which leaves 10.
    EXPECT_EQ(crewPierceThreshold(30, 10), 45) << "deflection over twice the pierce is 25 harder";
    EXPECT_EQ(crewPierceThreshold(10, 30), -20);
    EXPECT_EQ(crewPierceThreshold(20, 10), 10);
    EXPECT_EQ(crewBonusText(0), "");
    EXPECT_EQ(crewBonusText(25), "x[125%]");
    // The percentage is padded to two digits, so 100 less 95 shows as 05.
    EXPECT_EQ(crewBonusText(-95), "x[05%]");
}

// The soak and elemental rolls against the generator's own draws, in the
// rule's order; a half of 0 draws nothing.
TEST(CrewCombatRules, SoakAndElementalRollsDrawInOrder)
{
    struct Soak {
        int a, v, b;
        bool pierced;
        int half;  // the armour's half share the draw is taken modulo
        int expectedBase;
        int cap;  // the most the draw adds when not pierced
    };
    // Unpierced, the first value counts in full, with half of the second and a draw capped at half
    // of that half: 10 + 10 + up to 5. A bonus of 50 raises 20 to 30, so the half becomes 15 and
    // the cap 7. Pierced, only half of the first value remains and the draw is uncapped: 5 + 1 to
    // 10. A cap of 100 therefore means no cap in these cases.
    const Soak soaks[] = {
        {10, 20, 0, false, 10, 20, 5},
        {10, 20, 50, false, 15, 25, 7},
        {10, 20, 0, true, 10, 5, 100},
        {10, 1, 0, false, 0, 10, 0},
        {7, 0, 0, true, 0, 3, 0},
    };
    for (const Soak& c : soaks) {
        SCOPED_TRACE(std::to_string(c.v) + (c.pierced ? " pierced" : ""));
        setRandomState(1234);
        // The draw is taken even where the cap later cuts it, so its modulo has to be the uncapped
        // half. The test for 0 also avoids a modulo by zero.
        const int draw = c.half > 0 ? nextRandomValue() % c.half + 1 : 0;
        const uint32_t after = getRandomState();
        setRandomState(1234);
        EXPECT_EQ(rollCrewDamageReduction(c.a, c.v, c.b, c.pierced), c.expectedBase + std::min(draw, c.cap));
        EXPECT_EQ(getRandomState(), after) << "one draw, or none for a half of 0";
    }

    struct Element {
        int amount, resilience, resistance;
    };
    // For 10 against resilience 8 and resistance 6, the resistance removes 3 plus a draw of 1 to 3
    // and the resilience only a draw of 1 to 4. In the third row resistance 30 removes at least 16
    // from a roll of at most 7, so the floor of 0 applies.
    const Element elements[] = {{10, 8, 6}, {10, 0, 0}, {7, 1, 30}, {1, 20, 0}};
    for (const Element& c : elements) {
        SCOPED_TRACE(c.amount);
        setRandomState(99);
        const int rolled = rollHalfToFull(c.amount);
        // Resilience is drawn before resistance. Swapping the two lines would hand each the
        // other's random value and break the comparison.
        const int fromResilience = c.resilience / 2 > 0 ? nextRandomValue() % (c.resilience / 2) + 1 : 0;
        const int fromResistance = c.resistance / 2 > 0 ? nextRandomValue() % (c.resistance / 2) + 1 : 0;
        const uint32_t after = getRandomState();
        setRandomState(99);
        const int dealt = rollCrewElementDamage(c.amount, c.resilience, c.resistance);
        EXPECT_EQ(dealt, std::max(rolled - (c.resistance / 2 + fromResistance + fromResilience), 0));
        EXPECT_EQ(getRandomState(), after);
        EXPECT_GE(dealt, 0);
    }
}

TEST(CrewCombatRules, AttackPoolsOfBladesGunsAndStealthArmour)
{
    auto weapon = [](int id, int type, int parry, int accuracy) {
        KVEWeaponModel* w = KVEWeaponModel::create();
        w->setId(id);
        w->setWeaponType(type);
        w->setParry(parry);
        w->setAccuracy(accuracy);
        return w;
    };
    // Skills are stored by number: 3 is Melee, 4 is Evasion and 6 is Stealth. The attributes are
    // the same for every fighter, so differences between cases come from skills and gear.
    auto fighter = [](int melee, int evasion, int stealth) {
        KVEGameCharacterModel* c = KVEGameCharacterModel::create();
        c->setOwnSkill(3, melee);
        c->setOwnSkill(4, evasion);
        c->setOwnSkill(6, stealth);
        c->setAttStrength(12);
        c->setAttQuickness(8);
        c->setAttWisdom(6);
        return c;
    };
    KVETalentModel* strike = KVETalentModel::create();
    strike->setSkillType("SKILLS_MELEE");
    strike->setTalentAccuracy(2);
    KVEGameCharacterModel* attacker = fighter(5, 0, 0);
    KVEWeaponModel* blade = weapon(10, 1, 0, 1);
    CrewAttackPools pools;

    // Against a blade the defender's Melee skill counts only when a slot holds
    // a blade (type 1 or 6); an empty slot is a weapon of type 0, not a blade.
    enum Slot { Empty, Missing, Pistol, Carbine, Cutlass, Dagger };
    // Makes the weapon for one slot on each call. Empty and Missing are kept apart because a slot
    // may hold a model without a weapon or no model at all, and the rule has to accept both.
    auto slot = [&](Slot s) -> KVEWeaponModel* {
        switch (s) {
        case Empty: return KVEWeaponModel::create();  // no row: _id -1, type 0
        case Missing: return nullptr;
        case Pistol: return weapon(1, 3, 1, 0);
        case Carbine: return weapon(2, 2, 2, 0);
        case Cutlass: return weapon(3, 1, 2, 0);
        case Dagger: return weapon(4, 6, 1, 0);
        }
        return nullptr;
    };
    struct Guard {
        const char* name;
        Slot first, second;
        int expectedStrong;
    };
    // The parries of both slots add up, and the Melee skill of 4 joins once if either slot holds a
    // blade. A pistol and a cutlass give 1 + 2 + 4 = 7, while two guns give 3.
    const Guard guards[] = {
        {"two guns parry, the Melee skill does not", Pistol, Carbine, 1 + 2},
        {"a gun and an empty hand", Pistol, Empty, 1},
        {"an empty hand and a gun", Empty, Carbine, 2},
        {"a gun and no slot row", Pistol, Missing, 1},
        {"nothing held", Empty, Empty, 0},
        {"no slot rows at all", Missing, Missing, 0},
        {"a gun and a cutlass", Pistol, Cutlass, 1 + 2 + 4},
        {"an off-hand dagger alone", Empty, Dagger, 1 + 4},
        {"a cutlass alone", Cutlass, Missing, 2 + 4},
    };
    for (const Guard& g : guards) {
        SCOPED_TRACE(g.name);
        KVEGameCharacterModel* guard = fighter(4, 3, 0);
        guard->setWeapon1(slot(g.first));
        guard->setWeapon2(slot(g.second));
        pools = crewAttackPools(attacker, strike, blade, nullptr, guard);
        // The attacker's Melee skill 5, the talent's accuracy 2 and the blade's accuracy 1.
        EXPECT_EQ(pools.attackStrong, 5 + 2 + 1);
        EXPECT_EQ(pools.defendStrong, g.expectedStrong);
        // Half of Strength 12 plus Evasion 3 gives 9, whatever the guard holds.
        EXPECT_EQ(pools.defendStandard, 12 / 2 + 3);
    }

    // Stealth armour: its dodge is the Stealth skill, at most the armour's.
    KVETalentModel* shot = KVETalentModel::create();
    shot->setSkillType("SKILLS_LIGHT_FIREARMS");
    KVEWeaponModel* pistol = weapon(1, 3, 0, 1);
    for (int stealth : {2, 9}) {
        KVEGameCharacterModel* sneak = fighter(0, 1, stealth);
        KVEArmorModel* cloak = KVEArmorModel::create();
        // A negative dodge marks stealth armour, and its size is the limit. With Evasion 1,
        // Stealth 2 gives 3 and Stealth 9 gives 1 + 4 = 5.
        cloak->setDodge(-4);
        sneak->setArmor(cloak);
        pools = crewAttackPools(attacker, shot, pistol, nullptr, sneak);
        EXPECT_EQ(pools.defendStrong, 1 + std::min(stealth, 4)) << stealth;
    }

    // A pool of nothing rolls nothing and succeeds nowhere.
    setRandomState(5);
    EXPECT_EQ(crewRollSuccesses(0, -2, 50), 0);
    // The state is still the seed itself, so the empty pool, even with a negative modifier, made
    // no draw.
    EXPECT_EQ(getRandomState(), 5u);
}

// The chance of being killed on laying down weapons, by the captain's
// standing with the enemy's faction.
TEST(CrewSurrender, CasualtyChanceFollowsTheStanding)
{
    // The two xeno factions 50 and 51 give 100 whatever the other values are. Otherwise a standing
    // of -45 or lower gives 100 and one from -44 to -1 gives 75, and neither rank nor edict
    // softens these. From 0 upwards a rank or an edict lowers 75 to 50.
    struct Case {
        int faction;
        int rep;
        int rank;
        int edict;
        int chance;
    } cases[] = {
        {50, 90, 3, 1, 100}, {51, 0, 0, 0, 100}, {7, 0, 0, 0, 75},   {7, 0, 1, 0, 50},   {7, 20, 0, 2, 50},
        {7, -1, 0, 0, 75},   {7, -44, 4, 0, 75}, {7, -45, 0, 0, 100}, {7, -90, 5, 5, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(crewSurrenderCasualtyChance(c.faction, c.rep, c.rank, c.edict), c.chance)
            << c.faction << " " << c.rep << " " << c.rank << " " << c.edict;
    }
}

// Who is spared the death roll under each defeat mode.
TEST(CrewDeaths, TheDefeatModeSparesTheCaptainAndOfficers)
{
    // Mode 2 spares nobody, mode 1 only crew type 1, and mode 0 types 1 and 2. A mode of -1 spares
    // type 2 just as 0 does, and type 3 has to roll even under mode 0.
    struct Case {
        int mode;
        int crewType;
        bool spared;
    } cases[] = {{2, 1, false}, {1, 1, true},  {0, 1, true}, {2, 2, false}, {1, 2, false},
                 {0, 2, true},  {-1, 2, true}, {0, 3, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(crewSparedDeathRoll(c.mode, c.crewType), c.spared) << c.mode << " " << c.crewType;
    }
}

}  // namespace
