/*
 * Turns the bytes of a PVR file, mapped, inflated or handed over by a caller, into a GL texture. A
 * parser for each of the two header versions checks the header against the file length and the
 * driver's abilities and fills an SGPVRLayout with size, format and byte range of each level;
 * createGLTexture then uploads the levels straight from the file's bytes. Nothing reaches the GL
 * until a whole layout is accepted. A file of one uncompressed level may first be uploaded as a
 * few rectangles and later completed in the same texture by uploadWholeLevel.
 */
#include "render/SGTexturePVR.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "director/SGConfiguration.h"
#include "director/SGLog.h"
#include "render/SGGLStateCache.h"
#include "render/SGImage.h"
#include "support/SGFileUtils.h"
#include "support/SGMappedFile.h"
#include "support/ZipUtils.h"

namespace sg {

namespace {

// Both header versions take this many bytes, and each field read below lies within them, so one
// length check at the start of a parser covers its fixed-offset reads.
constexpr size_t kHeaderSize = 52;
// The version 3 header's flag of colours premultiplied by alpha.
constexpr uint32_t kV3PremultipliedFlag = 0x02;

// The levels lie in the file, so their bytes are bounded by its length; the
// sides are checked as for decoded images, before any level is laid out.
bool fitsSideLimit(uint32_t width, uint32_t height, const SGPVRCapabilities& caps)
{
    // A maxSide of 0 means the caller set no limit of its own, and the limit for decoded images
    // applies.
    const uint32_t maxSide = caps.maxSide != 0 ? caps.maxSide : SGImage::maxDecodedSide();
    if (width > maxSide || height > maxSide) {
        SGLog("SGTexturePVR: %u x %u pixels refused, the largest side allowed is %u", width, height, maxSide);
        return false;
    }
    return true;
}

// ---- pixel formats --------------------------------------------------------

const SGPVRPixelFormatInfo kBGRA8888 = {GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, 32, false,
                                        kSGTexture2DPixelFormat_RGBA8888};
// The values are, in order: internal format, format and type for the upload, bits per pixel,
// whether compressed, and the engine's pixel format. BGRA data shares this row's engine format,
// since only the order of its bytes in the file differs.
const SGPVRPixelFormatInfo kRGBA8888 = {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false,
                                        kSGTexture2DPixelFormat_RGBA8888};
const SGPVRPixelFormatInfo kRGBA4444 = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false,
                                        kSGTexture2DPixelFormat_RGBA4444};
const SGPVRPixelFormatInfo kRGBA5551 = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false,
                                        kSGTexture2DPixelFormat_RGB5A1};
const SGPVRPixelFormatInfo kRGB565 = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false,
                                      kSGTexture2DPixelFormat_RGB565};
const SGPVRPixelFormatInfo kRGB888 = {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, kSGTexture2DPixelFormat_RGB888};
const SGPVRPixelFormatInfo kA8 = {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, kSGTexture2DPixelFormat_A8};
const SGPVRPixelFormatInfo kI8 = {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, kSGTexture2DPixelFormat_I8};
const SGPVRPixelFormatInfo kAI88 = {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false,
                                    kSGTexture2DPixelFormat_AI88};
// The PVRTC rows carry 0 for format and type because glCompressedTexImage2D takes neither; such an
// entry must not reach glTexImage2D or uploadRegions.
const SGPVRPixelFormatInfo kPVRTC2RGB = {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, 2, true,
                                         kSGTexture2DPixelFormat_PVRTC2};
const SGPVRPixelFormatInfo kPVRTC2RGBA = {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 2, true,
                                          kSGTexture2DPixelFormat_PVRTC2};
const SGPVRPixelFormatInfo kPVRTC4RGB = {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, 4, true,
                                         kSGTexture2DPixelFormat_PVRTC4};
const SGPVRPixelFormatInfo kPVRTC4RGBA = {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 4, true,
                                          kSGTexture2DPixelFormat_PVRTC4};

// Ties the low byte of a version 2 header's flags to a format.
struct V2Entry {
    uint32_t pixelType;
    const SGPVRPixelFormatInfo* info;
};

// The compressed rows come last: without PVRTC support only the first nine count.
const V2Entry kV2Formats[] = {
    {0x1A, &kBGRA8888}, {0x12, &kRGBA8888}, {0x10, &kRGBA4444}, {0x11, &kRGBA5551},  {0x13, &kRGB565},
    {0x15, &kRGB888},   {0x1B, &kA8},       {0x16, &kI8},       {0x17, &kAI88},      {0x18, &kPVRTC2RGBA},
    {0x19, &kPVRTC4RGBA},
};

// Ties the eight format bytes of a version 3 header to a format; all eight must match.
struct V3Entry {
    unsigned char pixelFormat[8];
    const SGPVRPixelFormatInfo* info;
};

// As in the version 2 table, the uncompressed rows must stay first, because a driver without PVRTC
// gets only the leading kUncompressedRows searched. In the compressed rows the first byte alone
// tells the formats apart, the rest being 0.
const V3Entry kV3Formats[] = {
    {{'b', 'g', 'r', 'a', 8, 8, 8, 8}, &kBGRA8888},
    {{'r', 'g', 'b', 'a', 8, 8, 8, 8}, &kRGBA8888},
    {{'r', 'g', 'b', 'a', 4, 4, 4, 4}, &kRGBA4444},
    {{'r', 'g', 'b', 'a', 5, 5, 5, 1}, &kRGBA5551},
    {{'r', 'g', 'b', 0, 5, 6, 5, 0}, &kRGB565},
    {{'r', 'g', 'b', 0, 8, 8, 8, 0}, &kRGB888},
    {{'a', 0, 0, 0, 8, 0, 0, 0}, &kA8},
    {{'l', 0, 0, 0, 8, 0, 0, 0}, &kI8},
    {{'l', 'a', 0, 0, 8, 8, 0, 0}, &kAI88},
    {{0, 0, 0, 0, 0, 0, 0, 0}, &kPVRTC2RGB},
    {{1, 0, 0, 0, 0, 0, 0, 0}, &kPVRTC2RGBA},
    {{2, 0, 0, 0, 0, 0, 0, 0}, &kPVRTC4RGB},
    {{3, 0, 0, 0, 0, 0, 0, 0}, &kPVRTC4RGBA},
};

// Serves both tables, so an uncompressed format added to one needs its counterpart in the other,
// or this count split in two. Otherwise a supported row is skipped or a compressed one let
// through.
constexpr size_t kUncompressedRows = 9;

// Builds the value from single bytes, so it needs no alignment and gives the same result on any
// host: 34 00 00 00 in hex gives 52. The casts come before the shifts because a byte of 0x80 or
// more shifted by 24 would not fit an int. The caller makes sure that four bytes are there.
uint32_t readLE32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Used for the version 3 signature, so that the constant it is compared with reads in the order of
// the file's bytes.
uint32_t readBE32(const unsigned char* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// x & (x - 1) clears the lowest set bit, so only a power of two leaves 0: 64 & 63 is 0, but 96 &
// 95 is 64. Zero is ruled out apart, as it would pass that test.
bool isPowerOfTwo(uint32_t x)
{
    return x != 0 && (x & (x - 1)) == 0;
}

// Bytes a level is measured at (blocks counted at least 2 each way), and the
// bytes GL actually reads for it.
struct LevelSize {
    uint64_t measured;
    uint64_t needed;
};

// Works in 64 bits so that the products of two 32-bit sides do not wrap before they are compared
// with the data length. Both PVRTC kinds come to 8 bytes a block: 32 pixels at 2 bits, or 16
// pixels at 4 bits.
LevelSize levelSize(const SGPVRPixelFormatInfo& info, uint32_t width, uint32_t height)
{
    uint64_t blockSize = 1;
    uint64_t blocksWide = width;
    uint64_t blocksHigh = height;
    if (info.compressed && info.bitsPerPixel == 2) {
        blockSize = 8 * 4;
        blocksWide = width / 8;
        blocksHigh = height / 4;
    } else if (info.compressed) {
        blockSize = 4 * 4;
        blocksWide = width / 4;
        blocksHigh = height / 4;
    }
    // Small levels are counted as 2 by 2 blocks: a 4 x 4 level at 4 bits has one block by division
    // but takes 4 * 8 = 32 bytes. The same minimum applies to uncompressed levels, where a block
    // is one pixel, so a 1 x 1 RGBA8888 level is measured at 16 bytes.
    blocksWide = std::max<uint64_t>(blocksWide, 2);
    blocksHigh = std::max<uint64_t>(blocksHigh, 2);
    LevelSize size{};
    size.measured = blocksWide * blocksHigh * (blockSize * info.bitsPerPixel / 8);
    // For uncompressed data GL reads just the pixels, 4 bytes for that 1 x 1 level, so a file that
    // ends right after them is still accepted. For compressed data the two sizes must agree, since
    // the length is passed on to GL.
    size.needed = info.compressed ? size.measured
                                  : static_cast<uint64_t>(width) * height * info.bitsPerPixel / 8;
    return size;
}

// Lays out levels from dataStart, each measured for the halving size; stops
// after maxLevels levels or when dataLength bytes are used. Refuses a level
// whose pixels would reach past dataLength.
bool layOutLevels(const SGPVRPixelFormatInfo& info, size_t dataStart, uint64_t dataLength, uint32_t levelLimit,
                  bool untilDataUsed, SGPVRLayout* out)
{
    // Starts from the size the caller has already put in out, and moves on by halves.
    uint32_t width = out->width;
    uint32_t height = out->height;
    uint64_t used = 0;
    unsigned int count = 0;
    // Version 2 runs until the data is used up and ignores levelLimit; version 3 runs for
    // levelLimit levels and ignores bytes left over.
    while (untilDataUsed ? used < dataLength : count < levelLimit) {
        // Keeps the writes within out->levels. Version 2 depends on it, since there the number of
        // levels follows from the data length alone.
        if (count >= SGPVRLayout::kMaxLevels) {
            SGLog("SGTexturePVR: more than %u mipmap levels", SGPVRLayout::kMaxLevels);
            return false;
        }
        const LevelSize size = levelSize(info, width, height);
        const uint64_t remaining = dataLength - used;
        if (size.needed > remaining) {
            SGLog("SGTexturePVR: level %u needs %llu bytes, only %llu remain", count,
                  static_cast<unsigned long long>(size.needed), static_cast<unsigned long long>(remaining));
            return false;
        }
        // The last level may be shorter than measured. A 4 x 4 RGBA8888 chain of 84 bytes gives
        // levels of 64 and 16 bytes, then a 1 x 1 level measured at 16 that takes the 4 remaining.
        // Because length never exceeds remaining, used cannot pass dataLength and the subtraction
        // above cannot wrap.
        const uint64_t length = std::min(size.measured, remaining);
        out->levels[count].offset = dataStart + static_cast<size_t>(used);
        out->levels[count].length = static_cast<size_t>(length);
        used += length;
        ++count;
        width = std::max<uint32_t>(width / 2, 1);
        height = std::max<uint32_t>(height / 2, 1);
    }
    // Reached when the version 2 data length or the version 3 level count is 0; no texture can be
    // made without a first level.
    if (count == 0) {
        SGLog("SGTexturePVR: no image data");
        return false;
    }
    out->numberOfMipmaps = count;
    return true;
}

// Compares addresses, which works because both tables point at the one kBGRA8888 object; a copy of
// the entry would slip past this check.
bool checkFormatSupport(const SGPVRPixelFormatInfo* info, const SGPVRCapabilities& caps)
{
    if (info == &kBGRA8888 && !caps.supportsBGRA8888) {
        SGLog("SGTexturePVR: BGRA8888 is not supported by this GL driver");
        return false;
    }
    return true;
}

// The lambda takes an unsigned char because tolower is undefined for negative values, which a
// plain char may hold for bytes outside ASCII.
std::string lowerCased(const char* text)
{
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// On failure the new object is released at once, and its destructor deletes any texture name made
// before the failure. On success it is autoreleased, so a caller that keeps it must retain it.
SGTexturePVR* SGTexturePVR::create(const char* path)
{
    auto* pvr = new SGTexturePVR();
    if (!pvr->initWithContentsOfFile(path)) {
        pvr->release();
        return nullptr;
    }
    pvr->autorelease();
    return pvr;
}

// With m_bRetainName set the GL name outlives this object, and whoever took the name must delete
// it.
SGTexturePVR::~SGTexturePVR()
{
    if (m_uName != 0 && !m_bRetainName) {
        sgGLDeleteTexture(m_uName);
    }
}

// Version 2 goes first because it turns down a file without its tag silently, while version 3 logs
// a missing signature. A version 2 file refused for another reason is therefore logged twice. On
// failure out is left as it was.
bool SGTexturePVR::parse(const unsigned char* data, size_t length, const SGPVRCapabilities& caps, SGPVRLayout* out)
{
    return parseV2(data, length, caps, out) || parseV3(data, length, caps, out);
}

bool SGTexturePVR::parseV2(const unsigned char* data, size_t length, const SGPVRCapabilities& caps,
                           SGPVRLayout* out)
{
    if (data == nullptr || out == nullptr || length < kHeaderSize) {
        return false;
    }
    if (std::memcmp(data + 44, "PVR!", 4) != 0) {
        return false;
    }
    const uint32_t height = readLE32(data + 4);
    const uint32_t width = readLE32(data + 8);
    const uint32_t flags = readLE32(data + 16);
    const uint32_t dataLength = readLE32(data + 20);

    if (width == 0 || height == 0) {
        SGLog("SGTexturePVR: image of %u x %u pixels", width, height);
        return false;
    }
    if (!fitsSideLimit(width, height, caps)) {
        return false;
    }
    if (!caps.supportsNPOT && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) {
        SGLog("SGTexturePVR: %u x %u is not a power of two and the driver needs one", width, height);
        return false;
    }
    // The subtraction cannot wrap, as length is at least kHeaderSize here. The header's figure,
    // not the file's length, then bounds the levels, so bytes after it are ignored.
    if (dataLength > length - kHeaderSize) {
        SGLog("SGTexturePVR: header claims %u bytes of data, the file holds %zu", dataLength, length - kHeaderSize);
        return false;
    }

    // Only the low byte of the flags names the format; the other bits play no part in the choice.
    const uint32_t pixelType = flags & 0xFF;
    const size_t rows = caps.supportsPVRTC ? std::size(kV2Formats) : kUncompressedRows;
    const SGPVRPixelFormatInfo* info = nullptr;
    for (size_t i = 0; i < rows; ++i) {
        if (kV2Formats[i].pixelType == pixelType) {
            info = kV2Formats[i].info;
            break;
        }
    }
    if (info == nullptr) {
        SGLog("SGTexturePVR: unsupported pixel type 0x%02X", pixelType);
        return false;
    }
    if (!checkFormatSupport(info, caps)) {
        return false;
    }

    // Filled in a local and copied out at the end, so a failure while laying out levels leaves the
    // caller's layout untouched.
    SGPVRLayout layout;
    layout.width = width;
    layout.height = height;
    layout.formatInfo = info;
    if (!layOutLevels(*info, kHeaderSize, dataLength, 0, true, &layout)) {
        return false;
    }
    *out = layout;
    return true;
}

bool SGTexturePVR::parseV3(const unsigned char* data, size_t length, const SGPVRCapabilities& caps,
                           SGPVRLayout* out)
{
    if (data == nullptr || out == nullptr || length < kHeaderSize) {
        return false;
    }
    if (readBE32(data) != 0x50565203u) {
        SGLog("SGTexturePVR: not a PVR file");
        return false;
    }
    const uint32_t flags = readLE32(data + 4);
    // Compared as raw bytes rather than as numbers, so the order of bytes on the host does not
    // matter.
    const unsigned char* pixelFormat = data + 8;
    const uint32_t height = readLE32(data + 24);
    const uint32_t width = readLE32(data + 28);
    const uint32_t numberOfMipmaps = readLE32(data + 44);
    const uint32_t metadataLength = readLE32(data + 48);

    if (width == 0 || height == 0) {
        SGLog("SGTexturePVR: image of %u x %u pixels", width, height);
        return false;
    }
    if (!fitsSideLimit(width, height, caps)) {
        return false;
    }
    if (metadataLength > length - kHeaderSize) {
        SGLog("SGTexturePVR: header claims %u bytes of metadata, the file holds %zu", metadataLength,
              length - kHeaderSize);
        return false;
    }
    if (numberOfMipmaps > SGPVRLayout::kMaxLevels) {
        SGLog("SGTexturePVR: %u mipmap levels, at most %u are read", numberOfMipmaps, SGPVRLayout::kMaxLevels);
        return false;
    }

    const size_t rows = caps.supportsPVRTC ? std::size(kV3Formats) : kUncompressedRows;
    const SGPVRPixelFormatInfo* info = nullptr;
    for (size_t i = 0; i < rows; ++i) {
        if (std::memcmp(kV3Formats[i].pixelFormat, pixelFormat, 8) == 0) {
            info = kV3Formats[i].info;
            break;
        }
    }
    if (info == nullptr) {
        SGLog("SGTexturePVR: unsupported pixel format");
        return false;
    }
    if (!checkFormatSupport(info, caps)) {
        return false;
    }

    // The metadata is skipped unread: with 15 bytes of it the first level starts at 52 + 15 = 67.
    // The check above keeps dataStart within the file, so length - dataStart cannot wrap.
    const size_t dataStart = kHeaderSize + metadataLength;
    SGPVRLayout layout;
    layout.width = width;
    layout.height = height;
    layout.formatInfo = info;
    layout.premultipliedAlpha = (flags & kV3PremultipliedFlag) != 0;
    if (!layOutLevels(*info, dataStart, length - dataStart, numberOfMipmaps, false, &layout)) {
        return false;
    }
    *out = layout;
    return true;
}

bool SGTexturePVR::initWithContentsOfFile(const char* path)
{
    if (path == nullptr) {
        return false;
    }
    const std::string lowerPath = lowerCased(path);

    // A plain file is mapped and its levels go to the GL from the mapping;
    // a compressed one is inflated into a buffer of its own.
    SGMappedFile mapped;
    // This buffer and the mapping live at function scope because the levels are read from them
    // during initWithBytes; either may go once it returns, since GL has copied the pixels by then.
    std::unique_ptr<unsigned char[]> inflated;
    const unsigned char* bytes = nullptr;
    long length = -1;
    if (lowerPath.find(".sgz") != std::string::npos || lowerPath.find(".gz") != std::string::npos) {
        unsigned char* raw = nullptr;
        length = lowerPath.find(".sgz") != std::string::npos ? ZipUtils::sgInflateSGZFile(path, &raw)
                                                             : ZipUtils::sgInflateGZipFile(path, &raw);
        // Takes ownership before the length is looked at, so a buffer handed back along with a
        // negative length is still freed.
        inflated.reset(raw);
        bytes = inflated.get();
    } else {
        mapped = SGMappedFile(SGFileUtils::sharedFileUtils()->fullPathForFilename(path));
        bytes = mapped.data();
        length = mapped.valid() ? static_cast<long>(mapped.size()) : -1;
    }
    if (bytes == nullptr || length < 0) {
        SGLog("SGTexturePVR: cannot read %s", path);
        return false;
    }
    return initWithBytes(bytes, static_cast<size_t>(length), path);
}

namespace {

// Both parsing and the test for partial upload ask here, so a file is judged by the same driver
// abilities each time.
SGPVRCapabilities configuredCapabilities()
{
    SGConfiguration* configuration = SGConfiguration::sharedConfiguration();
    SGPVRCapabilities caps;
    caps.supportsNPOT = configuration->supportsNPOT();
    caps.supportsPVRTC = configuration->supportsPVRTC();
    caps.supportsBGRA8888 = configuration->supportsBGRA8888();
    return caps;
}

// Makes the level's texture whole and clear, then uploads the rectangles of
// it from the file's rows, each cut to the level.
void uploadRegions(const SGPVRPixelFormatInfo& info, uint32_t width, uint32_t height, const unsigned char* level,
                   const std::vector<SGRect>& regions)
{
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info.internalFormat), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, info.format, info.type, nullptr);
    // Makes GL step a full page row between the rows of a rectangle, so each one is read in place
    // from the page with no copy.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(width));
    for (const SGRect& region : regions) {
        // Edges are rounded outwards so that pixels covered in part are included, then cut to the
        // level. A region from x 10.5 to 20.2 gives left 10 and right 21, 11 pixels wide. One that
        // lies wholly outside, or is empty, is passed over.
        const auto left = static_cast<long>(std::max(0.0f, std::floor(region.getMinX())));
        const auto top = static_cast<long>(std::max(0.0f, std::floor(region.getMinY())));
        const auto right = std::min(static_cast<long>(width), static_cast<long>(std::ceil(region.getMaxX())));
        const auto bottom = std::min(static_cast<long>(height), static_cast<long>(std::ceil(region.getMaxY())));
        if (right <= left || bottom <= top) {
            continue;
        }
        // The skips move the start of reading to the rectangle's first pixel, which is why level
        // itself is passed unchanged for each region.
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, static_cast<GLint>(left));
        glPixelStorei(GL_UNPACK_SKIP_ROWS, static_cast<GLint>(top));
        glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(left), static_cast<GLint>(top),
                        static_cast<GLsizei>(right - left), static_cast<GLsizei>(bottom - top), info.format, info.type,
                        level);
    }
    // These settings are global to the context; left in place, they would make later uploads read
    // from wrong offsets and with this page's row length. A row length of 0 means the width of the
    // upload itself.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Whether the file's one level can be uploaded in parts.
bool isOneUncompressedLevel(const SGPVRLayout& layout)
{
    return layout.formatInfo != nullptr && !layout.formatInfo->compressed && layout.numberOfMipmaps == 1;
}

}  // namespace

// The members are set only once the header is accepted. The path serves the log alone and may be
// null.
bool SGTexturePVR::readLayout(const unsigned char* bytes, size_t length, const char* path, SGPVRLayout* layout)
{
    if (bytes == nullptr) {
        SGLog("SGTexturePVR: cannot read %s", path != nullptr ? path : "(null)");
        return false;
    }
    if (!parse(bytes, length, configuredCapabilities(), layout)) {
        SGLog("SGTexturePVR: %s is not a usable PVR file", path != nullptr ? path : "(null)");
        return false;
    }
    m_uWidth = layout->width;
    m_uHeight = layout->height;
    m_uNumberOfMipmaps = layout->numberOfMipmaps;
    m_pFormatInfo = layout->formatInfo;
    m_eFormat = layout->formatInfo->pixelFormat;
    m_bPremultipliedAlpha = layout->premultipliedAlpha;
    return true;
}

bool SGTexturePVR::initWithBytes(const unsigned char* bytes, size_t length, const char* path)
{
    SGPVRLayout layout;
    return readLayout(bytes, length, path, &layout) && createGLTexture(bytes, layout);
}

// Only a single uncompressed level will do, because uploadRegions writes level 0 and cuts
// rectangles out by pixel rows, which compressed blocks do not have. A refusal here makes no GL
// texture, though size and format members are already set.
bool SGTexturePVR::initWithBytesUploadingOnly(const unsigned char* bytes, size_t length, const char* path,
                                              const std::vector<SGRect>& regions)
{
    SGPVRLayout layout;
    if (!readLayout(bytes, length, path, &layout)) {
        return false;
    }
    if (!isOneUncompressedLevel(layout)) {
        SGLog("SGTexturePVR: %s cannot be uploaded in parts: it is compressed or has several levels",
              path != nullptr ? path : "(null)");
        return false;
    }
    return createGLTexture(bytes, layout, &regions);
}

// Lets a caller ask beforehand whether initWithBytesUploadingOnly would accept the bytes; it makes
// no texture, but a file that does not parse is logged.
bool SGTexturePVR::uploadsInParts(const unsigned char* data, size_t length)
{
    SGPVRLayout layout;
    return data != nullptr && parse(data, length, configuredCapabilities(), &layout) && isOneUncompressedLevel(layout);
}

// Overwrites the pixels within the existing storage, so the name stays valid for whoever draws
// with it. The sides must equal those the texture was made with, as the file is parsed afresh and
// may have changed. The texture is left bound.
bool SGTexturePVR::uploadWholeLevel(GLuint name, const unsigned char* bytes, size_t length, const char* path,
                                    uint32_t width, uint32_t height)
{
    SGPVRLayout layout;
    if (bytes == nullptr || !parse(bytes, length, configuredCapabilities(), &layout) ||
        !isOneUncompressedLevel(layout) || layout.width != width || layout.height != height) {
        SGLog("SGTexturePVR: %s is not the page its texture was made from", path != nullptr ? path : "(null)");
        return false;
    }
    // Drops errors left by earlier calls, so that the check below reports this upload alone. The
    // bound ends the loop even if the driver goes on returning errors, as it may without a working
    // context.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    sgGLBindTexture2D(name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                    layout.formatInfo->format, layout.formatInfo->type, bytes + layout.levels[0].offset);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        SGLog("SGTexturePVR: GL error 0x%04X uploading the rest of %s", error, path != nullptr ? path : "(null)");
        return false;
    }
    return true;
}

// With regionsOnly given, the layout must have one uncompressed level, which
// initWithBytesUploadingOnly checks beforehand. The data is needed only until the call returns.
bool SGTexturePVR::createGLTexture(const unsigned char* data, const SGPVRLayout& layout,
                                   const std::vector<SGRect>* regionsOnly)
{
    if (layout.numberOfMipmaps == 0 || layout.formatInfo == nullptr) {
        return false;
    }
    const SGPVRPixelFormatInfo& info = *layout.formatInfo;
    if (info.compressed && !SGConfiguration::sharedConfiguration()->supportsPVRTC()) {
        SGLog("SGTexturePVR: PVRTC textures are not supported by this GL driver");
        return false;
    }

    // Initialising the same object again replaces its texture instead of leaking the former name.
    if (m_uName != 0) {
        sgGLDeleteTexture(m_uName);
        m_uName = 0;
    }
    // Errors left by earlier calls would be taken for ours.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }

    // Rows in the file follow each other without padding. Under GL's default alignment of 4, a row
    // of three RGB888 pixels, 9 bytes, would be read as 12 and slant the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &m_uName);
    sgGLBindTexture2D(m_uName);
    // A mipmap filter on a texture with one level would leave it incomplete, and it would not
    // sample its image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    layout.numberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // OpenGL ES 2 samples textures whose sides are not powers of two only when they clamp to the
    // edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    uint32_t width = layout.width;
    uint32_t height = layout.height;
    for (unsigned int i = 0; i < layout.numberOfMipmaps; ++i) {
        const unsigned char* levelData = data + layout.levels[i].offset;
        if (regionsOnly != nullptr) {
            uploadRegions(info, width, height, levelData, *regionsOnly);
        } else if (info.compressed) {
            // For compressed formats the laid-out length is the full measured size, because
            // layOutLevels refuses a shorter level; GL rejects a size that does not fit the
            // dimensions.
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), info.internalFormat,
                                   static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                                   static_cast<GLsizei>(layout.levels[i].length), levelData);
        } else {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(info.internalFormat),
                         static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, info.format, info.type,
                         levelData);
        }
        // Checked after each level, so the log names the one that failed. The name stays in
        // m_uName after a failure and is deleted by the destructor or by the next call.
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            SGLog("SGTexturePVR: GL error 0x%04X uploading level %u", error, i);
            return false;
        }
        // Must halve just as layOutLevels does, or the sizes would no longer match the offsets: 8
        // x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
        width = std::max<uint32_t>(width / 2, 1);
        height = std::max<uint32_t>(height / 2, 1);
    }
    return true;
}

}  // namespace sg
