#include "tilemaps/SGTMXTilesetInfo.h"

#include "tilemaps/SGTMXTypes.h"

namespace sg {

SGTMXTilesetInfo::~SGTMXTilesetInfo() = default;

SGRect SGTMXTilesetInfo::rectForGID(uint32_t gid) const
{
    const float step = tileSize.width + static_cast<float>(spacing);
    const float usableWidth = imageSize.width - static_cast<float>(margin) * 2.0f + static_cast<float>(spacing);
    // The quotient is below one (or meaningless) when the image cannot hold
    // a single tile across; a zero count would divide by zero below.
    uint32_t tilesPerRow = 1;
    if (step > 0.0f) {
        const float perRow = usableWidth / step;
        if (perRow >= 1.0f && perRow < 4294967296.0f) {
            tilesPerRow = static_cast<uint32_t>(perRow);
        }
    }
    const uint32_t index = (gid & kSGTMXTileFlippedMask) - firstGid;
    SGRect rect;
    rect.size = tileSize;
    rect.origin.x = static_cast<float>(index % tilesPerRow) * step + static_cast<float>(margin);
    rect.origin.y = static_cast<float>(index / tilesPerRow) * (tileSize.height + static_cast<float>(spacing)) +
                    static_cast<float>(margin);
    return rect;
}

}  // namespace sg
