/*
 * Turns a byte string into textured quads, one per byte, held in the texture atlas of the base
 * node. setString is the hub: it makes room in the atlas, stores the text, has updateAtlasValues
 * rewrite the quads, then sets the content size and the number of quads to draw. updateAtlasValues
 * takes one snapshot of grid and scale through currentLayout and hands it to the static functions,
 * which work from their arguments alone. Room has to be made before the quads are written, since
 * the writing loop checks no bounds.
 */
#include "labels/SGLabelAtlas.h"

#include <cstring>

#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"

namespace sg {

SGLabelAtlas* SGLabelAtlas::create(const char* text, SGTexture2D* texture, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap)
{
    // The new label starts with one reference: release on failure gives it up, and autorelease on
    // success leaves the caller to retain a label it wants to keep.
    auto* label = new SGLabelAtlas();
    if (!label->initWithString(text, texture, itemWidth, itemHeight, startCharMap)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool SGLabelAtlas::initWithString(const char* text, SGTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap)
{
    const char* safeText = text != nullptr ? text : "";
    if (!initWithTexture(texture, itemWidth, itemHeight, static_cast<unsigned int>(std::strlen(safeText)))) {
        return false;
    }
    // Must be set before setString, whose call to updateAtlasValues reads it through currentLayout
    // to pick the cells.
    m_mapStartChar = startCharMap;
    setString(safeText);
    return true;
}

void SGLabelAtlas::setString(const char* label)
{
    if (m_textureAtlas == nullptr) {
        return;
    }
    const char* text = label != nullptr ? label : "";
    const auto len = static_cast<unsigned int>(std::strlen(text));
    // Compares with the quads in use and resizes only for growth: going from 10 characters to 4
    // keeps the storage and its 10 quads, while m_quadsToDraw drops to 4.
    if (len > m_textureAtlas->getTotalQuads() && !m_textureAtlas->resizeCapacity(len)) {
        // The atlas lost its storage: show nothing rather than write past it.
        SGLog("SGLabelAtlas: no room for a text of %u characters", len);
        // Text, size and draw count are reset together, so getString does not report a text that
        // is not shown.
        m_string.clear();
        setContentSize(SGSize(0.0f, static_cast<float>(m_itemHeight)));
        m_quadsToDraw = 0;
        return;
    }
    m_string.assign(text, len);
    updateAtlasValues();
    setContentSize(SGSize(static_cast<float>(len) * static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight)));
    m_quadsToDraw = len;
}

const char* SGLabelAtlas::getString()
{
    return m_string.c_str();
}

SGCharMapLayout SGLabelAtlas::currentLayout()
{
    SGCharMapLayout layout;
    layout.itemsPerRow = m_itemsPerRow;
    layout.itemsPerColumn = m_itemsPerColumn;
    layout.itemWidth = static_cast<float>(m_itemWidth);
    layout.itemHeight = static_cast<float>(m_itemHeight);
    // Item sizes are in points but the texture's size is in pixels: an item of 16 points at factor
    // 2 covers 32 pixels. A node that ignores the factor reads one pixel per point.
    const float scale = m_ignoreContentScaleFactor ? 1.0f : SGDirector::sharedDirector()->getContentScaleFactor();
    layout.itemWidthInPixels = layout.itemWidth * scale;
    layout.itemHeightInPixels = layout.itemHeight * scale;
    // Without a texture both sizes stay 0, which quadForCharacter answers with blanks.
    if (SGTexture2D* texture = getTexture()) {
        layout.textureWidth = static_cast<float>(texture->getPixelsWide());
        layout.textureHeight = static_cast<float>(texture->getPixelsHigh());
    }
    layout.mapStartChar = m_mapStartChar;
    return layout;
}

void SGLabelAtlas::updateAtlasValues()
{
    if (m_textureAtlas == nullptr) {
        return;
    }
    const auto n = static_cast<unsigned int>(m_string.size());
    if (n == 0) {
        return;
    }
    const SGCharMapLayout layout = currentLayout();
    const sgColor4B color{m_rgba.displayedColor.r, m_rgba.displayedColor.g, m_rgba.displayedColor.b, m_rgba.displayedOpacity};
    sgV3F_C4B_T2F_Quad* quads = m_textureAtlas->getQuads();
    for (unsigned int i = 0; i < n; ++i) {
        quads[i] = quadForCharacter(layout, static_cast<unsigned char>(m_string[i]), i, color);
    }
    m_textureAtlas->setDirty(true);
    const unsigned int total = m_textureAtlas->getTotalQuads();
    if (n > total) {
        m_textureAtlas->increaseTotalQuadsWith(n - total);
    }
}

bool SGLabelAtlas::cellForCharacter(const SGCharMapLayout& layout, unsigned char character, uint32_t* column,
                                    uint32_t* row)
{
    // A texture narrower than one item has no cells at all.
    if (layout.itemsPerRow == 0) {
        return false;
    }
    // The cast wraps the difference into 0 to 255. With start character 32 and 16 items per row,
    // byte 65 gives cell 33, so column 1 and row 2; byte 10 wraps to cell 234, row 14.
    const auto cell = static_cast<unsigned char>(character - layout.mapStartChar);
    const uint32_t x = cell % layout.itemsPerRow;
    const uint32_t y = cell / layout.itemsPerRow;
    // The outputs are written only on success, so a caller must not rely on them after false.
    if (y >= layout.itemsPerColumn) {
        return false;
    }
    *column = x;
    *row = y;
    return true;
}

sgV3F_C4B_T2F_Quad SGLabelAtlas::quadForCharacter(const SGCharMapLayout& layout, unsigned char character,
                                                   unsigned int index, sgColor4B color)
{
    sgV3F_C4B_T2F_Quad quad{};
    const float x0 = static_cast<float>(index) * layout.itemWidth;
    quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = color;

    uint32_t column = 0;
    uint32_t row = 0;
    if (!cellForCharacter(layout, character, &column, &row) || layout.textureWidth <= 0.0f ||
        layout.textureHeight <= 0.0f) {
        // Nothing in the texture to show: a blank of no area at the
        // character's place, so the rest of the text keeps its position.
        quad.tl.vertices = quad.tr.vertices = quad.bl.vertices = quad.br.vertices = sgVertex3F{x0, 0.0f, 0.0f};
        return quad;
    }

    const float itemW = layout.itemWidthInPixels;
    const float itemH = layout.itemHeightInPixels;
    const float texW = layout.textureWidth;
    const float texH = layout.textureHeight;
    // Half a texel is left out at each edge so that neighbours never bleed in.
    const float left = (2.0f * static_cast<float>(column) * itemW + 1.0f) / (2.0f * texW);
    // Two half texels come off the width: with 16-pixel items in a 128-pixel texture, column 2
    // runs from 32.5/128 to 47.5/128.
    const float right = left + (2.0f * itemW - 2.0f) / (2.0f * texW);
    const float top = (2.0f * static_cast<float>(row) * itemH + 1.0f) / (2.0f * texH);
    const float bottom = top + (2.0f * itemH - 2.0f) / (2.0f * texH);

    quad.tl.texCoords = sgTex2F{left, top};
    quad.tr.texCoords = sgTex2F{right, top};
    quad.bl.texCoords = sgTex2F{left, bottom};
    quad.br.texCoords = sgTex2F{right, bottom};

    const float x1 = static_cast<float>(index + 1) * layout.itemWidth;
    // The smaller texture coordinate, top, belongs to the vertices at itemHeight, because y grows
    // upwards here while texture rows are counted downwards.
    quad.bl.vertices = sgVertex3F{x0, 0.0f, 0.0f};
    quad.br.vertices = sgVertex3F{x1, 0.0f, 0.0f};
    quad.tl.vertices = sgVertex3F{x0, layout.itemHeight, 0.0f};
    quad.tr.vertices = sgVertex3F{x1, layout.itemHeight, 0.0f};
    return quad;
}

}  // namespace sg
