// PNG and JPEG files through the image decoder, recognised by their bytes
// as any file name would be, and PNG headers through the size reader, from
// the bytes and from a file.
#include "FuzzSupport.h"
#include "render/SGImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    // The size a PNG's header gives is the size its decode gives.
    uint32_t headerWidth = 0;
    uint32_t headerHeight = 0;
    const bool sized = sg::SGImage::pngSize(data, size, headerWidth, headerHeight);
    sg::SGImage image;
    const bool ok = image.initWithImageData(data, static_cast<long>(size));
    sgfuzz::report(ok);
    if (ok && sized && (image.getWidth() != headerWidth || image.getHeight() != headerHeight)) {
        __builtin_trap();
    }
    // Read from a file at its name, the probe's size is the header's.
    uint32_t fileWidth = 0;
    uint32_t fileHeight = 0;
    const bool fromFile =
        sg::SGImage::pngFileSize(sgfuzz::writeInput(data, size, "picture.png"), fileWidth, fileHeight);
    if (fromFile != sized || (sized && (fileWidth != headerWidth || fileHeight != headerHeight))) {
        __builtin_trap();
    }
    if (ok && image.getData() != nullptr) {
        // Every pixel the decoder claims must be readable.
        volatile unsigned sum = 0;
        const size_t length = image.getDataLen();
        for (size_t i = 0; i < length; i += 61) {
            sum = sum + image.getData()[i];
        }
        sum = sum + image.getData()[length - 1];
    }
    return 0;
}
