/*
 * Prepares a region's loaded tile map for play by reading its object groups and writing what they
 * say into the tile layers. The layers and groups are looked up first, then the map's sizes go
 * into the geometry, which turns object positions into tiles for the gates and the blocks. Gates
 * are filtered through the caller's predicate, and what is left of them is also listed for the
 * caller. Emptying the corner tile and hiding the layers come last, after the marks are written.
 */
#include "map/KVRegionTileMapBuild.h"

#include <cstdlib>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXObjectGroup.h"
#include "tilemaps/SGTMXTiledMap.h"

namespace {

// Object properties arrive as text. A missing key and text that does not start with a number both
// read as 0, so a caller cannot tell either from a real 0.
int objectInt(sg::SGDictionary* object, const char* key)
{
    sg::SGString* text = object->valueForKey(key);
    return text != nullptr ? std::atoi(text->getCString()) : 0;
}

// Each object of a group in order, as its dictionary; stops at a missing one.
template <class Fn>
void eachTileMapObject(sg::SGTMXObjectGroup* group, Fn fn)
{
    sg::SGArray* objects = group != nullptr ? group->getObjects() : nullptr;
    if (objects == nullptr) {
        return;
    }
    for (unsigned i = 0; i < objects->count(); ++i) {
        auto* object = dynamic_cast<sg::SGDictionary*>(objects->objectAtIndex(i));
        if (object == nullptr) {
            return;
        }
        fn(object);
    }
}

sg::SGPoint tileCell(const KVTilePoint& tile)
{
    return sg::SGPoint(static_cast<float>(tile.x), static_cast<float>(tile.y));
}

}  // namespace

std::vector<KVTileMapObjectRect> tileMapObjectRects(sg::SGTMXObjectGroup* group)
{
    std::vector<KVTileMapObjectRect> rects;
    eachTileMapObject(group, [&rects](sg::SGDictionary* object) {
        KVTileMapObjectRect r;
        r.x = static_cast<float>(objectInt(object, "x"));
        r.y = static_cast<float>(objectInt(object, "y"));
        r.width = static_cast<float>(objectInt(object, "width"));
        r.height = static_cast<float>(objectInt(object, "height"));
        r.name = objectInt(object, "name");
        rects.push_back(r);
    });
    return rects;
}

bool buildRegionTileMapLayers(sg::SGTMXTiledMap* map, const std::function<bool(int direction)>& gateActive,
                              KVRegionTileMapLayers& out)
{
    if (map == nullptr) {
        return false;
    }
    out.blocks = map->layerNamed("Blocks");
    out.blocksGroup = map->objectGroupNamed("Blocks");
    out.worlds = map->layerNamed("Worlds");
    out.worldsGroup = map->objectGroupNamed("Worlds");
    out.gates = map->layerNamed("Gates");
    out.gatesGroup = map->objectGroupNamed("Gates");
    // Only the layers are required. A missing object group is passed on as null, and
    // eachTileMapObject then visits nothing.
    if (out.blocks == nullptr || out.worlds == nullptr || out.gates == nullptr) {
        return false;
    }
    KVRegionMapGeometry& g = out.geometry;
    g.mapWidth = static_cast<int>(map->getMapSize().width);
    g.mapHeight = static_cast<int>(map->getMapSize().height);
    g.tileWidth = map->getTileSize().width;
    g.tileHeight = map->getTileSize().height;

    eachTileMapObject(out.gatesGroup, [&](sg::SGDictionary* object) {
        const float x = static_cast<float>(objectInt(object, "x"));
        const float y = static_cast<float>(objectInt(object, "y"));
        const int direction = objectInt(object, "name");
        // The cast drops the fraction, which snaps the gate to its grid cell: with tiles 64 wide,
        // x = 130 gives column 2 and a lookup at 128. The extra point on y keeps the lookup off
        // the exact border between two rows.
        const int tx = static_cast<int>(x / g.tileWidth);
        const int ty = static_cast<int>(y / g.tileHeight);
        const KVTilePoint tile = g.tileCoordForPosition(static_cast<float>(tx) * g.tileWidth,
                                                        static_cast<float>(ty) * g.tileHeight + 1.0f);
        if (!g.isValidTile(tile)) {
            return;
        }
        // An empty predicate counts as no active gate. A cleared gate enters neither gateTiles nor
        // activeGateRects.
        if (!gateActive || !gateActive(direction)) {
            out.gates->setTileGID(0, tileCell(tile));
            return;
        }
        out.gates->setTileGID(static_cast<uint32_t>(direction), tileCell(tile));
        // If two active gates share a direction, the later one replaces the earlier here, while
        // both rectangles stay in the list.
        out.gateTiles[direction] = tile;
        KVTileMapObjectRect r;
        r.x = x;
        r.y = y;
        r.width = static_cast<float>(objectInt(object, "width"));
        r.height = static_cast<float>(objectInt(object, "height"));
        r.name = direction;
        out.activeGateRects.push_back(r);
    });
    eachTileMapObject(out.blocksGroup, [&](sg::SGDictionary* object) {
        const float x = static_cast<float>(objectInt(object, "x"));
        const float y = static_cast<float>(objectInt(object, "y"));
        const float w = static_cast<float>(objectInt(object, "width"));
        const float h = static_cast<float>(objectInt(object, "height"));
        for (const KVTilePoint& tile : g.blockTiles(x, y, w, h)) {
            // A rectangle may reach past the map's edge, so each tile is checked before it is
            // written.
            if (g.isValidTile(tile)) {
                out.blocks->setTileGID(1, tileCell(tile));
            }
        }
    });
    // This has to follow the gate and block passes, or a mark they put on the corner tile would
    // survive.
    for (sg::SGTMXLayer* layer : {out.gates, out.blocks, out.worlds}) {
        layer->setTileGID(0, sg::SGPoint(0, 0));
    }
    for (sg::SGTMXLayer* layer : {out.gates, out.blocks, out.worlds}) {
        layer->setVisible(false);
    }
    return true;
}
