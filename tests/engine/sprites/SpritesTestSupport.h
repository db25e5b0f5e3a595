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
#include "support/SGTestHeadless.h"
#include "support/SGTestImages.h"

namespace sg::spritestest {

using sgtest::FakeTexture;

// A fresh headless director, atlases without GL and empty caches for every
// test.
class SpritesFixture : public sgtest::HeadlessDirectorTest {
protected:
    void TearDown() override
    {
        SGSpriteFrameCache::purgeSharedSpriteFrameCache();
        HeadlessDirectorTest::TearDown();
    }

    sgtest::NoGLAtlasScope noGLAtlas;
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
