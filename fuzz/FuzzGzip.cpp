// gzip files inflated whole.
#include <memory>

#include "FuzzSupport.h"
#include "support/ZipUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    const std::string path = sgfuzz::writeInput(data, size, "input.gz");
    unsigned char* out = nullptr;
    const int length = sg::ZipUtils::sgInflateGZipFile(path.c_str(), &out);
    // Owns the buffer whatever length came back, so one left by a failed inflate is freed as well.
    std::unique_ptr<unsigned char[]> owned(out);
    sgfuzz::report(length > 0);
    if (length > 0 && out != nullptr) {
        // For a length of 300 this reads index 299.
        volatile unsigned char last = out[length - 1];
        (void)last;
    }
    return 0;
}
