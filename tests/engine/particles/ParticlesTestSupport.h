#pragma once

// Shared by the particle tests: a headless director, textures without GL,
// systems made in code, and writers of particle descriptions with embedded
// images.

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <utility>
#include <vector>

#include "base/SGRandom.h"
#include "director/SGDirector.h"
#include "particles/SGParticleSystemQuad.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "support/SGTestImages.h"

namespace sg::particlestest {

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

// A fresh headless director and texture cache for every test, and a seeded
// engine generator.
class ParticleFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kSeed = 12345;

    void SetUp() override
    {
        director = SGDirector::sharedDirector();
        director->setWinSize(SGSize(480, 320));
        director->setContentScaleFactor(1.0f);
        sgSrand(kSeed);
    }

    void TearDown() override
    {
        SGTextureCache::purgeSharedTextureCache();
        SGDirector::sharedDirector()->purgeDirector();
    }

    // A system whose particles all look alike: no variance, a long life, and
    // a rate that fills every free slot on the first update of 1/8 s or more.
    static SGParticleSystemQuad* plainSystem(unsigned int capacity = 10)
    {
        SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(capacity);
        system->setDuration(kSGParticleDurationInfinity);
        system->setLife(10.0f);
        system->setEmissionRate(1000.0f);
        system->setStartColor(sgColor4F{1, 1, 1, 1});
        system->setEndColor(sgColor4F{1, 1, 1, 1});
        system->setStartSize(10.0f);
        system->setEndSize(kSGParticleStartSizeEqualToEndSize);
        system->setPositionType(kSGPositionTypeGrouped);
        return system;
    }

    SGDirector* director = nullptr;
};

// ---- Property-list and embedded-image fixtures ---------------------------

using PlistEntry = std::pair<std::string, std::string>;

inline std::string plistReal(float value)
{
    return "<real>" + std::to_string(value) + "</real>";
}

inline std::string plistInteger(int value)
{
    return "<integer>" + std::to_string(value) + "</integer>";
}

inline std::string plistString(const std::string& text)
{
    return "<string>" + text + "</string>";
}

inline std::string plistDocument(const std::vector<PlistEntry>& entries)
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : entries) {
        xml += "<key>" + key + "</key>" + value + "\n";
    }
    return xml + "</dict></plist>\n";
}

inline std::string base64Encode(const sgtest::Bytes& bytes)
{
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += kAlphabet[(v >> 18) & 63];
        text += kAlphabet[(v >> 12) & 63];
        text += kAlphabet[(v >> 6) & 63];
        text += kAlphabet[v & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = bytes[i] << 16;
        text += kAlphabet[(v >> 18) & 63];
        text += kAlphabet[(v >> 12) & 63];
        text += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        text += kAlphabet[(v >> 18) & 63];
        text += kAlphabet[(v >> 12) & 63];
        text += kAlphabet[(v >> 6) & 63];
        text += '=';
    }
    return text;
}

enum class Wrapper { Gzip, Zlib };

inline sgtest::Bytes compress(const sgtest::Bytes& bytes, Wrapper wrapper)
{
    z_stream stream{};
    // 31: a gzip header and trailer; 15: a zlib one.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, wrapper == Wrapper::Gzip ? 31 : 15, 8,
                           Z_DEFAULT_STRATEGY),
              Z_OK);
    sgtest::Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// An opaque RGBA PNG of one colour.
inline sgtest::Bytes solidPng(uint32_t width, uint32_t height, unsigned char r, unsigned char g, unsigned char b)
{
    sgtest::PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = 6;  // PNG_COLOR_TYPE_RGB_ALPHA
    for (uint32_t i = 0; i < width * height; ++i) {
        spec.rows.insert(spec.rows.end(), {r, g, b, 255});
    }
    return sgtest::encodePng(spec);
}

// The "textureImageData" text of an image.
inline std::string embeddedImage(const sgtest::Bytes& imageFile, Wrapper wrapper = Wrapper::Gzip)
{
    return base64Encode(compress(imageFile, wrapper));
}

}  // namespace sg::particlestest
