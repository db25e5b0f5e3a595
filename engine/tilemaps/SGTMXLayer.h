#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/SGGeometry.h"
#include "sprites/SGSpriteBatchNode.h"

namespace sg {

class SGDictionary;
class SGSprite;
class SGString;
class SGTMXLayerInfo;
class SGTMXMapInfo;
class SGTMXTilesetInfo;

// One tile layer of a map: a sprite batch node over its tileset's image with
// one quad per non-empty cell. Tiles are not nodes: a single reused sprite
// computes every quad, and the quads stay in cell-index order so that a
// cell's quad is found by binary search.
//
// Cells are (x, y) in tiles, (0, 0) the top-left cell, y growing downwards.
// A cell outside the layer is refused with a log line by every operation
// that reads or writes tiles.
//
// A layer without a tileset (all its cells were empty in the file) is a
// valid empty layer: it reads as all zeros and cannot be given tiles.
class SGTMXLayer : public SGSpriteBatchNode {
public:
    // Null when the layer cannot be made. The layer takes the description's
    // tile array over when the description owns it, else copies it.
    static SGTMXLayer* create(SGTMXTilesetInfo* tilesetInfo, SGTMXLayerInfo* layerInfo, SGTMXMapInfo* mapInfo);

    SGTMXLayer();
    ~SGTMXLayer() override;

    bool initWithTilesetInfo(SGTMXTilesetInfo* tilesetInfo, SGTMXLayerInfo* layerInfo, SGTMXMapInfo* mapInfo);

    // A layer takes no child nodes (tileAt gives the only ones).
    using SGSpriteBatchNode::addChild;
    void addChild(SGNode* child, int zOrder, int tag) override;
    // Removing a tile sprite removes its tile.
    using SGSpriteBatchNode::removeChild;
    void removeChild(SGNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Tile sprites sit on their tiles' quads, which stay in cell order.
    void sortAllChildren() override;

    virtual SGSize getLayerSize();
    virtual void setLayerSize(const SGSize& size);
    virtual SGSize getMapTileSize();
    virtual void setMapTileSize(const SGSize& size);
    virtual uint32_t* getTiles();
    // Takes the array over (from new uint32_t[], one word per cell of the
    // current layer size); the old one is freed.
    virtual void setTiles(uint32_t* tiles);
    virtual SGTMXTilesetInfo* getTileSet();
    virtual void setTileSet(SGTMXTilesetInfo* tileSet);
    virtual uint32_t getLayerOrientation();
    virtual void setLayerOrientation(uint32_t orientation);
    virtual SGDictionary* getProperties();
    virtual void setProperties(SGDictionary* properties);

    const std::string& getLayerName() const { return m_layerName; }

    // The GID of the cell without its flip flags; 0 for an empty cell or a
    // cell outside the layer.
    uint32_t tileGIDAt(const SGPoint& cell);
    void setTileGID(uint32_t gid, const SGPoint& cell);
    void setTileGID(uint32_t gid, const SGPoint& cell, uint32_t flags);
    void removeTileAt(const SGPoint& cell);
    // A sprite standing for the tile of the cell, a child of the layer drawn
    // through the tile's own quad: moving or colouring it changes the tile,
    // later GID changes show on it, removing the tile removes it. Null for an
    // empty cell or a cell outside the layer.
    SGSprite* tileAt(const SGPoint& cell);
    // The cell's position in points within the layer.
    SGPoint positionAt(const SGPoint& cell);
    // The layer property as text, or null.
    SGString* propertyNamed(const char* name);
    // Makes the quads of every non-empty cell; run once after creation.
    void setupTiles();

    // True for a cell inside the layer's tile array.
    bool containsCell(const SGPoint& cell) const;
    uint8_t getLayerOpacity() const { return m_opacity; }
    uint32_t getMinGID() const { return m_minGID; }
    uint32_t getMaxGID() const { return m_maxGID; }
    int getVertexZValue() const { return m_vertexZvalue; }
    bool usesAutomaticVertexZ() const { return m_useAutomaticVertexZ; }
    // The alpha below which the automatic-vertex-Z shader drops fragments.
    float getAlphaFuncValue() const { return m_alphaFuncValue; }
    // Cell indices of the tiles that have quads, ascending; position i is
    // the index of that tile's quad in the atlas.
    const std::vector<uint32_t>& getAtlasIndexArray() const { return m_atlasIndexArray; }

protected:
    SGPoint calculateLayerOffset(const SGPoint& offset);
    void parseInternalProperties();
    SGSprite* appendTileForGID(uint32_t word, const SGPoint& cell);
    SGSprite* insertTileForGID(uint32_t word, const SGPoint& cell);
    SGSprite* updateTileForGID(uint32_t word, const SGPoint& cell);
    SGSprite* reusedTileWithRect(const SGRect& rect);
    void setupTileSprite(SGSprite* sprite, const SGPoint& cell, uint32_t word);
    int vertexZForPos(const SGPoint& cell);

private:
    // Index of the cell's word, or false (with a log line naming the
    // operation) for a cell outside the layer.
    bool cellIndex(const SGPoint& cell, const char* operation, uint32_t* index) const;
    // Tile rectangle of the word in points: pixels over the scale factor.
    SGRect tileRect(uint32_t word, float scaleFactor) const;
    // Position in atlasIndexArray of the cell index, or SIZE_MAX when the
    // cell has no quad.
    size_t atlasIndexForExistantZ(uint32_t z) const;
    // Where a quad for a new cell index goes: the entries not above it.
    size_t atlasIndexForNewZ(uint32_t z) const;
    // Keeps tile sprites on their quads when quads at or after an index move.
    void shiftTileSpriteIndices(size_t fromIndex, int delta);
    // Removes the quad at a position of atlasIndexArray, with its entry.
    void removeQuadAt(size_t position);
    SGSprite* tileSpriteForCell(uint32_t z);

    SGSize m_layerSize;
    SGSize m_mapTileSize;
    std::unique_ptr<uint32_t[]> m_tiles;
    size_t m_cellCount = 0;
    SGTMXTilesetInfo* m_tileSet = nullptr;
    uint32_t m_layerOrientation = 0;
    SGDictionary* m_properties = nullptr;
    std::string m_layerName;
    uint8_t m_opacity = 255;
    uint32_t m_minGID = 0;
    uint32_t m_maxGID = 0;
    int m_vertexZvalue = 0;
    bool m_useAutomaticVertexZ = false;
    float m_alphaFuncValue = 0.0f;
    SGSprite* m_reusedTile = nullptr;
    std::vector<uint32_t> m_atlasIndexArray;
    float m_contentScaleFactor = 1.0f;
};

}  // namespace sg
