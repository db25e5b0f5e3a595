#include <gtest/gtest.h>

#include <vector>

#include "rules/KVZoneServiceRules.h"

namespace {

using Kind = KVRepairItemKind;

// What a starport's repairs come to, the figure the hub and the bay show and
// charge: the starport rating's divisors, the discounts and their clamp, the
// time cap of each item's own kind, Zazure's 20 % and the craft row without a
// price.
TEST(KVRepairQuote, PricesAndTimesByRatingDiscountAndKind)
{
    struct Case {
        const char* name;
        std::vector<KVRepairQuoteItem> items;
        int discount;
        int rating;
        bool zazure;
        int count, total, price, duration;
    } cases[] = {
        {"hull at rating 4", {{Kind::Hull, 6000}}, 0, 4, false, 1, 6000, 6000, 93},
        {"component at rating 4", {{Kind::Compartment, 6000}}, 0, 4, false, 1, 6000, 6000, 187},
        {"craft at rating 4", {{Kind::Craft, 6000}}, 0, 4, false, 1, 6000, 6000, 15},
        {"rating 0 counts as 1", {{Kind::Hull, 160}, {Kind::Compartment, 80}}, 0, 0, false, 2, 240, 240, 10},
        {"15 % off 1001", {{Kind::Compartment, 1001}}, 15, 8, false, 1, 1001, 850, 15},
        {"ally 10 and talent 12", {{Kind::Compartment, 1000}}, 22, 8, false, 1, 1000, 780, 15},
        {"discounts past 100 are free, never paid out", {{Kind::Hull, 5000}}, 140, 6, false, 1, 5000, 0, 52},
        {"a negative discount charges the list price", {{Kind::Hull, 5000}}, -30, 6, false, 1, 5000, 5000, 52},
        // A hull of 300 turns and a craft: the craft's cap holds the craft
        // alone, in either order.
        {"hull 300 then a craft", {{Kind::Hull, 4800}, {Kind::Craft, 1000}}, 0, 1, false, 2, 5800, 5800, 300},
        {"a craft then hull 300", {{Kind::Craft, 1000}, {Kind::Hull, 4800}}, 0, 1, false, 2, 5800, 5800, 300},
        {"hull past its cap", {{Kind::Hull, 16 * 400}}, 0, 1, false, 1, 6400, 6400, 355},
        {"craft past its cap alone", {{Kind::Craft, 100 * 300}}, 0, 1, false, 1, 30000, 30000, 255},
        {"Zazure: 99 shows 79", {{Kind::Compartment, 8 * 99}}, 0, 1, true, 1, 792, 792, 79},
        {"a free craft row is left out", {{Kind::Craft, 0}, {Kind::Hull, 0}}, 0, 4, false, 1, 0, 0, 0},
        {"a hull of 0 % still counts", {{Kind::Hull, 0}}, 0, 4, false, 1, 0, 0, 0},
        {"nothing ticked", {}, 25, 4, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KVRepairQuote q = zoneRepairQuote(c.items, c.discount, c.rating, c.zazure);
        EXPECT_EQ(q.count, c.count);
        EXPECT_EQ(q.total, c.total);
        EXPECT_EQ(q.price, c.price);
        EXPECT_EQ(q.duration, c.duration);
    }
}

// The techs take an item on when the purse is above what it is charged:
// its price after the discount, the figure the quote adds up.
TEST(KVRepairQuote, AnItemFitsThePurseAtItsDiscountedPrice)
{
    struct Case {
        int cost, discount, money;
        bool fits;
    } cases[] = {
        {1100, 20, 1000, true}, {1100, 0, 1000, false}, {1000, 0, 1000, false}, {1000, 0, 1001, true},
        {1000, 20, 800, false}, {0, 0, 1, true},         {0, 0, 0, false},      {500, 140, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cost << " at " << c.discount << "% with " << c.money);
        EXPECT_EQ(zoneRepairItemFits(c.cost, c.discount, c.money), c.fits);
    }
}

// A component of install cost 2500 at 50 % damage: 2 dollars a point in the
// row, 125 to repair.
TEST(KVRepairQuote, RowCostAndPerPointFigure)
{
    EXPECT_EQ(zoneRepairItemCost(2500, 50), 125);
    EXPECT_EQ(zoneHullDamagePercent(299, 300), 0) << "less than one percent shows 0";
}

// The water-fuel panel: the unit price and price level a unit price shows,
// and the total of the slider's amount at the panel's discount.
TEST(KVRepairQuote, WaterFuelPriceAndLevel)
{
    struct Case {
        int unitPrice, discount, amount, total, level;
    } cases[] = {
        {15, 10, 1, 13, 5}, {2, 0, 10, 20, 10}, {12, 0, 3, 36, 7}, {16, 0, 1, 16, 3},
        {40, 0, 1, 40, 0},  {20, 28, 50, 720, 2}, {20, 130, 50, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitPrice);
        EXPECT_EQ(zoneFuelCost(c.unitPrice, c.amount, c.discount), c.total);
        EXPECT_EQ(zoneFuelGaugeIndex(c.unitPrice), c.level);
    }
}

}  // namespace
