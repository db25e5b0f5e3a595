/*
 * Asks SDL for the first display's horizontal DPI and turns the answer into a whole number the
 * game can use.
 */
#include "platform/SGDevice.h"

#include <SDL.h>

namespace sg {

namespace {
constexpr int kDefaultDpi = 96;
}

int SGDevice::dpiFromReport(bool reported, float horizontalDpi)
{
    // Written as a negated comparison so that NaN is rejected too; 120.7 passes and is cut to 120.
    if (!reported || !(horizontalDpi > 0.0f) || horizontalDpi > 100000.0f) {
        return kDefaultDpi;
    }
    return static_cast<int>(horizontalDpi);
}

int SGDevice::getDPI()
{
    static const int dpi = [] {
        bool reported = false;
        float horizontal = 0.0f;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            reported = SDL_GetDisplayDPI(0, nullptr, &horizontal, nullptr) == 0;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        return dpiFromReport(reported, horizontal);
    }();
    return dpi;
}

}  // namespace sg
