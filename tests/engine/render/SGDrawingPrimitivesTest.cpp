/*
 * Checks the drawing primitives in two ways: their colour and point-size state without a window,
 * and the pixels and uniforms they leave behind in a GL test window. That state is process-wide,
 * so both fixtures reset it before and after a test and purge the director at the end. The GL
 * tests draw through the director's 2D projection, and its draw count shows whether a draw call
 * was made.
 */
#include <gtest/gtest.h>

#include <array>

#include "director/SGDirector.h"
#include "platform/SGGL.h"
#include "render/SGDrawingPrimitives.h"
#include "render/SGGLProgram.h"
#include "render/SGShaderCache.h"
#include "render/kmGLMatrixStack.h"
#include "support/SGTestGLContext.h"

using namespace sg;

namespace {

// The primitives keep process-wide state: each test starts from the defaults.
void resetPrimitives()
{
    sgDrawFree();
    sgDrawColor4B(255, 255, 255, 255);
    SGDirector::sharedDirector()->setContentScaleFactor(1.0f);
    // The scale factor goes back to 1 first, because the size read back depends on it.
    sgPointSize(1.0f);
}

class DrawingPrimitivesTest : public ::testing::Test {
protected:
    void SetUp() override { resetPrimitives(); }
    void TearDown() override
    {
        resetPrimitives();
        SGDirector::sharedDirector()->purgeDirector();
    }
};

using sgtest::Pixel;
using sgtest::readPixel;

// Draws into the shared test window through the director with a 2D
// projection, one window pixel a point. Pixel centres lie at .5.
class DrawingPrimitivesGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come first: if it leaves SetUp, director is still null, and TearDown then returns
        // before it makes any GL call.
        SG_REQUIRE_GL_CONTEXT();
        resetPrimitives();
        director = SGDirector::sharedDirector();
        sgtest::attachTestView2D(director);
        // The engine's own view turns this on; the test view does not.
        glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
        glDisable(GL_BLEND);
    }
    void TearDown() override
    {
        if (director == nullptr) {
            return;
        }
        // Read before the clean-up, so that an error from the test's own draws is not mixed up
        // with one from the calls below.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
        resetPrimitives();
        director->setOpenGLView(nullptr);
        director->purgeDirector();
        // resetPrimitives has already run sgDrawFree, so the next draw looks its program up again
        // and does not use one from the purged cache.
        SGShaderCache::purgeSharedShaderCache();
        kmGLFreeAll();
    }

    SGDirector* director = nullptr;
};

const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};

}  // namespace

TEST_F(DrawingPrimitivesTest, ColourAndPointSizeAreKept)
{
    EXPECT_EQ(sgDrawCurrentColor(), sgc4f(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(sgDrawCurrentPointSize(), 1.0f);

    struct ColourRow {
        uint8_t r, g, b, a;
        sgColor4F expected;
    };
    // Each byte is divided by 255: 51 gives 0.2, 102 gives 0.4 and 128 about 0.502.
    const ColourRow colours[] = {
        {255, 0, 0, 128, {1, 0, 0, 128 / 255.0f}},
        {0, 51, 102, 255, {0, 0.2f, 0.4f, 1}},
        {0, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const ColourRow& row : colours) {
        sgDrawColor4B(row.r, row.g, row.b, row.a);
        const sgColor4F c = sgDrawCurrentColor();
        EXPECT_FLOAT_EQ(c.r, row.expected.r);
        EXPECT_FLOAT_EQ(c.g, row.expected.g);
        EXPECT_FLOAT_EQ(c.b, row.expected.b);
        EXPECT_FLOAT_EQ(c.a, row.expected.a);
    }

    struct SizeRow {
        float scale;
        float size;
        float expected;
    };
    const SizeRow sizes[] = {{1, 3, 3}, {2, 3, 6}, {1.5f, 4, 6}};
    for (const SizeRow& row : sizes) {
        // The scale is set before the size, and the size read back is their product: 1.5 x 4 = 6.
        SGDirector::sharedDirector()->setContentScaleFactor(row.scale);
        sgPointSize(row.size);
        EXPECT_FLOAT_EQ(sgDrawCurrentPointSize(), row.expected) << "scale " << row.scale;
    }
}

TEST_F(DrawingPrimitivesTest, HeadlessDrawsMakeNoDrawCalls)
{
    SGDirector* director = SGDirector::sharedDirector();
    // The unchanged draw count proves something about headless drawing only if the director really
    // has no view.
    ASSERT_EQ(director->getOpenGLView(), nullptr);
    const unsigned long before = director->getDrawCount();
    const SGPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    sgDrawPoint(SGPoint(1, 1));
    sgDrawLine(SGPoint(0, 0), SGPoint(5, 5));
    sgDrawPoly(square, 4, true);
    sgDrawPoly(square, 4, false);
    EXPECT_EQ(director->getDrawCount(), before);
    sgDrawFree();
}

TEST_F(DrawingPrimitivesGLTest, LineIsDrawnInTheColourAtItsPixels)
{
    sgDrawColor4B(255, 0, 0, 255);
    const unsigned long before = director->getDrawCount();
    // Half coordinates run the line through pixel centres, so row 50 alone is lit. The probes at
    // 11 and 199 stay one pixel inside the ends, which leaves open whether the end pixels
    // themselves are drawn.
    sgDrawLine(SGPoint(10.5f, 50.5f), SGPoint(200.5f, 50.5f));
    EXPECT_EQ(director->getDrawCount(), before + 1);

    struct Row {
        int x, y;
        Pixel expected;
    };
    const Row rows[] = {
        {11, 50, kRed}, {100, 50, kRed}, {199, 50, kRed},
        {100, 49, kBlack}, {100, 51, kBlack},  // one pixel wide
        {5, 50, kBlack}, {220, 50, kBlack},    // not past its ends
    };
    for (const Row& row : rows) {
        EXPECT_EQ(readPixel(row.x, row.y), row.expected) << row.x << "," << row.y;
    }
}

TEST_F(DrawingPrimitivesGLTest, OpenPolygonLeavesTheClosingSideOut)
{
    const SGPoint square[] = {{20.5f, 20.5f}, {120.5f, 20.5f}, {120.5f, 120.5f}, {20.5f, 120.5f}};
    sgDrawColor4B(0, 255, 0, 255);
    // Four points give three sides here; the one from the last point back to the first, along x =
    // 20, stays black.
    sgDrawPoly(square, 4, false);
    const Pixel green{0, 255, 0, 255};
    EXPECT_EQ(readPixel(70, 20), green);   // bottom
    EXPECT_EQ(readPixel(120, 70), green);  // right
    EXPECT_EQ(readPixel(70, 120), green);  // top
    EXPECT_EQ(readPixel(20, 70), kBlack);  // the closing side
    EXPECT_EQ(readPixel(70, 70), kBlack);  // an outline, not filled

    sgDrawColor4B(0, 0, 255, 255);
    const unsigned long before = director->getDrawCount();
    // Goes over the same square in another colour. All four sides take a single draw call, and
    // blue along the top shows that the earlier sides are drawn again too.
    sgDrawPoly(square, 4, true);
    EXPECT_EQ(director->getDrawCount(), before + 1);
    const Pixel blue{0, 0, 255, 255};
    EXPECT_EQ(readPixel(20, 70), blue);
    EXPECT_EQ(readPixel(70, 120), blue);
    EXPECT_EQ(readPixel(70, 70), kBlack);
}

TEST_F(DrawingPrimitivesGLTest, PointsTakeThePointSizeAndTheColourSentHasAlpha)
{
    sgDrawColor4B(255, 0, 0, 255);
    sgDrawPoint(SGPoint(300.5f, 200.5f));
    EXPECT_EQ(readPixel(300, 200), kRed);
    EXPECT_EQ(readPixel(302, 200), kBlack);

    // A point of 5 pixels centred on 400.5 reaches from 398 to 403, so pixels 398 to 402 are red:
    // 402,202 is a corner of it and 404 lies outside.
    sgPointSize(5.0f);
    sgDrawPoint(SGPoint(400.5f, 200.5f));
    EXPECT_EQ(readPixel(400, 200), kRed);
    EXPECT_EQ(readPixel(402, 202), kRed);
    EXPECT_EQ(readPixel(404, 200), kBlack);

    sgDrawColor4B(255, 0, 0, 128);
    sgDrawPoint(SGPoint(10.5f, 10.5f));
    // A program's uniforms keep their last values, so they show what the draw above sent: the
    // alpha of 128 / 255, and the size of 5 still in force from before.
    SGGLProgram* program = SGShaderCache::sharedShaderCache()->programForKey(kSGShader_Position_uColor);
    ASSERT_NE(program, nullptr);
    GLfloat sent[4] = {};
    glGetUniformfv(program->getProgram(), program->getUniformLocationForName("u_color"), sent);
    EXPECT_FLOAT_EQ(sent[0], 1.0f);
    EXPECT_FLOAT_EQ(sent[1], 0.0f);
    EXPECT_FLOAT_EQ(sent[3], 128 / 255.0f);
    GLfloat size = 0;
    glGetUniformfv(program->getProgram(), program->getUniformLocationForName("u_pointSize"), &size);
    EXPECT_FLOAT_EQ(size, 5.0f);
}

TEST_F(DrawingPrimitivesGLTest, DrawingWorksAgainAfterFree)
{
    sgDrawColor4B(255, 0, 0, 255);
    sgDrawLine(SGPoint(10.5f, 30.5f), SGPoint(60.5f, 30.5f));
    sgDrawFree();
    sgDrawFree();  // twice is harmless
    const unsigned long before = director->getDrawCount();
    sgDrawLine(SGPoint(10.5f, 40.5f), SGPoint(60.5f, 40.5f));
    EXPECT_EQ(director->getDrawCount(), before + 1);
    EXPECT_EQ(readPixel(30, 40), kRed);

    // A shader cache rebuilt in between hands out a new program; the next
    // draw after a free picks that one up.
    sgDrawFree();
    SGShaderCache::purgeSharedShaderCache();
    sgDrawColor4B(0, 255, 0, 255);
    // Row 60 has not been drawn on before, so a green pixel there can only come from this draw,
    // made after the cache was rebuilt.
    sgDrawLine(SGPoint(10.5f, 60.5f), SGPoint(60.5f, 60.5f));
    EXPECT_EQ(readPixel(30, 60), (Pixel{0, 255, 0, 255}));
}
