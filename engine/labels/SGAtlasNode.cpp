/*
 * Sets up and draws a node whose quads come from one texture atlas, tinted by a colour uniform.
 * Initialising measures the item grid, builds the atlas, then takes blending and colour
 * premultiplication from the texture's alpha. Colour and opacity changes both end in setColor,
 * which keeps the colour as given next to the one shown, and draw hands the displayed values to
 * the shader. The shader program is loaded at initialisation when a GL context exists, otherwise
 * at the first draw that has one.
 */
#include "labels/SGAtlasNode.h"

#include <algorithm>

#include "base/SGMacros.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "platform/SGGL.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"

namespace sg {

namespace {

}  // namespace

SGAtlasNode* SGAtlasNode::create(SGTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                                 unsigned int itemsToRender)
{
    auto* node = new SGAtlasNode();
    if (!node->initWithTexture(texture, itemWidth, itemHeight, itemsToRender)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

SGAtlasNode::~SGAtlasNode()
{
    SG_SAFE_RELEASE(m_textureAtlas);
}

bool SGAtlasNode::initWithTexture(SGTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                                  unsigned int itemsToRender)
{
    if (texture == nullptr) {
        SGLog("SGAtlasNode: no texture to cut items from");
        return false;
    }
    if (itemWidth == 0 || itemHeight == 0) {
        SGLog("SGAtlasNode: items of %u x %u cannot be laid out", itemWidth, itemHeight);
        return false;
    }
    // The grid is measured first: a texture narrower than one item has no
    // column to map characters into.
    const SGSize size = m_ignoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    const float columns = size.width / static_cast<float>(itemWidth);
    const float rows = size.height / static_cast<float>(itemHeight);
    // The negated test also refuses a NaN width. A texture 100 wide with items of 32 gives 3.125
    // columns and passes; one 20 wide gives 0.625 and is refused.
    if (!(columns >= 1.0f)) {
        SGLog("SGAtlasNode: texture %.0f wide is narrower than one item of %u", static_cast<double>(size.width),
              itemWidth);
        return false;
    }

    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_colorUnmodified = sgc3(255, 255, 255);
    m_isOpacityModifyRGB = true;
    m_blendFunc = kSGBlendFuncPremultiplied;

    auto* atlas = new SGTextureAtlas();
    if (!atlas->initWithTexture(texture, itemsToRender)) {
        SGLog("SGAtlasNode: no texture atlas for %u items", itemsToRender);
        atlas->release();
        return false;
    }
    setTextureAtlas(atlas);
    // setTextureAtlas has taken its own reference, so the one from new is given up and the node is
    // left as the holder.
    atlas->release();

    // Both calls reach the texture through the atlas, so they have to come after it is set; before
    // that getTexture gives null and they change nothing.
    updateBlendFunc();
    updateOpacityModifyRGB();

    // Fractions are cut off: a 100 x 70 texture with 32 x 32 items has 3 items per row and 2 per
    // column. A texture lower than one item is accepted with 0 per column.
    m_itemsPerColumn = static_cast<uint32_t>(std::max(rows, 0.0f));
    m_itemsPerRow = static_cast<uint32_t>(columns);
    m_quadsToDraw = itemsToRender;

    if (sgHasGLContext()) {
        loadShaderProgram();
    }
    return true;
}

// When the cache has no program this returns false and leaves the node as it was, so draw skips
// that frame and tries again at the next.
bool SGAtlasNode::loadShaderProgram()
{
    SGGLProgram* program = SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTexture_uColor);
    if (program == nullptr) {
        return false;
    }
    setShaderProgram(program);
    m_uniformColor = program->getUniformLocationForName("u_color");
    return true;
}

void SGAtlasNode::updateAtlasValues()
{
}

void SGAtlasNode::setTextureAtlas(SGTextureAtlas* textureAtlas)
{
    // Retaining first keeps the atlas alive when the one already held is set again.
    SG_SAFE_RETAIN(textureAtlas);
    SG_SAFE_RELEASE(m_textureAtlas);
    m_textureAtlas = textureAtlas;
}

void SGAtlasNode::draw()
{
    // Headless (no view, so no context): nothing can be drawn.
    if (!sgHasGLContext() || m_textureAtlas == nullptr) {
        return;
    }
    // A node made before the view was attached takes its program now.
    if (m_shaderProgram == nullptr && !loadShaderProgram()) {
        return;
    }
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();
    sgGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    // Bytes become shader values from 0 to 1, so an opacity of 128 is passed as about 0.5.
    const GLfloat color[4] = {m_rgba.displayedColor.r / 255.0f, m_rgba.displayedColor.g / 255.0f, m_rgba.displayedColor.b / 255.0f,
                              m_rgba.displayedOpacity / 255.0f};
    m_shaderProgram->setUniformLocationWith4fv(m_uniformColor, color, 1);
    // More quads than the atlas holds would read past its buffers.
    m_textureAtlas->drawNumberOfQuads(std::min(m_quadsToDraw, m_textureAtlas->getCapacity()), 0);
}

// With opacity modifying RGB, a red of 200 at opacity 128 is shown as 200 * 128 / 255 = 100,
// fraction dropped. The scaling starts from the colour as given, never from an already scaled one,
// so repeated opacity changes do not darken it step by step.
void SGAtlasNode::setColor(const sgColor3B& color)
{
    m_colorUnmodified = color;
    sgColor3B shown = color;
    if (m_isOpacityModifyRGB) {
        shown.r = static_cast<uint8_t>(color.r * m_rgba.displayedOpacity / 255);
        shown.g = static_cast<uint8_t>(color.g * m_rgba.displayedOpacity / 255);
        shown.b = static_cast<uint8_t>(color.b * m_rgba.displayedOpacity / 255);
    }
    SGNodeRGBA::setColor(shown);
}

const sgColor3B& SGAtlasNode::getColor()
{
    if (m_isOpacityModifyRGB) {
        return m_colorUnmodified;
    }
    return SGNodeRGBA::getColor();
}

void SGAtlasNode::setOpacity(uint8_t opacity)
{
    // The base class takes the opacity first because setColor scales by the displayed opacity; the
    // other way round the colour would be scaled by the old one.
    SGNodeRGBA::setOpacity(opacity);
    // The premultiplied colour follows the new opacity.
    if (m_isOpacityModifyRGB) {
        setColor(m_colorUnmodified);
    }
}

void SGAtlasNode::setOpacityModifyRGB(bool value)
{
    // Read before the flag changes, since the flag decides which colour getColor returns. Setting
    // it again afterwards applies or removes the scaling under the new value.
    const sgColor3B oldColor = getColor();
    m_isOpacityModifyRGB = value;
    setColor(oldColor);
}

bool SGAtlasNode::isOpacityModifyRGB()
{
    return m_isOpacityModifyRGB;
}

void SGAtlasNode::updateBlendFunc()
{
    SGTexture2D* texture = getTexture();
    if (texture != nullptr && !texture->hasPremultipliedAlpha()) {
        m_blendFunc = kSGBlendFuncNonPremultiplied;
    }
}

void SGAtlasNode::updateOpacityModifyRGB()
{
    SGTexture2D* texture = getTexture();
    if (texture != nullptr) {
        m_isOpacityModifyRGB = texture->hasPremultipliedAlpha();
    }
}

void SGAtlasNode::setBlendFunc(sgBlendFunc blendFunc)
{
    m_blendFunc = blendFunc;
}

sgBlendFunc SGAtlasNode::getBlendFunc()
{
    return m_blendFunc;
}

SGTexture2D* SGAtlasNode::getTexture()
{
    return m_textureAtlas != nullptr ? m_textureAtlas->getTexture() : nullptr;
}

void SGAtlasNode::setTexture(SGTexture2D* texture)
{
    // The texture is kept by the atlas alone, so without an atlas there is nowhere to put it and
    // the call has no effect.
    if (m_textureAtlas == nullptr) {
        return;
    }
    m_textureAtlas->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

}  // namespace sg
