/*
 * Checks two tile map types: a table of cases drives the mapping from a GID to its tile's
 * rectangle in the tileset image, and a second test follows who frees a layer's tile array. Each
 * rectangle case fills a fresh tileset, so nothing carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tilemaps/SGTMXLayerInfo.h"
#include "tilemaps/SGTMXTilesetInfo.h"
#include "tilemaps/SGTMXTypes.h"

namespace {

TEST(SGTMXTilesetInfo, RectForGIDWalksTheImageRowByRow)
{
    // With 32-wide tiles across a 256-wide image there are 8 columns, so gid 10 has index 10 - 1 =
    // 9 and lands in column 1 of row 1, at (32, 32). The second tileset counts from its own
    // firstGid: 66 - 65 = 1 gives (32, 0).
    const struct {
        const char* label;
        float imageWidth;
        float tileWidth, tileHeight;
        uint32_t spacing, margin, firstGid;
        uint32_t gid;
        float x, y;
    } cases[] = {
        {"first tile", 256, 32, 32, 0, 0, 1, 1, 0, 0},
        {"last of the first row", 256, 32, 32, 0, 0, 1, 8, 224, 0},
        {"wraps to the second row", 256, 32, 32, 0, 0, 1, 9, 0, 32},
        {"gid 10", 256, 32, 32, 0, 0, 1, 10, 32, 32},
        {"flip flags ignored", 256, 32, 32, 0, 0, 1, 10 | sg::kSGTMXTileHorizontalFlag, 32, 32},
        {"all flags ignored", 256, 32, 32, 0, 0, 1, 10 | sg::kSGTMXTileFlippedAll, 32, 32},
        {"hexagonal turn ignored", 256, 32, 32, 0, 0, 1, 10 | sg::kSGTMXTileRotatedHexagonal120Flag, 32, 32},
        {"every flag bit ignored", 256, 32, 32, 0, 0, 1, 10 | 0xF0000000u, 32, 32},
        {"second tileset", 256, 32, 32, 0, 0, 65, 66, 32, 0},
        {"non-square tiles", 128, 32, 16, 0, 0, 1, 6, 32, 16},
        // (100 - 2 + 2) / 34 = 2 tiles per row
        {"margin only", 100, 32, 32, 2, 1, 1, 1, 1, 1},
        {"spacing between columns", 100, 32, 32, 2, 1, 1, 2, 35, 1},
        {"spacing between rows", 100, 32, 32, 2, 1, 1, 3, 1, 35},
        {"image exactly one tile with margins", 34, 32, 32, 0, 1, 1, 2, 1, 33},
        // No room for a whole tile across: taken as one column, never a
        // division by zero.
        {"image not known yet", 0, 32, 32, 0, 0, 1, 3, 0, 64},
        {"image narrower than a tile", 20, 32, 32, 0, 0, 1, 3, 0, 64},
        {"margins eat the image", 64, 32, 32, 0, 40, 1, 2, 40, 72},
        {"zero tile width", 256, 0, 32, 0, 0, 1, 3, 0, 64},
    };
    for (const auto& c : cases) {
        sg::SGTMXTilesetInfo tileset;
        // The height is the same for every case, as the expected rectangles follow from the
        // image's width alone.
        tileset.imageSize = sg::SGSize(c.imageWidth, 256);
        tileset.tileSize = sg::SGSize(c.tileWidth, c.tileHeight);
        tileset.spacing = c.spacing;
        tileset.margin = c.margin;
        tileset.firstGid = c.firstGid;
        const sg::SGRect rect = tileset.rectForGID(c.gid);
        EXPECT_FLOAT_EQ(rect.origin.x, c.x) << c.label;
        EXPECT_FLOAT_EQ(rect.origin.y, c.y) << c.label;
        EXPECT_FLOAT_EQ(rect.size.width, c.tileWidth) << c.label;
        EXPECT_FLOAT_EQ(rect.size.height, c.tileHeight) << c.label;
    }
}

TEST(SGTMXLayerInfo, FreesItsTilesOnlyWhileItOwnsThem)
{
    // Nothing is expected by macro in this half: a wrong free shows only in what the heap or a
    // memory checker reports.
    auto* owning = new sg::SGTMXLayerInfo();
    owning->adoptTiles(new uint32_t[4]{1, 2, 3, 4});
    owning->adoptTiles(new uint32_t[2]{5, 6});  // the first array is freed here
    owning->release();                          // and the second here

    auto* handedOver = new sg::SGTMXLayerInfo();
    auto* tiles = new uint32_t[1]{7};
    handedOver->adoptTiles(tiles);
    // With the flag cleared the array stays the caller's: the read and the delete[] below are
    // valid only if release() left it alone.
    handedOver->ownTiles = false;
    handedOver->release();
    EXPECT_EQ(tiles[0], 7u);
    delete[] tiles;
}

}  // namespace
