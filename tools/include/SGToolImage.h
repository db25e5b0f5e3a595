#pragma once
// A plain RGBA image and its PNG writer and reader, shared by the build-time
// generators (header-only: every tool folder builds into its own program).

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace sgtool {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4, rows top to bottom

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
    const std::uint8_t* at(int x, int y) const
    {
        return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
    void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
    {
        if (!contains(x, y)) {
            return;
        }
        std::uint8_t* p = at(x, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
};

namespace detail {

struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f != nullptr) {
            std::fclose(f);
        }
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors through longjmp; these turn them into a message that
// the caller reads after setjmp returns.
inline void pngError(png_structp png, png_const_charp message)
{
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text != nullptr) {
        *text = message != nullptr ? message : "libpng error";
    }
    png_longjmp(png, 1);
}

inline void pngWarning(png_structp, png_const_charp) {}


// Opens path for an image writer after checking that the image is whole;
// null, with the reason in error, when either fails.
inline FilePtr openImageForWriting(const std::string& path, const RgbaImage& image, std::string* error)
{
    std::string problem;
    FilePtr file;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        problem = "cannot write an empty or malformed image to " + path;
    } else {
        file.reset(std::fopen(path.c_str(), "wb"));
        if (!file) {
            problem = "cannot open " + path + " for writing";
        }
    }
    if (!file && error != nullptr) {
        *error = problem;
    }
    return file;
}

}  // namespace detail

// How hard the PNG writer packs: the smallest file (the shipped art), or the
// quickest to write (pictures for people to look at, written by the hundred).
enum class PngPacking { Smallest, Quickest };

// Writes the image as an 8-bit RGBA PNG. The output holds no time stamp or
// other varying chunk, so the same pixels always give the same bytes.
inline bool writePng(const std::string& path, const RgbaImage& image, std::string* error,
                     PngPacking packing = PngPacking::Smallest)
{
    auto fail = [error](const std::string& message) {
        if (error != nullptr) {
            *error = message;
        }
        return false;
    };
    detail::FilePtr file = detail::openImageForWriting(path, image, error);
    if (!file) {
        return false;
    }
    std::string pngMessage;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngMessage, detail::pngError, detail::pngWarning);
    if (png == nullptr) {
        return fail("out of memory writing " + path);
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return fail("out of memory writing " + path);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.at(0, y));
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("writing " + path + ": " + pngMessage);
    }
    png_init_io(png, file.get());
    if (packing == PngPacking::Quickest) {
        // One cheap filter and zlib's fastest level: a window-sized picture
        // costs a small share of what the smallest packing does.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_compression_level(png, 1);
    } else {
        png_set_compression_level(png, 9);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()) != 0) {
        return fail("cannot write " + path);
    }
    return true;
}

// Reads any PNG into 8-bit RGBA (palette, grey and 16-bit inputs are expanded).
inline bool readPng(const std::string& path, RgbaImage& image, std::string* error)
{
    auto fail = [error](const std::string& message) {
        if (error != nullptr) {
            *error = message;
        }
        return false;
    };
    detail::FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return fail("cannot open " + path);
    }
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0) {
        return fail(path + " is not a PNG file");
    }
    std::string pngMessage;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngMessage, detail::pngError, detail::pngWarning);
    if (png == nullptr) {
        return fail("out of memory reading " + path);
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail("out of memory reading " + path);
    }
    RgbaImage result;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("reading " + path + ": " + pngMessage);
    }
    png_init_io(png, file.get());
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const auto w = png_get_image_width(png, info);
    const auto h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail(path + " has an unsupported size or layout");
    }
    result = RgbaImage(static_cast<int>(w), static_cast<int>(h));
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) {
        rows[y] = result.at(0, static_cast<int>(y));
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    image = std::move(result);
    return true;
}

// Smallest power of two that is at least n (and at least 1).
inline int nextPowerOfTwo(int n)
{
    int p = 1;
    while (p < n) {
        p <<= 1;
    }
    return p;
}

}  // namespace sgtool
