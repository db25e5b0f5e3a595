// Static tables read through the map database's attachment.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "MapDbFixtures.h"
#include "base/SGArray.h"
#include "models/world/KVERegionMapDataModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "support/SGOwnRows.h"

namespace {

using mapdbtest::GalaxyTest;

class MapStaticDataTest : public GalaxyTest {};

TEST_F(MapStaticDataTest, WorldsOfActiveQuadrantsCarryTheQuadrantsFaction)
{
    sg::SGArray* worlds = m_map.readRegionMapWorldsOfActiveQuadrants();
    // world id -> (region, faction, tileX): regions 1 to 3 through quadrants
    // 1 to 3; region 4 through quadrant 6, whose faction is NULL (reads 0).
    std::map<int, std::pair<int, int>> seen;
    for (unsigned i = 0; i < worlds->count(); ++i) {
        auto* world = static_cast<KVERegionMapWorldModel*>(worlds->objectAtIndex(i));
        // Keyed by world id, so a world returned twice would collapse into one entry. The separate
        // check on the list's count catches that.
        seen[world->getId()] = {world->getRegionId(), world->getFactionId()};
        if (world->getId() == 4) {
            // The row id and the world id are separate values, 4 and 3 here, and the tile point
            // has to follow from the tile columns.
            EXPECT_EQ(world->getWorldId(), 3);
            EXPECT_EQ(world->getTileX(), 40);
            EXPECT_EQ(world->getTileY(), 41);
            EXPECT_FLOAT_EQ(world->getTilePoint().x, 40.0f);
        }
    }
    EXPECT_EQ(worlds->count(), 5u);
    const std::map<int, std::pair<int, int>> expected = {
        {1, {1, 1}}, {2, {1, 1}}, {3, {2, 2}}, {4, {3, 1}}, {5, {4, 0}},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(MapStaticDataTest, WorldsOfActiveQuadrantsEmptyWithoutActiveQuadrants)
{
    // With no active quadrant left the join has nothing to match, and the result is an empty list,
    // not null.
    sgtest::ownSql(*m_map.getDb(), "UPDATE MapQuadrant SET active = -1;");
    EXPECT_EQ(m_map.readRegionMapWorldsOfActiveQuadrants()->count(), 0u);
    // A region two active quadrants share gives its worlds once per quadrant.
    sgtest::ownSql(*m_map.getDb(), "UPDATE MapQuadrant SET active = 1, regionId = 2 WHERE _id IN (1, 2);");
    // The first update switched every quadrant off, so only 1 and 2 are active now. Region 2 has
    // one world, and two quadrants times one world gives 2.
    EXPECT_EQ(m_map.readRegionMapWorldsOfActiveQuadrants()->count(), 2u);
}

TEST_F(MapStaticDataTest, RegionMapDataByIdWithNullAndMissingRows)
{
    struct Case {
        int id, readId, height, width;
    };
    const Case cases[] = {
        {1, 1, 64, 96},
        {2, 2, -1, 80},
        {3, -1, 0, 0},  // no row: the start values
    };
    // Row 2 exists with a NULL height, which reads -1. Id 3 has no row, so the sizes stay 0 and
    // the id is -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KVERegionMapDataModel* data = m_map.readRegionMapData(c.id);
        EXPECT_EQ(data->getId(), c.readId);
        EXPECT_EQ(data->getHeight(), c.height);
        EXPECT_EQ(data->getWidth(), c.width);
    }
}

TEST_F(MapStaticDataTest, ResourceEconomyWeightFollowsTheZoneType)
{
    struct Case {
        int zoneType;
        double weight;  // of resource 1, whose columns hold 1 to 8 in order
    };
    // Types 1 to 8 each pick their own column, and 10 shares the column of 6. For 9, and for
    // values outside 1 to 10, no column is picked and the weight is 0.
    const Case cases[] = {{1, 1.0}, {2, 2.0}, {3, 3.0}, {4, 4.0},  {5, 5.0}, {6, 6.0},
                          {7, 7.0}, {8, 8.0}, {9, 0.0}, {10, 6.0}, {0, 0.0}, {11, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoneType);
        sg::SGArray* resources = m_map.readResourcesByResource(c.zoneType);
        // The zone type chooses the weight, not the rows: both resources are returned even for
        // types without a column.
        ASSERT_EQ(resources->count(), 2u);
        auto* first = static_cast<KVEResourcesByResourceModel*>(resources->objectAtIndex(0));
        auto* unweighted = static_cast<KVEResourcesByResourceModel*>(resources->objectAtIndex(1));
        EXPECT_EQ(first->getId(), 1);
        EXPECT_DOUBLE_EQ(first->getEconWeight(), c.weight);
        // NULL weights read -1 wherever a column is chosen.
        const bool columnChosen = c.zoneType >= 1 && c.zoneType <= 10 && c.zoneType != 9;
        // The two defaults stay distinct for the resource with NULL weights: -1 when the chosen
        // column is NULL, 0 when no column was chosen.
        EXPECT_DOUBLE_EQ(unweighted->getEconWeight(), columnChosen ? -1.0 : 0.0);
    }
    auto* first = static_cast<KVEResourcesByResourceModel*>(m_map.readResourcesByResource(1)->objectAtIndex(0));
    EXPECT_EQ(first->getSmuggEcon(), 8);
    EXPECT_EQ(first->getLegal(), 3);
    EXPECT_EQ(first->getPermit(), 0);
}

}  // namespace
