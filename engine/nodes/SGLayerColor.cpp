/*
 * Draws a rectangle filled with one colour, as a strip of four vertices. Size changes write the
 * corner positions and colour or opacity changes write the vertex colours, so draw only hands over
 * two ready arrays. Each colour override lets SGLayerRGBA update m_rgba first and then copies the
 * result through updateColor. The shader program is fetched during initialisation if a GL context
 * exists, otherwise on the first draw that has one.
 */
#include "nodes/SGLayerColor.h"

#include "director/SGDirector.h"
#include "platform/SGGL.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGShaderCache.h"

namespace sg {

namespace {

constexpr const char* kPositionColorProgram = "ShaderPositionColor";

}  // namespace

SGLayerColor::SGLayerColor() = default;

SGLayerColor::~SGLayerColor() = default;

SGLayerColor* SGLayerColor::create()
{
    auto* layer = new SGLayerColor();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SGLayerColor* SGLayerColor::create(const sgColor4B& color)
{
    auto* layer = new SGLayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SGLayerColor* SGLayerColor::create(const sgColor4B& color, float width, float height)
{
    auto* layer = new SGLayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SGLayerColor::init()
{
    const SGSize winSize = SGDirector::sharedDirector()->getWinSize();
    // A layer made without a colour is transparent black and fills the window.
    return initWithColor(sgc4(0, 0, 0, 0), winSize.width, winSize.height);
}

bool SGLayerColor::initWithColor(const sgColor4B& color)
{
    const SGSize winSize = SGDirector::sharedDirector()->getWinSize();
    initWithColor(color, winSize.width, winSize.height);
    return true;
}

// The other initialisers end up here. The base is called as SGLayer::init because a plain init()
// would resolve to this class's own, which calls this method again without end.
bool SGLayerColor::initWithColor(const sgColor4B& color, float width, float height)
{
    if (!SGLayer::init()) {
        return true;
    }
    // The vertex colours are not multiplied by their alpha, so the blend function has to be the
    // non-premultiplied one.
    m_blendFunc = kSGBlendFuncNonPremultiplied;
    m_rgba.displayedColor = m_rgba.realColor = sgc3(color.r, color.g, color.b);
    m_rgba.displayedOpacity = m_rgba.realOpacity = color.a;
    // Zeroing must come before setContentSize, which writes only the coordinates that depend on
    // the size and relies on the rest being 0.
    for (sgVertex2F& vertex : m_squareVertices) {
        vertex = sgVertex2F{0.0f, 0.0f};
    }
    updateColor();
    setContentSize(SGSize(width, height));
    if (sgHasGLContext()) {
        setShaderProgram(SGShaderCache::sharedShaderCache()->programForKey(kPositionColorProgram));
    }
    return true;
}

void SGLayerColor::setContentSize(const SGSize& size)
{
    // The corners run bottom left, bottom right, top left, top right, the order a triangle strip
    // needs. A size of 200 by 100 gives (0, 0), (200, 0), (0, 100), (200, 100), and the strip
    // covers the rectangle with triangles 0-1-2 and 1-2-3.
    m_squareVertices[1].x = size.width;
    m_squareVertices[2].y = size.height;
    m_squareVertices[3] = sgVertex2F{size.width, size.height};
    SGLayerRGBA::setContentSize(size);
}

void SGLayerColor::updateColor()
{
    // Uses the displayed values, not the real ones, so colour and opacity cascaded from a parent
    // are included. Bytes are scaled to 0..1: colour (255, 51, 0) with opacity 128 becomes (1.0,
    // 0.2, 0.0, 0.502). All four vertices get the same value, which gives a flat fill.
    const sgColor4F color{m_rgba.displayedColor.r / 255.0f, m_rgba.displayedColor.g / 255.0f, m_rgba.displayedColor.b / 255.0f,
                          m_rgba.displayedOpacity / 255.0f};
    for (sgColor4F& vertexColor : m_squareColors) {
        vertexColor = color;
    }
}

void SGLayerColor::setColor(const sgColor3B& color)
{
    SGLayerRGBA::setColor(color);
    updateColor();
}

void SGLayerColor::setOpacity(uint8_t opacity)
{
    SGLayerRGBA::setOpacity(opacity);
    updateColor();
}

void SGLayerColor::updateDisplayedColor(const sgColor3B& parentColor)
{
    SGLayerRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void SGLayerColor::updateDisplayedOpacity(uint8_t parentOpacity)
{
    SGLayerRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void SGLayerColor::setBlendFunc(sgBlendFunc blendFunc)
{
    m_blendFunc = blendFunc;
}

sgBlendFunc SGLayerColor::getBlendFunc()
{
    return m_blendFunc;
}

void SGLayerColor::draw()
{
    // Headless (no view, so no context): nothing can be drawn.
    if (!sgHasGLContext()) {
        return;
    }
    // A layer made before the view was attached takes its program now.
    if (m_shaderProgram == nullptr) {
        setShaderProgram(SGShaderCache::sharedShaderCache()->programForKey(kPositionColorProgram));
        // If the cache has no program yet, this frame is skipped and the next draw asks again.
        if (m_shaderProgram == nullptr) {
            return;
        }
    }
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();

    sgGLEnableVertexAttribs(kSGVertexAttribFlag_Position | kSGVertexAttribFlag_Color);
    // The arrays are read from this object's memory, tightly packed. That requires no buffer to be
    // bound to GL_ARRAY_BUFFER, since GL would then take the pointers as offsets into it.
    glVertexAttribPointer(kSGVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_squareVertices);
    glVertexAttribPointer(kSGVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_squareColors);

    sgGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    SGDirector::sharedDirector()->incrementDrawCount();
}

}  // namespace sg
