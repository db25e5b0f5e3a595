/*
 * Draws sprites through a real GL context and checks them by reading pixels back from the window
 * and by comparing the director's draw count before and after. Most of the drawing tests write a
 * small sheet to disk, load it through the shared frame cache, then draw its frames alone or in a
 * batch. The fixture attaches a view to the director for each test and afterwards empties the
 * shared caches, so a test must load the sheets and textures it needs itself. Pictures count rows
 * from the top while the window counts them from the bottom, and the expected positions allow for
 * that.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "SpritesTestSupport.h"
#include "base/SGArray.h"
#include "platform/SGGL.h"
#include "render/SGImage.h"
#include "render/SGShaderCache.h"
#include "render/kmGLMatrixStack.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrame.h"
#include "support/SGFileUtils.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestImages.h"
#include "support/SGTestWants.h"

using namespace sg;
using namespace sg::spritestest;

namespace {

using sgtest::Pixel;
using sgtest::readPixel;

// Sprites drawn through a director that has the test context's view.
class SpriteGLTest : public SpritesFixture {
protected:
    void SetUp() override
    {
        SpritesFixture::SetUp();
        SGTextureAtlas::setGLCalls(nullptr);
        if (sgtest::SGTestGLContext::shared() == nullptr) {
            SG_SKIP_FOR_WANT_OF("no display: GL context unavailable");
        }
        // Reached only when a context exists. The attached view is also the sign TearDown looks
        // for, so a skipped test makes no GL calls there.
        sgtest::attachTestView2D(director);
    }

    void TearDown() override
    {
        if (director->getOpenGLView() != nullptr) {
            // Textures and programs go while their context is current.
            SGSpriteFrameCache::purgeSharedSpriteFrameCache();
            SGTextureCache::purgeSharedTextureCache();
            // Read after the purges, so it catches an error left by the test body as well as one
            // raised while the textures were being deleted.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            director->setOpenGLView(nullptr);
        }
        SpritesFixture::TearDown();
        SGShaderCache::purgeSharedShaderCache();
        // The matrix stack is global state, so it is dropped here rather than carried into the
        // next test.
        kmGLFreeAll();
    }

    // Visits the node directly, without a scene. The push and pop put the matrix back whatever the
    // visit does to it. Nothing is cleared first, so pictures from earlier draws in the same test
    // stay in the window; that is why tests move a sprite to a free place or call glClear before
    // drawing again.
    void draw(SGNode* node)
    {
        kmGLPushMatrix();
        node->visit();
        kmGLPopMatrix();
    }
};

// Compares red, green and blue only; alpha is ignored. The tolerance leaves room for rounding in
// blending. A mismatch does not stop the test, so one run reports each wrong channel.
void expectNear(const Pixel& actual, const Pixel& expected, int tolerance = 2)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
    }
}

// Decoded pixels of an image file (premultiplied, rows top to bottom).
struct Picture {
    int width = 0;
    std::vector<unsigned char> rgba;
    // There is no range check, so callers must keep x and y inside the picture. Pixels are four
    // bytes each, row after row: with a width of 64, pixel (2, 1) starts at byte (64 + 2) * 4 =
    // 264.
    Pixel at(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

Picture decode(const std::string& path)
{
    Picture picture;
    auto* image = new SGImage();
    if (image->initWithImageFile(path.c_str()) && image->hasAlpha()) {
        picture.width = image->getWidth();
        picture.rgba.assign(image->getData(), image->getData() + image->getDataLen());
    }
    image->release();
    return picture;
}

// The pixels of a sheet's page kept as a plain texture; empty when it is none.
Picture plainTexture(const std::string& path)
{
    Picture picture;
    uint32_t width = 0;
    uint32_t height = 0;
    if (sgtest::readPlainTexture(path, width, height, picture.rgba)) {
        picture.width = static_cast<int>(width);
    }
    return picture;
}

// A page whose left 16 columns are blue and right 16 red over 16 rows, with
// a green 8 x 8 square at (32, 0): the blue/red block is an upright picture
// (red above blue) stored turned by 90 degrees.
sgtest::Bytes testPage()
{
    sgtest::PngSpec spec;
    spec.width = 64;
    spec.height = 64;
    spec.colorType = 6;
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            if (y < 16 && x < 16) {
                spec.rows.insert(spec.rows.end(), {0, 0, 255, 255});
            } else if (y < 16 && x < 32) {
                // Only columns 16 to 31 get here, because the branch above has already taken the
                // first 16.
                spec.rows.insert(spec.rows.end(), {255, 0, 0, 255});
            } else if (y < 8 && x >= 32 && x < 40) {
                spec.rows.insert(spec.rows.end(), {0, 255, 0, 255});
            } else {
                // Fully transparent black. With every other pixel opaque, premultiplying by alpha
                // leaves all the colours of this page unchanged, so tests can expect exact values.
                spec.rows.insert(spec.rows.end(), {0, 0, 0, 0});
            }
        }
    }
    return sgtest::encodePng(spec);
}

std::string writeTestSheet()
{
    const std::string folder = sgtest::freshScratchFolder("gl-sheet");
    sgtest::writeBytes(folder + "/page.png", testPage());
    const std::string plist = folder + "/page.plist";
    // The frame of "turned" gives its upright size, 16 x 32, although it fills 32 x 16 pixels of
    // the page. The 8 x 8 frame of "trimmed" would sit in the middle of its 16 x 8 source with 4
    // empty columns on each side; the offset of 4 moves it to the right edge.
    sgtest::writeText(
        plist, sheetDocument({{"turned", plistDict({{"frame", plistString("{{0,0},{16,32}}")},
                                                     {"offset", plistString("{0,0}")},
                                                     {"sourceSize", plistString("{16,32}")},
                                                     {"rotated", "<true/>"}})},
                              {"trimmed", plistDict({{"frame", plistString("{{32,0},{8,8}}")},
                                                      {"offset", plistString("{4,0}")},
                                                      {"sourceSize", plistString("{16,8}")},
                                                      {"rotated", "<false/>"}})}},
                             2));
    return plist;
}

// The colour expected where nothing has been drawn.
constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kGreen{0, 255, 0, 255};

}  // namespace

TEST_F(SpriteGLTest, RotatedAndTrimmedFramesDrawUpright)
{
    SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(writeTestSheet().c_str());

    SGSprite* turned = SGSprite::createWithSpriteFrameName("turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getBlendFunc(), kSGBlendFuncPremultiplied);
    turned->setPosition(SGPoint(100, 100));  // covers 92..108 x 84..116
    const unsigned long before = director->getDrawCount();
    draw(turned);
    EXPECT_EQ(director->getDrawCount(), before + 1);
    expectNear(readPixel(100, 110), kRed);
    expectNear(readPixel(100, 90), kBlue);
    expectNear(readPixel(100, 120), kBlack);
    // A frame drawn without being turned back would be 32 wide, cover x from 84 to 116 and colour
    // this pixel.
    expectNear(readPixel(88, 100), kBlack);

    turned->setFlipY(true);
    turned->setPosition(SGPoint(200, 100));
    draw(turned);
    expectNear(readPixel(200, 110), kBlue);
    expectNear(readPixel(200, 90), kRed);

    // 8 x 8 of green trimmed from a 16 x 8 picture, shifted right by 4:
    // the node spans 292..308, the green 300..308.
    SGSprite* trimmed = SGSprite::createWithSpriteFrameName("trimmed");
    ASSERT_NE(trimmed, nullptr);
    trimmed->setPosition(SGPoint(300, 100));
    draw(trimmed);
    expectNear(readPixel(304, 100), kGreen);
    expectNear(readPixel(296, 100), kBlack);
    // The flip has to mirror the trim offset as well as the texture: the green moves from the
    // right half of the node, 300..308, to the left half, 292..300.
    trimmed->setFlipX(true);
    trimmed->setPosition(SGPoint(300, 200));
    draw(trimmed);
    expectNear(readPixel(296, 200), kGreen);
    expectNear(readPixel(304, 200), kBlack);
}

TEST_F(SpriteGLTest, AFrameOfAGeneratedSheetIsDrawnAtItsPlace)
{
    const char* sheet = "sheets/initial.plist";
    // The start's sheets keep their page as a plain texture.
    const std::string pagePath = SGFileUtils::sharedFileUtils()->fullPathForFilename("sheets/initial.pvr");
    const Picture page = plainTexture(pagePath);
    if (page.rgba.empty()) {
        SG_SKIP_FOR_WANT_OF("the generated sheets are not built (target sprite_sheets)");
    }
    SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    SGSpriteFrame* frame = SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ship_comp_damage_overlay.png");
    ASSERT_NE(frame, nullptr);
    const SGRect r = frame->getRectInPixels();
    // The loop below maps picture pixels straight to page pixels, which holds only for a frame
    // stored upright.
    ASSERT_FALSE(frame->isRotated());

    SGSprite* sprite = SGSprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    // With the anchor at the corner, the position is the lower-left pixel of the picture, so no
    // half sizes enter the sums below.
    sprite->setAnchorPoint(SGPointZero);
    sprite->setPosition(SGPoint(40, 60));
    draw(sprite);

    // Picture pixel (px, py), counted from its top-left, lands on window
    // pixel (40 + px, 60 + h - 1 - py). Compare where the picture is plain,
    // so that filtering cannot blur it.
    const int w = static_cast<int>(r.size.width);
    const int h = static_cast<int>(r.size.height);
    int compared = 0;
    // Starting at 2 and stopping 2 short keeps the 3 x 3 neighbourhood inside the frame, so
    // neighbouring pictures on the page are never read. The uneven steps spread the samples, and
    // both loops stop after 12 comparisons.
    for (int py = 2; py < h - 2 && compared < 12; py += 7) {
        for (int px = 2; px < w - 2 && compared < 12; px += 13) {
            const Pixel centre = page.at(static_cast<int>(r.origin.x) + px, static_cast<int>(r.origin.y) + py);
            bool plain = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    plain = plain && page.at(static_cast<int>(r.origin.x) + px + dx,
                                             static_cast<int>(r.origin.y) + py + dy) == centre;
                }
            }
            // An opaque pixel shows its own colour whatever lies behind it.
            if (!plain || centre[3] != 255) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "picture pixel " << px << "," << py);
            // With h = 20 and py = 2 this reads window row 60 + 20 - 1 - 2 = 77, the third row
            // from the top edge at 79.
            expectNear(readPixel(40 + px, 60 + h - 1 - py), centre);
            ++compared;
        }
    }
    // Without this, a picture with no plain areas would pass with nothing compared.
    EXPECT_GT(compared, 3);
    // The picture covers columns 40 to 40 + w - 1, so these two are the first ones outside it on
    // either side.
    expectNear(readPixel(39, 60 + h / 2), kBlack);
    expectNear(readPixel(40 + w, 60 + h / 2), kBlack);
}

TEST_F(SpriteGLTest, ManySpritesOfABatchTakeOneDrawCall)
{
    SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(writeTestSheet().c_str());
    SGSpriteFrame* turned = SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("turned");
    SGSpriteFrame* trimmed = SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("trimmed");
    ASSERT_NE(turned, nullptr);
    SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(turned->getTexture(), 0);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getBlendFunc(), kSGBlendFuncPremultiplied);
    // 25 columns by 8 rows that do not overlap.
    std::vector<SGSprite*> sprites;
    for (int i = 0; i < 200; ++i) {
        SGSprite* s = SGSprite::createWithSpriteFrame(i % 2 == 0 ? turned : trimmed);
        // Steps of 18 and 36 exceed the largest sprite, 16 x 32, so a pixel read below belongs to
        // one sprite at most.
        s->setPosition(SGPoint(static_cast<float>(20 + (i % 25) * 18), static_cast<float>(20 + (i / 25) * 36)));
        // Three z values interleave the children, so sorting them must not split the batch into
        // several draws.
        batch->addChild(s, i % 3);
        sprites.push_back(s);
    }
    const unsigned long before = director->getDrawCount();
    draw(batch);
    EXPECT_EQ(director->getDrawCount(), before + 1);
    // The first sprite, turned, at (20, 20): red above blue, as self-rendered.
    expectNear(readPixel(20, 28), kRed);
    expectNear(readPixel(20, 12), kBlue);
    // The second, trimmed, at (38, 20): green right of its centre only.
    expectNear(readPixel(42, 20), kGreen);
    expectNear(readPixel(34, 20), kBlack);

    // Moved and faded sprites are drawn changed at the next visit.
    sprites[0]->setPosition(SGPoint(470, 300));
    sprites[2]->setOpacity(0);  // turned, at (56, 20)
    // Without the clear, the old picture of the moved sprite would still be at (20, 28).
    glClear(GL_COLOR_BUFFER_BIT);
    draw(batch);
    // The count is still measured from before the first draw, so two visits add two.
    EXPECT_EQ(director->getDrawCount(), before + 2);
    expectNear(readPixel(470, 308), kRed);
    expectNear(readPixel(20, 28), kBlack);
    expectNear(readPixel(56, 28), kBlack);
}

TEST_F(SpriteGLTest, AnEmptyBatchMakesNoDrawCall)
{
    SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(FakeTexture::create(4, 4), 0);
    const unsigned long before = director->getDrawCount();
    draw(batch);
    EXPECT_EQ(director->getDrawCount(), before);
}

TEST_F(SpriteGLTest, APremultipliedTextureKeepsAStraightBatchBlend)
{
    const std::string folder = sgtest::freshScratchFolder("gl-blend");
    sgtest::writeBytes(folder + "/p.png", solidPng(4, 4, 10, 20, 30));
    SGTexture2D* premultiplied = SGTextureCache::sharedTextureCache()->addImage((folder + "/p.png").c_str());
    ASSERT_NE(premultiplied, nullptr);
    // If the texture were not premultiplied, the blend check at the end would prove nothing.
    ASSERT_TRUE(premultiplied->hasPremultipliedAlpha());
    SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(FakeTexture::create(4, 4), 0);
    // Changing the texture later leaves the blend function alone, unlike creating the batch with a
    // premultiplied texture, which selects the premultiplied blend.
    batch->setTexture(premultiplied);
    EXPECT_EQ(batch->getTexture(), premultiplied);
    EXPECT_EQ(batch->getBlendFunc(), kSGBlendFuncNonPremultiplied);
}

TEST_F(SpriteGLTest, PlainSpritesShareTheWhiteFallbackTexture)
{
    SGSprite* first = SGSprite::create();
    ASSERT_NE(first, nullptr);
    SGTexture2D* white = SGTextureCache::sharedTextureCache()->textureForKey(kSGSpriteWhiteTextureKey);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(first->getTexture(), white);
    EXPECT_TRUE(first->getTextureRect().equals(SGRectZero));
    // Taken once the first sprite has brought in the white texture, so an equal count afterwards
    // shows that the second sprite reused it.
    const unsigned int textures = SGTextureCache::sharedTextureCache()->count();
    SGSprite* second = SGSprite::create();
    EXPECT_EQ(second->getTexture(), white);
    EXPECT_EQ(SGTextureCache::sharedTextureCache()->count(), textures);

    // Given a rect, the white sprite tints to its colour.
    second->setTextureRect(SGRect(0, 0, 10, 10));
    second->setColor(sgc3(0, 255, 0));
    second->setPosition(SGPoint(50, 50));
    draw(second);
    expectNear(readPixel(50, 50), kGreen);
}
