#include "tilemaps/SGTMXLayer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGMacros.h"
#include "base/SGString.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "render/SGGLProgram.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSprite.h"
#include "tilemaps/SGTMXLayerInfo.h"
#include "tilemaps/SGTMXMapInfo.h"
#include "tilemaps/SGTMXTilesetInfo.h"
#include "tilemaps/SGTMXTypes.h"

namespace sg {

namespace {

// Cells of a layer size: negative or fractional sizes count whole cells only.
size_t cellsOf(const SGSize& size)
{
    const auto whole = [](float v) { return v >= 1.0f ? static_cast<size_t>(v) : size_t{0}; };
    return whole(size.width) * whole(size.height);
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

SGTMXLayer* SGTMXLayer::create(SGTMXTilesetInfo* tilesetInfo, SGTMXLayerInfo* layerInfo, SGTMXMapInfo* mapInfo)
{
    auto* layer = new SGTMXLayer();
    if (layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SGTMXLayer::SGTMXLayer() = default;

SGTMXLayer::~SGTMXLayer()
{
    // Tile sprites the game still holds must not reach into a gone atlas.
    if (m_children != nullptr) {
        for (unsigned int i = 0; i < m_children->count(); ++i) {
            if (auto* sprite = dynamic_cast<SGSprite*>(m_children->objectAtIndex(i))) {
                sprite->setBatchNode(nullptr);
            }
        }
    }
    SG_SAFE_RELEASE(m_tileSet);
    SG_SAFE_RELEASE(m_reusedTile);
    SG_SAFE_RELEASE(m_properties);
}

bool SGTMXLayer::initWithTilesetInfo(SGTMXTilesetInfo* tilesetInfo, SGTMXLayerInfo* layerInfo,
                                     SGTMXMapInfo* mapInfo)
{
    if (layerInfo == nullptr || mapInfo == nullptr) {
        return false;
    }
    const SGSize size = layerInfo->layerSize;
    const float total = size.width * size.height;
    const auto capacity = static_cast<unsigned int>(std::max(0.0f, total * 0.35f + 1.0f));

    SGTexture2D* texture = nullptr;
    if (tilesetInfo != nullptr) {
        texture = SGTextureCache::sharedTextureCache()->addImage(tilesetInfo->sourceImage.c_str());
        if (texture == nullptr) {
            SGLog("TMX: layer \"%s\": cannot load tileset image \"%s\"", layerInfo->name.c_str(),
                  tilesetInfo->sourceImage.c_str());
            return false;
        }
    } else {
        // Nothing is drawn from it: the empty texture only lets the atlas exist.
        texture = SGTexture2D::create();
    }
    if (!initWithTexture(texture, capacity)) {
        return false;
    }

    m_layerName = layerInfo->name;
    m_layerSize = size;
    m_cellCount = cellsOf(size);
    if (layerInfo->tiles != nullptr && layerInfo->ownTiles) {
        m_tiles.reset(layerInfo->tiles);
        layerInfo->ownTiles = false;
    } else {
        // Somebody else owns the description's words (or there are none):
        // the layer keeps its own, so that no array has two owners.
        m_tiles = std::make_unique<uint32_t[]>(m_cellCount);
        if (layerInfo->tiles != nullptr) {
            std::memcpy(m_tiles.get(), layerInfo->tiles, m_cellCount * sizeof(uint32_t));
        }
    }
    m_minGID = layerInfo->minGID;
    m_maxGID = layerInfo->maxGID;
    m_opacity = layerInfo->opacity;
    // The layer's own copy: the description goes away with the frame.
    SGDictionary* properties = layerInfo->getProperties();
    auto* ownProperties = properties != nullptr ? static_cast<SGDictionary*>(properties->copyWithZone(nullptr))
                                                : new SGDictionary();
    setProperties(ownProperties);
    ownProperties->release();
    m_contentScaleFactor = SGDirector::sharedDirector()->getContentScaleFactor();
    setTileSet(tilesetInfo);
    m_mapTileSize = mapInfo->getTileSize();
    m_layerOrientation = static_cast<uint32_t>(mapInfo->getOrientation());

    const SGPoint offset = calculateLayerOffset(layerInfo->offset);
    setPosition(SGPoint(offset.x / m_contentScaleFactor, offset.y / m_contentScaleFactor));

    m_atlasIndexArray.clear();
    m_atlasIndexArray.reserve(m_cellCount);

    setContentSize(SGSize(size.width * m_mapTileSize.width / m_contentScaleFactor,
                          size.height * m_mapTileSize.height / m_contentScaleFactor));
    m_useAutomaticVertexZ = false;
    m_vertexZvalue = 0;
    return true;
}

SGPoint SGTMXLayer::calculateLayerOffset(const SGPoint& offset)
{
    switch (m_layerOrientation) {
    case SGTMXOrientationOrtho:
        return SGPoint(offset.x * m_mapTileSize.width, -(offset.y * m_mapTileSize.height));
    case SGTMXOrientationIso:
        return SGPoint((offset.x - offset.y) * m_mapTileSize.width / 2,
                       (-offset.x - offset.y) * m_mapTileSize.height / 2);
    default:
        return SGPointZero;
    }
}

void SGTMXLayer::setupTiles()
{
    if (m_tileSet != nullptr) {
        SGTexture2D* texture = getTexture();
        m_tileSet->imageSize = texture->getContentSizeInPixels();
        texture->setAliasTexParameters();
    }
    parseInternalProperties();

    bool unusable = false;
    for (float y = 0; y < m_layerSize.height; ++y) {
        for (float x = 0; x < m_layerSize.width; ++x) {
            const SGPoint cell(x, y);
            if (!containsCell(cell)) {
                continue;
            }
            const auto z = static_cast<uint32_t>(x + y * m_layerSize.width);
            const uint32_t word = m_tiles[z];
            if (word == 0) {
                continue;
            }
            if (m_tileSet == nullptr) {
                unusable = true;
                continue;
            }
            appendTileForGID(word, cell);
            m_minGID = std::min(word, m_minGID);
            m_maxGID = std::max(word, m_maxGID);
        }
    }
    if (unusable) {
        SGLog("TMX: layer \"%s\" has tiles of no tileset of the map; they are not drawn", m_layerName.c_str());
    }
}

void SGTMXLayer::parseInternalProperties()
{
    SGString* vertexZ = propertyNamed("sg_vertexz");
    if (vertexZ == nullptr) {
        return;
    }
    if (vertexZ->getString() != "automatic") {
        m_vertexZvalue = vertexZ->intValue();
        return;
    }
    m_useAutomaticVertexZ = true;
    SGString* alphaFunc = propertyNamed("sg_alpha_func");
    m_alphaFuncValue = alphaFunc != nullptr ? alphaFunc->floatValue() : 0.0f;
    // Programs exist only with a GL context; headless the flag alone is kept.
    if (!sgHasGLContext()) {
        return;
    }
    SGGLProgram* program = SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTextureColorAlphaTest);
    if (program == nullptr) {
        return;
    }
    setShaderProgram(program);
    program->use();
    program->setUniformLocationWith1f(program->getUniformLocationForName(kSGUniformAlphaTestValue), m_alphaFuncValue);
}

// ---------------------------------------------------------------------------
// Children

void SGTMXLayer::addChild(SGNode*, int, int)
{
}

void SGTMXLayer::removeChild(SGNode* child, bool cleanup)
{
    if (child == nullptr || m_children == nullptr || !m_children->containsObject(child)) {
        return;
    }
    auto* sprite = dynamic_cast<SGSprite*>(child);
    if (sprite == nullptr) {
        SGNode::removeChild(child, cleanup);
        return;
    }
    const size_t position = sprite->getAtlasIndex();
    if (position < m_atlasIndexArray.size()) {
        const uint32_t z = m_atlasIndexArray[position];
        if (z < m_cellCount) {
            m_tiles[z] = 0;
        }
        removeQuadAt(position);
    }
    sprite->setBatchNode(nullptr);
    SGNode::removeChild(child, cleanup);
}

void SGTMXLayer::removeAllChildrenWithCleanup(bool cleanup)
{
    // Every child is a tile sprite; each takes its own tile with it, and the
    // other tiles keep their quads.
    while (m_children != nullptr && m_children->count() > 0) {
        removeChild(static_cast<SGNode*>(m_children->lastObject()), cleanup);
    }
}

void SGTMXLayer::sortAllChildren()
{
    SGNode::sortAllChildren();
}

// ---------------------------------------------------------------------------
// Accessors

SGSize SGTMXLayer::getLayerSize()
{
    return m_layerSize;
}

void SGTMXLayer::setLayerSize(const SGSize& size)
{
    m_layerSize = size;
}

SGSize SGTMXLayer::getMapTileSize()
{
    return m_mapTileSize;
}

void SGTMXLayer::setMapTileSize(const SGSize& size)
{
    m_mapTileSize = size;
}

uint32_t* SGTMXLayer::getTiles()
{
    return m_tiles.get();
}

void SGTMXLayer::setTiles(uint32_t* tiles)
{
    if (tiles == m_tiles.get()) {
        return;
    }
    m_tiles.reset(tiles);
    m_cellCount = tiles != nullptr ? cellsOf(m_layerSize) : 0;
}

SGTMXTilesetInfo* SGTMXLayer::getTileSet()
{
    return m_tileSet;
}

void SGTMXLayer::setTileSet(SGTMXTilesetInfo* tileSet)
{
    SG_SAFE_RETAIN(tileSet);
    SG_SAFE_RELEASE(m_tileSet);
    m_tileSet = tileSet;
}

uint32_t SGTMXLayer::getLayerOrientation()
{
    return m_layerOrientation;
}

void SGTMXLayer::setLayerOrientation(uint32_t orientation)
{
    m_layerOrientation = orientation;
}

SGDictionary* SGTMXLayer::getProperties()
{
    return m_properties;
}

void SGTMXLayer::setProperties(SGDictionary* properties)
{
    SG_SAFE_RETAIN(properties);
    SG_SAFE_RELEASE(m_properties);
    m_properties = properties;
}

SGString* SGTMXLayer::propertyNamed(const char* name)
{
    if (name == nullptr || m_properties == nullptr) {
        return nullptr;
    }
    return dynamic_cast<SGString*>(m_properties->objectForKey(name));
}

// ---------------------------------------------------------------------------
// Cells

bool SGTMXLayer::containsCell(const SGPoint& cell) const
{
    if (!(cell.x >= 0 && cell.y >= 0 && cell.x < m_layerSize.width && cell.y < m_layerSize.height)) {
        return false;
    }
    // Fractional cells can still index past the end through y x width.
    const float index = cell.x + cell.y * m_layerSize.width;
    return m_tiles != nullptr && index < static_cast<float>(m_cellCount);
}

bool SGTMXLayer::cellIndex(const SGPoint& cell, const char* operation, uint32_t* index) const
{
    if (!containsCell(cell)) {
        SGLog("TMX: layer \"%s\": %s: cell (%g, %g) is outside the %gx%g layer", m_layerName.c_str(), operation,
              static_cast<double>(cell.x), static_cast<double>(cell.y), static_cast<double>(m_layerSize.width),
              static_cast<double>(m_layerSize.height));
        return false;
    }
    *index = static_cast<uint32_t>(cell.x + cell.y * m_layerSize.width);
    return true;
}

SGPoint SGTMXLayer::positionAt(const SGPoint& cell)
{
    const float tw = m_mapTileSize.width;
    const float th = m_mapTileSize.height;
    SGPoint position;
    switch (m_layerOrientation) {
    case SGTMXOrientationOrtho:
        position = SGPoint(cell.x * tw, (m_layerSize.height - cell.y - 1) * th);
        break;
    case SGTMXOrientationIso:
        position = SGPoint((m_layerSize.width + cell.x - cell.y - 1) * tw / 2,
                           (m_layerSize.height * 2 - cell.x - cell.y - 2) * th / 2);
        break;
    case SGTMXOrientationHex: {
        // Odd columns sit half a tile lower.
        const float shift = static_cast<int>(cell.x) % 2 == 1 ? -th / 2 : 0.0f;
        position = SGPoint(cell.x * tw * 3 / 4, (m_layerSize.height - cell.y - 1) * th + shift);
        break;
    }
    default:
        break;
    }
    const float scale = SGDirector::sharedDirector()->getContentScaleFactor();
    return SGPoint(position.x / scale, position.y / scale);
}

int SGTMXLayer::vertexZForPos(const SGPoint& cell)
{
    if (!m_useAutomaticVertexZ) {
        return m_vertexZvalue;
    }
    switch (m_layerOrientation) {
    case SGTMXOrientationOrtho:
        return static_cast<int>(cell.y - m_layerSize.height);
    case SGTMXOrientationIso: {
        const auto maxVal = static_cast<unsigned int>(m_layerSize.width + m_layerSize.height);
        return static_cast<int>(cell.x + cell.y - static_cast<float>(maxVal));
    }
    default:
        return 0;
    }
}

uint32_t SGTMXLayer::tileGIDAt(const SGPoint& cell)
{
    uint32_t z = 0;
    if (!cellIndex(cell, "tileGIDAt", &z)) {
        return 0;
    }
    return m_tiles[z] & kSGTMXTileFlippedMask;
}

void SGTMXLayer::setTileGID(uint32_t gid, const SGPoint& cell)
{
    setTileGID(gid, cell, 0);
}

void SGTMXLayer::setTileGID(uint32_t gid, const SGPoint& cell, uint32_t flags)
{
    uint32_t z = 0;
    if (!cellIndex(cell, "setTileGID", &z)) {
        return;
    }
    const uint32_t current = m_tiles[z];
    const uint32_t currentGID = current & kSGTMXTileFlippedMask;
    const uint32_t currentFlags = current & kSGTMXTileFlippedAll;
    if (gid == currentGID && flags == currentFlags) {
        return;
    }
    const uint32_t word = gid | flags;
    if (gid == 0) {
        removeTileAt(cell);
        return;
    }
    if (m_tileSet == nullptr) {
        SGLog("TMX: layer \"%s\" has no tileset: cannot set GID %u", m_layerName.c_str(), gid);
        return;
    }
    // A cell counts as empty while it has no quad, whatever its word says.
    if (currentGID == 0 || atlasIndexForExistantZ(z) == SIZE_MAX) {
        insertTileForGID(word, cell);
    } else {
        updateTileForGID(word, cell);
    }
}

void SGTMXLayer::removeTileAt(const SGPoint& cell)
{
    uint32_t z = 0;
    if (!cellIndex(cell, "removeTileAt", &z)) {
        return;
    }
    if ((m_tiles[z] & kSGTMXTileFlippedMask) == 0) {
        return;
    }
    if (SGSprite* sprite = tileSpriteForCell(z)) {
        removeChild(sprite, true);
        return;
    }
    m_tiles[z] = 0;
    const size_t position = atlasIndexForExistantZ(z);
    if (position != SIZE_MAX) {
        removeQuadAt(position);
    }
}

SGSprite* SGTMXLayer::tileAt(const SGPoint& cell)
{
    uint32_t z = 0;
    if (!cellIndex(cell, "tileAt", &z)) {
        return nullptr;
    }
    const uint32_t word = m_tiles[z];
    if ((word & kSGTMXTileFlippedMask) == 0) {
        return nullptr;
    }
    if (SGSprite* sprite = tileSpriteForCell(z)) {
        return sprite;
    }
    const size_t position = atlasIndexForExistantZ(z);
    if (position == SIZE_MAX || m_tileSet == nullptr) {
        return nullptr;
    }
    auto* sprite = new SGSprite();
    if (!sprite->initWithTexture(getTexture(), tileRect(word, m_contentScaleFactor))) {
        delete sprite;
        return nullptr;
    }
    sprite->setBatchNode(this);
    setupTileSprite(sprite, cell, word);
    // Set last: with an index, colour changes above would write the quad.
    sprite->setAtlasIndex(static_cast<uint32_t>(position));
    // Straight into the node tree: the tile already has its quad.
    SGNode::addChild(sprite, static_cast<int>(z), static_cast<int>(z));
    sprite->release();
    return sprite;
}

// ---------------------------------------------------------------------------
// Quads

SGRect SGTMXLayer::tileRect(uint32_t word, float scaleFactor) const
{
    const SGRect pixels = m_tileSet->rectForGID(word);
    return SGRect(pixels.origin.x / scaleFactor, pixels.origin.y / scaleFactor, pixels.size.width / scaleFactor,
                  pixels.size.height / scaleFactor);
}

SGSprite* SGTMXLayer::reusedTileWithRect(const SGRect& rect)
{
    if (m_reusedTile == nullptr) {
        m_reusedTile = new SGSprite();
        m_reusedTile->initWithTexture(getTexture(), rect, false);
    } else {
        m_reusedTile->setBatchNode(nullptr);
        m_reusedTile->setTextureRect(rect, false, rect.size);
    }
    m_reusedTile->setBatchNode(this);
    return m_reusedTile;
}

void SGTMXLayer::setupTileSprite(SGSprite* sprite, const SGPoint& cell, uint32_t word)
{
    const SGPoint position = positionAt(cell);
    sprite->setPosition(position);
    sprite->setVertexZ(static_cast<float>(vertexZForPos(cell)));
    sprite->setAnchorPoint(SGPointZero);
    sprite->setOpacity(m_opacity);
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0.0f);
    sprite->setAnchorPoint(SGPointZero);

    if ((word & kSGTMXTileDiagonalFlag) != 0) {
        // Turned about the tile's centre; a turned tile swaps its sides.
        sprite->setAnchorPoint(SGPoint(0.5f, 0.5f));
        const SGSize size = sprite->getContentSize();
        sprite->setPosition(SGPoint(position.x + size.height / 2, position.y + size.width / 2));
        const uint32_t flags = word & (kSGTMXTileHorizontalFlag | kSGTMXTileVerticalFlag);
        if (flags == kSGTMXTileHorizontalFlag) {
            sprite->setRotation(90.0f);
        } else if (flags == kSGTMXTileVerticalFlag) {
            sprite->setRotation(270.0f);
        } else if (flags == (kSGTMXTileHorizontalFlag | kSGTMXTileVerticalFlag)) {
            sprite->setRotation(90.0f);
            sprite->setFlipX(true);
        } else {
            sprite->setRotation(270.0f);
            sprite->setFlipX(true);
        }
    } else {
        if ((word & kSGTMXTileHorizontalFlag) != 0) {
            sprite->setFlipX(true);
        }
        if ((word & kSGTMXTileVerticalFlag) != 0) {
            sprite->setFlipY(true);
        }
    }
}

SGSprite* SGTMXLayer::appendTileForGID(uint32_t word, const SGPoint& cell)
{
    uint32_t z = 0;
    if (m_tileSet == nullptr || !cellIndex(cell, "appendTileForGID", &z)) {
        return nullptr;
    }
    SGSprite* tile = reusedTileWithRect(tileRect(word, SGDirector::sharedDirector()->getContentScaleFactor()));
    setupTileSprite(tile, cell, word);
    const size_t index = m_atlasIndexArray.size();
    const unsigned int before = m_textureAtlas->getTotalQuads();
    insertQuadFromSprite(tile, static_cast<unsigned int>(index));
    if (m_textureAtlas->getTotalQuads() == before) {
        return nullptr;  // the atlas could not grow (logged); the tile stays undrawn
    }
    m_atlasIndexArray.push_back(z);
    return tile;
}

SGSprite* SGTMXLayer::insertTileForGID(uint32_t word, const SGPoint& cell)
{
    uint32_t z = 0;
    if (m_tileSet == nullptr || !cellIndex(cell, "insertTileForGID", &z)) {
        return nullptr;
    }
    SGSprite* tile = reusedTileWithRect(tileRect(word, SGDirector::sharedDirector()->getContentScaleFactor()));
    setupTileSprite(tile, cell, word);
    const size_t index = atlasIndexForNewZ(z);
    const unsigned int before = m_textureAtlas->getTotalQuads();
    insertQuadFromSprite(tile, static_cast<unsigned int>(index));
    if (m_textureAtlas->getTotalQuads() == before) {
        return nullptr;  // the atlas could not grow (logged); the cell keeps its word
    }
    shiftTileSpriteIndices(index, +1);
    m_atlasIndexArray.insert(m_atlasIndexArray.begin() + static_cast<std::ptrdiff_t>(index), z);
    m_tiles[z] = word;
    return tile;
}

SGSprite* SGTMXLayer::updateTileForGID(uint32_t word, const SGPoint& cell)
{
    uint32_t z = 0;
    if (m_tileSet == nullptr || !cellIndex(cell, "updateTileForGID", &z)) {
        return nullptr;
    }
    const size_t position = atlasIndexForExistantZ(z);
    if (position == SIZE_MAX) {
        return insertTileForGID(word, cell);
    }
    const SGRect rect = tileRect(word, m_contentScaleFactor);
    m_tiles[z] = word;
    // A tile sprite owns the quad: it shows the new picture itself.
    if (SGSprite* sprite = tileSpriteForCell(z)) {
        sprite->setTextureRect(rect, false, rect.size);
        setupTileSprite(sprite, cell, word);
        sprite->updateTransform();
        return sprite;
    }
    SGSprite* tile = reusedTileWithRect(rect);
    setupTileSprite(tile, cell, word);
    tile->setAtlasIndex(static_cast<uint32_t>(position));
    tile->setDirty(true);
    tile->updateTransform();
    return tile;
}

size_t SGTMXLayer::atlasIndexForExistantZ(uint32_t z) const
{
    const auto found = std::lower_bound(m_atlasIndexArray.begin(), m_atlasIndexArray.end(), z);
    if (found == m_atlasIndexArray.end() || *found != z) {
        return SIZE_MAX;
    }
    return static_cast<size_t>(found - m_atlasIndexArray.begin());
}

size_t SGTMXLayer::atlasIndexForNewZ(uint32_t z) const
{
    // A linear walk would do the same; the entries are ascending.
    const auto after = std::upper_bound(m_atlasIndexArray.begin(), m_atlasIndexArray.end(), z);
    return static_cast<size_t>(after - m_atlasIndexArray.begin());
}

void SGTMXLayer::shiftTileSpriteIndices(size_t fromIndex, int delta)
{
    if (m_children == nullptr) {
        return;
    }
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        auto* sprite = dynamic_cast<SGSprite*>(m_children->objectAtIndex(i));
        if (sprite == nullptr) {
            continue;
        }
        const uint32_t index = sprite->getAtlasIndex();
        if (index != kSGSpriteIndexNotInitialized && index >= fromIndex) {
            sprite->setAtlasIndex(static_cast<uint32_t>(static_cast<int64_t>(index) + delta));
        }
    }
}

void SGTMXLayer::removeQuadAt(size_t position)
{
    m_atlasIndexArray.erase(m_atlasIndexArray.begin() + static_cast<std::ptrdiff_t>(position));
    if (position < m_textureAtlas->getTotalQuads()) {
        m_textureAtlas->removeQuadAtIndex(static_cast<unsigned int>(position));
    }
    shiftTileSpriteIndices(position + 1, -1);
}

SGSprite* SGTMXLayer::tileSpriteForCell(uint32_t z)
{
    if (m_children == nullptr || m_children->count() == 0) {
        return nullptr;
    }
    return dynamic_cast<SGSprite*>(getChildByTag(static_cast<int>(z)));
}

}  // namespace sg
