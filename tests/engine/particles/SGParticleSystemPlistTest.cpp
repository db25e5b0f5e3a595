/*
 * Writes particle descriptions as property-list files into a scratch folder, loads them through
 * SGParticleSystemQuad::create, and checks either the resulting system or the null that stands for
 * a refusal. Descriptions are lists of key and value text; tests start from a full one and change,
 * add or remove single entries, so each case differs from a working file in one respect. Tests
 * that end up with a texture use a second fixture that needs a GL context, while the others do
 * without one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ParticlesTestSupport.h"
#include "base/SGAutoreleasePool.h"
#include "particles/SGParticleSystemQuad.h"
#include "render/SGImage.h"
#include "render/SGShaderCache.h"
#include "render/kmGLMatrixStack.h"
#include "support/SGFileUtils.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestImages.h"

using namespace sg;
using namespace sg::particlestest;

namespace {

// A gravity-mode description with every key set and no texture.
std::vector<PlistEntry> gravityDescription()
{
    // The values within a group differ from one another, such as 10, 11, 12 and 13 for the four
    // rotations, so a key read into its neighbour's property shows up. None has more than three
    // decimals, so the six that plistReal writes lose nothing. There is no emission rate among the
    // keys; the loader works it out from maxParticles and particleLifespan.
    return {
        {"maxParticles", plistInteger(40)},
        {"angle", plistReal(90)},
        {"angleVariance", plistReal(15)},
        {"duration", plistReal(-1)},
        {"blendFuncSource", plistInteger(770)},
        {"blendFuncDestination", plistInteger(1)},
        {"startColorRed", plistReal(1)},
        {"startColorGreen", plistReal(0.5f)},
        {"startColorBlue", plistReal(0.25f)},
        {"startColorAlpha", plistReal(0.75f)},
        {"startColorVarianceRed", plistReal(0.1f)},
        {"startColorVarianceGreen", plistReal(0.2f)},
        {"startColorVarianceBlue", plistReal(0.3f)},
        {"startColorVarianceAlpha", plistReal(0.4f)},
        {"finishColorRed", plistReal(0)},
        {"finishColorGreen", plistReal(0.125f)},
        {"finishColorBlue", plistReal(1)},
        {"finishColorAlpha", plistReal(0)},
        {"finishColorVarianceRed", plistReal(0.05f)},
        {"finishColorVarianceGreen", plistReal(0.06f)},
        {"finishColorVarianceBlue", plistReal(0.07f)},
        {"finishColorVarianceAlpha", plistReal(0.08f)},
        {"startParticleSize", plistReal(32)},
        {"startParticleSizeVariance", plistReal(4)},
        {"finishParticleSize", plistReal(-1)},
        {"finishParticleSizeVariance", plistReal(2)},
        {"sourcePositionx", plistReal(160)},
        {"sourcePositiony", plistReal(240)},
        {"sourcePositionVariancex", plistReal(7)},
        {"sourcePositionVariancey", plistReal(9)},
        {"rotationStart", plistReal(10)},
        {"rotationStartVariance", plistReal(11)},
        {"rotationEnd", plistReal(12)},
        {"rotationEndVariance", plistReal(13)},
        {"emitterType", plistInteger(0)},
        {"gravityx", plistReal(1.5f)},
        {"gravityy", plistReal(-98)},
        {"speed", plistReal(120)},
        {"speedVariance", plistReal(30)},
        {"radialAcceleration", plistReal(-5)},
        {"radialAccelVariance", plistReal(6)},
        {"tangentialAcceleration", plistReal(8)},
        {"tangentialAccelVariance", plistReal(3)},
        {"rotationIsDir", "<true/>"},
        {"particleLifespan", plistReal(2)},
        {"particleLifespanVariance", plistReal(0.5f)},
    };
}

std::vector<PlistEntry> radiusDescription()
{
    // The -1 for minRadius stands for an end radius equal to the start radius, and its variance is
    // left out on purpose to be read as zero.
    return {
        {"maxParticles", plistInteger(12)},
        {"emitterType", plistInteger(1)},
        {"maxRadius", plistReal(100)},
        {"maxRadiusVariance", plistReal(10)},
        {"minRadius", plistReal(-1)},
        {"rotatePerSecond", plistReal(180)},
        {"rotatePerSecondVariance", plistReal(20)},
        // Gravity keys are not read in radius mode.
        {"speed", plistReal(120)},
        {"particleLifespan", plistReal(3)},
    };
}

// Works on its own copy, so calls can be nested and the caller's list stays as it was. An existing
// key is overwritten in place, which keeps each key single in the written dictionary.
std::vector<PlistEntry> with(std::vector<PlistEntry> entries, const std::string& key, const std::string& value)
{
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = value;
            return entries;
        }
    }
    // Reached for keys that the base description lacks, such as textureFileName and
    // textureImageData.
    entries.emplace_back(key, value);
    return entries;
}

// Also takes a copy. A key that is not there leaves the list unchanged, so a misspelt one would
// quietly test the full description.
std::vector<PlistEntry> without(std::vector<PlistEntry> entries, const std::string& key)
{
    std::erase_if(entries, [&](const PlistEntry& entry) { return entry.first == key; });
    return entries;
}

class ParticlePlistTest : public ParticleFixture {
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        // File names are appended to this path directly, so it has to end in a separator.
        folder = sgtest::freshScratchFolder("peffs");
    }

    // Writes the description into the scratch "peffs" folder and reads it.
    SGParticleSystemQuad* load(const std::vector<PlistEntry>& entries, const std::string& name = "fx.plist")
    {
        // Without a name of its own each call overwrites the same fx.plist, so a test that wants
        // two descriptions side by side must name them. The result is null when the description is
        // refused, and the tests do not release it.
        sgtest::writeText(folder + name, plistDocument(entries));
        return SGParticleSystemQuad::create((folder + name).c_str());
    }

    std::string folder;
};

}  // namespace

TEST_F(ParticlePlistTest, GravityDescriptionReadsEveryKey)
{
    SGParticleSystemQuad* system = load(gravityDescription());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getPlistFile(), folder + "fx.plist");
    EXPECT_EQ(system->getTotalParticles(), 40u);
    EXPECT_FLOAT_EQ(system->getAngle(), 90);
    EXPECT_FLOAT_EQ(system->getAngleVar(), 15);
    // The file holds -1 here, which is the value that the engine's constant for an endless system
    // compares equal to; the finish size below works the same way.
    EXPECT_FLOAT_EQ(system->getDuration(), kSGParticleDurationInfinity);
    EXPECT_EQ(system->getBlendFunc(), (sgBlendFunc{770, 1}));
    EXPECT_EQ(system->getStartColor(), (sgColor4F{1, 0.5f, 0.25f, 0.75f}));
    EXPECT_EQ(system->getStartColorVar(), (sgColor4F{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(system->getEndColor(), (sgColor4F{0, 0.125f, 1, 0}));
    EXPECT_EQ(system->getEndColorVar(), (sgColor4F{0.05f, 0.06f, 0.07f, 0.08f}));
    EXPECT_FLOAT_EQ(system->getStartSize(), 32);
    EXPECT_FLOAT_EQ(system->getStartSizeVar(), 4);
    EXPECT_FLOAT_EQ(system->getEndSize(), kSGParticleStartSizeEqualToEndSize);
    EXPECT_FLOAT_EQ(system->getEndSizeVar(), 2);
    // The source position places the node; particles spawn at its origin.
    EXPECT_EQ(system->getPosition().x, 160);
    EXPECT_EQ(system->getPosition().y, 240);
    EXPECT_EQ(system->getSourcePosition().x, 0);
    EXPECT_EQ(system->getSourcePosition().y, 0);
    EXPECT_FLOAT_EQ(system->getPosVar().x, 7);
    EXPECT_FLOAT_EQ(system->getPosVar().y, 9);
    EXPECT_FLOAT_EQ(system->getStartSpin(), 10);
    EXPECT_FLOAT_EQ(system->getStartSpinVar(), 11);
    EXPECT_FLOAT_EQ(system->getEndSpin(), 12);
    EXPECT_FLOAT_EQ(system->getEndSpinVar(), 13);
    EXPECT_EQ(system->getEmitterMode(), kSGParticleModeGravity);
    EXPECT_FLOAT_EQ(system->getGravity().x, 1.5f);
    EXPECT_FLOAT_EQ(system->getGravity().y, -98);
    EXPECT_FLOAT_EQ(system->getSpeed(), 120);
    EXPECT_FLOAT_EQ(system->getSpeedVar(), 30);
    EXPECT_FLOAT_EQ(system->getRadialAccel(), -5);
    EXPECT_FLOAT_EQ(system->getRadialAccelVar(), 6);
    EXPECT_FLOAT_EQ(system->getTangentialAccel(), 8);
    EXPECT_FLOAT_EQ(system->getTangentialAccelVar(), 3);
    EXPECT_TRUE(system->getRotationIsDir());
    EXPECT_FLOAT_EQ(system->getLife(), 2);
    EXPECT_FLOAT_EQ(system->getLifeVar(), 0.5f);
    // Worked out rather than read: 40 particles over a life of 2 seconds make 20 a second, which
    // keeps the system just full.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 20);
    EXPECT_FALSE(system->isOpacityModifyRGB());
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticlePlistTest, RadiusDescriptionReadsTheRadiusKeys)
{
    SGParticleSystemQuad* system = load(radiusDescription());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmitterMode(), kSGParticleModeRadius);
    EXPECT_FLOAT_EQ(system->getStartRadius(), 100);
    EXPECT_FLOAT_EQ(system->getStartRadiusVar(), 10);
    EXPECT_FLOAT_EQ(system->getEndRadius(), kSGParticleStartRadiusEqualToEndRadius);
    // The description has no minRadiusVariance, so this is the zero of a key left out.
    EXPECT_FLOAT_EQ(system->getEndRadiusVar(), 0);
    EXPECT_FLOAT_EQ(system->getRotatePerSecond(), 180);
    EXPECT_FLOAT_EQ(system->getRotatePerSecondVar(), 20);
    // The file does say 120, but that key belongs to gravity mode and must not leak into a radius
    // system.
    EXPECT_FLOAT_EQ(system->getSpeed(), 0);
    // 12 particles over a life of 3 seconds.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 4);
}

TEST_F(ParticlePlistTest, LeftOutKeysReadAsZero)
{
    SGParticleSystemQuad* system =
        load({{"maxParticles", plistInteger(5)}, {"particleLifespan", plistReal(1)}, {"rotationIsDir", "<false/>"}});
    ASSERT_NE(system, nullptr);
    // A missing emitterType reads as 0, and 0 is gravity mode.
    EXPECT_EQ(system->getEmitterMode(), kSGParticleModeGravity);
    // Zero is not the endless -1: a description has to ask for an endless system explicitly.
    EXPECT_FLOAT_EQ(system->getDuration(), 0);
    EXPECT_FLOAT_EQ(system->getSpeed(), 0);
    EXPECT_FALSE(system->getRotationIsDir());
    EXPECT_EQ(system->getBlendFunc(), (sgBlendFunc{0, 0}));
    // 5 particles over a life of 1 second.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 5);
}

// Particles without life would ask for an endless emission rate; a system
// without a capacity holds none. Both load and emit nothing.
TEST_F(ParticlePlistTest, ADescriptionWithoutLifeOrCapacityEmitsNothing)
{
    const struct {
        const char* name;
        const char* key;
        // The capacity expected after loading, not one that is written: taking away the life
        // leaves the 40 in place, and taking away maxParticles gives 0.
        unsigned int capacity;
    } cases[] = {
        {"no life", "particleLifespan", 40},
        {"no capacity", "maxParticles", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SGParticleSystemQuad* system = load(without(gravityDescription(), c.key));
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getTotalParticles(), c.capacity);
        // Dividing 40 by a life of 0 would give infinity, so the rate has to be an exact zero and
        // not merely a small number.
        EXPECT_EQ(system->getEmissionRate(), 0.0f);
        // Long enough to tell: the full description emits 20 a second and would have 10 particles
        // due after this half second.
        system->update(0.5f);
        EXPECT_EQ(system->getParticleCount(), 0u);
        EXPECT_TRUE(system->isActive());
    }
}

TEST_F(ParticlePlistTest, DamagedDescriptionsAreRefused)
{
    // Correct Base64 around a correct gzip stream, so that only the last stage, reading the
    // content as an image, can fail.
    const std::string notAnImage = base64Encode(compress({'h', 'e', 'l', 'l', 'o'}, Wrapper::Gzip));
    sgtest::Bytes cut = compress(solidPng(4, 4, 255, 0, 0), Wrapper::Gzip);
    // Halved before it is encoded, so the text stays well-formed Base64 and the damage is first
    // met when inflating.
    cut.resize(cut.size() / 2);
    struct Case {
        const char* name;
        std::vector<PlistEntry> entries;
    };
    // Embedded data passes through three stages, Base64, inflating and image decoding, and the
    // image cases break one stage each. The large capacity still fits a 32-bit int (2000000000 is
    // below 2147483647), so it is refused for its size and not because the number cannot be read.
    // In the last case the named file does not exist, so the loader turns to the embedded data,
    // and the damage there refuses the whole description.
    const std::vector<Case> cases = {
        {"unknown emitter type", with(gravityDescription(), "emitterType", plistInteger(2))},
        {"negative capacity", with(gravityDescription(), "maxParticles", plistInteger(-5))},
        {"capacity beyond reason", with(gravityDescription(), "maxParticles", plistInteger(2000000000))},
        {"image data not Base64", with(gravityDescription(), "textureImageData", plistString("!!!!"))},
        {"image data not compressed",
         with(gravityDescription(), "textureImageData", plistString(base64Encode(solidPng(4, 4, 0, 0, 0))))},
        {"image data cut short", with(gravityDescription(), "textureImageData", plistString(base64Encode(cut)))},
        {"inflated data not an image", with(gravityDescription(), "textureImageData", plistString(notAnImage))},
        {"image data damaged though a texture is named",
         with(with(gravityDescription(), "textureFileName", plistString("nowhere.png")), "textureImageData",
              plistString("@@@@"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(c.entries), nullptr);
    }
}

TEST_F(ParticlePlistTest, UnreadableFilesAreRefused)
{
    struct Case {
        const char* name;
        std::string text;  // empty: the file is not written
    };
    // The empty file holds one blank, because an empty text here means that nothing is written.
    // Cutting at 300 characters lands inside the dictionary, among its first entries, so the
    // closing tags are missing. The array is sound XML with the wrong kind of root.
    const std::vector<Case> cases = {
        {"missing", ""},
        {"empty file", " "},
        {"not XML", "maxParticles = 10\n"},
        {"cut short", plistDocument(gravityDescription()).substr(0, 300)},
        {"array root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "broken.plist";
        // Takes away what the previous case wrote, so that a case without text really finds no
        // file. The result is ignored, as there may be nothing to remove.
        std::remove(path.c_str());
        if (!c.text.empty()) {
            sgtest::writeText(path, c.text);
        }
        EXPECT_EQ(SGParticleSystemQuad::create(path.c_str()), nullptr);
    }
    // Paths that name no file at all give null in the same way.
    EXPECT_EQ(SGParticleSystemQuad::create(""), nullptr);
    EXPECT_EQ(SGParticleSystemQuad::create(nullptr), nullptr);
}

// A named texture that does not load is no error: with no embedded image
// either, the system simply has no texture. The missing-file notice is
// silenced for the look-up only.
TEST_F(ParticlePlistTest, AMissingTextureFileLeavesTheSystemWithoutTexture)
{
    SGFileUtils* files = SGFileUtils::sharedFileUtils();
    // The file utilities are shared by the whole process, so the setting found here is put back at
    // the end for later tests.
    const bool notify = files->isPopupNotify();
    // Loading switches the notice off for a moment and must then restore what it found. With one
    // setting alone, a loader that always ended on that same value would pass unnoticed.
    for (bool setting : {true, false}) {
        files->setPopupNotify(setting);
        SGParticleSystemQuad* system =
            load(with(gravityDescription(), "textureFileName", plistString("art/missing_spark.png")));
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getTexture(), nullptr);
        EXPECT_EQ(files->isPopupNotify(), setting);
    }
    files->setPopupNotify(notify);
}

TEST_F(ParticlePlistTest, EmbeddedImagesDecodeFromGzipOrZlib)
{
    for (Wrapper wrapper : {Wrapper::Gzip, Wrapper::Zlib}) {
        std::string error;
        // Calls the decoding step directly, without a description around it, so the error text can
        // be examined. No texture is made, which is why this runs without a GL context.
        SGImage* image = SGParticleSystem::createImageFromEmbeddedData(
            embeddedImage(solidPng(3, 5, 0, 255, 0), wrapper), &error);
        ASSERT_NE(image, nullptr) << error;
        EXPECT_EQ(image->getWidth(), 3);
        EXPECT_EQ(image->getHeight(), 5);
        // Byte 1 is the green part of the first pixel; the picture is pure green, so it shows that
        // the channels kept their order.
        EXPECT_EQ(image->getData()[1], 255);
        // The image belongs to the caller, unlike the systems that load() returns.
        image->release();
    }
    std::string error;
    EXPECT_EQ(SGParticleSystem::createImageFromEmbeddedData("", &error), nullptr);
    EXPECT_NE(error.find("Base64"), std::string::npos);
    // Six bytes that are valid Base64 but carry neither a gzip nor a zlib header, so the message
    // has to name the second stage and not the first.
    EXPECT_EQ(SGParticleSystem::createImageFromEmbeddedData(base64Encode({1, 2, 3, 4, 5, 6}), &error), nullptr);
    EXPECT_NE(error.find("gzip"), std::string::npos);
}

// ---- With a GL context: textures are made ----------------------------------

namespace {

class ParticlePlistGLTest : public ParticlePlistTest {
protected:
    void SetUp() override
    {
        SG_REQUIRE_GL_CONTEXT();
        ParticlePlistTest::SetUp();
        // Set last, so it is true only when SetUp has run to its end with a context.
        hasContext = true;
    }

    void TearDown() override
    {
        // The base fixture goes first, so whatever it lets go of can still rely on the shaders and
        // matrix stacks that are freed afterwards.
        ParticlePlistTest::TearDown();
        // GoogleTest calls TearDown even when SetUp stopped early, and without a context there is
        // nothing of GL to free.
        if (hasContext) {
            SGShaderCache::purgeSharedShaderCache();
            kmGLFreeAll();
        }
    }

    bool hasContext = false;
};

}  // namespace

TEST_F(ParticlePlistGLTest, TheTextureIsLookedForBesideTheDescription)
{
    sgtest::writeBytes(folder + "spark.png", solidPng(16, 8, 255, 255, 255));
    // A bare name, a path through folders that do not exist here and a full path. All three must
    // lead to the one file next to the description, and to the same cache key, so that systems
    // naming it differently share a texture.
    const std::vector<std::string> names = {"spark.png", "elsewhere/deep/spark.png", folder + "spark.png"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        SGParticleSystemQuad* system = load(with(gravityDescription(), "textureFileName", plistString(name)));
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->getTexture(), nullptr);
        // The picture is 16 by 8, so the width shows that the file itself was read.
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 16u);
        const std::string key = folder + "spark.png";
        EXPECT_EQ(system->getTexture(), SGTextureCache::sharedTextureCache()->textureForKey(key.c_str()));
        // The description's own blend factors are kept.
        EXPECT_EQ(system->getBlendFunc(), (sgBlendFunc{770, 1}));
    }
}

TEST_F(ParticlePlistGLTest, AnEmbeddedImageBecomesTheTexture)
{
    const std::string data = embeddedImage(solidPng(4, 2, 0, 0, 255), Wrapper::Gzip);
    // Named but missing: the embedded image is cached under that name.
    SGParticleSystemQuad* named = load(with(with(gravityDescription(), "textureFileName", plistString("blue.png")),
                                            "textureImageData", plistString(data)));
    ASSERT_NE(named, nullptr);
    ASSERT_NE(named->getTexture(), nullptr);
    EXPECT_EQ(named->getTexture()->getPixelsWide(), 4u);
    // The key is the path the file would have had beside the description, not the bare name
    // written in it.
    EXPECT_EQ(named->getTexture(), SGTextureCache::sharedTextureCache()->textureForKey((folder + "blue.png").c_str()));
    // The right edge of the quad lies half a texel inside the picture: at 4 pixels wide that is 1
    // - 1 / (2 * 4) = 7/8. This shows that the texture coordinates were set from the embedded
    // picture's own size.
    EXPECT_FLOAT_EQ(named->getQuads()[0].tr.texCoords.u, 7 / 8.0f);
}

// Without a file name there is no key to share: each description keeps its
// own picture instead of the first one read.
TEST_F(ParticlePlistGLTest, UnnamedEmbeddedImagesAreNotConfused)
{
    // Taken before loading and compared at the end: pictures without a name must leave no entry in
    // the shared cache.
    const unsigned int cached = SGTextureCache::sharedTextureCache()->count();
    // The two pictures have swapped sides, 8 by 2 and 2 by 8, so their widths alone tell which
    // system got which. Separate file names keep both descriptions on disk.
    SGParticleSystemQuad* wide = load(
        with(gravityDescription(), "textureImageData", plistString(embeddedImage(solidPng(8, 2, 255, 0, 0)))),
        "wide.plist");
    SGParticleSystemQuad* tall = load(
        with(gravityDescription(), "textureImageData", plistString(embeddedImage(solidPng(2, 8, 0, 255, 0)))),
        "tall.plist");
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(tall, nullptr);
    ASSERT_NE(wide->getTexture(), nullptr);
    ASSERT_NE(tall->getTexture(), nullptr);
    EXPECT_NE(wide->getTexture(), tall->getTexture());
    EXPECT_EQ(wide->getTexture()->getPixelsWide(), 8u);
    EXPECT_EQ(tall->getTexture()->getPixelsWide(), 2u);
    EXPECT_EQ(SGTextureCache::sharedTextureCache()->count(), cached);
}
