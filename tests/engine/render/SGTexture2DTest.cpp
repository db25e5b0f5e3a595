/*
 * Checks the texture class in three layers: static pixel helpers that need no GL, refusals that
 * leave a texture without a GL name, and real uploads that are read back from the driver. The
 * pixel tests run tables of cases through size, format, row alignment and conversion functions.
 * The GL tests build an image, hand it to a texture and compare driver state or texels with the
 * input. The default alpha format is process-wide state, so a test that sets it holds a guard. GL
 * tests start with an empty error queue and end with a check that it is still empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "director/SGDirector.h"
#include "platform/SGGL.h"
#include "render/SGGLStateCache.h"
#include "render/SGImage.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"
#include "render/kmGLMatrixStack.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestImages.h"

using namespace sg;

namespace {

// The index counts 16-bit words, so word 1 sits at byte 2. Copying with memcpy avoids an unaligned
// or aliased read of the byte buffer and yields the word in the machine's own byte order. There is
// no bounds check, so callers make sure of the size first.
uint16_t wordAt(const std::vector<unsigned char>& bytes, size_t index)
{
    uint16_t word = 0;
    std::memcpy(&word, bytes.data() + index * 2, 2);
    return word;
}

// Restores the process-wide default format whatever a test sets.
class DefaultFormatGuard {
public:
    DefaultFormatGuard() : m_saved(SGTexture2D::defaultAlphaPixelFormat()) {}
    ~DefaultFormatGuard() { SGTexture2D::setDefaultAlphaPixelFormat(m_saved); }

private:
    SGTexture2DPixelFormat m_saved;
};

}  // namespace

TEST(SGTexture2DPixels, NextPOTIsTheSmallestPowerOfTwoNotBelow)
{
    // A power of two maps to itself and one more than it jumps to the next: 64 stays 64, 65
    // becomes 128.
    const struct {
        unsigned long in;
        unsigned long out;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {1024, 1024}, {1025, 2048}};
    for (const auto& c : cases) {
        EXPECT_EQ(sgNextPOT(c.in), c.out) << c.in;
    }
}

TEST(SGTexture2DPixels, BitsPerPixelForwardsToTheFormatTable)
{
    // RGB888 counts as 32 bits here, although its upload rows are packed at 24 bits a pixel, as
    // the alignment test below shows. Row lengths can therefore not be derived from this function
    // for that format.
    EXPECT_EQ(SGTexture2D::bitsPerPixelForFormat(kSGTexture2DPixelFormat_RGB888), 32u);
    EXPECT_EQ(SGTexture2D::bitsPerPixelForFormat(kSGTexture2DPixelFormat_RGBA4444), 16u);
    EXPECT_EQ(SGTexture2D::bitsPerPixelForFormat(kSGTexture2DPixelFormat_PVRTC2), 2u);
    // A value outside the enum yields all bits set as the unknown marker, so a caller must test
    // for it before multiplying by a size.
    EXPECT_EQ(SGTexture2D::bitsPerPixelForFormat(static_cast<SGTexture2DPixelFormat>(42)), 0xFFFFFFFFu);
}

TEST(SGTexture2DPixels, UnpackAlignmentFollowsTheRowLength)
{
    // GL accepts only 1, 2, 4 or 8 as the unpack alignment, and the expected one is the largest
    // that divides the row length. Three RGB565 pixels take 6 bytes, which 4 does not divide, so
    // the answer is 2; a row of 12 bytes gives 4 and one of 8 gives 8.
    const struct {
        SGTexture2DPixelFormat format;
        unsigned int width;
        size_t rowLength;
        GLint alignment;
    } cases[] = {
        {kSGTexture2DPixelFormat_RGBA8888, 3, 12, 4},  // 3 x 5 RGBA8888
        {kSGTexture2DPixelFormat_RGB888, 3, 9, 1},     // RGB888 rows count 24 bits a pixel
        {kSGTexture2DPixelFormat_RGBA8888, 2, 8, 8},
        {kSGTexture2DPixelFormat_RGB565, 3, 6, 2},
        {kSGTexture2DPixelFormat_A8, 5, 5, 1},
        {kSGTexture2DPixelFormat_AI88, 6, 12, 4},
    };
    for (const auto& c : cases) {
        const size_t row = SGTexture2D::rowLengthInBytes(c.format, c.width);
        EXPECT_EQ(row, c.rowLength) << c.format << " x " << c.width;
        EXPECT_EQ(SGTexture2D::unpackAlignmentForRowLength(row), c.alignment) << c.format << " x " << c.width;
    }
}

TEST(SGTexture2DPixels, GLFormatsOfEveryUploadableFormat)
{
    const struct {
        SGTexture2DPixelFormat format;
        GLenum glFormat;
        GLenum glType;
    } cases[] = {
        {kSGTexture2DPixelFormat_RGBA8888, GL_RGBA, GL_UNSIGNED_BYTE},
        {kSGTexture2DPixelFormat_RGB888, GL_RGB, GL_UNSIGNED_BYTE},
        {kSGTexture2DPixelFormat_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {kSGTexture2DPixelFormat_A8, GL_ALPHA, GL_UNSIGNED_BYTE},
        {kSGTexture2DPixelFormat_I8, GL_LUMINANCE, GL_UNSIGNED_BYTE},
        {kSGTexture2DPixelFormat_AI88, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
        {kSGTexture2DPixelFormat_RGBA4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
        {kSGTexture2DPixelFormat_RGB5A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    };
    for (const auto& c : cases) {
        SGTexture2D::GLPixelFormat out{};
        ASSERT_TRUE(SGTexture2D::glPixelFormatFor(c.format, &out)) << c.format;
        EXPECT_EQ(out.format, c.glFormat) << c.format;
        EXPECT_EQ(out.type, c.glType) << c.format;
    }
    // The compressed formats have no format and type pair for an upload from pixels. The null
    // output shows that they are turned down before anything is written through the pointer.
    EXPECT_FALSE(SGTexture2D::glPixelFormatFor(kSGTexture2DPixelFormat_PVRTC4, nullptr));
    EXPECT_FALSE(SGTexture2D::glPixelFormatFor(kSGTexture2DPixelFormat_PVRTC2, nullptr));
}

TEST(SGTexture2DPixels, ConversionsOfRGBA8888Pixels)
{
    // Two pixels: an orange one and a half-transparent grey one.
    const unsigned char pixels[] = {255, 128, 0, 255, 100, 100, 100, 127};
    // Channels are cut to their top bits, not rounded. For orange in RGB565, 255 >> 3 is 31 and
    // 128 >> 2 is 32, so (31 << 11) | (32 << 5) is 0xFC00. In RGB5A1 an alpha of 127 falls just
    // short of the single alpha bit, which stays 0. The I8 value of orange is a weighted
    // brightness: 0.299 * 255 + 0.587 * 128 is about 151, where a plain mean would be 127.
    const struct {
        SGTexture2DPixelFormat format;
        std::vector<unsigned char> bytes;  // for byte formats
        std::vector<uint16_t> words;       // for 16-bit formats
    } cases[] = {
        {kSGTexture2DPixelFormat_RGBA4444, {}, {0xF80F, 0x6667}},
        {kSGTexture2DPixelFormat_RGB565, {}, {0xFC00, static_cast<uint16_t>((12 << 11) | (25 << 5) | 12)}},
        {kSGTexture2DPixelFormat_RGB5A1, {}, {0xFC01, static_cast<uint16_t>((12 << 11) | (12 << 6) | (12 << 1))}},
        {kSGTexture2DPixelFormat_A8, {255, 127}, {}},
        {kSGTexture2DPixelFormat_I8, {151, 100}, {}},
        {kSGTexture2DPixelFormat_AI88, {151, 255, 100, 127}, {}},
        {kSGTexture2DPixelFormat_RGB888, {255, 128, 0, 100, 100, 100}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> out = SGTexture2D::convertRGBA8888(pixels, 2, c.format);
        // Packed formats are compared as whole words, so the table holds on a machine of either
        // byte order. The size is asserted first because wordAt would otherwise read past a short
        // result.
        if (!c.words.empty()) {
            ASSERT_EQ(out.size(), 4u) << c.format;
            EXPECT_EQ(wordAt(out, 0), c.words[0]) << c.format;
            EXPECT_EQ(wordAt(out, 1), c.words[1]) << c.format;
        } else {
            EXPECT_EQ(out, c.bytes) << c.format;
        }
    }
    // An empty result means that no converted pixels were made. It covers both RGBA8888, whose
    // pixels already have the wanted layout, and a compressed target, so emptiness alone does not
    // tell the two apart.
    EXPECT_TRUE(SGTexture2D::convertRGBA8888(pixels, 2, kSGTexture2DPixelFormat_RGBA8888).empty());
    EXPECT_TRUE(SGTexture2D::convertRGBA8888(pixels, 2, kSGTexture2DPixelFormat_PVRTC4).empty());
}

TEST(SGTexture2DPixels, UploadFormatOfAnImage)
{
    // Declared before the first change, so its destructor puts the old default back on whichever
    // path the test leaves.
    DefaultFormatGuard guard;
    EXPECT_EQ(SGTexture2D::uploadFormatForImage(true), kSGTexture2DPixelFormat_RGBA8888);
    SGTexture2D::setDefaultAlphaPixelFormat(kSGTexture2DPixelFormat_RGBA4444);
    EXPECT_EQ(SGTexture2D::uploadFormatForImage(true), kSGTexture2DPixelFormat_RGBA4444);
    // Without alpha the default does not apply.
    EXPECT_EQ(SGTexture2D::uploadFormatForImage(false), kSGTexture2DPixelFormat_RGB888);
    // Compressed formats cannot be made from pixels here.
    SGTexture2D::setDefaultAlphaPixelFormat(kSGTexture2DPixelFormat_PVRTC4);
    EXPECT_EQ(SGTexture2D::uploadFormatForImage(true), kSGTexture2DPixelFormat_RGBA8888);
}

TEST(SGTexture2DHeadless, RefusesNoImageAndETCFiles)
{
    // No GL context is asked for here, so these refusals have to happen before any GL work. A name
    // of 0 means that no GL texture was made, and it must still be 0 after the failed calls.
    SGTexture2D* texture = SGTexture2D::create();
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_FALSE(texture->initWithImage(nullptr));
    EXPECT_FALSE(texture->initWithETCFile("textures/any.pkm"));
    EXPECT_FALSE(texture->initWithPVRFile("textures/missing.pvr"));
    EXPECT_EQ(texture->getName(), 0u);
}

// ---- With a GL context -------------------------------------------------------

class SGTexture2DGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SG_REQUIRE_GL_CONTEXT();
        // GL hands out its recorded errors one per call, so the loop runs until none is left.
        // Otherwise an error from an earlier test would be blamed on this one in TearDown.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp gave up, so the context may be missing and GL
        // must not be called then. The error check comes before the purges, so that it reports on
        // the test body and not on the cleanup.
        if (sgtest::SGTestGLContext::shared() != nullptr) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        SGShaderCache::purgeSharedShaderCache();
        SGDirector::sharedDirector()->purgeDirector();
        sgGLInvalidateStateCache();
    }

    // The image is autoreleased, so callers must not release it. The check is an EXPECT because a
    // fatal ASSERT can only be used in a function returning void.
    static SGImage* rawImage(const std::vector<unsigned char>& rgba, int width, int height)
    {
        auto* image = new SGImage();
        image->autorelease();
        EXPECT_TRUE(image->initWithImageData(rgba.data(), static_cast<long>(rgba.size()), SGImage::kFmtRawData, width,
                                             height));
        return image;
    }

    // The byte count must match the level's size in the requested format and type, since GL writes
    // that much whatever the vector holds. The texture stays bound afterwards.
    static std::vector<unsigned char> readBack(SGTexture2D* texture, GLenum format, GLenum type, size_t bytes)
    {
        std::vector<unsigned char> out(bytes);
        sgGLBindTexture2D(texture->getName());
        // Rows must come back without padding. At GL's default pack alignment of 4, a 9-byte RGB
        // row would be padded to 12 and the write would run past a 45-byte buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, type, out.data());
        return out;
    }
};

TEST_F(SGTexture2DGLTest, RGBAImageUploadsAndReadsBack)
{
    const std::vector<unsigned char> rgba = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255,
                                             1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  255};
    SGImage* image = rawImage(rgba, 3, 2);
    auto* texture = new SGTexture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelFormat(), kSGTexture2DPixelFormat_RGBA8888);
    EXPECT_EQ(texture->getPixelsWide(), 3u);
    EXPECT_EQ(texture->getPixelsHigh(), 2u);
    EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
    EXPECT_FLOAT_EQ(texture->getMaxT(), 1.0f);
    EXPECT_FALSE(texture->hasMipmaps());
    EXPECT_NE(texture->getShaderProgram(), nullptr);
    EXPECT_EQ(readBack(texture, GL_RGBA, GL_UNSIGNED_BYTE, rgba.size()), rgba);

    GLint alignment = 0;
    // Reading back changes the pack alignment only, so the unpack value found here is still the
    // one the upload left.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);  // rows of 12 bytes
    texture->release();
}

TEST_F(SGTexture2DGLTest, DefaultFormatRGBA4444ConvertsOnUpload)
{
    DefaultFormatGuard guard;
    SGTexture2D::setDefaultAlphaPixelFormat(kSGTexture2DPixelFormat_RGBA4444);
    SGImage* image = rawImage({255, 128, 0, 255}, 1, 1);
    auto* texture = new SGTexture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_EQ(texture->getPixelFormat(), kSGTexture2DPixelFormat_RGBA4444);
    const std::vector<unsigned char> back = readBack(texture, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2);
    EXPECT_EQ(wordAt(back, 0), 0xF80F);
    texture->release();
}

TEST_F(SGTexture2DGLTest, ImageWithoutAlphaUploadsAsRGB888)
{
    sgtest::PngSpec spec;
    spec.width = 3;
    spec.height = 5;
    spec.colorType = 2;  // RGB
    // 3 x 5 pixels of 3 bytes make 45 bytes, and the largest value, 44 * 5 = 220, still fits in a
    // byte, so all of them differ.
    for (unsigned char i = 0; i < 45; ++i) {
        spec.rows.push_back(static_cast<unsigned char>(i * 5));
    }
    const sgtest::Bytes png = sgtest::encodePng(spec);
    // Unlike the images from rawImage, this one is owned by the test and released at its end.
    auto* image = new SGImage();
    ASSERT_TRUE(image->initWithImageData(png.data(), static_cast<long>(png.size()), SGImage::kFmtPng));
    auto* texture = new SGTexture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_EQ(texture->getPixelFormat(), kSGTexture2DPixelFormat_RGB888);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);  // rows of 9 bytes
    EXPECT_EQ(readBack(texture, GL_RGB, GL_UNSIGNED_BYTE, 45), spec.rows);
    texture->release();
    image->release();
}

TEST_F(SGTexture2DGLTest, NonPowerOfTwoWidthKeepsItsOwnSize)
{
    SGImage* image = rawImage(std::vector<unsigned char>(1025 * 4, 255), 1025, 1);
    auto* texture = new SGTexture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_EQ(texture->getPixelsWide(), 1025u);
    // With the width rounded up to 2048, the image would end at about 0.5 across the texture; 1.0
    // shows that no padding was added.
    EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
    EXPECT_FLOAT_EQ(texture->getContentSizeInPixels().width, 1025.0f);
    // The size in points is the pixel size divided by the scale factor: 1025 / 2 = 512.5. The
    // factor belongs to the shared director, so it is set back to 1 below.
    SGDirector::sharedDirector()->setContentScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(texture->getContentSize().width, 512.5f);
    SGDirector::sharedDirector()->setContentScaleFactor(1.0f);
    texture->release();
}

TEST_F(SGTexture2DGLTest, ImageWiderThanTheMaximumIsRefused)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Past the image class's own limit the image could not be built, and a refusal would say
    // nothing about the texture's check.
    if (maxSize + 1 > static_cast<GLint>(SGImage::kMaxImageSide)) {
        GTEST_SKIP() << "maximum texture size beyond the image limit";
    }
    SGImage* image = rawImage(std::vector<unsigned char>(static_cast<size_t>(maxSize + 1) * 4, 255), maxSize + 1, 1);
    auto* texture = new SGTexture2D();
    EXPECT_FALSE(texture->initWithImage(image));
    EXPECT_EQ(texture->getName(), 0u);
    texture->release();
}

TEST_F(SGTexture2DGLTest, TexParametersReachTheTexture)
{
    SGImage* image = rawImage({1, 2, 3, 4}, 1, 1);
    auto* texture = new SGTexture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    // A 1 x 1 texture has power-of-two sides, so GL_REPEAT is valid for it even on GL versions
    // that forbid repeating other sizes.
    const sgTexParams params = {GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_CLAMP_TO_EDGE};
    texture->setTexParameters(&params);
    GLint value = 0;
    // The query reads whichever texture is bound, so it relies on setTexParameters leaving this
    // one bound.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);

    texture->setAliasTexParameters();
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
    texture->release();
}
