/*
 * Feeds PNG, JPEG and raw bytes, most of them made in memory by the sgtest encoders, to SGImage
 * and checks pixels, flags, size limits, log lines and behaviour on damaged input. Most tests go
 * through decode(), which runs one image, captures what it logs on standard output and copies the
 * outcome into a plain struct. A table of PNG cases gives each spec with its expected output, and
 * the file tests reuse some of its entries. Further tests cover sizes read from a header alone and
 * decoding a file apart from the image that later adopts it.
 */
#include "render/SGImage.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "director/SGConfiguration.h"
#include "support/SGNotAFile.h"
#include "support/SGTestImages.h"

using sg::SGImage;
using sgtest::Bytes;
using sgtest::JpegKind;
using sgtest::PngSpec;

namespace {

// A copy of what one decode left behind, which stays usable after the SGImage is gone. Empty
// pixels mean the image held no data.
struct Decode {
    bool ok = false;
    unsigned width = 0;
    unsigned height = 0;
    bool hasAlpha = false;
    bool preMulti = false;
    Bytes pixels;
    std::string log;
};

// The default kind leaves the choice of decoder to the first bytes. Size, flags and pixels are
// collected after a failure too, so tests can check that nothing was left behind.
Decode decode(const Bytes& bytes, SGImage::EImageFormat kind = SGImage::kFmtUnKnown)
{
    SGImage image;
    Decode result;
    // gtest allows one capture of standard output at a time, so a caller must not be capturing
    // already.
    testing::internal::CaptureStdout();
    // An empty input is passed as a null pointer with length 0, so the tests with empty bytes
    // cover that pair.
    result.ok = image.initWithImageData(bytes.empty() ? nullptr : bytes.data(), static_cast<long>(bytes.size()), kind);
    result.log = testing::internal::GetCapturedStdout();
    result.width = image.getWidth();
    result.height = image.getHeight();
    result.hasAlpha = image.hasAlpha();
    result.preMulti = image.isPremultipliedAlpha();
    // The data pointer is null when nothing was decoded, and building a range from it is skipped.
    if (image.getData() != nullptr) {
        result.pixels.assign(image.getData(), image.getData() + image.getDataLen());
    }
    if (result.ok) {
        EXPECT_EQ(image.getBitsPerComponent(), 8);
    }
    return result;
}

// Repeats one pixel; its length sets the channel count. Two pixels of {1, 2, 3} give 1 2 3 1 2 3.
Bytes solid(size_t pixels, const Bytes& pixel)
{
    Bytes out;
    for (size_t i = 0; i < pixels; ++i) {
        out.insert(out.end(), pixel.begin(), pixel.end());
    }
    return out;
}

// ---- PNG colour types ----------------------------------------------------

struct PngCase {
    const char* name;
    PngSpec spec;
    // Stands for the premultiplied flag as well: the test expects the two to be equal for PNG.
    bool hasAlpha;
    Bytes expected;
};

// Builds the table anew on each call. The specs are written in the order width, height, colour
// type, bit depth, interlacing, packed rows, palette and transparency. The expected bytes are
// three per pixel without alpha and four with it.
std::vector<PngCase> pngCases()
{
    std::vector<PngCase> cases;
    cases.push_back(
        {"gray8", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 200}, {}, {}}, false, {0, 0, 0, 200, 200, 200}});
    // Bits are read from the high end, and a 1 bit widens to 255: 10000001 gives a white first and
    // last pixel with six black ones between.
    cases.push_back({"gray1",
                     {8, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0b10000001}, {}, {}},
                     false,
                     {255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255}});
    // A 16-bit sample keeps its high byte, so 0x80 0x11 becomes 128.
    cases.push_back({"gray16", {1, 1, PNG_COLOR_TYPE_GRAY, 16, false, {0x80, 0x11}, {}, {}}, false, {128, 128, 128}});
    // The grey value 7 is marked transparent: that pixel gets alpha 0, and premultiplying clears
    // its colour. The 9 becomes opaque.
    cases.push_back({"grayWithTransparentValue",
                     {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {7, 9}, {}, {7}},
                     true,
                     {0, 0, 0, 0, 9, 9, 9, 255}});
    // (a + 1) >> 8 scaling: 100 x 129 >> 8 = 50.
    cases.push_back({"grayAlpha",
                     {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {100, 128, 100, 255}, {}, {}},
                     true,
                     {50, 50, 50, 128, 100, 100, 100, 255}});
    // The indices 1 and 0 pick the second palette entry first, so an output in palette order would
    // fail.
    cases.push_back({"palette",
                     {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {200, 100, 50, 1, 2, 3}, {}},
                     false,
                     {1, 2, 3, 200, 100, 50}});
    // Two indices share a byte, high half first: 0x10 0x20 reads as 1, 0, 2 and an unused half
    // byte at the end of the row.
    cases.push_back({"palette4bit",
                     {3, 1, PNG_COLOR_TYPE_PALETTE, 4, false, {0x10, 0x20}, {9, 8, 7, 1, 2, 3, 4, 5, 6}, {}},
                     false,
                     {1, 2, 3, 9, 8, 7, 4, 5, 6}});
    // Transparency is given per palette entry: entry 0 has alpha 0 and loses its white, entry 1
    // has 255 and keeps its colour.
    cases.push_back({"paletteWithTransparency",
                     {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1}, {255, 255, 255, 200, 100, 50}, {0, 255}},
                     true,
                     {0, 0, 0, 0, 200, 100, 50, 255}});
    cases.push_back({"rgb",
                     {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 40, 50, 60}, {}, {}},
                     false,
                     {10, 20, 30, 40, 50, 60}});
    // Here the transparent value is a whole colour: a pixel equal to 1, 2, 3 gets alpha 0, the
    // other one 255.
    cases.push_back({"rgbWithTransparentColour",
                     {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}, {}, {1, 2, 3}},
                     true,
                     {0, 0, 0, 0, 4, 5, 6, 255}});
    // Low bytes are dropped, not rounded: 0x12FF gives 0x12, where rounding would give 0x13.
    cases.push_back({"rgb16",
                     {1, 1, PNG_COLOR_TYPE_RGB, 16, false, {0x12, 0xFF, 0x34, 0x00, 0xAB, 0xCD}, {}, {}},
                     false,
                     {0x12, 0x34, 0xAB}});
    // 255 x 129 >> 8 = 128, 128 x 129 >> 8 = 64; alpha 255 keeps colour; alpha 0 clears it.
    cases.push_back(
        {"rgba",
         {3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {255, 128, 0, 128, 200, 100, 50, 255, 255, 255, 255, 0}, {}, {}},
         true,
         {128, 64, 0, 128, 200, 100, 50, 255, 0, 0, 0, 0}});
    // Alpha 0xFF80 is cut to 0xFF, which leaves the colours as they are, since x times 256 >> 8 is
    // x.
    cases.push_back(
        {"rgba16",
         {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, {0x12, 0xFF, 0x34, 0x01, 0xAB, 0x00, 0xFF, 0x80}, {}, {}},
         true,
         {0x12, 0x34, 0xAB, 0xFF}});
    // Several rows, each with its own alphas: every row is premultiplied
    // exactly once, 65 >> 8 scaling of 255 giving 64 and alpha 1 clearing;
    // interlaced, the rows are whole only after the last pass.
    const Bytes rgbaRowsIn{255, 128, 0,   128, 10,  20,  30,  0,   //
                           200, 100, 50,  255, 255, 255, 255, 64,  //
                           100, 100, 100, 1,   9,   9,   9,   200};
    // The last pixel shows a row handled twice: 9 x 201 >> 8 is 7, and a second pass would make it
    // 7 x 201 >> 8 = 5.
    const Bytes rgbaRowsOut{128, 64, 0, 128, 0,  0,  0,  0,   //
                            200, 100, 50, 255, 64, 64, 64, 64,  //
                            0,   0,  0, 1,   7,  7,  7,  200};
    for (const bool interlaced : {false, true}) {
        cases.push_back({interlaced ? "rgbaInterlaced" : "rgbaRows",
                         {2, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8, interlaced, rgbaRowsIn, {}, {}},
                         true,
                         rgbaRowsOut});
    }
    Bytes interlacedRows;
    Bytes interlacedExpected;
    // Nine different pixels, so one put in the wrong place by the interlacing passes shows up. The
    // largest value, 8 x 20 = 160, fits a byte.
    for (int i = 0; i < 9; ++i) {
        const Bytes pixel = {static_cast<unsigned char>(i * 20), static_cast<unsigned char>(i), 7};
        interlacedRows.insert(interlacedRows.end(), pixel.begin(), pixel.end());
    }
    // RGB without alpha comes out unchanged, so the input rows are also the expected output.
    interlacedExpected = interlacedRows;
    cases.push_back(
        {"rgbInterlaced", {3, 3, PNG_COLOR_TYPE_RGB, 8, true, interlacedRows, {}, {}}, false, interlacedExpected});
    return cases;
}

// Returns a copy, because the table it searches is a temporary. An unknown name records a failure
// and yields an empty case, so the caller carries on with a test already marked as failed.
PngCase pngCase(const std::string& name)
{
    for (PngCase& c : pngCases()) {
        if (name == c.name) {
            return c;
        }
    }
    ADD_FAILURE() << "no PNG case " << name;
    return {};
}

TEST(SGImagePng, EveryColourTypeComesOutAsRgbOrPremultipliedRgba)
{
    for (const PngCase& c : pngCases()) {
        SCOPED_TRACE(c.name);
        const Decode d = decode(sgtest::encodePng(c.spec), SGImage::kFmtPng);
        ASSERT_TRUE(d.ok) << d.log;
        EXPECT_EQ(d.width, c.spec.width);
        EXPECT_EQ(d.height, c.spec.height);
        EXPECT_EQ(d.hasAlpha, c.hasAlpha);
        // An image with alpha is expected to come out premultiplied, one without it not, hence the
        // same expected value.
        EXPECT_EQ(d.preMulti, c.hasAlpha);
        EXPECT_EQ(d.pixels, c.expected);
    }
}

TEST(SGImagePng, UnlabelledPngBytesAreRecognised)
{
    const PngCase c = pngCases()[0];
    // The second kind is a wrong label: PNG bytes called WebP are still recognised by content. The
    // kinds test further down shows that a TIFF or JPEG label on them is not overruled in this
    // way.
    for (SGImage::EImageFormat kind : {SGImage::kFmtUnKnown, SGImage::kFmtWebp}) {
        const Decode d = decode(sgtest::encodePng(c.spec), kind);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.pixels, c.expected);
    }
}

TEST(SGImagePng, SidesAboveTheDecodeLimitAreRefusedWithALogLine)
{
    // Without a GL context the configuration knows no texture limit.
    sg::SGConfiguration::purgeConfiguration();
    constexpr uint32_t kSide = SGImage::kDefaultMaxDecodedSide;
    // One pixel over the limit. At one bit per pixel a row is rounded up to whole bytes: (8193 +
    // 7) / 8 = 1025.
    PngSpec wide{kSide + 1, 1, PNG_COLOR_TYPE_GRAY, 1, false, Bytes((kSide + 1 + 7) / 8, 0), {}, {}};
    const Decode refused = decode(sgtest::encodePng(wide), SGImage::kFmtPng);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.width, 0u);
    EXPECT_NE(refused.log.find("8193x1 pixels refused, the largest side allowed is 8192"), std::string::npos)
        << refused.log;

    // Exactly at the limit, which is allowed: 8192 / 8 = 1024 bytes of ones in, 8192 x 3 = 24576
    // bytes of RGB out.
    PngSpec widest{kSide, 1, PNG_COLOR_TYPE_GRAY, 1, false, Bytes(kSide / 8, 0xFF), {}, {}};
    const Decode accepted = decode(sgtest::encodePng(widest), SGImage::kFmtPng);
    ASSERT_TRUE(accepted.ok) << accepted.log;
    EXPECT_EQ(accepted.width, kSide);
    EXPECT_EQ(accepted.pixels.size(), kSide * 3u);
}

TEST(SGImageLimits, DeclaredSizesAreCheckedAgainstSideAndMemory)
{
    constexpr uint64_t kMiB = 1024 * 1024;
    // Both the sides and the byte total are inclusive limits. 8192 x 8192 x 4 is exactly 268435456
    // bytes, 256 MiB, and passes; one more row adds 32768 and is refused. 9000 x 9000 takes
    // 243000000 bytes as RGB and passes, but 324000000 as RGBA and does not.
    const struct {
        const char* label;
        uint64_t width, height;
        unsigned bytesPerPixel;
        uint32_t maxSide;
        bool ok;
        const char* log;
    } cases[] = {
        {"one pixel", 1, 1, 4, 8192, true, ""},
        {"side at the limit", 8192, 1, 4, 8192, true, ""},
        {"side past the limit", 8193, 1, 4, 8192, false, "largest side allowed is 8192"},
        {"height past the limit", 1, 8193, 4, 8192, false, "largest side allowed is 8192"},
        {"no width", 0, 5, 4, 8192, false, "0x5 pixels refused"},
        {"exactly 256 MiB", 8192, 8192, 4, 16384, true, ""},
        {"a row over 256 MiB", 8192, 8193, 4, 16384, false, "would need 268468224 bytes"},
        {"RGB under the budget, RGBA over it", 9000, 9000, 3, 16384, true, ""},
        {"RGBA over the budget", 9000, 9000, 4, 16384, false, "would need"},
        {"largest GL side", 16384, 16384, 3, 16384, false, "would need"},
        {"side beyond 16 bits", 65536, 1, 3, 0xFFFF, false, "largest side allowed is 65535"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing::internal::CaptureStdout();
        EXPECT_EQ(SGImage::withinDecodeLimits("PNG", c.width, c.height, c.bytesPerPixel, c.maxSide), c.ok);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
    }
    EXPECT_EQ(SGImage::kMaxDecodedBytes, 256 * kMiB);
}

// ---- damaged PNG ---------------------------------------------------------

TEST(SGImagePng, DamagedOrTruncatedFilesFailWithALogLine)
{
    PngSpec spec{4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, solid(16, {1, 2, 3, 4}), {}, {}};
    const Bytes good = sgtest::encodePng(spec);
    ASSERT_TRUE(decode(good).ok);

    struct Damage {
        const char* name;
        Bytes bytes;
    };
    std::vector<Damage> damages;
    // A PNG starts with 8 signature bytes and a 25-byte header chunk. The cuts fall just after the
    // signature, inside the header, right behind it at 33, in the next chunk, half way, before the
    // 12-byte end chunk, and one byte short of the end.
    for (size_t cut :
         {size_t{9}, size_t{20}, size_t{33}, size_t{40}, good.size() / 2, good.size() - 12, good.size() - 1}) {
        damages.push_back({"cut", Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
    }
    Bytes badHeaderCrc = good;
    // 8 signature bytes, 4 of length, 4 of type and 13 of header data put the checksum at offset
    // 29.
    badHeaderCrc[29] ^= 0xFF;  // inside the IHDR checksum
    damages.push_back({"header checksum", badHeaderCrc});
    Bytes badData = good;
    // The end chunk takes the last 12 bytes and the checksum of the data chunk the 4 before it, so
    // 20 from the end is still data.
    badData[good.size() - 20] ^= 0x55;  // inside the IDAT chunk
    damages.push_back({"data byte", badData});
    Bytes zeroWidth = good;
    // Bytes 16 to 19 hold the width, the first field of the header data.
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
    damages.push_back({"zero width", zeroWidth});

    for (const Damage& damage : damages) {
        SCOPED_TRACE(std::string(damage.name) + " at " + std::to_string(damage.bytes.size()));
        for (SGImage::EImageFormat kind : {SGImage::kFmtPng, SGImage::kFmtUnKnown}) {
            const Decode d = decode(damage.bytes, kind);
            EXPECT_FALSE(d.ok);
            // Holds for the late cuts too: an image that decoded most of its rows before failing
            // must not hand out a partial picture.
            EXPECT_TRUE(d.pixels.empty());
            EXPECT_NE(d.log.find("SGImage"), std::string::npos);
        }
    }
}

TEST(SGImagePng, TheHeaderAloneGivesTheSize)
{
    // The width 300 is stored as 0, 0, 1, 44 in bytes 16 to 19; the cases below edit those bytes.
    const Bytes good = sgtest::encodePng({300, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, solid(600, {1, 2, 3, 4}), {}, {}});
    uint32_t width = 0;
    uint32_t height = 0;
    // Passes just the header's length, so the size must be found without any pixel data.
    ASSERT_TRUE(SGImage::pngSize(good.data(), SGImage::kPngHeaderBytes, width, height));
    EXPECT_EQ(width, 300u);
    EXPECT_EQ(height, 2u);

    struct Case {
        const char* name;
        size_t at;
        unsigned char value;
    };
    // Each case overwrites one byte: a letter of the signature, the low length byte (14 instead of
    // 13), or a letter of the chunk type. Writing 1 to byte 17 turns the width from 300 into 65536
    // + 300 = 65836.
    const Case refused[] = {
        {"signature", 1, 'X'}, {"first chunk not IHDR", 12, 'J'}, {"IHDR length", 11, 14},
        {"zero width", 19, 0}, {"a side above the limit", 17, 1},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        Bytes bytes = good;
        // Clearing byte 19 alone would leave a width of 256, so the zero case clears the other
        // three width bytes too.
        if (c.value == 0) {
            bytes[16] = bytes[17] = bytes[18] = 0;
        }
        bytes[c.at] = c.value;
        // Marker values: a refusal must leave both outputs as they were, not write zeros or the
        // rejected size.
        width = height = 7;
        EXPECT_FALSE(SGImage::pngSize(bytes.data(), bytes.size(), width, height));
        EXPECT_EQ(width, 7u);
        EXPECT_EQ(height, 7u);
    }
    // One byte short of a full header is refused rather than read past its end.
    EXPECT_FALSE(SGImage::pngSize(good.data(), SGImage::kPngHeaderBytes - 1, width, height));
    EXPECT_FALSE(SGImage::pngSize(nullptr, 0, width, height));
}

// The size of a picture about to be made a texture is read from its file
// only where a file stands at its name: never through a link (to a picture
// outside the folder, to a device, to nothing), never from a pipe (one
// holding a picture's header included; one with no writer is not waited
// on), and not from a folder. The probe read through links and pipes, and
// waited on a pipe for a writer that never came.
TEST(SGImagePng, ThePngSizeOfAFileIsReadOnlyFromAFileAtItsName)
{
    namespace fs = std::filesystem;
    const char* scratch = std::getenv("SG_TEST_SCRATCH");
    const fs::path folder = fs::path(scratch != nullptr ? scratch : fs::temp_directory_path().string()) / "png-size";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const Bytes good = sgtest::encodePng({300, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, solid(600, {1, 2, 3, 4}), {}, {}});
    const auto write = [&good](const fs::path& at) {
        std::ofstream(at, std::ios::binary).write(reinterpret_cast<const char*>(good.data()),
                                                  static_cast<std::streamsize>(good.size()));
    };
    const std::string picture = (folder / "picture.png").string();
    write(picture);
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_TRUE(SGImage::pngFileSize(picture, width, height)) << "a file at the name";
    EXPECT_EQ(width, 300u);
    EXPECT_EQ(height, 2u);

    const fs::path outside = folder / "outside.png";
    write(outside);
    // Descriptor for the pipe case, -1 while no pipe is held. The lambda that makes the pipe sets
    // it and the loop below closes it.
    int writer = -1;
    std::vector<sgtest::NotAFile> kinds = {
        {"a link to a picture outside", [&](const std::string& at) { fs::create_symlink(outside, at); }, "a link"},
        {"a pipe holding a picture's header",
         [&](const std::string& at) {
             ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
             // Opened for reading and writing without blocking, so the call does not wait for a
             // peer. Keeping it open through the probe leaves the header bytes waiting in the
             // pipe. A failed ASSERT here leaves the lambda, not the test.
             writer = ::open(at.c_str(), O_RDWR | O_NONBLOCK);
             ASSERT_GE(writer, 0);
             ASSERT_EQ(::write(writer, good.data(), SGImage::kPngHeaderBytes),
                       static_cast<ssize_t>(SGImage::kPngHeaderBytes));
         },
         "a pipe"},
    };
    for (sgtest::NotAFile& kind : sgtest::notAFileKinds((folder / "nowhere").string())) {
        kinds.push_back(std::move(kind));
    }
    for (const sgtest::NotAFile& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string at = (folder / "at-the-name.png").string();
        // Each kind is put at the same name, so the previous one has to go first. remove_all
        // removes a link itself and not what it points to, so outside.png survives.
        fs::remove_all(at);
        kind.put(at);
        // Marker values again, to show that a refused name leaves the output alone.
        width = height = 7;
        ASSERT_FALSE(SGImage::pngFileSize(at, width, height)) << "nothing read from " << kind.standing;
        EXPECT_EQ(width, 7u);
        // Closed after the probe, and only for the kind that opened it; resetting to -1 stops the
        // next round from closing it again.
        if (writer >= 0) {
            ::close(writer);
            writer = -1;
        }
    }
    // symlink_status looks at the name itself without following it, so even a dangling link left
    // there would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "nowhere"))) << "nothing made where a link leads";
    fs::remove_all(folder);
}

TEST(SGImagePng, AFailedDecodeKeepsThePreviousPixels)
{
    PngSpec spec{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 40, 50, 60}, {}, {}};
    const Bytes good = sgtest::encodePng(spec);
    SGImage image;
    ASSERT_TRUE(image.initWithImageData(good.data(), static_cast<long>(good.size()), SGImage::kFmtPng));
    // The header chunk ends at byte 33, so 40 bytes still declare a size and the failure comes
    // after it. The old width has to survive that as well as the old pixels.
    const Bytes truncated(good.begin(), good.begin() + 40);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(image.initWithImageData(truncated.data(), static_cast<long>(truncated.size()), SGImage::kFmtPng));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(image.getWidth(), 2);
    // 8-bit RGB comes out byte for byte, so the rows given to the encoder are the pixels to
    // expect.
    EXPECT_EQ(Bytes(image.getData(), image.getData() + image.getDataLen()), spec.rows);
}

// ---- JPEG ----------------------------------------------------------------

struct JpegCase {
    const char* name;
    JpegKind kind;
    // As many samples as the kind has components: one for grey, three for colour, four for CMYK.
    Bytes inputPixel;
    Bytes expectedRgb;
};

TEST(SGImageJpeg, GrayRgbAndCmykComeOutAsRgb)
{
    // The plain CMYK rows count the other way from the Adobe ones: 0 means no ink there. So {0,
    // 255, 255, 0} is red, and {0, 0, 0, 255}, full black ink alone, is black.
    const std::vector<JpegCase> cases = {
        {"gray", JpegKind::Gray, {77}, {77, 77, 77}},
        {"ycbcr", JpegKind::YCbCr, {200, 100, 50}, {200, 100, 50}},
        {"stored rgb", JpegKind::StoredRGB, {200, 100, 50}, {200, 100, 50}},
        // Inverted: 255 means no ink. No cyan, full magenta and yellow, no black: red.
        {"adobe cmyk red", JpegKind::AdobeCMYK, {255, 0, 0, 255}, {255, 0, 0}},
        {"adobe cmyk grey", JpegKind::AdobeCMYK, {255, 255, 255, 128}, {128, 128, 128}},
        {"adobe ycck", JpegKind::AdobeYCCK, {255, 0, 255, 255}, {255, 0, 255}},
        {"plain cmyk", JpegKind::PlainCMYK, {0, 255, 255, 0}, {255, 0, 0}},
        {"plain cmyk black", JpegKind::PlainCMYK, {0, 0, 0, 255}, {0, 0, 0}},
    };
    constexpr uint32_t kSide = 16;
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jpeg = sgtest::encodeJpeg(c.kind, kSide, kSide, solid(kSide * kSide, c.inputPixel));
        for (SGImage::EImageFormat kind : {SGImage::kFmtJpg, SGImage::kFmtUnKnown}) {
            const Decode d = decode(jpeg, kind);
            ASSERT_TRUE(d.ok) << d.log;
            EXPECT_EQ(d.width, kSide);
            EXPECT_EQ(d.height, kSide);
            EXPECT_FALSE(d.hasAlpha);
            EXPECT_FALSE(d.preMulti);
            ASSERT_EQ(d.pixels.size(), kSide * kSide * 3);
            for (size_t i = 0; i < d.pixels.size(); ++i) {
                // JPEG is lossy, so each byte may be off by up to 3. The index modulo 3 picks the
                // channel, as the picture is one flat colour.
                ASSERT_NEAR(d.pixels[i], c.expectedRgb[i % 3], 3) << "byte " << i;
            }
        }
    }
}

TEST(SGImageJpeg, RowsComeOutTopFirst)
{
    constexpr uint32_t kWidth = 8;
    Bytes samples(kWidth * 16, 0);
    // Eight rows are exactly one 8 x 8 coding block, so the edge between light and dark falls
    // between blocks and does not blur either half. The first byte out belongs to the top row and
    // the last to the bottom one.
    std::fill(samples.begin(), samples.begin() + kWidth * 8, 250);  // top block white, bottom black
    const Decode d = decode(sgtest::encodeJpeg(JpegKind::Gray, kWidth, 16, samples), SGImage::kFmtJpg);
    ASSERT_TRUE(d.ok);
    EXPECT_NEAR(d.pixels.front(), 250, 3);
    EXPECT_NEAR(d.pixels.back(), 0, 3);
}

TEST(SGImageJpeg, DamagedOrTruncatedFilesFailWithALogLine)
{
    constexpr uint32_t kSide = 32;
    Bytes samples;
    // The casts wrap at 256, which gives a busy pattern instead of a flat picture.
    for (uint32_t i = 0; i < kSide * kSide; ++i) {
        samples.insert(samples.end(), {static_cast<unsigned char>(i * 7), static_cast<unsigned char>(i * 13),
                                       static_cast<unsigned char>(i)});
    }
    const Bytes good = sgtest::encodeJpeg(JpegKind::YCbCr, kSide, kSide, samples);
    ASSERT_TRUE(decode(good).ok);

    std::vector<Bytes> damaged;
    // The cuts run from just behind the two start bytes to the last one, which takes off only the
    // 2-byte end marker; even that has to count as a failure.
    for (size_t cut : {size_t{3}, size_t{4}, size_t{30}, size_t{200}, good.size() / 2, good.size() - 2}) {
        damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(cut));
    }
    // Starts like a JPEG but goes on with 0x00, where the 0xFF of the next marker belongs.
    damaged.push_back({0xFF, 0xD8, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05});
    Bytes badMarker = good;
    badMarker[2] = 0x00;  // the marker after start-of-image
    damaged.push_back(badMarker);

    for (const Bytes& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        for (SGImage::EImageFormat kind : {SGImage::kFmtJpg, SGImage::kFmtUnKnown}) {
            const Decode d = decode(bytes, kind);
            EXPECT_FALSE(d.ok);
            EXPECT_TRUE(d.pixels.empty());
            EXPECT_NE(d.log.find("SGImage"), std::string::npos);
        }
    }
}

// Offset of the first marker of the kind in a JPEG (0 if absent).
size_t findMarker(const Bytes& jpeg, unsigned char marker)
{
    // Starts behind the 2-byte start marker, so 0 cannot be a real hit and is free to mean absent.
    // The bound on i + 1 keeps the second byte of the pair inside the data.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) {
            return i;
        }
    }
    return 0;
}

// The same stream declaring another size in its frame header.
Bytes withDeclaredSize(Bytes jpeg, uint32_t width, uint32_t height)
{
    // 0xC0 marks a baseline frame header: 2 marker bytes, 2 of length, 1 of precision, then height
    // and width, high byte first. So the height is at 5 and 6 and the width at 7 and 8; 16000 is
    // written as 0x3E, 0x80. The stream came in by value, so the caller's bytes stay as they are.
    const size_t sof = findMarker(jpeg, 0xC0);
    EXPECT_NE(sof, 0u);
    jpeg[sof + 5] = static_cast<unsigned char>(height >> 8);
    jpeg[sof + 6] = static_cast<unsigned char>(height);
    jpeg[sof + 7] = static_cast<unsigned char>(width >> 8);
    jpeg[sof + 8] = static_cast<unsigned char>(width);
    return jpeg;
}

// The stream up to the end of its scan header: no entropy-coded data.
Bytes cutAfterScanHeader(const Bytes& jpeg)
{
    const size_t sos = findMarker(jpeg, 0xDA);
    EXPECT_NE(sos, 0u);
    // The length field counts its own two bytes but not the marker's two, so the header ends at
    // sos + 2 + length.
    const size_t length = (static_cast<size_t>(jpeg[sos + 2]) << 8) | jpeg[sos + 3];
    return Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(sos + 2 + length));
}

TEST(SGImageJpeg, HostileDeclaredSizesAndMissingScansAreRefusedBeforeDecoding)
{
    sg::SGConfiguration::purgeConfiguration();  // the default side limit
    const Bytes good = sgtest::encodeJpeg(JpegKind::Gray, 16, 16, Bytes(256, 90));
    ASSERT_TRUE(decode(good).ok);
    // Goes straight from the scan header to the end marker: a complete-looking stream with no
    // picture in it.
    Bytes endOnly = cutAfterScanHeader(good);
    endOnly.insert(endOnly.end(), {0xFF, 0xD9});
    // The 8192 x 8192 row is within both limits, as its RGB output would take 201326592 bytes, so
    // the missing scan data has to be what stops it. The 15600 x 65500 row is over the limit on
    // both sides.
    const struct {
        const char* label;
        Bytes bytes;
        const char* log;
    } cases[] = {
        {"16000 x 16000 grey", withDeclaredSize(good, 16000, 16000), "largest side allowed is 8192"},
        {"15600 x 65500", withDeclaredSize(good, 15600, 65500), "largest side allowed is 8192"},
        {"8193 wide", withDeclaredSize(good, 8193, 16), "largest side allowed is 8192"},
        {"no scan data", cutAfterScanHeader(good), "end before the scan data"},
        {"end of image right after the scan header", endOnly, "end before the scan data"},
        {"large and no scan data", cutAfterScanHeader(withDeclaredSize(good, 8192, 8192)),
         "end before the scan data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Decode d = decode(c.bytes, SGImage::kFmtJpg);
        EXPECT_FALSE(d.ok);
        EXPECT_TRUE(d.pixels.empty());
        EXPECT_NE(d.log.find(c.log), std::string::npos) << d.log;
    }
}

// ---- kinds and raw data --------------------------------------------------

TEST(SGImageData, KindsAndFirstBytesDecideTheDecoder)
{
    const Bytes png = sgtest::encodePng({1, 1, PNG_COLOR_TYPE_GRAY, 8, false, {5}, {}, {}});
    const Bytes jpeg = sgtest::encodeJpeg(JpegKind::Gray, 8, 8, Bytes(64, 5));
    struct Case {
        const char* name;
        Bytes bytes;
        SGImage::EImageFormat kind;
        bool ok;
    };
    // A TIFF, JPEG or PNG label is taken at its word and fails on other bytes, while the
    // unlabelled rows go by content. Two bytes, or a PNG signature with nothing after it, are not
    // enough to decode.
    const std::vector<Case> cases = {
        {"empty", {}, SGImage::kFmtUnKnown, false},
        {"two bytes", {0xFF, 0xD8}, SGImage::kFmtUnKnown, false},
        {"tiff II", {'I', 'I', 42, 0, 8, 0, 0, 0}, SGImage::kFmtUnKnown, false},
        {"tiff MM", {'M', 'M', 0, 42, 0, 0, 0, 8}, SGImage::kFmtUnKnown, false},
        {"unknown bytes", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, SGImage::kFmtUnKnown, false},
        {"png signature only", Bytes(png.begin(), png.begin() + 8), SGImage::kFmtUnKnown, false},
        {"png as tiff", png, SGImage::kFmtTiff, false},
        {"png as jpeg", png, SGImage::kFmtJpg, false},
        {"jpeg as png", jpeg, SGImage::kFmtPng, false},
        {"png unlabelled", png, SGImage::kFmtUnKnown, true},
        {"jpeg unlabelled", jpeg, SGImage::kFmtUnKnown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.bytes, c.kind).ok, c.ok);
    }
}

TEST(SGImageData, RawDataIsCopiedAsRgbaWithoutPremultiplying)
{
    // The second pixel has alpha 0 but a colour of 1, 2, 3. Premultiplying would clear it, so an
    // equal copy shows that none took place.
    const Bytes pixels = {255, 128, 0, 128, 1, 2, 3, 0};
    SGImage image;
    ASSERT_TRUE(
        image.initWithImageData(pixels.data(), static_cast<long>(pixels.size()), SGImage::kFmtRawData, 2, 1, 8));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 1);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_EQ(Bytes(image.getData(), image.getData() + image.getDataLen()), pixels);

    struct Refused {
        int width;
        int height;
        size_t length;
    };
    // Zero and negative sides are refused. So are sizes the data cannot fill at four bytes per
    // pixel: 2 x 2 needs 16 bytes and 70000 x 1 needs 280000, with 8 given.
    for (const Refused& r : std::vector<Refused>{{0, 1, 8}, {2, 0, 8}, {-1, 1, 8}, {2, 2, 8}, {70000, 1, 8}}) {
        SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
        SGImage refused;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(refused.initWithImageData(pixels.data(), static_cast<long>(r.length), SGImage::kFmtRawData,
                                               r.width, r.height, 8));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(refused.getData(), nullptr);
    }
}

// ---- files ---------------------------------------------------------------

TEST(SGImageFile, ReadsAFileByPathAndFailsForAMissingOne)
{
    // Gives anything autoreleased during the loads a pool to go to; the matching pop at the end
    // lets go of it before the manager is purged.
    sg::SGPoolManager::sharedPoolManager()->push();
    const std::string folder = sgtest::freshScratchFolder("images");
    sgtest::writeBytes(folder + "tiny.png",
                       sgtest::encodePng({1, 2, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}, {}, {}}));
    sgtest::writeBytes(folder + "empty.png", {});

    SGImage image;
    ASSERT_TRUE(image.initWithImageFile((folder + "tiny.png").c_str(), SGImage::kFmtPng));
    EXPECT_EQ(image.getWidth(), 1);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(Bytes(image.getData(), image.getData() + image.getDataLen()), (Bytes{1, 2, 3, 4, 5, 6}));

    // A missing file and an empty one both fail, and the log has to name the file so that the
    // cause can be found.
    for (const char* name : {"missing.png", "empty.png"}) {
        SGImage failed;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(failed.initWithImageFile((folder + name).c_str(), SGImage::kFmtPng));
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find(name), std::string::npos) << log;
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
    sg::SGPoolManager::purgePoolManager();
}

// The decode a worker thread runs gives the image initWithImageFile gives,
// with the side limit it is handed instead of the configuration's.
TEST(SGImageFile, DecodingAFileAwayFromAnImageGivesTheSameImage)
{
    const std::string folder = sgtest::freshScratchFolder("images-decoded");
    struct FileCase {
        const char* name;
        SGImage::EImageFormat kind;
        // False for the missing file, which is listed but not put in the folder.
        bool written;
        Bytes bytes;
    };
    const std::vector<FileCase> files{
        {"rgba.png", SGImage::kFmtPng, true, sgtest::encodePng(pngCase("rgbaRows").spec)},
        {"unlabelled", SGImage::kFmtUnKnown, true, sgtest::encodePng(pngCase("gray8").spec)},
        {"photo.jpg", SGImage::kFmtJpg, true, sgtest::encodeJpeg(JpegKind::YCbCr, 2, 2, Bytes(12, 90))},
        {"broken.png", SGImage::kFmtPng, true, Bytes(40, 0x11)},
        {"empty.png", SGImage::kFmtPng, true, {}},
        {"missing.png", SGImage::kFmtPng, false, {}},
    };
    for (const FileCase& f : files) {
        if (f.written) {
            sgtest::writeBytes(folder + f.name, f.bytes);
        }
    }
    for (const FileCase& f : files) {
        SCOPED_TRACE(f.name);
        const char* name = f.name;
        const SGImage::EImageFormat kind = f.kind;
        SGImage byFile;
        testing::internal::CaptureStdout();
        const bool fileOk = byFile.initWithImageFile((folder + name).c_str(), kind);
        const std::string fileLog = testing::internal::GetCapturedStdout();

        SGImage::Decoded decoded;
        // The second capture starts after the first has been read, as the two may not overlap. The
        // logs must match word for word, so both ways report a failure alike.
        testing::internal::CaptureStdout();
        const bool decodedOk = SGImage::decodeFile(folder + name, kind, SGImage::kDefaultMaxDecodedSide, decoded);
        const std::string decodeLog = testing::internal::GetCapturedStdout();
        EXPECT_EQ(decodedOk, fileOk);
        EXPECT_EQ(decodeLog, fileLog);
        if (!decodedOk) {
            EXPECT_NE(decodeLog.find(name), std::string::npos) << decodeLog;
            // Both ways have failed by now, so there is no image left to compare.
            continue;
        }
        SGImage adopted;
        // The result is handed to a fresh image here and not read again afterwards; from this
        // point the comparison is between the two images.
        adopted.adopt(decoded);
        EXPECT_EQ(adopted.getWidth(), byFile.getWidth());
        EXPECT_EQ(adopted.getHeight(), byFile.getHeight());
        EXPECT_EQ(adopted.hasAlpha(), byFile.hasAlpha());
        EXPECT_EQ(adopted.isPremultipliedAlpha(), byFile.isPremultipliedAlpha());
        EXPECT_EQ(adopted.getBitsPerComponent(), 8);
        ASSERT_EQ(adopted.getDataLen(), byFile.getDataLen());
        EXPECT_EQ(Bytes(adopted.getData(), adopted.getData() + adopted.getDataLen()),
                  Bytes(byFile.getData(), byFile.getData() + byFile.getDataLen()));
    }

    // The limit handed in holds, whatever the configuration says.
    SGImage::Decoded refused;
    testing::internal::CaptureStdout();
    // The rgbaRows picture is 2 wide and 3 high, so its height alone breaks a limit of 2.
    EXPECT_FALSE(SGImage::decodeFile(folder + "rgba.png", SGImage::kFmtPng, 2, refused));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("the largest side allowed is 2"), std::string::npos) << log;
}

}  // namespace
