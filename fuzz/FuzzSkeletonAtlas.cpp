// The text atlas of skeletal figures, read from arbitrary bytes; every
// region of an atlas that is taken must lie inside its page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "skeleton/SkeletonAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    auto atlas = spine::Atlas::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz/", &error);
    if (atlas == nullptr) {
        return 0;
    }
    for (const spine::AtlasRegion& region : atlas->regions()) {
        if (region.page < 0 || static_cast<size_t>(region.page) >= atlas->pages().size() || region.u < 0 ||
            region.v < 0 || region.u2 > 1 || region.v2 > 1 || atlas->findRegion(region.name) == nullptr) {
            std::abort();
        }
    }
    return 0;
}
