#pragma once

#include <functional>
#include <map>
#include <vector>

#include "host/KVRegionMapGeometry.h"

namespace sg {
class SGTMXLayer;
class SGTMXObjectGroup;
class SGTMXTiledMap;
}  // namespace sg

// A rectangle of a tile map's object group, in map points, with the
// integer of its "name".
struct KVTileMapObjectRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int name = 0;
};
// The group's objects in order, up to the first that is not an object.
std::vector<KVTileMapObjectRect> tileMapObjectRects(sg::SGTMXObjectGroup* group);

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
    // The objects of the gates that stay, where their figures stand.
    std::vector<KVTileMapObjectRect> activeGateRects;
};

// gateActive answers whether the current quadrant has an active gate in a
// direction. False when the map lacks one of its three data layers.
bool buildRegionTileMapLayers(sg::SGTMXTiledMap* map, const std::function<bool(int direction)>& gateActive,
                              KVRegionTileMapLayers& out);
