/*
 * Reads SDL's performance counter and converts its ticks to and from units of time, the milli- and
 * microsecond forms scaling what toSeconds returns.
 */
#include "platform/SGClock.h"

#include <SDL.h>

namespace sg {

uint64_t SGClock::counter()
{
    return SDL_GetPerformanceCounter();
}

uint64_t SGClock::frequency()
{
    return SDL_GetPerformanceFrequency();
}

double SGClock::toSeconds(uint64_t counter, uint64_t frequency)
{
    // A frequency of 0 gives 0.0 here, so the conversions built on this one never divide by zero.
    return frequency == 0 ? 0.0 : static_cast<double>(counter) / static_cast<double>(frequency);
}

double SGClock::toMilliseconds(uint64_t counter, uint64_t frequency)
{
    return toSeconds(counter, frequency) * 1000.0;
}

double SGClock::toMicroseconds(uint64_t counter, uint64_t frequency)
{
    return toSeconds(counter, frequency) * 1000000.0;
}

int64_t SGClock::ticksForSeconds(double seconds, uint64_t frequency)
{
    return static_cast<int64_t>(seconds * static_cast<double>(frequency));
}

double SGClock::nowMilliseconds()
{
    return toMilliseconds(counter(), frequency());
}

}  // namespace sg
