/*
 * Checks combatRatioBonus against a fixed table of ratios and range classes.
 */
#include <gtest/gtest.h>

#include "combat/KVCombatRatio.h"

namespace {

TEST(CombatRatioBonus, StepsByRatioAndRangeClass)
{
    struct Case {
        int a, b, c, bonus;
    };
    // The bonus steps down at ratios 3, 2.5, 2, 1.5 and just above 1, so 10/10 earns nothing.
    // Classes 4 and 5 pay less than 1 to 3.
    const Case cases[] = {
        {9, 3, 3, 35}, {9, 3, 5, 25}, {5, 2, 1, 30}, {5, 2, 4, 20}, {4, 2, 3, 22}, {4, 2, 5, 14},
        {3, 2, 2, 15}, {3, 2, 5, 12}, {11, 10, 3, 10}, {11, 10, 4, 8}, {10, 10, 3, 0}, {1, 10, 3, 0},
        // Against nothing: any value takes the top step, none takes nothing.
        {4, 0, 3, 35}, {4, 0, 5, 25}, {0, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b << " class " << c.c);
        EXPECT_EQ(combatRatioBonus(c.a, c.b, c.c), c.bonus);
    }
}

}  // namespace
