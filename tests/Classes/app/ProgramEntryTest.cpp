#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "app/AppDelegate.h"
#include "app/CCGMainMenu.h"
#include "app/KVProgramEntry.h"
#include "app/KVLoadingSceneRegionMap.h"
#include "actions/SGCallFunc.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/KVEBaseDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/mapdb/CCGMapDb.h"
#include "host/KVRegionMap.h"
#include "map/KVRegionMapScene.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionScene.h"
#include "audio/AudioMixer.h"
#include "audio/SimpleAudioEngine.h"
#include "audio/SoundPlayer.h"
#include "audio/WavReader.h"
#include "db/DbFiles.h"
#include "db/sqlite/CppSQLite3.h"
#include "director/SGDirector.h"
#include "director/SGFrameObserver.h"
#include "director/SGMessageBox.h"
#include "platform/SGGLView.h"
#include "services/KVSoundEffects.h"
#include "support/SGAudioOutputStandIn.h"
#include "support/SGFileFault.h"
#include "support/SGFileUtils.h"
#include "support/SGOwnRows.h"
#include "support/SGShownText.h"
#include "support/SGTestWants.h"

namespace {

std::vector<std::string> argv(std::initializer_list<const char*> rest)
{
    std::vector<std::string> args{"/opt/game/velmorrans"};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

TEST(WindowChoice, WindowSizeTableAndItsOutsideRows)
{
    struct Case {
        int option;
        float width;
        float height;
    };
    const Case cases[] = {{0, 1920, 1080}, {1, 1600, 900},  {2, 1440, 900},   {3, 1280, 720},   {4, 1600, 1200},
                          {5, 1920, 1200}, {6, 3840, 2160}, {7, 2000, 1125},  {8, 2208, 1242},  {9, 1900, 1050},
                          {10, 2560, 1440}, {11, 2560, 1080}, {12, 1600, 900}, {99, 1600, 900}, {-1, 1600, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        float w = 0;
        float h = 0;
        windowSizeForOption(c.option, &w, &h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(WindowChoice, CommandLineStoredOptionsAndScreenClamp)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool storedFullscreen;
        int storedSize;
        int screenW;
        int screenH;
        bool fullscreen;
        float width;
        float height;
    };
    const Case cases[] = {
        {"empty line, stored full screen", argv({}), true, 6, 1920, 1080, true, 1920, 1080},
        {"empty line, stored window, default row", argv({}), false, 6, 1920, 1080, false, 1910, 972},
        {"768 high screen: the single-precision product", argv({}), false, 6, 1366, 768, false, 1356, 768.0f * 0.9f},
        {"fullscreen word beats the option", argv({"fullscreen"}), false, 3, 1920, 1080, true, 1920, 1080},
        {"capital F is not the word", argv({"Fullscreen"}), true, 3, 1920, 1080, false, 1280, 720},
        {"1280 is not above 1280", argv({"winwidth", "1280", "winheight", "720"}), false, 1, 1920, 1080, false, 1600,
         900},
        {"1281 wide window", argv({"winwidth", "1281", "winheight", "720"}), false, 1, 1920, 1080, false, 1281, 720},
        {"commanded size clamped, not reduced", argv({"winwidth", "3000", "winheight", "2000"}), false, 1, 1920, 1080,
         false, 1920, 1080},
        {"any other line gives a window", argv({"winwidth", "1600", "winheight", "900"}), true, 6, 1920, 1080, false,
         1600, 900},
        {"winwidth last is ignored", argv({"winheight", "900", "winwidth"}), false, 3, 1920, 1080, false, 1280, 720},
        {"later occurrence wins", argv({"winwidth", "1500", "winheight", "800", "winwidth", "1700"}), false, 3, 1920,
         1080, false, 1700, 800},
        {"non-number gives the table", argv({"winwidth", "wide", "winheight", "900"}), false, 2, 1920, 1080, false,
         1440, 900},
        {"size equal to the screen stays", argv({}), false, 0, 1920, 1080, false, 1920, 1080},
        {"row outside the table", argv({}), false, 12, 1920, 1080, false, 1600, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowChoice choice =
            chooseWindow(commandTextOf(c.args), c.args, c.storedFullscreen, c.storedSize, c.screenW, c.screenH);
        EXPECT_EQ(choice.fullscreen, c.fullscreen);
        EXPECT_EQ(choice.width, c.width);
        EXPECT_EQ(choice.height, c.height);
    }
}

TEST(DesignResolution, FramesAndStoredScales)
{
    using Writes = std::vector<std::pair<std::string, int>>;
    struct Case {
        float fw;
        float fh;
        int stored;
        int dw;
        int dh;
        Writes writes;
    };
    // A stored scale the window honours is written as the one in force
    // only; a scale the rule works out itself is stored as well, in that
    // order, after the stored one was first taken as in force.
    const char* launch = AppDelegate::kUiScaleAtLaunchKey;
    const char* wish = AppDelegate::kUiScaleKey;
    const Case cases[] = {
        {1920, 1080, -1, 1920, 1080, {{launch, 100}}},
        {1680, 1050, -1, 1680, 1050, {{launch, 100}}},
        {2560, 1440, -1, 1920, 1080, {{wish, 133}, {launch, 133}}},
        {3840, 2160, -1, 1920, 1080, {{wish, 200}, {launch, 200}}},
        {2560, 1080, -1, 2560, 1080, {{wish, 100}, {launch, 100}}},
        {1920, 1080, 80, 2400, 1350, {{launch, 80}}},
        {1920, 1080, 90, 2133, 1200, {{launch, 90}}},
        {1920, 1080, 120, 2092, 1177, {{launch, 120}, {wish, 91}, {launch, 91}}},
        {1910, 972, -1, 1925, 980, {{wish, 99}, {launch, 99}}},
        {1600, 900, -1, 1742, 980, {{wish, 91}, {launch, 91}}},
        {1366, 768, -1, 1751, 984, {{wish, 78}, {launch, 78}}},
        {1280, 720, -1, 1742, 980, {{wish, 73}, {launch, 73}}},
        {1280, 720, 100, 1742, 980, {{wish, 73}, {launch, 73}}},
        {1280, 720, 90, 1742, 980, {{wish, 73}, {launch, 73}}},
        {1280, 1024, -1, 1920, 1536, {{wish, 66}, {launch, 66}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fw << " x " << c.fh << " stored " << c.stored);
        const DesignChoice choice = AppDelegate::chooseDesignResolution(c.fw, c.fh, c.stored);
        EXPECT_EQ(choice.designWidth, c.dw);
        EXPECT_EQ(choice.designHeight, c.dh);
        Writes writes;
        for (const auto& [key, value] : choice.writes) {
            writes.emplace_back(key, value);
        }
        EXPECT_EQ(writes, c.writes);
    }
}

}  // namespace

namespace startfailures {

namespace fs = std::filesystem;

// Where the child's box presenter writes what it was asked to show.
std::string g_shownPath;

void recordShown(const char* text, const char* title)
{
    std::ofstream(g_shownPath, std::ios::app) << title << ": " << text << "\n";
}

// How a run of the program ended in a child process of its own, and what it
// said.
struct Ending {
    int status = 0;
    std::string errors;
    std::string shown;
};

std::string textOf(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the program with the environment's variables set (an empty value
// unsets one); boxes go to a recorder instead of the desktop.
Ending runWith(const std::string& scratch, const std::vector<std::pair<const char*, std::string>>& environment)
{
    const std::string errorPath = scratch + "/stderr.txt";
    g_shownPath = scratch + "/shown.txt";
    fs::remove(errorPath);
    fs::remove(g_shownPath);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen(errorPath.c_str(), "w", stderr);
        for (const auto& [name, value] : environment) {
            if (value.empty()) {
                ::unsetenv(name);
            } else {
                ::setenv(name, value.c_str(), 1);
            }
        }
        sg::SGSetMessageBoxPresenter(&recordShown);
        // Forked from a process that may have run threads: a child stuck on
        // a lock one of them held ends by the alarm (and fails the case)
        // rather than holding up the run.
        ::alarm(120);
        char name[] = "velmorrans";
        char* args[] = {name, nullptr};
        ::_exit(runProgram(1, args));
    }
    Ending run;
    ::waitpid(child, &run.status, 0);
    run.errors = textOf(errorPath);
    run.shown = textOf(g_shownPath);
    return run;
}

std::vector<std::string> entriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string scratchFolder(const char* name)
{
    const char* root = std::getenv("SG_TEST_SCRATCH");
    const fs::path folder = fs::path(root != nullptr ? root : ::testing::TempDir()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

// No folder the program may keep its files in: it names the folder and why,
// on standard error and in a box, and ends with its status; it writes
// nothing into its own folder in its place (it did: profile, settings and
// reports), and nothing aborts.
TEST(ProgramStart, AWritableFolderThatCannotBeUsedIsNamedAndTheProgramEnds)
{
    const std::string scratch = scratchFolder("no-writable-folder");
    std::ofstream(scratch + "/a-file") << "not a folder";
    const std::string tooLong = scratch + "/" + std::string(300, 'n');
    // Made of names that each fit, but past what SQLite opens a file under
    // (its files there were told missing, and the static data set aside as
    // damaged).
    std::string deep = scratch;
    while (deep.size() < 520) {
        deep += "/" + std::string(100, 'd');
    }
    const struct {
        const char* name;
        std::vector<std::pair<const char*, std::string>> environment;
        std::string folder;
        const char* why;
    } cases[] = {
        {"a regular file", {{"SG_WRITABLE_DIR", scratch + "/a-file"}}, scratch + "/a-file/", "it is not a folder"},
        {"a path too long", {{"SG_WRITABLE_DIR", tooLong}}, tooLong + "/", "it cannot be made (File name too long)"},
        {"/proc", {{"SG_WRITABLE_DIR", "/proc/"}}, "/proc/", "no file can be made in it"},
        {"a path past the database's limit", {{"SG_WRITABLE_DIR", deep}}, deep + "/",
         "its path is longer than the 471 bytes the game's database files allow there"},
        {"home unset", {{"SG_WRITABLE_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", ""}}, "any folder",
         "no folder is named for it"},
        {"home below a file", {{"SG_WRITABLE_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", scratch + "/a-file"}},
         scratch + "/a-file/.local/share/Velmorrans/", "it cannot be made (Not a directory)"},
    };
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
    const std::vector<std::string> programFiles = entriesOf(program);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ending run = runWith(scratch, c.environment);
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << ": " << run.errors;
        EXPECT_EQ(WEXITSTATUS(run.status), kNoWritableFolderExitCode) << run.errors;
        const std::string said = "The game cannot keep its saved games and settings in " + c.folder + ": " + c.why;
        EXPECT_NE(run.errors.find(said), std::string::npos) << run.errors;
        EXPECT_NE(run.shown.find("No folder for the saved games: " + said), std::string::npos) << run.shown;
        EXPECT_NE(run.shown.find("SG_WRITABLE_DIR"), std::string::npos) << "what to do: " << run.shown;
        EXPECT_EQ(entriesOf(program), programFiles) << "nothing written into the program's folder";
    }
}

// A local X display that takes connections and closes them at once, as a
// server on its way down does before its socket goes. It is served by a
// process of its own: the program's process is forked from this one, which
// must run no other thread then.
class ClosingDisplay {
public:
    // On the first display number from the given one down that is free.
    explicit ClosingDisplay(int number)
    {
        int listener = -1;
        for (; number > 1000 && listener < 0; --number) {
            listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
                ::listen(listener, 16) != 0) {
                ::close(listener);
                listener = -1;
            } else {
                m_name = ":" + std::to_string(number);
            }
        }
        if (listener < 0) {
            return;
        }
        m_server = ::fork();
        if (m_server == 0) {
            for (;;) {
                const int connection = ::accept(listener, nullptr, nullptr);
                if (connection >= 0) {
                    ::close(connection);
                }
            }
        }
        ::close(listener);
    }
    ~ClosingDisplay()
    {
        if (m_server > 0) {
            ::kill(m_server, SIGKILL);
            int status = 0;
            ::waitpid(m_server, &status, 0);
        }
    }
    ClosingDisplay(const ClosingDisplay&) = delete;
    ClosingDisplay& operator=(const ClosingDisplay&) = delete;
    bool listening() const { return m_server > 0; }
    const std::string& name() const { return m_name; }

private:
    pid_t m_server = -1;
    std::string m_name;
};

// No window can be opened: without any display named, on one that still
// takes connections but opens nothing, or on one with no server at all, the
// program says so and ends with its status (the one with no server ended as a
// lost display, with status 3: it was never there to be lost). None is an
// abort with a crash report (the first two were). A display lost after the
// program reached it is the engine's display-loss case.
TEST(ProgramStart, NoDisplayToOpenTheWindowOnEndsThePlainWay)
{
    const std::string scratch = scratchFolder("no-display");
    const std::string writable = scratch + "/writable";
    const ClosingDisplay closing(1998);
    ASSERT_TRUE(closing.listening());
    const struct {
        const char* name;
        std::string display;
        int status;
        std::string said;
    } cases[] = {
        {"none named", "", kNoDisplayExitCode,
         "The game needs a display and none is named (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {"one that opens nothing", closing.name(), kNoDisplayExitCode,
         "The game's window could not be opened on the display " + closing.name() + ": "},
        {"no server there", ":1999", kNoDisplayExitCode,
         "The game's window could not be opened on the display :1999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(writable);
        const Ending run = runWith(scratch, {{"SG_WRITABLE_DIR", writable},
                                          {"DISPLAY", c.display},
                                          {"WAYLAND_DISPLAY", ""},
                                          {"SDL_VIDEODRIVER", ""}});
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << ": " << run.errors;
        EXPECT_EQ(WEXITSTATUS(run.status), c.status) << run.errors;
        EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("Fatal error"), std::string::npos) << run.errors;
        EXPECT_TRUE(entriesOf(writable + "/crashreports").empty()) << "no crash report";
    }
}

// The crash reporter cannot be installed: anything but a folder stands at
// its folder's name, a link to a folder elsewhere included (the reports would
// be written there), or the folder is named by so long a path that a
// report's name would not fit. The program names the folder and what is
// wrong with it, and what to do, on standard error and in a box, and ends
// with its own status before it looks for a display; nothing is made in the
// folder or where a link leads (it printed the reason on standard output
// alone and ended with 0, as a normal end).
TEST(ProgramStart, WithoutItsCrashReporterTheGameDoesNotStartAndSaysWhy)
{
    const std::string scratch = scratchFolder("no-crash-reporter");
    const std::string writable = scratch + "/writable";
    const std::string outside = scratch + "/outside";
    const std::string reports = writable + "/crashreports";
    const auto standing = [&reports](const std::string& what) {
        return std::vector<std::string>{"The game cannot start. The crash report folder " + reports + " is " + what +
                                        ", put where the game keeps a folder of its own: take it away and start the "
                                        "game again."};
    };
    // The same folder named through enough "./" that its reports' names pass
    // the 4096 bytes the reporter keeps for them, while the folder's own name
    // and its real path are short enough for everything before it.
    std::string deep = writable + "/";
    while (deep.size() < 4062) {
        deep += "./";
    }
    const std::vector<std::string> tooLong = {
        "The game cannot start. The crash report folder " + deep + "crashreports has too long a path for its "
        "reports (",
        " bytes, where the game keeps room for 4096): name a folder of a shorter path in the SG_WRITABLE_DIR setting "
        "of the environment, and start the game again."};
    const struct {
        const char* name;
        std::function<void()> make;
        std::string named;
        std::vector<std::string> said;
    } cases[] = {
        {"a file", [&] { std::ofstream(reports) << "not a folder"; }, writable, standing("a file")},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(reports.c_str(), 0600), 0); }, writable, standing("a pipe")},
        {"a link to nothing", [&] { fs::create_symlink(outside + "/gone", reports); }, writable, standing("a link")},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", reports); }, writable, standing("a link")},
        {"a link to a folder elsewhere", [&] { fs::create_symlink(outside, reports); }, writable, standing("a link")},
        {"a path too long for a report's name", [] {}, deep, tooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(writable);
        fs::remove_all(outside);
        fs::create_directories(writable);
        fs::create_directories(outside);
        c.make();
        // Were the game to start, it would find no display and end with that
        // status.
        const Ending run = runWith(scratch, {{"SG_WRITABLE_DIR", c.named}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << ": " << run.errors;
        EXPECT_EQ(WEXITSTATUS(run.status), kNoCrashReporterExitCode) << run.errors;
        for (const std::string& said : c.said) {
            EXPECT_NE(run.errors.find(said), std::string::npos) << run.errors;
            EXPECT_NE(run.shown.find(said), std::string::npos) << run.shown;
        }
        EXPECT_NE(run.shown.find("Cannot start: " + c.said.front()), std::string::npos) << run.shown;
        EXPECT_EQ(entriesOf(writable), std::vector<std::string>{"crashreports"}) << "nothing else was made";
        EXPECT_TRUE(entriesOf(outside).empty()) << "nothing was made where a link leads";
    }
}

using ArmFault = std::function<std::optional<sgtest::FileFault>()>;
std::optional<sgtest::FileFault> noFault() { return std::nullopt; }

// Runs the program in a child process of its own on the writable folder,
// with what arm() makes (a file fault, or a stand-in set up in the child)
// armed, its standard error in scratch/stderr.txt and its boxes recorded in
// scratch/shown.txt. Each frame is handed to atFrame, with its number, until
// it answers true: the child then ends at once, with status 0, before
// anything of the game is kept; a program that ends before then ends the
// child with 10 plus its status. The child's status.
int runToFrame(const std::string& scratch, const std::string& writable, const ArmFault& arm,
               const std::function<bool(unsigned int)>& atFrame)
{
    const std::string errorPath = scratch + "/stderr.txt";
    g_shownPath = scratch + "/shown.txt";
    fs::remove(errorPath);
    fs::remove(g_shownPath);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen(errorPath.c_str(), "w", stderr);
        ::setenv("SG_WRITABLE_DIR", writable.c_str(), 1);
        sg::SGSetMessageBoxPresenter(&recordShown);
        const std::optional<sgtest::FileFault> fault = arm();
        sg::SGSetFrameObserver([atFrame](unsigned int frame) {
            if (atFrame(frame)) {
                ::_exit(0);
            }
        });
        ::alarm(120);
        char name[] = "velmorrans";
        char* args[] = {name, nullptr};
        ::_exit(10 + runProgram(1, args));
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return status;
}

// As runToFrame, ending at the first frame, which atFirstFrame is handed.
int runToTheFirstFrame(const std::string& scratch, const std::string& writable, const ArmFault& arm,
                       const std::function<void()>& atFirstFrame)
{
    return runToFrame(scratch, writable, arm, [&atFirstFrame](unsigned int) {
        atFirstFrame();
        return true;
    });
}

// The first start, with no stored options at all (a folder of its own, no
// settings file in it), on a display that takes a window: the window opens
// full screen, as the options screen then shows it.
TEST(ProgramStart, TheFirstStartWithNoStoredOptionsOpensFullScreen)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        SG_SKIP_FOR_WANT_OF("no display to open the window on");
    }
    const std::string scratch = scratchFolder("first-start");
    const std::string writable = scratch + "/writable";
    const std::string modePath = scratch + "/mode.txt";
    ASSERT_FALSE(fs::exists(writable)) << "nothing stored";
    // The mode of the window its first frame is shown in.
    const int status = runToTheFirstFrame(scratch, writable, noFault, [modePath] {
        sg::SGGLView* view = sg::SGGLView::sharedOpenGLViewIfAny();
        std::ofstream(modePath) << (view == nullptr ? "no window" : view->isFullscreen() ? "full screen" : "windowed");
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the program ended before its first frame: " << textOf(scratch + "/shown.txt");
    EXPECT_EQ(textOf(modePath), "full screen");
}

// The sound device opens after the main menu's first frame, never before
// it: its open probes the sound system, which the first frame waited for.
// The title music the menu asked for starts as it opens, at the volume the
// options give.
TEST(ProgramStart, TheSoundDeviceOpensAfterTheFirstFrameAndTheTitleMusicStartsThen)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        SG_SKIP_FOR_WANT_OF("no display to open the window on");
    }
    const std::string scratch = scratchFolder("sound-after-first-frame");
    const std::string writable = scratch + "/writable";
    const std::string seenPath = scratch + "/sound.txt";
    // Made in the child, before the program starts, as the platform's output.
    sgtest::SGAudioOutputStandIn* output = nullptr;
    const ArmFault standIn = [&output] {
        output = new sgtest::SGAudioOutputStandIn();
        return std::optional<sgtest::FileFault>();
    };
    const int status = runToFrame(scratch, writable, standIn, [seenPath, &output](unsigned int frame) {
        std::ofstream seen(seenPath, std::ios::app);
        sgaudio::SimpleAudioEngine* audio = sgaudio::SimpleAudioEngine::sharedEngine();
        if (frame == 1) {
            seen << "first frame: " << (SDL_WasInit(SDL_INIT_AUDIO) != 0 ? "audio system up" : "no audio system")
                 << ", " << output->opens() << " opens\n";
            return false;
        }
        const char* title = "sfx_win32/title.wav";
        sgaudio::SoundPlayer* music = audio->findBackgroundMusic(sg::hashSoundPath(title));
        std::vector<int16_t> samples;
        sgaudio::WavReader::readFile(sg::SGFileUtils::sharedFileUtils()->fullPathForFilename(title), samples);
        const std::vector<int16_t> mixed = output->pull(512);
        const float gain = sgaudio::AudioMixer::gainFromHundredthsOfDecibel(
            sgaudio::SimpleAudioEngine::hundredthsOfDecibelFromVolume(musicVolume));
        bool asked = samples.size() >= mixed.size() && !mixed.empty() &&
                     std::any_of(mixed.begin(), mixed.end(), [](int16_t v) { return v != 0; });
        for (size_t i = 0; asked && i < mixed.size(); ++i) {
            asked = mixed[i] == static_cast<int16_t>(std::lrint(static_cast<float>(samples[i]) * gain));
        }
        seen << "second frame: " << output->opens() << " opens, the title music "
             << (music != nullptr && music->isPlaying() ? "playing" : "not playing")
             << (music != nullptr && music->getRepeatCount() == sgaudio::SoundPlayer::kLoopForever ? " looping" : "")
             << (asked ? ", heard at the volume asked for" : ", not heard as asked") << "\n";
        return true;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the program ended before its second frame: " << textOf(scratch + "/shown.txt");
    EXPECT_EQ(textOf(seenPath), "first frame: no audio system, 0 opens\n"
                                "second frame: 1 opens, the title music playing looping, heard at the volume asked "
                                "for\n");
}

// The first start's files, opened while the window opens: what the opening
// meets is what the first frame of the main menu tells, as when the menu
// opened them itself. The profile's refusal and the static data's are told
// in the box that ends the program, each naming its own file and its true
// reason; a fault of the program ends it with its report; a start that
// meets nothing shows the menu, with the static data left whole and current.
TEST(ProgramStart, TheFirstMenuTellsWhatTheOpeningOfItsFilesMetAsTheWindowOpened)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        SG_SKIP_FOR_WANT_OF("no display to open the window on");
    }
    const std::string scratch = scratchFolder("start-files");
    const std::string writable = scratch + "/writable/";
    const std::string textPath = scratch + "/first-frame.txt";
    enum Ending { kMenu, kCannotStart, kAbort };
    const struct {
        const char* name;
        ArmFault arm;
        Ending ending;
        std::string said;  // on the first frame, or, for an abort, on standard error
    } cases[] = {
        {"nothing refused", noFault, kMenu, "[entries]"},
        {"the static data's copy on a full disk", [] { return sgtest::FileFault::fullDisk("/data.db.new"); },
         kCannotStart, "The game cannot start. The disk holding " + writable + "data.db is full: free at least 1 MB"},
        {"the static data's open refused", [] { return sgtest::FileFault::failingOpens("/data.db", EACCES); },
         kCannotStart,
         "The game cannot start. The folder " + writable.substr(0, writable.size() - 1) +
             " takes no writes (read-only)"},
        {"the profile on a full disk", [] { return sgtest::FileFault::fullDisk("/core.db"); }, kCannotStart,
         "The game cannot start. The disk holding " + writable + "core.db is full: free at least 1 MB"},
        {"the static data's copy failing to be written",
         [] { return sgtest::FileFault::failingWrites("/data.db.new", EIO); }, kAbort, "Fatal error: SQLITE_IOERR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(writable);
        fs::remove(textPath);
        // What the player finds on the first frame: the menu's entries, and
        // what is read.
        const int status = runToTheFirstFrame(scratch, writable, c.arm, [textPath] {
            sg::SGNode* scene = sg::SGDirector::sharedDirector()->getRunningScene();
            auto* menu = dynamic_cast<CCGMainMenu*>(sgtest::findNode(
                scene, [](sg::SGNode* node) { return dynamic_cast<CCGMainMenu*>(node) != nullptr; }));
            std::ofstream(textPath) << (menu != nullptr && menu->getEntryMenu() != nullptr ? "[entries] " : "")
                                    << sgtest::shownText(scene);
        });
        const std::string errors = textOf(scratch + "/stderr.txt");
        if (c.ending == kAbort) {
            ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << ": " << errors;
            EXPECT_EQ(WTERMSIG(status), SIGABRT);
            EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": " << errors;
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the program ended before its first frame: " << errors;
        const std::string shown = textOf(textPath);
        EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
        EXPECT_EQ(shown.find("Cannot start") != std::string::npos, c.ending == kCannotStart) << shown;
        EXPECT_EQ(shown.find("[entries]") != std::string::npos, c.ending == kMenu) << shown;
        EXPECT_FALSE(fs::exists(writable + "data.db.new")) << "no half-made copy is left";
        if (c.ending == kMenu) {
            EXPECT_TRUE(fs::exists(writable + "data.db"));
        }
    }
}

// A fault of the program itself: a call the engine makes (an action's
// step) that throws what no file of the game raises.
class ProgramFault : public sg::SGObject {
public:
    static constexpr const char* kText = "a fault of the program's own";
    static ProgramFault* create()
    {
        auto* fault = new ProgramFault();
        fault->autorelease();
        return fault;
    }
    void fail() { throw std::runtime_error(kText); }
};

constexpr int kCareerSlot = 1;
constexpr int kCareerMap = 7;

// A career in progress in the writable folder, as the profile lists it and
// its save holds it: the ship on world 1 of region 1 with a crew of six.
void makeCareer()
{
    const sgtest::OwnRows own;
    KV2CoreDb profile;
    profile.openDatabase();
    CCGDataDb data;
    data.openDatabase(false);
    CCGMapDb galaxy;
    galaxy.openDatabase(kCareerMap, 1);
    galaxy.closeDatabase();
    CCGGameDb save;
    save.openGameDatabase(kCareerSlot, kCareerMap);
    CppSQLite3DB& db = *save.getDb();
    auto exec = [&db](const std::string& text) { db.execDML(text.c_str()); };
    int quadrant = db.execScalar("SELECT _id FROM map.MapQuadrant ORDER BY _id LIMIT 1;", -1);
    if (quadrant == -1) {
        exec("INSERT INTO map.MapQuadrant (_id, name) VALUES (1, 'Test Reach');");
        quadrant = 1;
    }
    const std::string q = std::to_string(quadrant);
    exec("UPDATE map.MapQuadrant SET regionId = 1000 + _id WHERE regionId = 1;");
    exec("UPDATE map.MapQuadrant SET regionId = 1, factionId = 6, active = 1 WHERE _id = " + q + ";");
    exec("UPDATE map.MapGate SET active = 0;");
    exec("DELETE FROM map.MapPlanet WHERE regionId = 1;");
    for (int w = 1; w <= 5; ++w) {
        exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, factionId) VALUES (" + std::to_string(9000 + w) +
             ", 1, " + std::to_string(w) + ", 'World " + std::to_string(w) + "', 3);");
    }
    exec("DELETE FROM map.MapZone WHERE planetId BETWEEN 9001 AND 9005;");
    exec("DELETE FROM GameData; DELETE FROM GameConfig; DELETE FROM CharacterRank; DELETE FROM GameBlock;");
    exec("INSERT INTO GameData (_id, turn, regionId, money, difficult, xpScale) VALUES (1, 200, " + q +
         ", 5000, 2, 1.0);");
    exec("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
    const int ship = gamedb::createShipDatabase(save, 1, 31, 29, "Kestrel");
    gamedb::updateShipActive(save, ship);
    exec("UPDATE GameShip SET fuel = 40, fuelMax = 100;");
    for (int id = 1; id <= 6; ++id) {
        const std::string key = std::to_string(id);
        const std::string crewType = id == 1 ? "1" : "2";
        exec("INSERT INTO Character (_id, characterId, health, spirit, level, status) VALUES (" + key +
             ", 1, 90, 80, 3, 0);");
        exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, skPilot, "
             "skShipOps, skGunnery, skCommand, attQuickness, attStrength, attFortitude, attWisdom, attCharisma, "
             "attResilience, jobType, crewSkinId, faceId, skinAccessoryId) VALUES (" + key + ", " + key + ", " +
             std::to_string(ship) + ", " + crewType + ", 'Hand " + key + "', 6, 6, 6, 6, 12, 12, 12, 12, 8, 12, " +
             (id == 1 ? "101" : "1") + ", " + key + ", " + std::to_string(id * 7) + ", 0);");
    }
    exec("DELETE FROM MapData; INSERT INTO MapData (mapId, mapSeed) VALUES (" + std::to_string(kCareerMap) +
         ", 'seed');");
    if (!db.isAutoCommit()) {
        exec("COMMIT;");
    }
    save.closeDatabase();
    CppSQLite3DB& listed = *profile.getDb();
    const std::string slot = std::to_string(kCareerSlot);
    listed.execDML(("INSERT OR REPLACE INTO Map (_id, name, mapSeed) VALUES (" + std::to_string(kCareerMap) +
                    ", 'Test Galaxy', 'seed');")
                       .c_str());
    listed.execDML(("DELETE FROM Games; INSERT INTO Games (_id, difficult, game_title, active, region_id, turn, "
                    "rUsed, rHash) VALUES (" + slot + ", 2, 'Vell', 1, " + std::to_string(kCareerMap) +
                    ", 200, 0, 0);")
                       .c_str());
    listed.execDML(("INSERT OR REPLACE INTO CoreData (_id, level, factionId, shipId, turn, status, shipName) VALUES (" +
                    slot + ", 3, 3, " + std::to_string(ship) + ", 200, 0, 'Kestrel');")
                       .c_str());
    profile.closeDatabase();
    data.closeDatabase();
}

// A fault of the program itself, thrown from a call the engine makes, ends
// the program as the README says: "Fatal error: ..." on standard error, a
// report under crashreports/, and an abort; at the main menu as in play,
// where no taker of the save's or the profile's failures may take it for
// one of theirs (in play it was taken as the save's, the game sent back to
// its checkpoint; at the menu told in a box as the files'), and the
// program went on.
TEST(ProgramStart, AFaultOfTheProgramItselfEndsItWithItsReportAtTheMenuAndInPlay)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        SG_SKIP_FOR_WANT_OF("no display to open the window on");
    }
    const std::string scratch = scratchFolder("program-fault");
    const std::string writable = scratch + "/writable/";
    const std::string seenPath = scratch + "/seen.txt";
    const struct {
        const char* name;
        bool inPlay;
    } cases[] = {{"at the main menu", false}, {"in play", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(writable);
        fs::remove(seenPath);
        const ArmFault career = [&c] {
            if (c.inPlay) {
                makeCareer();
            }
            return std::optional<sgtest::FileFault>();
        };
        // Where the fault was thrown; a program that goes on past it ends
        // the child with status 0 a second after.
        enum Phase { kAtMenu, kLoading, kFaulted };
        Phase phase = kAtMenu;
        unsigned int faultedAt = 0;
        const int status = runToFrame(scratch, writable, career, [&](unsigned int frame) {
            std::ofstream seen(seenPath, std::ios::app);
            sg::SGScene* running = sg::SGDirector::sharedDirector()->getRunningScene();
            const bool settled = running != nullptr && dynamic_cast<sg::SGTransitionScene*>(running) == nullptr;
            sg::SGNode* target = nullptr;
            if (phase == kAtMenu && settled) {
                sg::SGNode* menu = sgtest::findNode(
                    running, [](sg::SGNode* node) { return dynamic_cast<CCGMainMenu*>(node) != nullptr; });
                if (menu != nullptr && c.inPlay) {
                    // As the saved captains' Launch enters a career.
                    KVLoadingSceneRegionMap::enterGame(kCareerSlot, KVLoadingSceneRegionMap::kToRegionMap);
                    phase = kLoading;
                } else if (menu != nullptr) {
                    target = menu;
                }
            } else if (phase == kLoading && settled) {
                auto* map = dynamic_cast<KVRegionMapScene*>(KVRegionMap::runningGame());
                if (map != nullptr && map->getParent() == running && map->isIdle()) {
                    target = map;
                }
            }
            if (target != nullptr) {
                seen << (phase == kLoading ? "in play" : "at the main menu") << "\n";
                target->runAction(
                    sg::SGCallFunc::create(ProgramFault::create(), callfunc_selector(ProgramFault::fail)));
                phase = kFaulted;
                faultedAt = frame;
                return false;
            }
            if (phase == kFaulted && frame > faultedAt + 60) {
                seen << "went on past the fault: " << sgtest::shownText(running) << "\n";
                return true;
            }
            if (phase != kFaulted && frame > 3000) {
                seen << "never came to the fault: " << sgtest::shownText(running) << "\n";
                return true;
            }
            return false;
        });
        const std::string errors = textOf(scratch + "/stderr.txt");
        const std::string seen = textOf(seenPath);
        EXPECT_EQ(seen.substr(0, seen.find('\n')), c.inPlay ? "in play" : "at the main menu") << seen;
        if (!WIFSIGNALED(status)) {
            ADD_FAILURE() << "the program went on, status " << status << ": " << seen << errors;
            continue;
        }
        EXPECT_EQ(WTERMSIG(status), SIGABRT);
        EXPECT_NE(errors.find(std::string("Fatal error: Runtime Error: ") + ProgramFault::kText), std::string::npos)
            << errors;
        EXPECT_FALSE(entriesOf(writable + "crashreports").empty()) << "a crash report";
    }
}

namespace {

// SQLite's own fcntl, under the stand-in for another program's lock below.
using FcntlCall = int (*)(int, int, ...);
FcntlCall g_fcntlBelow = nullptr;
// Set once play is under way: from then on another program holds the save.
bool g_saveHeldElsewhere = false;
bool g_endAsked = false;

bool isTheCareersSave(int fd)
{
    char named[512] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), named, sizeof named - 1);
    const std::string path(named, length > 0 ? static_cast<size_t>(length) : 0);
    const std::string save = "/game_" + std::to_string(kCareerSlot) + ".db";
    return path.size() > save.size() && path.compare(path.size() - save.size(), save.size(), save) == 0;
}

// Another program reading the save, as the system shows its lock to SQLite:
// every lock for writing the save conflicts with it (EAGAIN). The program
// is asked to end (SIGTERM) as the first of them is refused: it is then in
// the wait for that lock.
int fcntlWithTheSaveHeldElsewhere(int fd, int command, ...)
{
    va_list rest;
    va_start(rest, command);
    void* argument = va_arg(rest, void*);
    va_end(rest);
    if (g_saveHeldElsewhere && command == F_SETLK && static_cast<struct flock*>(argument)->l_type == F_WRLCK &&
        isTheCareersSave(fd)) {
        if (!g_endAsked) {
            g_endAsked = true;
            ::kill(::getpid(), SIGTERM);
        }
        errno = EAGAIN;
        return -1;
    }
    return g_fcntlBelow(fd, command, argument);
}

}  // namespace

// The program asked to end (SIGTERM) while the commit of play waits for a
// lock another program holds on the save: the wait gives up at once, and
// the program ends the plain way, its status 0, the save as its last
// checkpoint left it and whole. (The wait went on for a minute, and the end
// that followed waited a minute more: the end signal went unanswered.) The
// child's alarm ends a program that is still waiting after a few seconds.
TEST(ProgramStart, AnEndSignalEndsTheProgramWhileACommitWaitsForALockAnotherProgramHolds)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        SG_SKIP_FOR_WANT_OF("no display to open the window on");
    }
    const std::string scratch = scratchFolder("end-signal-in-a-wait");
    const std::string writable = scratch + "/writable/";
    const std::string seenPath = scratch + "/seen.txt";
    const ArmFault career = [] {
        makeCareer();
        sqlite3_vfs* files = sqlite3_vfs_find("unix");
        g_fcntlBelow = reinterpret_cast<FcntlCall>(files->xGetSystemCall(files, "fcntl"));
        files->xSetSystemCall(files, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&fcntlWithTheSaveHeldElsewhere));
        return std::optional<sgtest::FileFault>();
    };
    bool launched = false;
    const int status = runToFrame(scratch, writable, career, [&](unsigned int) {
        std::ofstream seen(seenPath, std::ios::app);
        sg::SGScene* running = sg::SGDirector::sharedDirector()->getRunningScene();
        const bool settled = running != nullptr && dynamic_cast<sg::SGTransitionScene*>(running) == nullptr;
        if (!launched && settled &&
            sgtest::findNode(running, [](sg::SGNode* node) { return dynamic_cast<CCGMainMenu*>(node) != nullptr; })) {
            KVLoadingSceneRegionMap::enterGame(kCareerSlot, KVLoadingSceneRegionMap::kToRegionMap);
            launched = true;
            return false;
        }
        auto* map = dynamic_cast<KVRegionMapScene*>(KVRegionMap::runningGame());
        if (g_saveHeldElsewhere || !settled || map == nullptr || map->getParent() != running || !map->isIdle()) {
            return false;
        }
        // Play since the checkpoint, made as a step of the game's; then
        // another program comes to hold the save, and Escape, whose menu
        // commits the play as it opens, is pressed.
        {
            KVESavepoint step(*map->getGameDb()->getDb(), "played_since");
            map->getGameDb()->getDb()->execDML("UPDATE GameData SET turn = turn + 7;");
            step.release();
        }
        g_saveHeldElsewhere = true;
        seen << "in play, the save held elsewhere\n";
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&key);
        key.type = SDL_KEYUP;
        SDL_PushEvent(&key);
        ::alarm(15);
        return false;
    });
    const std::string errors = textOf(scratch + "/stderr.txt");
    EXPECT_EQ(textOf(seenPath), "in play, the save held elsewhere\n");
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": " << errors;
    EXPECT_EQ(WEXITSTATUS(status), 10) << "the program ended the plain way: " << errors;
    CppSQLite3DB save;
    save.openReadOnly((writable + "game_" + std::to_string(kCareerSlot) + ".db").c_str());
    save.setKey(KVEBaseDb::saveDatabaseKey());
    EXPECT_EQ(save.execScalar("SELECT turn FROM GameData;"), 200) << "the last checkpoint is kept";
    EXPECT_EQ(std::string(save.execQuery("PRAGMA integrity_check;").getStringField(0)), "ok");
}

}  // namespace startfailures

namespace filesizelimit {

// The program run under a limit of file sizes (as `prlimit --fsize=65536`
// sets it): a write of a save past it fails as on a full disk, the notice
// names the file and the limit, and what was committed before stays whole
// (the system ended the program by SIGXFSZ, the play since the checkpoint
// lost, with no word).
TEST(ProgramStart, AWritePastTheLimitOfFileSizesFailsAsOnAFullDisk)
{
    const std::string scratch = startfailures::scratchFolder("file-size-limit");
    const std::string save = scratch + "/game_3.db";
    enum Outcome { kToldAsAFullDisk = 0, kWritten = 1, kOtherFailure = 2, kWrongNotice = 3, kCheckpointLost = 4 };
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ignoreFileSizeSignal();
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int outcome = kWritten;
        CppSQLite3DB db;
        try {
            db.open(save.c_str());
            sgtest::ownSql(db, "CREATE TABLE Checkpoint (v TEXT); INSERT INTO Checkpoint VALUES ('kept');");
            sgtest::ownSql(db, "BEGIN;");
            sgtest::ownSql(db,
                           "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 200) "
                           "INSERT INTO Checkpoint SELECT hex(randomblob(500)) FROM k;");
            sgtest::ownSql(db, "COMMIT;");
        } catch (const CppSQLite3Exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            outcome = kOtherFailure;
            if (dbfiles::isDiskFull(e)) {
                const std::string notice = dbfiles::diskFullNotice(save);
                std::fprintf(stderr, "%s\n", notice.c_str());
                outcome = notice.find("The file " + save + " cannot grow past the largest file size this game "
                                      "may write (64 KB") == 0
                              ? kToldAsAFullDisk
                              : kWrongNotice;
            }
        }
        try {
            if (!db.isAutoCommit()) {
                sgtest::ownSql(db, "ROLLBACK;");
            }
            if (db.execScalar("SELECT count(*) FROM Checkpoint WHERE v = 'kept';", 0) != 1 ||
                std::string(db.execQuery("PRAGMA integrity_check;").getStringField(0)) != "ok") {
                outcome = kCheckpointLost;
            }
        } catch (const CppSQLite3Exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            outcome = kCheckpointLost;
        }
        ::_exit(outcome);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kToldAsAFullDisk);
}

}  // namespace filesizelimit
