/*
 * Checks the region map's pure geometry and input rules without a scene, window or database. The
 * geometry tests share one 96 by 64 grid and cover conversion between points and tiles, block
 * footprints, and neighbour lists whose order matters. The others feed plain numbers to the drag
 * tracker, the pinch zoom and the tap decision, where one call's result depends only on its
 * inputs, except that the drag tracker remembers earlier moves.
 */
#include <gtest/gtest.h>

#include "host/KVRegionMapGeometry.h"

namespace {

KVRegionMapGeometry map96x64()
{
    KVRegionMapGeometry g;
    g.mapWidth = 96;
    g.mapHeight = 64;
    return g;
}

TEST(RegionMapGeometryTest, TilesCountRowsFromTheTop)
{
    const KVRegionMapGeometry g = map96x64();
    EXPECT_EQ(g.tileCoordForPosition(0.0f, 64 * 32.0f - 1.0f), (KVTilePoint{0, 0}));
    EXPECT_EQ(g.tileCoordForPosition(33.0f, 1.0f), (KVTilePoint{1, 63}));
    float x = 0, y = 0;
    // The point returned is the tile's centre: x is 5 * 32 + 16 = 176, and y is 2048 - 1024 - 16 =
    // 1008 because rows run down while y runs up.
    g.positionForTileCoord({5, 32}, x, y);
    EXPECT_FLOAT_EQ(x, 176.0f);
    EXPECT_FLOAT_EQ(y, 64 * 32.0f - 32 * 32.0f - 16.0f);
    EXPECT_EQ(g.tileCoordForPosition(x, y), (KVTilePoint{5, 32}));
    EXPECT_FALSE(g.isValidTile({96, 0}));
    EXPECT_FALSE(g.isValidTile({0, -1}));
}

TEST(RegionMapGeometryTest, BlockRectanglesHaveExclusiveRightAndTopEdges)
{
    const KVRegionMapGeometry g = map96x64();
    struct Case {
        const char* name;
        float x, y, w, h;
        size_t tiles;
    };
    // A width of 20 from x 64 ends at 84, still in column 2, so the excluded right edge leaves no
    // column. From 16 to 48 the columns run from 0 up to, but not including, 1.
    const Case cases[] = {
        {"one tile", 64, 64, 32, 32, 1},
        {"right edge in the left edge's column", 64, 64, 20, 32, 0},
        {"two by three", 0, 0, 64, 96, 6},
        {"half a tile off the grid marks the tile it starts in", 16, 16, 32, 32, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.blockTiles(c.x, c.y, c.w, c.h).size(), c.tiles) << c.name;
    }
    EXPECT_EQ(g.blockTiles(64, 64, 32, 32).front(), (KVTilePoint{2, 61}));
}

TEST(RegionMapGeometryTest, NeighboursAndWorldsAroundATile)
{
    const KVRegionMapGeometry g = map96x64();
    EXPECT_EQ(g.adjacentWalkableTiles({10, 10}),
              (std::vector<KVTilePoint>{{10, 11}, {10, 9}, {11, 10}, {9, 10}}));
    // A corner still yields four entries, none off the grid, and the asked tile is among them.
    EXPECT_EQ(g.adjacentWalkableTiles({0, 0}), (std::vector<KVTilePoint>{{0, 0}, {1, 0}, {1, 1}, {2, 0}}));

    auto worldAt = [](const KVTilePoint& t) { return (t.x + t.y) % 2 == 0 ? 7 : 0; };
    EXPECT_EQ(g.worldTilesAround({0, 0}, worldAt), (std::vector<KVTilePoint>{{0, 0}, {1, 1}}));
}

TEST(RegionMapGeometryTest, DragThresholdAndPinchClamps)
{
    struct Case {
        float moved;
        bool drag;
    };
    for (const Case& c : {Case{9.0f, false}, Case{11.0f, true}}) {
        KVDragTracker drag;
        drag.begin();
        const bool started = drag.move(c.moved);
        EXPECT_EQ(started, c.drag) << c.moved;
        EXPECT_EQ(drag.isTap(), !c.drag) << c.moved;
        // Only the 11-point case is bound by this; after 9 points the second move may return
        // either value.
        EXPECT_FALSE(drag.move(1.0f) && c.drag) << "a drag starts once";
    }
    // The raw zoom is 0.5 * 200 / 100 = 1.0; the step limit makes it 0.65, then the cap 0.6.
    EXPECT_FLOAT_EQ(pinchScale(0.5f, 200.0f, 100.0f), 0.6f) << "at most +0.15, then the 0.6 cap";
    EXPECT_FLOAT_EQ(pinchScale(0.3f, 200.0f, 100.0f), 0.45f);
    // The raw 0.03 is held at the 0.2 floor.
    EXPECT_FLOAT_EQ(pinchScale(0.3f, 10.0f, 100.0f), 0.2f);
    EXPECT_FLOAT_EQ(pinchScale(0.4f, 110.0f, 100.0f), 0.44f);
}

TEST(RegionMapGeometryTest, TapsOnTheShipsOwnWorldOrGate)
{
    struct Case {
        const char* name;
        KVMapTapInput in;
        KVMapTap tap;
    };
    const Case cases[] = {
        {"own world", {false, true, false, true, 4, 0, true}, KVMapTap::Arrive},
        {"own world while moving", {false, true, true, true, 4, 0, true}, KVMapTap::AbortCourse},
        {"own world, left, while moving", {false, true, true, true, 4, 0, true}, KVMapTap::Nothing},
        {"own world, queue busy", {false, false, false, true, 4, 0, true}, KVMapTap::Nothing},
        {"other world, right", {true, true, false, true, 4, 0, false}, KVMapTap::SendOrSetWaypoint},
        {"other world, left", {false, true, false, true, 4, 0, false}, KVMapTap::Nothing},
        {"own gate", {false, true, false, true, 0, 3, true}, KVMapTap::GateJump},
        {"empty space, right", {true, true, false, true, 0, 0, false}, KVMapTap::SendOrSetWaypoint},
        {"empty space, right, moving", {true, true, true, true, 0, 0, false}, KVMapTap::AbortCourse},
        {"empty space, left", {false, true, false, true, 0, 0, false}, KVMapTap::Nothing},
    };
    for (const Case& c : cases) {
        KVMapTapInput in = c.in;
        // This row and the left-button one after it list identical inputs, so the button is set
        // here by name. Renaming the row would make it fail.
        if (std::string(c.name) == "own world while moving") {
            in.rightButton = true;
        }
        EXPECT_EQ(decideMapTap(in), c.tap) << c.name;
    }
}

}  // namespace
