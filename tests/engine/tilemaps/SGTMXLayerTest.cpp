/*
 * Checks a tile map layer at two levels: cell arithmetic and tile storage on layers built in
 * memory, then quads, sprites and flags on layers loaded from a map file written to disk. A layer
 * keeps one word per cell, with the GID in the low bits and flip flags on top, while its atlas
 * holds quads just for the drawn cells. The atlas index array ties the two together: entry i names
 * the cell shown by quad i, in rising cell order. The tests change tiles through GIDs, removal or
 * sprites and then check that words, quads and sprites still agree. Objects made by the helpers
 * belong to the autorelease pool, whereas layers made with plain new are released by the test
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "sprites/SGSprite.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXLayerInfo.h"
#include "tilemaps/SGTMXMapInfo.h"
#include "tilemaps/SGTMXTiledMap.h"
#include "TileMapTestSupport.h"

using namespace sg;
using namespace sg::tilemaptest;

namespace {

// Opens up the layer's own steps for the tests.
class LayerProbe : public SGTMXLayer {
public:
    using SGTMXLayer::calculateLayerOffset;
    using SGTMXLayer::parseInternalProperties;
    using SGTMXLayer::vertexZForPos;
};

// A layer not made from a file: only sizes and orientation, for the
// arithmetic that needs nothing else.
void shape(SGTMXLayer* layer, float width, float height, float tileWidth, float tileHeight, uint32_t orientation)
{
    // The positions, offsets and vertex Z values tested on such a layer depend on these sizes, so
    // they must be set before the first calculation. No tile words exist here, which rules out
    // calls that read cells.
    layer->setLayerSize(SGSize(width, height));
    layer->setMapTileSize(SGSize(tileWidth, tileHeight));
    layer->setLayerOrientation(orientation);
}

SGTMXMapInfo* mapInfo(int orientation, float tileWidth, float tileHeight)
{
    // The reference from new is handed to the pool, so callers pass the object on without
    // releasing it, and must retain it to keep it past a pool drain.
    auto* info = new SGTMXMapInfo();
    info->autorelease();
    info->setOrientation(orientation);
    info->setTileSize(SGSize(tileWidth, tileHeight));
    return info;
}

// The caller must supply width x height words in row order, top row first; the helper does not
// compare the two. For a 3 x 2 layer, word 5 is the last cell of the lower row.
SGTMXLayerInfo* layerInfo(const char* name, float width, float height, const std::vector<uint32_t>& words)
{
    auto* info = new SGTMXLayerInfo();
    info->autorelease();
    info->name = name;
    info->layerSize = SGSize(width, height);
    // The info adopts this array, so it has to come from new[] and must not be freed here.
    // Ownership can later move on to a layer created from the info.
    auto* tiles = new uint32_t[words.size()];
    std::copy(words.begin(), words.end(), tiles);
    info->adoptTiles(tiles);
    return info;
}

using HeadlessLayerTest = HeadlessTileFixture;

}  // namespace

// ---------------------------------------------------------------------------
// Arithmetic of cells

TEST_F(HeadlessLayerTest, CellPositionsFollowTheOrientation)
{
    // Worked values: orthogonal cell (1, 0) lies at x = 1 x 32 and y = (2 - 0 - 1) x 16 = 16.
    // Isometric cell (3, 0) lies at x = 32 x (4 + 3 - 0 - 1) = 192 and y = 16 x (8 - 3 - 0 - 2) =
    // 48. Hexagonal columns are three quarters of a tile apart, so column 3 starts at 3 x 24 = 72,
    // and row 1 of 3 gives 32, less 16 for the odd column. An orientation outside the known three
    // yields the origin.
    const struct {
        const char* label;
        uint32_t orientation;
        SGSize layer;
        SGSize tile;
        SGPoint cell;
        SGPoint expected;
    } cases[] = {
        // The top row of the file is the top of the node.
        {"ortho top-left", SGTMXOrientationOrtho, {3, 2}, {32, 16}, {0, 0}, {0, 16}},
        {"ortho bottom-right", SGTMXOrientationOrtho, {3, 2}, {32, 16}, {2, 1}, {64, 0}},
        {"ortho middle", SGTMXOrientationOrtho, {3, 2}, {32, 16}, {1, 0}, {32, 16}},
        {"iso top", SGTMXOrientationIso, {4, 4}, {64, 32}, {0, 0}, {96, 96}},
        {"iso right", SGTMXOrientationIso, {4, 4}, {64, 32}, {3, 0}, {192, 48}},
        {"iso left", SGTMXOrientationIso, {4, 4}, {64, 32}, {0, 3}, {0, 48}},
        {"iso bottom", SGTMXOrientationIso, {4, 4}, {64, 32}, {3, 3}, {96, 0}},
        // Odd columns sit half a tile lower.
        {"hex even column", SGTMXOrientationHex, {4, 3}, {32, 32}, {0, 0}, {0, 64}},
        {"hex odd column", SGTMXOrientationHex, {4, 3}, {32, 32}, {1, 0}, {24, 48}},
        {"hex even column 2", SGTMXOrientationHex, {4, 3}, {32, 32}, {2, 2}, {48, 0}},
        {"hex odd column 3", SGTMXOrientationHex, {4, 3}, {32, 32}, {3, 1}, {72, 16}},
        {"unknown orientation", 7, {4, 3}, {32, 32}, {3, 1}, {0, 0}},
    };
    for (const auto& c : cases) {
        // Plain new leaves one reference with the test, which the release at the end of the round
        // gives back.
        auto* layer = new SGTMXLayer();
        shape(layer, c.layer.width, c.layer.height, c.tile.width, c.tile.height, c.orientation);
        const SGPoint at = layer->positionAt(c.cell);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.label;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.label;
        layer->release();
    }
}

TEST_F(HeadlessLayerTest, CellPositionsAreInPointsAtAContentScale)
{
    // Tile sizes are in pixels while positions are in points, so a factor of 2 halves both
    // results: x = 2 x 32 / 2 = 32 and y = (2 - 0 - 1) x 16 / 2 = 8.
    SGDirector::sharedDirector()->setContentScaleFactor(2.0f);
    auto* layer = new SGTMXLayer();
    shape(layer, 3, 2, 32, 16, SGTMXOrientationOrtho);
    const SGPoint at = layer->positionAt(SGPoint(2, 0));
    EXPECT_FLOAT_EQ(at.x, 32);
    EXPECT_FLOAT_EQ(at.y, 8);
    layer->release();
}

TEST_F(HeadlessLayerTest, LayerOffsetsFollowTheOrientation)
{
    // Offsets are given in cells, and y turns negative because map rows run downwards while node y
    // runs upwards. Orthogonal (1, 2) becomes (1 x 32, -2 x 16). Isometric (1, 2) becomes (32 x (1
    // - 2), 16 x (-1 - 2)) = (-32, -48). A hexagonal layer ignores the offset and gets zero.
    const struct {
        uint32_t orientation;
        SGPoint offset;
        SGPoint expected;
    } cases[] = {
        {SGTMXOrientationOrtho, {1, 2}, {32, -32}},
        {SGTMXOrientationIso, {1, 2}, {-32, -48}},
        {SGTMXOrientationIso, {3, 1}, {64, -64}},
        {SGTMXOrientationHex, {1, 2}, {0, 0}},
    };
    for (const auto& c : cases) {
        auto* layer = new LayerProbe();
        // The isometric rows of the table are worked out for 64 x 32 tiles and the others for 32 x
        // 16, so the tile size has to follow the orientation.
        const SGSize tile = c.orientation == SGTMXOrientationIso ? SGSize(64, 32) : SGSize(32, 16);
        shape(layer, 4, 4, tile.width, tile.height, c.orientation);
        const SGPoint offset = layer->calculateLayerOffset(c.offset);
        EXPECT_FLOAT_EQ(offset.x, c.expected.x) << c.orientation;
        EXPECT_FLOAT_EQ(offset.y, c.expected.y) << c.orientation;
        layer->release();
    }
}

TEST_F(HeadlessLayerTest, VertexZComesFromTheLayerProperties)
{
    // In automatic mode an orthogonal cell gets -(height - row): row 0 of 10 gives -10 and row 9
    // gives -1. An isometric cell gets -(width + height - column - row), so (3, 3) in a 4 x 4
    // layer gives -(8 - 6) = -2. Hexagonal layers stay at 0 even when automatic, and a fixed
    // number applies whatever the cell or orientation.
    const struct {
        const char* label;
        const char* vertexZ;  // null: no property
        uint32_t orientation;
        SGSize size;
        SGPoint cell;
        int expected;
    } cases[] = {
        {"no property", nullptr, SGTMXOrientationOrtho, {4, 10}, {2, 3}, 0},
        {"fixed value", "5", SGTMXOrientationOrtho, {4, 10}, {2, 3}, 5},
        {"fixed value, other cell", "5", SGTMXOrientationIso, {4, 10}, {0, 9}, 5},
        // Nearer rows are nearer the viewer.
        {"automatic ortho, row 0", "automatic", SGTMXOrientationOrtho, {4, 10}, {3, 0}, -10},
        {"automatic ortho, row 9", "automatic", SGTMXOrientationOrtho, {4, 10}, {0, 9}, -1},
        {"automatic iso, top", "automatic", SGTMXOrientationIso, {4, 4}, {0, 0}, -8},
        {"automatic iso, bottom", "automatic", SGTMXOrientationIso, {4, 4}, {3, 3}, -2},
        {"automatic hex", "automatic", SGTMXOrientationHex, {4, 4}, {3, 3}, 0},
    };
    for (const auto& c : cases) {
        auto* layer = new LayerProbe();
        shape(layer, c.size.width, c.size.height, 32, 32, c.orientation);
        SGDictionary* properties = SGDictionary::create();
        if (c.vertexZ != nullptr) {
            properties->setObject(SGString::create(c.vertexZ), "sg_vertexz");
        }
        // The properties must be in place before they are parsed, because parsing is what turns
        // sg_vertexz into the mode and value that vertexZForPos uses.
        layer->setProperties(properties);
        layer->parseInternalProperties();
        EXPECT_EQ(layer->vertexZForPos(c.cell), c.expected) << c.label;
        layer->release();
    }
}

TEST_F(HeadlessLayerTest, AutomaticVertexZReadsTheAlphaThreshold)
{
    for (const char* alpha : {"0.5", ""}) {
        auto* layer = new LayerProbe();
        SGDictionary* properties = SGDictionary::create();
        properties->setObject(SGString::create("automatic"), "sg_vertexz");
        // The threshold is optional: when sg_alpha_func is left out, the layer is still automatic
        // and the value is expected to be 0.
        if (alpha[0] != '\0') {
            properties->setObject(SGString::create(alpha), "sg_alpha_func");
        }
        layer->setProperties(properties);
        layer->parseInternalProperties();
        EXPECT_TRUE(layer->usesAutomaticVertexZ());
        EXPECT_FLOAT_EQ(layer->getAlphaFuncValue(), alpha[0] != '\0' ? 0.5f : 0.0f);
        layer->release();
    }
}

// ---------------------------------------------------------------------------
// Layers made from descriptions, without tileset images

TEST_F(HeadlessLayerTest, ALayerOfEmptyCellsIsAValidEmptyLayer)
{
    // Six zero words fill the 3 x 2 cells, and there is no tileset at all. The content size still
    // comes from the cells: 3 x 32 = 96 by 2 x 16 = 32.
    SGTMXLayer* layer = SGTMXLayer::create(nullptr, layerInfo("blank", 3, 2, std::vector<uint32_t>(6, 0)),
                                           mapInfo(SGTMXOrientationOrtho, 32, 16));
    ASSERT_NE(layer, nullptr);
    layer->setupTiles();
    EXPECT_EQ(layer->getTileSet(), nullptr);
    EXPECT_EQ(layer->getLayerName(), "blank");
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 96);
    EXPECT_FLOAT_EQ(layer->getContentSize().height, 32);
    EXPECT_EQ(layer->tileGIDAt(SGPoint(2, 1)), 0u);

    // Without a tileset there is no picture for a tile: the cell stays empty.
    layer->setTileGID(3, SGPoint(1, 1));
    EXPECT_EQ(layer->tileGIDAt(SGPoint(1, 1)), 0u);
    // Removing from a cell that is already empty, and asking for its sprite, must leave the atlas
    // and the index array empty too.
    layer->removeTileAt(SGPoint(1, 1));
    EXPECT_EQ(layer->tileAt(SGPoint(1, 1)), nullptr);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_TRUE(layer->getAtlasIndexArray().empty());
    layer->visit();  // draws nothing, and does not fail
}

TEST_F(HeadlessLayerTest, TilesOfNoTilesetAreKeptButNotDrawn)
{
    // Word 4 arrives with the description rather than through setTileGID, so it is kept as data
    // although no tileset can draw it. The cell therefore reports GID 4 but has neither a quad nor
    // a sprite, and removal has to clear the word without looking for a quad.
    SGTMXLayer* layer = SGTMXLayer::create(nullptr, layerInfo("stray", 2, 1, {4, 0}),
                                           mapInfo(SGTMXOrientationOrtho, 32, 16));
    ASSERT_NE(layer, nullptr);
    layer->setupTiles();
    EXPECT_EQ(layer->tileGIDAt(SGPoint(0, 0)), 4u);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_EQ(layer->tileAt(SGPoint(0, 0)), nullptr);
    layer->removeTileAt(SGPoint(0, 0));
    EXPECT_EQ(layer->tileGIDAt(SGPoint(0, 0)), 0u);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 0u);
}

TEST_F(HeadlessLayerTest, TheLayerTakesTheTileArrayOverOrCopiesIt)
{
    SGTMXLayerInfo* info = layerInfo("ground", 2, 1, {0, 0});
    // Kept before the first create so that the arrays can be compared by address: the same address
    // means taken over, a different one means copied.
    uint32_t* words = info->tiles;
    SGTMXLayer* first = SGTMXLayer::create(nullptr, info, mapInfo(SGTMXOrientationOrtho, 32, 16));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(info->ownTiles);
    EXPECT_EQ(first->getTiles(), words);

    // The array has an owner now: a second layer keeps a copy of its own.
    SGTMXLayer* second = SGTMXLayer::create(nullptr, info, mapInfo(SGTMXOrientationOrtho, 32, 16));
    ASSERT_NE(second, nullptr);
    // Two layers holding one array would see each other's edits and both have a claim to free it,
    // so the second needs different storage with the same contents.
    EXPECT_NE(second->getTiles(), words);
    EXPECT_EQ(second->getTiles()[1], 0u);
}

TEST_F(HeadlessLayerTest, PropertiesAreTheLayersOwnCopy)
{
    SGTMXLayerInfo* info = layerInfo("ground", 2, 1, {0, 0});
    info->getProperties()->setObject(SGString::create("floor"), "kind");
    SGTMXLayer* layer = SGTMXLayer::create(nullptr, info, mapInfo(SGTMXOrientationOrtho, 32, 16));
    ASSERT_NE(layer, nullptr);
    // Changed after the layer was made: a layer sharing the dictionary with its info would now
    // answer "wall".
    info->getProperties()->setObject(SGString::create("wall"), "kind");

    ASSERT_NE(layer->propertyNamed("kind"), nullptr);
    EXPECT_EQ(layer->propertyNamed("kind")->getString(), "floor");
    EXPECT_EQ(layer->propertyNamed("missing"), nullptr);
    EXPECT_EQ(layer->propertyNamed(nullptr), nullptr);
}

TEST_F(HeadlessLayerTest, CellsOutsideTheLayerAreRefused)
{
    // Word 1 everywhere, so that any read outside would be noticed by ASan
    // and any write by the words below.
    SGTMXLayer* layer = SGTMXLayer::create(nullptr, layerInfo("ground", 3, 2, std::vector<uint32_t>(6, 1)),
                                           mapInfo(SGTMXOrientationOrtho, 32, 16));
    ASSERT_NE(layer, nullptr);
    // Comparisons with NaN are false, so a bounds check written as "below zero or past the end"
    // would let it through; the check must demand that the cell is inside.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // (1.5, 1.5) is inside both sides, yet its index 1.5 + 1.5 x 3 is exactly
    // the cell count: one word past the end.
    const SGPoint outside[] = {{-1, 0},          {3, 0},       {0, 2},      {0, -0.5f}, {100000, 100000},
                               {2.9f, 1.9f},     {1.5f, 1.5f}, {0.5f, 1.9f}, {nan, 0}};
    for (const SGPoint& cell : outside) {
        SCOPED_TRACE(testing::Message() << "(" << cell.x << ", " << cell.y << ")");
        EXPECT_FALSE(layer->containsCell(cell));
        EXPECT_EQ(layer->tileGIDAt(cell), 0u);
        // Clearing and removing are the calls that could alter a word here, since a layer without
        // a tileset does not store a new nonzero GID even for a valid cell.
        layer->setTileGID(0, cell);
        layer->setTileGID(2, cell, kSGTMXTileHorizontalFlag);
        layer->removeTileAt(cell);
        EXPECT_EQ(layer->tileAt(cell), nullptr);
    }
    for (int z = 0; z < 6; ++z) {
        EXPECT_EQ(layer->getTiles()[z], 1u) << z;
    }
    EXPECT_TRUE(layer->containsCell(SGPoint(2, 1)));
    EXPECT_EQ(layer->tileGIDAt(SGPoint(2, 1)), 1u);
    // A fractional cell just before the end still names the last word.
    EXPECT_TRUE(layer->containsCell(SGPoint(2.5f, 1.0f)));
    // The index is 2.5 + 1 x 3 = 5.5, which truncates to 5. Clearing works without a tileset, as
    // no picture is needed for an empty cell.
    layer->setTileGID(0, SGPoint(2.5f, 1.0f));
    EXPECT_EQ(layer->getTiles()[5], 0u);
}

TEST_F(HeadlessLayerTest, ALayerTakesNoChildNodes)
{
    SGTMXLayer* layer = SGTMXLayer::create(nullptr, layerInfo("ground", 1, 1, {0}),
                                           mapInfo(SGTMXOrientationOrtho, 32, 16));
    ASSERT_NE(layer, nullptr);
    // Children of a layer stand for its tiles, so both a sprite and a plain node handed in from
    // outside are refused, with or without order and tag.
    layer->addChild(SGSprite::create());
    layer->addChild(SGNode::create(), 3, 4);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // Null and a sprite that is not a child must both be ignored; neither may be mistaken for a
    // tile whose quad has to go.
    layer->removeChild(nullptr, true);
    layer->removeChild(SGSprite::create(), true);  // not a child: nothing happens
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 0u);
}

// ---------------------------------------------------------------------------
// Layers of a map file: tiles, quads and tile sprites

namespace {

// A 3 x 2 orthogonal map of 32 x 16 tiles over a 64 x 32 tileset (GIDs 1-4,
// two to a row):
//   row 0:  1   2   .
//   row 1:  3H  4   .      (3H: GID 3 flipped horizontally)
// and a 2 x 10 layer for vertex Z.
class LayerGLTest : public TileMapGLFixture {
protected:
    void SetUp() override
    {
        TileMapGLFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // code below would go on to load a map. The test body does not run after a skip, so the
        // null pointers are not used.
        if (IsSkipped()) {
            return;
        }
        const std::string folder = sgtest::freshScratchFolder("layer");
        // The image and the map file must both exist before the map is created, as the map names
        // the image by its file name in the same folder. Two by two tiles of 32 x 16 make the 64 x
        // 32 picture.
        sgtest::writeBytes(folder + "/ground.png", tilesetPng(32, 16, 2, 2));
        // The word 0x80000003 is GID 3 with the horizontal flag in the top bit, and 0 is an empty
        // cell. The other two layers are 2 x 10, unlike the map's 3 x 2, so that ten rows of
        // vertex Z can be compared; their 20 words are GID 1, which gives 20 quads.
        const std::string body = tilesetXml("ground", 1, 32, 16, "ground.png") +
                                 layerXml("ground", 3, 2, {1, 2, 0, 0x80000003u, 4, 0}) +
                                 layerXml("auto", 2, 10, std::vector<uint32_t>(20, 1), "",
                                          propertyXml("sg_vertexz", "automatic")) +
                                 layerXml("fixed", 2, 10, std::vector<uint32_t>(20, 1), "",
                                          propertyXml("sg_vertexz", "5"));
        sgtest::writeText(folder + "/layer.tmx", mapXml("orthogonal", 3, 2, 32, 16, body));
        map = SGTMXTiledMap::create((folder + "/layer.tmx").c_str());
        // A fatal failure in SetUp also keeps the test body from running, so the tests may use the
        // map and the ground layer without checking them again.
        ASSERT_NE(map, nullptr);
        layer = map->layerNamed("ground");
        ASSERT_NE(layer, nullptr);
    }

    // Quad bytes and tile words, to show that nothing changed.
    std::vector<unsigned char> snapshot() const
    {
        std::vector<unsigned char> bytes;
        const auto* quads = reinterpret_cast<const unsigned char*>(layer->getTextureAtlas()->getQuads());
        // Just the quads in use are copied, so a change in their number alters the length and
        // makes the comparison fail as well.
        bytes.assign(quads, quads + layer->getTextureAtlas()->getTotalQuads() * sizeof(sgV3F_C4B_T2F_Quad));
        const auto* tiles = reinterpret_cast<const unsigned char*>(layer->getTiles());
        // Six is the cell count of the 3 x 2 ground layer and has to follow any change to its size
        // in SetUp.
        bytes.insert(bytes.end(), tiles, tiles + 6 * sizeof(uint32_t));
        return bytes;
    }

    // The place of a cell in the index array is also the place of its quad: with {0, 1, 3, 4},
    // cell 3 is entry 2 and so quad 2. The cell must hold a drawn tile. The result refers into the
    // atlas itself, so look it up again after tiles are inserted or removed.
    const sgV3F_C4B_T2F_Quad& quadOfCell(uint32_t z) const
    {
        const std::vector<uint32_t>& indices = layer->getAtlasIndexArray();
        const auto at = std::find(indices.begin(), indices.end(), z);
        EXPECT_NE(at, indices.end());
        return layer->getTextureAtlas()->getQuads()[at - indices.begin()];
    }

    // Neither pointer is retained: the pool keeps the map alive and the map keeps the layer, until
    // the pool is drained.
    SGTMXTiledMap* map = nullptr;
    SGTMXLayer* layer = nullptr;
};

}  // namespace

TEST_F(LayerGLTest, SetupMakesOneQuadPerTileInCellOrder)
{
    expectAtlasMatchesTiles(layer);
    // Cells 2 and 5 are empty and take no quad, which is why the entries jump from 1 to 3.
    EXPECT_EQ(layer->getAtlasIndexArray(), (std::vector<uint32_t>{0, 1, 3, 4}));
    EXPECT_EQ(layer->getMinGID(), 1u);
    EXPECT_EQ(layer->getMaxGID(), 0x80000003u);  // whole words, flags included
    EXPECT_FLOAT_EQ(layer->getTileSet()->imageSize.width, 64);
    EXPECT_FLOAT_EQ(layer->getTileSet()->imageSize.height, 32);
    // The flipped tile shows its picture mirrored.
    const sgV3F_C4B_T2F_Quad& flipped = quadOfCell(3);
    EXPECT_GT(flipped.tl.texCoords.u, flipped.tr.texCoords.u);
}

TEST_F(LayerGLTest, TileGIDsComeWithoutFlags)
{
    const struct {
        SGPoint cell;
        uint32_t gid;
    } cases[] = {{{0, 0}, 1}, {{1, 0}, 2}, {{2, 0}, 0}, {{0, 1}, 3}, {{1, 1}, 4}, {{2, 1}, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(layer->tileGIDAt(c.cell), c.gid) << c.cell.x << "," << c.cell.y;
    }
}

TEST_F(LayerGLTest, SettingGIDsKeepsQuadsAndTilesInStep)
{
    // The steps build on one another, starting from four quads, so their order matters. An insert
    // adds a quad, a clear takes one away, and replacing a tile or its flags keeps the count.
    // Flags are set anew by the call, not merged: giving GID 3 with no flags turns 0x80000003 into
    // 3.
    const struct {
        const char* label;
        uint32_t gid;
        SGPoint cell;
        uint32_t flags;
        uint32_t word;   // the cell's word afterwards
        unsigned quads;  // quads afterwards
    } steps[] = {
        {"insert into an empty cell between tiles", 4, {2, 0}, 0, 4, 5},
        {"replace a tile", 1, {1, 1}, 0, 1, 5},
        {"clear a tile", 0, {1, 0}, 0, 0, 4},
        {"insert with a flag", 2, {2, 1}, kSGTMXTileVerticalFlag, 0x40000002u, 5},
        {"same GID, other flags", 3, {0, 1}, 0, 3, 5},
        {"fill the first cell again", 2, {1, 0}, 0, 2, 6},
        {"clear the first tile", 0, {0, 0}, 0, 0, 5},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.label);
        layer->setTileGID(s.gid, s.cell, s.flags);
        // The row length is the ground layer's width of 3, so (2, 1) is cell 2 + 1 x 3 = 5.
        const auto z = static_cast<uint32_t>(s.cell.x + s.cell.y * 3);
        EXPECT_EQ(layer->getTiles()[z], s.word);
        EXPECT_EQ(layer->tileGIDAt(s.cell), s.gid);
        EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), s.quads);
        expectAtlasMatchesTiles(layer);
    }
    // The vertically flipped tile is mirrored top to bottom.
    const sgV3F_C4B_T2F_Quad& flipped = quadOfCell(5);
    EXPECT_GT(flipped.tl.texCoords.v, flipped.bl.texCoords.v);
}

TEST_F(LayerGLTest, SettingTheSameGIDAndFlagsChangesNothing)
{
    const std::vector<unsigned char> before = snapshot();
    layer->setTileGID(2, SGPoint(1, 0));
    // The flag must be passed along here: the cell holds GID 3 flipped, so GID 3 alone would be a
    // real change.
    layer->setTileGID(3, SGPoint(0, 1), kSGTMXTileHorizontalFlag);
    layer->setTileGID(0, SGPoint(2, 0));
    layer->removeTileAt(SGPoint(2, 1));  // empty already
    EXPECT_EQ(snapshot(), before);
}

TEST_F(LayerGLTest, CellsOutsideTheLayerChangeNothing)
{
    const std::vector<unsigned char> before = snapshot();
    for (const SGPoint& cell : {SGPoint(-1, 0), SGPoint(3, 0), SGPoint(0, 2), SGPoint(2.9f, 1.9f)}) {
        // This layer has a tileset and GID 4 is drawable, so nothing but the bounds check keeps
        // the tile from being placed.
        layer->setTileGID(4, cell);
        layer->setTileGID(0, cell);
        layer->removeTileAt(cell);
        EXPECT_EQ(layer->tileAt(cell), nullptr);
        EXPECT_EQ(layer->tileGIDAt(cell), 0u);
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(LayerGLTest, RemovingATileMovesTheLaterQuadsDown)
{
    // Taken by value, because the removal shifts the atlas contents. Quad 3 shows cell 4, and once
    // cell 1 loses its quad the same bytes must be found at index 2.
    const sgV3F_C4B_T2F_Quad last = layer->getTextureAtlas()->getQuads()[3];
    layer->removeTileAt(SGPoint(1, 0));
    EXPECT_EQ(layer->tileGIDAt(SGPoint(1, 0)), 0u);
    EXPECT_EQ(layer->getAtlasIndexArray(), (std::vector<uint32_t>{0, 3, 4}));
    EXPECT_EQ(std::memcmp(&layer->getTextureAtlas()->getQuads()[2], &last, sizeof(last)), 0);
    expectAtlasMatchesTiles(layer);
}

TEST_F(LayerGLTest, TileSpritesStandForTheirTiles)
{
    SGSprite* tile = layer->tileAt(SGPoint(1, 1));
    ASSERT_NE(tile, nullptr);
    // The test looks at the sprite after the layer has let go of it, so it needs its own
    // reference, given back by the release further down.
    tile->retain();
    EXPECT_EQ(tile->getParent(), layer);
    // The sprite is made on the first request and kept as a child; asking again must return it
    // rather than put a second sprite on the same quad.
    EXPECT_EQ(layer->tileAt(SGPoint(1, 1)), tile);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(tile->getBatchNode(), layer);
    EXPECT_FLOAT_EQ(tile->getPosition().x, 32);
    EXPECT_FLOAT_EQ(tile->getPosition().y, 0);
    // GID 4 is the fourth picture, two to a row: column 1, row 1, so the rectangle starts at (1 x
    // 32, 1 x 16).
    EXPECT_FLOAT_EQ(tile->getTextureRect().origin.x, 32);  // GID 4
    EXPECT_FLOAT_EQ(tile->getTextureRect().origin.y, 16);
    EXPECT_EQ(layer->getAtlasIndexArray()[tile->getAtlasIndex()], 4u);

    // A new GID shows on the sprite.
    layer->setTileGID(1, SGPoint(1, 1));
    EXPECT_FLOAT_EQ(tile->getTextureRect().origin.x, 0);
    EXPECT_FLOAT_EQ(tile->getTextureRect().origin.y, 0);
    expectAtlasMatchesTiles(layer);

    // Quads inserted or removed before it: it stays on its own quad.
    layer->setTileGID(2, SGPoint(2, 0));
    EXPECT_EQ(layer->getAtlasIndexArray()[tile->getAtlasIndex()], 4u);
    layer->removeTileAt(SGPoint(0, 0));
    layer->removeTileAt(SGPoint(1, 0));
    EXPECT_EQ(layer->getAtlasIndexArray()[tile->getAtlasIndex()], 4u);
    expectAtlasMatchesTiles(layer);

    // Moving the sprite moves the tile's quad at the next draw.
    tile->setPosition(SGPoint(100, 50));
    layer->draw();
    EXPECT_FLOAT_EQ(quadOfCell(4).bl.vertices.x, 100);
    EXPECT_FLOAT_EQ(quadOfCell(4).bl.vertices.y, 50);
    // Moving the sprite changes where the quad is drawn, not which cell it belongs to, so the
    // order of entries stays as it was.
    EXPECT_EQ(layer->getAtlasIndexArray(), (std::vector<uint32_t>{2, 3, 4}));

    // Removing the tile takes the sprite away.
    layer->removeTileAt(SGPoint(1, 1));
    EXPECT_EQ(tile->getParent(), nullptr);
    EXPECT_EQ(tile->getBatchNode(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->tileGIDAt(SGPoint(1, 1)), 0u);
    expectAtlasMatchesTiles(layer);
    tile->release();

    EXPECT_EQ(layer->tileAt(SGPoint(2, 1)), nullptr);  // empty cell
}

TEST_F(LayerGLTest, RemovingATileSpriteRemovesItsTile)
{
    SGSprite* first = layer->tileAt(SGPoint(0, 0));
    SGSprite* second = layer->tileAt(SGPoint(1, 1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Removal works from the sprite's side too: the word of cell 0 is cleared and its quad goes,
    // so the second sprite moves from index 3 to 2.
    layer->removeChild(first, true);
    EXPECT_EQ(layer->tileGIDAt(SGPoint(0, 0)), 0u);
    EXPECT_EQ(layer->getAtlasIndexArray()[second->getAtlasIndex()], 4u);
    expectAtlasMatchesTiles(layer);

    // One sprite is left, for cell 4. Cells 1 and 3 have quads but no sprites, so they are not
    // children and survive.
    layer->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(layer->tileGIDAt(SGPoint(1, 1)), 0u);
    EXPECT_EQ(layer->tileGIDAt(SGPoint(1, 0)), 2u);  // tiles without sprites stay
    expectAtlasMatchesTiles(layer);
}

TEST_F(LayerGLTest, FlipFlagsTurnAndMirrorTheTile)
{
    const uint32_t D = kSGTMXTileDiagonalFlag;
    const uint32_t H = kSGTMXTileHorizontalFlag;
    const uint32_t V = kSGTMXTileVerticalFlag;
    const struct {
        uint32_t flags;
        float rotation;
        bool flipX;
        bool flipY;
    } cases[] = {
        {D | H, 90, false, false}, {D | V, 270, false, false}, {D | H | V, 90, true, false},
        {D, 270, true, false},     {H, 0, true, false},        {V, 0, false, true},
        {H | V, 0, true, true},    {0, 0, false, false},
    };
    SGSprite* tile = layer->tileAt(SGPoint(1, 1));
    ASSERT_NE(tile, nullptr);
    uint32_t gid = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        // The GID runs 2, 3, 4, 1 and round again while the cell starts at 4, so the picture
        // changes together with the flags in each round.
        gid = gid % 4 + 1;
        layer->setTileGID(gid, SGPoint(1, 1), c.flags);
        EXPECT_FLOAT_EQ(tile->getRotation(), c.rotation);
        EXPECT_EQ(tile->isFlipX(), c.flipX);
        EXPECT_EQ(tile->isFlipY(), c.flipY);
        if ((c.flags & D) != 0) {
            // Turned about its centre: a 32 x 16 tile at (32, 0).
            EXPECT_FLOAT_EQ(tile->getAnchorPoint().x, 0.5f);
            // A turned 32 x 16 tile covers 16 x 32, so its centre lies half the height across and
            // half the width up. That keeps its lower left corner at the cell's own (32, 0).
            EXPECT_FLOAT_EQ(tile->getPosition().x, 32 + 8);
            EXPECT_FLOAT_EQ(tile->getPosition().y, 0 + 16);
        } else {
            EXPECT_FLOAT_EQ(tile->getAnchorPoint().x, 0);
            EXPECT_FLOAT_EQ(tile->getPosition().x, 32);
            EXPECT_FLOAT_EQ(tile->getPosition().y, 0);
        }
    }
}

TEST_F(LayerGLTest, VertexZPropertiesReachTheQuads)
{
    SGTMXLayer* automatic = map->layerNamed("auto");
    SGTMXLayer* fixed = map->layerNamed("fixed");
    ASSERT_NE(automatic, nullptr);
    ASSERT_NE(fixed, nullptr);
    const sgV3F_C4B_T2F_Quad* quads = automatic->getTextureAtlas()->getQuads();
    // With ten rows the first gets -(10 - 0) = -10. Quad 19 is the last of 2 x 10 cells, in row 9,
    // and gets -(10 - 9) = -1.
    EXPECT_FLOAT_EQ(quads[0].bl.vertices.z, -10);   // row 0
    EXPECT_FLOAT_EQ(quads[19].bl.vertices.z, -1);   // row 9
    for (unsigned int i = 0; i < fixed->getTextureAtlas()->getTotalQuads(); ++i) {
        EXPECT_FLOAT_EQ(fixed->getTextureAtlas()->getQuads()[i].tr.vertices.z, 5) << i;
    }
}

TEST_F(LayerGLTest, ATileSpriteMayOutliveItsLayer)
{
    SGSprite* tile = layer->tileAt(SGPoint(0, 0));
    ASSERT_NE(tile, nullptr);
    // This reference alone keeps the sprite alive once the layer is gone.
    tile->retain();
    // Drains the pool: the map and its layers go.
    SGPoolManager::sharedPoolManager()->pop();
    // A fresh pool takes the place of the drained one, so that later autoreleased objects have
    // somewhere to go.
    SGPoolManager::sharedPoolManager()->push();
    // Both pointers dangle after the drain and are cleared so that nothing can reach the freed
    // objects through the fixture.
    map = nullptr;
    layer = nullptr;
    // The layer has to detach its sprites as it goes, since a retained sprite would otherwise keep
    // pointers to a freed parent and batch.
    EXPECT_EQ(tile->getParent(), nullptr);
    EXPECT_EQ(tile->getBatchNode(), nullptr);
    tile->setOpacity(10);  // would write into the gone atlas if still batched
    tile->release();
}
