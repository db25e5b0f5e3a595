#pragma once

// Shared by the tile map and tile layer tests: TMX documents written into the
// scratch folder with a small tileset image, and the checks of a layer's
// atlas against its tile words.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "director/SGDirector.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"
#include "render/SGTextureCache.h"
#include "support/SGTestEncoding.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestHeadless.h"
#include "support/SGTestImages.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXTilesetInfo.h"
#include "tilemaps/SGTMXTypes.h"

namespace sg::tilemaptest {

// A <layer> of width x height words (top row first), base64, uncompressed.
inline std::string layerXml(const std::string& name, int width, int height, const std::vector<uint32_t>& words,
                            const std::string& attributes = "", const std::string& properties = "")
{
    std::vector<unsigned char> bytes;
    for (uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<unsigned char>(word >> shift));
        }
    }
    std::string xml = " <layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\"" + attributes + ">\n";
    if (!properties.empty()) {
        xml += "  <properties>" + properties + "</properties>\n";
    }
    return xml + "  <data encoding=\"base64\">\n   " + sgtest::base64Encode(bytes) + "\n  </data>\n </layer>\n";
}

inline std::string propertyXml(const std::string& name, const std::string& value)
{
    return "<property name=\"" + name + "\" value=\"" + value + "\"/>";
}

// A <tileset> of tiles tileWidth x tileHeight cut from an image.
inline std::string tilesetXml(const std::string& name, int firstGid, int tileWidth, int tileHeight,
                              const std::string& image, const std::string& inner = "")
{
    return " <tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + name + "\" tilewidth=\"" +
           std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) + "\">\n  <image source=\"" +
           image + "\"/>\n" + inner + " </tileset>\n";
}

inline std::string mapXml(const std::string& orientation, int width, int height, int tileWidth, int tileHeight,
                          const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" +
           std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) + "\">\n" + body + "</map>\n";
}

// Colour of tile k (0-based) of the test images: opaque, distinct reds.
inline std::vector<unsigned char> tileColour(int k)
{
    return {static_cast<unsigned char>(40 + 50 * k), static_cast<unsigned char>(200 - 40 * k), 30, 255};
}

// An RGBA PNG of columns x rows tiles, each one solid colour (tileColour of
// firstColour + its index).
inline sgtest::Bytes tilesetPng(int tileWidth, int tileHeight, int columns, int rows, int firstColour = 0)
{
    sgtest::PngSpec spec;
    spec.width = static_cast<uint32_t>(tileWidth * columns);
    spec.height = static_cast<uint32_t>(tileHeight * rows);
    spec.colorType = 6;  // RGBA
    for (uint32_t y = 0; y < spec.height; ++y) {
        for (uint32_t x = 0; x < spec.width; ++x) {
            const int k = firstColour + static_cast<int>(y) / tileHeight * columns + static_cast<int>(x) / tileWidth;
            const std::vector<unsigned char> c = tileColour(k);
            spec.rows.insert(spec.rows.end(), c.begin(), c.end());
        }
    }
    return sgtest::encodePng(spec);
}

// Texture coordinates of the top-left texel of a tile rectangle, with the
// half-texel inset sprites apply.
inline float texelU(float x, const SGTexture2D* texture)
{
    return (2 * x + 1) / (2 * static_cast<float>(texture->getPixelsWide()));
}
inline float texelV(float y, const SGTexture2D* texture)
{
    return (2 * y + 1) / (2 * static_cast<float>(texture->getPixelsHigh()));
}

// The atlas and the tile words agree: one quad per non-empty cell, in cell
// order, each at its cell's position showing its GID's picture (tiles without
// flip flags only are checked for their picture).
inline void expectAtlasMatchesTiles(SGTMXLayer* layer)
{
    SCOPED_TRACE("layer " + layer->getLayerName());
    const SGSize size = layer->getLayerSize();
    const auto width = static_cast<uint32_t>(size.width);
    const auto cells = static_cast<uint32_t>(size.width * size.height);
    std::vector<uint32_t> expected;
    for (uint32_t z = 0; z < cells; ++z) {
        if ((layer->getTiles()[z] & kSGTMXTileFlippedMask) != 0) {
            expected.push_back(z);
        }
    }
    ASSERT_EQ(layer->getAtlasIndexArray(), expected);
    SGTextureAtlas* atlas = layer->getTextureAtlas();
    ASSERT_EQ(atlas->getTotalQuads(), expected.size());
    const sgV3F_C4B_T2F_Quad* quads = atlas->getQuads();
    for (size_t i = 0; i < expected.size(); ++i) {
        const SGPoint cell(static_cast<float>(expected[i] % width), static_cast<float>(expected[i] / width));
        const uint32_t word = layer->getTiles()[expected[i]];
        if ((word & kSGTMXTileFlippedAll) != 0) {
            continue;
        }
        const SGPoint at = layer->positionAt(cell);
        EXPECT_FLOAT_EQ(quads[i].bl.vertices.x, at.x) << "quad " << i;
        EXPECT_FLOAT_EQ(quads[i].bl.vertices.y, at.y) << "quad " << i;
        const SGRect rect = layer->getTileSet()->rectForGID(word);
        EXPECT_FLOAT_EQ(quads[i].tl.texCoords.u, texelU(rect.origin.x, layer->getTexture())) << "quad " << i;
        EXPECT_FLOAT_EQ(quads[i].tl.texCoords.v, texelV(rect.origin.y, layer->getTexture())) << "quad " << i;
    }
}

// Headless: a director at content scale 1 and atlases without GL.
class HeadlessTileFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SGPoolManager::sharedPoolManager()->push();
        SGDirector::sharedDirector()->setContentScaleFactor(1.0f);
        SGTextureAtlas::setGLCalls(sgtest::noGLAtlasCalls());
    }
    void TearDown() override
    {
        SGPoolManager::sharedPoolManager()->pop();
        SGTextureAtlas::setGLCalls(nullptr);
        SGDirector::sharedDirector()->setContentScaleFactor(1.0f);
    }
};

// Maps read from files: their tileset images become GL textures.
class TileMapGLFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SG_REQUIRE_GL_CONTEXT();
        sgtest::SGTestGLContext::shared()->makeCurrent();
        SGPoolManager::sharedPoolManager()->push();
        SGDirector::sharedDirector()->setContentScaleFactor(1.0f);
        m_pushed = true;
    }
    void TearDown() override
    {
        if (!m_pushed) {
            return;
        }
        SGPoolManager::sharedPoolManager()->pop();
        SGTextureCache::purgeSharedTextureCache();
    }

    bool m_pushed = false;
};

}  // namespace sg::tilemaptest
