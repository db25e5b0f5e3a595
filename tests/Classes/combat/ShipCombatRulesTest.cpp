/*
 * Pins the rules of a ship fight as tables of inputs and expected results: soaked damage, skill
 * and range bonuses, movement orders, the range a turn leaves, the codes written at the end of a
 * fight and the order of wounded crew. Chance is controlled in two ways. The weapon damage test
 * seeds the random state and reads it back, while the range test passes in a callback that answers
 * each contest from a script. SCOPED_TRACE names the failing row where a test loops over a table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/KVShipCombatRules.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "rules/KVRandom.h"

namespace {

TEST(ShipCombatRules, ArmorAndDeflectionSoakUpToTheirCaps)
{
    struct Case {
        const char* name;
        int total;
        float factor;
        int effectBonus;
        int raw;
        int damage;
        int shownPercent;
    };
    // Armour and deflection share one soak rule and differ only in the factor, so 10 armour and 20
    // deflection both give 62 of 100. Effect bonuses are added on top of the curve and can pass
    // its 60 % cap, but the total stops at 75 %: 40 raw then leaves 10.
    const Case cases[] = {
        {"armor 10", 10, kShipArmorFactor, 0, 100, 62, 37},
        {"armor 25 reaches the curve's cap", 25, kShipArmorFactor, 0, 100, 39, 60},
        {"armor 10 with 50 % from effects reaches the total cap", 10, kShipArmorFactor, 50, 100, 25, 75},
        {"negative armor raises the damage", -10, kShipArmorFactor, 0, 100, 137, -37},
        {"no armor", 0, kShipArmorFactor, 0, 100, 100, 0},
        {"deflection 20 against components", 20, kShipDeflectionFactor, 0, 100, 62, 37},
        {"deflection at the total cap", 100, kShipDeflectionFactor, 40, 40, 10, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float soak = shipSoakShare(c.total, c.factor, c.effectBonus);
        EXPECT_EQ(shipDamageAfterSoak(c.raw, soak), c.damage);
        // The cast drops the fraction, as the damage does, so the two need not add up to the raw
        // amount: 62 dealt and 37 % shown make 99.
        EXPECT_EQ(static_cast<int>(soak * 100.0f), c.shownPercent);
    }
}

TEST(ShipCombatRules, RatingsBonusesAndMultipliers)
{
    // The first two arguments are summed and compared with the third. 3 + 2 = 5 stays below 10 and
    // counts alone; 6 + 4 = 10 reaches it, and the rating becomes 10 + 4 = 14.
    EXPECT_EQ(shipSkillRating(3, 2, 10), 5) << "a crew below its components counts its own";
    EXPECT_EQ(shipSkillRating(6, 4, 10), 14) << "a crew that reaches its components adds to them";
    EXPECT_EQ(shipSkillRating(0, 0, 0), 0);

    struct Ratio {
        int a;
        int b;
        int attack;
        int defence;
    };
    // Attack and defence read the same ratio through different steps: 4/2 gives 15 to the attacker
    // but 22 to the defender. They meet at 35 from a ratio of 3. A zero divisor must give the top
    // step when the other engine runs, and nothing when both are 0.
    const Ratio ratios[] = {
        {3, 3, 0, 0}, {4, 3, 5, 8}, {3, 2, 10, 15}, {4, 2, 15, 22}, {5, 2, 25, 30}, {6, 2, 35, 35},
        {2, 0, 35, 35},  // against a dead engine
        {0, 0, 0, 0},  {1, 3, 0, 0},
    };
    for (const Ratio& r : ratios) {
        SCOPED_TRACE(std::to_string(r.a) + "/" + std::to_string(r.b));
        EXPECT_EQ(shipAttackEngineBonus(shipEngineRatio(r.a, r.b)), r.attack);
        EXPECT_EQ(shipDefenceEngineBonus(shipEngineRatio(r.a, r.b)), r.defence);
    }
    struct Band {
        int weaponRange;
        int combatRange;
        int attack;
        int defence;
    };
    // A weapon exactly at its range gives the attacker 25 and the defender 0. One that is too
    // short gives 10 and 15. One that is too long gives the defender 10, while the attacker gets 5
    // with range 3 at 2 but nothing with range 4 at 3.
    const Band bands[] = {{3, 3, 25, 0}, {2, 3, 10, 15}, {3, 2, 5, 10}, {4, 3, 0, 10}, {5, 5, 25, 0}, {1, 2, 10, 15}};
    for (const Band& b : bands) {
        SCOPED_TRACE(std::to_string(b.weaponRange) + " at " + std::to_string(b.combatRange));
        EXPECT_EQ(shipAttackRangeBonus(b.weaponRange, b.combatRange), b.attack);
        EXPECT_EQ(shipDefenceRangeBonus(b.weaponRange, b.combatRange), b.defence);
    }
    // The multiplier depends on the weapon's weight class: 1 gives 1.5, 3 gives 2, and 4 and 5
    // share 2.75.
    EXPECT_FLOAT_EQ(shipCriticalMultiplier(4), 2.75f);
    EXPECT_FLOAT_EQ(shipCriticalMultiplier(5), 2.75f);
    EXPECT_FLOAT_EQ(shipCriticalMultiplier(3), 2.0f);
    EXPECT_FLOAT_EQ(shipCriticalMultiplier(1), 1.5f);
}

TEST(ShipCombatRules, RadiationAndVoidDamageAfterDeflectionAndResistance)
{
    // A fixed seed makes the 200 rolls the same on each run, so a bound that fails once fails
    // again.
    setRandomState(1);
    for (int i = 0; i < 200; ++i) {
        const int damage = rollShipWeaponDamage(9, 0, 0);
        // The lower bound is cut to a whole number: 30 % of 9 is 2.7, which gives 2.
        EXPECT_GE(damage, 2) << "at least 30 % of the nominal amount";
        EXPECT_LE(damage, 9);
    }
    EXPECT_EQ(rollShipWeaponDamage(0, 0, 0), 0);
    EXPECT_EQ(rollShipWeaponDamage(9, 20, 0), 0) << "never below 0";
    // Comparing the state before and after shows whether a number was drawn, which the result of 0
    // alone could not. An extra draw would shift the rolls that follow under the same seed.
    const uint32_t before = getRandomState();
    EXPECT_EQ(rollShipWeaponDamage(0, 0, 1), 0);
    EXPECT_EQ(getRandomState(), before) << "nothing to roll, no draw";
}

TEST(ShipCombatRules, MovementOrdersCostAndRefundOneMoveCost)
{
    // The expected result and the full state after one order: points left, moveOrder (1 withdraws,
    // -1 closes, 0 stands) and the boarding flag.
    struct Step {
        const char* order;
        KVMoveOrderResult result;
        int points;
        int moveOrder;
        int boarding;
    };
    struct Case {
        const char* name;
        int startPoints;
        int crew;
        std::vector<Step> steps;
    };
    // A new order first refunds the standing one and only then checks whether it can be paid. In
    // the last row 4 points fall to 0; the switch gives 4 back and takes 4 again, so it succeeds
    // with 0 left. Checking before the refund would refuse it. The refund also holds when the new
    // order is refused: with seven crew, 8 falls to 4 and boarding returns it to 8 with no order
    // left.
    const Case cases[] = {
        {"retreat then advance costs one move",
         7,
         10,
         {{"withdraw", KVMoveOrderResult::Ordered, 3, 1, 0}, {"close", KVMoveOrderResult::Ordered, 3, -1, 0}}},
        {"a cancel refunds exactly one move and clears both orders",
         7,
         10,
         {{"board", KVMoveOrderResult::Ordered, 3, 0, 1}, {"maintain", KVMoveOrderResult::Cancelled, 7, 0, 0}}},
        {"too few points",
         3,
         10,
         {{"close", KVMoveOrderResult::NotEnoughPoints, 3, 0, 0}}},
        {"eight crew may board", 4, 8, {{"board", KVMoveOrderResult::Ordered, 0, 0, 1}}},
        {"seven may not, and a standing order stays refunded",
         8,
         7,
         {{"close", KVMoveOrderResult::Ordered, 4, -1, 0}, {"board", KVMoveOrderResult::TooFewCrew, 8, 0, 0}}},
        {"a switch with exactly one move left",
         4,
         10,
         {{"withdraw", KVMoveOrderResult::Ordered, 0, 1, 0}, {"close", KVMoveOrderResult::Ordered, 0, -1, 0}}},
    };
    constexpr int kMoveCost = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One object serves all the steps of a case, because refunds depend on the order left by
        // the step before.
        KVMoveOrders orders;
        orders.reactorPoints = c.startPoints;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.order);
            const std::string order = step.order;
            // Any name other than the first three falls through to orderMaintainRange, so a
            // misspelt order in the table would run as a cancel.
            const KVMoveOrderResult result = order == "withdraw" ? orders.orderWithdraw(kMoveCost)
                                             : order == "close"  ? orders.orderCloseRange(kMoveCost)
                                             : order == "board"  ? orders.orderBoarding(kMoveCost, c.crew)
                                                                 : orders.orderMaintainRange(kMoveCost);
            EXPECT_EQ(result, step.result);
            EXPECT_EQ(orders.reactorPoints, step.points);
            EXPECT_EQ(orders.moveOrder, step.moveOrder);
            EXPECT_EQ(orders.boardingAttempted, step.boarding);
        }
    }
}

TEST(ShipCombatRules, TheRangeATurnsMovementLeaves)
{
    struct Case {
        const char* name;
        // In the order the rows fill it: range, hostility, the player's order, the enemy's order,
        // the closing talent, and two flags of which the second marks a boarded ship.
        KVRangeTurn turn;
        std::vector<bool> contests;  // outcomes, in the order rolled
        int range;
        int hostility;
        int drawReason;
        size_t rolled;
        bool prevented;
        // Whose contest was rolled, and at which range: the second ship's
        // at the range the first ship's move left.
        std::vector<std::string> rolledAt = {};
    };
    // The player's move is settled first and the enemy's starts from what it left: from 3 a won
    // close leads to 2 and the enemy's won withdrawal back to 3, while a lost close lets the enemy
    // go from 3 to 4. Hostility follows the orders, not their success, so a failed escape still
    // takes it from -3 to -5. Matching orders and closing talents need no contest.
    const Case cases[] = {
        {"both withdraw from 5: they leave, no contest", {5, -3, 1, 1, 0, false, false}, {}, 6, -3, 9, 0, false},
        {"both close from 2: no contest, hostility falls", {2, -3, -1, -1, 0, false, false}, {}, 1, -4, 0, 0, false},
        {"the player escapes from 5", {5, -3, 1, 0, 0, false, false}, {true}, 6, -5, 7, 1, false, {"player at 5"}},
        {"the enemy escapes from 5", {5, -3, 0, 1, 0, false, false}, {true}, 6, -3, 8, 1, false, {"enemy at 5"}},
        {"a failed escape is prevented", {5, -3, 1, 0, 0, false, false}, {false}, 5, -5, 0, 1, true, {"player at 5"}},
        {"a boarded ship rolls no escape", {5, -1, 1, 0, 0, false, true}, {}, 5, -3, 0, 0, true},
        {"closing then withdrawing leaves the range", {3, 0, -1, 1, 0, false, false}, {true, true}, 3, -2, 0, 2, false,
         {"player at 3", "enemy at 2"}},
        {"a lost close leaves the enemy's withdrawal at the start", {3, 0, -1, 1, 0, false, false}, {false, true}, 4, -2, 0,
         2, false, {"player at 3", "enemy at 3"}},
        {"a closing talent closes two without a contest", {2, -2, -1, 0, 2, false, false}, {}, 1, -4, 0, 0, false},
        {"a closing talent at 3", {3, -2, 0, -1, 1, false, false}, {}, 2, -4, 0, 0, false},
        {"the ranges stay within 1 and 6", {1, -5, -1, 0, 0, false, false}, {true}, 1, -5, 0, 1, false, {"player at 1"}},
        {"no orders", {4, 2, 0, 0, 0, false, false}, {}, 4, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t rolled = 0;
        std::vector<std::string> rolledAt;
        // Stands in for the dice: it notes who rolled and at which range, then returns the
        // scripted outcome for that roll.
        const KVRangeOutcome out = resolveRangeTurn(c.turn, [&](bool player, int range) {
            rolledAt.push_back(std::string(player ? "player" : "enemy") + " at " + std::to_string(range));
            // Past the end of the script a contest counts as lost. The check also keeps the index
            // inside the vector, so an unexpected roll shows up in the comparisons below instead
            // of reading out of bounds.
            const bool won = rolled < c.contests.size() && c.contests[rolled];
            ++rolled;
            return won;
        });
        EXPECT_EQ(out.range, c.range);
        EXPECT_EQ(out.hostility, c.hostility);
        EXPECT_EQ(out.drawReason, c.drawReason);
        EXPECT_EQ(rolled, c.rolled);
        EXPECT_EQ(out.escapePrevented, c.prevented);
        EXPECT_EQ(rolledAt, c.rolledAt);
    }
}

TEST(ShipCombatRules, TheOutcomeAFightsEndWrites)
{
    EXPECT_EQ(victoryResType(0), 1) << "the hull is gone";
    EXPECT_EQ(victoryResType(12), 2) << "a surrender leaves the ship";

    struct Block {
        const char* name;
        int resType;
        int resAlt;
        int code1;
        int arg1;
        int code2;
        int arg2;
        KVWinBlockOutcome expected;
    };
    // Code 555 sets the kind and 556 the reason. Kind 1 also sets the reason to 1, unless 556
    // supplies its own, as in the row with both codes, which ends at 1 and 3. The ship is
    // destroyed only when the outcome was not already a destroyed hull or a reason of 10.
    const Block blocks[] = {
        {"a surrender becomes a destroyed ship", 2, 11, 555, 1, 0, 0, {1, 1, true}},
        {"after a hull victory it does not explode twice", 1, 1, 555, 1, 0, 0, {1, 1, false}},
        {"the kind alone", 2, 5, 555, 4, 0, 0, {4, 5, false}},
        {"a reason of 10 sets the kind to 1", 2, 6, 0, 0, 556, 10, {1, 10, true}},
        {"both codes", 2, 11, 555, 1, 556, 3, {1, 3, true}},
        {"a reason already 10 plays nothing", 2, 10, 0, 0, 556, 4, {2, 4, false}},
        {"other codes change nothing", 2, 11, 12, 1, 13, 1, {2, 11, false}},
    };
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.name);
        const KVWinBlockOutcome out = applyWinBlockCodes(b.resType, b.resAlt, b.code1, b.arg1, b.code2, b.arg2);
        EXPECT_EQ(out.resTypeId, b.expected.resTypeId);
        EXPECT_EQ(out.resAltTypeId, b.expected.resAltTypeId);
        EXPECT_EQ(out.destroyShip, b.expected.destroyShip);
    }

    struct Defeat {
        int captainHealth;
        int hull;
        int aiType;
        int rep;
        int resType;
    };
    // The checks run in order. A dead captain gives 5 even when the hull is gone as well, and a
    // lost hull gives 7 before type or rep matter. After that the type picks the group and rep may
    // split it: type 1 gives 4 at -50 but 3 at -40.
    const Defeat defeats[] = {
        {0, 0, 1, 0, 5},     {10, 0, 1, 0, 7},   {10, 5, 1, -50, 4}, {10, 5, 1, -40, 3}, {10, 5, 4, -30, 6},
        {10, 5, 7, -20, 2},  {10, 5, 8, -46, 4}, {10, 5, 2, -21, 6}, {10, 5, 5, -20, 8}, {10, 5, 50, -90, 5},
        {10, 5, 51, 0, 5},   {10, 5, 0, -90, 1}, {10, 5, 3, 0, 1},
    };
    for (const Defeat& d : defeats) {
        SCOPED_TRACE("ai " + std::to_string(d.aiType) + " rep " + std::to_string(d.rep));
        EXPECT_EQ(defeatResType(d.captainHealth, d.hull, d.aiType, d.rep), d.resType);
    }
    EXPECT_EQ(drawResType(1), 1);
    EXPECT_EQ(drawResType(5), 1);
    // Zero falls on the same side as the negative values.
    EXPECT_EQ(drawResType(0), 3);
    EXPECT_EQ(drawResType(-5), 3);

    EXPECT_STREQ(victoryReasonLine(1), "Their hull has ruptured and their ship is collapsing!");
    EXPECT_STREQ(defeatReasonLine(11), "Demoralized crew surrenders!");
    // EXPECT_STREQ tells an empty string from a null pointer, so an unknown reason must return a
    // real, empty string.
    EXPECT_STREQ(victoryReasonLine(10), "") << "a reason only a win block sets";
    EXPECT_STREQ(drawReasonLine(7), "We have escaped the enemy's range!");
    EXPECT_STREQ(drawReasonLine(3), "");
}

// Builds a crew member for the sorting test. Without a type it has no maximum health, which gives
// the comparison its special case.
KVEGameCharacterModel* member(int id, int strength, int health, bool withType)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setGameCharacterId(id);
    m->setAttStrength(strength);
    m->setHealth(health);
    if (withType) {
        KVECharacterTypeModel* type = KVECharacterTypeModel::create();
        type->setHPFactor(100.0);
        type->setHPFactor2(0.0);
        m->setCharacterType(type);
    }
    return m;
}

TEST(ShipCombatRules, TheMostWoundedComeFirstInAStrictOrder)
{
    // Two members unhurt have equal fractions whatever their maxima: their
    // ids decide. A member without a maximum counts as fully wounded.
    KVEGameCharacterModel* full = member(7, 20, 0, true);
    KVEGameCharacterModel* alsoFull = member(3, 60, 0, true);
    // Health is set after creation because the maximum follows from the strength and type given
    // there.
    full->setHealth(full->getMaxHealth());
    alsoFull->setHealth(alsoFull->getMaxHealth());
    // Equal maxima would make the tie trivial, so the test stops here if strengths 20 and 60 do
    // not give different ones.
    ASSERT_NE(full->getMaxHealth(), alsoFull->getMaxHealth());
    KVEGameCharacterModel* noMaximum = member(9, 0, 5, false);
    KVEGameCharacterModel* wounded = member(1, 20, 1, true);
    std::vector<KVEGameCharacterModel*> crew{full, wounded, noMaximum, alsoFull};
    std::sort(crew.begin(), crew.end(), mostWoundedFirst);
    // noMaximum leads despite its 5 health, and the tie at full health puts id 3 before id 7.
    EXPECT_EQ(crew, (std::vector<KVEGameCharacterModel*>{noMaximum, wounded, alsoFull, full}));
    for (KVEGameCharacterModel* a : crew) {
        // std::sort requires a strict weak ordering; a comparison that puts an element before
        // itself is undefined behaviour there.
        EXPECT_FALSE(mostWoundedFirst(a, a)) << "irreflexive";
    }
    // Exactly one direction may hold, so the tie is really broken and the order does not depend on
    // the input.
    EXPECT_NE(mostWoundedFirst(full, alsoFull), mostWoundedFirst(alsoFull, full));
}

}  // namespace
