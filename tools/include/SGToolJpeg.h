#pragma once
// The JPEG writer of the build-time generators, for the pictures the game
// loads as .jpg files (header-only, like the PNG writer beside it).

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "SGToolImage.h"

namespace sgtool {

namespace detail {

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

inline void jpegFail(j_common_ptr info)
{
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->jump, 1);
}

}  // namespace detail

// Writes the image's colours (alpha dropped, as JPEG has none) at a fixed
// quality: the same pixels always give the same bytes.
inline bool writeJpeg(const std::string& path, const RgbaImage& image, std::string* error)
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
    std::vector<JSAMPLE> row(static_cast<size_t>(image.width) * 3);
    jpeg_compress_struct info{};
    detail::JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = detail::jpegFail;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        return fail("writing " + path + ": " + failure.message);
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* source = image.at(0, static_cast<int>(info.next_scanline));
        for (int x = 0; x < image.width; ++x) {
            row[static_cast<size_t>(x) * 3] = source[x * 4];
            row[static_cast<size_t>(x) * 3 + 1] = source[x * 4 + 1];
            row[static_cast<size_t>(x) * 3 + 2] = source[x * 4 + 2];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace sgtool
