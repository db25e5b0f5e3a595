// The fixed tables of generated opponents: component alternatives and their
// weights by level, the skill roll, the preferred talent types.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "combat/KVEnemyOutfit.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "rules/KVRules.h"

namespace {

using Weights = std::vector<std::pair<int, int>>;

// Looks up alternatives by default component id and a second key, 0 to 2 here. Each entry holds an
// id, a class letter and a tier, and vector equality makes the order of entries part of the
// contract.
TEST(EnemyOutfit, ComponentTableHasItsKeysAndStyles)
{
    EXPECT_EQ(componentAlternativeKeyCount(), 118);
    EXPECT_EQ(componentAlternatives(4, 0),
              (std::vector<KVComponentAlternative>{{107, 'x', 2}, {109, 'x', 3}, {110, 'x', 3}, {111, 'x', 4},
                                                   {151, 'x', 4}}));
    // The second key picks a separate list with no fallback to another: 18 has entries under 1 but
    // not 2, 19 under 2 but neither 0 nor 1. A pair without entries gives an empty vector.
    EXPECT_EQ(componentAlternatives(18, 1).size(), 5u);
    EXPECT_TRUE(componentAlternatives(18, 2).empty());
    EXPECT_TRUE(componentAlternatives(19, 1).empty());
    EXPECT_EQ(componentAlternatives(19, 2).size(), 4u);
    EXPECT_TRUE(componentAlternatives(19, 0).empty());
    EXPECT_EQ(componentAlternatives(311, 1).size(), 5u);
    EXPECT_EQ(componentAlternatives(311, 2), (std::vector<KVComponentAlternative>{{491, 'z', 1}, {492, 'y', 1}}));
    EXPECT_EQ(componentAlternatives(371, 1).front(), (KVComponentAlternative{493, 'y', 1}));
    EXPECT_TRUE(componentAlternatives(371, 2).empty());
    EXPECT_TRUE(componentAlternatives(6, 0).empty());
    EXPECT_EQ(componentAlternatives(558, 0).back(), (KVComponentAlternative{562, 'x', 3}));
}

// The default component comes first in the weights, followed by its alternatives in table order.
// An entry whose weight is 0 stays in the list instead of being dropped.
TEST(EnemyOutfit, ComponentWeightsByChallengeLevel)
{
    struct Case {
        int level;
        Weights weights;
    };
    // Default 1: 300 y1, 301 y2, 302 y3.
    const Case cases[] = {
        {5, {{1, 20}, {300, 10}, {301, 3}, {302, 0}}},
        {10, {{1, 15}, {300, 10}, {301, 6}, {302, 4}}},
        {19, {{1, 10}, {300, 10}, {301, 12}, {302, 7}}},
        {20, {{1, 0}, {300, 6}, {301, 10}, {302, 8}}},
        {35, {{1, 0}, {300, 5}, {301, 7}, {302, 13}}},  // 35 / 25 is just below 1.4
    };
    // As the level rises the default's weight falls from 20 to 0, reached at level 20, while tier
    // 3 (302) climbs from 0 to 13.
    for (const Case& c : cases) {
        EXPECT_EQ(componentRollWeights(1, 0, c.level, 1.0, 1.0, 1.0), c.weights) << c.level;
    }
    // 21 / 30 in single precision lies just below 0.7: a tier-4 weight of 6.
    EXPECT_EQ(componentRollWeights(65, 0, 21, 1.0, 1.0, 1.0), (Weights{{65, 0}, {378, 6}, {623, 6}}));
    // The class factors scale their own class only.
    EXPECT_EQ(componentRollWeights(29, 0, 5, 2.0, 0.5, 1.0), (Weights{{29, 20}, {251, 6}, {253, 0}, {255, 1}, {256, 0}}));
    // Component 6 has no alternatives under key 0, so the default is the sole entry, with a weight
    // between those of levels 10 and 19.
    EXPECT_EQ(componentRollWeights(6, 0, 15, 1.0, 1.0, 1.0), (Weights{{6, 12}}));
}

// Pairs are skill and weight, compared in order. Jobs 8 and 1013 lose skills 1 and 2 altogether
// and get heavier weights on a few others: 6 and 4 for job 8, 4 and 5 for job 1013.
TEST(EnemyOutfit, SkillWeightsByJob)
{
    EXPECT_EQ(skillRollWeights(0), (Weights{{14, 10}, {16, 10}, {15, 10}, {13, 10}, {6, 10}, {4, 10}, {1, 10},
                                            {2, 10}, {3, 10}, {5, 10}, {17, 10}, {10, 10}}));
    EXPECT_EQ(skillRollWeights(8), (Weights{{14, 10}, {16, 10}, {15, 10}, {13, 10}, {6, 20}, {4, 30}, {3, 10},
                                            {5, 10}, {17, 10}, {10, 10}}));
    EXPECT_EQ(skillRollWeights(1013), (Weights{{14, 10}, {16, 10}, {15, 10}, {13, 10}, {6, 10}, {4, 20}, {3, 10},
                                               {5, 20}, {17, 10}, {10, 10}}));
}

TEST(EnemyOutfit, SkillRollSetsAtMostTwoSkillsAndOneWeapon)
{
    // The pool holds the autoreleased members until the pop after the loop. EXPECT macros don't
    // leave the function on failure, so the pop is still reached.
    sg::SGPoolManager::sharedPoolManager()->push();
    for (unsigned seed = 1; seed <= 300; ++seed) {
        setRandomState(seed);
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setJobType(seed % 3 == 0 ? 5 : 0);
        for (int skill = 1; skill <= 17; ++skill) {
            // The marker lies outside the 0 to 6 a roll may write, so even a skill set to 0 counts
            // as changed.
            setCharacterSkill(member, skill, -9);
        }
        rollGeneratedSkills(member);
        int changed = 0;
        int weapons = 0;
        for (int skill = 1; skill <= 17; ++skill) {
            const int value = characterSkill(member, skill);
            if (value == -9) {
                continue;
            }
            ++changed;
            EXPECT_GE(value, 0);
            EXPECT_LE(value, 6);
            // These five skills are also absent from the weight lists above.
            EXPECT_TRUE(skill != 7 && skill != 8 && skill != 9 && skill != 11 && skill != 12) << skill;
            weapons += skill <= 3 ? 1 : 0;
            // Job 5 can take skill 2 as its sole weapon skill.
            if (member->getJobType() == 5) {
                EXPECT_NE(skill, 1);
                EXPECT_NE(skill, 3);
            }
        }
        EXPECT_GE(changed, 1);
        EXPECT_LE(changed, 2);
        EXPECT_LE(weapons, 1);
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
}

TEST(EnemyOutfit, PreferredTalentTypesByJobAndDraw)
{
    setRandomState(11);
    const int draw = nextRandomValue();
    // Restoring the seed makes the function's first draw equal the one just taken, so the expected
    // list can be worked out from it. An extra draw ahead of the choice would break this.
    setRandomState(11);
    const std::vector<int> six = preferredTalentTypes(6, 0);
    const std::vector<std::vector<int>> sixLists = {
        {227, 226}, {234, 227, 231, 225}, {229, 227, 230}, {232, 227, 226, 230}};
    EXPECT_EQ(six, sixLists[draw % 4]);
    const uint32_t before = getRandomState();
    EXPECT_TRUE(preferredTalentTypes(12, 0).empty());
    EXPECT_EQ(getRandomState(), before);  // no draw for a job without a list
    // The same seed gives every index the same d, so results differ by index alone. The rule
    // changes after index 1: with d = 0, indexes 0 and 1 start with 233, while 2 and 5 start with
    // 220.
    for (int index : {0, 1, 2, 5}) {
        setRandomState(3);
        const int d = nextRandomValue() % 3;
        setRandomState(3);
        const std::vector<int> five = preferredTalentTypes(5, index);
        if (index <= 1) {
            EXPECT_EQ(five.front(), d == 2 ? 216 : 233);
        } else {
            EXPECT_EQ(five.front(), d == 1 ? 216 : 220);
        }
    }
}

}  // namespace
