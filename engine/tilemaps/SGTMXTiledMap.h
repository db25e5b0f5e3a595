#pragma once

#include <cstdint>

#include "base/SGGeometry.h"
#include "nodes/SGNode.h"

namespace sg {

class SGArray;
class SGDictionary;
class SGTMXLayer;
class SGTMXLayerInfo;
class SGTMXMapInfo;
class SGTMXObjectGroup;
class SGTMXTilesetInfo;

// The node of a tile map read from a TMX file: one SGTMXLayer child per
// visible layer (z-order and tag count the visible layers from 0), plus the
// file's object groups, map properties and per-GID tile properties.
class SGTMXTiledMap : public SGNode {
public:
    // Null when the file cannot be read or used.
    static SGTMXTiledMap* create(const char* tmxFile);

    SGTMXTiledMap();
    ~SGTMXTiledMap() override;

    virtual SGSize getMapSize();
    virtual void setMapSize(const SGSize& mapSize);
    virtual SGSize getTileSize();
    virtual void setTileSize(const SGSize& tileSize);
    virtual int getMapOrientation();
    virtual void setMapOrientation(int orientation);
    virtual SGArray* getObjectGroups();
    virtual void setObjectGroups(SGArray* objectGroups);
    virtual SGDictionary* getProperties();
    virtual void setProperties(SGDictionary* properties);

    // The first layer child of that name, or null (an invisible layer has no
    // node).
    SGTMXLayer* layerNamed(const char* layerName);
    SGTMXObjectGroup* objectGroupNamed(const char* groupName);
    // The properties of a GID without flip flags, or null.
    SGDictionary* propertiesForGID(int gid);

protected:
    void buildWithMapInfo(SGTMXMapInfo* mapInfo);
    SGTMXLayer* parseLayer(SGTMXLayerInfo* layerInfo, SGTMXMapInfo* mapInfo);
    // The tileset with the largest first GID that some tile of the layer
    // reaches; null for a layer of empty cells.
    SGTMXTilesetInfo* tilesetForLayer(SGTMXLayerInfo* layerInfo, SGTMXMapInfo* mapInfo);

private:
    SGSize m_mapSize;
    SGSize m_tileSize;
    int m_mapOrientation = 0;
    SGArray* m_objectGroups = nullptr;
    SGDictionary* m_properties = nullptr;
    SGDictionary* m_tileProperties = nullptr;
};

}  // namespace sg
