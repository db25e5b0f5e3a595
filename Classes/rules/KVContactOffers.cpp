/*
 * Answers what a contact offer costs and requires by looking up fixed numbers. Four tables of
 * LevelRow, built on first use, map groups of offer types to one value per level, and the public
 * level functions read them through levelValue. The maximum level, resupply turns, price factor
 * and intel limit come from switches, while contactIntroductionPrice computes its result. No
 * function changes the tables, so calls may come in any order.
 */
#include "rules/KVContactOffers.h"

#include <cstddef>
#include <vector>

namespace {

// The kinds are held by value: a list initialiser's array would not outlive
// the table's construction.
struct LevelRow {
    // Types that share one set of numbers. levelValue takes the first row that names a type, so a
    // type belongs in one row per table.
    std::vector<int> types;
    // Index 0 holds level 1; the length is the highest level with an entry.
    std::vector<int> values;
};

std::vector<int> repeated(int value, int count)
{
    // The vector takes the count first, the reverse of this function's parameters: repeated(6, 9)
    // gives nine sixes.
    return std::vector<int>(static_cast<size_t>(count), value);
}

// Multiples of the step from level 1 on: stepped(15, 9) gives 15, 30 and so on up to 135.
std::vector<int> stepped(int step, int count)
{
    std::vector<int> values;
    for (int level = 1; level <= count; ++level) {
        values.push_back(step * level);
    }
    return values;
}

// Types 21 to 24, 26 and 41 have no row here, so their credit price comes out as 0 although
// repCosts lists them.
const std::vector<LevelRow>& creditCosts()
{
    static const std::vector<LevelRow> rows = {
        {{2}, {1000, 2500, 5000, 10000, 20000, 40000, 75000, 100000, 160000}},
        {{3}, {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 13000, 15000, 18000, 21000,
               24000, 28000, 32000, 36000, 40000, 50000}},
        {{4}, {1600, 4800, 26000, 50000}},
        {{7}, {3000, 3500, 4000, 4500, 5000, 5500, 6000, 6500}},
        {{25}, {3000, 3500, 4000, 4500, 5000, 5500, 6000, 6500}},
        {{28, 29, 44}, {12500, 11000, 10000, 9200, 8000}},
    };
    return rows;
}

const std::vector<LevelRow>& repCosts()
{
    static const std::vector<LevelRow> rows = {
        {{2}, repeated(6, 9)},
        {{3}, repeated(4, 21)},
        {{4}, {2, 4, 6, 10}},
        {{7, 21, 22, 23, 24, 41}, repeated(2, 8)},
        {{25}, {4, 4, 4, 4, 6, 6, 6, 6}},
        {{26}, {8, 8, 7, 7, 6, 6, 5, 5}},
        {{28, 29, 44}, {8, 7, 6, 5, 4}},
    };
    return rows;
}

// Types 6 and 19 appear here and in influenceRequired but in neither cost table: they have
// requirements and a cost of 0.
const std::vector<LevelRow>& repRequired()
{
    static const std::vector<LevelRow> rows = {
        {{2}, stepped(15, 9)},
        {{3}, stepped(10, 21)},
        {{4}, {5, 10, 25, 50}},
        {{6}, {15, 30, 45, 60, 75}},
        {{7}, stepped(10, 8)},
        {{19}, {5, 10, 15, 20, 25}},
        {{21, 22, 23, 24, 41}, {10, 35, 60, 90, 150, 200, 275, 400}},
        {{25}, {20, 30, 40, 50, 60, 70, 80, 90}},
        {{26}, {20, 30, 40, 50, 60, 70, 80, 100}},
        {{28, 29, 44}, {25, 50, 100, 150, 200}},
    };
    return rows;
}

const std::vector<LevelRow>& influenceRequired()
{
    static const std::vector<LevelRow> rows = {
        {{2}, {20, 20, 30, 40, 50, 60, 60, 70, 80}},
        {{3}, {15, 20, 25, 25, 35, 35, 45, 45, 50, 50, 50, 50, 75, 75, 75, 75, 85, 85, 90, 90, 90}},
        {{4}, {5, 15, 30, 50}},
        {{6}, {5, 10, 15, 20, 25}},
        {{7}, {10, 10, 20, 20, 40, 40, 60, 60}},
        {{19}, {5, 5, 10, 15, 25}},
        {{21, 22, 23, 24, 41}, {25, 35, 45, 55, 65, 75, 85, 95}},
        {{25}, {10, 20, 30, 40, 50, 60, 70, 80}},
        {{26}, {25, 25, 40, 40, 50, 60, 70, 80}},
        {{28, 29, 44}, {25, 35, 45, 55, 75}},
    };
    return rows;
}

// Finds the type's row, then reads position level - 1. In creditCosts, type 28 at level 3 gives
// 10000; level 6 lies beyond its five values and gives 0, the same answer as for a type without a
// row.
int levelValue(const std::vector<LevelRow>& rows, int type, int level)
{
    if (type < 2 || type > 44 || level < 1) {
        return 0;
    }
    for (const LevelRow& row : rows) {
        for (int rowType : row.types) {
            if (rowType == type) {
                return level <= static_cast<int>(row.values.size()) ? row.values[static_cast<size_t>(level - 1)] : 0;
            }
        }
    }
    return 0;
}

}  // namespace

// levelValue does not consult these limits: type 21 stops at 4 here while its rows run to level 8,
// so a caller that wants the limit has to check it first.
int contactOfferMaxLevel(int type)
{
    switch (type) {
        case 2: return 9;
        case 3: return 21;
        case 4: return 4;
        case 6: return 5;
        case 7: return 8;
        case 19: return 5;
        case 21: return 4;
        case 22: return 5;
        case 23: return 3;
        case 24: return 5;
        case 25: return 8;
        case 26: return 8;
        case 28: return 5;
        case 29: return 5;
        case 41: return 5;
        case 44: return 5;
        default: return 1;
    }
}

int contactOfferCreditCost(int type, int level)
{
    return levelValue(creditCosts(), type, level);
}

int contactOfferRepCost(int type, int level)
{
    return levelValue(repCosts(), type, level);
}

int contactOfferRepRequired(int type, int level)
{
    return levelValue(repRequired(), type, level);
}

int contactOfferInfluenceRequired(int type, int level)
{
    return levelValue(influenceRequired(), type, level);
}

// The reduction counts for half its figure, because it is divided by 200. Reputation 60, reduction
// 50 and influence 55 give 12000 * 0.8 = 9600, then 9600 * 0.75 = 7200. Influence of 20 and 50
// themselves still belong to the middle base of 10000.
int contactIntroductionPrice(int personalRep, int reductionPercent, int influence)
{
    int base = 10000;
    if (influence < 20) {
        base = 8000;
    } else if (influence > 50) {
        base = 12000;
    }
    double byRep = 1.0;
    if (personalRep > 100) {
        byRep = 0.6;
    } else if (personalRep > 75) {
        byRep = 0.7;
    } else if (personalRep > 50) {
        byRep = 0.8;
    } else if (personalRep > 25) {
        byRep = 0.9;
    }
    const int repPrice = static_cast<int>(base * byRep);
    const int price = static_cast<int>(static_cast<float>(repPrice) *
                                       (1.0f - static_cast<float>(reductionPercent) / 200.0f));
    // Reductions of 200% or more would make an introduction pay the captain.
    return price < 0 ? 0 : price;
}

// Level 1 and any level outside 2..8 take the default, so level 9 would wait the longest, 1560
// turns.
int rareGoodsResupplyTurns(int serviceLevel)
{
    switch (serviceLevel) {
        case 2: return 1380;
        case 3: return 1220;
        case 4: return 1024;
        case 5: return 780;
        case 6: return 520;
        case 7: return 380;
        case 8: return 260;
        default: return 1560;
    }
}

double rareGoodsPriceFactor(int serviceLevel)
{
    switch (serviceLevel) {
        case 2: return 0.95;
        case 3: return 0.92;
        case 4: return 0.90;
        case 5: return 0.88;
        case 6: return 0.86;
        case 7: return 0.84;
        case 8: return 0.80;
        default: return 1.0;
    }
}

int intelSaleMaxPersonalRep(int factionId)
{
    switch (factionId) {
        case 1:
        case 4:
        case 8: return 50;
        case 2:
        case 5:
        case 7:
        case 9:
        case 11: return 40;
        case 3: return 60;
        case 6:
        case 12: return 30;
        case 10: return 20;
        default: return 0;
    }
}
