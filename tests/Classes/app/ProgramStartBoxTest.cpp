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
#include <string>
#include <vector>

#include "app/KVProgramEntry.h"
#include "support/SGTestWants.h"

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

// Whether a window of the display's top level stands mapped under the name.
bool aWindowStandsNamed(Display* display, const std::string& name)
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
            XGetWMName(display, children[i], &title) != 0 && title.value != nullptr) {
            found = name == std::string(reinterpret_cast<const char*>(title.value), title.nitems);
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

// Until a window named as given stands mapped, read from the display's
// events (each new window's own too, its name among them), or until the
// test ends by the alarm it runs under.
void waitForAWindowNamed(Display* display, const std::string& name)
{
    while (!aWindowStandsNamed(display, name)) {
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
    waitForAWindowNamed(display, "Cannot start");
    ASSERT_EQ(::kill(program, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    const std::vector<pid_t> left = endLeftChildren();
    ::alarm(0);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    XCloseDisplay(display);
    const std::string errors = startfailures::textOf(errorPath);
    EXPECT_TRUE(left.empty()) << left.size() << " process(es) of the box left, the first " << left.front();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": " << errors;
    EXPECT_EQ(WEXITSTATUS(status), kNoCrashReporterExitCode) << errors;
    EXPECT_NE(errors.find("The game cannot start. The crash report folder " + writable + "crashreports is a pipe"),
              std::string::npos)
        << errors;
}
