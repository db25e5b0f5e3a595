/*
 * Checks two crew damage rolls against arithmetic repeated in the test, along with the draws they
 * take from the shared generator. The generator is set to a known state before a roll, and its end
 * state is then compared with a private copy or with a plain roll from the same state. An extra or
 * missing draw would shift whatever is rolled next, so the end state counts as much as the result.
 */
#include <gtest/gtest.h>

#include "combat/KVCrewCombatRules.h"
#include "rules/KVRandom.h"

namespace {

// The generator's next raw value from a state, without touching the shared one.
int drawFrom(uint32_t& state)
{
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

TEST(CrewDamageRolls, DamageReductionCasesAndTheirDraws)
{
    const struct {
        const char* name;
        int base, amount, percent;
        bool halved;
        int draws;
    } cases[] = {
        {"no amount, clear", 40, 0, 0, false, 0},
        {"no amount, halved", 41, 0, 0, true, 0},
        {"n = 3, clear", 10, 3, 0, false, 1},
        {"percent raises n", 10, 10, 50, false, 1},
        {"halved with a draw", 30, 8, 0, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRandomState(777);
        uint32_t mirror = 777;
        // Base 10, amount 10 and percent 50 give n = 15 and h = 7: the draw is 1 to 7 but counts
        // for at most 15 / 4 = 3, so the result is 18 to 20.
        const int n = static_cast<int>((static_cast<float>(c.percent) / 100.0f + 1.0f) * static_cast<float>(c.amount));
        const int h = n / 2;
        int expected = 0;
        if (c.halved) {
            expected = h < 1 ? c.base / 2 : c.base / 2 + drawFrom(mirror) % h + 1;
        } else {
            const int r = h > 0 ? drawFrom(mirror) % h + 1 : 0;
            expected = c.base + h + std::min(r, n / 4);
        }
        EXPECT_EQ(rollCrewDamageReduction(c.base, c.amount, c.percent, c.halved), expected);
        EXPECT_EQ(getRandomState(), mirror) << "draws taken: " << c.draws;
    }
    setRandomState(5);
    EXPECT_EQ(rollCrewDamageReduction(40, 0, 0, false), 40);
    EXPECT_EQ(rollCrewDamageReduction(41, 0, 0, true), 20);
    EXPECT_EQ(rollCrewDamageReduction(10, 3, 0, false), 11);
    EXPECT_EQ(getRandomState(), 5u * 1103515245u + 12345u) << "only the n = 3 roll drew";
}

TEST(CrewDamageRolls, ElementDamageDrawsOnlyForHalvesAboveZeroAndNeverGoesNegative)
{
    for (int reduction : {0, 1}) {
        SCOPED_TRACE(reduction);
        setRandomState(99);
        const int plain = rollHalfToFull(20);
        const uint32_t after = getRandomState();
        setRandomState(99);
        EXPECT_EQ(rollCrewElementDamage(20, reduction, reduction), plain);
        EXPECT_EQ(getRandomState(), after);
    }
    setRandomState(3);
    EXPECT_EQ(rollCrewElementDamage(20, 4, 500), 0);
    setRandomState(3);
    uint32_t mirror = 3;
    // The draws stand in separate statements to fix their order: d is 11 to 20, a is 1 to 3, b is
    // 1 to 2, so 4 to 7 comes off.
    const int d = 20 / 2 + 1 + drawFrom(mirror) % 10;
    const int a = drawFrom(mirror) % 3 + 1;
    const int b = drawFrom(mirror) % 2 + 1;
    EXPECT_EQ(rollCrewElementDamage(20, 6, 4), std::max(0, d - (2 + b + a)));
    EXPECT_EQ(getRandomState(), mirror);
}

}  // namespace
