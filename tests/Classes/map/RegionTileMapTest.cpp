/*
 * Checks the region 1 map in two stages: first the size, layers, object groups and some tile GIDs
 * as loaded, then what buildRegionTileMapLayers makes of a freshly created map. The builder asks a
 * predicate which gate directions are active and fills a KVRegionTileMapLayers with layers, gate
 * tiles and geometry. Both tests read the same two gate tiles, so the first pins down the input
 * that the second expects to see changed.
 */
#include <gtest/gtest.h>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "support/SGScreenHarness.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXObjectGroup.h"
#include "tilemaps/SGTMXTiledMap.h"

namespace {

class RegionTileMapTest : public sgtest::ScreenTest {};

// The generated region map of Region 1 carries its worlds and gates where
// the static data puts them.
TEST_F(RegionTileMapTest, GeneratedRegionMapHoldsWorldsAndGates)
{
    sg::SGTMXTiledMap* map = sg::SGTMXTiledMap::create("maps/region_1.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize().width, 96.0f);
    EXPECT_EQ(map->getMapSize().height, 64.0f);
    sg::SGTMXLayer* worlds = map->layerNamed("Worlds");
    sg::SGTMXLayer* gates = map->layerNamed("Gates");
    // These stop the test on failure, because the lines below dereference both layers and an
    // EXPECT would carry on into a null pointer.
    ASSERT_NE(worlds, nullptr);
    ASSERT_NE(gates, nullptr);
    ASSERT_NE(map->layerNamed("Blocks"), nullptr);
    EXPECT_EQ(worlds->tileGIDAt(sg::SGPoint(31, 29)), 1u);
    EXPECT_EQ(worlds->tileGIDAt(sg::SGPoint(41, 42)), 2u);
    EXPECT_EQ(gates->tileGIDAt(sg::SGPoint(5, 32)), 1u);
    EXPECT_EQ(gates->tileGIDAt(sg::SGPoint(90, 32)), 2u);
    EXPECT_EQ(worlds->tileGIDAt(sg::SGPoint(30, 29)), 0u);
    sg::SGTMXObjectGroup* gateGroup = map->objectGroupNamed("Gates");
    ASSERT_NE(gateGroup, nullptr);
    ASSERT_NE(gateGroup->getObjects(), nullptr);
    EXPECT_GE(gateGroup->getObjects()->count(), 2u);
    ASSERT_NE(map->objectGroupNamed("Blocks"), nullptr);
    ASSERT_NE(map->objectGroupNamed("Worlds"), nullptr);
}

}  // namespace

#include "map/KVRegionTileMapBuild.h"

namespace {

TEST_F(RegionTileMapTest, BuildKeepsActiveGatesAndHidesTheDataLayers)
{
    sg::SGTMXTiledMap* map = sg::SGTMXTiledMap::create("maps/region_1.tmx");
    ASSERT_NE(map, nullptr);
    KVRegionTileMapLayers layers;
    // Only direction 2 has an active gate from this quadrant.
    ASSERT_TRUE(buildRegionTileMapLayers(map, [](int direction) { return direction == 2; }, layers));
    // In the Gates layer the GID is the direction: (5, 32) holds 1, which the predicate turns
    // down, so the cell becomes 0 and direction 1 gets no gateTiles entry.
    EXPECT_EQ(layers.gates->tileGIDAt(sg::SGPoint(5, 32)), 0u) << "no active gate: removed from the map";
    EXPECT_EQ(layers.gates->tileGIDAt(sg::SGPoint(90, 32)), 2u);
    ASSERT_EQ(layers.gateTiles.count(2), 1u);
    EXPECT_EQ(layers.gateTiles[2], (KVTilePoint{90, 32}));
    EXPECT_EQ(layers.gateTiles.count(1), 0u);
    for (sg::SGTMXLayer* layer : {layers.gates, layers.blocks, layers.worlds}) {
        EXPECT_EQ(layer->tileGIDAt(sg::SGPoint(0, 0)), 0u) << layer->getLayerName();
        // Hiding a layer leaves its data readable: GID 2 was read above from the gates layer.
        EXPECT_FALSE(layer->isVisible()) << layer->getLayerName();
    }
    EXPECT_EQ(layers.geometry.mapWidth, 96);
    EXPECT_EQ(layers.geometry.tileWidth, 32.0f);
    EXPECT_FALSE(buildRegionTileMapLayers(nullptr, nullptr, layers));
}

}  // namespace
