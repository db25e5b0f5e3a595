/*
 * Pins the game's rule tables to exact numbers and texts, mostly on both sides of a step and just
 * outside the valid range, so a shifted threshold or a changed fallback shows up at once. The
 * fixture surrounds each test with an autorelease pool, because the models and rollers made by
 * create() are not released by hand. Most checks are plain calls with fixed arguments; the contact
 * checks instead pass one roller from call to call, so their order matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/SGAutoreleasePool.h"
#include "models/story/KVEBlockCrewCombatModel.h"
#include "models/profile/KVNewGameDifficultyModel.h"
#include "rules/KVRules.h"

namespace {

class KVRuleTablesTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVRuleTablesTest, EngineAndCraftRatios)
{
    // The step at 1 is strict: a ratio of exactly 1 earns nothing, while the smallest lead already
    // gives 8.
    EXPECT_EQ(engineRatioDefenseBonus(1.0f), 0);
    EXPECT_EQ(engineRatioDefenseBonus(1.0001f), 8);
    EXPECT_EQ(engineRatioDefenseBonus(2.0f), 22);
    EXPECT_EQ(engineRatioAccuracyBonus(2.5f), 25);
    EXPECT_EQ(engineRatioAccuracyBonus(1.5f), 10);
    EXPECT_EQ(engineRatioAccuracyBonus(0.5f), 0);

    // The modifier favours the second value: 10 against 30 gives 15, while 10 against 4 gives -10.
    // Tier 4 softens both directions, so the same 10 against 4 costs only 6. A first value of 0
    // must not be divided by; the sign of the second then decides, giving a bonus for 5, 0 for 0
    // and -10 for -5.
    const struct {
        int a, b, tier, modifier;
    } attacks[] = {
        {10, 5, 3, -4}, {10, 4, 4, -6}, {0, 5, 2, 15}, {0, 5, 4, 10}, {10, 30, 3, 15}, {10, 25, 4, 8},
        {10, 20, 3, 10}, {10, 15, 4, 4}, {10, 10, 3, 0}, {10, 4, 3, -10}, {0, 0, 3, 0}, {0, -5, 3, -10},
    };
    for (const auto& c : attacks) {
        EXPECT_EQ(craftAttackRatioModifier(c.a, c.b, c.tier), c.modifier) << c.a << " " << c.b << " " << c.tier;
    }
    // A ratio of 0.5 still belongs to the mild -2 step, and 0.49 falls to -8.
    const struct {
        float ratio;
        int modifier;
    } dodges[] = {{2.7f, 12}, {2.0f, 10}, {1.6f, 6}, {1.1f, 2}, {1.0f, 0}, {0.5f, -2}, {0.49f, -8}};
    for (const auto& c : dodges) {
        EXPECT_EQ(craftDodgeRatioModifier(c.ratio), c.modifier) << c.ratio;
    }
    // 0/0 gives NaN, for which every ordered comparison is false; the table has to end at 0 for it
    // and not in the worst or best step.
    const float zero = 0.0f;
    EXPECT_EQ(craftDodgeRatioModifier(zero / zero), 0);

    // The first value has diminishing returns: 10 gives 0.375, which equals 0.6 / 1.6. Alone it
    // stops at 0.6 even for 1000, but a second value of 30 lifts the result to 0.75. A negative
    // first value gives a negative fraction and is not raised to 0.
    EXPECT_FLOAT_EQ(craftArmorFraction(10, 0), 0.375f);
    EXPECT_FLOAT_EQ(craftArmorFraction(25, 30), 0.75f);
    EXPECT_NEAR(craftShieldFraction(25, 0), 0.4286f, 0.0001f);
    EXPECT_FLOAT_EQ(craftArmorFraction(1000, 0), 0.6f);
    EXPECT_LT(craftArmorFraction(-10, 0), 0.0f);
    // The cast drops the fraction, so 37.5 percent becomes 37 where rounding would give 38.
    EXPECT_EQ(static_cast<int>(craftArmorFraction(10, 0) * 100), 37);
}

TEST_F(KVRuleTablesTest, CrewAndCraftTables)
{
    // -1 stands for no value. Id 500 still answers for 0 and -1 but not for 1, so those two
    // arguments do not depend on the id having entries of its own.
    EXPECT_EQ(smallCraftSpriteValue(471, 5), 8);
    EXPECT_EQ(smallCraftSpriteValue(447, 4), -1);
    EXPECT_EQ(smallCraftSpriteValue(447, 2), 6);
    EXPECT_EQ(smallCraftSpriteValue(476, 2), 4);
    EXPECT_EQ(smallCraftSpriteValue(500, 0), 1);
    EXPECT_EQ(smallCraftSpriteValue(500, -1), 0);
    EXPECT_EQ(smallCraftSpriteValue(500, 1), -1);

    // Only 1 to 9 have entries; 0 and 10 lie just outside and fall back to 5, which is less than
    // the 9 given for 9.
    EXPECT_EQ(crewCombatExperience(1), 35);
    EXPECT_EQ(crewCombatExperience(9), 9);
    EXPECT_EQ(crewCombatExperience(0), 5);
    EXPECT_EQ(crewCombatExperience(10), 5);

    // The pairs sit on both sides of each step, for example 37 still gives 5 and 38 gives 6. Below
    // 5, negatives included, the limit is 0.
    const int limits[][2] = {{38, 6}, {37, 5}, {32, 5}, {31, 4}, {16, 4}, {15, 3}, {12, 3},
                             {11, 2}, {8, 2},  {7, 1},  {5, 1},  {4, 0},  {-1, 0}};
    for (const auto& c : limits) {
        EXPECT_EQ(specialistGearCrewLimit(c[0]), c[1]) << c[0];
    }

    // With 2 as first argument the cost holds at 2500 for 8, jumps by 1200 at 9 and then rises by
    // 600 at 10.
    EXPECT_EQ(talentRetrainCost(2, 8), 2500);
    EXPECT_EQ(talentRetrainCost(2, 9), 3700);
    EXPECT_EQ(talentRetrainCost(2, 10), 4300);
    EXPECT_EQ(talentRetrainCost(7, 12), 10500);
    EXPECT_EQ(talentRetrainCost(0, 1), 3000);
    EXPECT_EQ(talentRetrainCost(9, 1), 2500);

    KVEBlockCrewCombatModel* block = KVEBlockCrewCombatModel::create();
    ASSERT_NE(block, nullptr);
    block->setChallengeLevelBonus(0);
    EXPECT_EQ(scaleByPercentModifier(block, 7), 7);
    // 7 raised by 50 percent is 10.5, and the fraction is dropped.
    block->setChallengeLevelBonus(50);
    EXPECT_EQ(scaleByPercentModifier(block, 7), 10);
    block->setChallengeLevelBonus(-20);
    EXPECT_EQ(scaleByPercentModifier(block, 10), 8);
}

TEST_F(KVRuleTablesTest, XenoVariantsAndStartingContacts)
{
    EXPECT_TRUE(isXenoFaction(50));
    EXPECT_TRUE(isXenoFaction(51));
    EXPECT_FALSE(isXenoFaction(12));
    // Faction 50 turns both variants tried into 5, while 51 maps variant by variant and passes 25
    // through unchanged. For a faction that is not xeno the variant comes back as it was.
    EXPECT_EQ(xenoVariantForFaction(7, 50), 5);
    EXPECT_EQ(xenoVariantForFaction(5, 50), 5);
    EXPECT_EQ(xenoVariantForFaction(5, 51), 2013);
    EXPECT_EQ(xenoVariantForFaction(24, 51), 2009);
    EXPECT_EQ(xenoVariantForFaction(25, 51), 25);
    EXPECT_EQ(xenoVariantForFaction(1, 3), 1);

    // The weights set beforehand, 44 and 31 among them, must not survive a call:
    // startingContactType empties the roller before it adds at most its own entry. Since the
    // roller is reused, each later count of 0 also proves that the previous call's weight of 20 is
    // gone.
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    for (int type : {63, 62, 44, 61, 60, 22, 59, 26, 31}) {
        roller->setWeight(type, 5);
    }
    startingContactType(roller, 3, 1);
    EXPECT_EQ(roller->count(), 0);
    startingContactType(roller, 3, 0);
    ASSERT_EQ(roller->count(), 1);
    EXPECT_EQ(roller->idAt(0), 44);
    EXPECT_EQ(roller->getWeight(44), 20);
    startingContactType(roller, 2, 5);
    EXPECT_EQ(roller->count(), 0);
    startingContactType(roller, 9, 2);
    EXPECT_EQ(roller->getWeight(31), 20);
    startingContactType(roller, 10, 0);
    EXPECT_EQ(roller->count(), 0);
}

TEST_F(KVRuleTablesTest, DifficultyPresetsAndTexts)
{
    KVNewGameDifficultyModel* basic = difficultyPreset(1);
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->getDifficult(), 1);
    // These comparisons allow only a few units in the last place of a double, so a scale such as
    // 1.4 kept as a float on the way would fail.
    EXPECT_DOUBLE_EQ(basic->getGoldScale(), 1.25);
    EXPECT_DOUBLE_EQ(basic->getXpScale(), 1.4);
    EXPECT_DOUBLE_EQ(basic->getLvlScale(), 0.6);
    EXPECT_DOUBLE_EQ(basic->getHostileIndex(), 0.8);
    EXPECT_DOUBLE_EQ(basic->getCombatScale(), 0.75);
    EXPECT_DOUBLE_EQ(basic->getCrewCombatScale(), 0.75);
    EXPECT_EQ(basic->getBaseDeathChance(), 80);
    EXPECT_EQ(basic->getDefeatMode(), 0);

    KVNewGameDifficultyModel* impossible = difficultyPreset(7);
    EXPECT_DOUBLE_EQ(impossible->getLvlScale(), 1.4);
    EXPECT_EQ(impossible->getDefeatMode(), 2);
    EXPECT_DOUBLE_EQ(difficultyPreset(4)->getCombatScale(), 0.85);
    EXPECT_STREQ(difficultyEnemyText(4), "Enemies at 100% + Challenge 110% + 10% Combat Boost");

    // An unknown level still yields an object that carries the number asked for, with its scales
    // at 0. A non-null result therefore does not show that the level exists.
    KVNewGameDifficultyModel* unknown = difficultyPreset(9);
    EXPECT_EQ(unknown->getDifficult(), 9);
    EXPECT_DOUBLE_EQ(unknown->getGoldScale(), 0.0);
    EXPECT_EQ(unknown->getBaseDeathChance(), 0);

    // Names and taglines answer an unknown level with "*ERROR*", while the bonus and enemy texts
    // give an empty string. EXPECT_STREQ treats a null pointer as different from "", so these
    // functions must return a real string in either case.
    EXPECT_STREQ(difficultyName(0), "Custom");
    EXPECT_STREQ(difficultyName(8), "*ERROR*");
    EXPECT_STREQ(difficultyTagline(5), "Welcome permadeath");
    EXPECT_STREQ(difficultyTagline(-1), "*ERROR*");
    EXPECT_STREQ(difficultyBonusText(0), "");
    EXPECT_STREQ(difficultyBonusText(1), "25% Bonus Profits + 40% Bonus XP");
    EXPECT_STREQ(difficultyEnemyText(8), "");
    EXPECT_STREQ(difficultyDeathRuleText(0),
                 "Custom Difficulty. Achievements can be unlocked at this custom level if it is strictly harder "
                 "than Normal or Hard.");
    EXPECT_STREQ(difficultyDeathRuleText(6),
                 "Captain can permanently die. All characters get a Death Save (30% + Resilience Attribute) "
                 "chance to survive a fatality. All Achievements can be unlocked at this level.");

    // The valid range is 2 to 14 and runs backwards: the larger the number, the lower the density.
    EXPECT_STREQ(galaxyDensityName(1), "");
    EXPECT_STREQ(galaxyDensityName(15), "");
    EXPECT_STREQ(galaxyDensityName(14), "Minimum");
    EXPECT_STREQ(galaxyDensityName(2), "Maximum");
    EXPECT_STREQ(regionKindName(6), "Wasteland");
    EXPECT_STREQ(regionKindName(8), "");
    EXPECT_STREQ(regionKindMapMark(7), "mapmark_zone_hightech.png");
    // An index outside the list falls back to 1600x900 instead of an empty text, so the caller
    // still gets a usable size.
    EXPECT_STREQ(windowSizeText(-1), "1600x900");
    EXPECT_STREQ(windowSizeText(12), "1600x900");
    EXPECT_STREQ(windowSizeText(6), "3840x2160");
}

TEST_F(KVRuleTablesTest, FreshDifficultyObjectStartsAtZero)
{
    // Presets for unknown levels show the same zeros, so members left uninitialised by create()
    // would surface here first.
    KVNewGameDifficultyModel* model = KVNewGameDifficultyModel::create();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getDifficult(), 0);
    EXPECT_DOUBLE_EQ(model->getHostileIndex(), 0.0);
    EXPECT_EQ(model->getDefeatMode(), 0);
}

}  // namespace
