// The crew lists' stored filter set as the save may hold it after an edit:
// a 32-bit number. Whatever it is, it decodes to at most four distinct known
// codes or to none, and a decoded set packs back to the same number.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "models/crew/KVCrewFilterPack.h"

namespace {

bool fuzzCrewKnownCode(int code) { return code == 2 || (code >= 5 && code <= 7) || (code >= 9 && code <= 18); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t bytes[4] = {};
    std::memcpy(bytes, data, size < 4 ? size : 4);
    int32_t packed = 0;
    std::memcpy(&packed, bytes, sizeof packed);
    const std::vector<int> codes = unpackCrewFilters(packed, fuzzCrewKnownCode);
    if (codes.size() > static_cast<size_t>(kCrewFilterPackLimit)) {
        std::abort();
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        if (!fuzzCrewKnownCode(codes[i])) {
            std::abort();
        }
        for (size_t j = 0; j < i; ++j) {
            if (codes[i] == codes[j]) {
                std::abort();
            }
        }
    }
    // The codes come back last pair first: packed in the order they were
    // stored, they make the same number.
    const std::vector<int> stored(codes.rbegin(), codes.rend());
    if (!codes.empty() && packCrewFilters(stored) != packed) {
        std::abort();
    }
    return 0;
}
