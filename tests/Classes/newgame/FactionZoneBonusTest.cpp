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

TEST(FactionZoneBonusTest, EachFactionShapesItsRatings)
{
    sg::SGPoolManager::sharedPoolManager()->push();
    struct Case {
        int faction;
        int zoneType;
        Ratings before;
        Ratings after;
    };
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
        SCOPED_TRACE(testing::Message() << "faction " << c.faction << " zone type " << c.zoneType);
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
        EXPECT_EQ((Ratings{z->getEconRating(), z->getStarportRating(), z->getMilitaryRating(), z->getGovRating(),
                           z->getSpiceRating(), z->getLawType()}),
                  c.after);
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
}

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
        EXPECT_EQ(galaxyTableEntries(1, c.table) != galaxyTableEntries(2, c.table), c.differs);
        differing += c.differs ? 1 : 0;
    }
    EXPECT_EQ(differing, 8);
    // The order of the entries is part of the data.
    EXPECT_EQ(galaxyTableEntries(1, kTableProfile5).at(1), (std::pair<int, int>(1, 10)));
    EXPECT_EQ(galaxyTableEntries(2, kTableProfile5).at(1), (std::pair<int, int>(8, 10)));
}

TEST(FactionZoneBonusTest, AirlessWorldsOfVersionTwoLoseTheirWaterAndJungle)
{
    struct Case {
        int version;
        int atmosphere;
        int type;
        int kept;
    };
    const Case cases[] = {
        {2, 2, 6, 1}, {2, 1, 7, 1}, {2, 1, 5, 2}, {2, 2, 8, 2}, {2, 1, 4, 3}, {2, 2, 9, 3},
        {2, 3, 6, 6}, {2, 1, 1, 1}, {2, 1, 3, 3}, {2, 2, 10, 10}, {2, 1, 12, 12}, {1, 1, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v" << c.version << " atmosphere " << c.atmosphere << " type " << c.type);
        EXPECT_EQ(airlessPlanetType(c.version, c.atmosphere, c.type), c.kept);
    }
}

}  // namespace
