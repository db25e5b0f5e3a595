#pragma once

#include <functional>
#include <map>

#include "map/KVRegionMapGeometry.h"

namespace sg {
class SGTMXLayer;
class SGTMXObjectGroup;
class SGTMXTiledMap;
}  // namespace sg

// The data layers of a region's tile map once built: the gates that are
// active from the current quadrant keep their direction on the "Gates"
// layer (the others are cleared), block rectangles mark the "Blocks" layer,
// the tile (0, 0) of the three layers is emptied and the layers are hidden.
struct KVRegionTileMapLayers {
    sg::SGTMXLayer* blocks = nullptr;
    sg::SGTMXLayer* worlds = nullptr;
    sg::SGTMXLayer* gates = nullptr;
    sg::SGTMXObjectGroup* blocksGroup = nullptr;
    sg::SGTMXObjectGroup* worldsGroup = nullptr;
    sg::SGTMXObjectGroup* gatesGroup = nullptr;
    KVRegionMapGeometry geometry;
    // Direction of each active gate to its tile.
    std::map<int, KVTilePoint> gateTiles;
};

// gateActive answers whether the current quadrant has an active gate in a
// direction. False when the map lacks one of its three data layers.
bool buildRegionTileMapLayers(sg::SGTMXTiledMap* map, const std::function<bool(int direction)>& gateActive,
                              KVRegionTileMapLayers& out);
