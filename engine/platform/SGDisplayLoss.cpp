#include "platform/SGDisplayLoss.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <string>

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

// The local display's socket, as "/tmp/.X11-unix/X<n>", read from DISPLAY
// before any fault (a signal handler may not read the environment); empty
// for a display over the network or none.
char s_displaySocket[sizeof(sockaddr_un::sun_path)] = {};
char s_displayName[64] = {};

void noteDisplaySocket()
{
    const char* display = std::getenv("DISPLAY");
    s_displaySocket[0] = '\0';
    std::snprintf(s_displayName, sizeof s_displayName, "%s", display != nullptr ? display : "");
    if (display == nullptr) {
        return;
    }
    const char* colon = std::strrchr(display, ':');
    if (colon == nullptr) {
        return;
    }
    const std::string host(display, colon);
    if (!host.empty() && host != "unix") {
        return;
    }
    const long number = std::strtol(colon + 1, nullptr, 10);
    std::snprintf(s_displaySocket, sizeof s_displaySocket, "/tmp/.X11-unix/X%ld", number);
}

// Whether a local stream socket at the name (abstract with a leading NUL)
// takes a connection. Only calls safe in a signal handler.
bool connects(const char* name, bool abstract)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const size_t length = std::strlen(name);
    const size_t offset = abstract ? 1 : 0;
    if (length + offset >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path + offset, name, length);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + length);
    const bool made = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0;
    ::close(fd);
    return made;
}

// Whether this process's own connection to the display came up: a display it
// never reached was not lost, it was never there (no server, or one gone
// before the program connected). A fact of this process, not of a moment.
volatile sig_atomic_t s_displayAnswered = 0;
// This process's own connection to the display, once its window exists.
volatile sig_atomic_t s_connection = -1;

bool localDisplayGone()
{
    if (s_connection >= 0) {
        // Whether the server closed this very connection: told by the
        // connection itself, not by the display's name, which another server
        // may have taken since.
        pollfd watched{static_cast<int>(s_connection), POLLRDHUP, 0};
        return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }
    return s_displayAnswered != 0 && s_displaySocket[0] != '\0' && !connects(s_displaySocket, true) &&
           !connects(s_displaySocket, false);
}

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS};
struct sigaction s_previousFault[2] {};
bool s_faultScopeActive = false;

void putPreviousFaultHandlers()
{
    for (size_t i = 0; i < 2; ++i) {
        sigaction(kFaultSignals[i], &s_previousFault[i], nullptr);
    }
}

// The message and the end of a lost display, with only calls safe in a
// signal handler.
[[noreturn]] void endWithDisplayNoted()
{
    static const char kPrefix[] = "The connection to the display ";
    static const char kSuffix[] = " was lost: the program ends.\n";
    (void)!::write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    (void)!::write(STDERR_FILENO, s_displayName, std::strlen(s_displayName));
    (void)!::write(STDERR_FILENO, kSuffix, sizeof kSuffix - 1);
    ::_exit(SGDisplayLossScope::kDisplayLostExitCode);
}

void onFaultAtStart(int)
{
    if (localDisplayGone()) {
        endWithDisplayNoted();
    }
    // A fault of its own: the handler before the scope meets it again when
    // the faulting instruction runs once more.
    putPreviousFaultHandlers();
}

}  // namespace

void SGDisplayLossScope::watchFromNowOn()
{
    // A write to the connection after the server closed it, before any read
    // saw the close, raises SIGPIPE, whose default ends the process on the
    // spot, with nothing committed. Ignored, the write fails instead, the
    // connection is marked broken, and the handler above runs. A handler the
    // program put there itself is left as it is.
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
        (current.sa_flags & SA_SIGINFO) == 0) {
        signal(SIGPIPE, SIG_IGN);
    }
    XSetIOErrorHandler(&onDisplayLost);
}

SGDisplayStartScope::SGDisplayStartScope()
{
    noteDisplaySocket();
    struct sigaction action {};
    action.sa_handler = &onFaultAtStart;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < 2; ++i) {
        sigaction(kFaultSignals[i], &action, &s_previousFault[i]);
    }
    s_faultScopeActive = true;
}

SGDisplayStartScope::~SGDisplayStartScope()
{
    if (s_faultScopeActive) {
        putPreviousFaultHandlers();
        s_faultScopeActive = false;
    }
}

void SGDisplayStartScope::endForLostDisplay()
{
    noteDisplaySocket();
    std::fflush(nullptr);
    endWithDisplayNoted();
}

bool SGDisplayStartScope::displayIsGone()
{
    noteDisplaySocket();
    return localDisplayGone();
}

void SGDisplayStartScope::noteDisplayAnswered(int connection)
{
    s_displayAnswered = 1;
    if (connection >= 0) {
        s_connection = connection;
    }
}

SGDisplayLossScope::SGDisplayLossScope() : m_previous(XSetIOErrorHandler(&onDisplayLost)) {}

SGDisplayLossScope::~SGDisplayLossScope()
{
    XSetIOErrorHandler(m_previous);
}

}  // namespace sg
