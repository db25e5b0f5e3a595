/*
 * Checks the colour layer's four vertices and vertex colours, how opacity and colour cascade from
 * a parent, and the pixels that blending leaves. Most tests run on the headless director, where no
 * shader program exists, so they read the layer's arrays instead of the screen. The last test
 * installs a real GL view and draws. A node keeps its own colour and opacity apart from the
 * displayed ones, which include the parent's share, and the vertex colours follow the displayed
 * values.
 */
#include <gtest/gtest.h>

#include "LayersTestSupport.h"
#include "support/SGTestGLContext.h"
#include "platform/SGGL.h"
#include "render/SGShaderCache.h"
#include "render/kmGLMatrixStack.h"
#include "nodes/SGLayerColor.h"
#include "nodes/SGLayerRGBA.h"
#include "nodes/SGNodeRGBA.h"
#include "nodes/SGScene.h"

using namespace sg;
using namespace sg::layerstest;

namespace {

using LayerColorTest = DirectorFixture;

void expectVertices(SGLayerColor* layer, float w, float h)
{
    // Corner order is lower left, lower right, upper left, upper right, which lets a triangle
    // strip cover the rectangle.
    const sgVertex2F* v = layer->getSquareVertices();
    EXPECT_EQ(v[0], (sgVertex2F{0, 0}));
    EXPECT_EQ(v[1], (sgVertex2F{w, 0}));
    EXPECT_EQ(v[2], (sgVertex2F{0, h}));
    EXPECT_EQ(v[3], (sgVertex2F{w, h}));
}

void expectVertexColours(SGLayerColor* layer, sgColor4F expected)
{
    // The four corners share one colour, with channels scaled from 0..255 to 0..1.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const sgColor4F c = layer->getSquareColors()[i];
        EXPECT_FLOAT_EQ(c.r, expected.r);
        EXPECT_FLOAT_EQ(c.g, expected.g);
        EXPECT_FLOAT_EQ(c.b, expected.b);
        EXPECT_FLOAT_EQ(c.a, expected.a);
    }
}

}  // namespace

TEST_F(LayerColorTest, CreatedWithAColourCoversTheWindow)
{
    SGLayerColor* layer = SGLayerColor::create(sgc4(255, 0, 0, 128));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getColor(), sgc3(255, 0, 0));
    EXPECT_EQ(layer->getDisplayedColor(), sgc3(255, 0, 0));
    EXPECT_EQ(layer->getOpacity(), 128);
    EXPECT_EQ(layer->getDisplayedOpacity(), 128);
    EXPECT_EQ(layer->getBlendFunc(), kSGBlendFuncNonPremultiplied);
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 1600);
    expectVertices(layer, 1600, 900);
    // Red stays at 1 rather than being scaled by alpha, which matches the non-premultiplied blend
    // checked above.
    expectVertexColours(layer, {1, 0, 0, 128 / 255.0f});
    // No GL view, so no program: nothing to compile shaders with.
    EXPECT_EQ(layer->getShaderProgram(), nullptr);
}

TEST_F(LayerColorTest, InitialisersAndTheirDefaults)
{
    SGLayerColor* plain = SGLayerColor::create();
    EXPECT_EQ(plain->getOpacity(), 0);
    EXPECT_EQ(plain->getColor(), sgc3(0, 0, 0));
    EXPECT_EQ(plain->getBlendFunc(), kSGBlendFuncNonPremultiplied);
    expectVertices(plain, 1600, 900);

    // Here the content size comes from the arguments instead of the window.
    SGLayerColor* sized = SGLayerColor::create(sgc4(0, 255, 0, 255), 300, 200);
    expectVertices(sized, 300, 200);
    expectVertexColours(sized, {0, 1, 0, 1});

    // Before any initialiser the blend is for premultiplied alpha.
    SGLayerColor* bare = new SGLayerColor();
    EXPECT_EQ(bare->getBlendFunc(), kSGBlendFuncPremultiplied);
    bare->release();
}

TEST_F(LayerColorTest, VerticesAndColoursFollowLaterChanges)
{
    SGLayerColor* layer = SGLayerColor::create(sgc4(255, 0, 0, 128));
    layer->setContentSize(SGSize(100, 50));
    expectVertices(layer, 100, 50);
    // The anchor in points is recomputed with the size: 0.5 * 100 = 50.
    EXPECT_FLOAT_EQ(layer->getAnchorPointInPoints().x, 50);

    layer->setColor(sgc3(0, 51, 255));
    // 51 / 255 = 0.2. Setting the colour leaves the alpha at 128 / 255.
    expectVertexColours(layer, {0, 0.2f, 1, 128 / 255.0f});
    layer->setOpacity(255);
    expectVertexColours(layer, {0, 0.2f, 1, 1});

    layer->setBlendFunc(kSGBlendFuncPremultiplied);
    EXPECT_EQ(layer->getBlendFunc(), kSGBlendFuncPremultiplied);
}

TEST_F(LayerColorTest, CascadingParentFadesTheDrawnColour)
{
    SGLayerRGBA* panel = SGLayerRGBA::create();
    panel->setCascadeOpacityEnabled(true);
    panel->setCascadeColorEnabled(true);
    SGLayerColor* layer = SGLayerColor::create(sgc4(255, 255, 255, 255));
    panel->addChild(layer);

    panel->setOpacity(128);
    // The layer's own opacity stays at 255; only the displayed one drops, to 255 * 128 / 255 =
    // 128.
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_EQ(layer->getDisplayedOpacity(), 128);
    panel->setColor(sgc3(255, 0, 255));
    EXPECT_EQ(layer->getDisplayedColor(), sgc3(255, 0, 255));
    expectVertexColours(layer, {1, 0, 1, 128 / 255.0f});
}

TEST_F(LayerColorTest, LayerRGBACascadesLikeAColourNode)
{
    SGLayerRGBA* parent = SGLayerRGBA::create();
    parent->setCascadeOpacityEnabled(true);
    SGNodeRGBA* child = SGNodeRGBA::create();
    child->setOpacity(100);
    // This child is attached before the parent fades, so the new opacity has to be pushed down to
    // it. The layer child further on is attached afterwards and has to look the parent's value up.
    parent->addChild(child);

    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 50);  // 100 * 128 / 255, truncated

    // A layer child with its own cascading takes its parent's displayed value.
    SGLayerRGBA* layerChild = SGLayerRGBA::create();
    layerChild->setCascadeOpacityEnabled(true);
    parent->addChild(layerChild);
    layerChild->setOpacity(200);
    // 200 * 128 / 255 = 100.4, truncated to 100.
    EXPECT_EQ(layerChild->getDisplayedOpacity(), 100);

    // Without cascading the parent's colour stays its own.
    parent->setColor(sgc3(10, 20, 30));
    EXPECT_EQ(child->getDisplayedColor(), sgc3(255, 255, 255));
}

TEST_F(LayerColorTest, HeadlessFramesDrawNothing)
{
    SGScene* scene = SGScene::create();
    scene->addChild(SGLayerColor::create(sgc4(0, 0, 0, 255)));
    director->runWithScene(scene);
    const unsigned long drawsBefore = director->getDrawCount();
    frame();
    frame();
    EXPECT_EQ(director->getDrawCount(), drawsBefore);
}

// Two layers drawn through the director's view: an opaque red left half under
// a half-transparent blue veil over the whole window.
TEST(LayerColorGLTest, DrawsBlendedRectangles)
{
    SG_REQUIRE_GL_CONTEXT();
    SGDirector* director = SGDirector::sharedDirector();
    // The view has to be in place before the layers are created, since a layer made without one
    // gets no shader program.
    director->setOpenGLView(new sgtest::SGTestGLView(sgtest::SGTestGLContext::shared()));
    director->setProjection(kSGDirectorProjection2D);
    const SGSize win = director->getWinSize();

    SGScene* scene = SGScene::create();
    SGLayerColor* red = SGLayerColor::create(sgc4(255, 0, 0, 255), win.width / 2, win.height);
    SGLayerColor* veil = SGLayerColor::create(sgc4(0, 0, 255, 128));
    ASSERT_NE(veil->getShaderProgram(), nullptr);
    // The red layer is added first, so the veil is drawn over it.
    scene->addChild(red);
    scene->addChild(veil);

    // An opaque black background makes the right half show the veil's contribution alone.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const unsigned long drawsBefore = director->getDrawCount();
    kmGLPushMatrix();
    scene->visit();
    kmGLPopMatrix();
    // One draw call for each of the two layers.
    EXPECT_EQ(director->getDrawCount(), drawsBefore + 2);

    GLubyte left[4] = {};
    GLubyte right[4] = {};
    // Both samples are at mid-height: a quarter across lies under both layers, three quarters
    // across under the veil alone.
    glReadPixels(static_cast<GLint>(win.width / 4), static_cast<GLint>(win.height / 2), 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, left);
    glReadPixels(static_cast<GLint>(win.width * 3 / 4), static_cast<GLint>(win.height / 2), 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, right);
    // Source alpha blending: 255 * (1 - 128/255) of red stays, 128 of blue comes.
    EXPECT_NEAR(left[0], 127, 1);
    EXPECT_NEAR(left[2], 128, 1);
    EXPECT_EQ(right[0], 0);
    EXPECT_NEAR(right[2], 128, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // There is no fixture to clean up here, so the shared director, shader cache and matrix stack
    // are reset by hand for the tests that follow.
    director->setOpenGLView(nullptr);  // deletes the view
    director->purgeDirector();
    SGShaderCache::purgeSharedShaderCache();
    kmGLFreeAll();
}
