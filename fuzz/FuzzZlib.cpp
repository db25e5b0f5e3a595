// zlib streams inflated in memory, with and without a size hint (the first
// input byte picks the hint).
#include <memory>

#include "FuzzSupport.h"
#include "support/ZipUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    if (size == 0) {
        return 0;
    }
    unsigned char* out = nullptr;
    // A one-byte input reaches this as an empty stream.
    const int length = sg::ZipUtils::sgInflateMemory(data + 1, static_cast<unsigned int>(size - 1), &out);
    // Owned at once, so the buffer is freed on success and failure alike.
    std::unique_ptr<unsigned char[]> owned(out);
    sgfuzz::report(length > 0);
    if (length > 0 && out != nullptr) {
        volatile unsigned char last = out[length - 1];
        (void)last;
    }
    unsigned char* hinted = nullptr;
    unsigned int hintedLength = 0;
    // The hint runs from 0 to 4080 bytes. The seeds cover both cases: 0x20 gives 512 for 300 bytes
    // of output, 0x01 gives 16 for 23, so the output outgrows the hint.
    const int status = sg::ZipUtils::sgInflateMemoryWithHint(data + 1, static_cast<unsigned int>(size - 1), &hinted,
                                                            &hintedLength, data[0] * 16u);
    std::unique_ptr<unsigned char[]> ownedHinted(hinted);
    if (status == 0 && hinted != nullptr && hintedLength > 0) {
        volatile unsigned char last = hinted[hintedLength - 1];
        (void)last;
    }
    return 0;
}
