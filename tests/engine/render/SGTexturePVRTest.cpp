/*
 * Builds texture files byte by byte and checks that the parser accepts the good ones with the
 * right offsets and lengths and refuses the rest, then that files on disk reach GL unchanged. The
 * builders let a header claim more or less than the bytes that follow, which is how the lying
 * files are made. The parse tests need no GL: what the hardware can do is passed in as a struct,
 * and the result is a layout of offsets into the bytes. The fixture's tests upload real files and
 * compare what GL gives back with the files' own bytes and flags.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "director/SGConfiguration.h"
#include "director/SGDirector.h"
#include "platform/SGGL.h"
#include "render/SGGLStateCache.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"
#include "render/SGTexturePVR.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestImages.h"

using namespace sg;

namespace {

using Bytes = std::vector<unsigned char>;

// The shifts fix the byte order whatever the host's own is: 52 becomes 52, 0, 0, 0 and 0x12345678
// becomes 0x78, 0x56, 0x34, 0x12.
void putLE32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// A version 2 file: 52-byte header, then the given data bytes.
Bytes pvrV2(uint32_t width, uint32_t height, uint32_t pixelType, uint32_t dataLength, size_t dataBytes,
            const char* tag = "PVR!")
{
    // The fields add up to the 52 bytes that the first one states: seven numbers and four masks
    // make 44, then come the tag and the surface count. dataLength is what the header claims,
    // dataBytes what is really there.
    Bytes out;
    putLE32(out, 52);
    putLE32(out, height);
    putLE32(out, width);
    putLE32(out, 0);  // mipmaps
    putLE32(out, pixelType);
    putLE32(out, dataLength);
    putLE32(out, 32);  // bits per pixel
    for (int i = 0; i < 4; ++i) {
        putLE32(out, 0);  // masks
    }
    out.insert(out.end(), tag, tag + 4);
    putLE32(out, 1);  // surfaces
    for (size_t i = 0; i < dataBytes; ++i) {
        out.push_back(static_cast<unsigned char>(i * 7 + 1));
    }
    return out;
}

// A version 3 file: header, metadata, then the given data bytes.
Bytes pvrV3(const std::array<unsigned char, 8>& pixelFormat, uint32_t width, uint32_t height, uint32_t mipmaps,
            uint32_t metadataLength, size_t metadataBytes, size_t dataBytes, uint32_t flags = 0)
{
    // This header is 52 bytes too: tag 4, flags 4, pixel format 8 and nine numbers 36. No field
    // holds the length of the data, so it has to be worked out from format, size and level count.
    Bytes out = {'P', 'V', 'R', 3};
    putLE32(out, flags);
    out.insert(out.end(), pixelFormat.begin(), pixelFormat.end());
    putLE32(out, 0);  // colour space
    putLE32(out, 0);  // channel type
    putLE32(out, height);
    putLE32(out, width);
    putLE32(out, 1);  // depth
    putLE32(out, 1);  // surfaces
    putLE32(out, 1);  // faces
    putLE32(out, mipmaps);
    putLE32(out, metadataLength);
    // Filler unlike the first data bytes (2, 5, 8), so that pixels wrongly taken from the metadata
    // would show.
    out.insert(out.end(), metadataBytes, 0xEE);
    for (size_t i = 0; i < dataBytes; ++i) {
        out.push_back(static_cast<unsigned char>(i * 3 + 2));
    }
    return out;
}

// Four channel letters, then the bits of each: 5 + 6 + 5 = 16 bits a pixel, with zeros for the
// channel that is not there.
constexpr std::array<unsigned char, 8> kRGB565 = {'r', 'g', 'b', 0, 5, 6, 5, 0};
constexpr std::array<unsigned char, 8> kRGBA8888 = {'r', 'g', 'b', 'a', 8, 8, 8, 8};
constexpr std::array<unsigned char, 8> kPVRTC4RGBA = {3, 0, 0, 0, 0, 0, 0, 0};

// Parses a heap copy of exactly the given bytes, so that any read past the
// end shows up under the address sanitizer.
bool parseExact(const Bytes& bytes, size_t length, const SGPVRCapabilities& caps, SGPVRLayout* layout)
{
    // A length of 0 still allocates one byte, so the parser gets a real pointer. The copy is freed
    // on return while the tests go on reading the layout, so the layout may hold offsets but no
    // pointers into these bytes.
    std::unique_ptr<unsigned char[]> copy(new unsigned char[length > 0 ? length : 1]);
    std::memcpy(copy.get(), bytes.data(), length);
    return SGTexturePVR::parse(copy.get(), length, caps, layout);
}

const SGPVRCapabilities kNoCaps{};
const SGPVRCapabilities kAllCaps{true, true, true};

}  // namespace

TEST(SGTexturePVRParse, Version2SingleLevel)
{
    const Bytes file = pvrV2(4, 4, 0x12, 64, 64);
    SGPVRLayout layout;
    ASSERT_TRUE(parseExact(file, file.size(), kNoCaps, &layout));
    EXPECT_EQ(layout.width, 4u);
    EXPECT_EQ(layout.height, 4u);
    EXPECT_EQ(layout.numberOfMipmaps, 1u);
    EXPECT_EQ(layout.levels[0].offset, 52u);
    EXPECT_EQ(layout.levels[0].length, 64u);
    EXPECT_EQ(layout.formatInfo->pixelFormat, kSGTexture2DPixelFormat_RGBA8888);
    EXPECT_EQ(layout.formatInfo->format, static_cast<GLenum>(GL_RGBA));
}

TEST(SGTexturePVRParse, SidesBeyondTheLimitAreRefusedBeforeTheLevels)
{
    // 8193 is no power of two, so without this capability those files would be refused for that
    // reason and the limit would go untested.
    const SGPVRCapabilities npot{true, false, false};
    SGPVRCapabilities small = npot;
    small.maxSide = 4;
    const std::array<unsigned char, 8> rgba = {'r', 'g', 'b', 'a', 8, 8, 8, 8};
    const struct {
        const char* label;
        Bytes file;
        SGPVRCapabilities caps;
        bool ok;
    } cases[] = {
        // Without a GL context the image decoders' default limit holds.
        {"version 2 at the default limit", pvrV2(8192, 1, 0x12, 8192 * 4, 8192 * 4), npot, true},
        {"version 2 past the default limit", pvrV2(8193, 1, 0x12, 8193 * 4, 8193 * 4), npot, false},
        {"version 3 past the default limit", pvrV3(rgba, 1, 8193, 1, 0, 0, 8193 * 4), npot, false},
        {"version 2 at a given limit", pvrV2(4, 4, 0x12, 64, 64), small, true},
        {"version 2 past a given limit", pvrV2(8, 4, 0x12, 128, 128), small, false},
        {"version 3 past a given limit", pvrV3(rgba, 4, 8, 1, 0, 0, 128), small, false},
    };
    // Drops any configuration that an earlier test left behind, so that a limit learned from a GL
    // context cannot stand in for the default.
    sg::SGConfiguration::purgeConfiguration();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SGPVRLayout layout;
        EXPECT_EQ(parseExact(c.file, c.file.size(), c.caps, &layout), c.ok);
    }
}

TEST(SGTexturePVRParse, Version2MipmapsDownToOnePixel)
{
    // 4x4, 2x2 and 1x1 levels of RGBA8888: 64 + 16 + 4 bytes; the last level
    // is measured at 2x2 and cut to the bytes that remain.
    const Bytes file = pvrV2(4, 4, 0x12, 84, 84);
    SGPVRLayout layout;
    ASSERT_TRUE(parseExact(file, file.size(), kNoCaps, &layout));
    ASSERT_EQ(layout.numberOfMipmaps, 3u);
    // Each level starts where the one before ends: 52 + 64 = 116 and 116 + 16 = 132. pvrV2 writes
    // a mipmap count of 0, so the three levels are found from the data length.
    const size_t offsets[] = {52, 116, 132};
    const size_t lengths[] = {64, 16, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.levels[i].offset, offsets[i]) << i;
        EXPECT_EQ(layout.levels[i].length, lengths[i]) << i;
    }
}

TEST(SGTexturePVRParse, Version2FormatsAndCapabilities)
{
    // Each accepted row's length is the exact size of one level, for example 2 x 2 x 2 = 8 bytes
    // for RGB565 and 8 x 8 x 4 / 8 = 32 for PVRTC4. pvrV2 states 32 bits per pixel for all of
    // them, so the parser has to go by the pixel type. In refused rows the format is a filler and
    // is not compared.
    const struct {
        const char* name;
        uint32_t pixelType;
        uint32_t width;
        uint32_t height;
        uint32_t dataLength;
        SGPVRCapabilities caps;
        bool accepted;
        SGTexture2DPixelFormat format;
    } cases[] = {
        {"RGBA4444", 0x10, 2, 2, 8, kNoCaps, true, kSGTexture2DPixelFormat_RGBA4444},
        {"RGBA5551", 0x11, 2, 2, 8, kNoCaps, true, kSGTexture2DPixelFormat_RGB5A1},
        {"RGB565", 0x13, 2, 2, 8, kNoCaps, true, kSGTexture2DPixelFormat_RGB565},
        {"RGB888", 0x15, 2, 2, 12, kNoCaps, true, kSGTexture2DPixelFormat_RGB888},
        {"A8", 0x1B, 2, 2, 4, kNoCaps, true, kSGTexture2DPixelFormat_A8},
        {"I8", 0x16, 2, 2, 4, kNoCaps, true, kSGTexture2DPixelFormat_I8},
        {"AI88", 0x17, 2, 2, 8, kNoCaps, true, kSGTexture2DPixelFormat_AI88},
        {"BGRA without support", 0x1A, 2, 2, 16, kNoCaps, false, kSGTexture2DPixelFormat_RGBA8888},
        {"BGRA with support", 0x1A, 2, 2, 16, kAllCaps, true, kSGTexture2DPixelFormat_RGBA8888},
        {"PVRTC4 without support", 0x19, 8, 8, 32, kNoCaps, false, kSGTexture2DPixelFormat_PVRTC4},
        {"PVRTC4 with support", 0x19, 8, 8, 32, kAllCaps, true, kSGTexture2DPixelFormat_PVRTC4},
        {"PVRTC2 with support", 0x18, 16, 8, 32, kAllCaps, true, kSGTexture2DPixelFormat_PVRTC2},
        {"unknown type", 0x30, 2, 2, 16, kAllCaps, false, kSGTexture2DPixelFormat_RGBA8888},
        {"NPOT without support", 0x12, 3, 2, 24, kNoCaps, false, kSGTexture2DPixelFormat_RGBA8888},
        {"NPOT with support", 0x12, 3, 2, 24, kAllCaps, true, kSGTexture2DPixelFormat_RGBA8888},
        {"zero width", 0x12, 0, 2, 16, kAllCaps, false, kSGTexture2DPixelFormat_RGBA8888},
    };
    for (const auto& c : cases) {
        const Bytes file = pvrV2(c.width, c.height, c.pixelType, c.dataLength, c.dataLength);
        SGPVRLayout layout;
        EXPECT_EQ(parseExact(file, file.size(), c.caps, &layout), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(layout.formatInfo->pixelFormat, c.format) << c.name;
            EXPECT_EQ(layout.numberOfMipmaps, 1u) << c.name;
            EXPECT_EQ(layout.levels[0].length, c.dataLength) << c.name;
        }
    }
}

TEST(SGTexturePVRParse, Version2LyingOrShortFilesAreRefused)
{
    // The second file tells the truth about its 32 bytes, but 4 x 4 pixels need 64. The fourth
    // stays at 1 x 1, measured at 2 x 2, so its 68 bytes of A8 make 17 levels of 4, one more than
    // is allowed.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"data length beyond the file", pvrV2(4, 4, 0x12, 64, 63)},
        {"level cut short", pvrV2(4, 4, 0x12, 32, 32)},
        {"wrong tag", pvrV2(4, 4, 0x12, 64, 64, "PVR?")},
        {"more than 16 levels", pvrV2(1, 1, 0x1B, 17 * 4, 17 * 4)},
        {"no data", pvrV2(4, 4, 0x12, 0, 0)},
    };
    for (const auto& c : cases) {
        SGPVRLayout layout;
        EXPECT_FALSE(parseExact(c.file, c.file.size(), kAllCaps, &layout)) << c.name;
    }
    // Sixteen levels are still read.
    const Bytes sixteen = pvrV2(1, 1, 0x1B, 16 * 4, 16 * 4);
    SGPVRLayout layout;
    EXPECT_TRUE(parseExact(sixteen, sixteen.size(), kAllCaps, &layout));
    EXPECT_EQ(layout.numberOfMipmaps, 16u);
}

TEST(SGTexturePVRParse, WrongVersion2TagIsTriedAsVersion3)
{
    const Bytes file = pvrV2(4, 4, 0x12, 64, 64, "PVR?");
    SGPVRLayout layout;
    EXPECT_FALSE(SGTexturePVR::parseV2(file.data(), file.size(), kAllCaps, &layout));
    // The file begins with its header size, 52, and not with the tag that opens a version 3 file,
    // so this reader refuses it too.
    EXPECT_FALSE(SGTexturePVR::parseV3(file.data(), file.size(), kAllCaps, &layout));

    // The same bytes with a version 3 header instead are read.
    const Bytes v3 = pvrV3(kRGBA8888, 4, 4, 1, 0, 0, 64);
    // Byte 44, where version 2 keeps its tag, holds the level count of a version 3 file, here 1,
    // so the version 2 reader turns the file down and parse goes on to the other.
    EXPECT_FALSE(SGTexturePVR::parseV2(v3.data(), v3.size(), kAllCaps, &layout));
    EXPECT_TRUE(SGTexturePVR::parse(v3.data(), v3.size(), kAllCaps, &layout));
}

TEST(SGTexturePVRParse, Version3WithMetadataAndLevels)
{
    const Bytes file = pvrV3(kRGB565, 4, 2, 2, 5, 5, 16 + 4);
    SGPVRLayout layout;
    ASSERT_TRUE(parseExact(file, file.size(), kNoCaps, &layout));
    EXPECT_EQ(layout.width, 4u);
    EXPECT_EQ(layout.height, 2u);
    EXPECT_EQ(layout.formatInfo->pixelFormat, kSGTexture2DPixelFormat_RGB565);
    ASSERT_EQ(layout.numberOfMipmaps, 2u);
    // 52 bytes of header and 5 of metadata put level 0 at 57. Its 4 x 2 x 2 = 16 bytes put level 1
    // at 73, whose 4 bytes end the file at 77.
    EXPECT_EQ(layout.levels[0].offset, 57u);
    EXPECT_EQ(layout.levels[0].length, 16u);
    EXPECT_EQ(layout.levels[1].offset, 73u);
    EXPECT_EQ(layout.levels[1].length, 4u);  // 2x1, measured 2x2, cut to what remains

    const Bytes pvrtc = pvrV3(kPVRTC4RGBA, 8, 8, 1, 0, 0, 32);
    EXPECT_FALSE(parseExact(pvrtc, pvrtc.size(), kNoCaps, &layout));
    ASSERT_TRUE(parseExact(pvrtc, pvrtc.size(), kAllCaps, &layout));
    EXPECT_EQ(layout.formatInfo->pixelFormat, kSGTexture2DPixelFormat_PVRTC4);
}

TEST(SGTexturePVRParse, Version3LyingOrShortFilesAreRefused)
{
    // A last level may be cut only down to what its real pixels take: 15 bytes cannot hold 2 x 2
    // pixels of 4, so that file is refused. The file with 17 levels brings 16 bytes for each,
    // enough at the measured 2 x 2, so its level count is the only reason left.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"metadata beyond the file", pvrV3(kRGBA8888, 2, 2, 1, 1000, 4, 16)},
        {"level cut short", pvrV3(kRGBA8888, 2, 2, 1, 0, 0, 15)},
        {"second level missing", pvrV3(kRGBA8888, 2, 2, 2, 0, 0, 16)},
        {"17 levels", pvrV3(kRGBA8888, 1, 1, 17, 0, 0, 17 * 16)},
        {"no levels", pvrV3(kRGBA8888, 2, 2, 0, 0, 0, 16)},
        {"unknown format", pvrV3({'x', 'y', 'z', 0, 8, 8, 8, 0}, 2, 2, 1, 0, 0, 16)},
        {"short header", Bytes{'P', 'V', 'R', 3, 0, 0}},
    };
    for (const auto& c : cases) {
        SGPVRLayout layout;
        EXPECT_FALSE(parseExact(c.file, c.file.size(), kAllCaps, &layout)) << c.name;
    }
}

TEST(SGTexturePVRParse, EveryTruncationOfAValidFileIsRefused)
{
    const Bytes files[] = {pvrV2(4, 4, 0x12, 84, 84), pvrV3(kRGB565, 4, 2, 2, 5, 5, 20)};
    for (const Bytes& file : files) {
        SGPVRLayout layout;
        ASSERT_TRUE(parseExact(file, file.size(), kAllCaps, &layout));
        // A shortened version 2 file no longer holds the data length it states. The version 3 file
        // states none: at 76 of its 77 bytes, 3 are left for the last level, whose 2 x 1 pixels
        // need 4.
        for (size_t length = 0; length < file.size(); ++length) {
            EXPECT_FALSE(parseExact(file, length, kAllCaps, &layout)) << "length " << length;
        }
    }
}

TEST(SGTexturePVRFile, MissingOrForeignFilesAreRefusedWithoutGL)
{
    const std::string folder = sgtest::freshScratchFolder("pvr-headless");
    sgtest::writeBytes(folder + "/garbage.pvr", Bytes(100, 0x42));
    sgtest::writeBytes(folder + "/short.pvr", Bytes{'P', 'V'});
    auto* texture = new SGTexture2D();
    EXPECT_FALSE(texture->initWithPVRFile((folder + "/missing.pvr").c_str()));
    EXPECT_FALSE(texture->initWithPVRFile((folder + "/garbage.pvr").c_str()));
    EXPECT_FALSE(texture->initWithPVRFile((folder + "/short.pvr").c_str()));
    EXPECT_FALSE(texture->initWithPVRFile((folder + "/missing.pvr.gz").c_str()));
    EXPECT_FALSE(texture->initWithPVRFile((folder + "/missing.pvr.sgz").c_str()));
    // Name 0 means that none of the five attempts got as far as making a GL texture, so the test
    // can run without a context.
    EXPECT_EQ(texture->getName(), 0u);
    texture->release();
}

// ---- With a GL context -------------------------------------------------------

class SGTexturePVRGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SG_REQUIRE_GL_CONTEXT();
        // glGetError gives back one recorded error at a time, so it is called until none is left;
        // otherwise an error from an earlier test would fail this one in TearDown.
        while (glGetError() != GL_NO_ERROR) {
        }
        m_folder = sgtest::freshScratchFolder("pvr-gl");
    }

    void TearDown() override
    {
        // TearDown runs even when SetUp gave up for want of a context, and then there is no GL to
        // ask.
        if (sgtest::SGTestGLContext::shared() != nullptr) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        // The setting is process-wide and outlives the test; the version 3 upload test relies on
        // finding it off.
        SGTexture2D::PVRImagesHavePremultipliedAlpha(false);
        SGShaderCache::purgeSharedShaderCache();
        SGDirector::sharedDirector()->purgeDirector();
        sgGLInvalidateStateCache();
    }

    std::string m_folder;
};

TEST_F(SGTexturePVRGLTest, PlainAndGzipFilesUploadTheirLevels)
{
    const Bytes file = pvrV2(4, 4, 0x12, 84, 84);
    sgtest::writeBytes(m_folder + "/mip.pvr", file);
    gzFile gz = gzopen((m_folder + "/mip.pvr.gz").c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    gzwrite(gz, file.data(), static_cast<unsigned>(file.size()));
    gzclose(gz);
    // The engine's container: "SGZ!", zlib type 0, version 2, reserved, length, zlib data.
    uLongf packedLength = compressBound(static_cast<uLong>(file.size()));
    Bytes packed(packedLength);
    ASSERT_EQ(compress(packed.data(), &packedLength, file.data(), static_cast<uLong>(file.size())), Z_OK);
    Bytes container = {'S', 'G', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0};
    // High byte first, unlike the numbers inside the PVR file: the unpacked length of 136 is
    // written as 0, 0, 0, 136.
    for (int shift = 24; shift >= 0; shift -= 8) {
        container.push_back(static_cast<unsigned char>(file.size() >> shift));
    }
    container.insert(container.end(), packed.begin(), packed.begin() + static_cast<long>(packedLength));
    sgtest::writeBytes(m_folder + "/mip.pvr.sgz", container);

    SGTexture2D::PVRImagesHavePremultipliedAlpha(true);
    for (const char* name : {"/mip.pvr", "/mip.pvr.gz", "/mip.pvr.sgz"}) {
        auto* texture = new SGTexture2D();
        ASSERT_TRUE(texture->initWithPVRFile((m_folder + name).c_str())) << name;
        EXPECT_NE(texture->getName(), 0u);
        EXPECT_EQ(texture->getPixelsWide(), 4u);
        EXPECT_EQ(texture->getPixelFormat(), kSGTexture2DPixelFormat_RGBA8888);
        EXPECT_TRUE(texture->hasMipmaps());
        EXPECT_TRUE(texture->hasPremultipliedAlpha());
        EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);

        // Level 1 (2x2) holds data bytes 64 to 79.
        Bytes level1(16);
        sgGLBindTexture2D(texture->getName());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, level1.data());
        // Equal to the file's bytes although the premultiplied setting is on: the setting marks
        // the texture and leaves the pixels as they are.
        EXPECT_EQ(level1, Bytes(file.begin() + 52 + 64, file.begin() + 52 + 80)) << name;
        GLint minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
        texture->release();
    }
}

TEST_F(SGTexturePVRGLTest, Version3FileUploadsAfterItsMetadata)
{
    const Bytes file = pvrV3(kRGB565, 2, 2, 1, 3, 3, 8);
    sgtest::writeBytes(m_folder + "/plain.pvr", file);
    auto* texture = new SGTexture2D();
    ASSERT_TRUE(texture->initWithPVRFile((m_folder + "/plain.pvr").c_str()));
    EXPECT_EQ(texture->getPixelFormat(), kSGTexture2DPixelFormat_RGB565);
    EXPECT_FALSE(texture->hasMipmaps());
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    // Read back in the file's own 16-bit layout, so that no conversion comes between the two: 2 x
    // 2 pixels of 2 bytes are 8 bytes, starting at 52 + 3 = 55.
    Bytes level0(8);
    sgGLBindTexture2D(texture->getName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, level0.data());
    EXPECT_EQ(level0, Bytes(file.begin() + 55, file.end()));
    texture->release();
}

// A version 2 file cannot say whether its colours are premultiplied: the
// process-wide setting speaks for it. A version 3 file that says so (flag
// 0x02, as the build's plain sheet pages do) is premultiplied whatever the
// setting, and its sprites blend as those of a decoded PNG do.
TEST_F(SGTexturePVRGLTest, PremultipliedAlphaIsTheSettingOrTheVersion3FilesOwnFlag)
{
    sgtest::writeBytes(m_folder + "/v2.pvr", pvrV2(2, 2, 0x12, 16, 16));
    sgtest::writeBytes(m_folder + "/v3.pvr", pvrV3(kRGBA8888, 2, 2, 1, 0, 0, 16));
    sgtest::writeBytes(m_folder + "/v3-premultiplied.pvr", pvrV3(kRGBA8888, 2, 2, 1, 0, 0, 16, 0x02));
    sgtest::writeBytes(m_folder + "/v3-other-flags.pvr", pvrV3(kRGBA8888, 2, 2, 1, 0, 0, 16, 0x01));
    // A texture is premultiplied if the setting or flag 0x02 is on. The last row sets only 0x01,
    // so the one bit has to be tested and not the whole field for being non-zero.
    const struct {
        const char* file;
        bool setting;
        bool premultiplied;
    } cases[] = {
        {"/v2.pvr", false, false},
        {"/v2.pvr", true, true},
        {"/v3.pvr", false, false},
        {"/v3.pvr", true, true},
        {"/v3-premultiplied.pvr", false, true},
        {"/v3-premultiplied.pvr", true, true},
        {"/v3-other-flags.pvr", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " with the setting " << c.setting);
        SGTexture2D::PVRImagesHavePremultipliedAlpha(c.setting);
        auto* texture = new SGTexture2D();
        ASSERT_TRUE(texture->initWithPVRFile((m_folder + c.file).c_str()));
        EXPECT_EQ(texture->hasPremultipliedAlpha(), c.premultiplied);
        texture->release();
    }
}
