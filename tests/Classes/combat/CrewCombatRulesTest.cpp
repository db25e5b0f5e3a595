#include <gtest/gtest.h>

#include "combat/KVCrewCombatRules.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"

namespace {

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
        EXPECT_EQ(spendCombatInitiative(model, c.cost), c.cost);
        EXPECT_EQ(model->getInitScore(), c.left);
        EXPECT_EQ(model->getInitiativeCapped(), c.penaltyAfter);
    }
}

TEST(CrewCombatRules, GearLevelsComeFromTheLockersOrTheChallenge)
{
    EXPECT_EQ(enemyCrewGearLevel(false, 20, 0), 6) << "min(6, 20 / 2.25)";
    EXPECT_EQ(enemyCrewGearLevel(false, 9, 0), 4);
    EXPECT_EQ(enemyCrewGearLevel(true, 20, 0), 1) << "a ship without lockers";
    EXPECT_EQ(enemyCrewGearLevel(true, 20, 5), 5);
    EXPECT_EQ(playerCrewGearLevel(0), 0);
    EXPECT_EQ(playerCrewGearLevel(3), 3);
    EXPECT_EQ(crewCombatChallengeLevel(0, 1.0), 1);
    EXPECT_EQ(crewCombatChallengeLevel(501, 1.0), 2);
    EXPECT_EQ(crewCombatChallengeLevel(1000, 2.0), 4);
}

TEST(CrewCombatRules, FigureFactorsAndStunLevels)
{
    EXPECT_FLOAT_EQ(crewFigureFactor(3, 0), 0.32f);
    EXPECT_FLOAT_EQ(crewFigureFactor(7, 0), 0.32f);
    EXPECT_FLOAT_EQ(crewFigureFactor(5, 0), 0.42f);
    EXPECT_FLOAT_EQ(crewFigureFactor(1, 1101), 0.46f);
    EXPECT_FLOAT_EQ(crewFigureFactor(1, 1100), 0.5f);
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
    const Case cases[] = {{39, 25}, {0, 64}, {40, 0}, {80, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spirit);
        for (int draw = 1; draw <= 100; ++draw) {
            EXPECT_EQ(crewMoraleBreaks(c.spirit, draw), draw <= c.lastBreakingDraw) << draw;
        }
    }
}

}  // namespace
