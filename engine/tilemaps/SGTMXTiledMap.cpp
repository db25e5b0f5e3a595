/*
 * Turns a parsed map description into a scene node with a child for each visible layer that can be
 * made. The description is read first; buildWithMapInfo then copies its sizes and orientation,
 * retains its object groups and property dictionaries, and walks its layers, choosing a tileset
 * for each before the child is created. Later lookups by name or GID search those children and
 * retained containers, so the description itself is not kept.
 */
#include "tilemaps/SGTMXTiledMap.h"

#include <algorithm>
#include <cstring>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGMacros.h"
#include "director/SGLog.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXLayerInfo.h"
#include "tilemaps/SGTMXMapInfo.h"
#include "tilemaps/SGTMXObjectGroup.h"
#include "tilemaps/SGTMXTilesetInfo.h"
#include "tilemaps/SGTMXTypes.h"

namespace sg {

SGTMXTiledMap* SGTMXTiledMap::create(const char* tmxFile)
{
    auto* map = new SGTMXTiledMap();
    map->setContentSize(SGSizeZero);
    SGTMXMapInfo* mapInfo = SGTMXMapInfo::formatWithTMXFile(tmxFile);
    if (mapInfo == nullptr) {
        // The node has not been autoreleased yet, so no pool refers to it and it can be deleted
        // directly.
        delete map;
        return nullptr;
    }
    map->buildWithMapInfo(mapInfo);
    map->autorelease();
    return map;
}

SGTMXTiledMap::SGTMXTiledMap() = default;

SGTMXTiledMap::~SGTMXTiledMap()
{
    SG_SAFE_RELEASE(m_properties);
    SG_SAFE_RELEASE(m_objectGroups);
    SG_SAFE_RELEASE(m_tileProperties);
}

void SGTMXTiledMap::buildWithMapInfo(SGTMXMapInfo* mapInfo)
{
    m_mapSize = mapInfo->getMapSize();
    m_tileSize = mapInfo->getTileSize();
    m_mapOrientation = mapInfo->getOrientation();
    setObjectGroups(mapInfo->getObjectGroups());
    setProperties(mapInfo->getProperties());
    SGDictionary* tileProperties = mapInfo->getTileProperties();
    // The retain comes first so that a dictionary already held survives the release that follows.
    SG_SAFE_RETAIN(tileProperties);
    SG_SAFE_RELEASE(m_tileProperties);
    m_tileProperties = tileProperties;

    SGArray* layers = mapInfo->getLayers();
    if (layers == nullptr) {
        return;
    }
    int idx = 0;
    for (unsigned int i = 0; i < layers->count(); ++i) {
        auto* layerInfo = dynamic_cast<SGTMXLayerInfo*>(layers->objectAtIndex(i));
        // An entry of another type ends the walk, while hidden layers and layers that cannot be
        // made are merely skipped.
        if (layerInfo == nullptr) {
            break;
        }
        if (!layerInfo->visible) {
            continue;
        }
        SGTMXLayer* layer = parseLayer(layerInfo, mapInfo);
        if (layer == nullptr) {
            SGLog("TMX: layer \"%s\" cannot be made; the map goes without it", layerInfo->name.c_str());
            continue;
        }
        // idx advances only after a child is added, so z-orders and tags have no gaps: for layers
        // shown, hidden, shown, the third gets 1.
        addChild(layer, idx, idx);
        const SGSize current = getContentSize();
        const SGSize layerSize = layer->getContentSize();
        // The map grows to the largest width and height separately: layers of 320 x 160 and 160 x
        // 320 give 320 x 320.
        setContentSize(SGSize(std::max(current.width, layerSize.width), std::max(current.height, layerSize.height)));
        ++idx;
    }
}

SGTMXLayer* SGTMXTiledMap::parseLayer(SGTMXLayerInfo* layerInfo, SGTMXMapInfo* mapInfo)
{
    // This may be null, for instance when every cell is empty, and is passed on as it is.
    SGTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    // The layer takes the description's tile array over as it is made.
    SGTMXLayer* layer = SGTMXLayer::create(tileset, layerInfo, mapInfo);
    if (layer != nullptr) {
        layer->setupTiles();
    }
    return layer;
}

SGTMXTilesetInfo* SGTMXTiledMap::tilesetForLayer(SGTMXLayerInfo* layerInfo, SGTMXMapInfo* mapInfo)
{
    SGArray* tilesets = mapInfo->getTilesets();
    if (tilesets == nullptr || layerInfo->tiles == nullptr) {
        return nullptr;
    }
    // Sizes below one, and NaN, count as zero cells, because converting a negative or NaN float to
    // size_t is undefined. Fractions are dropped: 10 x 7.5 gives 70 cells.
    const auto whole = [](float v) { return v >= 1.0f ? static_cast<size_t>(v) : size_t{0}; };
    const size_t cells = whole(layerInfo->layerSize.width) * whole(layerInfo->layerSize.height);
    // A tileset serves the layer when some tile reaches its first GID: the
    // largest GID decides.
    bool anyTile = false;
    uint32_t largest = 0;
    for (size_t i = 0; i < cells; ++i) {
        const uint32_t word = layerInfo->tiles[i];
        if (word != 0) {
            anyTile = true;
            // Without the mask, a flipped tile such as 0x80000005 would count as a huge id instead
            // of 5 and select the last tileset.
            largest = std::max(largest, word & kSGTMXTileFlippedMask);
        }
    }
    if (!anyTile) {
        return nullptr;
    }
    // Searches from the back, so the array must be in ascending order of first GID for the closest
    // one to win. With first GIDs 1 and 101, a largest id of 57 selects the first tileset and 150
    // the second. Testing i before decrementing it stops the unsigned counter at zero and handles
    // an empty array.
    for (unsigned int i = tilesets->count(); i-- > 0;) {
        auto* tileset = dynamic_cast<SGTMXTilesetInfo*>(tilesets->objectAtIndex(i));
        if (tileset == nullptr) {
            return nullptr;
        }
        if (largest >= tileset->firstGid) {
            return tileset;
        }
    }
    return nullptr;
}

SGTMXLayer* SGTMXTiledMap::layerNamed(const char* layerName)
{
    if (layerName == nullptr || m_children == nullptr) {
        return nullptr;
    }
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        auto* layer = dynamic_cast<SGTMXLayer*>(m_children->objectAtIndex(i));
        // Children that are not tile layers fail the cast and are passed over.
        if (layer != nullptr && layer->getLayerName() == layerName) {
            return layer;
        }
    }
    return nullptr;
}

SGTMXObjectGroup* SGTMXTiledMap::objectGroupNamed(const char* groupName)
{
    if (groupName == nullptr || m_objectGroups == nullptr) {
        return nullptr;
    }
    for (unsigned int i = 0; i < m_objectGroups->count(); ++i) {
        auto* group = dynamic_cast<SGTMXObjectGroup*>(m_objectGroups->objectAtIndex(i));
        if (group != nullptr && group->getGroupName() == groupName) {
            return group;
        }
    }
    return nullptr;
}

SGDictionary* SGTMXTiledMap::propertiesForGID(int gid)
{
    if (m_tileProperties == nullptr) {
        return nullptr;
    }
    // The GID is looked up exactly as given; a null or non-dictionary entry comes back as null
    // through the cast.
    return dynamic_cast<SGDictionary*>(m_tileProperties->objectForKey(gid));
}

// ---------------------------------------------------------------------------
// Accessors

SGSize SGTMXTiledMap::getMapSize()
{
    return m_mapSize;
}

// Only the stored value changes; layers already built keep their layout.
void SGTMXTiledMap::setMapSize(const SGSize& mapSize)
{
    m_mapSize = mapSize;
}

SGSize SGTMXTiledMap::getTileSize()
{
    return m_tileSize;
}

void SGTMXTiledMap::setTileSize(const SGSize& tileSize)
{
    m_tileSize = tileSize;
}

int SGTMXTiledMap::getMapOrientation()
{
    return m_mapOrientation;
}

void SGTMXTiledMap::setMapOrientation(int orientation)
{
    m_mapOrientation = orientation;
}

SGArray* SGTMXTiledMap::getObjectGroups()
{
    return m_objectGroups;
}

void SGTMXTiledMap::setObjectGroups(SGArray* objectGroups)
{
    // Retain before release, so that setting the array already held does not destroy it.
    SG_SAFE_RETAIN(objectGroups);
    SG_SAFE_RELEASE(m_objectGroups);
    m_objectGroups = objectGroups;
}

SGDictionary* SGTMXTiledMap::getProperties()
{
    return m_properties;
}

void SGTMXTiledMap::setProperties(SGDictionary* properties)
{
    SG_SAFE_RETAIN(properties);
    SG_SAFE_RELEASE(m_properties);
    m_properties = properties;
}

}  // namespace sg
