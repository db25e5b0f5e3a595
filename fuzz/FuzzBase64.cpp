// base64 text decoded.
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "support/SGBase64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    unsigned char* out = nullptr;
    const int length = sg::base64Decode(data, static_cast<unsigned int>(size), &out);
    // Takes ownership of the decoded buffer, freeing it on return whatever the length.
    std::unique_ptr<unsigned char[]> owned(out);
    sgfuzz::report(length > 0);
    if (length > 0 && out != nullptr) {
        // The volatile read touches the last reported byte, so a memory checker can catch an
        // overstated length.
        volatile unsigned char last = out[length - 1];
        (void)last;
    }
    return 0;
}
