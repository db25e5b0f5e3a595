#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encoders for tiny image fixtures made inside the tests.
namespace sgtest {

using Bytes = std::vector<unsigned char>;

struct PngSpec {
    uint32_t width = 1;
    uint32_t height = 1;
    int colorType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    // Packed sample bytes of all rows, row after row (16-bit samples big-endian).
    Bytes rows;
    // RGB triplets for palette images.
    Bytes palette;
    // Palette alpha values, or for grey/RGB images the transparent colour as
    // one (grey) or three (RGB) 16-bit values given here as their low bytes.
    Bytes transparency;
};

// A complete PNG file in memory.
Bytes encodePng(const PngSpec& spec);

enum class JpegKind {
    Gray,       // 1 component
    YCbCr,      // RGB input stored as YCbCr (the usual JPEG)
    StoredRGB,  // RGB input stored without colour transform
    AdobeCMYK,  // CMYK input, inverted as Adobe writes it, with Adobe marker
    PlainCMYK,  // CMYK input, plain ink amounts, no Adobe marker
    AdobeYCCK,  // CMYK input stored as YCCK, inverted, with Adobe marker
};

// A JPEG of quality 100; samples hold 1, 3 or 4 bytes a pixel by kind.
Bytes encodeJpeg(JpegKind kind, uint32_t width, uint32_t height, const Bytes& samples);

// The pixels of a plain RGBA 8888 texture file (a sheet's page kept so: its
// colours premultiplied, so an opaque pixel reads as its picture's), rows
// from the top; false, with nothing read, for any other file.
bool readPlainTexture(const std::string& path, uint32_t& width, uint32_t& height, Bytes& rgba);

// A folder below $SG_TEST_SCRATCH (created empty).
std::string freshScratchFolder(const std::string& name);
void writeBytes(const std::string& path, const Bytes& bytes);
void writeText(const std::string& path, const std::string& text);

}  // namespace sgtest
