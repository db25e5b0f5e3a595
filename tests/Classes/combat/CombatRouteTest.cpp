/*
 * Checks two combat lookups that use no random numbers. The first turns a combat's type, state,
 * chosen crew and ship presence into an action, a screen and a music choice. The second turns an
 * armour or shield total into the percentage of damage soaked.
 */
#include <gtest/gtest.h>

#include "combat/KVCombatRoute.h"
#include "combat/KVCombatSoak.h"

namespace {

struct RouteCase {
    const char* name;
    int type;
    int state;
    int chosenCrew;
    bool shipExists;
    KVCombatRouteAction action;
    KVCombatScreen screen;
    KVCombatMusic music;
};

TEST(CombatRoute, EveryRowOpensItsScreenWithItsMusicOrReturns)
{
    using A = KVCombatRouteAction;
    using S = KVCombatScreen;
    using M = KVCombatMusic;
    // State 0 of a crew fight splits on the chosen crew: 0 opens the selection and 3 opens the
    // fight itself. An encounter, state -1, needs its ship; without it the ship and the row are
    // deleted. A finished mutiny removes its row as expected, while unknown types and states take
    // the separate drop action. Rows that open no screen also leave the music alone.
    const RouteCase cases[] = {
        {"encounter", 1, -1, 0, true, A::Open, S::Encounter, M::Unchanged},
        {"encounter with its ship gone", 1, -1, 0, false, A::DeleteShipAndRowThenReturn, S::None, M::Unchanged},
        {"ship fight", 1, 0, 0, true, A::Open, S::Ship, M::Battle},
        {"ship defeat", 1, 1, 0, true, A::Open, S::ShipDefeat, M::Map},
        {"ship victory", 1, 2, 0, true, A::Open, S::ShipVictory, M::Map},
        {"ship draw keeps a map track", 1, 3, 0, true, A::Open, S::ShipDraw, M::MapUnlessPlaying},
        {"ship defeat by boarding", 1, 4, 0, true, A::Open, S::ShipDefeat, M::Map},
        {"ship fight, state unknown", 1, 5, 0, true, A::DropUnknownRowThenReturn, S::None, M::Unchanged},
        {"crew fight without a team", 2, 0, 0, true, A::Open, S::CrewSelect, M::Map},
        {"crew fight with a team", 2, 0, 3, true, A::Open, S::Crew, M::Battle},
        {"crew defeat", 2, 1, 0, true, A::Open, S::CrewDefeat, M::Map},
        {"crew victory", 2, 2, 2, true, A::Open, S::CrewVictory, M::Map},
        {"crew fight, state unknown", 2, 3, 0, true, A::DropUnknownRowThenReturn, S::None, M::Unchanged},
        {"mutiny", 3, 0, 0, true, A::Open, S::Mutiny, M::Unchanged},
        {"mutiny over", 3, 2, 0, true, A::DeleteRowThenReturn, S::None, M::Unchanged},
        {"mutiny, state unknown", 3, 1, 0, true, A::DropUnknownRowThenReturn, S::None, M::Unchanged},
        {"unknown type", 4, 0, 0, true, A::DropUnknownRowThenReturn, S::None, M::Unchanged},
        {"type 0", 0, 0, 0, true, A::DropUnknownRowThenReturn, S::None, M::Unchanged},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KVCombatRoute route = routeCombat(c.type, c.state, c.chosenCrew, c.shipExists);
        EXPECT_EQ(route.action, c.action);
        EXPECT_EQ(route.screen, c.screen);
        EXPECT_EQ(route.music, c.music);
    }
}

TEST(CombatSoak, ArmorAndShieldFollowTheSoakCurveWithBothCaps)
{
    struct Case {
        int total;
        float factor;
        int bonus;
        int shown;
    };
    // The armour values fit x / (1 + x) with x = 0.06 * total, cut to a whole percent: 10 gives
    // 0.6 / 1.6, shown as 37. The curve is capped at 60 before the bonus is added, and the sum is
    // capped at 75, so 80 gives 60 and 25 with a bonus of 40 gives 75. A shield needs twice the
    // total for the same value, 10 matching armour 5. Negative totals mirror the curve.
    const Case cases[] = {
        {0, kArmorSoakFactor, 0, 0},    {5, kArmorSoakFactor, 0, 23},   {10, kArmorSoakFactor, 0, 37},
        {15, kArmorSoakFactor, 0, 47},  {20, kArmorSoakFactor, 0, 54},  {24, kArmorSoakFactor, 0, 59},
        {25, kArmorSoakFactor, 0, 60},  {80, kArmorSoakFactor, 0, 60},  {25, kArmorSoakFactor, 10, 70},
        {25, kArmorSoakFactor, 15, 75}, {25, kArmorSoakFactor, 40, 75}, {10, kArmorSoakFactor, 20, 57},
        {-10, kArmorSoakFactor, 0, -37}, {10, kShieldSoakFactor, 0, 23}, {40, kShieldSoakFactor, 0, 54},
        {50, kShieldSoakFactor, 0, 60}, {90, kShieldSoakFactor, 0, 60}, {10, kArmorSoakFactor, -20, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.total << " at " << c.factor << " with " << c.bonus);
        EXPECT_EQ(soakPercent(c.total, c.factor, c.bonus), c.shown);
    }
}

}  // namespace
