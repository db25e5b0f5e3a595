/*
 * Checks what a sprite writes into its vertex quad (texture coordinates, corner positions,
 * colours), and also texture ownership, frame switching and behaviour without a GL context. The
 * table-driven tests build a new sprite for each case, apply the setters under test, then read
 * getQuad() and hand its corners to the expect helpers. Textures come from FakeTexture, so a test
 * picks a size in pixels and needs no image. A content scale set by one test does not reach the
 * next, because the fixture starts each one with a fresh director.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SpritesTestSupport.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"

using namespace sg;
using namespace sg::spritestest;

namespace {

using SpriteTest = SpritesFixture;

// Expected texture coordinates of one quad. The case table fills it by position, so the order bl,
// br, tl, tr must match the order of the pairs in each row.
struct Corners {
    sgTex2F bl, br, tl, tr;
};

// The trace adds the corner's name to a failure, which would otherwise point at the same line here
// for all four corners.
void expectTex(const sgTex2F& actual, const sgTex2F& expected, const char* corner)
{
    SCOPED_TRACE(corner);
    EXPECT_FLOAT_EQ(actual.u, expected.u);
    EXPECT_FLOAT_EQ(actual.v, expected.v);
}

// Positions are compared within 1e-4, looser than the float comparison used for z, which must stay
// 0 for a sprite drawn flat.
void expectVertex(const sgVertex3F& actual, float x, float y, const char* corner)
{
    SCOPED_TRACE(corner);
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
    EXPECT_FLOAT_EQ(actual.z, 0.0f);
}

// Colour and opacity apply to the quad as a whole, so one value is expected at all four corners.
void expectColours(const sgV3F_C4B_T2F_Quad& quad, sgColor4B expected)
{
    EXPECT_EQ(quad.bl.colors, expected);
    EXPECT_EQ(quad.br.colors, expected);
    EXPECT_EQ(quad.tl.colors, expected);
    EXPECT_EQ(quad.tr.colors, expected);
}

// Texel-inset edges of rect (10, 20, 30, 40) in a 256 x 128 texture.
constexpr float kLeft = 21.0f / 512;    // 0.041015625
// Each edge lies half a texel inside the rect, which keeps filtering from picking up neighbouring
// texels. In doubled units the left edge is 2 * 10 + 1 = 21 and the right edge 2 * (10 + 30) - 1 =
// 79, both over 2 * 256.
constexpr float kRight = 79.0f / 512;   // 0.154296875
// The height of 128 makes the divisor 256: 2 * 20 + 1 = 41 at the top and 2 * (20 + 40) - 1 = 119
// at the bottom. The top has the smaller v.
constexpr float kTop = 41.0f / 256;     // 0.16015625
constexpr float kBottom = 119.0f / 256;  // 0.46484375
// The same rect stored turned: its height runs along u, its width along v.
constexpr float kRotRight = 99.0f / 512;
// Turned, the rect spans 40 texels across and 30 down: 2 * (10 + 40) - 1 and 2 * (20 + 30) - 1
// both happen to be 99, and only the divisors differ.
constexpr float kRotBottom = 99.0f / 256;

}  // namespace

// In a turned rect, going right on the sprite runs along v and going up runs along u. A horizontal
// flip therefore swaps the two v values and a vertical flip the two u values, the reverse of the
// upright case.
TEST_F(SpriteTest, TextureCoordinatesWithRotationAndFlips)
{
    struct Case {
        const char* label;
        bool rotated, flipX, flipY;
        Corners expected;
    };
    const std::vector<Case> cases{
        {"upright", false, false, false, {{kLeft, kBottom}, {kRight, kBottom}, {kLeft, kTop}, {kRight, kTop}}},
        {"upright flip x", false, true, false, {{kRight, kBottom}, {kLeft, kBottom}, {kRight, kTop}, {kLeft, kTop}}},
        {"upright flip y", false, false, true, {{kLeft, kTop}, {kRight, kTop}, {kLeft, kBottom}, {kRight, kBottom}}},
        {"upright flip both", false, true, true, {{kRight, kTop}, {kLeft, kTop}, {kRight, kBottom}, {kLeft, kBottom}}},
        {"rotated", true, false, false,
         {{kLeft, kTop}, {kLeft, kRotBottom}, {kRotRight, kTop}, {kRotRight, kRotBottom}}},
        {"rotated flip x", true, true, false,
         {{kLeft, kRotBottom}, {kLeft, kTop}, {kRotRight, kRotBottom}, {kRotRight, kTop}}},
        {"rotated flip y", true, false, true,
         {{kRotRight, kTop}, {kRotRight, kRotBottom}, {kLeft, kTop}, {kLeft, kRotBottom}}},
    };
    FakeTexture* texture = FakeTexture::create(256, 128);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new sprite per case keeps the flips of one case out of the next.
        SGSprite* sprite = SGSprite::createWithTexture(texture, SGRect(10, 20, 30, 40));
        ASSERT_NE(sprite, nullptr);
        // The creation call passes no rotation, so the rect is set again with the flag. The size
        // stays 30 x 40 as seen on the sprite, even when the rect is stored turned.
        sprite->setTextureRect(SGRect(10, 20, 30, 40), c.rotated, SGSize(30, 40));
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        const sgV3F_C4B_T2F_Quad& quad = sprite->getQuad();
        expectTex(quad.bl.texCoords, c.expected.bl, "bl");
        expectTex(quad.br.texCoords, c.expected.br, "br");
        expectTex(quad.tl.texCoords, c.expected.tl, "tl");
        expectTex(quad.tr.texCoords, c.expected.tr, "tr");
    }
}

TEST_F(SpriteTest, TextureCoordinatesUseThePixelRectUnderAContentScale)
{
    // Set before the texture and the sprite exist, so the rect given in points is converted with
    // this factor.
    director->setContentScaleFactor(2.0f);
    FakeTexture* texture = FakeTexture::create(256, 128);
    // (5, 10, 15, 20) points are (10, 20, 30, 40) pixels.
    SGSprite* sprite = SGSprite::createWithTexture(texture, SGRect(5, 10, 15, 20));
    ASSERT_NE(sprite, nullptr);
    expectTex(sprite->getQuad().bl.texCoords, {kLeft, kBottom}, "bl");
    expectTex(sprite->getQuad().tr.texCoords, {kRight, kTop}, "tr");
    // Vertices stay in points: the corner is at (15, 20), not (30, 40).
    expectVertex(sprite->getQuad().tr.vertices, 15, 20, "tr");
}

// A flip mirrors the picture within its untrimmed box, so the offset changes sign on that axis.
// Across, 5 + 3 = 8 becomes 5 - 3 = 2; upwards, 5 - 2 = 3 becomes 5 + 2 = 7.
TEST_F(SpriteTest, TrimmedFrameVerticesFollowOffsetAndFlips)
{
    struct Case {
        const char* label;
        bool flipX, flipY;
        float x1, y1;  // lower-left corner of the drawn quad
    };
    // Picture 10 x 20 trimmed out of 20 x 30, its centre offset by (3, -2):
    // centred it would start at (5, 5).
    const std::vector<Case> cases{
        {"plain", false, false, 8, 3},
        {"flip x", true, false, 2, 3},
        {"flip y", false, true, 8, 7},
        {"flip both", true, true, 2, 7},
    };
    FakeTexture* texture = FakeTexture::create(64, 64);
    SGSpriteFrame* frame =
        SGSpriteFrame::createWithTexture(texture, SGRect(4, 4, 10, 20), false, SGPoint(3, -2), SGSize(20, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SGSprite* sprite = SGSprite::createWithSpriteFrame(frame);
        ASSERT_NE(sprite, nullptr);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        // The content size is the untrimmed 20 x 30, although the quad covers only 10 x 20.
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, 20);
        EXPECT_FLOAT_EQ(sprite->getContentSize().height, 30);
        const sgV3F_C4B_T2F_Quad& quad = sprite->getQuad();
        expectVertex(quad.bl.vertices, c.x1, c.y1, "bl");
        expectVertex(quad.br.vertices, c.x1 + 10, c.y1, "br");
        expectVertex(quad.tl.vertices, c.x1, c.y1 + 20, "tl");
        expectVertex(quad.tr.vertices, c.x1 + 10, c.y1 + 20, "tr");
        // A flipped sprite still counts as showing the same frame.
        EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    }
}

TEST_F(SpriteTest, VertexColoursWithOpacityAndPremultipliedAlpha)
{
    struct Case {
        const char* label;
        sgColor3B color;
        uint8_t opacity;
        bool premultiplied;
        sgColor4B expected;
    };
    // Premultiplied channels are scaled by opacity / 255: 200 * 128 / 255 = 100.39 is stored as
    // 100, and 255 gives exactly 128. Straight alpha leaves the colour alone and puts the opacity
    // into the alpha channel only.
    const std::vector<Case> cases{
        {"white at half, premultiplied", {255, 255, 255}, 128, true, {128, 128, 128, 128}},
        {"red 200 at half, premultiplied", {200, 255, 0}, 128, true, {100, 128, 0, 128}},
        {"opaque, premultiplied", {10, 20, 30}, 255, true, {10, 20, 30, 255}},
        {"transparent, premultiplied", {10, 20, 30}, 0, true, {0, 0, 0, 0}},
        {"red 200 at half, straight", {200, 255, 0}, 128, false, {200, 255, 0, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SGSprite* sprite = SGSprite::createWithTexture(FakeTexture::create(8, 8));
        ASSERT_NE(sprite, nullptr);
        // Chosen first, so that colour and opacity are both applied in this mode.
        sprite->setOpacityModifyRGB(c.premultiplied);
        sprite->setColor(c.color);
        sprite->setOpacity(c.opacity);
        expectColours(sprite->getQuad(), c.expected);
        EXPECT_EQ(sprite->isOpacityModifyRGB(), c.premultiplied);
    }
}

TEST_F(SpriteTest, ParentOpacityCascadesIntoTheQuad)
{
    SGSprite* parent = SGSprite::createWithTexture(FakeTexture::create(8, 8));
    SGSprite* child = SGSprite::createWithTexture(FakeTexture::create(8, 8));
    parent->setCascadeOpacityEnabled(true);
    child->setOpacityModifyRGB(true);
    parent->addChild(child);
    // Set after addChild, so the change has to reach a child that is already attached. The child's
    // own opacity is never touched, so the 128 in its quad comes from the parent alone, and
    // premultiplying lowers white to 128 as well.
    parent->setOpacity(128);
    expectColours(child->getQuad(), {128, 128, 128, 128});
}

TEST_F(SpriteTest, StraightAlphaTexturesBlendWithSourceAlpha)
{
    SGSprite* sprite = SGSprite::createWithTexture(FakeTexture::create(8, 8));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getBlendFunc(), kSGBlendFuncNonPremultiplied);
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
    expectColours(sprite->getQuad(), {255, 255, 255, 255});
    // A sprite outside a batch node has no slot in an atlas, so the index holds its marker value.
    EXPECT_EQ(sprite->getAtlasIndex(), kSGSpriteIndexNotInitialized);
    EXPECT_EQ(sprite->getBatchNode(), nullptr);
    EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, 0.5f);
}

TEST_F(SpriteTest, FlipToTheCurrentValueRecomputesNothing)
{
    SGSprite* sprite = SGSprite::createWithTexture(FakeTexture::create(64, 64), SGRect(0, 0, 10, 10));
    // Only the rect is stored; the quad still shows the old one.
    sprite->setVertexRect(SGRect(0, 0, 30, 30));
    // Flip x is already false, so the stale corner has to stay at 10; a needless recomputation
    // would move it.
    sprite->setFlipX(false);
    expectVertex(sprite->getQuad().tr.vertices, 10, 10, "unchanged");
    // The left edge goes to (10 - 30) / 2 = -10 and the right edge to -10 + 30 = 20.
    sprite->setFlipX(true);
    // Recomputed: the 30 x 30 rect centred in the 10 x 10 content box.
    expectVertex(sprite->getQuad().tr.vertices, 20, 20, "recomputed");
    EXPECT_TRUE(sprite->isFlipX());
}

TEST_F(SpriteTest, DisplayFrameRoundTrip)
{
    FakeTexture* sheet = FakeTexture::create(128, 128, 3);
    SGSpriteFrame* first = SGSpriteFrame::createWithTexture(sheet, SGRect(0, 0, 16, 8), false, SGPoint(1, 1),
                                                            SGSize(18, 10));
    // Both frames share one sheet, so telling them apart takes more than comparing textures.
    SGSpriteFrame* second = SGSpriteFrame::createWithTexture(sheet, SGRect(32, 0, 8, 16), true, SGPoint(0, 0),
                                                             SGSize(8, 16));
    SGSprite* sprite = SGSprite::createWithSpriteFrame(first);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), sheet);
    EXPECT_TRUE(sprite->isFrameDisplayed(first));
    EXPECT_FALSE(sprite->isFrameDisplayed(second));

    sprite->setDisplayFrame(second);
    EXPECT_TRUE(sprite->isFrameDisplayed(second));
    EXPECT_TRUE(sprite->isTextureRectRotated());

    // The frame read back is compared by its values, so it need not be the same object as the one
    // set.
    SGSpriteFrame* shown = sprite->displayFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTexture(), sheet);
    EXPECT_TRUE(shown->getRectInPixels().equals(SGRect(32, 0, 8, 16)));
    EXPECT_TRUE(shown->isRotated());
    EXPECT_TRUE(shown->getOriginalSizeInPixels().equals(SGSize(8, 16)));
    EXPECT_TRUE(sprite->isFrameDisplayed(shown));

    // A frame of another texture switches the sprite's texture.
    FakeTexture* other = FakeTexture::create(16, 16, 4);
    sprite->setDisplayFrame(SGSpriteFrame::createWithTexture(other, SGRect(0, 0, 4, 4), false, SGPointZero,
                                                             SGSize(4, 4)));
    EXPECT_EQ(sprite->getTexture(), other);
    EXPECT_EQ(SGSprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, TheSpriteHoldsItsTexture)
{
    FakeTexture* texture = FakeTexture::create(8, 8);
    // Only the change from this starting count matters, because the texture may already have other
    // holders.
    const uint32_t before = texture->retainCount();
    SGSprite* sprite = SGSprite::createWithTexture(texture);
    EXPECT_EQ(texture->retainCount(), before + 1);
    // Without a rect the sprite takes the whole texture.
    EXPECT_TRUE(sprite->getTextureRect().equals(SGRect(0, 0, 8, 8)));
    // Replacing the texture must give back the reference the sprite held on the old one.
    sprite->setTexture(FakeTexture::create(4, 4));
    EXPECT_EQ(texture->retainCount(), before);
}

TEST_F(SpriteTest, MissingFilesAndNamesGiveNull)
{
    const std::string folder = sgtest::freshScratchFolder("missing");
    EXPECT_EQ(SGSprite::create((folder + "/none.png").c_str()), nullptr);
    EXPECT_EQ(SGSprite::create((folder + "/none.png").c_str(), SGRect(0, 0, 1, 1)), nullptr);
    // This file exists, so here the failure comes from decoding and not from opening.
    sgtest::writeText(folder + "/broken.png", "not a png");
    EXPECT_EQ(SGSprite::create((folder + "/broken.png").c_str()), nullptr);
    EXPECT_EQ(SGSprite::createWithSpriteFrameName("no such frame"), nullptr);
}

TEST_F(SpriteTest, HeadlessDrawingMakesNoDrawCall)
{
    SGSprite* sprite = SGSprite::createWithTexture(FakeTexture::create(8, 8));
    const unsigned long before = director->getDrawCount();
    sprite->visit();
    EXPECT_EQ(director->getDrawCount(), before);
    EXPECT_EQ(sprite->getShaderProgram(), nullptr);
}

TEST_F(SpriteTest, APlainSpriteIsUsableWithoutAContext)
{
    SGSprite* sprite = SGSprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getTextureRect().equals(SGRectZero));
    sprite->setTextureRect(SGRect(0, 0, 10, 10));
    expectVertex(sprite->getQuad().tr.vertices, 10, 10, "tr");
    // Nothing is compared afterwards: the point is that drawing a sprite without a texture returns
    // normally.
    sprite->visit();
}
