/*
 * Decodes PNG and JPEG data, or copies raw RGBA, into one tightly packed 8-bit RGB or RGBA buffer.
 * The init methods and decodeFile go through decodeData, which picks a decoder by the given format
 * or by the first bytes; the decoder fills a Decoded, and adopt moves it into the image only on
 * success, so a failed load leaves the image as it was. Both libraries report errors by a long
 * jump, so their working data sit in a state struct owned by the caller of the reading function.
 * Sizes are checked against limits before any pixel memory is requested.
 */
#include "render/SGImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "director/SGConfiguration.h"
#include "director/SGLog.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"

namespace sg {

namespace {

constexpr unsigned char kPngSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};

bool fitsImageSide(uint64_t side)
{
    // The upper bound also keeps a side within the unsigned short it is later stored in.
    return side > 0 && side <= SGImage::kMaxImageSide;
}

// Uninitialised on purpose: decoders overwrite every byte, and untouched
// pages of a large buffer cost nothing until a row reaches them. A large
// buffer asks for huge pages where the system gives them on request: a
// sheet of 16 MB then takes 8 page faults as its rows are written instead
// of 4096, which matters most when several sheets decode at once.
SGImage::Pixels allocatePixels(size_t bytes)
{
    constexpr size_t kHugePage = size_t{2} << 20;
    if (bytes < kHugePage) {
        // A request for zero bytes still takes one, so a null result can only mean that memory ran
        // out.
        return SGImage::Pixels(static_cast<unsigned char*>(std::malloc(bytes > 0 ? bytes : 1)));
    }
    // Rounded up because aligned_alloc is meant to get a multiple of the alignment: 5 MiB becomes
    // 6 MiB.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    auto* pixels = static_cast<unsigned char*>(std::aligned_alloc(kHugePage, rounded));
    if (pixels != nullptr) {
        // Only advice: without it the pages are the usual small ones.
        ::madvise(pixels, rounded, MADV_HUGEPAGE);
    }
    return SGImage::Pixels(pixels);
}

// ---- PNG ----------------------------------------------------------------

struct PngSource {
    // A read position over memory owned by the caller; offset never passes size.
    const unsigned char* data;
    size_t size;
    size_t offset;
};

void pngReadCallback(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with the bytes left, instead of adding length to offset, cannot overflow.
    // png_error does not return, so the copy below runs only when enough data remain.
    if (source == nullptr || length > source->size - source->offset) {
        png_error(png, "pngReaderCallback failed");
    }
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

[[noreturn]] void pngErrorHandler(png_structp png, png_const_charp message)
{
    SGLog("SGImage: PNG decoding failed: %s", message != nullptr ? message : "unknown error");
    // libpng must not get control back after an error; the jump lands at the setjmp in readPng,
    // which then returns false.
    png_longjmp(png, 1);
}

// Warnings do not stop the decoding and are not logged.
void pngWarningHandler(png_structp, png_const_charp) {}

void premultiplyAlpha(unsigned char* pixels, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount; ++i) {
        unsigned char* p = pixels + i * 4;
        // Adding 1 allows a shift in place of a division by 255 and keeps both ends exact: alpha
        // 255 multiplies by 256 and leaves the colour alone, alpha 0 turns any colour into 0. A
        // colour of 200 at alpha 128 becomes 200 * 129 >> 8 = 100.
        const unsigned a = p[3] + 1u;
        p[0] = static_cast<unsigned char>((p[0] * a) >> 8);
        p[1] = static_cast<unsigned char>((p[1] * a) >> 8);
        p[2] = static_cast<unsigned char>((p[2] * a) >> 8);
    }
}

// Everything the libpng calls touch lives here, outside the frame that
// libpng may long-jump back to, so that nothing is skipped on an error.
struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source{};
    SGImage::Pixels pixels;
    std::unique_ptr<png_bytep[]> rows;
    uint32_t maxSide = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    size_t rowBytes = 0;
    // Set once the rows were premultiplied as they were read.
    bool premultiplied = false;

    // Runs on each way out of decodePng, so pixels and rows of a half-read image are released too.
    // info is passed on only if it was created.
    ~PngState() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

// Holds no objects with destructors: a libpng error long-jumps out of it.
bool readPng(PngState& s)
{
    // Has to come before the libpng calls below, any of which may jump back here.
    if (setjmp(png_jmpbuf(s.png))) {
        return false;
    }
    png_set_read_fn(s.png, &s.source, pngReadCallback);
    png_read_info(s.png, s.info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // Three bytes a pixel is the least any colour type comes out as; checked
    // again with the exact row size below, still before any pixel is read.
    if (!SGImage::withinDecodeLimits("PNG", width, height, 3, s.maxSide)) {
        return false;
    }

    // These requests bring every colour type to 8-bit RGB or RGBA: palette indices become colours,
    // small grey samples grow to 8 bits, a tRNS chunk becomes an alpha channel, 16-bit samples are
    // cut to 8 and grey is spread over three channels. A 4-bit grey image with tRNS thus ends up
    // with four channels. All of them must be made before png_read_update_info, which works out
    // the resulting row size.
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(s.png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(s.png);
    }
    if (png_get_valid(s.png, s.info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(s.png);
    }
    if (bitDepth == 16) {
        png_set_strip_16(s.png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(s.png);
    }
    // The call returns the number of passes, which is 1 for an image that is not interlaced.
    const bool interlaced = png_set_interlace_handling(s.png) > 1;
    png_read_update_info(s.png, s.info);

    s.width = width;
    s.height = height;
    s.rowBytes = png_get_rowbytes(s.png, s.info);
    // The width is not zero here, since withinDecodeLimits has refused that. The test below also
    // catches row sizes that are not a whole number of bytes per pixel.
    const size_t channels = s.rowBytes / width;
    if ((channels != 3 && channels != 4) || s.rowBytes != channels * width) {
        SGLog("SGImage: PNG rows of %zu bytes for %u pixels are not RGB or RGBA", s.rowBytes,
              static_cast<unsigned>(width));
        return false;
    }
    // The earlier check assumed three bytes a pixel; with alpha the same image needs a third more
    // and may now exceed the limit.
    if (!SGImage::withinDecodeLimits("PNG", width, height, static_cast<unsigned>(channels), s.maxSide)) {
        return false;
    }

    s.pixels = allocatePixels(s.rowBytes * height);
    if (!s.pixels) {
        SGLog("SGImage: no memory for a PNG of %ux%u pixels", static_cast<unsigned>(width),
              static_cast<unsigned>(height));
        return false;
    }
    if (!interlaced) {
        // Row by row, each premultiplied while it is still in the cache: one
        // pass over the pixels instead of two.
        for (uint32_t row = 0; row < height; ++row) {
            unsigned char* target = s.pixels.get() + row * s.rowBytes;
            png_read_row(s.png, target, nullptr);
            // A row without interlacing is final once read, so its colours can be changed at once.
            if (channels == 4) {
                premultiplyAlpha(target, width);
            }
        }
        s.premultiplied = channels == 4;
        // Reads on to the end of the file, so data cut off after the last row are still refused.
        png_read_end(s.png, nullptr);
        return true;
    }
    // Later passes fill in rows read before: every row is whole only at the end.
    s.rows.reset(new (std::nothrow) png_bytep[height]);
    if (!s.rows) {
        SGLog("SGImage: no memory for a PNG of %ux%u pixels", static_cast<unsigned>(width),
              static_cast<unsigned>(height));
        return false;
    }
    // libpng gets one pointer per row into the single buffer and returns to the same rows on each
    // pass. premultiplied stays false here, which leaves that step to decodePng.
    for (uint32_t row = 0; row < height; ++row) {
        s.rows[row] = s.pixels.get() + row * s.rowBytes;
    }
    png_read_image(s.png, s.rows.get());
    png_read_end(s.png, nullptr);
    return true;
}

// ---- JPEG ---------------------------------------------------------------

struct JpegErrorManager {
    // Has to stay the first member: jpegErrorExit gets a pointer to it and casts that back to the
    // whole struct to reach jump.
    jpeg_error_mgr pub;
    jmp_buf jump;
};

// libjpeg expects its error_exit never to return. The message is formatted before the jump, while
// the details of the error are still in cinfo.
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, message);
    SGLog("SGImage: JPEG decoding failed: %s", message);
    longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// libjpeg only warns about damaged or missing data and then makes up the
// missing pixels; such an image is refused like any other broken file.
void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    // Negative levels are warnings; the rest are trace messages.
    if (level >= 0) {
        return;
    }
    // The three codes let through concern the JFIF version, the Adobe colour transform and the
    // colour profile, not missing pixel data.
    switch (cinfo->err->msg_code) {
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC:
        return;
    default:
        jpegErrorExit(cinfo);
    }
}

// Holds the row buffer and the pixels as well as the decoder, so that a long jump out of readJpeg
// passes over none of their destructors.
struct JpegState {
    JpegErrorManager error{};
    jpeg_decompress_struct cinfo{};
    SGImage::Pixels pixels;
    std::vector<unsigned char> cmykRow;
    uint32_t width = 0;
    uint32_t height = 0;

    // Safe also when creation never ran or failed: libjpeg checks its pool.
    ~JpegState() { jpeg_destroy_decompress(&cinfo); }
};

inline unsigned char mulDiv255(unsigned x, unsigned y)
{
    // Adding 127 rounds to the nearest value: 150 and 200 give 30127 / 255 = 118, where plain
    // division would give 117.
    return static_cast<unsigned char>((x * y + 127u) / 255u);
}

// Adobe writes CMYK inverted (0 = full ink); without its marker the values
// are taken as plain ink amounts.
void cmykRowToRgb(const unsigned char* cmyk, unsigned char* rgb, uint32_t width, bool inverted)
{
    for (uint32_t x = 0; x < width; ++x) {
        unsigned c = cmyk[x * 4];
        unsigned m = cmyk[x * 4 + 1];
        unsigned y = cmyk[x * 4 + 2];
        unsigned k = cmyk[x * 4 + 3];
        // After this step 255 means no ink for both kinds of input, so each colour is its own
        // value scaled by k. A plain black pixel with k = 255 gets k = 0 here, and all three
        // results are 0.
        if (!inverted) {
            c = 255u - c;
            m = 255u - m;
            y = 255u - y;
            k = 255u - k;
        }
        rgb[x * 3] = mulDiv255(c, k);
        rgb[x * 3 + 1] = mulDiv255(m, k);
        rgb[x * 3 + 2] = mulDiv255(y, k);
    }
}

// Holds no objects with destructors: a libjpeg error long-jumps out of it.
bool readJpeg(JpegState& s, const unsigned char* data, size_t length, uint32_t maxSide)
{
    // The error manager comes before jpeg_create_decompress, which can already fail.
    // jpeg_std_error fills in all the handlers, so the two replacements have to follow it.
    s.cinfo.err = jpeg_std_error(&s.error.pub);
    s.error.pub.error_exit = jpegErrorExit;
    s.error.pub.emit_message = jpegEmitMessage;
    // Set before the first libjpeg call that may fail, since jpegErrorExit jumps to it.
    if (setjmp(s.error.jump)) {
        return false;
    }
    jpeg_create_decompress(&s.cinfo);
    // libjpeg reads directly from data, which therefore has to stay valid until the last row is
    // out.
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(length));
    if (jpeg_read_header(&s.cinfo, TRUE) != JPEG_HEADER_OK) {
        SGLog("SGImage: JPEG data holds no image");
        return false;
    }
    // The header ends at the start of the first scan. The decoder pads a
    // missing scan with zeros (the arithmetic one without a warning), so a
    // few bytes could otherwise stand for a picture of any size.
    const size_t scanBytes = s.cinfo.src->bytes_in_buffer;
    const JOCTET* scan = s.cinfo.src->next_input_byte;
    // Refuses data that stop right after the header, and data whose end marker stands where the
    // scan should begin.
    if (scanBytes == 0 || (scanBytes >= 2 && scan[0] == 0xFF && scan[1] == JPEG_EOI)) {
        SGLog("SGImage: JPEG data end before the scan data");
        return false;
    }
    // Progressive and multi-scan files keep every coefficient of the image in
    // memory inside libjpeg; with this cap it fails instead of growing.
    s.cinfo.mem->max_memory_to_use = static_cast<long>(SGImage::kMaxDecodedBytes);

    bool cmyk = false;
    // libjpeg itself turns grey and YCbCr into RGB, but takes YCCK only as far as CMYK;
    // cmykRowToRgb does the rest row by row.
    switch (s.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        s.cinfo.out_color_space = JCS_RGB;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        s.cinfo.out_color_space = JCS_CMYK;
        cmyk = true;
        break;
    default:
        SGLog("SGImage: JPEG colour space %d is not supported", static_cast<int>(s.cinfo.jpeg_color_space));
        return false;
    }
    // Comes before jpeg_start_decompress, where libjpeg sets up its buffers for the image. Three
    // bytes a pixel also hold for CMYK, since only the converted RGB is kept for the whole image.
    if (!SGImage::withinDecodeLimits("JPEG", s.cinfo.image_width, s.cinfo.image_height, 3, maxSide)) {
        return false;
    }

    jpeg_start_decompress(&s.cinfo);
    s.width = s.cinfo.output_width;
    s.height = s.cinfo.output_height;
    // Counts what libjpeg delivers per pixel, not what is stored: CMYK rows arrive with four
    // components and are kept as three.
    const int expectedComponents = cmyk ? 4 : 3;
    if (s.cinfo.output_components != expectedComponents || !fitsImageSide(s.width) || !fitsImageSide(s.height)) {
        SGLog("SGImage: JPEG output of %d components is not usable", s.cinfo.output_components);
        return false;
    }

    const size_t rowBytes = static_cast<size_t>(s.width) * 3;
    s.pixels = allocatePixels(rowBytes * s.height);
    if (!s.pixels) {
        SGLog("SGImage: no memory for a JPEG of %ux%u pixels", static_cast<unsigned>(s.width),
              static_cast<unsigned>(s.height));
        return false;
    }
    if (cmyk) {
        // One row is enough, as each is converted before the next is read.
        s.cmykRow.resize(static_cast<size_t>(s.width) * 4);
    }
    const bool inverted = s.cinfo.saw_Adobe_marker != 0;
    while (s.cinfo.output_scanline < s.height) {
        // Worked out before the read, because jpeg_read_scanlines advances output_scanline.
        unsigned char* target = s.pixels.get() + static_cast<size_t>(s.cinfo.output_scanline) * rowBytes;
        // RGB rows are decoded straight into their final place; only CMYK takes the detour.
        JSAMPROW row = cmyk ? s.cmykRow.data() : target;
        if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1) {
            SGLog("SGImage: JPEG data ended before the last row");
            return false;
        }
        if (cmyk) {
            cmykRowToRgb(s.cmykRow.data(), target, s.width, inverted);
        }
    }
    return true;
}

}  // namespace

SGImage::SGImage() = default;

void SGImage::PixelsFree::operator()(unsigned char* pixels) const
{
    // Fits both ways allocatePixels gets memory, as malloc and aligned_alloc are both released
    // with free.
    std::free(pixels);
}

// Gives the smaller of the GL texture limit and kMaxImageSide, or a default while no GL limit is
// known. decodeFile and decodeData take the side as an argument and do not consult the
// configuration themselves.
uint32_t SGImage::maxDecodedSide()
{
    const int glLimit = SGConfiguration::sharedConfiguration()->getMaxTextureSize();
    if (glLimit <= 0) {
        return kDefaultMaxDecodedSide;
    }
    return std::min(static_cast<uint32_t>(glLimit), kMaxImageSide);
}

bool SGImage::withinDecodeLimits(const char* kind, uint64_t width, uint64_t height, unsigned bytesPerPixel,
                                 uint32_t maxSide)
{
    // An empty image is refused here, which lets the decoders divide by the width later. A side
    // equal to maxSide still passes.
    if (width == 0 || height == 0) {
        SGLog("SGImage: %s of %llux%llu pixels refused", kind, static_cast<unsigned long long>(width),
              static_cast<unsigned long long>(height));
        return false;
    }
    if (width > maxSide || height > maxSide) {
        SGLog("SGImage: %s of %llux%llu pixels refused, the largest side allowed is %u", kind,
              static_cast<unsigned long long>(width), static_cast<unsigned long long>(height), maxSide);
        return false;
    }
    // Sides are below 2^16 here: the product cannot overflow.
    const uint64_t bytes = width * height * bytesPerPixel;
    if (bytes > kMaxDecodedBytes) {
        SGLog("SGImage: %s of %llux%llu pixels refused, it would need %llu bytes (at most %llu)", kind,
              static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
              static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(kMaxDecodedBytes));
        return false;
    }
    return true;
}

SGImage::~SGImage() = default;

size_t SGImage::getDataLen() const
{
    if (!m_pData) {
        return 0;
    }
    // Rows have no padding: 100 x 50 pixels take 20000 bytes with alpha and 15000 without.
    return static_cast<size_t>(m_nWidth) * m_nHeight * (m_bHasAlpha ? 4 : 3);
}

bool SGImage::initWithImageFile(const char* strPath, EImageFormat imageType)
{
    if (strPath == nullptr) {
        return false;
    }
    const std::string fullPath = SGFileUtils::sharedFileUtils()->fullPathForFilename(strPath);
    // Decoded apart from the image, so a failure returns before any member has changed.
    Decoded decoded;
    if (!decodeFile(fullPath, imageType, maxDecodedSide(), decoded)) {
        return false;
    }
    adopt(decoded);
    return true;
}

bool SGImage::decodeFile(const std::string& fullPath, EImageFormat imageType, uint32_t maxSide, Decoded& out,
                         std::string* failure)
{
    // With failure given, the closing message goes to the caller instead of the log; what the
    // decoders log on the way is logged in either case. Always returning false lets each error
    // path end in one statement.
    const auto fail = [&](const char* what) {
        std::string message = std::string("SGImage: ") + what + " " + fullPath;
        if (failure != nullptr) {
            *failure = std::move(message);
        } else {
            SGLog("%s", message.c_str());
        }
        return false;
    };
    unsigned long size = 0;
    // Takes ownership of the array, so it is released on each return.
    std::unique_ptr<unsigned char[]> bytes(SGFileUtils::readWholeFile(fullPath, "rb", &size));
    if (!bytes) {
        return fail("cannot read");
    }
    // As initWithImageData: nothing to decode in an empty file.
    if (size == 0 || !decodeData(bytes.get(), size, imageType, 0, 0, 8, maxSide, out)) {
        return fail("cannot decode");
    }
    return true;
}

bool SGImage::initWithImageData(const void* pData, long nDataLen, EImageFormat eFmt, int nWidth, int nHeight,
                                int nBitsPerComponent)
{
    // The length is signed, so a negative one has to be stopped here; cast to size_t it would
    // become a huge size.
    if (pData == nullptr || nDataLen <= 0) {
        return false;
    }
    Decoded decoded;
    if (!decodeData(static_cast<const unsigned char*>(pData), static_cast<size_t>(nDataLen), eFmt, nWidth, nHeight,
                    nBitsPerComponent, maxDecodedSide(), decoded)) {
        return false;
    }
    adopt(decoded);
    return true;
}

// A named format is taken at its word: PNG data passed as kFmtJpg fails and no other decoder is
// tried. Any format without its own case is recognised by the first bytes. The width, height and
// bits per component matter only for raw data.
bool SGImage::decodeData(const unsigned char* bytes, size_t length, EImageFormat eFmt, int nWidth, int nHeight,
                         int nBitsPerComponent, uint32_t maxSide, Decoded& decoded)
{
    bool ok = false;
    switch (eFmt) {
    case kFmtPng:
        ok = decodePng(bytes, length, maxSide, decoded);
        break;
    case kFmtJpg:
        ok = decodeJpeg(bytes, length, maxSide, decoded);
        break;
    case kFmtTiff:
        SGLog("SGImage: TIFF images are not supported");
        return false;
    case kFmtRawData:
        ok = copyRawData(bytes, length, nWidth, nHeight, nBitsPerComponent, decoded);
        break;
    default:
        // The length is tested first so that the comparison stays inside the data. The next branch
        // does the same for the two-byte tests after it, turning away anything under 3 bytes.
        if (length > 8 && std::memcmp(bytes, kPngSignature, sizeof(kPngSignature)) == 0) {
            ok = decodePng(bytes, length, maxSide, decoded);
        } else if (length < 3) {
            SGLog("SGImage: %zu bytes are too few for an image", length);
            return false;
        } else if ((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M')) {
            SGLog("SGImage: TIFF images are not supported");
            return false;
        } else if (bytes[0] == 0xFF && bytes[1] == 0xD8) {
            ok = decodeJpeg(bytes, length, maxSide, decoded);
        } else {
            SGLog("SGImage: data is neither PNG nor JPEG");
            return false;
        }
        break;
    }
    return ok;
}

// Takes the pixels out of decoded and frees the buffer held before. All the fields change together
// because getDataLen derives the buffer's size from them.
void SGImage::adopt(Decoded& decoded)
{
    m_pData = std::move(decoded.pixels);
    m_nWidth = decoded.width;
    m_nHeight = decoded.height;
    m_bHasAlpha = decoded.hasAlpha;
    m_bPreMulti = decoded.preMulti;
    m_nBitsPerComponent = decoded.bitsPerComponent;
}

// Learns the size without decoding, from the first kPngHeaderBytes of the file.
bool SGImage::pngFileSize(const std::string& path, uint32_t& width, uint32_t& height)
{
    const int fd = sgOpenFileToRead(path);
    if (fd < 0) {
        return false;
    }
    unsigned char header[kPngHeaderBytes] = {};
    size_t got = 0;
    struct stat info {};
    // Anything but a regular file is not read; got then stays 0 and pngSize refuses it.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        while (got < sizeof header) {
            // A read may return fewer bytes than asked for, so the loop goes on until the header
            // is full. An interrupted read is repeated; the end of the file or another error stops
            // it, leaving got too small for pngSize.
            const ssize_t n = ::read(fd, header + got, sizeof header - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            got += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return pngSize(header, got, width, height);
}

// Checks the signature and that the header chunk follows it, then takes the width from bytes 16 to
// 19 and the height from bytes 20 to 23. width and height are written only on success.
bool SGImage::pngSize(const unsigned char* data, size_t size, uint32_t& width, uint32_t& height)
{
    static const unsigned char kHeaderChunk[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (data == nullptr || size < kPngHeaderBytes || std::memcmp(data, kPngSignature, sizeof(kPngSignature)) != 0 ||
        std::memcmp(data + 8, kHeaderChunk, sizeof(kHeaderChunk)) != 0) {
        return false;
    }
    // The most significant byte comes first: 0, 0, 4, 0 gives 4 << 8 = 1024. Each byte is widened
    // to unsigned 32 bits before the shift, so a high top bit does not run into a sign.
    const auto bigEndian = [data](size_t at) {
        return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) |
               uint32_t{data[at + 3]};
    };
    const uint32_t w = bigEndian(16);
    const uint32_t h = bigEndian(20);
    if (!fitsImageSide(w) || !fitsImageSide(h)) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool SGImage::decodePng(const unsigned char* pData, size_t nDataLen, uint32_t maxSide, Decoded& out)
{
    // The length test keeps png_sig_cmp from reading past short data.
    if (nDataLen < 8 || png_sig_cmp(pData, 0, 8) != 0) {
        SGLog("SGImage: data is not a PNG");
        return false;
    }
    PngState s;
    // Starts at offset 0, as libpng reads the signature again itself.
    s.source = PngSource{pData, nDataLen, 0};
    s.maxSide = maxSide;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngErrorHandler, pngWarningHandler);
    if (s.png == nullptr) {
        SGLog("SGImage: libpng reader could not be created");
        return false;
    }
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr) {
        SGLog("SGImage: libpng image information could not be created");
        return false;
    }
    if (!readPng(s)) {
        return false;
    }

    // The casts lose nothing, since readPng has passed both sides through the limits.
    out.width = static_cast<unsigned short>(s.width);
    out.height = static_cast<unsigned short>(s.height);
    out.bitsPerComponent = 8;
    out.hasAlpha = s.rowBytes / s.width == 4;
    out.preMulti = out.hasAlpha;
    // Only interlaced images with alpha come here; a second pass over rows already done would
    // darken their colours.
    if (out.hasAlpha && !s.premultiplied) {
        premultiplyAlpha(s.pixels.get(), static_cast<size_t>(s.width) * s.height);
    }
    out.pixels = std::move(s.pixels);
    return true;
}

// JPEG has no alpha, so the result is marked as opaque RGB, including pictures stored as grey or
// CMYK.
bool SGImage::decodeJpeg(const unsigned char* pData, size_t nDataLen, uint32_t maxSide, Decoded& out)
{
    JpegState s;
    if (!readJpeg(s, pData, nDataLen, maxSide)) {
        return false;
    }
    out.width = static_cast<unsigned short>(s.width);
    out.height = static_cast<unsigned short>(s.height);
    out.bitsPerComponent = 8;
    out.hasAlpha = false;
    out.preMulti = false;
    out.pixels = std::move(s.pixels);
    return true;
}

// Takes four bytes a pixel whatever nBitsPerComponent says; that value is only recorded. 64 x 32
// pixels need 8192 bytes, fewer are refused and any beyond that are ignored. The colours are
// copied as they are, hence preMulti is false. The sides are held to kMaxImageSide, not to the GL
// texture limit.
bool SGImage::copyRawData(const unsigned char* pData, size_t nDataLen, int nWidth, int nHeight, int nBitsPerComponent,
                          Decoded& out)
{
    if (nWidth <= 0 || nHeight <= 0) {
        SGLog("SGImage: raw data of %dx%d pixels refused", nWidth, nHeight);
        return false;
    }
    if (!fitsImageSide(static_cast<uint64_t>(nWidth)) || !fitsImageSide(static_cast<uint64_t>(nHeight))) {
        SGLog("SGImage: raw data of %dx%d pixels refused, the largest side allowed is %u", nWidth, nHeight,
              kMaxImageSide);
        return false;
    }
    // Both sides are widened before multiplying, so the product is not computed in int, and the
    // checks above keep it small.
    const size_t bytes = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4;
    if (bytes > kMaxDecodedBytes) {
        SGLog("SGImage: raw data of %dx%d pixels refused, it would need %zu bytes", nWidth, nHeight, bytes);
        return false;
    }
    if (nDataLen < bytes) {
        SGLog("SGImage: raw data of %dx%d pixels needs %zu bytes, got %zu", nWidth, nHeight, bytes, nDataLen);
        return false;
    }
    out.pixels = allocatePixels(bytes);
    if (!out.pixels) {
        SGLog("SGImage: no memory for raw data of %dx%d pixels", nWidth, nHeight);
        return false;
    }
    std::memcpy(out.pixels.get(), pData, bytes);
    out.width = static_cast<unsigned short>(nWidth);
    out.height = static_cast<unsigned short>(nHeight);
    out.hasAlpha = true;
    out.preMulti = false;
    out.bitsPerComponent = nBitsPerComponent;
    return true;
}

}  // namespace sg
