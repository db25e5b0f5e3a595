#pragma once

#include <cstdint>

namespace sg {

// The loop's decision, once the event queue is empty: run a frame when the
// counter has advanced strictly more than the animation interval since the
// start of the previous frame, else sleep. The start of a frame is the
// reading taken before it, so a slow frame is followed by one frame as soon
// as possible, never by a burst that catches up.
class SGFramePacer {
public:
    // Interval in counter ticks; 0 runs a frame on every idle pass.
    void setInterval(int64_t ticks) { m_interval = ticks; }
    int64_t getInterval() const { return m_interval; }

    // The reading that counts as the last frame's start.
    void reset(int64_t now) { m_last = now; }
    int64_t getLastFrame() const { return m_last; }

    // True when a frame is due at `now` (which then becomes the last frame's
    // start); false means sleep.
    bool shouldRunFrame(int64_t now)
    {
        if (now - m_last > m_interval) {
            m_last = now;
            return true;
        }
        return false;
    }

private:
    int64_t m_interval = 0;
    int64_t m_last = 0;
};

}  // namespace sg
