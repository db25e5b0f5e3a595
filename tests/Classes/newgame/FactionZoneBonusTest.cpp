// Faction bonuses on zone ratings, the version tables and the airless rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "models/world/KVEMapZoneModel.h"
#include "newgame/KVFactionZoneBonus.h"
#include "newgame/KVGalaxyGenerator.h"

namespace {

// econ, starport, military, gov, spice, law
using Ratings = std::vector<int>;

// Sets six ratings on a fresh zone model, applies the bonus once and compares all six, so a rating
// the faction should leave alone is checked along with those it changes.
TEST(FactionZoneBonusTest, EachFactionShapesItsRatings)
{
    // Paired with the pop after the loop. The checks in between are EXPECT, which carries on after
    // a failure; an ASSERT would return from the test and skip the pop.
    sg::SGPoolManager::sharedPoolManager()->push();
    struct Case {
        int faction;
        int zoneType;
        Ratings before;
        Ratings after;
    };
    // Faction 0 brings law 7 down to 5 but leaves 3 alone. Faction 5 looks at the zone type: econ
    // 3 becomes 11 on types 3 and 5, 7 on type 8, and stays 3 on type 1, while starport gains 2 on
    // each. Faction 10 lifts low ratings far (military 3 to 9) but high ones by one (8 to 9, 9 to
    // 10). Ids 11 and -1 change nothing.
    const Case cases[] = {
        {0, 1, {3, 3, 3, 3, 3, 7}, {3, 3, 3, 3, 3, 5}},
        {0, 1, {3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3}},
        {1, 1, {3, 3, 3, 3, 3, 3}, {7, 3, 3, 5, 3, 3}},
        {2, 1, {3, 3, 3, 3, 3, 3}, {3, 5, 7, 3, 3, 3}},
        {3, 1, {3, 3, 3, 3, 3, 3}, {3, 3, 3, 5, 7, 3}},
        {4, 1, {3, 3, 3, 3, 3, 3}, {6, 6, 3, 3, 3, 3}},
        {5, 3, {3, 3, 3, 3, 3, 3}, {11, 5, 3, 3, 3, 3}},
        {5, 5, {3, 3, 3, 3, 3, 3}, {11, 5, 3, 3, 3, 3}},
        {5, 8, {3, 3, 3, 3, 3, 3}, {7, 5, 3, 3, 3, 3}},
        {5, 1, {3, 3, 3, 3, 3, 3}, {3, 5, 3, 3, 3, 3}},
        {6, 1, {3, 3, 3, 3, 3, 3}, {3, 3, 7, 3, 7, 3}},
        {7, 1, {3, 3, 3, 3, 3, 3}, {8, 3, 3, 6, 3, 3}},
        {8, 1, {3, 3, 3, 3, 3, 3}, {3, 7, 5, 3, 3, 3}},
        {9, 1, {3, 3, 3, 3, 3, 3}, {4, 4, 4, 4, 7, 4}},
        {10, 1, {3, 3, 3, 2, 3, 3}, {3, 6, 9, 6, 3, 8}},
        {10, 1, {3, 8, 9, 8, 3, 9}, {3, 9, 10, 9, 3, 10}},
        {11, 1, {3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3}},
        {-1, 1, {3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        // The two rows of faction 0 share this label, as do the two of faction 10; the printed
        // ratings tell them apart.
        SCOPED_TRACE(testing::Message() << "faction " << c.faction << " zone type " << c.zoneType);
        // A new model for each row keeps one faction's bonus from adding to the next.
        KVEMapZoneModel* z = KVEMapZoneModel::create();
        z->setFactionId(c.faction);
        z->setZoneType(c.zoneType);
        z->setEconRating(c.before[0]);
        z->setStarportRating(c.before[1]);
        z->setMilitaryRating(c.before[2]);
        z->setGovRating(c.before[3]);
        z->setSpiceRating(c.before[4]);
        z->setLawType(c.before[5]);
        applyFactionZoneBonus(z);
        // The extra parentheses are needed: the preprocessor would otherwise split the braced list
        // at its commas into several macro arguments.
        EXPECT_EQ((Ratings{z->getEconRating(), z->getStarportRating(), z->getMilitaryRating(), z->getGovRating(),
                           z->getSpiceRating(), z->getLawType()}),
                  c.after);
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
}

// Adds up the weights, the second of each pair; the ids do not count, and an empty table gives 0.
int totalOf(const std::vector<std::pair<int, int>>& entries)
{
    int total = 0;
    for (const auto& entry : entries) {
        total += entry.second;
    }
    return total;
}

TEST(FactionZoneBonusTest, TheWeightedTablesOfBothVersions)
{
    struct Case {
        int table;
        int totalV1;
        int totalV2;
        // Whether the entries differ in id, weight or place, which equal totals alone could not
        // rule out.
        bool differs;
    };
    const Case cases[] = {
        {kTableAtmosphere, 164, 164, false}, {kTablePlanetType, 180, 180, false}, {kTableRegion45Type, 40, 55, true},
        {kTableRegion46Type, 30, 75, true},  {kTableRegion44Type, 115, 115, false}, {kTableSize, 59, 59, false},
        {kTableDefaultZone, 113, 114, true}, {kTableProfile7, 60, 70, true},     {kTableProfile1, 75, 75, false},
        {kTableProfile2, 70, 70, false},     {kTableProfile3, 85, 85, false},    {kTableProfile4, 70, 65, true},
        {kTableProfile6, 65, 70, true},      {kTableProfile5, 65, 70, true},     {kTableSecondZone, 95, 90, true},
    };
    int differing = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "table " << c.table);
        EXPECT_EQ(totalOf(galaxyTableEntries(1, c.table)), c.totalV1);
        EXPECT_EQ(totalOf(galaxyTableEntries(2, c.table)), c.totalV2);
        // Comparing the vectors goes pair by pair in order, so a mere reordering counts as a
        // difference.
        EXPECT_EQ(galaxyTableEntries(1, c.table) != galaxyTableEntries(2, c.table), c.differs);
        differing += c.differs ? 1 : 0;
    }
    // Counts the flags expected above, so a row dropped or flagged wrongly in the list shows here
    // too.
    EXPECT_EQ(differing, 8);
    // The order of the entries is part of the data.
    EXPECT_EQ(galaxyTableEntries(1, kTableProfile5).at(1), (std::pair<int, int>(1, 10)));
    // Second place holds id 1 in version 1 and id 8 in version 2, both with weight 10.
    EXPECT_EQ(galaxyTableEntries(2, kTableProfile5).at(1), (std::pair<int, int>(8, 10)));
}

// "id:weight id:weight ..." as the tables are written down.
std::vector<std::pair<int, int>> entriesOf(const std::string& text)
{
    // For "6:15 7:15" the first pass finds the colon at 1 and the space at 4, adds (6, 15) and
    // moves on to 5; the second adds (7, 15) and ends the loop.
    std::vector<std::pair<int, int>> entries;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t colon = text.find(':', at);
        std::size_t end = text.find(' ', colon);
        // The last entry has no space after it, so it runs to the end of the text.
        end = end == std::string::npos ? text.size() : end;
        entries.emplace_back(std::stoi(text.substr(at, colon - at)), std::stoi(text.substr(colon + 1, end - colon - 1)));
        at = end + 1;
    }
    return entries;
}

TEST(FactionZoneBonusTest, EveryWeightedTableKeepsItsEntriesInTheirOrder)
{
    // A roll maps its draw onto the ids in the order they were added, so two
    // entries swapped change the galaxy even where the totals stay the same.
    struct Case {
        int table;
        const char* version1;
        const char* version2;
    };
    // Ids need not ascend: kTableProfile7 puts 4 after 8. Sorting it would keep version 1's total
    // of 60, yet give the last 15 of the weight to 8 instead of 4.
    const Case cases[] = {
        {kTableAtmosphere, "1:10 2:12 3:15 4:20 5:25 6:25 7:20 8:15 9:12 10:10",
         "1:10 2:12 3:15 4:20 5:25 6:25 7:20 8:15 9:12 10:10"},
        {kTablePlanetType, "1:10 2:10 3:15 4:20 5:25 6:25 7:20 8:15 9:10 10:10 11:10 12:10",
         "1:10 2:10 3:15 4:20 5:25 6:25 7:20 8:15 9:10 10:10 11:10 12:10"},
        {kTableRegion45Type, "1:10 6:15 7:15", "1:25 10:10 11:10 8:5 9:5"},
        {kTableRegion46Type, "2:15 3:15", "2:25 3:25 12:5 10:10 11:10"},
        {kTableRegion44Type, "1:10 2:10 3:15 4:20 6:25 8:15 10:10 11:10", "1:10 2:10 3:15 4:20 6:25 8:15 10:10 11:10"},
        {kTableSize, "1:10 2:12 3:15 4:12 5:10", "1:10 2:12 3:15 4:12 5:10"},
        {kTableDefaultZone, "1:12 2:12 3:12 4:15 5:15 6:14 7:15 8:5 9:8 10:5",
         "1:8 2:12 3:12 4:15 5:15 6:14 7:10 8:15 9:8 10:5"},
        {kTableProfile7, "6:15 7:15 8:15 4:15", "6:25 7:15 8:15 4:15"},
        {kTableProfile1, "1:25 2:15 5:15 7:20", "1:25 2:15 5:15 7:20"},
        {kTableProfile2, "2:20 3:20 4:15 5:15", "2:20 3:20 4:15 5:15"},
        {kTableProfile3, "1:15 5:15 6:15 4:25 8:15", "1:15 5:15 6:15 4:25 8:15"},
        {kTableProfile4, "1:15 2:25 4:20 5:10", "1:10 2:20 4:20 5:10 6:5"},
        {kTableProfile6, "3:10 4:10 9:30 10:15", "3:10 4:10 9:35 10:15"},
        {kTableProfile5, "2:10 1:10 9:30 10:15", "2:10 8:10 9:35 10:15"},
        {kTableSecondZone, "1:15 2:5 3:10 4:10 5:5 6:5 8:10 9:25 10:10", "1:5 2:10 3:10 4:10 5:5 6:5 8:10 9:25 10:10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "table " << c.table);
        EXPECT_EQ(galaxyTableEntries(1, c.table), entriesOf(c.version1));
        EXPECT_EQ(galaxyTableEntries(2, c.table), entriesOf(c.version2));
    }
}

TEST(FactionZoneBonusTest, AirlessWorldsOfVersionTwoLoseTheirWaterAndJungle)
{
    struct Case {
        int version;
        int atmosphere;
        int type;
        int kept;
    };
    // With atmosphere 1 or 2 in version 2, types 6 and 7 become 1, 5 and 8 become 2, and 4 and 9
    // become 3; the other types listed stay. Type 6 also stays at atmosphere 3, just past the
    // limit, and in version 1 even at atmosphere 1.
    const Case cases[] = {
        {2, 2, 6, 1}, {2, 1, 7, 1}, {2, 1, 5, 2}, {2, 2, 8, 2}, {2, 1, 4, 3}, {2, 2, 9, 3},
        {2, 3, 6, 6}, {2, 1, 1, 1}, {2, 1, 3, 3}, {2, 2, 10, 10}, {2, 1, 12, 12}, {1, 1, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v" << c.version << " atmosphere " << c.atmosphere << " type " << c.type);
        // Calls the rule directly, without generating a map, so the exact replacement is checked
        // and not just the absence of types 4 to 9.
        EXPECT_EQ(airlessPlanetType(c.version, c.atmosphere, c.type), c.kept);
    }
}

}  // namespace
