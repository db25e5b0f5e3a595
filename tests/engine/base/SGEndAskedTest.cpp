#include <gtest/gtest.h>

#include <poll.h>

#include <csignal>
#include <functional>

#include "base/SGEndAsked.h"

namespace {

// Whether a wait polling the descriptor would wake now: asked with no time
// to wait, so the case never waits on the clock.
bool wakesAWait(int descriptor)
{
    pollfd wait = {descriptor, POLLIN, 0};
    return ::poll(&wait, 1, 0) == 1 && (wait.revents & POLLIN) != 0;
}

// A wait that polls (a box's process, a request to a server) learns of the
// end from the descriptor, not only from the signal's interruption, which
// does not reach a wait on another thread or one begun after the signal:
// the end asked leaves it readable, again at every look, until the end is
// cleared; before it nothing wakes the wait.
TEST(SGEndAsked, TheEndAskedWakesAWaitOnItsDescriptorUntilCleared)
{
    const sg::SGEndSignals endSignals;
    const int descriptor = sg::sgEndAskedDescriptor();
    ASSERT_GE(descriptor, 0);
    const struct {
        const char* name;
        std::function<void()> ask;
    } asks[] = {
        {"the system's end signal", [] { std::raise(SIGTERM); }},
        {"the terminal closed", [] { std::raise(SIGHUP); }},
        {"noted by the program", [] { sg::sgNoteEndAsked(); }},
        {"two signals, one after the other", [] {
             std::raise(SIGTERM);
             std::raise(SIGTERM);
         }},
    };
    for (const auto& ask : asks) {
        SCOPED_TRACE(ask.name);
        ASSERT_FALSE(sg::sgEndAsked());
        EXPECT_FALSE(wakesAWait(descriptor)) << "nothing asked yet";
        ask.ask();
        EXPECT_TRUE(sg::sgEndAsked());
        EXPECT_TRUE(wakesAWait(descriptor)) << "a wait that begins after the end was asked wakes";
        EXPECT_TRUE(wakesAWait(descriptor)) << "and so does the next one";
        sg::sgClearEndAsked();
        EXPECT_FALSE(sg::sgEndAsked());
        EXPECT_FALSE(wakesAWait(descriptor)) << "cleared";
    }
}

}  // namespace
