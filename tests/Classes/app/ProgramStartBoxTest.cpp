// The program's own entry with a box of the desktop's up before its window,
// watched on the display the box is shown on. Kept out of the program's one
// batch of sources: the display's headers define words the others use.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/KVProgramEntry.h"
#include "support/SGTestWants.h"

// Last: the display's internal header defines words the standard headers use.
#include <X11/Xlibint.h>
#include <X11/extensions/XResproto.h>

namespace startfailures {
std::string scratchFolder(const char* name);
std::string textOf(const std::string& path);
}  // namespace startfailures

namespace {

namespace fs = std::filesystem;

// This process's children that are still there (a process left by one of
// them comes to this process while it is their reaper), each ended.
std::vector<pid_t> endLeftChildren()
{
    std::vector<pid_t> left;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        for (pid_t pid = 0; children >> pid;) {
            left.push_back(pid);
        }
    }
    for (const pid_t pid : left) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    return left;
}

// The process of the display's client that made the window, as the server
// knows it of a local connection (the X-Resource extension's client ids): a
// box has no window property that names its process. 0 when it cannot tell.
pid_t processOfWindow(Display* dpy, Window window)
{
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (XQueryExtension(dpy, "X-Resource", &opcode, &firstEvent, &firstError) == 0) {
        return 0;
    }
    LockDisplay(dpy);
    xXResQueryClientIdsReq* request = nullptr;
    GetReqExtra(XResQueryClientIds, sz_xXResClientIdSpec, request);
    request->reqType = static_cast<CARD8>(opcode);
    request->XResReqType = X_XResQueryClientIds;
    request->numSpecs = 1;
    auto* spec = reinterpret_cast<xXResClientIdSpec*>(request + 1);
    spec->client = static_cast<CARD32>(window);
    spec->mask = X_XResLocalClientPIDMask;
    xXResQueryClientIdsReply reply{};
    std::vector<CARD32> values;
    if (_XReply(dpy, reinterpret_cast<xReply*>(&reply), 0, xFalse) != 0) {
        values.resize(reply.length);
        _XRead(dpy, reinterpret_cast<char*>(values.data()), static_cast<long>(values.size() * 4));
    }
    UnlockDisplay(dpy);
    SyncHandle();
    // Each id: its spec (client, mask), its length in bytes, then its values.
    pid_t pid = 0;
    for (size_t at = 0; at + 3 <= values.size();) {
        const CARD32 mask = values[at + 1];
        const size_t words = values[at + 2] / 4;
        if ((mask & X_XResLocalClientPIDMask) != 0 && words == 1 && at + 3 < values.size()) {
            pid = static_cast<pid_t>(values[at + 3]);
        }
        at += 3 + words;
    }
    return pid;
}

// A window the tree listed may be gone when it is read (the program's own
// come and go as it starts): that read fails and the window is passed over.
// Xlib's own handler would end the test there and leave the box's processes
// behind it. Any other error is counted, for the case to fail on.
int otherXErrors = 0;
int windowsMayGo(Display*, XErrorEvent* error)
{
    if (error->error_code != BadWindow) {
        ++otherXErrors;
    }
    return 0;
}

pid_t parentOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) state ppid ...": the name may hold blanks and brackets.
    const size_t end = line.rfind(')');
    std::istringstream rest(end == std::string::npos ? std::string() : line.substr(end + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent;
}

// Whether a window of the display's top level stands mapped under the name,
// made by the program or by a process that descends from it (its box's): a
// window of that name left by any other program on the display is not its.
bool aWindowOfTheProgramStandsNamed(Display* display, const std::string& name, pid_t program)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return false;
    }
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        // The name as it is kept, of whatever encoding: the box's is UTF-8.
        XTextProperty title{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
            XGetWMName(display, children[i], &title) != 0 && title.value != nullptr &&
            name == std::string(reinterpret_cast<const char*>(title.value), title.nitems)) {
            // The box's process shows it through one of its own.
            for (pid_t maker = processOfWindow(display, children[i]); maker > 1 && !found; maker = parentOf(maker)) {
                found = maker == program;
            }
        }
        if (title.value != nullptr) {
            XFree(title.value);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Until a window of the program's named as given stands mapped, read from
// the display's events (each new window's own too, its name among them), or
// until the test ends by the alarm it runs under.
void waitForTheProgramsWindowNamed(Display* display, const std::string& name, pid_t program)
{
    while (!aWindowOfTheProgramStandsNamed(display, name, program)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            // In force before the tree is looked at again: a name given
            // after that look comes as an event.
            XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask | StructureNotifyMask);
            XSync(display, False);
        }
    }
}

}  // namespace

// The program cannot start (anything but a folder at its crash report
// folder's name) and says so in a box of the desktop's before any window of
// its own. An end signal sent to the program while the box is up ends it
// with the box: the program ends with its own status, and no process of the
// box is left (the program was ended by the signal, and the box stayed on
// the screen, its process alive, with no program behind it).
TEST(ProgramStart, AnEndSignalTakesAwayTheBoxShownBeforeTheWindowWithTheProgram)
{
    const char* named = std::getenv("DISPLAY");
    if (named == nullptr || *named == '\0') {
        SG_SKIP_FOR_WANT_OF("no display to show the box on");
    }
    const std::string scratch = startfailures::scratchFolder("end-signal-at-a-box");
    const std::string writable = scratch + "/writable/";
    fs::create_directories(writable);
    ASSERT_EQ(::mkfifo((writable + "crashreports").c_str(), 0600), 0);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (XQueryExtension(display, "X-Resource", &opcode, &firstEvent, &firstError) == 0) {
        XCloseDisplay(display);
        SG_SKIP_FOR_WANT_OF("a display that tells which process made a window (X-Resource)");
    }
    const XErrorHandler xlibsOwn = XSetErrorHandler(windowsMayGo);
    otherXErrors = 0;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::string errorPath = scratch + "/stderr.txt";
    std::fflush(nullptr);
    const pid_t program = ::fork();
    if (program == 0) {
        std::freopen(errorPath.c_str(), "w", stderr);
        ::close(ConnectionNumber(display));
        ::setenv("SG_WRITABLE_DIR", writable.c_str(), 1);
        // A program still held by its box ends by the alarm, before the
        // test's own.
        ::alarm(30);
        char name[] = "velmorrans";
        char* args[] = {name, nullptr};
        ::_exit(runProgram(1, args));
    }
    ::alarm(120);
    waitForTheProgramsWindowNamed(display, "Cannot start", program);
    ASSERT_EQ(::kill(program, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    const std::vector<pid_t> left = endLeftChildren();
    ::alarm(0);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    XCloseDisplay(display);
    XSetErrorHandler(xlibsOwn);
    EXPECT_EQ(otherXErrors, 0) << "the display refused a request other than a read of a window gone";
    const std::string errors = startfailures::textOf(errorPath);
    EXPECT_TRUE(left.empty()) << left.size() << " process(es) of the box left, the first " << left.front();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": " << errors;
    EXPECT_EQ(WEXITSTATUS(status), kNoCrashReporterExitCode) << errors;
    EXPECT_NE(errors.find("The game cannot start. The crash report folder " + writable + "crashreports is a pipe"),
              std::string::npos)
        << errors;
}
