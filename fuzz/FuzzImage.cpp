// PNG and JPEG files through the image decoder, recognised by their bytes
// as any file name would be.
#include "FuzzSupport.h"
#include "render/SGImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    sg::SGImage image;
    const bool ok = image.initWithImageData(data, static_cast<long>(size));
    sgfuzz::report(ok);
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
