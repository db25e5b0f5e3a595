#pragma once

// Shared by the nine-slice, control and slider tests: a running headless
// scene, textures with a size but no GL texture, atlases that make no GL
// calls, and sprite frames registered under a name.

#include <gtest/gtest.h>

#include <string>

#include "base/SGDictionary.h"
#include "director/SGDirector.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGTestHeadless.h"
#include "support/SGTestImages.h"
#include "support/SGTestTouchDriver.h"

namespace sg::widgettest {

// A texture with a size but no GL texture behind it.
class SizedTexture : public SGTexture2D {
public:
    static SizedTexture* create(unsigned int wide, unsigned int high)
    {
        auto* texture = new SizedTexture(wide, high);
        texture->autorelease();
        return texture;
    }
    unsigned int getPixelsWide() const override { return m_wide; }
    unsigned int getPixelsHigh() const override { return m_high; }
    GLuint getName() const override { return 9; }
    SGSize getContentSize() const override
    {
        return SGSize(static_cast<float>(m_wide), static_cast<float>(m_high));
    }

private:
    SizedTexture(unsigned int wide, unsigned int high) : m_wide(wide), m_high(high) {}
    unsigned int m_wide;
    unsigned int m_high;
};

class WidgetFixture : public sgtest::RunningSceneFixture {
protected:
    void SetUp() override
    {
        SGTextureAtlas::setGLCalls(sgtest::noGLAtlasCalls());
        RunningSceneFixture::SetUp();
        texture = SizedTexture::create(256, 256);
        texture->retain();
    }

    void TearDown() override
    {
        SGSpriteFrameCache::purgeSharedSpriteFrameCache();
        SGTextureCache::purgeSharedTextureCache();
        RunningSceneFixture::TearDown();
        texture->release();
        SGTextureAtlas::setGLCalls(nullptr);
    }

    // Registers a frame of the fixture's texture under name; rect in pixels
    // as a sheet gives it ("{{x,y},{w,h}}").
    void addFrame(const std::string& name, const std::string& rect, bool rotated = false)
    {
        const std::string folder = sgtest::freshScratchFolder("frames-" + name);
        const std::string path = folder + "/sheet.plist";
        sgtest::writeText(path,
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>frames</key><dict><key>" +
                              name + "</key><dict><key>frame</key><string>" + rect +
                              "</string><key>offset</key><string>{0,0}</string>"
                              "<key>rotated</key>" +
                              (rotated ? "<true/>" : "<false/>") +
                              "</dict></dict>"
                              "<key>metadata</key><dict><key>format</key><integer>2</integer></dict>"
                              "</dict></plist>\n");
        SGDictionary* sheet = SGDictionary::createWithContentsOfFile(path.c_str());
        ASSERT_NE(sheet, nullptr);
        SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithDictionary(sheet, texture);
        ASSERT_NE(SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str()), nullptr);
    }

    // A plain sprite of the given size on the fixture's texture.
    SGSprite* sprite(float width, float height)
    {
        return SGSprite::createWithTexture(texture, SGRect(0, 0, width, height));
    }

    SizedTexture* texture = nullptr;
};

}  // namespace sg::widgettest
