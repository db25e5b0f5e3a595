#pragma once

#include <cstdint>

namespace sg {

// Map orientations as the TMX "orientation" attribute names them.
enum {
    SGTMXOrientationOrtho = 0,
    SGTMXOrientationHex = 1,
    SGTMXOrientationIso = 2,
};

// Which element the next "property" belongs to.
enum {
    TMXPropertyNone = 0,
    TMXPropertyMap = 1,
    TMXPropertyLayer = 2,
    TMXPropertyObjectGroup = 3,
    TMXPropertyObject = 4,
    TMXPropertyTile = 5,
};

// How the tile data of the layer being read are encoded (an OR of flags).
enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
};

// A tile word is a global tile id in its low 28 bits plus four flags: three
// flips, and the 120-degree turn of hexagonal maps (never drawn: a
// hexagonal map that uses it is refused).
constexpr uint32_t kSGTMXTileHorizontalFlag = 0x80000000u;
constexpr uint32_t kSGTMXTileVerticalFlag = 0x40000000u;
constexpr uint32_t kSGTMXTileDiagonalFlag = 0x20000000u;
constexpr uint32_t kSGTMXTileRotatedHexagonal120Flag = 0x10000000u;
constexpr uint32_t kSGTMXTileFlippedAll = kSGTMXTileHorizontalFlag | kSGTMXTileVerticalFlag | kSGTMXTileDiagonalFlag;
// Clears every flag bit, the turn included, leaving the tile id.
constexpr uint32_t kSGTMXTileFlippedMask = ~(kSGTMXTileFlippedAll | kSGTMXTileRotatedHexagonal120Flag);

}  // namespace sg
