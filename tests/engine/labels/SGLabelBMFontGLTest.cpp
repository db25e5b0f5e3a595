#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BMFontTestSupport.h"
#include "base/SGAutoreleasePool.h"
#include "director/SGDirector.h"
#include "labels/SGBMFontConfiguration.h"
#include "labels/SGLabelBMFont.h"
#include "platform/SGGL.h"
#include "render/SGShaderCache.h"
#include "render/SGTextureCache.h"
#include "render/kmGLMatrixStack.h"
#include "sprites/SGSprite.h"
#include "support/SGFileUtils.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestGLFixture.h"
#include "support/SGTestImages.h"
#include "support/SGTestWants.h"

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
        SG_SKIP_FOR_WANT_OF("bitmap fonts not generated in this build");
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

// A glyph is drawn over its own box, its picture's rect and nothing around
// it: the clear texels the page keeps between pictures never widen it, and
// the label draws where its node stands, between pixels too.
TEST_F(LabelBMFontGLTest, DrawsEachGlyphOverItsOwnBoxOnly)
{
    const Pixel white{255, 255, 255, 255};
    struct Case {
        const char* what;
        int x;
        int y;
        Pixel expected;
    };
    // Content 21 x 20 around (100.5, 100): A covers 91..101 x 95..107.
    const Case cases[] = {
        {"A's bottom row", 96, 95, white},
        {"A's top row", 96, 106, white},
        {"A's left column", 91, 101, white},
        {"under A's bottom row", 96, 94, kBackground},
        {"over A's top row", 96, 107, kBackground},
        {"left of A's left column", 90, 101, kBackground},
        {"between A and B", 101, 101, kBackground},
    };
    // Two clear texels between pictures, as the generated fonts keep.
    std::string text = sg::bmfonttest::testFontText();
    const size_t spacing = text.find("spacing=1,1");
    ASSERT_NE(spacing, std::string::npos);
    text.replace(spacing, 11, "spacing=2,2");
    const std::string spaced = folder + "spaced.fnt";
    sgtest::writeText(spaced, text);
    SGLabelBMFont* label = SGLabelBMFont::create("AB", spaced.c_str());
    ASSERT_NE(label, nullptr);
    label->setPosition(SGPoint(100.5f, 100));
    draw(label);
    for (const Case& c : cases) {
        EXPECT_EQ(readPixel(c.x, c.y), c.expected) << c.what;
    }
    auto* b = dynamic_cast<SGSprite*>(label->getChildByTag(1));
    ASSERT_NE(b, nullptr);
    const SGRect rect = b->getTextureRect();
    EXPECT_TRUE(rect.equals(SGRect(12, 0, 8, 12))) << rect.origin.x << "," << rect.origin.y << " " << rect.size.width
                                                   << "x" << rect.size.height;
    EXPECT_FLOAT_EQ(label->getPosition().y, 100.0f);
}

// The label draws its glyphs at their own size where its node puts them:
// drawn between pixels, its letters stay where they fall rather than move
// onto a pixel's middle, and smaller than a pixel a glyph, no glyph is
// thickened for the drawing.
TEST_F(LabelBMFontGLTest, DrawsItsGlyphsWhereTheyStandAtTheirOwnSize)
{
    const Pixel white{255, 255, 255, 255};
    SGLabelBMFont* label = SGLabelBMFont::create("AB", fontPath.c_str());
    ASSERT_NE(label, nullptr);
    // At 0.4, A covers 96.7..100.7 across and 98.6..103.4 up: the pixel row
    // whose middle is 98.5 lies under it.
    label->setScale(0.4f);
    label->setPosition(SGPoint(100.5f, 100.6f));
    draw(label);
    EXPECT_EQ(readPixel(98, 98), kBackground) << "the letters moved down onto the pixel row under them";
    EXPECT_EQ(readPixel(98, 99), white);
    EXPECT_EQ(readPixel(98, 103), kBackground);

    label->setScale(0.05f);
    draw(label);
    for (int tag : {0, 1}) {
        auto* glyph = dynamic_cast<SGSprite*>(label->getChildByTag(tag));
        ASSERT_NE(glyph, nullptr);
        EXPECT_FLOAT_EQ(glyph->getScaleX(), 1.0f) << tag;
        EXPECT_FLOAT_EQ(glyph->getScaleY(), 1.0f) << tag;
    }
}

namespace {

void appendUtf8(std::string& out, unsigned int code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

// Every glyph of every font the game ships leaves ink at the scales labels
// are drawn at, from a third of the font's size (the smallest interface scale
// of the options with the smaller label scales) to two and a half times it,
// from a place between pixels. A glyph a texel thin (the hyphen of the small
// fonts) must not fall between two rows of pixels, nor a stroke on the edge
// of a glyph's picture ("=") off its edge.
TEST_F(LabelBMFontGLTest, EveryGlyphOfEveryFontDrawsAtEveryScale)
{
    const std::string probe = SGFileUtils::sharedFileUtils()->fullPathForFilename("fonts/kv2_font_body.fnt");
    if (probe.empty() || !std::filesystem::exists(probe)) {
        SG_SKIP_FOR_WANT_OF("bitmap fonts not generated in this build");
    }
    std::vector<std::string> fonts;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(probe).parent_path())) {
        if (entry.path().extension() == ".fnt") {
            fonts.push_back("fonts/" + entry.path().filename().string());
        }
    }
    std::sort(fonts.begin(), fonts.end());
    ASSERT_GE(fonts.size(), 10u);

    std::vector<float> scales;
    for (int percent = 34; percent <= 100; percent += 2) {
        scales.push_back(static_cast<float>(percent) / 100.0f);
    }
    for (float scale : {0.73f, 0.91f, 1.25f, 1.5f, 2.5f}) {
        scales.push_back(scale);
    }
    const int windowWidth = sgtest::SGTestGLContext::shared()->width();
    const int windowHeight = sgtest::SGTestGLContext::shared()->height();
    std::vector<GLubyte> pixels(static_cast<size_t>(windowWidth) * windowHeight * 4);

    for (const std::string& font : fonts) {
        SCOPED_TRACE(font);
        SGBMFontConfiguration* configuration = FNTConfigLoadFile(font.c_str());
        ASSERT_NE(configuration, nullptr);
        // The glyphs with ink, and the widest advance of them.
        std::vector<unsigned int> codes;
        int widest = 1;
        for (unsigned int code : *configuration->getCharacterSet()) {
            const sgBMFontDef* def = configuration->fontDefForCode(code);
            if (def != nullptr && def->rect.size.width > 0 && def->rect.size.height > 0) {
                codes.push_back(code);
                widest = std::max(widest, static_cast<int>(std::max<float>(def->xAdvance, def->rect.size.width)));
            }
        }
        ASSERT_FALSE(codes.empty());
        const float lineHeight = static_cast<float>(configuration->getCommonHeight());
        int faults = 0;
        for (float scale : scales) {
            // The labels of one scale go with their pool.
            SGPoolManager::sharedPoolManager()->push();
            // Each glyph in a cell of three advances, as many to a page as
            // the window holds.
            const float cell = 3.0f * static_cast<float>(widest);
            const size_t perLine = std::max<size_t>(1, static_cast<size_t>((windowWidth - 30) / (cell * scale)));
            const size_t lines = std::max<size_t>(1, static_cast<size_t>((windowHeight - 30) / (lineHeight * scale)));
            for (size_t first = 0; first < codes.size(); first += perLine * lines) {
                std::u16string shown;
                std::string text;
                for (size_t i = first; i < std::min(codes.size(), first + perLine * lines); ++i) {
                    if (i > first) {
                        const char16_t gap = (i - first) % perLine == 0 ? u'\n' : u' ';
                        shown.push_back(gap);
                        text.push_back(static_cast<char>(gap));
                        if (gap == u' ') {
                            shown += u"  ";
                            text += "  ";
                        }
                    }
                    shown.push_back(static_cast<char16_t>(codes[i]));
                    appendUtf8(text, codes[i]);
                }
                SGLabelBMFont* label = SGLabelBMFont::create(text.c_str(), font.c_str());
                ASSERT_NE(label, nullptr);
                label->setAnchorPoint(SGPoint(0, 0));
                label->setScale(scale);
                label->setPosition(SGPoint(10.37f, 10.61f));
                draw(label);
                glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

                const SGAffineTransform world = label->nodeToWorldTransform();
                for (unsigned int c = 0; c < label->getChildrenCount(); ++c) {
                    auto* glyph = dynamic_cast<SGSprite*>(label->getChildren()->objectAtIndex(c));
                    if (glyph == nullptr || !glyph->isVisible() || glyph->getTag() < 0 ||
                        static_cast<size_t>(glyph->getTag()) >= shown.size()) {
                        continue;
                    }
                    const unsigned int code = shown[static_cast<size_t>(glyph->getTag())];
                    if (code == u' ' || code == u'\n') {
                        continue;
                    }
                    const SGRect box = glyph->boundingBox();
                    const int x0 = static_cast<int>(std::floor(world.tx + box.getMinX() * world.a)) - 1;
                    const int x1 = static_cast<int>(std::ceil(world.tx + box.getMaxX() * world.a)) + 1;
                    const int y0 = static_cast<int>(std::floor(world.ty + box.getMinY() * world.d)) - 1;
                    const int y1 = static_cast<int>(std::ceil(world.ty + box.getMaxY() * world.d)) + 1;
                    int ink = 0;
                    for (int y = std::max(0, y0); y <= std::min(windowHeight - 1, y1); ++y) {
                        for (int x = std::max(0, x0); x <= std::min(windowWidth - 1, x1); ++x) {
                            const GLubyte* p = &pixels[(static_cast<size_t>(y) * windowWidth + x) * 4];
                            ink = std::max({ink, static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2])});
                        }
                    }
                    if (ink < 32 && ++faults <= 12) {
                        ADD_FAILURE() << "U+" << std::hex << code << std::dec << " leaves no ink at scale " << scale;
                    }
                }
            }
            SGPoolManager::sharedPoolManager()->pop();
        }
        EXPECT_EQ(faults, 0) << "glyphs without ink";
    }
}
