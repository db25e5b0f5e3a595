/*
 * Hashes a string byte by byte, so that names differing only in letter case get the same number.
 */
#include "support/SGTypeInfo.h"

#include <cctype>

namespace sg {

uint32_t hashSoundPath(const char* text)
{
    uint32_t h = 0;
    // Null gives 0, the same as an empty string.
    if (text == nullptr) {
        return h;
    }
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        h = (h * 16777619u) ^ static_cast<uint32_t>(std::toupper(*p));
    }
    return h;
}

}  // namespace sg
