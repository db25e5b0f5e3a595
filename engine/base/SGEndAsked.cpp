#include "base/SGEndAsked.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace sg {

namespace {

volatile std::sig_atomic_t s_endAsked = 0;
volatile std::sig_atomic_t s_endSignals = 0;
bool s_handlersInstalled = false;
// Made by the first SGEndSignals and kept for the process: a handler that
// runs as the last one goes still finds it open.
int s_wake[2] = {-1, -1};

void onEndSignal(int)
{
    const int savedErrno = errno;
    s_endSignals = s_endSignals + 1;
    sgNoteEndAsked();
    errno = savedErrno;
}

}  // namespace

void sgNoteEndAsked()
{
    s_endAsked = 1;
    if (s_wake[1] >= 0) {
        const char noted = 1;
        // A full pipe is readable already.
        (void)!::write(s_wake[1], &noted, 1);
    }
}

void sgClearEndAsked()
{
    s_endAsked = 0;
    char drained[64];
    while (s_wake[0] >= 0 && ::read(s_wake[0], drained, sizeof drained) > 0) {
    }
}

bool sgEndAsked() { return s_endAsked != 0; }

int sgEndAskedDescriptor() { return s_wake[0]; }

unsigned sgEndSignalCount() { return static_cast<unsigned>(s_endSignals); }

SGEndSignals::SGEndSignals()
{
    if (s_handlersInstalled) {
        return;
    }
    if (s_wake[0] < 0 && ::pipe2(s_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        s_wake[0] = s_wake[1] = -1;
    }
    struct sigaction action {};
    action.sa_handler = &onEndSignal;
    // No SA_RESTART: a blocking call the signal meets returns, so that its
    // caller can look whether the end was asked.
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &action, &m_previous[i]);
    }
    s_handlersInstalled = true;
    m_installed = true;
}

SGEndSignals::~SGEndSignals()
{
    if (!m_installed) {
        return;
    }
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &m_previous[i], nullptr);
    }
    s_handlersInstalled = false;
}

}  // namespace sg
