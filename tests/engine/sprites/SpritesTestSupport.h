#pragma once

// Shared by the sprite, sprite-frame and batch-node tests: a headless
// director, textures that need no GL, and writers of small sheet files.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "director/SGDirector.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGTestImages.h"

namespace sg::spritestest {

// A texture with a size and a name but no GL texture behind it.
class FakeTexture : public SGTexture2D {
public:
    static FakeTexture* create(unsigned int wide, unsigned int high, GLuint name = 7)
    {
        auto* texture = new FakeTexture(wide, high, name);
        texture->autorelease();
        return texture;
    }

    unsigned int getPixelsWide() const override { return m_wide; }
    unsigned int getPixelsHigh() const override { return m_high; }
    GLuint getName() const override { return m_name; }
    SGSize getContentSize() const override
    {
        const float scale = SGDirector::sharedDirector()->getContentScaleFactor();
        return SGSize(static_cast<float>(m_wide) / scale, static_cast<float>(m_high) / scale);
    }

private:
    FakeTexture(unsigned int wide, unsigned int high, GLuint name) : m_wide(wide), m_high(high), m_name(name) {}

    unsigned int m_wide;
    unsigned int m_high;
    GLuint m_name;
};

// Atlas buffer calls that do nothing, so that atlases work without a context.
inline const SGTextureAtlasGLCalls* noGLAtlasCalls()
{
    static const SGTextureAtlasGLCalls calls{
        [](GLsizei count, GLuint* buffers) {
            for (GLsizei i = 0; i < count; ++i) {
                buffers[i] = static_cast<GLuint>(i + 1);
            }
        },
        [](GLsizei, const GLuint*) {},
        [](GLenum, GLuint) {},
        [](GLenum, GLsizeiptr, const void*, GLenum) {},
        [](GLenum, GLintptr, GLsizeiptr, const void*) {},
        [](GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) {},
        [](GLenum, GLsizei, GLenum, const void*) {},
    };
    return &calls;
}

// A fresh headless director and empty caches for every test.
class SpritesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        director = SGDirector::sharedDirector();
        director->setWinSize(SGSize(480, 320));
        director->setContentScaleFactor(1.0f);
        SGTextureAtlas::setGLCalls(noGLAtlasCalls());
    }

    void TearDown() override
    {
        SGSpriteFrameCache::purgeSharedSpriteFrameCache();
        SGTextureCache::purgeSharedTextureCache();
        SGDirector::sharedDirector()->purgeDirector();
        SGTextureAtlas::setGLCalls(nullptr);
    }

    SGDirector* director = nullptr;
};

// One <key> and its value element, for building property lists.
using PlistEntry = std::pair<std::string, std::string>;

inline std::string plistString(const std::string& text)
{
    return "<string>" + text + "</string>";
}

inline std::string plistDict(const std::vector<PlistEntry>& entries)
{
    std::string xml = "<dict>";
    for (const auto& [key, value] : entries) {
        xml += "<key>" + key + "</key>" + value;
    }
    return xml + "</dict>";
}

inline std::string plistDocument(const std::string& root)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           root + "</plist>\n";
}

constexpr int kNoMetadata = -1;

// A sheet document with one frames dictionary and, unless format is
// kNoMetadata, metadata with that format (and the texture file name if given).
inline std::string sheetDocument(const std::vector<PlistEntry>& frames, int format,
                                 const std::string& textureFileName = "")
{
    std::vector<PlistEntry> root{{"frames", plistDict(frames)}};
    if (format != kNoMetadata) {
        std::vector<PlistEntry> metadata{{"format", "<integer>" + std::to_string(format) + "</integer>"}};
        if (!textureFileName.empty()) {
            metadata.emplace_back("textureFileName", plistString(textureFileName));
        }
        root.emplace_back("metadata", plistDict(metadata));
    }
    return plistDocument(plistDict(root));
}

// A w x h RGBA PNG of one opaque colour.
inline sgtest::Bytes solidPng(uint32_t w, uint32_t h, unsigned char r, unsigned char g, unsigned char b)
{
    sgtest::PngSpec spec;
    spec.width = w;
    spec.height = h;
    spec.colorType = 6;  // RGBA
    for (uint32_t i = 0; i < w * h; ++i) {
        spec.rows.insert(spec.rows.end(), {r, g, b, 255});
    }
    return sgtest::encodePng(spec);
}

}  // namespace sg::spritestest
