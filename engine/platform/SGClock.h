#pragma once

#include <cstdint>

namespace sg {

// The high-resolution performance counter that paces the loop and times the
// pointer's rest. Conversions go through double: counter x 10^6 overflows a
// 64-bit integer once the machine has been up for a few hours at a 1 GHz
// counter frequency.
class SGClock {
public:
    static uint64_t counter();
    static uint64_t frequency();

    static double toSeconds(uint64_t counter, uint64_t frequency);
    static double toMilliseconds(uint64_t counter, uint64_t frequency);
    static double toMicroseconds(uint64_t counter, uint64_t frequency);
    // Seconds as counter ticks, truncated toward zero.
    static int64_t ticksForSeconds(double seconds, uint64_t frequency);

    // The counter now, in milliseconds.
    static double nowMilliseconds();
};

}  // namespace sg
