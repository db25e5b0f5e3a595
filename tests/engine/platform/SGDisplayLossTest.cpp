#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/SGDisplayLoss.h"
#include "support/SGTestWants.h"

// The small program this test runs, where the build put it (a generated file).
const char* displayLossProgram();

namespace {

using Clock = std::chrono::steady_clock;

// Reads one line (up to a new line or the end) from the descriptor, waiting
// for it no longer than the deadline; empty when nothing came.
std::string readUntil(int fd, Clock::time_point deadline)
{
    std::string text;
    while (Clock::now() < deadline) {
        pollfd watched{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int ready = ::poll(&watched, 1, static_cast<int>(std::max<long long>(left, 1)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got <= 0 || c == '\n') {
            break;
        }
        text.push_back(c);
    }
    return text;
}

// Waits for the process to end, no longer than the deadline: the wait
// blocks on the process's descriptor, which turns readable when it ends.
// False when it is still running then.
bool waitForExit(pid_t child, int* status, Clock::time_point deadline)
{
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (pidFd < 0) {
        // A kernel without process descriptors: wait without a deadline (the
        // test's own time-out still bounds the run).
        return ::waitpid(child, status, 0) == child;
    }
    for (;;) {
        if (::waitpid(child, status, WNOHANG) == child) {
            ::close(pidFd);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            ::close(pidFd);
            return false;
        }
        pollfd watched{pidFd, POLLIN, 0};
        ::poll(&watched, 1, static_cast<int>(left));
    }
}

// Makes the descriptor survive exec (pipe2 made it close there).
void keepAcrossExec(int fd)
{
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) & ~FD_CLOEXEC);
}

// Starts the display-loss program on the display with its standard error in
// errorPath and the arguments given; keep are descriptors it inherits. The
// video driver is SDL's choice when none is named, as in the game.
pid_t launchProgram(const std::string& display, const std::string& errorPath, const std::vector<std::string>& args,
                    const std::vector<int>& keep, const char* videoDriver = "x11")
{
    const pid_t program = ::fork();
    if (program != 0) {
        return program;
    }
    for (const int fd : keep) {
        keepAcrossExec(fd);
    }
    const int error = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (error >= 0) {
        ::dup2(error, STDERR_FILENO);
    }
    ::setenv("DISPLAY", display.c_str(), 1);
    if (videoDriver != nullptr) {
        ::setenv("SDL_VIDEODRIVER", videoDriver, 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
    ::unsetenv("WAYLAND_DISPLAY");
    // Leaks at the end of a program cut short are not this test's matter.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::vector<char*> argv{const_cast<char*>(displayLossProgram())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(displayLossProgram(), argv.data());
    ::_exit(127);
}

// An X server of the test's own, on the first free display number.
class OwnDisplay {
public:
    OwnDisplay()
    {
        int numberPipe[2];
        if (::pipe2(numberPipe, O_CLOEXEC) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            keepAcrossExec(numberPipe[1]);
            const std::string fd = std::to_string(numberPipe[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(numberPipe[1]);
        // Xvfb writes its display number once it takes connections.
        const std::string number = readUntil(numberPipe[0], Clock::now() + std::chrono::seconds(60));
        ::close(numberPipe[0]);
        if (!number.empty()) {
            m_name = ":" + number;
        }
    }
    ~OwnDisplay() { stop(); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    // Empty when the server did not start.
    const std::string& name() const { return m_name; }

    // The server ends as when its session is closed.
    void stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            if (!waitForExit(m_pid, &status, Clock::now() + std::chrono::seconds(30))) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
            }
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

int savedTurn(const std::string& path)
{
    sqlite3* save = nullptr;
    int turn = -1;
    if (sqlite3_open_v2(path.c_str(), &save, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(save, "SELECT turn FROM Saved;", -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW) {
            turn = sqlite3_column_int(query, 0);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(save);
    return turn;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void killAndReap(pid_t program)
{
    ::kill(program, SIGKILL);
    int status = 0;
    ::waitpid(program, &status, 0);
}

// How a program ended once its display was stopped: within a minute or not
// (killed then), its status, and what it wrote to standard error.
struct Ending {
    bool ended = false;
    int status = 0;
    std::string errors;
};

Ending awaitEnd(pid_t program, const std::string& errorPath)
{
    Ending ending;
    ending.ended = waitForExit(program, &ending.status, Clock::now() + std::chrono::seconds(60));
    if (!ending.ended) {
        ::kill(program, SIGKILL);
        ::waitpid(program, &ending.status, 0);
    }
    ending.errors = fileText(errorPath);
    return ending;
}

// A program ended as a lost display ends it: by itself, with its status and
// its message naming the display.
void expectEndedForLostDisplay(const Ending& ending, const std::string& display)
{
    ASSERT_TRUE(ending.ended) << "the program outlived its display by a minute: " << ending.errors;
    ASSERT_TRUE(WIFEXITED(ending.status)) << "ended by signal " << WTERMSIG(ending.status) << ": " << ending.errors;
    EXPECT_EQ(WEXITSTATUS(ending.status), sg::SGDisplayLossScope::kDisplayLostExitCode) << ending.errors;
    EXPECT_NE(ending.errors.find("The connection to the display " + display + " was lost: the program ends."),
              std::string::npos)
        << ending.errors;
}

// The X server stops under a running program with a game open: the program
// commits the game as a quit does, says why it ends, and ends within seconds
// (Xlib's default answer sent it into a teardown through the dead connection
// that never came back, with nothing committed). Whether the program first
// reads from the dead connection (waiting for events between frames) or
// writes to it (a frame drawn after the server went: a write to a closed
// socket raises SIGPIPE, which ended the program with nothing committed).
TEST(SGDisplayLossTest, AProgramWhoseDisplayGoesAwayCommitsItsGameAndEnds)
{
    const char* scratchVariable = std::getenv("SG_TEST_SCRATCH");
    const std::filesystem::path scratch =
        std::filesystem::path(scratchVariable != nullptr ? scratchVariable : ::testing::TempDir()) / "display-loss";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    for (const bool withinAFrame : {false, true}) {
        SCOPED_TRACE(withinAFrame ? "lost within a frame" : "lost between frames");
        const std::string name = withinAFrame ? "frame" : "loop";
        const std::string savePath = (scratch / (name + ".db")).string();
        const std::string errorPath = (scratch / (name + ".txt")).string();

        OwnDisplay display;
        if (display.name().empty()) {
            SG_SKIP_FOR_WANT_OF("Xvfb could not be started");
        }

        int readyPipe[2];
        int goPipe[2];
        ASSERT_EQ(::pipe2(readyPipe, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(goPipe, O_CLOEXEC), 0);
        std::vector<std::string> args{savePath, std::to_string(readyPipe[1])};
        std::vector<int> keep{readyPipe[1]};
        if (withinAFrame) {
            args.insert(args.end(), {"frame", std::to_string(goPipe[0])});
            keep.push_back(goPipe[0]);
        }
        const pid_t program = launchProgram(display.name(), errorPath, args, keep);
        ASSERT_GE(program, 0);
        ::close(readyPipe[1]);
        ::close(goPipe[0]);
        const std::string ready = readUntil(readyPipe[0], Clock::now() + std::chrono::seconds(120));
        ::close(readyPipe[0]);
        if (ready != (withinAFrame ? "s" : "r")) {
            killAndReap(program);
            ::close(goPipe[1]);
            FAIL() << "the program never drew its frames: " << fileText(errorPath);
        }
        EXPECT_EQ(savedTurn(savePath), -1) << "nothing committed while the game runs";

        display.stop();
        const char go = 'g';
        if (withinAFrame) {
            ASSERT_EQ(::write(goPipe[1], &go, 1), 1);
        }
        ::close(goPipe[1]);
        const Ending ending = awaitEnd(program, errorPath);
        expectEndedForLostDisplay(ending, display.name());
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_EQ(savedTurn(savePath), 12) << "the game was committed on the way out";
    }
}

// The X server stops while the program is still making its window: before
// the display connected (the video system would fall back on a driver that
// shows nothing, and the game run unseen for ever), after it connected,
// after the window was made, after its GL context was. From the first
// connection on the program ends as it does in play, with its message and
// status 3: not with Xlib's own exit, a fault in the GL driver (made here by
// the program itself once the display is gone), or a teardown that never
// ends. Gone before the program ever reached it, the display was never there
// for it: no window, and the plain end of a window that cannot be opened,
// however long ago the server was there.
TEST(SGDisplayLossTest, ADisplayLostDuringTheStartEndsTheProgramAsInPlay)
{
    const char* scratchVariable = std::getenv("SG_TEST_SCRATCH");
    const std::filesystem::path scratch =
        std::filesystem::path(scratchVariable != nullptr ? scratchVariable : ::testing::TempDir()) / "display-start";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    for (const char* step : {"start", "video", "window", "context", "window+fault"}) {
        SCOPED_TRACE(step);
        const std::string savePath = (scratch / (std::string(step) + ".db")).string();
        const std::string errorPath = (scratch / (std::string(step) + ".txt")).string();
        OwnDisplay display;
        if (display.name().empty()) {
            SG_SKIP_FOR_WANT_OF("Xvfb could not be started");
        }
        int readyPipe[2];
        int goPipe[2];
        ASSERT_EQ(::pipe2(readyPipe, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(goPipe, O_CLOEXEC), 0);
        const pid_t program =
            launchProgram(display.name(), errorPath,
                          {savePath, std::to_string(readyPipe[1]), step, std::to_string(goPipe[0])},
                          {readyPipe[1], goPipe[0]}, std::strcmp(step, "start") == 0 ? nullptr : "x11");
        ASSERT_GE(program, 0);
        ::close(readyPipe[1]);
        ::close(goPipe[0]);
        const std::string stopped = readUntil(readyPipe[0], Clock::now() + std::chrono::seconds(120));
        ::close(readyPipe[0]);
        if (stopped != "s") {
            killAndReap(program);
            ::close(goPipe[1]);
            FAIL() << "the start never reached its step: " << fileText(errorPath);
        }
        display.stop();
        const char go = 'g';
        ASSERT_EQ(::write(goPipe[1], &go, 1), 1);
        ::close(goPipe[1]);
        const Ending ending = awaitEnd(program, errorPath);
        if (std::strcmp(step, "start") == 0) {
            ASSERT_TRUE(ending.ended) << ending.errors;
            ASSERT_TRUE(WIFEXITED(ending.status)) << "ended by signal " << WTERMSIG(ending.status) << ": " << ending.errors;
            EXPECT_EQ(WEXITSTATUS(ending.status), 2) << ending.errors;
            EXPECT_EQ(ending.errors.find("was lost"), std::string::npos) << ending.errors;
            continue;
        }
        expectEndedForLostDisplay(ending, display.name());
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
