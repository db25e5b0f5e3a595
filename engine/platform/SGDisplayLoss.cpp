#include "platform/SGDisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

#include "platform/SGApplication.h"

namespace sg {

namespace {

// Xlib calls this once the connection is broken; it must not return (Xlib
// would call exit). Everything here stays off the display.
int onDisplayLost(Display* display)
{
    // A loss met again while the hook runs (it drew or asked the display for
    // something) ends the process without a second try.
    static bool committing = false;
    if (!committing) {
        committing = true;
        const char* name = display != nullptr ? DisplayString(display) : nullptr;
        std::fprintf(stderr, "The connection to the display %s was lost: the program ends.\n",
                     name != nullptr && name[0] != '\0' ? name : "(unknown)");
        std::fflush(stderr);
        // Nothing may unwind through Xlib's frames.
        try {
            if (SGApplication* application = SGApplication::sharedApplication()) {
                application->applicationWillTerminate();
            }
        } catch (...) {
            std::fputs("The last-chance hook failed on the way out.\n", stderr);
        }
    }
    std::fflush(nullptr);
    // Not exit: its handlers would destroy the window through the dead
    // connection.
    ::_exit(SGDisplayLossScope::kDisplayLostExitCode);
}

}  // namespace

SGDisplayLossScope::SGDisplayLossScope() : m_previous(XSetIOErrorHandler(&onDisplayLost)) {}

SGDisplayLossScope::~SGDisplayLossScope()
{
    XSetIOErrorHandler(m_previous);
}

}  // namespace sg
