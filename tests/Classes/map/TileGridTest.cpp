/*
 * Writes a small tile map to a scratch folder, loads it and checks the tile queries of two map
 * classes against it. KVERegionMap answers from tile properties and the hard and soft block
 * layers, while KVRegionMap, reached through BoundsOnlyMap, gets only the map and is expected to
 * ignore blocks. The fixture's SetUp has to load the map and hand its layers to the grid before a
 * query can mean anything. List queries are compared element by element, so the order of the tiles
 * is part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "actions/SGPointArray.h"
#include "engine/tilemaps/TileMapTestSupport.h"
#include "host/KVERegionMap.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "rules/KVRandom.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXTiledMap.h"

using sg::SGPoint;
using namespace sg::tilemaptest;

namespace {

// Tile properties of the "ground" tileset by GID:
//   1: m        2: m, d=1     3: d=1     4: d=2     5: s     6: none
// Map 6 x 4; the property layer holds GID 1 everywhere except the first row,
// which holds GIDs 1..6. Tile (0, 3) is hard-blocked, (1, 3) holds a low
// soft block (GID 2), (2, 3) a high one (GID 8).
class TileGridTest : public TileMapGLFixture {
protected:
    void SetUp() override
    {
        TileMapGLFixture::SetUp();
        // A skip raised in the base SetUp returns from that function only, so it has to be checked
        // here before the map is loaded.
        if (IsSkipped()) {
            return;
        }
        const std::string folder = sgtest::freshScratchFolder("tilegrid");
        sgtest::writeBytes(folder + "/ground.png", tilesetPng(8, 8, 3, 2));
        sgtest::writeBytes(folder + "/blocks.png", tilesetPng(8, 8, 4, 2));
        // TMX numbers tiles from 0 within their tileset, so the id is the GID minus the first GID:
        // id 4 describes GID 5. Id 5 gets no entry, which leaves GID 6 without properties.
        auto tileProps = [](int id, const std::string& props) {
            return "  <tile id=\"" + std::to_string(id) + "\"><properties>" + props + "</properties></tile>\n";
        };
        const std::string groundTiles = tileProps(0, propertyXml("m", "1")) +
                                        tileProps(1, propertyXml("m", "1") + propertyXml("d", "1")) +
                                        tileProps(2, propertyXml("d", "1")) + tileProps(3, propertyXml("d", "2")) +
                                        tileProps(4, propertyXml("s", "1"));
        // Layers are stored row by row, so tile (x, y) is at index y * 6 + x. Index 18 is
        // therefore (0, 3), 19 is (1, 3) and 20 is (2, 3).
        std::vector<uint32_t> props(24, 1);
        for (uint32_t i = 0; i < 6; ++i) {
            props[i] = i + 1;
        }
        std::vector<uint32_t> hard(24, 0);
        hard[18] = 7;
        std::vector<uint32_t> soft(24, 0);
        soft[19] = 2;
        soft[20] = 8;
        const std::string body = tilesetXml("ground", 1, 8, 8, "ground.png", groundTiles) +
                                 tilesetXml("blocks", 7, 8, 8, "blocks.png") + layerXml("props", 6, 4, props) +
                                 layerXml("hard", 6, 4, hard) + layerXml("soft", 6, 4, soft);
        // The map names its images without a folder, so it has to lie beside them.
        const std::string path = folder + "/grid.tmx";
        sgtest::writeText(path, mapXml("orthogonal", 6, 4, 8, 8, body));
        map = sg::SGTMXTiledMap::create(path.c_str());
        // A fatal failure in SetUp also keeps the test body from running, so the tests can use the
        // map without checking it again.
        ASSERT_NE(map, nullptr);
        grid.setRegionTileMap(map);
        grid.setPropertyLayer(map->layerNamed("props"));
        grid.setHardBlockLayer(map->layerNamed("hard"));
        grid.setSoftBlockLayer(map->layerNamed("soft"));
    }

    sg::SGTMXTiledMap* map = nullptr;
    KVERegionMap grid;
};

// Turns the points into pairs that gtest can compare and print, keeping their order. The array
// must not be null.
std::vector<std::pair<float, float>> pointsOf(sg::SGPointArray* array)
{
    std::vector<std::pair<float, float>> points;
    for (const SGPoint& point : array->getControlPoints()) {
        points.emplace_back(point.x, point.y);
    }
    return points;
}

// The map side with its bounds-only tile tests, standing on the same map.
class BoundsOnlyMap : public KVRegionMap {
public:
    KVECharacterRankModel* getCharacterRank(int) override { return nullptr; }
    void travelToWaypoint(bool) override {}
};

TEST_F(TileGridTest, BoundsCompareTheCoordinatesAsTheyAre)
{
    struct Case {
        float x, y;
        bool inside;
    };
    // The valid range is 0 <= x < 6 and 0 <= y < 4, with no rounding first: -0.5 is outside
    // although truncation would make it 0, and (5.5, 3.5) is inside.
    for (const Case& c : std::vector<Case>{{0, 0, true},      {5, 3, true},  {6, 0, false}, {0, 4, false},
                                           {-0.5f, 0, false}, {5.5f, 3.5f, true}, {-1, 2, false}}) {
        EXPECT_EQ(grid.isTileInBounds(SGPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(TileGridTest, DefaultTestsReadTheTileProperties)
{
    struct Case {
        int column;  // first row: GID column + 1
        bool walkable, passable, open;
    };
    // The table fits these rules: walkable needs m or d=1, passable needs m without d, and open
    // needs m or s. GID 2 has m and d=1, so it is walkable and open but not passable; GID 4 has
    // only d=2 and fails all three. The first row holds no blocks, so the properties alone decide.
    for (const Case& c : std::vector<Case>{{0, true, true, true},
                                           {1, true, false, true},
                                           {2, true, false, false},
                                           {3, false, false, false},
                                           {4, false, false, true},
                                           {5, false, false, false}}) {
        const SGPoint tile(static_cast<float>(c.column), 0);
        // Asked twice: the caches must give the same answers.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(grid.isTileWalkable(tile, false), c.walkable) << "GID " << c.column + 1;
            EXPECT_EQ(grid.isTilePassable(tile, false), c.passable) << "GID " << c.column + 1;
            EXPECT_EQ(grid.isTileOpen(tile), c.open) << "GID " << c.column + 1;
        }
    }
}

TEST_F(TileGridTest, HardBlocksAlwaysFailAndSoftBlocksOnlyWhenNotAllowed)
{
    // Both tiles have GID 1 in the property layer, which passes on its own, so a false below comes
    // from a block layer.
    const SGPoint hard(0, 3);
    const SGPoint soft(1, 3);
    EXPECT_FALSE(grid.isTileWalkable(hard, false));
    EXPECT_TRUE(grid.isTileWalkable(hard, true));  // the walkable test skips both layers when allowed
    // For the passable test the flag lifts only the soft block, unlike the walkable test above.
    EXPECT_FALSE(grid.isTilePassable(hard, true));
    EXPECT_FALSE(grid.isTileWalkable(soft, false));
    EXPECT_TRUE(grid.isTileWalkable(soft, true));
    EXPECT_FALSE(grid.isTilePassable(soft, false));
    EXPECT_TRUE(grid.isTilePassable(soft, true));
    // The flag does not widen the map: columns end at 5.
    EXPECT_FALSE(grid.isTileWalkable(SGPoint(6, 0), true));
}

TEST_F(TileGridTest, PropertyQueriesAnswerMinus99ForWhatIsMissing)
{
    EXPECT_TRUE(grid.tileHasProperty(SGPoint(1, 0), "d"));
    EXPECT_TRUE(grid.tilePropertyEquals(SGPoint(1, 0), "d", 1));
    // Column 3 holds GID 4, which has d but with the value 2, so having a property and matching
    // its value are separate questions.
    EXPECT_FALSE(grid.tilePropertyEquals(SGPoint(3, 0), "d", 1));
    EXPECT_EQ(grid.tileIntProperty(SGPoint(3, 0), "d"), 2);
    // A missing property is not 0, so a caller that only tests for a nonzero value would take it
    // as set.
    EXPECT_EQ(grid.tileIntProperty(SGPoint(0, 0), "d"), -99);
    EXPECT_EQ(grid.tileIntProperty(SGPoint(5, 0), "m"), -99);  // a tile without properties
    EXPECT_FALSE(grid.tileHasProperty(SGPoint(5, 0), "m"));
}

TEST_F(TileGridTest, RingsFollowTheirPatternsAndClampTheRadius)
{
    BoundsOnlyMap region;
    region.setRegionTileMap(map);
    using Points = std::vector<std::pair<float, float>>;
    // Radius 1 visits the neighbours at y - 1, x - 1, y + 1 and x + 1 in that order and drops
    // those off the map, which leaves two in the corner. The centre tile is not listed.
    EXPECT_EQ(pointsOf(region.tilesAround(SGPoint(0, 0), false, 1)), (Points{{0, 1}, {1, 0}}));
    EXPECT_EQ(pointsOf(region.tilesAround(SGPoint(2, 2), false, 2)),
              (Points{{2, 1}, {1, 2}, {2, 3}, {3, 2}, {1, 1}, {1, 3}, {3, 1}, {3, 3}}));
    EXPECT_EQ(pointsOf(region.neighbourTiles(SGPoint(2, 2))), pointsOf(region.tilesAround(SGPoint(2, 2), false, 2)));
    // A negative radius is clamped to 0, which gives the tile itself.
    EXPECT_EQ(pointsOf(region.tilesAround(SGPoint(2, 1), false, -3)), (Points{{2, 1}}));
    // Radius 3 puts the tiles two steps away in a straight line first, then the radius 2 pattern.
    // The one at (2, -1) is off the map, so 3 + 4 + 4 = 11 tiles remain.
    EXPECT_EQ(pointsOf(region.tilesAround(SGPoint(2, 1), false, 3)),
              (Points{{0, 1}, {2, 3}, {4, 1}, {2, 0}, {1, 1}, {2, 2}, {3, 1}, {1, 0}, {1, 2}, {3, 0}, {3, 2}}));
    // Radius 4 is not radius 3 with more tiles at the end: it starts with the radius 2 pattern and
    // puts the straight two-step tiles last. Code that takes the first match from a ring depends
    // on this order.
    EXPECT_EQ(pointsOf(region.tilesAround(SGPoint(2, 1), false, 4)),
              (Points{{2, 0}, {1, 1}, {2, 2}, {3, 1}, {1, 0}, {1, 2}, {3, 0}, {3, 2}, {0, 0}, {0, 2}, {4, 0}, {4, 2},
                      {1, 3}, {3, 3}, {5, 1}, {0, 1}, {2, 3}, {4, 1}}));
    // Any larger radius is the widest ring.
    sg::SGPointArray* widest = region.tilesAround(SGPoint(2, 1), false, 7);
    EXPECT_EQ(pointsOf(widest), pointsOf(region.tilesAround(SGPoint(2, 1), false, 4)));
    // On the region map a blocked tile is still walkable and passable.
    EXPECT_TRUE(region.isTileWalkable(SGPoint(0, 3), false));
    EXPECT_TRUE(region.isTilePassable(SGPoint(1, 3), false));
    // Of the four neighbours, (-1, 3) and (0, 4) are off the map. (1, 3) stays in the list
    // although it holds a soft block.
    EXPECT_EQ(pointsOf(region.passableTilesAround(SGPoint(0, 3), 1)), (Points{{0, 2}, {1, 3}}));
}

TEST_F(TileGridTest, ExcludedTilesAreMatchedOnBothCoordinates)
{
    BoundsOnlyMap region;
    region.setRegionTileMap(map);
    using Points = std::vector<std::pair<float, float>>;
    // (2, 0) is not in the ring but shares its column with (2, 1) and (2, 3). Matching on x alone
    // would wrongly remove both.
    EXPECT_EQ(pointsOf(region.tilesAroundExcluding(SGPoint(2, 2), false, 1, KVTileSet{SGPoint(2, 0)})),
              (Points{{2, 1}, {1, 2}, {2, 3}, {3, 2}}));
    EXPECT_EQ(pointsOf(region.tilesAroundExcluding(SGPoint(2, 2), false, 1, KVTileSet{SGPoint(2, 3), SGPoint(1, 2)})),
              (Points{{2, 1}, {3, 2}}));
}

TEST_F(TileGridTest, SoftBlockListsTestTheTileItselfFirst)
{
    using Points = std::vector<std::pair<float, float>>;
    EXPECT_EQ(pointsOf(grid.lowSoftBlockTilesAround(SGPoint(1, 3), 0)), (Points{{1, 3}}));
    // The centre holds the high block, so it is left out of the low list and only its neighbour is
    // found.
    EXPECT_EQ(pointsOf(grid.lowSoftBlockTilesAround(SGPoint(2, 3), 1)), (Points{{1, 3}}));
    EXPECT_EQ(pointsOf(grid.highSoftBlockTilesAround(SGPoint(1, 3), 1)), (Points{{2, 3}}));
    EXPECT_EQ(pointsOf(grid.highSoftBlockTilesAround(SGPoint(2, 3), 4)), (Points{{2, 3}}));
    // With no match the result is an empty array, not null, so it can be read without a check.
    EXPECT_TRUE(grid.lowSoftBlockTilesAround(SGPoint(5, 0), 4)->getControlPoints().empty());
}

TEST_F(TileGridTest, NearestPointSettlesTiesWithOneCoinFlipEach)
{
    EXPECT_EQ(grid.nearestPointIndex(SGPoint(0, 0), sg::SGPointArray::create(0)), -1);
    sg::SGPointArray* far = sg::SGPointArray::create(1);
    far->addControlPoint(SGPoint(7000, 0));
    // A point that is too far away also gives -1, so a list with entries does not guarantee a
    // usable index.
    EXPECT_EQ(grid.nearestPointIndex(SGPoint(0, 0), far), -1);

    sg::SGPointArray* points = sg::SGPointArray::create(3);
    points->addControlPoint(SGPoint(3, 0));
    points->addControlPoint(SGPoint(1, 0));
    points->addControlPoint(SGPoint(-1, 0));
    // The distances are 3, 1 and 1, so index 1 takes the lead without a draw and index 2 ties with
    // it. One coin flip settles the tie, and heads goes to the later point.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 77u}) {
        setRandomState(seed);
        const bool flip = coinFlip();
        const uint32_t afterOneStep = getRandomState();
        // Restoring the seed makes the search draw the same flip that was just read. The state
        // must then match the one after a single draw, since an extra draw would shift later
        // random results.
        setRandomState(seed);
        EXPECT_EQ(grid.nearestPointIndex(SGPoint(0, 0), points), flip ? 2 : 1) << seed;
        EXPECT_EQ(getRandomState(), afterOneStep) << seed;
    }
}

}  // namespace
