/*
 * Pins the numbers behind contact offers, introduction prices, rare goods and intel sales to fixed
 * expected values. The functions under test take plain integers and no state is set up between
 * calls, so the order of the tests does not matter. Several lookups are checked at the last level
 * that has a value and again just past it, where the answer has to fall to 0.
 */
#include <gtest/gtest.h>

#include "rules/KVRules.h"

namespace {

TEST(KVContactOffersTest, LevelTables)
{
    // Four lookups share the (type, level) signature, so function pointers let one loop run them
    // all; the table text just names the failing row. A level out of range must give 0: type 3
    // costs 50000 credits at level 21 and 0 at levels 22 and 0.
    const struct {
        const char* table;
        int (*value)(int, int);
        int type;
        int level;
        int expected;
    } cases[] = {
        {"credits", contactOfferCreditCost, 3, 21, 50000},
        {"credits", contactOfferCreditCost, 3, 22, 0},
        {"credits", contactOfferCreditCost, 3, 0, 0},
        {"credits", contactOfferCreditCost, 2, 10, 0},
        {"credits", contactOfferCreditCost, 2, 9, 160000},
        {"credits", contactOfferCreditCost, 29, 4, 9200},
        {"credits", contactOfferCreditCost, 6, 1, 0},
        {"credits", contactOfferCreditCost, 27, 1, 0},
        {"credits", contactOfferCreditCost, 45, 1, 0},
        {"credits", contactOfferCreditCost, 1, 1, 0},
        {"repCost", contactOfferRepCost, 26, 8, 5},
        {"repCost", contactOfferRepCost, 6, 3, 0},
        {"repCost", contactOfferRepCost, 3, 21, 4},
        {"repCost", contactOfferRepCost, 41, 8, 2},
        {"repCost", contactOfferRepCost, 41, 9, 0},
        {"repCost", contactOfferRepCost, 27, 1, 0},
        {"repRequired", contactOfferRepRequired, 21, 8, 400},
        {"repRequired", contactOfferRepRequired, 2, 9, 135},
        {"repRequired", contactOfferRepRequired, 3, 21, 210},
        {"repRequired", contactOfferRepRequired, 7, 8, 80},
        {"repRequired", contactOfferRepRequired, 44, 5, 200},
        {"repRequired", contactOfferRepRequired, 27, 1, 0},
        {"influence", contactOfferInfluenceRequired, 3, 13, 75},
        {"influence", contactOfferInfluenceRequired, 19, 5, 25},
        {"influence", contactOfferInfluenceRequired, 26, 1, 25},
        {"influence", contactOfferInfluenceRequired, 27, 1, 0},
        {"influence", contactOfferInfluenceRequired, 26, -1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value(c.type, c.level), c.expected) << c.table << "(" << c.type << ", " << c.level << ")";
    }
    EXPECT_EQ(contactOfferMaxLevel(3), 21);
    // This maximum does not bound every table: type 21 stops at 4 here, yet its required rep above
    // is still 400 at level 8.
    EXPECT_EQ(contactOfferMaxLevel(21), 4);
    // A type with no values in the four tables, and even type 0, reports 1 and not 0.
    EXPECT_EQ(contactOfferMaxLevel(27), 1);
    EXPECT_EQ(contactOfferMaxLevel(0), 1);
}

TEST(KVContactOffersTest, IntroductionPriceNeverGoesBelowZero)
{
    // The reduction counts in 200ths of the price: 9600 with a reduction of 20 becomes 9600 x 0.9
    // = 8640, and -100 raises 8000 to 12000. At 199 the exact share would be 40, but 39 is
    // expected, so a change in the rounding shows up here. From 200 on the price stays at 0.
    const struct {
        int rep;
        int reduction;
        int influence;
        int price;
    } cases[] = {
        {0, 0, 0, 8000},     {60, 0, 60, 9600},    {60, 20, 60, 8640},   {200, 0, 100, 7200},
        {25, 0, 20, 10000},  {26, 0, 50, 9000},    {76, 0, 51, 8400},    {101, 0, 19, 4800},
        {0, -100, 0, 12000}, {0, 199, 0, 39},      {0, 200, 0, 0},       {0, 400, 60, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(contactIntroductionPrice(c.rep, c.reduction, c.influence), c.price)
            << c.rep << " " << c.reduction << " " << c.influence;
    }
}

TEST(KVContactOffersTest, RareGoodsAndIntelCaps)
{
    EXPECT_EQ(rareGoodsResupplyTurns(1), 1560);
    EXPECT_EQ(rareGoodsResupplyTurns(9), 1560);
    EXPECT_EQ(rareGoodsResupplyTurns(8), 260);
    EXPECT_DOUBLE_EQ(rareGoodsPriceFactor(1), 1.0);
    EXPECT_DOUBLE_EQ(rareGoodsPriceFactor(5), 0.88);
    EXPECT_EQ(intelSaleMaxPersonalRep(0), 0);
    EXPECT_EQ(intelSaleMaxPersonalRep(3), 60);
    EXPECT_EQ(intelSaleMaxPersonalRep(10), 20);
    EXPECT_EQ(intelSaleMaxPersonalRep(12), 30);
    EXPECT_EQ(intelSaleMaxPersonalRep(50), 0);
}

}  // namespace
