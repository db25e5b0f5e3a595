#pragma once

#include <signal.h>

#include <cstddef>
#include <iterator>

namespace sg {

// Whether the program has been asked to end (an end signal came while an
// SGEndSignals lived): a wait anywhere (a lock another program holds, a box
// shown before the window, a request to a server) gives up at once rather
// than hold the end back. Noting it is safe in a signal handler.
void sgNoteEndAsked();
void sgClearEndAsked();
bool sgEndAsked();

// A descriptor that becomes readable once the end is asked and stays so,
// for a wait that polls (a box's process, a request to a server): it wakes
// the wait, which then asks sgEndAsked(). -1 before any SGEndSignals.
int sgEndAskedDescriptor();

// How many end signals came, for the loop to close its window once for each.
unsigned sgEndSignalCount();

// The end signals (the system's shutdown, the closed terminal) noted for as
// long as one lives. The program makes one first thing, so that no state it
// is in before its loop (a box shown before the window) outlives an end; the
// loop makes its own, which is then none. The handlers before it are put
// back as the one that installed them goes.
class SGEndSignals {
public:
    SGEndSignals();
    ~SGEndSignals();
    SGEndSignals(const SGEndSignals&) = delete;
    SGEndSignals& operator=(const SGEndSignals&) = delete;

    static constexpr int kSignals[] = {SIGTERM, SIGHUP};

private:
    bool m_installed = false;
    struct sigaction m_previous[std::size(kSignals)] {};
};

}  // namespace sg
