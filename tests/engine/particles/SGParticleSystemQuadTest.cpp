/*
 * Checks the data a particle system builds for its squares (corners, byte colours, texture
 * coordinates, 16-bit indices) and, with a GL context, the pixels that come out. The tests at the
 * top run without a view and read getQuads() and getIndices() straight after a setter, an update
 * or a direct updateQuadWithParticle() call. Those at the end use ParticleQuadGLTest, draw with
 * visit() and read single pixels back. Both kinds share the director, whose draw count keeps
 * running, so draws are compared with a count taken just before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ParticlesTestSupport.h"
#include "base/SGAutoreleasePool.h"
#include "nodes/SGScene.h"
#include "particles/SGParticleSystemQuad.h"
#include "platform/SGGL.h"
#include "render/SGGLStateCache.h"
#include "render/SGShaderCache.h"
#include "render/kmGLMatrixStack.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestGLFixture.h"

using namespace sg;
using namespace sg::particlestest;

namespace {

using ParticleQuadTest = ParticleFixture;

// Fields not set here stay zero, the particle's own position included: the tests pass the place of
// the square to updateQuadWithParticle() as its second argument instead.
tCCParticle particleAt(float size, float rotation, sgColor4F color)
{
    tCCParticle particle{};
    particle.size = size;
    particle.rotation = rotation;
    particle.color = color;
    return particle;
}

// The tolerance of 0.01 suits expected corners written with two decimals, such as 92.93 for
// 92.9289. The squares are flat, so z must be exactly 0.
void expectVertex(const sgV3F_C4B_T2F& vertex, float x, float y)
{
    EXPECT_NEAR(vertex.vertices.x, x, 0.01f);
    EXPECT_NEAR(vertex.vertices.y, y, 0.01f);
    EXPECT_EQ(vertex.vertices.z, 0.0f);
}

// Ties each edge value to the two corners that share it, so a swapped or mirrored corner shows up.
// The callers pass the smaller v as top: v grows downwards over the square.
void expectTexCoords(const sgV3F_C4B_T2F_Quad& quad, float left, float right, float top, float bottom)
{
    EXPECT_FLOAT_EQ(quad.tl.texCoords.u, left);
    EXPECT_FLOAT_EQ(quad.tl.texCoords.v, top);
    EXPECT_FLOAT_EQ(quad.bl.texCoords.u, left);
    EXPECT_FLOAT_EQ(quad.bl.texCoords.v, bottom);
    EXPECT_FLOAT_EQ(quad.tr.texCoords.u, right);
    EXPECT_FLOAT_EQ(quad.tr.texCoords.v, top);
    EXPECT_FLOAT_EQ(quad.br.texCoords.u, right);
    EXPECT_FLOAT_EQ(quad.br.texCoords.v, bottom);
}

}  // namespace

// Size 10 at (100, 50): an upright square, and turned by 45 degrees a
// diamond (positive rotation turns clockwise).
TEST_F(ParticleQuadTest, SquareCornersOfAParticle)
{
    SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(2);
    tCCParticle upright = particleAt(10, 0, sgColor4F{1, 1, 1, 1});
    // No update has run, so the packed index is still 0 and both calls in this test write square
    // 0. The reference taken next therefore shows the second particle too.
    system->updateQuadWithParticle(&upright, SGPoint(100, 50));
    const sgV3F_C4B_T2F_Quad& square = system->getQuads()[0];
    expectVertex(square.bl, 95, 45);
    expectVertex(square.br, 105, 45);
    expectVertex(square.tl, 95, 55);
    expectVertex(square.tr, 105, 55);

    tCCParticle turned = particleAt(10, 45, sgColor4F{1, 1, 1, 1});
    system->updateQuadWithParticle(&turned, SGPoint(100, 50));
    // Half the diagonal is 5 * sqrt(2) = 7.07. The bottom left corner at offset (-5, -5) turns
    // clockwise to (-7.07, 0), which gives (92.93, 50); the other corners move round in the same
    // way.
    expectVertex(square.bl, 92.93f, 50);
    expectVertex(square.tl, 100, 57.07f);
    expectVertex(square.tr, 107.07f, 50);
    expectVertex(square.br, 100, 42.93f);
}

TEST_F(ParticleQuadTest, VertexColoursAreBytesPremultipliedWhenAsked)
{
    struct Case {
        const char* name;
        sgColor4F color;
        bool opacityModifyRGB;
        sgColor4B expected;
    };
    // Bytes are cut off, not rounded: 0.5 * 255 = 127.5 gives 127, and premultiplied 0.5 * 0.5 *
    // 255 = 63.75 gives 63. In the last case alpha 1.2 has to be clamped before it multiplies
    // green: 0.5 * 1 gives 127, where 0.5 * 1.2 would give 153.
    const std::vector<Case> cases = {
        {"plain", {1, 0.5f, 0, 0.5f}, false, {255, 127, 0, 127}},
        {"premultiplied", {1, 0.5f, 0, 0.5f}, true, {127, 63, 0, 127}},
        // Components a rounding step outside 0..1 must not wrap into a flash.
        {"above one", {1.02f, 1.5f, 0.5f, 1.01f}, false, {255, 255, 127, 255}},
        {"below zero", {-0.01f, -0.5f, 0.5f, -0.02f}, false, {0, 0, 127, 0}},
        {"premultiplied out of range", {1.5f, 0.5f, -1, 1.2f}, true, {255, 127, 0, 255}},
    };
    SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system->setOpacityModifyRGB(c.opacityModifyRGB);
        tCCParticle particle = particleAt(4, 0, c.color);
        system->updateQuadWithParticle(&particle, SGPoint(0, 0));
        const sgV3F_C4B_T2F_Quad& quad = system->getQuads()[0];
        EXPECT_EQ(quad.tl.colors, c.expected);
        EXPECT_EQ(quad.bl.colors, c.expected);
        EXPECT_EQ(quad.tr.colors, c.expected);
        EXPECT_EQ(quad.br.colors, c.expected);
    }
}

// The squares of the live particles follow them during each update; the
// slot written is the particle's packed index.
TEST_F(ParticleQuadTest, UpdateWritesTheSquaresOfTheLiveParticles)
{
    SGParticleSystemQuad* system = plainSystem(3);
    // Speed 8 along angle 0 for 0.5 s puts each particle at x = 4, and size 4 reaches 2 to either
    // side. The emitter's position must not appear in the corners.
    system->setSpeed(8);
    system->setAngle(0);
    system->setStartColor(sgColor4F{0, 1, 0, 1});
    system->setEndColor(sgColor4F{0, 1, 0, 1});
    system->setStartSize(4);
    system->setPosition(200, 100);  // grouped: squares stay in the emitter's space
    system->update(0.5f);
    // The packed index ends at the number of particles stepped, so slots 0 to 2 hold this update's
    // squares.
    ASSERT_EQ(system->getParticleIdx(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const sgV3F_C4B_T2F_Quad& quad = system->getQuads()[i];
        expectVertex(quad.bl, 4 - 2, -2);
        expectVertex(quad.tr, 4 + 2, 2);
        EXPECT_EQ(quad.tl.colors, (sgColor4B{0, 255, 0, 255}));
    }
}

TEST_F(ParticleQuadTest, IndicesMakeTwoTrianglesPerSlot)
{
    SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(3);
    // Slot i owns vertices 4i to 4i + 3 and splits into the triangles (0, 1, 2) and (3, 2, 1),
    // which share the edge between 1 and 2. Three slots of six indices make 18.
    const std::vector<GLushort> expected = {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9};
    EXPECT_EQ(std::vector<GLushort>(system->getIndices(), system->getIndices() + 18), expected);
}

// Past 16384 squares 16-bit indices would wrap onto the first ones; each
// further block of slots starts again at vertex 0 of its own block.
TEST_F(ParticleQuadTest, IndicesOfSlotsBeyondOneDrawCallStartAgainAtTheirBlock)
{
    const unsigned int n = SGParticleSystemQuad::kMaxQuadsPerDraw + 2;
    SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(n);
    ASSERT_NE(system, nullptr);
    // Slot 16383 is the last of the first block. Its vertices run from 4 * 16383 = 65532 to 65535,
    // the largest value a GLushort holds.
    const GLushort* last = system->getIndices() + static_cast<size_t>(SGParticleSystemQuad::kMaxQuadsPerDraw - 1) * 6;
    EXPECT_EQ(last[0], 65532);
    EXPECT_EQ(last[3], 65535);
    // Six indices further on begins the second block; the two extra slots in n supply the 12
    // values compared here.
    const GLushort* wrapped = last + 6;
    EXPECT_EQ(std::vector<GLushort>(wrapped, wrapped + 12),
              (std::vector<GLushort>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5}));
}

TEST_F(ParticleQuadTest, TextureCoordinatesAreInsetHalfATexel)
{
    struct Case {
        const char* name;
        unsigned int wide;
        unsigned int high;
        float scale;
        float left, right, top, bottom;
    };
    // Half a texel of 64 is 0.5 / 64 = 1/128, and of 32 it is 1/64, so width and height need
    // separate insets. Scale 2 expects the same numbers as scale 1: the content scale has to
    // cancel out.
    const std::vector<Case> cases = {
        {"64 x 64 at scale 1", 64, 64, 1, 1 / 128.0f, 127 / 128.0f, 1 / 128.0f, 127 / 128.0f},
        {"64 x 32 at scale 1", 64, 32, 1, 1 / 128.0f, 127 / 128.0f, 1 / 64.0f, 63 / 64.0f},
        {"64 x 64 at scale 2", 64, 64, 2, 1 / 128.0f, 127 / 128.0f, 1 / 128.0f, 127 / 128.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director->setContentScaleFactor(c.scale);
        SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(3);
        system->setTexture(FakeTexture::create(c.wide, c.high));
        // No particle has been born yet. Setting the texture fills the coordinates of the unused
        // slots as well, so they are ready before a particle arrives.
        for (unsigned int i = 0; i < 3; ++i) {
            expectTexCoords(system->getQuads()[i], c.left, c.right, c.top, c.bottom);
        }
    }
}

TEST_F(ParticleQuadTest, SettingTheSameTextureOnlyRecomputesTheCoordinates)
{
    SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(1);
    FakeTexture* texture = FakeTexture::create(64, 64, 3);
    system->setTexture(texture);
    // The count includes references held elsewhere, so the test compares it with later counts and
    // assumes no absolute number.
    const unsigned int held = texture->retainCount();
    system->setBlendFunc(sgBlendFunc{kSGBlendFactorOne, kSGBlendFactorOne});
    system->setTexture(texture);
    EXPECT_EQ(texture->retainCount(), held);
    EXPECT_EQ(system->getBlendFunc(), (sgBlendFunc{kSGBlendFactorOne, kSGBlendFactorOne}));

    FakeTexture* other = FakeTexture::create(32, 32, 4);
    system->setTexture(other);
    EXPECT_EQ(system->getTexture(), other);
    // Changing the texture gives back exactly the one reference the system held on the old one.
    EXPECT_EQ(texture->retainCount(), held - 1);
    expectTexCoords(system->getQuads()[0], 1 / 64.0f, 63 / 64.0f, 1 / 64.0f, 63 / 64.0f);
}

TEST_F(ParticleQuadTest, GrowingTheCapacityWipesTheParticlesAndKeepsTheCoordinates)
{
    SGParticleSystemQuad* system = plainSystem(2);
    system->setTexture(FakeTexture::create(64, 64));
    system->update(0.5f);
    ASSERT_EQ(system->getParticleCount(), 2u);

    system->setTotalParticles(5);
    EXPECT_EQ(system->getTotalParticles(), 5u);
    EXPECT_EQ(system->getAllocatedParticles(), 5u);
    EXPECT_TRUE(system->isActive());
    // Size and life both read zero because growing clears the particle memory. Shrinking, tested
    // below, leaves the old size in place.
    EXPECT_EQ(system->getParticles()[0].size, 0.0f);
    EXPECT_EQ(system->getParticles()[0].timeToLive, 0.0f);
    // Slot 4, the last of the five, starts at index 4 * 6 = 24 and at vertex 4 * 4 = 16.
    EXPECT_EQ(std::vector<GLushort>(system->getIndices() + 24, system->getIndices() + 30),
              (std::vector<GLushort>{16, 17, 18, 19, 18, 17}));
    // The cleared squares get their texture coordinates back.
    for (unsigned int i = 0; i < 5; ++i) {
        expectTexCoords(system->getQuads()[i], 1 / 128.0f, 127 / 128.0f, 1 / 128.0f, 127 / 128.0f);
    }
    // The wiped slots die on the next update while new ones are born.
    system->update(0.5f);
    // Two updates are needed. The two wiped particles still take up slots while the first update
    // emits, so it adds three and then drops those two; the second fills the remaining places.
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 5u);
}

TEST_F(ParticleQuadTest, ShrinkingTheCapacityOnlyResetsTheEmitter)
{
    SGParticleSystemQuad* system = plainSystem(6);
    system->update(0.5f);
    ASSERT_EQ(system->getParticleCount(), 6u);
    // The total limits how many may live, while the allocation keeps its size of 6. The two
    // numbers differ from here on.
    system->setTotalParticles(2);
    EXPECT_EQ(system->getTotalParticles(), 2u);
    EXPECT_EQ(system->getAllocatedParticles(), 6u);
    EXPECT_EQ(system->getParticles()[0].size, 10.0f);  // not cleared
    EXPECT_EQ(system->getParticles()[0].timeToLive, 0.0f);
    // A step of no time removes the particles whose life was set to zero and brings no new ones,
    // so the count passes through 0 before it climbs to the new total.
    system->updateWithNoTime();
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 2u);
    // Raising it again within the allocation needs no new memory.
    system->setTotalParticles(6);
    EXPECT_EQ(system->getAllocatedParticles(), 6u);
    system->update(0.5f);
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 6u);
}

// Without a view the simulation must run on as usual. Buffer name 0 is GL's value for no buffer,
// so it shows that none was made.
TEST_F(ParticleQuadTest, HeadlessSystemsStepButMakeNoBuffersAndDrawNothing)
{
    SGScene* scene = SGScene::create();
    SGParticleSystemQuad* system = plainSystem(4);
    system->setTexture(FakeTexture::create(8, 8));
    scene->addChild(system);
    const unsigned long drawsBefore = director->getDrawCount();
    system->update(0.5f);
    // The system has a texture and four live particles at this point, so a draw would be due if
    // the GL objects existed.
    scene->visit();
    EXPECT_EQ(system->getParticleIdx(), 4u);
    EXPECT_EQ(system->getVertexBuffer(), 0u);
    EXPECT_EQ(system->getIndexBuffer(), 0u);
    EXPECT_EQ(system->getShaderProgram(), nullptr);
    EXPECT_EQ(director->getDrawCount(), drawsBefore);
}

// ---- With a GL context ------------------------------------------------------

namespace {

// Particles drawn into the shared test window with a 2D projection, one
// point a pixel.
class ParticleQuadGLTest : public sgtest::GLDirectorTest {
protected:
    // Opaque white texels leave the vertex colour as it is, so a pixel read back shows the
    // particle's own colour.
    static SGTexture2D* whiteTexture()
    {
        std::vector<unsigned char> pixels(8 * 8 * 4, 255);
        SGTexture2D* texture = SGTexture2D::create();
        EXPECT_TRUE(texture->initWithData(pixels.data(), kSGTexture2DPixelFormat_RGBA8888, 8, 8, SGSize(8, 8)));
        return texture;
    }

    // glReadPixels counts rows from the bottom, as the 2D projection does, so a point's
    // coordinates can be used directly. The buffer starts at alpha 0, which none of the expected
    // colours has; a read that writes nothing cannot pass.
    static sgColor4B pixelAt(int x, int y)
    {
        GLubyte rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
};

}  // namespace

TEST_F(ParticleQuadGLTest, LiveParticlesAreDrawnInOneCall)
{
    SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(8);
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->getVertexBuffer(), 0u);
    EXPECT_NE(system->getShaderProgram(), nullptr);
    system->setTexture(whiteTexture());
    system->setDuration(kSGParticleDurationInfinity);
    system->setLife(10);
    // At 1000 a second a birth costs 1 ms, so the 2.5 ms step below pays for two particles and
    // leaves 0.5 ms over.
    system->setEmissionRate(1000);
    system->setStartColor(sgColor4F{1, 0, 0, 1});
    system->setEndColor(sgColor4F{1, 0, 0, 1});
    system->setStartSize(20);
    system->setEndSize(kSGParticleStartSizeEqualToEndSize);
    system->setPositionType(kSGPositionTypeGrouped);
    system->setPosVar(SGPoint(0, 0));
    system->setPosition(100, 100);
    system->setSpeed(0);
    system->update(0.0025f);  // two particles, both at the emitter
    ASSERT_EQ(system->getParticleIdx(), 2u);

    const unsigned long drawsBefore = director->getDrawCount();
    // visit() is called directly, without a scene around it, so the test itself keeps the matrix
    // stack as it found it.
    kmGLPushMatrix();
    system->visit();
    kmGLPopMatrix();
    EXPECT_EQ(director->getDrawCount(), drawsBefore + 1);
    // The square of size 20 covers 90 to 110 on both axes: (105, 95) lies inside it and (115, 100)
    // outside, where the black background must remain.
    EXPECT_EQ(pixelAt(100, 100), (sgColor4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(105, 95), (sgColor4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(115, 100), (sgColor4B{0, 0, 0, 255}));
    // Creation registers the system with the scheduler, which holds on to it; this ends that hold.
    system->unscheduleUpdate();
}

TEST_F(ParticleQuadGLTest, BuffersAreMadeWhenAViewArrivesLater)
{
    // Made headless, then drawn once a view is attached.
    director->setOpenGLView(nullptr);
    SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(4);
    EXPECT_EQ(system->getVertexBuffer(), 0u);
    director->setOpenGLView(new sgtest::SGTestGLView(sgtest::SGTestGLContext::shared()));
    // The projection is set again for the newly attached view, so that one point is one pixel when
    // the result is read. The clear after it removes whatever was in the window before.
    director->setProjection(kSGDirectorProjection2D);
    glClear(GL_COLOR_BUFFER_BIT);

    system->setTexture(whiteTexture());
    system->setLife(10);
    system->setDuration(kSGParticleDurationInfinity);
    system->setEmissionRate(1000);
    system->setStartColor(sgColor4F{0, 0, 1, 1});
    system->setEndColor(sgColor4F{0, 0, 1, 1});
    system->setStartSize(10);
    system->setEndSize(kSGParticleStartSizeEqualToEndSize);
    system->setPositionType(kSGPositionTypeGrouped);
    system->setPosition(50, 60);
    system->update(0.0015f);
    // Checked ahead of visit(): the buffers must exist once the update returns, not just after the
    // first draw.
    EXPECT_NE(system->getVertexBuffer(), 0u);
    kmGLPushMatrix();
    system->visit();
    kmGLPopMatrix();
    EXPECT_EQ(pixelAt(50, 60), (sgColor4B{0, 0, 255, 255}));
    system->unscheduleUpdate();
}
