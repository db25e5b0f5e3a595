/*
 * Checks how a combat sprite passes action points and flags on to the craft model it holds, and
 * how a ship weapon's damage is rolled. The sprite cases read most results back from the craft
 * model, so a model is set before points are spent or flags are changed. The damage cases share
 * one random generator: they seed it, draw by hand to learn the state expected afterwards, then
 * seed it again and run the rule.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/KVCombatCraftSprite.h"
#include "combat/KVShipCombatRules.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVRandom.h"

namespace {

TEST(CombatCraftSprite, ActionPointsAreSpentWithoutAFloorAndRecoverToFive)
{
    struct Case {
        const char* name;
        int points;
        int spend;  // 0: recover instead
        int after;
    };
    // Recovery adds 2 and caps at 5: 2 becomes 4, 4 stops at 5, and a total of 7 is cut back to 5.
    // Spending has no lower bound, so 5 less 10 is stored as -5, which recovers to -3.
    const Case cases[] = {
        {"spend one", 5, 1, 4},
        {"a turn's ten from five", 5, 10, -5},
        {"spend from below zero", -2, 1, -3},
        {"recover from 4", 4, 0, 5},
        {"recover from 2", 2, 0, 4},
        {"recover at 5", 5, 0, 5},
        {"recover above 5", 7, 0, 5},
        {"recover from -5", -5, 0, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVCombatCraftSprite* sprite = KVCombatCraftSprite::create();
        ASSERT_NE(sprite, nullptr);
        KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
        craft->setActionPoints(c.points);
        sprite->setCraftModel(craft);
        if (c.spend != 0) {
            // Spending reports success even when the points are already below zero.
            EXPECT_TRUE(sprite->spendActionPoints(c.spend));
        } else {
            sprite->recoverActionPoints();
        }
        EXPECT_EQ(craft->getActionPoints(), c.after);
    }
}

TEST(CombatCraftSprite, StartsWithEmptyEffectsAndMirrorsItsFlagsIntoTheRow)
{
    KVCombatCraftSprite* sprite = KVCombatCraftSprite::create();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getCraftEffectList(), nullptr);
    EXPECT_EQ(sprite->getCraftEffectList()->count(), 0u);
    EXPECT_NE(sprite->getCraftEffects(), nullptr);
    EXPECT_EQ(sprite->getSkeleton(), nullptr);
    EXPECT_EQ(sprite->getCraftPilot(), nullptr);
    KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
    sprite->setCraftModel(craft);
    sprite->setModelFlag(true);
    EXPECT_TRUE(sprite->isModelFlag());
    EXPECT_TRUE(craft->getStateFlag());
    sprite->setLaunchOrdered(true);
    EXPECT_TRUE(sprite->isLaunchOrdered());
    EXPECT_EQ(craft->getLaunchOrdered(), 1);
    sprite->setLaunchOrdered(false);
    EXPECT_EQ(craft->getLaunchOrdered(), 0);
}

TEST(CombatCraftSprite, WeaponDamageKeepsThirtyPercentAndArmourTakesHalfToAll)
{
    struct Case {
        int damage;
        int reduction;
        int armour;
        int draws;
        int least;
        int most;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},
        {10, 0, 0, 1, 3, 10},
        {10, 0, 1, 1, 3, 10},   // half of 1 armour is 0: no second draw
        {10, 2, 7, 2, 0, 4},    // 3..10 less 6..8
        {3, 0, 0, 1, 1, 3},     // 30 % of 3 is 0 after truncation
        {0, 0, 6, 1, 0, 0},
        {20, 50, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.damage << " " << c.reduction << " " << c.armour);
        for (unsigned seed : {1u, 2u, 77u, 901u, 31337u}) {
            setRandomState(seed);
            for (int i = 0; i < c.draws; ++i) {
                nextRandomValue();
            }
            // The state after the expected number of draws. Equality below shows that the rule
            // used exactly that many, which keeps later rolls from the same seed in step.
            const uint32_t after = getRandomState();
            setRandomState(seed);
            const int rolled = rollShipWeaponDamage(c.damage, c.reduction, c.armour);
            EXPECT_EQ(getRandomState(), after) << "draws";
            EXPECT_GE(rolled, c.least);
            EXPECT_LE(rolled, c.most);
        }
    }
    // Every value between the bounds turns up: a draw below 30 % becomes 3.
    bool seen[11] = {};
    setRandomState(5);
    for (int i = 0; i < 400; ++i) {
        seen[rollShipWeaponDamage(10, 0, 0)] = true;
    }
    for (int value = 0; value <= 10; ++value) {
        EXPECT_EQ(seen[value], value >= 3) << value;
    }
}

}  // namespace
