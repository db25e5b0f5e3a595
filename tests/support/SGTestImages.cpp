/*
 * Builds small PNG and JPEG files in memory with libpng and libjpeg, writes fixtures into a
 * scratch folder, and reads plain RGBA textures back for comparison. Both encoders take tightly
 * packed rows from the top and return the finished file as bytes. Bad PNG input ends in an
 * exception, while an unsuitable texture file gives false.
 */
#include "support/SGTestImages.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "render/SGTexturePVR.h"
#include "support/SGMappedFile.h"

namespace sgtest {

namespace {

// The io pointer is the output vector that encodePng registers, so it must outlive the writing.
void appendToBytes(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed because libpng, given no flush function, falls back on one that takes the io pointer for
// a FILE.
void flushNothing(png_structp) {}

int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    // Grey and palette images both store one sample a pixel.
    default:
        return 1;
    }
}

}  // namespace

Bytes encodePng(const PngSpec& spec)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports an error by jumping back here, where the structs
    // are freed before the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG fixture could not be encoded");
    }
    png_set_write_fn(png, &out, appendToBytes, flushNothing);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Takes whole triplets only: 7 bytes give two colours, and the last byte is ignored.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3) {
        palette.push_back(png_color{spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    png_color_16 transparentColour{};
    if (!spec.transparency.empty()) {
        // A palette image takes a list of alphas, one per entry from the first. The other kinds
        // take a single colour that reads as transparent, with one value for grey and three for
        // RGB.
        if (spec.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, spec.transparency.data(), static_cast<int>(spec.transparency.size()), nullptr);
        } else {
            if (spec.colorType == PNG_COLOR_TYPE_GRAY) {
                transparentColour.gray = spec.transparency[0];
            } else {
                transparentColour.red = spec.transparency[0];
                transparentColour.green = spec.transparency[1];
                transparentColour.blue = spec.transparency[2];
            }
            png_set_tRNS(png, info, nullptr, 0, &transparentColour);
        }
    }
    // Writes the header chunks, so the palette and transparency have to be set by now.
    png_write_info(png, info);
    // Rows are rounded up to whole bytes: 10 grey pixels of 1 bit take (10 + 7) / 8 = 2 bytes, 3
    // RGB pixels of 8 bits take 9.
    const size_t rowBytes = (static_cast<size_t>(spec.width) * channelsOf(spec.colorType) * spec.bitDepth + 7) / 8;
    // Checked before the row pointers are made, since libpng would read past the end of a short
    // buffer.
    if (spec.rows.size() != rowBytes * spec.height) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG fixture rows have the wrong size");
    }
    std::vector<png_bytep> rows(spec.height);
    for (uint32_t y = 0; y < spec.height; ++y) {
        rows[y] = const_cast<png_bytep>(spec.rows.data() + y * rowBytes);
    }
    // Takes all rows at once, which lets libpng make the Adam7 passes itself for an interlaced
    // image.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes encodeJpeg(JpegKind kind, uint32_t width, uint32_t height, const Bytes& samples)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and sets pointer and size for good only when compression
    // finishes, so both are read after that and the buffer is freed here.
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = width;
    cinfo.image_height = height;
    switch (kind) {
    case JpegKind::Gray:
        cinfo.input_components = 1;
        cinfo.in_color_space = JCS_GRAYSCALE;
        break;
    case JpegKind::YCbCr:
    case JpegKind::StoredRGB:
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        break;
    // All three CMYK kinds take four samples a pixel. Nothing here inverts them: for the Adobe
    // kinds the caller passes them already inverted.
    default:
        cinfo.input_components = 4;
        cinfo.in_color_space = JCS_CMYK;
        break;
    }
    // Derives its defaults from the input colour space, so it follows the switch and comes before
    // the changes below, which it would overwrite. For CMYK input it keeps CMYK and turns the
    // Adobe marker on, which is all AdobeCMYK needs.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    if (kind == JpegKind::StoredRGB) {
        jpeg_set_colorspace(&cinfo, JCS_RGB);
    } else if (kind == JpegKind::AdobeYCCK) {
        jpeg_set_colorspace(&cinfo, JCS_YCCK);
    } else if (kind == JpegKind::PlainCMYK) {
        cinfo.write_Adobe_marker = FALSE;
    }
    // No chroma subsampling: solid fixtures then come back within rounding.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }

    jpeg_start_compress(&cinfo, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * cinfo.input_components;
    // The library advances next_scanline with each row written. The samples must hold rowBytes
    // times height bytes.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + cinfo.next_scanline * rowBytes);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::string freshScratchFolder(const std::string& name)
{
    const char* env = std::getenv("SG_TEST_SCRATCH");
    const std::string root = env != nullptr && env[0] != '\0' ? env : "/tmp/sg-test-scratch";
    const std::filesystem::path folder = std::filesystem::path(root) / name;
    // Deletes whatever an earlier run left under this name, so two users of one name would wipe
    // each other's files.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The closing slash lets callers append a file name directly.
    return folder.string() + "/";
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool readPlainTexture(const std::string& path, uint32_t& width, uint32_t& height, Bytes& rgba)
{
    const sg::SGMappedFile file(path);
    sg::SGPVRCapabilities caps;
    caps.supportsNPOT = true;
    sg::SGPVRLayout layout;
    // The order matters: the data is parsed only if the file is valid, and the layout is looked at
    // only once parsing has filled it. The outputs are untouched on failure.
    if (!file.valid() || !sg::SGTexturePVR::parse(file.data(), file.size(), caps, &layout) ||
        layout.formatInfo->pixelFormat != sg::kSGTexture2DPixelFormat_RGBA8888 ||
        layout.formatInfo->format != GL_RGBA) {
        return false;
    }
    width = layout.width;
    height = layout.height;
    const unsigned char* level = file.data() + layout.levels[0].offset;
    // Copies the first level only, as the mapped bytes last no longer than the local file object.
    rgba.assign(level, level + layout.levels[0].length);
    return true;
}

}  // namespace sgtest
