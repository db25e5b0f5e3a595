/*
 * Checks the arithmetic behind the zone services with worked tables: discounts, repairs, healing,
 * spice leave, wages, tales, desertion and contagion. The functions take plain values and return a
 * price, time, chance or text, so no save or hub is needed. The doctor's tests build on each
 * other, from the price of a health point to a member's cost to the whole ward's bill. Chance is
 * pinned in two ways: the pay raise is handed its roll, while the spice gain draws from the shared
 * generator after its state is set.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rules/KVRandom.h"
#include "rules/KVZoneServiceRules.h"

// Discounts: the contact's and the talent's together never make a price
// negative nor above the full price, and what the panel shows is what is
// charged.
TEST(ZoneServiceRulesTest, DiscountedPricesStayWithinZeroAndTheFullPrice)
{
    // 999 at 33 percent is 999 - 329.67 = 669.33, cut to 669. A total of -200 gives 0, so a bill
    // never turns into a payment to the player.
    struct Case {
        int total, discount, price;
    } cases[] = {
        {1000, 0, 1000}, {1000, 20, 800},  {1000, 25, 750}, {999, 33, 669},   {1000, 100, 0},
        {1000, 140, 0},  {1000, -30, 1000}, {0, 50, 0},     {-200, 10, 0},    {1600, 40, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " at " + std::to_string(c.discount) + "%");
        EXPECT_EQ(zoneDiscountedPrice(c.total, c.discount), c.price);
    }
    EXPECT_EQ(zoneClampDiscount(140), 100);
    EXPECT_EQ(zoneClampDiscount(-5), 0);
    EXPECT_EQ(zoneClampDiscount(35), 35);
}

// Healing bills take the share left, (100 - discount) / 100 in floats, and
// truncate: some bills come a credit below the exact share.
TEST(ZoneServiceRulesTest, HealingPricesTakeTheShareLeft)
{
    // 75 at 16 percent is exactly 63, but the float nearest 0.84 lies just below it and the
    // product truncates to 62. Whole-number arithmetic would give 63 and break this row. 250 at 25
    // percent is 187.5, cut to 187.
    struct Case {
        int total, discount, price;
    } cases[] = {
        {75, 16, 62}, {250, 25, 187}, {210, 10, 189}, {1000, 0, 1000}, {1000, 100, 0}, {1000, 140, 0},
        {1000, -30, 1000}, {0, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " at " + std::to_string(c.discount) + "%");
        EXPECT_EQ(zoneHealingPrice(c.total, c.discount), c.price);
    }
}

TEST(ZoneServiceRulesTest, RepairCostsAndTimes)
{
    EXPECT_EQ(zoneHullDamagePercent(95, 100), 5);
    EXPECT_EQ(zoneHullDamagePercent(999, 1000), 0) << "a sliver of damage rounds to nothing";
    EXPECT_EQ(zoneHullDamagePercent(100, 100), 0);
    // A maximum of 0 counts as undamaged instead of dividing by zero.
    EXPECT_EQ(zoneHullDamagePercent(0, 0), 0);
    // Shares a float division reads a point low.
    EXPECT_EQ(zoneHullDamagePercent(72, 120), 40);
    EXPECT_EQ(zoneHullDamagePercent(47, 100), 53);
    EXPECT_EQ(zoneHullDamagePercent(-5, 100), 100) << "a hull below nothing is all lost";
    // The cost fits value x percent / 1000: 120000 x 5 / 1000 = 600, and 8000 x 25 / 1000 = 200.
    EXPECT_EQ(zoneRepairItemCost(120000, 5), 600) << "the hull costs 120 per damage percent";
    EXPECT_EQ(zoneRepairItemCost(8000, 25), 200);
    EXPECT_EQ(zoneRepairItemCost(8000, 0), 0);
    // maintenance x price + min(damage x repair price, craft price)
    EXPECT_EQ(zoneCraftRepairCost(2, 50, 10, 30, 1000), 400);
    // The damage part, 100 x 30 = 3000, is held to the craft's price of 1000; with maintenance 0
    // nothing is added to it.
    EXPECT_EQ(zoneCraftRepairCost(0, 50, 100, 30, 1000), 1000) << "never more than the craft itself";
    EXPECT_EQ(zoneCraftRepairCost(3, 40, 0, 30, 1000), 120) << "maintenance alone is repaired too";

    // The times fit cost / (rate x starport), truncated, with a rate of 16 for the hull, 8 for a
    // compartment and 100 for a craft: 600 / (16 x 4) gives 9. Starport 0 counts as 1, giving 37
    // without a division by zero. Long jobs stop at 355 turns, a craft's at 255.
    struct Case {
        KVRepairItemKind kind;
        int cost, starport, turns;
    } cases[] = {
        {KVRepairItemKind::Hull, 600, 4, 9},         {KVRepairItemKind::Hull, 600, 0, 37},
        {KVRepairItemKind::Hull, 1000000, 1, 355},   {KVRepairItemKind::Compartment, 800, 5, 20},
        {KVRepairItemKind::Compartment, 99999, 1, 355}, {KVRepairItemKind::Craft, 5000, 2, 25},
        {KVRepairItemKind::Craft, 999999, 1, 255},   {KVRepairItemKind::Hull, 600, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cost) + " at starport " + std::to_string(c.starport));
        EXPECT_EQ(zoneRepairItemTime(c.kind, c.cost, c.starport), c.turns);
    }
}

TEST(ZoneServiceRulesTest, DoctorPricePerHealthPoint)
{
    // Infections raise the base from 5 to 10 before anything is taken off. Population 6 or 7 takes
    // off 1, and so does faction 1 or 9, so the last row is 10 - 1 - 1 = 8 and not twice 3.
    struct Case {
        bool infections;
        int population, faction, price;
    } cases[] = {
        {false, 3, 2, 5}, {true, 3, 2, 10}, {false, 6, 2, 4}, {false, 3, 1, 4},
        {false, 7, 9, 3}, {true, 6, 1, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zoneDoctorPointPrice(c.infections, c.population, c.faction), c.price);
    }
}

// A member's treatment as the clinic's row shows it and the bill charges it:
// twice for the full treatment, nothing for a member without a missing point.
TEST(ZoneServiceRulesTest, DoctorMemberCost)
{
    // A negative count of missing points costs 0, so it cannot lower a bill it is added to.
    struct Case {
        int missing, price;
        bool doubled;
        int cost;
    } cases[] = {
        {30, 5, false, 150}, {30, 5, true, 300}, {0, 5, true, 0}, {-4, 5, false, 0}, {12, 0, true, 0}, {1, 3, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        EXPECT_EQ(zoneDoctorMemberCost(c.missing, c.price, c.doubled), c.cost);
    }
}

// The ward's order and bill: the most wounded first, equal health in the
// order given; each share doubled for the full treatment, in the rows and
// the sum alike; the discount off the sum; a visit is at least one turn.
TEST(ZoneServiceRulesTest, DoctorOrderAndBill)
{
    // The result holds indexes into crew. Health 10 at index 1 leads, and the two at 30 must stay
    // as 0 then 2, so the sort has to keep ties in order.
    const std::vector<KVDoctorPatient> crew = {{30, 60, false}, {10, 60, true}, {30, 60, false}, {59, 60, false}};
    EXPECT_EQ(zoneDoctorOrder(crew), (std::vector<int>{1, 0, 2, 3}));
    // The Hypochondriac's share is 50 x 5 x 2 = 500, the other's 30 x 5 = 150. Turns follow the
    // worst wound, not the sum: 50 / 3 gives 16. The minimum of one turn does not apply to an
    // empty ward, which takes 0. A member already whole still gets a share of 0, which keeps
    // shares in step with treated.
    struct Case {
        const char* name;
        std::vector<KVDoctorPatient> treated;
        int discount;
        std::vector<int> shares;
        int total, price, turns;
    } cases[] = {
        {"nobody", {}, 0, {}, 0, 0, 0},
        {"a Hypochondriac and another", {{10, 60, true}, {30, 60, false}}, 0, {500, 150}, 650, 650, 16},
        {"a discount off the sum", {{10, 60, true}, {30, 60, false}}, 25, {500, 150}, 650, 487, 16},
        {"a light wound takes the turn", {{59, 60, false}}, 0, {5}, 5, 5, 1},
        {"a member already whole adds nothing", {{60, 60, true}, {58, 60, false}}, 0, {0, 10}, 10, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KVDoctorBill bill = zoneDoctorBill(c.treated, 5, c.discount);
        EXPECT_EQ(bill.shares, c.shares);
        EXPECT_EQ(bill.total, c.total);
        EXPECT_EQ(bill.price, c.price);
        EXPECT_EQ(bill.turns, c.turns);
    }
}

TEST(ZoneServiceRulesTest, SpiceLeaveFeesLinesAndGains)
{
    // The line is 15 times the hall's rating.
    EXPECT_EQ(zoneSpiceLine(5), 75);
    EXPECT_EQ(zoneSpiceLine(3), 45);
    // A spirit of 50 or 59 costs 35, and addict brings 50 down to 10. At 85 leave is free, but
    // razizad makes it 10 unless code59 is set too; razizad does not lower the 35 at 59.
    struct Fee {
        int spirit;
        bool razizad, code59, addict;
        int fee;
    } fees[] = {
        {70, false, false, false, 10}, {50, false, false, false, 35}, {50, false, false, true, 10},
        {85, true, false, false, 10},  {85, false, false, false, 0},  {85, true, true, false, 0},
        {80, false, false, false, 0},  {59, true, false, false, 35},
    };
    for (const Fee& f : fees) {
        SCOPED_TRACE(f.spirit);
        EXPECT_EQ(zoneSpiceLeaveFee(f.spirit, f.razizad, f.code59, f.addict), f.fee);
    }
    // A third of the rating in whole numbers, so 5 gives 1.
    EXPECT_EQ(zoneSpiceHallFee(9), 3);
    EXPECT_EQ(zoneSpiceHallFee(6), 2);
    EXPECT_EQ(zoneSpiceHallFee(5), 1);
    // With h as half the rating rounded up, the ranges fit h + 1 to 2h: 5 gives h = 3 and 4 to 6,
    // 10 gives 6 to 10. Ratings of 0 and below give 1.
    struct Gain {
        int spice, low, high;
    } gains[] = {{5, 4, 6}, {10, 6, 10}, {4, 3, 4}, {6, 4, 6}, {1, 2, 2}, {0, 1, 1}, {-1, 1, 1}};
    for (const Gain& g : gains) {
        std::set<int> seen;
        // Set again for each row, so its draws do not depend on the rows before. Both ends must
        // turn up within the 300 draws; the set is sorted, so its first and last values are those
        // ends.
        setRandomState(7);
        for (int i = 0; i < 300; ++i) {
            seen.insert(zoneSpiceBaseGain(g.spice));
        }
        EXPECT_EQ(*seen.begin(), g.low) << g.spice;
        EXPECT_EQ(*seen.rbegin(), g.high) << g.spice;
        // The range the hall tells is the one the draw gives.
        EXPECT_EQ(zoneSpiceGainRange(g.spice).low, g.low) << g.spice;
        EXPECT_EQ(zoneSpiceGainRange(g.spice).high, g.high) << g.spice;
    }
}

TEST(ZoneServiceRulesTest, WagesRaisesAndLevelUps)
{
    // Pay is rate x turns / 40, cut to whole credits: 10 x 41 / 40 gives 10, and 7 x 100 / 40 =
    // 17.5 gives 17.
    EXPECT_EQ(zoneWageDue(10, 41), 10);
    EXPECT_EQ(zoneWageDue(10, 80), 20);
    EXPECT_EQ(zoneWageDue(10, 40), 0) << "exactly a pay period is not yet due";
    EXPECT_EQ(zoneWageDue(7, 100), 17);

    // Only values 0 and -2 depend on the roll: 0 adds 1 below 43, -2 adds 1 below 20. Values 1 to
    // 3 add themselves, -1 adds 1 even on a 90, and -3 sets the rate to 0 whatever it was.
    struct Raise {
        int value, rate, roll, after;
    } raises[] = {
        {-3, 12, 0, 0},  {-2, 5, 19, 6}, {-2, 5, 20, 5}, {-1, 5, 90, 6}, {1, 5, 0, 6},
        {0, 5, 42, 6},   {0, 5, 43, 5},  {2, 5, 99, 7},  {3, 5, 50, 8},
    };
    for (const Raise& r : raises) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(zoneRaisedPayRate(r.value, r.rate, r.roll), r.after);
    }

    EXPECT_EQ(zoneLevelUpSkillBonus(98).cap, 8);
    EXPECT_EQ(zoneLevelUpSkillBonus(98).skill, 4);
    EXPECT_EQ(zoneLevelUpSkillBonus(2).cap, 12);
    // Wrapped in std::string so that the characters are compared; bare character pointers would be
    // compared by address.
    EXPECT_EQ(std::string(zoneLevelUpSkillBonus(26).name), "Explore");
    EXPECT_EQ(zoneLevelUpSkillBonus(1).skill, 0);

    for (int level : {20, 30, 40}) {
        EXPECT_TRUE(zoneLevelIsMilestone(level)) << level;
    }
    // A multiple of five is not enough: 25 and 35 are no milestones.
    for (int level : {19, 25, 35, 41}) {
        EXPECT_FALSE(zoneLevelIsMilestone(level)) << level;
    }
    EXPECT_EQ(std::string(zoneCrewTypeWord(2)), "Officer");
    // A type without a word of its own still gives a text that can be printed.
    EXPECT_EQ(std::string(zoneCrewTypeWord(5)), "ERROR");
}

TEST(ZoneServiceRulesTest, StorytellerTales)
{
    EXPECT_EQ(zoneTaleLine(0, 2), "Lurid stories add extra +2 Morale");
    EXPECT_EQ(zoneTaleLine(21, 6), "Tense tales of xeno hunting add extra +6 Morale");
    EXPECT_EQ(zoneTaleLine(10, 4), zoneTaleLine(11, 4)) << "one tale told on two draws";
    EXPECT_EQ(zoneTaleLegend(10), zoneTaleLegend(11));
    std::set<std::string> lines;
    // These are 37 draws, and 10 and 11 share a tale, which leaves the 36 lines counted below. The
    // bonus stays at 2 so that lines differ by tale alone.
    for (int d = 0; d <= 36; ++d) {
        const std::string line = zoneTaleLine(d, 2);
        EXPECT_NE(line.find("+2 Morale"), std::string::npos) << d;
        // Draws 0 to 7 have a line but no legend, so a caller must cope with an empty one.
        EXPECT_EQ(zoneTaleLegend(d).empty(), d < 8) << d;
        lines.insert(line);
    }
    EXPECT_EQ(lines.size(), 36u) << "36 kinds of tale";
    EXPECT_EQ(zoneTaleLine(37, 2), "");
}

TEST(ZoneServiceRulesTest, DesertionChanceAndContagionOdds)
{
    // The plain chance is 60. own adds 50 and is not held to 100, while otherTitles takes off 25.
    // A high baseDeath or long service lowers it, but both extremes, 90 and 9000, stop at 25;
    // service of 1040 changes nothing yet, and 1700 takes off 10.
    struct Case {
        int baseDeath;
        bool own, otherTitles;
        int served, chance;
    } cases[] = {
        {0, false, false, 0, 60},    {90, false, false, 0, 25},  {50, false, false, 0, 50},
        {0, true, false, 0, 110},    {0, false, true, 0, 35},    {0, false, false, 1040, 60},
        {0, false, false, 1700, 50}, {0, false, false, 9000, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.baseDeath) + "/" + std::to_string(c.served));
        EXPECT_EQ(zoneDesertionChance(c.baseDeath, c.own, c.otherTitles, c.served), c.chance);
    }
    // The first argument is true in the wilderness. It stops rumour 16 but leaves the odds of
    // rumour 15 at 4, and a rumour of another kind, such as 7, gives 0.
    EXPECT_EQ(zoneContagionOdds(false, 16), 8);
    EXPECT_EQ(zoneContagionOdds(true, 16), 0) << "a pox zone in the wilderness never infects";
    EXPECT_EQ(zoneContagionOdds(true, 15), 4);
    EXPECT_EQ(zoneContagionOdds(false, 15), 4);
    EXPECT_EQ(zoneContagionOdds(false, 7), 0);
}
