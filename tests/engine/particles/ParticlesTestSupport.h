#pragma once

// Shared by the particle tests: a headless director, textures without GL,
// systems made in code, and writers of particle descriptions with embedded
// images.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/SGRandom.h"
#include "director/SGDirector.h"
#include "particles/SGParticleSystemQuad.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "support/SGTestEncoding.h"
#include "support/SGTestHeadless.h"
#include "support/SGTestImages.h"

namespace sg::particlestest {

using sgtest::FakeTexture;

// A fresh headless director and texture cache for every test, and a seeded
// engine visual generator.
class ParticleFixture : public sgtest::HeadlessDirectorTest {
protected:
    static constexpr uint32_t kSeed = 12345;

    void SetUp() override
    {
        HeadlessDirectorTest::SetUp();
        sgVisualSrand(kSeed);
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

using sgtest::base64Encode;

enum class Wrapper { Gzip, Zlib };

inline sgtest::Bytes compress(const sgtest::Bytes& bytes, Wrapper wrapper)
{
    // 31: a gzip header and trailer; 15: a zlib one.
    return sgtest::deflateBytes(bytes, wrapper == Wrapper::Gzip ? 31 : 15);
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
