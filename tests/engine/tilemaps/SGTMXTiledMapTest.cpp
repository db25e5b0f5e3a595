/*
 * Builds tiled map nodes from generated TMX files and tileset images, then checks the node tree,
 * the lookups by name and GID, and the pixels drawn. The fixture writes one map and its two images
 * into a fresh folder for each test; tests that need another map write it beside them and reuse
 * ground.png. They need a working GL fixture and do nothing where that one skips. The drawing test
 * also attaches a view to the shared director and must give it back at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "director/SGDirector.h"
#include "platform/SGGL.h"
#include "render/SGShaderCache.h"
#include "render/kmGLMatrixStack.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXObjectGroup.h"
#include "tilemaps/SGTMXTiledMap.h"
#include "TileMapTestSupport.h"

using namespace sg;
using namespace sg::tilemaptest;

namespace {

// Accepts a null dictionary, so the result of a failed GID lookup can be passed in directly and
// reads as "<absent>".
std::string stringOf(SGDictionary* dictionary, const char* key)
{
    auto* value = dynamic_cast<SGString*>(dictionary != nullptr ? dictionary->objectForKey(key) : nullptr);
    return value != nullptr ? value->getString() : "<absent>";
}

// A 3 x 2 orthogonal map of 32 x 16 tiles with two tilesets, "ground"
// (GIDs 1-4) and "rocks" (GIDs 5-8), and layers:
//   ground  GIDs 1-4, with a property
//   rocks   GIDs 5-8
//   hidden  invisible
//   blank   every cell empty
//   offset  2 x 1, placed at (1, 2) tiles
// plus map and tile properties and two object groups.
class TiledMapGLTest : public TileMapGLFixture {
protected:
    void SetUp() override
    {
        TileMapGLFixture::SetUp();
        // A skip in the base class only ends the base's own SetUp, so without this check the lines
        // below would still run.
        if (IsSkipped()) {
            return;
        }
        folder = sgtest::freshScratchFolder("map");
        sgtest::writeBytes(folder + "/ground.png", tilesetPng(32, 16, 2, 2));
        sgtest::writeBytes(folder + "/rocks.png", tilesetPng(32, 16, 2, 2, 4));
        // The order of the layers matters: "hidden" stands in the middle so that leaving it out
        // shifts the numbers of the layers after it. Tile ids count from zero within a tileset, so
        // id 2 in "ground" is GID 3 and id 3 in "rocks" is GID 8.
        const std::string body =
            " <properties>" + propertyXml("title", "demo") + "</properties>\n" +
            tilesetXml("ground", 1, 32, 16, "ground.png",
                       "  <tile id=\"2\"><properties>" + propertyXml("kind", "rock") + "</properties></tile>\n") +
            tilesetXml("rocks", 5, 32, 16, "rocks.png",
                       "  <tile id=\"3\"><properties>" + propertyXml("m", "1") + "</properties></tile>\n") +
            layerXml("ground", 3, 2, {1, 2, 0, 3, 4, 0}, "", propertyXml("kind", "floor")) +
            layerXml("rocks", 3, 2, {0, 5, 8, 0, 0, 6}) +
            layerXml("hidden", 3, 2, {1, 1, 1, 1, 1, 1}, " visible=\"0\"") +
            layerXml("blank", 3, 2, {0, 0, 0, 0, 0, 0}) +
            layerXml("offset", 2, 1, {1, 2}, " x=\"1\" y=\"2\"") +
            " <objectgroup name=\"Gates\">\n"
            "  <object name=\"north\" x=\"10\" y=\"4\" width=\"20\" height=\"8\"/>\n"
            " </objectgroup>\n"
            " <objectgroup name=\"Worlds\"/>\n";
        path = folder + "/world.tmx";
        sgtest::writeText(path, mapXml("orthogonal", 3, 2, 32, 16, body));
    }

    std::string folder;
    std::string path;
};

}  // namespace

// Compares the children of the map with the layers in the file, one node for each visible layer,
// an empty one included.
TEST_F(TiledMapGLTest, BuildsOneLayerNodePerVisibleLayer)
{
    SGTMXTiledMap* map = SGTMXTiledMap::create(path.c_str());
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->getMapSize().width, 3);
    EXPECT_FLOAT_EQ(map->getMapSize().height, 2);
    EXPECT_FLOAT_EQ(map->getTileSize().width, 32);
    EXPECT_FLOAT_EQ(map->getTileSize().height, 16);
    EXPECT_EQ(map->getMapOrientation(), SGTMXOrientationOrtho);

    // Numbers are given to the nodes built, not to the layers in the file, so "blank" is 2
    // although it is the fourth layer. The quads equal the non-empty cells: 1, 2, 0, 3, 4, 0 makes
    // 4.
    const struct {
        const char* name;
        int index;  // z-order and tag
        const char* tileset;  // null: none
        unsigned quads;
    } layers[] = {
        {"ground", 0, "ground", 4},
        {"rocks", 1, "rocks", 3},
        {"blank", 2, nullptr, 0},
        {"offset", 3, "ground", 2},
    };
    ASSERT_EQ(map->getChildrenCount(), 4u);
    for (const auto& l : layers) {
        SCOPED_TRACE(l.name);
        SGTMXLayer* layer = map->layerNamed(l.name);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getZOrder(), l.index);
        EXPECT_EQ(layer->getTag(), l.index);
        EXPECT_EQ(map->getChildByTag(l.index), layer);
        // A layer with no tiles names no GID from which a tileset could be found, so it has none
        // and there is no atlas content to compare.
        if (l.tileset == nullptr) {
            EXPECT_EQ(layer->getTileSet(), nullptr);
        } else {
            ASSERT_NE(layer->getTileSet(), nullptr);
            EXPECT_EQ(layer->getTileSet()->name, l.tileset);
        }
        EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), l.quads);
        if (layer->getTileSet() != nullptr) {
            expectAtlasMatchesTiles(layer);
        }
    }
    EXPECT_EQ(map->layerNamed("hidden"), nullptr);
    EXPECT_EQ(map->layerNamed("nothing"), nullptr);
    EXPECT_EQ(map->layerNamed(nullptr), nullptr);

    SGTMXLayer* ground = map->layerNamed("ground");
    // 3 tiles of 32 pixels by 2 tiles of 16.
    EXPECT_FLOAT_EQ(ground->getContentSize().width, 96);
    EXPECT_FLOAT_EQ(ground->getContentSize().height, 32);
    EXPECT_FLOAT_EQ(ground->getPosition().x, 0);
    EXPECT_FLOAT_EQ(ground->getPosition().y, 0);
    // The largest layer sets the map's size.
    EXPECT_FLOAT_EQ(map->getContentSize().width, 96);
    EXPECT_FLOAT_EQ(map->getContentSize().height, 32);

    SGTMXLayer* offset = map->layerNamed("offset");
    // The offset of (1, 2) tiles becomes 1 x 32 = 32 to the right and 2 x 16 = 32 downwards,
    // negative because y points up in the node tree.
    EXPECT_FLOAT_EQ(offset->getPosition().x, 32);
    EXPECT_FLOAT_EQ(offset->getPosition().y, -32);
    EXPECT_FLOAT_EQ(offset->getContentSize().width, 64);

    // The empty layer can be read and cleared; it has nothing to draw GIDs with.
    SGTMXLayer* blank = map->layerNamed("blank");
    EXPECT_EQ(blank->tileGIDAt(SGPoint(1, 1)), 0u);
    blank->setTileGID(2, SGPoint(1, 1));
    blank->removeTileAt(SGPoint(1, 1));
    EXPECT_EQ(blank->tileGIDAt(SGPoint(1, 1)), 0u);
}

// Follows the properties and objects from the file through to the finished map node, where the
// lookups return null for what is not there.
TEST_F(TiledMapGLTest, PropertiesAndObjectGroupsAreKept)
{
    SGTMXTiledMap* map = SGTMXTiledMap::create(path.c_str());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(stringOf(map->getProperties(), "title"), "demo");
    ASSERT_NE(map->layerNamed("ground")->propertyNamed("kind"), nullptr);
    EXPECT_EQ(map->layerNamed("ground")->propertyNamed("kind")->getString(), "floor");

    // Tile properties by GID: a tileset's first GID plus the tile's id.
    EXPECT_EQ(stringOf(map->propertiesForGID(3), "kind"), "rock");
    EXPECT_EQ(stringOf(map->propertiesForGID(8), "m"), "1");
    // GID 4 is a real tile without properties, while -1 is no tile at all; both give null.
    EXPECT_EQ(map->propertiesForGID(4), nullptr);
    EXPECT_EQ(map->propertiesForGID(-1), nullptr);

    SGTMXObjectGroup* gates = map->objectGroupNamed("Gates");
    ASSERT_NE(gates, nullptr);
    ASSERT_EQ(gates->getObjects()->count(), 1u);
    auto* north = dynamic_cast<SGDictionary*>(gates->getObjects()->objectAtIndex(0));
    EXPECT_EQ(stringOf(north, "name"), "north");
    EXPECT_EQ(stringOf(north, "x"), "10");
    EXPECT_EQ(stringOf(north, "y"), "20");  // 32 - 4 - 8: bottom-up
    ASSERT_NE(map->objectGroupNamed("Worlds"), nullptr);
    EXPECT_EQ(map->objectGroupNamed("Worlds")->getObjects()->count(), 0u);
    // Names are matched with regard to case: "Gates" exists and "gates" does not.
    EXPECT_EQ(map->objectGroupNamed("gates"), nullptr);
    EXPECT_EQ(map->objectGroupNamed(nullptr), nullptr);
}

// A refused layer encoding, broken XML, a missing file and an empty name must all give null rather
// than a map without layers.
TEST_F(TiledMapGLTest, AMapThatCannotBeReadGivesNull)
{
    sgtest::writeText(folder + "/csv.tmx",
                      mapXml("orthogonal", 1, 1, 32, 16,
                             tilesetXml("ground", 1, 32, 16, "ground.png") +
                                 " <layer name=\"a\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>\n"));
    sgtest::writeText(folder + "/broken.tmx", "<map");
    for (const std::string& name : {folder + "/missing.tmx", folder + "/csv.tmx", folder + "/broken.tmx",
                                    std::string()}) {
        EXPECT_EQ(SGTMXTiledMap::create(name.c_str()), nullptr) << name;
    }
}

// A missing image costs only the layers that need it. Layer "b" has nothing but empty cells, needs
// no tileset and is built, and since "a" gets no node, "b" receives number 0.
TEST_F(TiledMapGLTest, ALayerWithAMissingTilesetImageIsLeftOut)
{
    sgtest::writeText(folder + "/noimage.tmx",
                      mapXml("orthogonal", 2, 1, 32, 16,
                             tilesetXml("gone", 1, 32, 16, "gone.png") + layerXml("a", 2, 1, {1, 0}) +
                                 layerXml("b", 2, 1, {0, 0})));
    SGTMXTiledMap* map = SGTMXTiledMap::create((folder + "/noimage.tmx").c_str());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->layerNamed("a"), nullptr);
    ASSERT_NE(map->layerNamed("b"), nullptr);
    EXPECT_EQ(map->layerNamed("b")->getTag(), 0);
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

using sgtest::Pixel;
using sgtest::readPixel;

// GIDs start at 1 and tile colours at 0, hence the subtraction. The GID must be above zero and
// free of flag bits; the caller handles empty cells itself.
Pixel colourOfGID(uint32_t gid)
{
    const std::vector<unsigned char> c = tileColour(static_cast<int>(gid) - 1);
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

// Draws a map once and samples the middle of each cell, after changing two cells, so that both the
// built quads and later edits are seen on screen.
TEST_F(TiledMapGLTest, ADrawnLayerShowsEachTileWhereItsCellIs)
{
    SGDirector* director = SGDirector::sharedDirector();
    sgtest::attachTestView2D(director);

    sgtest::writeText(folder + "/drawn.tmx",
                      mapXml("orthogonal", 3, 2, 32, 16,
                             tilesetXml("ground", 1, 32, 16, "ground.png") +
                                 layerXml("ground", 3, 2, {1, 2, 0, 3, 0x80000004u, 0})));
    SGTMXTiledMap* map = SGTMXTiledMap::create((folder + "/drawn.tmx").c_str());
    ASSERT_NE(map, nullptr);
    SGTMXLayer* layer = map->layerNamed("ground");
    ASSERT_NE(layer, nullptr);
    // Cells are given as column and row from the top left. This fills an empty one and therefore
    // adds a quad, whereas the next call changes the quad of a cell already in use.
    layer->setTileGID(2, SGPoint(2, 1));   // added after the build
    layer->setTileGID(4, SGPoint(0, 0));   // replaced
    // Restores the matrix that was current before the visit, whatever the drawing did to it.
    kmGLPushMatrix();
    map->visit();
    kmGLPopMatrix();

    // Cell (x, y) covers window pixels from (32x, 16(1 - y)) upwards.
    const struct {
        int x;
        int y;
        uint32_t gid;  // 0: background
    } cells[] = {{0, 0, 4}, {1, 0, 2}, {2, 0, 0}, {0, 1, 3}, {1, 1, 4}, {2, 1, 2}};
    for (const auto& c : cells) {
        const Pixel expected = c.gid == 0 ? Pixel{0, 0, 0, 255} : colourOfGID(c.gid);
        // Window rows count from the bottom, so the upper map row 0 is read at 16 + 8 = 24 and row
        // 1 at 8. Sampling the centre keeps clear of the tile edges.
        const Pixel seen = readPixel(c.x * 32 + 16, (1 - c.y) * 16 + 8);
        for (int k = 0; k < 3; ++k) {
            // A difference of 2 out of 255 is allowed for rounding. Alpha is left out of the
            // comparison.
            EXPECT_NEAR(seen[k], expected[k], 2) << "cell " << c.x << "," << c.y << " channel " << k;
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The director and the caches are shared by the whole process, so they are cleared for the
    // tests that follow. The matrix stacks go last, after everything that may still use them.
    SGTextureCache::purgeSharedTextureCache();
    director->setOpenGLView(nullptr);
    director->purgeDirector();
    SGShaderCache::purgeSharedShaderCache();
    kmGLFreeAll();
}
