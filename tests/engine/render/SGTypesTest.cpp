/*
 * Checks the plain colour, vertex and blend types of the renderer against the byte layout and GL
 * values that drawing depends on. Most tests build a value with the engine's helpers and compare
 * its fields or raw bytes with constants worked out by hand, so a reordered field, added padding
 * or a changed enum number fails here. The tests share no state and make no GL calls; the GL
 * header supplies only constants.
 */
#include "render/SGTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/SGGL.h"

using namespace sg;

TEST(SGTypes, ColourConstructorsKeepFieldOrder) {
    const sgColor3B c3 = sgc3(1, 2, 3);
    EXPECT_EQ(c3.r, 1);
    EXPECT_EQ(c3.g, 2);
    EXPECT_EQ(c3.b, 3);
    const sgColor4B c4 = sgc4(1, 2, 3, 4);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    // Comparing raw memory rather than fields proves that the four channels lie in r, g, b, a
    // order from the first byte on, with no padding between them.
    EXPECT_EQ(std::memcmp(&c4, bytes, 4), 0);
    const sgColor4F f = sgc4f(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(f.r, 0.1f);
    EXPECT_EQ(f.a, 0.4f);
}

TEST(SGTypes, ByteColourToFloatDividesBy255) {
    // The comparison is exact, so the conversion must give the same float as a division by 255.0f:
    // 51 becomes 51 / 255.0f, about 0.2, and 255 becomes exactly 1.
    EXPECT_EQ(sgc4FFromSgc4B(sgc4(255, 0, 51, 255)), sgc4f(1.0f, 0.0f, 51 / 255.0f, 1.0f));
    EXPECT_EQ(sgc4FFromSgc4B(sgc4(0, 0, 0, 0)), sgc4f(0, 0, 0, 0));
    EXPECT_EQ(sgc4FFromSgc4B(sgc4(128, 64, 1, 254)), sgc4f(128 / 255.0f, 64 / 255.0f, 1 / 255.0f, 254 / 255.0f));
}

TEST(SGTypes, InterleavedVertexBytesAreWhatGLReads) {
    // One record takes 24 bytes: position at 0 to 11, colour at 12 to 15, texture coordinates at
    // 16 to 23. The offsets below are written out as numbers, so moving a field breaks the test.
    sgV3F_C4B_T2F v{{1.5f, -2.0f, 3.0f}, sgc4(10, 20, 30, 40), {0.25f, 0.75f}};
    unsigned char raw[24];
    std::memcpy(raw, &v, sizeof raw);
    float xyz[3];
    std::memcpy(xyz, raw, 12);
    EXPECT_EQ(xyz[0], 1.5f);
    EXPECT_EQ(xyz[1], -2.0f);
    EXPECT_EQ(xyz[2], 3.0f);
    EXPECT_EQ(raw[12], 10);
    EXPECT_EQ(raw[15], 40);
    float uv[2];
    std::memcpy(uv, raw + 16, 8);
    EXPECT_EQ(uv[0], 0.25f);
    EXPECT_EQ(uv[1], 0.75f);

    // A quad is four records back to back, stride 24, in the order tl, bl, tr, br.
    sgV3F_C4B_T2F_Quad quad{};
    const auto* base = reinterpret_cast<const unsigned char*>(&quad);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&quad.tl) - base, 0);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&quad.bl) - base, 24);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&quad.tr) - base, 48);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&quad.br) - base, 72);
}

// Drawn as a four-vertex triangle strip the quad gives the triangles
// (tl, bl, tr) and (bl, tr, br); each must be half of the rectangle, so that
// together they cover it with no gap.
TEST(SGTypes, QuadCornerOrderCoversTheRectangleAsAStrip) {
    sgV3F_C4B_T2F_Quad quad{};
    const float l = 0, r = 4, b = 0, t = 3;
    quad.tl.vertices = {l, t, 0};
    quad.bl.vertices = {l, b, 0};
    quad.tr.vertices = {r, t, 0};
    quad.br.vertices = {r, b, 0};
    const sgVertex3F strip[4] = {quad.tl.vertices, quad.bl.vertices, quad.tr.vertices, quad.br.vertices};
    // Half the cross product of two edges, with the sign dropped because neighbouring triangles of
    // a strip wind in opposite directions. Here the first cross product is 12 and the second -12,
    // and both give an area of 6.
    auto area = [](sgVertex3F a, sgVertex3F b2, sgVertex3F c) {
        const float cross = (b2.x - a.x) * (c.y - a.y) - (b2.y - a.y) * (c.x - a.x);
        return cross < 0 ? -cross / 2 : cross / 2;
    };
    const float first = area(strip[0], strip[1], strip[2]);
    const float second = area(strip[1], strip[2], strip[3]);
    EXPECT_EQ(first, 6.0f);
    EXPECT_EQ(second, 6.0f);
    EXPECT_EQ(first + second, (r - l) * (t - b));
}

TEST(SGTypes, BlendPairsAreTheGLFactors) {
    EXPECT_EQ(kSGBlendFuncPremultiplied, (sgBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(kSGBlendFuncNonPremultiplied, (sgBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(kSGBlendFuncDisable, (sgBlendFunc{GL_ONE, GL_ZERO}));
}

TEST(SGTypes, BitsPerPixelTable) {
    struct Case {
        int format;
        uint32_t bits;
    };
    // Formats 0 to 9 have a size in bits; a number outside that range, negative ones included,
    // gives 0xFFFFFFFF, which reads as -1 once cast to a signed 32-bit integer.
    const std::vector<Case> cases = {
        {0, 32}, {1, 32}, {2, 16}, {3, 8}, {4, 8}, {5, 16}, {6, 16}, {7, 16}, {8, 4}, {9, 2},
        {10, 0xFFFFFFFFu}, {-1, 0xFFFFFFFFu}, {1000, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sgBitsPerPixelForFormat(static_cast<SGTexture2DPixelFormat>(c.format)), c.bits) << c.format;
    }
    EXPECT_EQ(static_cast<int32_t>(sgBitsPerPixelForFormat(static_cast<SGTexture2DPixelFormat>(42))), -1);
    EXPECT_EQ(kSGTexture2DPixelFormat_RGB888, 1);
    EXPECT_EQ(kSGTexture2DPixelFormat_PVRTC2, 9);
}
