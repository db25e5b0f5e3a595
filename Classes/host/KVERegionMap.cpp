/*
 * Answers questions about the tiles of a map and gathers the ones around a given tile. A radius
 * becomes a list of offsets, collectTiles turns these into candidates, and a tile test decides
 * which stay, so the order of the offsets is the order of the result. The tests read GIDs from the
 * block layers and properties from the property layer, and two sets remember GIDs that have
 * already passed. The map and its layers must be set first; a missing layer reads as empty.
 */
#include "host/KVERegionMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGPointArray.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMapGeometry.h"
#include "rules/KVRandom.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXTiledMap.h"

using sg::SGPoint;
using sg::SGPointArray;

namespace {

struct KVRingOffset {
    int dx;
    int dy;
};

constexpr std::array<KVRingOffset, 4> kRingEdges{{{0, -1}, {-1, 0}, {0, 1}, {1, 0}}};
constexpr std::array<KVRingOffset, 4> kRingCorners{{{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}};
// These four also stand at the end of kRingOuter, so the widest ring covers the tiles two away
// without adding this list; adding both would test them twice.
constexpr std::array<KVRingOffset, 4> kRingTwoAway{{{0, -2}, {-2, 0}, {0, 2}, {2, 0}}};
constexpr std::array<KVRingOffset, 16> kRingOuter{{{-2, -1}, {-2, 1}, {2, -1}, {2, 1},
                                                  {-1, -2}, {-1, 2}, {1, -2}, {1, 2},
                                                  {0, -3}, {-3, 0}, {0, 3}, {3, 0},
                                                  {0, -2}, {-2, 0}, {0, 2}, {2, 0}}};

template <size_t N>
void appendRing(std::vector<KVRingOffset>& pattern, const std::array<KVRingOffset, N>& ring)
{
    pattern.insert(pattern.end(), ring.begin(), ring.end());
}

// The offsets of a ring radius, in the order candidates are tested.
std::vector<KVRingOffset> ringPattern(int radius)
{
    std::vector<KVRingOffset> pattern;
    // Radii outside 0 to 4 are pulled to the nearest end. The patterns hold 1, 4, 8, 12 and 24
    // offsets for radii 0 to 4, and from radius 1 up the centre tile is left out.
    switch (std::clamp(radius, 0, 4)) {
    case 0:
        pattern.push_back({0, 0});
        break;
    case 1:
        appendRing(pattern, kRingEdges);
        break;
    case 2:
        appendRing(pattern, kRingEdges);
        appendRing(pattern, kRingCorners);
        break;
    case 3:
        // Here the farther tiles come first, so a caller that takes the first match gets one two
        // tiles away before an adjacent one.
        appendRing(pattern, kRingTwoAway);
        appendRing(pattern, kRingEdges);
        appendRing(pattern, kRingCorners);
        break;
    default:
        appendRing(pattern, kRingEdges);
        appendRing(pattern, kRingCorners);
        appendRing(pattern, kRingOuter);
        break;
    }
    return pattern;
}

// The soft-block lists test the tile itself first; their widest ring puts
// the outer offsets before the eight around the tile.
std::vector<KVRingOffset> softBlockPattern(int radius)
{
    const int clamped = std::clamp(radius, 0, 4);
    // The centre is added here because ringPattern leaves it out from radius 1 up. Radius 2 thus
    // gives 1 + 8 = 9 offsets and radius 4 gives 1 + 16 + 8 = 25.
    std::vector<KVRingOffset> pattern{{0, 0}};
    // Returning early keeps the centre from being listed twice, since ringPattern(0) is the centre
    // itself.
    if (clamped == 0) {
        return pattern;
    }
    if (clamped < 4) {
        std::vector<KVRingOffset> ring = ringPattern(clamped);
        pattern.insert(pattern.end(), ring.begin(), ring.end());
        return pattern;
    }
    appendRing(pattern, kRingOuter);
    appendRing(pattern, kRingEdges);
    appendRing(pattern, kRingCorners);
    return pattern;
}

// Candidates may lie off the map, as (-1, 0) does for the left neighbour of (0, 0), so keep has to
// check bounds before it reads a layer. When nothing passes, the result is an empty array, not
// null.
template <typename Keep>
SGPointArray* collectTiles(SGPoint tile, const std::vector<KVRingOffset>& pattern, Keep keep)
{
    SGPointArray* tiles = SGPointArray::create(static_cast<unsigned int>(pattern.size()));
    for (const KVRingOffset& offset : pattern) {
        const SGPoint candidate(tile.x + static_cast<float>(offset.dx), tile.y + static_cast<float>(offset.dy));
        if (keep(candidate)) {
            tiles->addControlPoint(candidate);
        }
    }
    return tiles;
}

// GID 0 is an empty cell in a TMX layer, so a map without this layer behaves as if the layer had
// no tiles.
int gidAt(sg::SGTMXLayer* layer, SGPoint tile)
{
    return layer != nullptr ? static_cast<int>(layer->tileGIDAt(tile)) : 0;
}

}  // namespace

SGPoint KVERegionMap::tileToPosition(SGPoint tile)
{
    if (m_regionTileMap == nullptr) {
        return SGPoint(0, 0);
    }
    KVRegionMapGeometry geometry;
    geometry.mapWidth = static_cast<int>(m_regionTileMap->getMapSize().width);
    geometry.mapHeight = static_cast<int>(m_regionTileMap->getMapSize().height);
    geometry.tileWidth = m_regionTileMap->getTileSize().width;
    geometry.tileHeight = m_regionTileMap->getTileSize().height;
    float px = 0.0f;
    float py = 0.0f;
    // Fractions are cut off before the conversion, so tile (3.7, 2.2) gives the same point as (3,
    // 2).
    geometry.positionForTileCoord({static_cast<int>(tile.x), static_cast<int>(tile.y)}, px, py);
    return SGPoint(px, py);
}

SGPoint KVERegionMap::positionToTile(SGPoint position)
{
    if (m_regionTileMap == nullptr || m_regionTileMap->getTileSize().width <= 0.0f ||
        m_regionTileMap->getTileSize().height <= 0.0f) {
        // This answer fails isTileInBounds, so a caller that checks bounds also catches a map that
        // is not set or has no usable tile size.
        return SGPoint(-1, -1);
    }
    KVRegionMapGeometry geometry;
    geometry.mapWidth = static_cast<int>(m_regionTileMap->getMapSize().width);
    geometry.mapHeight = static_cast<int>(m_regionTileMap->getMapSize().height);
    geometry.tileWidth = m_regionTileMap->getTileSize().width;
    geometry.tileHeight = m_regionTileMap->getTileSize().height;
    const KVTilePoint tile = geometry.tileCoordForPosition(position.x, position.y);
    return SGPoint(static_cast<float>(tile.x), static_cast<float>(tile.y));
}

bool KVERegionMap::isTileInBounds(SGPoint tile)
{
    if (m_regionTileMap == nullptr || tile.x < 0.0f || tile.y < 0.0f) {
        return false;
    }
    const sg::SGSize size = m_regionTileMap->getMapSize();
    // The upper limits are exclusive: on a map 20 wide, column 19 is inside and column 20 is not.
    return tile.x < size.width && tile.y < size.height;
}

sg::SGDictionary* KVERegionMap::propertiesAt(SGPoint tile)
{
    if (m_regionTileMap == nullptr || m_propertyLayer == nullptr) {
        return nullptr;
    }
    const int gid = gidAt(m_propertyLayer, tile);
    // An empty cell has no properties to look up. Callers get null for it and pass it to the
    // property helpers, which accept null.
    return gid != 0 ? m_regionTileMap->propertiesForGID(gid) : nullptr;
}

int KVERegionMap::softBlockGidAt(SGPoint tile)
{
    return gidAt(m_softBlockLayer, tile);
}

namespace {

int propertyInt(sg::SGDictionary* properties, const char* key, int missing)
{
    if (properties == nullptr) {
        return missing;
    }
    // A value that is not a string object counts as missing, just like an absent key.
    auto* value = dynamic_cast<sg::SGString*>(properties->objectForKey(key));
    return value != nullptr ? value->intValue() : missing;
}

// Only the key matters, not its value: a property "m" set to 0 is still present.
bool propertyPresent(sg::SGDictionary* properties, const char* key)
{
    return properties != nullptr && properties->objectForKey(key) != nullptr;
}

}  // namespace

bool KVERegionMap::isTileWalkable(SGPoint tile, bool allowSoftBlocks)
{
    if (!isTileInBounds(tile)) {
        return false;
    }
    // Blocks belong to a position while the remembered GIDs belong to a kind of tile, so this test
    // must come before the lookup; otherwise a blocked tile of a known GID would pass.
    if (!allowSoftBlocks && (gidAt(m_hardBlockLayer, tile) != 0 || softBlockGidAt(tile) != 0)) {
        return false;
    }
    const int gid = gidAt(m_propertyLayer, tile);
    if (m_walkableGids.count(gid) != 0) {
        return true;
    }
    sg::SGDictionary* properties = propertiesAt(tile);
    if (properties == nullptr) {
        return false;
    }
    // Any "m" will do, but "d" has to equal 1: a tile with only "d" = 2 is not walkable.
    const bool walkable = propertyPresent(properties, "m") || propertyInt(properties, "d", 0) == 1;
    if (walkable) {
        // Only successes are stored, so a GID that fails is looked up again next time.
        m_walkableGids.insert(gid);
    }
    return walkable;
}

bool KVERegionMap::isTilePassable(SGPoint tile, bool allowSoftBlocks)
{
    if (!isTileInBounds(tile) || gidAt(m_hardBlockLayer, tile) != 0) {
        return false;
    }
    if (!allowSoftBlocks && softBlockGidAt(tile) != 0) {
        return false;
    }
    sg::SGDictionary* properties = propertiesAt(tile);
    // Stricter than walkable, as any "d" rules the tile out. A tile with "m" and "d" = 1 is
    // walkable but not passable, so the walkable set cannot answer for this test.
    return propertyPresent(properties, "m") && !propertyPresent(properties, "d");
}

bool KVERegionMap::isTileOpen(SGPoint tile)
{
    const int gid = gidAt(m_propertyLayer, tile);
    // Kept apart from the walkable set because the tests differ: a tile with only "s" is open but
    // not walkable, and one with only "d" = 1 is walkable but not open.
    if (m_openGids.count(gid) != 0) {
        return true;
    }
    sg::SGDictionary* properties = propertiesAt(tile);
    if (propertyPresent(properties, "m") || propertyPresent(properties, "s")) {
        m_openGids.insert(gid);
        return true;
    }
    return false;
}

SGPointArray* KVERegionMap::tilesAroundExcluding(SGPoint tile, bool allowSoftBlocks, int radius, KVTileSet excluded)
{
    return collectTiles(tile, ringPattern(radius), [&](SGPoint candidate) {
        // The match is on exact coordinates, so tile and the excluded entries should both be whole
        // numbers; (3.5, 2) would not match (3, 2).
        return isTileWalkable(candidate, allowSoftBlocks) && excluded.count(candidate) == 0;
    });
}

SGPointArray* KVERegionMap::tilesAround(SGPoint tile, bool allowSoftBlocks, int radius)
{
    return collectTiles(tile, ringPattern(radius),
                        [&](SGPoint candidate) { return isTileWalkable(candidate, allowSoftBlocks); });
}

SGPointArray* KVERegionMap::neighbourTiles(SGPoint tile, bool allowSoftBlocks)
{
    // Radius 2 is the eight tiles around the centre, the four sharing an edge before the four
    // diagonal ones.
    return tilesAround(tile, allowSoftBlocks, 2);
}

SGPointArray* KVERegionMap::neighbourTiles(SGPoint tile)
{
    return tilesAround(tile, false, 2);
}

SGPointArray* KVERegionMap::passableTilesAround(SGPoint tile, int radius)
{
    return collectTiles(tile, ringPattern(radius), [&](SGPoint candidate) { return isTilePassable(candidate, false); });
}

SGPointArray* KVERegionMap::lowSoftBlockTilesAround(SGPoint tile, int radius)
{
    return collectTiles(tile, softBlockPattern(radius), [&](SGPoint candidate) {
        // Outside the map the GID is taken as 0, which fails the range below, so the layer is not
        // read out of bounds.
        const int gid = isTileInBounds(candidate) ? softBlockGidAt(candidate) : 0;
        return gid >= 1 && gid <= 4;
    });
}

SGPointArray* KVERegionMap::highSoftBlockTilesAround(SGPoint tile, int radius)
{
    return collectTiles(tile, softBlockPattern(radius), [&](SGPoint candidate) {
        return isTileInBounds(candidate) && softBlockGidAt(candidate) >= 5;
    });
}

bool KVERegionMap::tileHasProperty(SGPoint tile, const char* key)
{
    return propertyPresent(propertiesAt(tile), key);
}

bool KVERegionMap::tilePropertyEquals(SGPoint tile, const char* key, int value)
{
    sg::SGDictionary* properties = propertiesAt(tile);
    // Presence is tested first because the fallback is 0: without it, a tile lacking the key would
    // equal a value of 0.
    return propertyPresent(properties, key) && propertyInt(properties, key, 0) == value;
}

int KVERegionMap::tileIntProperty(SGPoint tile, const char* key)
{
    // A property that really holds -99 cannot be told from a missing one; tileHasProperty
    // separates the two.
    return propertyInt(propertiesAt(tile), key, -99);
}

int KVERegionMap::nearestPointIndex(SGPoint point, SGPointArray* points)
{
    if (points == nullptr || points->count() == 0) {
        return -1;
    }
    float best = 5999.0f;
    int result = -1;
    const std::vector<SGPoint>& candidates = points->getControlPoints();
    for (size_t i = 0; i < candidates.size(); ++i) {
        const float distance = sg::sgpDistance(point, candidates[i]);
        // The generator is drawn on only for an exact tie. With distances 8, 5 and 5, index 1
        // replaces index 0 outright, then a flip decides between 1 and 2. In a longer tie each
        // later point gets its own flip against the current holder, so later ones are favoured.
        const bool take = distance < best || (distance == best && coinFlip());
        if (take) {
            result = static_cast<int>(i);
            best = distance;
        }
    }
    return result;
}

void KVERegionMap::showMapText(std::string text, SGPoint position, const char* fontFile)
{
    if (m_regionTileMap == nullptr) {
        return;
    }
    sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text.c_str(), fontFile);
    if (label == nullptr) {
        return;
    }
    // Starts invisible so that the label does not flash at full strength before the fade begins.
    label->setOpacity(0);
    label->setPosition(position);
    // As a child of the tile map the label moves and scales with it, and position is read in the
    // map's own coordinates.
    m_regionTileMap->addChild(label, 22);
    // The steps run in turn, 0.25 + 1.5 + 0.25 = 2 seconds, and removal has to come last because
    // it takes the label off the map.
    label->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(1.5f),
                                            sg::SGFadeOut::create(0.25f), sg::SGRemoveSelf::create()));
}
