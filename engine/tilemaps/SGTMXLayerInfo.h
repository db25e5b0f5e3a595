#pragma once

#include <cstdint>
#include <string>

#include "base/SGGeometry.h"
#include "base/SGObject.h"

namespace sg {

class SGDictionary;

// One tile layer as read from the map file.
class SGTMXLayerInfo : public SGObject {
public:
    SGTMXLayerInfo();
    ~SGTMXLayerInfo() override;

    virtual SGDictionary* getProperties();
    virtual void setProperties(SGDictionary* properties);

    // Replaces the tile array; the old one is freed while this layer owns it.
    // The array must come from new uint32_t[].
    void adoptTiles(uint32_t* newTiles);

    std::string name;
    SGSize layerSize;  // in tiles
    // layerSize.width x layerSize.height words, top row first, allocated with
    // new uint32_t[]. Whoever takes it over sets ownTiles to false and then
    // delete[]s it.
    uint32_t* tiles = nullptr;
    bool visible = true;
    uint8_t opacity = 255;
    bool ownTiles = true;
    uint32_t minGID = 100000;
    uint32_t maxGID = 0;
    SGPoint offset;  // in tiles

private:
    SGDictionary* m_pProperties;
};

}  // namespace sg
