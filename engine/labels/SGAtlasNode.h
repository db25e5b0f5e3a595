#pragma once

#include <cstdint>

#include "nodes/SGNodeRGBA.h"
#include "render/SGTypes.h"
#include "sprites/SGTextureProtocol.h"

namespace sg {

class SGTexture2D;
class SGTextureAtlas;

// Draws a row of equally sized items cut from a texture laid out as a grid
// (a character map), all with one draw call of its texture atlas. The
// texture is multiplied by the node's displayed colour and opacity in the
// shader. Subclasses fill the atlas's quads in updateAtlasValues.
class SGAtlasNode : public SGNodeRGBA, public SGTextureProtocol {
public:
    // Autoreleased; null when initWithTexture refuses.
    static SGAtlasNode* create(SGTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                               unsigned int itemsToRender);

    SGAtlasNode() = default;
    ~SGAtlasNode() override;
    SGAtlasNode(const SGAtlasNode&) = delete;
    SGAtlasNode& operator=(const SGAtlasNode&) = delete;

    void draw() override;

    virtual SGTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    virtual void setTextureAtlas(SGTextureAtlas* textureAtlas);
    virtual unsigned int getQuadsToDraw() const { return m_quadsToDraw; }
    virtual void setQuadsToDraw(unsigned int quadsToDraw) { m_quadsToDraw = quadsToDraw; }
    virtual void updateAtlasValues();

    // SGRGBAProtocol: with opacity modifying RGB, the colour node holds the
    // colour premultiplied by the displayed opacity and getColor gives back
    // the colour as it was set.
    void setColor(const sgColor3B& color) override;
    const sgColor3B& getColor() override;
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    // SGTextureProtocol
    void setBlendFunc(sgBlendFunc blendFunc) override;
    sgBlendFunc getBlendFunc() override;
    SGTexture2D* getTexture() override;
    void setTexture(SGTexture2D* texture) override;

    // Items of itemWidth x itemHeight points, itemsToRender quads to begin
    // with. Refused (false, with a log line) for no texture, an item of zero
    // size, a texture narrower than one item, or when no atlas can be made.
    bool initWithTexture(SGTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                         unsigned int itemsToRender);
    // Item sizes taken as pixels rather than points; set it before
    // initialising, since the grid is measured then.
    void setIgnoreContentScaleFactor(bool ignore) { m_ignoreContentScaleFactor = ignore; }
    bool isIgnoreContentScaleFactor() const { return m_ignoreContentScaleFactor; }

    unsigned int getItemsPerRow() const { return m_itemsPerRow; }
    unsigned int getItemsPerColumn() const { return m_itemsPerColumn; }
    unsigned int getItemWidth() const { return m_itemWidth; }
    unsigned int getItemHeight() const { return m_itemHeight; }
    int32_t getUniformColor() const { return m_uniformColor; }

protected:
    // Blending and opacity premultiplication follow the texture's alpha.
    void updateBlendFunc();
    void updateOpacityModifyRGB();
    // The program and its colour uniform; only with a GL context.
    bool loadShaderProgram();

    uint32_t m_itemsPerRow = 0;
    uint32_t m_itemsPerColumn = 0;
    uint32_t m_itemWidth = 0;
    uint32_t m_itemHeight = 0;
    sgColor3B m_colorUnmodified{0, 0, 0};
    SGTextureAtlas* m_textureAtlas = nullptr;  // retained
    bool m_isOpacityModifyRGB = false;
    sgBlendFunc m_blendFunc{0, 0};
    uint32_t m_quadsToDraw = 0;
    int32_t m_uniformColor = 0;
    bool m_ignoreContentScaleFactor = false;
};

}  // namespace sg
