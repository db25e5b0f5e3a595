#pragma once

#include <cstdint>
#include <string>

#include "base/SGGeometry.h"
#include "base/SGObject.h"

namespace sg {

// One tileset of a map: which global tile ids it covers and where each
// tile sits in its image. Sizes are in pixels.
class SGTMXTilesetInfo : public SGObject {
public:
    SGTMXTilesetInfo() = default;
    ~SGTMXTilesetInfo() override;

    // Pixel rectangle of the tile in the image, origin at the image's top
    // left; flip flags in the word are ignored. An image too narrow for one
    // tile (or not known yet) is taken as one column of tiles.
    SGRect rectForGID(uint32_t gid) const;

    std::string name;
    uint32_t firstGid = 0;
    SGSize tileSize;
    uint32_t spacing = 0;  // between neighbouring tiles
    uint32_t margin = 0;   // around the block of tiles
    std::string sourceImage;  // full path of the image
    SGSize imageSize;         // filled in once the image is loaded
};

}  // namespace sg
