/*
 * Draws a stretched nine-part sprite with real OpenGL and reads pixels back to check that each
 * part shows the right piece of the picture in the right place. The picture is a 3 x 3 board of
 * distinct colours, written at run time as a PNG with a property list that describes it as one
 * frame. The sprite is cut in thirds, so each colour belongs to one part and a swapped, flipped or
 * misplaced part shows up as a wrong colour. Shared caches and the director are torn down
 * afterwards in an order that keeps the GL context current while GL objects are freed.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "platform/SGGL.h"
#include "render/SGShaderCache.h"
#include "render/SGTextureCache.h"
#include "render/kmGLMatrixStack.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestImages.h"

namespace {

using namespace sg;
using namespace sg::extension;

using Pixel = std::array<int, 3>;

// The nine 10 x 10 blocks of a 30 x 30 picture, rows top to bottom.
constexpr Pixel kBlocks[3][3] = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
    {{255, 255, 0}, {255, 255, 255}, {0, 255, 255}},
    {{255, 0, 255}, {255, 128, 0}, {128, 0, 255}},
};

class Scale9GLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SG_REQUIRE_GL_CONTEXT();
        director = SGDirector::sharedDirector();
        sgtest::attachTestView2D(director);
    }

    void TearDown() override
    {
        // Google Test runs TearDown even when SetUp has stopped early. The pointer is still null
        // then, and there is nothing to take down.
        if (director != nullptr) {
            // Textures and programs go while their context is current.
            SGSpriteFrameCache::purgeSharedSpriteFrameCache();
            SGTextureCache::purgeSharedTextureCache();
            // GL errors stay recorded until they are read, so this one check also covers the
            // drawing done in the test. It has to come before the view is detached.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            director->setOpenGLView(nullptr);
            director->purgeDirector();
            SGShaderCache::purgeSharedShaderCache();
            kmGLFreeAll();
        }
    }

    static std::string writeSheet()
    {
        sgtest::PngSpec spec;
        spec.width = 30;
        spec.height = 30;
        spec.colorType = 6;  // RGBA
        for (uint32_t y = 0; y < 30; ++y) {
            for (uint32_t x = 0; x < 30; ++x) {
                // Integer division maps each run of 10 pixels to one block: x 25, y 5 gives row 0,
                // column 2, which is blue.
                const Pixel& p = kBlocks[y / 10][x / 10];
                spec.rows.insert(spec.rows.end(), {static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]),
                                                   static_cast<unsigned char>(p[2]), 255});
            }
        }
        const std::string folder = sgtest::freshScratchFolder("scale9-gl");
        sgtest::writeBytes(folder + "/frame.png", sgtest::encodePng(spec));
        const std::string plist = folder + "/frame.plist";
        sgtest::writeText(plist,
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>frames</key><dict><key>frame.png</key><dict>"
                          "<key>frame</key><string>{{0,0},{30,30}}</string>"
                          "<key>offset</key><string>{0,0}</string>"
                          "<key>sourceSize</key><string>{30,30}</string>"
                          "<key>rotated</key><false/></dict></dict>"
                          "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                          "<key>textureFileName</key><string>frame.png</string></dict>"
                          "</dict></plist>\n");
        return plist;
    }

    static Pixel readPixel(int x, int y)
    {
        // GL counts window pixels from the bottom left, so y grows upwards here while the rows of
        // the picture run downwards.
        GLubyte rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    SGDirector* director = nullptr;
};

TEST_F(Scale9GLTest, StretchedFrameKeepsItsCornersAndFillsItsSize)
{
    SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(writeSheet().c_str());
    SGScale9Sprite* frame = SGScale9Sprite::createWithSpriteFrameName("frame.png");
    ASSERT_NE(frame, nullptr);
    frame->setContentSize(SGSize(120, 60));
    frame->setAnchorPoint(SGPointZero);
    frame->setPosition(SGPoint(40, 30));  // covers x 40..160, y 30..90
    // The sprite is visited directly and never joins a scene, so the test holds its own reference
    // until it has finished with it.
    frame->retain();
    // The counter runs on across draws, so the difference is what matters.
    const unsigned long drawsBefore = director->getDrawCount();
    kmGLPushMatrix();
    frame->visit();
    kmGLPopMatrix();
    EXPECT_EQ(director->getDrawCount(), drawsBefore + 1) << "nine parts, one draw call";

    // Sample points per block (GL y up: the picture's top row is drawn at the top).
    const int xs[3] = {45, 100, 155};
    // With 10-point borders the columns on screen are 40 to 50, 50 to 150 and 150 to 160, and the
    // rows from the top are 80 to 90, 40 to 80 and 30 to 40. Each sample lies in the middle of its
    // part, well away from the seams where neighbouring colours may blend.
    const int ys[3] = {85, 60, 35};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            const Pixel seen = readPixel(xs[column], ys[row]);
            for (int channel = 0; channel < 3; ++channel) {
                // A small tolerance allows for rounding on the way through the texture and the
                // frame buffer.
                EXPECT_NEAR(seen[channel], kBlocks[row][column][channel], 3);
            }
        }
    }
    // The corners keep their 10 points: just inside and outside the frame.
    EXPECT_EQ(readPixel(41, 31), (Pixel{255, 0, 255}));
    EXPECT_EQ(readPixel(158, 88), (Pixel{0, 0, 255}));
    // Two points beyond the left and right edges the background must still be black.
    EXPECT_EQ(readPixel(38, 60), (Pixel{0, 0, 0}));
    EXPECT_EQ(readPixel(162, 60), (Pixel{0, 0, 0}));
    frame->release();
}

}  // namespace
