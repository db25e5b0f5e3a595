#pragma once

#include <set>
#include <string>
#include <unordered_set>

#include "base/SGGeometry.h"

namespace sg {
class SGDictionary;
class SGPointArray;
class SGTMXLayer;
class SGTMXObjectGroup;
class SGTMXTiledMap;
}  // namespace sg

// Orders tile coordinates by column, then row. The engine's point order looks
// at x alone, which would make two tiles of one column the same entry.
struct KVTileOrder {
    bool operator()(const sg::SGPoint& a, const sg::SGPoint& b) const
    {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    }
};
using KVTileSet = std::set<sg::SGPoint, KVTileOrder>;

// The tile-map side of a map screen: the tile map with the layers its tests
// read, the tests of single tiles, the rings and areas of tiles around one,
// the nearest of several points and short texts floated over the map. Tiles
// count columns from the left and rows from the top. The pointers are the
// owner's; nothing here retains them.
class KVERegionMap {
public:
    virtual ~KVERegionMap() = default;

    // Map point of a tile's centre and the tile under a map point; the
    // defaults use the tile map's size and tile size.
    virtual sg::SGPoint tileToPosition(sg::SGPoint tile);
    virtual sg::SGPoint positionToTile(sg::SGPoint position);

    // Tile tests. A tile outside the map fails all three (the open test
    // leaves that check to its caller). Soft blocks fail the walkable and
    // passable tests unless allowed; hard blocks always fail them.
    virtual bool isTileWalkable(sg::SGPoint tile, bool allowSoftBlocks);
    virtual bool isTilePassable(sg::SGPoint tile, bool allowSoftBlocks);
    virtual bool isTileOpen(sg::SGPoint tile);

    // Rings and areas: the pattern of offsets of a radius (clamped to 0..4)
    // filtered by a tile test, in pattern order. Each returns a new
    // autoreleased array.
    virtual sg::SGPointArray* tilesAroundExcluding(sg::SGPoint tile, bool allowSoftBlocks, int radius,
                                                   KVTileSet excluded);
    virtual sg::SGPointArray* tilesAround(sg::SGPoint tile, bool allowSoftBlocks, int radius);
    virtual sg::SGPointArray* neighbourTiles(sg::SGPoint tile, bool allowSoftBlocks);
    virtual sg::SGPointArray* neighbourTiles(sg::SGPoint tile);
    virtual sg::SGPointArray* passableTilesAround(sg::SGPoint tile, int radius);
    // Soft-block tiles of GID 1..4 (low) and 5 and up (high), the tile itself
    // tested first.
    virtual sg::SGPointArray* lowSoftBlockTilesAround(sg::SGPoint tile, int radius);
    virtual sg::SGPointArray* highSoftBlockTilesAround(sg::SGPoint tile, int radius);

    // Properties of the property layer's tile at the tile; no properties
    // answer false, and -99 for the integer.
    virtual bool tileHasProperty(sg::SGPoint tile, const char* key);
    virtual bool tilePropertyEquals(sg::SGPoint tile, const char* key, int value);
    virtual int tileIntProperty(sg::SGPoint tile, const char* key);

    // Inside the map's width and height; fractions are not truncated first.
    virtual bool isTileInBounds(sg::SGPoint tile);

    // Index of the point nearest to point, ties settled by a coin flip of the
    // shared generator; -1 for none (or none nearer than 5999).
    virtual int nearestPointIndex(sg::SGPoint point, sg::SGPointArray* points);

    // A label of text that fades in over the map at position, stays 1.5 s
    // and removes itself.
    virtual void showMapText(std::string text, sg::SGPoint position, const char* fontFile);

    sg::SGTMXTiledMap* getRegionTileMap() const { return m_regionTileMap; }
    void setRegionTileMap(sg::SGTMXTiledMap* map) { m_regionTileMap = map; }
    sg::SGTMXLayer* getPropertyLayer() const { return m_propertyLayer; }
    void setPropertyLayer(sg::SGTMXLayer* layer) { m_propertyLayer = layer; }
    sg::SGTMXLayer* getHardBlockLayer() const { return m_hardBlockLayer; }
    void setHardBlockLayer(sg::SGTMXLayer* layer) { m_hardBlockLayer = layer; }
    sg::SGTMXLayer* getSoftBlockLayer() const { return m_softBlockLayer; }
    void setSoftBlockLayer(sg::SGTMXLayer* layer) { m_softBlockLayer = layer; }
    int getTileMapValue1() const { return m_tileMapValue1; }
    void setTileMapValue1(int value) { m_tileMapValue1 = value; }
    int getTileMapValue2() const { return m_tileMapValue2; }
    void setTileMapValue2(int value) { m_tileMapValue2 = value; }
    sg::SGTMXLayer* getBlocksLayer() const { return m_blocksLayer; }
    void setBlocksLayer(sg::SGTMXLayer* layer) { m_blocksLayer = layer; }
    sg::SGTMXObjectGroup* getBlocksObjectGroup() const { return m_blocksObjectGroup; }
    void setBlocksObjectGroup(sg::SGTMXObjectGroup* group) { m_blocksObjectGroup = group; }

private:
    sg::SGDictionary* propertiesAt(sg::SGPoint tile);
    int softBlockGidAt(sg::SGPoint tile);

    sg::SGTMXTiledMap* m_regionTileMap = nullptr;
    sg::SGTMXLayer* m_propertyLayer = nullptr;
    sg::SGTMXLayer* m_hardBlockLayer = nullptr;
    sg::SGTMXLayer* m_softBlockLayer = nullptr;
    int m_tileMapValue1 = 0;
    int m_tileMapValue2 = 0;
    sg::SGTMXLayer* m_blocksLayer = nullptr;
    sg::SGTMXObjectGroup* m_blocksObjectGroup = nullptr;
    // GIDs found open or walkable once; a GID's properties do not change
    // while the map is shown.
    std::unordered_set<int> m_openGids;
    std::unordered_set<int> m_walkableGids;
};
