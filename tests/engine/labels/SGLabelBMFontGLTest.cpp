#include <gtest/gtest.h>

#include <array>
#include <string>

#include "BMFontTestSupport.h"
#include "base/SGAutoreleasePool.h"
#include "director/SGDirector.h"
#include "labels/SGBMFontConfiguration.h"
#include "labels/SGLabelBMFont.h"
#include "platform/SGGL.h"
#include "render/SGShaderCache.h"
#include "render/SGTextureCache.h"
#include "render/kmGLMatrixStack.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestGLFixture.h"
#include "support/SGTestImages.h"

using namespace sg;

namespace {

using sgtest::Pixel;
using sgtest::readPixel;

const Pixel kBackground{0, 0, 0, 255};

// The test font's page: every glyph picture opaque white, the rest clear.
sgtest::Bytes testFontPage()
{
    using sg::bmfonttest::kPageHeight;
    using sg::bmfonttest::kPageWidth;
    sgtest::PngSpec png;
    png.width = kPageWidth;
    png.height = kPageHeight;
    png.colorType = 6;  // RGBA
    png.rows.assign(static_cast<size_t>(kPageWidth) * kPageHeight * 4, 0);
    auto fill = [&](unsigned int x0, unsigned int y0, unsigned int w, unsigned int h) {
        for (unsigned int y = y0; y < y0 + h; ++y) {
            for (unsigned int x = x0; x < x0 + w; ++x) {
                unsigned char* p = &png.rows[(static_cast<size_t>(y) * kPageWidth + x) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
    };
    fill(0, 0, 10, 12);  // A
    fill(12, 0, 8, 12);  // B
    return sgtest::encodePng(png);
}

// Labels drawn into the shared test window with a 2D projection, one point
// a pixel, on black.
class LabelBMFontGLTest : public sgtest::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        folder = sgtest::freshScratchFolder("bmfont_gl");
        fontPath = folder + "test.fnt";
        sgtest::writeText(fontPath, sg::bmfonttest::testFontText());
        sgtest::writeBytes(folder + "page.png", testFontPage());
    }

    void purgeCaches() override { FNTConfigRemoveCache(); }

    void draw(SGNode* node)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        kmGLPushMatrix();
        node->visit();
        kmGLPopMatrix();
    }

    std::string folder;
    std::string fontPath;
};

}  // namespace

TEST_F(LabelBMFontGLTest, DrawsEachGlyphWhereTheLayoutPutsIt)
{
    SGLabelBMFont* label = SGLabelBMFont::create("AB", fontPath.c_str());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isOpacityModifyRGB());  // decoded PNGs are premultiplied
    // Content 21 x 20 around (100.5, 100): the label spans 90..111 x 90..110;
    // A covers 91..101 x 95..107, B 102..110 x 95..107.
    label->setPosition(SGPoint(100.5f, 100));
    const unsigned long before = director->getDrawCount();
    draw(label);
    EXPECT_EQ(director->getDrawCount() - before, 1u);  // all glyphs in one call

    const Pixel white{255, 255, 255, 255};
    struct Row {
        const char* where;
        int x;
        int y;
        Pixel expected;
    };
    const Row rows[] = {
        {"inside A", 96, 101, white},
        {"A's lower left", 91, 95, white},
        {"inside B", 106, 101, white},
        {"B's upper right", 109, 106, white},
        {"left of the label", 85, 101, kBackground},
        {"under the glyphs", 96, 92, kBackground},
        {"above the glyphs", 106, 108, kBackground},
        {"right of the label", 115, 101, kBackground},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(readPixel(row.x, row.y), row.expected) << row.where;
    }

    // Colour tints the glyphs; a shorter text leaves the hidden glyph undrawn.
    label->setColor(sgColor3B{255, 0, 0});
    label->setString("A");
    draw(label);
    EXPECT_EQ(readPixel(96, 101), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(106, 101), kBackground);
}

TEST_F(LabelBMFontGLTest, GeneratedFontDrawsInsideItsBoundingBox)
{
    SGLabelBMFont* label =
        SGLabelBMFont::create("Trade \xE2\x80\x93 caf\xC3\xA9\xE2\x80\xA6", "fonts/kv2_font_body.fnt");
    if (label == nullptr) {
        GTEST_SKIP() << "bitmap fonts not generated in this build";
    }
    label->setAnchorPoint(SGPoint(0, 0));
    label->setPosition(SGPoint(40, 40));
    draw(label);

    const SGSize size = label->getContentSize();
    ASSERT_GT(size.width, 40);
    int lit = 0;
    for (int y = 40; y < 40 + static_cast<int>(size.height); ++y) {
        for (int x = 40; x < 40 + static_cast<int>(size.width); ++x) {
            if (readPixel(x, y) != kBackground) {
                ++lit;
            }
        }
    }
    EXPECT_GT(lit, 100);
    // Nothing outside the box.
    for (int x = 0; x < 40 + static_cast<int>(size.width) + 20; x += 3) {
        EXPECT_EQ(readPixel(x, 30), kBackground) << x;
        EXPECT_EQ(readPixel(x, 40 + static_cast<int>(size.height) + 5), kBackground) << x;
    }
}

// A label drawn between pixels moves its glyphs, for the drawing only, so
// that the letters on the line start on a whole pixel (a row a pixel or
// more tall then covers that pixel's middle); a row thinner than half a
// pixel is centred on a pixel's middle. The node keeps its place.
TEST_F(LabelBMFontGLTest, DrawsTheLettersOnTheLineFromAWholePixel)
{
    struct Case {
        const char* what;
        float y;
        float scale;
        float drawnBottom;  // the glyphs' bottom edge as drawn, in pixels
    };
    // Content 21 x 20 around the position; the glyphs' bottom 5 points up.
    const Case cases[] = {
        {"already whole", 100.0f, 1.0f, 95.0f},
        {"0.6 of a pixel up", 100.6f, 1.0f, 96.0f},
        {"0.4 of a pixel up", 100.4f, 1.0f, 95.0f},
        {"scaled to 0.7 rows", 100.3f, 0.7f, 97.0f},
        {"scaled to 0.4 rows", 100.0f, 0.4f, 98.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SGLabelBMFont* label = SGLabelBMFont::create("AB", fontPath.c_str());
        ASSERT_NE(label, nullptr);
        label->setScale(c.scale);
        label->setPosition(SGPoint(100.5f, c.y));
        draw(label);
        const SGAffineTransform world = label->nodeToWorldTransform();
        EXPECT_FLOAT_EQ(label->getPosition().y, c.y) << "the node keeps its place";
        const float drawn = world.ty + (label->baselineGlyphBottom() + label->baselineSnap()) * world.d;
        EXPECT_NEAR(drawn, c.drawnBottom, 1e-3f);
    }
}
