#pragma once

// Shared by the bitmap-font layout and label tests: a small font with
// numbers chosen for hand-checked layouts, a texture and atlas that need no
// GL, and a label that takes such a texture.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/SGAutoreleasePool.h"
#include "director/SGDirector.h"
#include "labels/SGBMFontConfiguration.h"
#include "labels/SGLabelBMFont.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSprite.h"
#include "support/SGTestHeadless.h"
#include "support/SGTestImages.h"

namespace sg::bmfonttest {

// Line height 20 on a 128 x 64 page.
//   A: x offset 1, width 10, advance 12     B: x offset 0, width 8, advance 9
//   V: width 10, advance 10, kerning (A, V) = -2
//   W: width 60, advance 60 (wider than the wrapping widths used)
//   Q: width 12, advance 9 (reaches past its advance)
//   a to z: width 8, advance 8, one shared picture   space: width 0, advance 5
//   é, en dash, bullet, ellipsis: small glyphs of their own
// '?' and U+FFFD have no glyph.
inline std::string testFontText()
{
    std::string text =
        "info face=\"Test\" size=20 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
        "padding=0,0,0,0 spacing=1,1\n"
        "common lineHeight=20 base=16 scaleW=128 scaleH=64 pages=1 packed=0\n"
        "page id=0 file=\"page.png\"\n"
        "chars count=36\n"
        "char id=32 x=0 y=60 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
        "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=3 xadvance=12 page=0 chnl=15\n"
        "char id=66 x=12 y=0 width=8 height=12 xoffset=0 yoffset=3 xadvance=9 page=0 chnl=15\n"
        "char id=86 x=22 y=0 width=10 height=12 xoffset=0 yoffset=3 xadvance=10 page=0 chnl=15\n"
        "char id=87 x=0 y=20 width=60 height=12 xoffset=0 yoffset=3 xadvance=60 page=0 chnl=15\n"
        "char id=81 x=84 y=0 width=12 height=12 xoffset=0 yoffset=3 xadvance=9 page=0 chnl=15\n"
        "char id=233 x=44 y=0 width=6 height=14 xoffset=1 yoffset=1 xadvance=8 page=0 chnl=15\n"
        "char id=8211 x=52 y=0 width=8 height=2 xoffset=0 yoffset=10 xadvance=9 page=0 chnl=15\n"
        "char id=8226 x=62 y=0 width=4 height=4 xoffset=2 yoffset=8 xadvance=8 page=0 chnl=15\n"
        "char id=8230 x=68 y=0 width=14 height=2 xoffset=1 yoffset=14 xadvance=16 page=0 chnl=15\n";
    for (int c = 'a'; c <= 'z'; ++c) {
        text += "char id=" + std::to_string(c) +
                " x=34 y=0 width=8 height=10 xoffset=0 yoffset=5 xadvance=8 page=0 chnl=15\n";
    }
    text += "kernings count=1\nkerning first=65 second=86 amount=-2\n";
    return text;
}

constexpr unsigned int kPageWidth = 128;
constexpr unsigned int kPageHeight = 64;

// "x y w h", for comparing rectangles with readable failures.
inline std::string describe(const SGRect& rect)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%g %g %g %g", rect.origin.x, rect.origin.y, rect.size.width,
                  rect.size.height);
    return buffer;
}

// A label on a texture without GL: the font is parsed as usual, its page
// image is never loaded.
class HeadlessLabel : public SGLabelBMFont {
public:
    static HeadlessLabel* create(const char* text, const std::string& fntFile, float width = kSGLabelAutomaticWidth,
                                 SGTextAlignment alignment = kSGTextAlignmentLeft,
                                 const SGPoint& imageOffset = SGPointZero)
    {
        auto* label = new HeadlessLabel();
        SGBMFontConfiguration* configuration = FNTConfigLoadFile(fntFile.c_str());
        if (configuration == nullptr ||
            !label->initWithFont(text, configuration, fntFile.c_str(), sgtest::FakeTexture::create(kPageWidth, kPageHeight, 1),
                                 width, alignment, imageOffset)) {
            label->release();
            return nullptr;
        }
        label->autorelease();
        return label;
    }

    // The glyph sprite of the character at index, null when there is none.
    SGSprite* glyph(int index) { return dynamic_cast<SGSprite*>(getChildByTag(index)); }
};

// Headless director at one point a pixel, atlases without GL, a fresh pool,
// and the test font written to a scratch folder.
class HeadlessFontFixture : public sgtest::HeadlessDirectorTest {
protected:
    void SetUp() override
    {
        SGPoolManager::sharedPoolManager()->push();
        HeadlessDirectorTest::SetUp();
        folder = sgtest::freshScratchFolder(std::string("bmfont_") +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fontPath = folder + "test.fnt";
        sgtest::writeText(fontPath, testFontText());
    }

    void TearDown() override
    {
        SGPoolManager::sharedPoolManager()->pop();
        FNTConfigRemoveCache();
        HeadlessDirectorTest::TearDown();
    }

    SGBMFontConfiguration* font() { return FNTConfigLoadFile(fontPath.c_str()); }

    sgtest::NoGLAtlasScope noGLAtlas;
    std::string folder;
    std::string fontPath;
};

}  // namespace sg::bmfonttest
