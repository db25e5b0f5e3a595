// PVR containers (versions 2 and 3) through the parser, with and without
// the optional GL capabilities.
#include <cstring>
#include <memory>

#include "FuzzSupport.h"
#include "render/SGTexturePVR.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    // An exact heap copy: a read past the end shows.
    std::unique_ptr<unsigned char[]> copy(new unsigned char[size > 0 ? size : 1]);
    std::memcpy(copy.get(), data, size);
    for (const sg::SGPVRCapabilities& caps : {sg::SGPVRCapabilities{}, sg::SGPVRCapabilities{true, true, true}}) {
        sg::SGPVRLayout layout;
        const bool ok = sg::SGTexturePVR::parse(copy.get(), size, caps, &layout);
        sgfuzz::report(ok);
        if (ok) {
            for (unsigned int i = 0; i < layout.numberOfMipmaps; ++i) {
                const auto& level = layout.levels[i];
                if (level.length > 0) {
                    volatile unsigned char last = copy[level.offset + level.length - 1];
                    (void)last;
                }
            }
        }
    }
    return 0;
}
