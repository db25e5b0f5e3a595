/*
 * Checks how the atlas keeps its quads, which spans it uploads and how it splits draws. Most tests
 * replace the atlas's GL functions with recorders that append to a global event list, and silence
 * the state cache, so they need no context. A test fills an atlas, clears the list, acts, and then
 * compares the recorded events and the quads in memory. Quads carry a number in one corner, which
 * makes their order visible after inserts and removals. The last test uses real GL and reads
 * pixels back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "director/SGDirector.h"
#include "platform/SGGL.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGImage.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"
#include "render/kmGLMatrixStack.h"
#include "support/SGTestGLContext.h"

using namespace sg;

namespace {

// What the atlas asked of GL, in order.
struct GLEvent {
    enum Kind { Gen, Delete, Bind, Data, SubData, AttribPointer, Draw } kind;
    GLenum target = 0;     // buffer target, or draw mode
    // In a Data event this holds the usage hint, as buffer uploads carry no name of their own.
    GLuint value = 0;      // buffer name, attribute index
    uintptr_t offset = 0;  // byte offset, attribute pointer or index offset
    // Gen and Delete events keep their number of buffers here.
    size_t size = 0;       // byte size or index count
};

// The recorders are lambdas without captures, as plain function pointers require, so what they
// record has to live in globals. SetUp clears the list and restarts the names for each test.
std::vector<GLEvent> g_events;
// Starts at 1 because GL reserves 0 for "no buffer bound", and the tests recognise an unbind by
// that value.
GLuint g_nextBuffer = 1;

// The table is filled by position: generate, delete, bind, whole upload, partial upload, attribute
// pointer, draw. An entry added or moved in the struct must move here too. Data pointers are
// dropped, so tests can check the extent of an upload but not its contents.
const SGTextureAtlasGLCalls kAtlasRecordingCalls = {
    [](GLsizei count, GLuint* buffers) {
        for (GLsizei i = 0; i < count; ++i) {
            buffers[i] = g_nextBuffer++;
        }
        g_events.push_back({GLEvent::Gen, 0, 0, 0, static_cast<size_t>(count)});
    },
    [](GLsizei count, const GLuint*) { g_events.push_back({GLEvent::Delete, 0, 0, 0, static_cast<size_t>(count)}); },
    [](GLenum target, GLuint buffer) { g_events.push_back({GLEvent::Bind, target, buffer, 0, 0}); },
    [](GLenum target, GLsizeiptr size, const void*, GLenum usage) {
        g_events.push_back({GLEvent::Data, target, usage, 0, static_cast<size_t>(size)});
    },
    [](GLenum target, GLintptr offset, GLsizeiptr size, const void*) {
        g_events.push_back({GLEvent::SubData, target, 0, static_cast<uintptr_t>(offset), static_cast<size_t>(size)});
    },
    [](GLuint index, GLint, GLenum, GLboolean, GLsizei, const void* pointer) {
        // With a vertex buffer bound, GL takes this pointer as a byte offset into it, so it is
        // stored as a number.
        g_events.push_back({GLEvent::AttribPointer, 0, index, reinterpret_cast<uintptr_t>(pointer), 0});
    },
    [](GLenum mode, GLsizei count, GLenum, const void* indices) {
        g_events.push_back({GLEvent::Draw, mode, 0, reinterpret_cast<uintptr_t>(indices), static_cast<size_t>(count)});
    },
};

// The state cache's GL calls do nothing here.
const SGGLStateCacheCalls kSilentStateCalls = {
    [](GLuint) {}, [](GLuint) {}, [](GLenum) {}, [](GLenum, GLuint) {}, [](GLsizei, const GLuint*) {},
    [](GLenum) {}, [](GLenum) {},  [](GLenum, GLenum) {}, [](GLuint) {}, [](GLuint) {},
};

// Value-initialises the quad, so everything but the two tagged fields is zero. The tag sits in the
// top-left x, which tags() reads, and also in a texture coordinate of another corner.
sgV3F_C4B_T2F_Quad quadTagged(float tag)
{
    sgV3F_C4B_T2F_Quad quad{};
    quad.tl.vertices.x = tag;
    quad.br.texCoords.v = tag;
    return quad;
}

// Returns copies in recorded order, so a result stays valid after the event list is cleared for
// the next step.
std::vector<GLEvent> eventsOf(GLEvent::Kind kind)
{
    std::vector<GLEvent> out;
    for (const GLEvent& e : g_events) {
        if (e.kind == kind) {
            out.push_back(e);
        }
    }
    return out;
}

class SGTextureAtlasTest : public ::testing::Test {
protected:
    // The recorders must be in place before an atlas exists, since its init already creates and
    // fills buffers. The texture is never given an image and serves only as an object to retain.
    void SetUp() override
    {
        g_events.clear();
        g_nextBuffer = 1;
        SGTextureAtlas::setGLCalls(&kAtlasRecordingCalls);
        sgGLSetStateCacheCalls(&kSilentStateCalls);
        m_texture = new SGTexture2D();
    }

    // The atlas goes first because its destruction deletes buffers through the installed calls.
    // Restoring the real functions earlier would send that delete to GL without a context.
    void TearDown() override
    {
        if (m_atlas != nullptr) {
            m_atlas->release();
        }
        m_texture->release();
        SGTextureAtlas::setGLCalls(nullptr);
        sgGLSetStateCacheCalls(nullptr);
        sgGLInvalidateStateCache();
        SGDirector::sharedDirector()->purgeDirector();
    }

    // The fixture owns the atlas and releases it in TearDown. It remembers one only, so a second
    // call in the same test would lose the first.
    SGTextureAtlas* makeAtlas(unsigned int capacity)
    {
        m_atlas = new SGTextureAtlas();
        EXPECT_TRUE(m_atlas->initWithTexture(m_texture, capacity));
        return m_atlas;
    }

    // Quads tagged 1..count from index 0, then drawn once so nothing is dirty.
    SGTextureAtlas* filledAtlas(unsigned int capacity, unsigned int count)
    {
        SGTextureAtlas* atlas = makeAtlas(capacity);
        for (unsigned int i = 0; i < count; ++i) {
            const sgV3F_C4B_T2F_Quad quad = quadTagged(static_cast<float>(i + 1));
            atlas->updateQuad(&quad, i);
        }
        // Clears the flag by hand instead of drawing. The changes a test makes next then form the
        // whole pending span, and the events of the init are dropped as well.
        atlas->setDirty(false);
        g_events.clear();
        return atlas;
    }

    // Lists the quads up to the current count, not the capacity, so an unexpected change in the
    // count shows up as a different length.
    static std::vector<float> tags(SGTextureAtlas* atlas)
    {
        std::vector<float> out;
        const sgV3F_C4B_T2F_Quad* quads = atlas->getQuads();
        for (unsigned int i = 0; i < atlas->getTotalQuads(); ++i) {
            out.push_back(quads[i].tl.vertices.x);
        }
        return out;
    }

    SGTexture2D* m_texture = nullptr;
    SGTextureAtlas* m_atlas = nullptr;
};

}  // namespace

TEST_F(SGTextureAtlasTest, InitFillsBothBuffersForTheCapacity)
{
    SGTextureAtlas* atlas = makeAtlas(10);
    EXPECT_EQ(atlas->getCapacity(), 10u);
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    EXPECT_EQ(atlas->getTexture(), m_texture);
    // One reference is the fixture's, the other the atlas's.
    EXPECT_EQ(m_texture->retainCount(), 2u);
    EXPECT_TRUE(atlas->isDirty());

    const std::vector<GLEvent> data = eventsOf(GLEvent::Data);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].target, static_cast<GLenum>(GL_ARRAY_BUFFER));
    // A quad is 4 vertices of 24 bytes: 12 for the position, 4 for the colour and 8 for the
    // texture coordinates, 96 in all. Its 6 indices of 2 bytes make the 12 used below.
    EXPECT_EQ(data[0].size, 10u * 96);
    EXPECT_EQ(data[0].value, static_cast<GLuint>(GL_DYNAMIC_DRAW));
    EXPECT_EQ(data[1].target, static_cast<GLenum>(GL_ELEMENT_ARRAY_BUFFER));
    EXPECT_EQ(data[1].size, 10u * 12);
    EXPECT_EQ(data[1].value, static_cast<GLuint>(GL_STATIC_DRAW));
    // Both bindings are reset afterwards.
    EXPECT_EQ(g_events.back().kind, GLEvent::Bind);
    EXPECT_EQ(g_events.back().value, 0u);
}

TEST_F(SGTextureAtlasTest, IndicesMakeTwoTrianglesPerQuad)
{
    SGTextureAtlas* atlas = makeAtlas(4);
    // Quad 2 starts at vertex 2 * 4 = 8. Its triangles are 8, 9, 10 and 11, 10, 9, which share the
    // edge between 9 and 10.
    const GLushort expected[] = {8, 9, 10, 11, 10, 9};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(atlas->getIndices()[2 * 6 + i], expected[i]) << i;
    }
}

TEST_F(SGTextureAtlasTest, IndicesStopAtTheSixteenBitLimit)
{
    SGTextureAtlas* atlas = makeAtlas(20000);
    // 16-bit indices reach 65536 vertices, which is 16384 quads. The last of these starts at
    // vertex 16383 * 4 = 65532, so its fourth index is 65535. The remaining quads up to 20000 get
    // no indices, and the index buffer is sized without them.
    EXPECT_EQ(atlas->getIndexedQuads(), SGTextureAtlas::kMaxQuadsPerDraw);
    const GLushort* last = atlas->getIndices() + (SGTextureAtlas::kMaxQuadsPerDraw - 1) * 6;
    EXPECT_EQ(last[3], 65535);
    EXPECT_EQ(eventsOf(GLEvent::Data)[1].size, SGTextureAtlas::kMaxQuadsPerDraw * 12u);
}

TEST_F(SGTextureAtlasTest, QuadBookkeeping)
{
    SGTextureAtlas* atlas = filledAtlas(10, 3);
    EXPECT_EQ(tags(atlas), (std::vector<float>{1, 2, 3}));

    const sgV3F_C4B_T2F_Quad front = quadTagged(9);
    atlas->insertQuad(&front, 0);
    EXPECT_EQ(tags(atlas), (std::vector<float>{9, 1, 2, 3}));

    const sgV3F_C4B_T2F_Quad middle = quadTagged(7);
    atlas->insertQuad(&middle, 2);
    EXPECT_EQ(tags(atlas), (std::vector<float>{9, 1, 7, 2, 3}));

    const sgV3F_C4B_T2F_Quad end = quadTagged(5);
    // Index 5 equals the count of five, so inserting there appends without moving anything.
    atlas->insertQuad(&end, 5);
    EXPECT_EQ(tags(atlas), (std::vector<float>{9, 1, 7, 2, 3, 5}));

    atlas->removeQuadAtIndex(1);
    EXPECT_EQ(tags(atlas), (std::vector<float>{9, 7, 2, 3, 5}));
    atlas->removeQuadAtIndex(4);
    EXPECT_EQ(tags(atlas), (std::vector<float>{9, 7, 2, 3}));

    // Only the count drops to 0. Raising it again brings the old quads back into view, so the
    // caller has to overwrite them before drawing.
    atlas->removeAllQuads();
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    EXPECT_EQ(atlas->getCapacity(), 10u);
    atlas->increaseTotalQuadsWith(2);
    EXPECT_EQ(atlas->getTotalQuads(), 2u);
    EXPECT_EQ(atlas->getQuads()[1].tl.vertices.x, 7.0f);  // memory kept
}

TEST_F(SGTextureAtlasTest, RemovingAtOrPastTheCountChangesNothing)
{
    SGTextureAtlas* atlas = filledAtlas(4, 3);
    // 3 is the count itself, 4 the capacity, and 100 lies beyond both.
    for (unsigned int index : {3u, 4u, 100u}) {
        SCOPED_TRACE(index);
        atlas->removeQuadAtIndex(index);
        EXPECT_EQ(tags(atlas), (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(atlas->getTotalQuads(), 3u);
    }
    atlas->removeQuadAtIndex(2);
    EXPECT_EQ(tags(atlas), (std::vector<float>{1, 2}));
}

TEST_F(SGTextureAtlasTest, UpdateBeyondTheEndRaisesTheCount)
{
    SGTextureAtlas* atlas = makeAtlas(10);
    const sgV3F_C4B_T2F_Quad quad = quadTagged(4);
    // Writing at index 9 makes the count 9 + 1 = 10, including the nine slots before it that were
    // never written. The later write at index 2 lies below the count and leaves it alone.
    atlas->updateQuad(&quad, 9);
    EXPECT_EQ(atlas->getTotalQuads(), 10u);
    atlas->updateQuad(&quad, 2);
    EXPECT_EQ(atlas->getTotalQuads(), 10u);
}

TEST_F(SGTextureAtlasTest, ResizeKeepsWhatFitsAndZeroesNewRoom)
{
    SGTextureAtlas* atlas = filledAtlas(10, 8);
    ASSERT_TRUE(atlas->resizeCapacity(5));
    EXPECT_EQ(atlas->getCapacity(), 5u);
    EXPECT_EQ(atlas->getTotalQuads(), 5u);
    // Growing again must not bring back quads 6 to 8, which the shrink to 5 cut off; the new slots
    // 5 to 9 have to be zero in every byte.
    ASSERT_TRUE(atlas->resizeCapacity(10));
    EXPECT_EQ(tags(atlas), (std::vector<float>{1, 2, 3, 4, 5}));
    const sgV3F_C4B_T2F_Quad zero{};
    for (unsigned int i = 5; i < 10; ++i) {
        EXPECT_EQ(std::memcmp(&atlas->getQuads()[i], &zero, sizeof zero), 0) << i;
    }
    // The indices grow with the capacity: quad 9 has vertices 36 to 39, and 39 is its fourth
    // index.
    EXPECT_EQ(atlas->getIndices()[9 * 6 + 3], 39);
    // Each resize refills both buffers; the buffer names stay.
    EXPECT_EQ(eventsOf(GLEvent::Data).size(), 4u);
    EXPECT_TRUE(eventsOf(GLEvent::Gen).empty());
    EXPECT_TRUE(atlas->isDirty());

    g_events.clear();
    // Asking for the current capacity succeeds without touching the buffers.
    EXPECT_TRUE(atlas->resizeCapacity(10));
    EXPECT_TRUE(g_events.empty());
}

TEST_F(SGTextureAtlasTest, DrawingNothingMakesNoGLCall)
{
    SGTextureAtlas* atlas = filledAtlas(10, 0);
    atlas->drawQuads();
    // A start past the end is harmless as long as the number of quads is 0.
    atlas->drawNumberOfQuads(0, 3);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(SGDirector::sharedDirector()->getDrawCount(), 0u);
}

TEST_F(SGTextureAtlasTest, DrawIsOneCallUploadingTheChangedQuads)
{
    SGTextureAtlas* atlas = makeAtlas(10);
    for (unsigned int i = 0; i < 4; ++i) {
        const sgV3F_C4B_T2F_Quad quad = quadTagged(1);
        atlas->updateQuad(&quad, i);
    }
    atlas->setDirty(false);
    const sgV3F_C4B_T2F_Quad changed = quadTagged(2);
    atlas->updateQuad(&changed, 2);
    g_events.clear();
    const unsigned long drawsBefore = SGDirector::sharedDirector()->getDrawCount();

    atlas->drawQuads();
    const std::vector<GLEvent> uploads = eventsOf(GLEvent::SubData);
    ASSERT_EQ(uploads.size(), 1u);
    // Only quad 2 changed since the flag was cleared, so the upload starts at byte 192 and covers
    // a single quad. The draw still takes all 4 quads, 24 indices.
    EXPECT_EQ(uploads[0].offset, 2u * 96);
    EXPECT_EQ(uploads[0].size, 96u);
    const std::vector<GLEvent> draws = eventsOf(GLEvent::Draw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].target, static_cast<GLenum>(GL_TRIANGLES));
    EXPECT_EQ(draws[0].size, 24u);
    EXPECT_EQ(SGDirector::sharedDirector()->getDrawCount(), drawsBefore + 1);
    const std::vector<GLEvent> pointers = eventsOf(GLEvent::AttribPointer);
    ASSERT_EQ(pointers.size(), 3u);
    // Offsets within a vertex: the position at 0, the colour after three floats at 12, the texture
    // coordinates after four colour bytes at 16.
    EXPECT_EQ(pointers[0].offset, 0u);
    EXPECT_EQ(pointers[1].offset, 12u);
    EXPECT_EQ(pointers[2].offset, 16u);
    EXPECT_FALSE(atlas->isDirty());
    EXPECT_EQ(g_events.back().kind, GLEvent::Bind);
    EXPECT_EQ(g_events.back().value, 0u);

    // Nothing changed: no upload.
    g_events.clear();
    atlas->drawQuads();
    EXPECT_TRUE(eventsOf(GLEvent::SubData).empty());
    EXPECT_EQ(eventsOf(GLEvent::Draw).size(), 1u);
}

TEST_F(SGTextureAtlasTest, DrawingASubRangeKeepsOtherChangesPending)
{
    SGTextureAtlas* atlas = filledAtlas(10, 10);
    const sgV3F_C4B_T2F_Quad quad = quadTagged(42);
    // Pending changes are kept as one span, not as a list of quads. Updating 1 and 7 marks 1 up to
    // but not including 8, with the untouched quads between them.
    atlas->updateQuad(&quad, 1);
    atlas->updateQuad(&quad, 7);

    // Quads 0..2 drawn: quad 7 stays to be sent.
    atlas->drawNumberOfQuads(3, 0);
    std::vector<GLEvent> uploads = eventsOf(GLEvent::SubData);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].offset, 1u * 96);
    EXPECT_EQ(uploads[0].size, 2u * 96);  // the changed span 1..7 clipped to the drawn range
    ASSERT_TRUE(atlas->isDirty());
    // Quads 1 and 2 were sent, so the span shrinks to begin at 3. Its end is exclusive: 8 is one
    // past quad 7.
    EXPECT_EQ(atlas->getDirtyBegin(), 3u);
    EXPECT_EQ(atlas->getDirtyEnd(), 8u);

    // The draw that shows quad 7 sends it.
    g_events.clear();
    // Draws quads 6 and 7. Both lie in the pending span and are sent, though only 7 was changed.
    atlas->drawNumberOfQuads(2, 6);
    uploads = eventsOf(GLEvent::SubData);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].offset, 6u * 96);
    EXPECT_EQ(uploads[0].size, 2u * 96);
    EXPECT_TRUE(atlas->isDirty());  // 3..5 not yet drawn since the change
    atlas->drawQuads();
    EXPECT_FALSE(atlas->isDirty());
}

TEST_F(SGTextureAtlasTest, RangesBeyondTheIndexLimitAreDrawnInSeveralCalls)
{
    SGTextureAtlas* atlas = filledAtlas(20000, 0);
    // Raises the count without writing any quad, which is enough here because only call sizes and
    // offsets are compared.
    atlas->increaseTotalQuadsWith(20000);
    g_events.clear();
    atlas->drawNumberOfQuads(19000, 1000);

    const std::vector<GLEvent> draws = eventsOf(GLEvent::Draw);
    ASSERT_EQ(draws.size(), 2u);
    // The 19000 quads split into 16384 and 2616, that is 98304 and 15696 indices. Both draws start
    // at index offset 0, because the indices count from vertex 0 and the second call moves its
    // vertex arrays instead.
    EXPECT_EQ(draws[0].size, SGTextureAtlas::kMaxQuadsPerDraw * 6u);
    EXPECT_EQ(draws[1].size, (19000u - SGTextureAtlas::kMaxQuadsPerDraw) * 6u);
    EXPECT_EQ(draws[0].offset, 0u);
    EXPECT_EQ(draws[1].offset, 0u);
    // Each call's vertex arrays start at its first quad.
    const std::vector<GLEvent> pointers = eventsOf(GLEvent::AttribPointer);
    ASSERT_EQ(pointers.size(), 6u);
    EXPECT_EQ(pointers[0].offset, 1000u * 96);
    // Each draw sets three attribute pointers, so entry 3 is the position pointer of the second
    // draw, at quad 1000 + 16384 = 17384.
    EXPECT_EQ(pointers[3].offset, (1000u + SGTextureAtlas::kMaxQuadsPerDraw) * 96);
}

TEST_F(SGTextureAtlasTest, TextureIsRetainedAndBuffersFreedWithTheAtlas)
{
    SGTextureAtlas* atlas = makeAtlas(2);
    auto* other = new SGTexture2D();
    atlas->setTexture(other);
    // The atlas lets go of the old texture and retains the new one, which leaves the fixture's
    // single reference on the old.
    EXPECT_EQ(m_texture->retainCount(), 1u);
    EXPECT_EQ(other->retainCount(), 2u);
    g_events.clear();
    atlas->release();
    // Cleared so that TearDown does not release the atlas a second time.
    m_atlas = nullptr;
    EXPECT_EQ(other->retainCount(), 1u);
    ASSERT_EQ(eventsOf(GLEvent::Delete).size(), 1u);
    // The vertex and index buffers go in a single delete call.
    EXPECT_EQ(eventsOf(GLEvent::Delete)[0].size, 2u);
    other->release();
}

// ---- With a GL context -------------------------------------------------------

TEST(SGTextureAtlasGL, DrawsItsQuadsInOneCall)
{
    // A plain TEST without the fixture, because the recorders would keep the atlas from reaching
    // the driver.
    SG_REQUIRE_GL_CONTEXT();
    while (glGetError() != GL_NO_ERROR) {
    }
    // A white 1x1 texture; each quad shows its vertex colour.
    auto* image = new SGImage();
    const unsigned char white[4] = {255, 255, 255, 255};
    ASSERT_TRUE(image->initWithImageData(white, 4, SGImage::kFmtRawData, 1, 1));
    auto* texture = new SGTexture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    // The upload has copied the pixels into the texture, so the image is no longer needed.
    image->release();

    auto* atlas = new SGTextureAtlas();
    ASSERT_TRUE(atlas->initWithTexture(texture, 4));
    // Left half red, right half green, in clip space.
    auto makeQuad = [](float left, float right, sgColor4B color) {
        sgV3F_C4B_T2F_Quad q{};
        q.tl = {{left, 1, 0}, color, {0, 0}};
        q.bl = {{left, -1, 0}, color, {0, 1}};
        q.tr = {{right, 1, 0}, color, {1, 0}};
        q.br = {{right, -1, 0}, color, {1, 1}};
        return q;
    };
    const sgV3F_C4B_T2F_Quad red = makeQuad(-1, 0, sgc4(255, 0, 0, 255));
    const sgV3F_C4B_T2F_Quad green = makeQuad(0, 1, sgc4(0, 255, 0, 255));
    atlas->updateQuad(&red, 0);
    atlas->updateQuad(&green, 1);

    // Identity matrices let the quad corners pass through as clip coordinates, where -1 to 1 spans
    // the viewport. The matrices are set before setUniformsForBuiltins runs below.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    glViewport(0, 0, 16, 16);
    // Source times one plus target times zero overwrites the target, so the colours read back are
    // exactly those drawn. The blue clear has neither red nor green, so a missing quad fails the
    // checks.
    sgGLBlendFunc(GL_ONE, GL_ZERO);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SGGLProgram* program = SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTextureColor);
    // The program must be current before its uniforms are set, since GL's uniform calls act on the
    // program in use.
    program->use();
    program->setUniformsForBuiltins();

    SGDirector::sharedDirector()->resetDrawCount();
    atlas->drawQuads();
    EXPECT_EQ(SGDirector::sharedDirector()->getDrawCount(), 1u);

    GLubyte left[4] = {};
    GLubyte right[4] = {};
    // The edge between the quads falls at x = 8 of 16. Columns 4 and 12 lie well inside the
    // halves, so rounding at the edge cannot affect the result.
    glReadPixels(4, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
    glReadPixels(12, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(right[1], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    sgGLEnableVertexAttribs(kSGVertexAttribFlag_None);
    atlas->release();
    texture->release();
    SGShaderCache::purgeSharedShaderCache();
    SGDirector::sharedDirector()->purgeDirector();
    kmGLFreeAll();
    sgGLInvalidateStateCache();
}
