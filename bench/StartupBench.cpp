// The start of the program as a player feels it: from exec to the first frame
// of the main menu on screen. Each run starts this program anew as the game
// (the same entry the game's own binary calls) in a window of 1600 x 900;
// the child tells a pipe the moment the director has swapped its first frame
// onto the screen and then ends itself, before any shutdown work. The figure
// is the time from the fork to that word, as the player waits for it; the
// child's exit, once the kernel has taken its memory back, stands beside it
// (`exit_wall_ms`), and so does its CPU time (user and system, from the
// kernel: steadier on a busy machine). The first benchmark starts from an
// empty writable folder (the first start after installing), the second from
// the folder the start before left (every later start). Each sets the start
// beside its floor, a program that only opens a window of the same size with
// an OpenGL context and shows one cleared frame (programs/BareWindow.cpp),
// timed the same way, the two started in turn in the same run so that the
// load of a busy machine falls on both alike: the figure to watch is the
// ratio of their medians, with its goal beside it. Every later start is also
// timed with both children held to two of the cores, then to one, as a small
// machine has them: the cores are those SG_STARTUP_BENCH_CORES lists ("12,13"
// or "12-14"; by default those this program may run on), the first two or the
// first one of them. The last two set this start beside the previous one (the
// launch's sheets read one after another once the window is open), started in
// turn in the same run, and give the medians and their ratio.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CCGMainMenu.h"
#include "app/KVProgramEntry.h"
#include "common/BenchRun.h"
#include "director/SGDirector.h"
#include "director/SGFrameObserver.h"
#include "nodes/SGScene.h"

namespace {

constexpr const char* kChildFlag = "--startup-child";
// The start is within its goal when it takes at most this many times the
// bare window's wall time: on one core, where nothing it does hides behind
// the window's opening, a little more.
constexpr double kGoalRatio = 1.3;
constexpr double kOneCoreGoalRatio = 1.45;
constexpr const char* kCoresVariable = "SG_STARTUP_BENCH_CORES";
constexpr const char* kBareWindow = SG_BARE_WINDOW_PROGRAM;
// Exit codes of the child beside the game's own.
constexpr int kNotTheMenu = 90;
// A start that did not reach the menu fails the program, so that its brief
// run among the tests catches it.
bool g_startFailed = false;

// The descriptor the child tells of its first frame on, given as its
// argument; -1 when it has none.
int g_frameFd = -1;

// Tells the parent the first frame is on screen: one byte, written before
// anything else the process does on its way out.
void tellFrameShown()
{
    if (g_frameFd >= 0) {
        const char shown = 'F';
        (void)!write(g_frameFd, &shown, 1);
    }
}

// The child: the game's entry with an observer that tells the first frame
// and ends the process once it is on screen, before any shutdown work.
int runChild(const char* self, int frameFd)
{
    g_frameFd = frameFd;
    // Nothing the game starts in turn holds the parent's wait open.
    if (frameFd >= 0) {
        (void)fcntl(frameFd, F_SETFD, FD_CLOEXEC);
    }
    sg::SGSetFrameObserver([](unsigned int) {
        sg::SGScene* scene = sg::SGDirector::sharedDirector()->getRunningScene();
        const bool menu = scene != nullptr && scene->getChildByTag(CCGMainMenu::kScreenTag) != nullptr;
        if (menu) {
            tellFrameShown();
        }
        std::fflush(nullptr);
        _exit(menu ? 0 : kNotTheMenu);
    });
    std::vector<char*> args = {const_cast<char*>(self), const_cast<char*>("winwidth"), const_cast<char*>("1600"),
                               const_cast<char*>("winheight"), const_cast<char*>("900")};
    return runProgram(static_cast<int>(args.size()), args.data());
}

std::string writableFolder()
{
    const char* set = std::getenv("SG_WRITABLE_DIR");
    std::string folder = set != nullptr && *set != '\0'
                             ? std::string(set)
                             : (std::filesystem::temp_directory_path() / "startup-bench").string();
    if (folder.back() != '/') {
        folder += '/';
    }
    // The child is the game: it must never write into a player's own folder.
    setenv("SG_WRITABLE_DIR", folder.c_str(), 1);
    return folder;
}

struct ChildRun {
    bool ok = false;
    std::string failure;
    double cpuMs = 0;
    // From the fork to the first frame on screen.
    double wallMs = 0;
    // From the fork to the child's end.
    double exitWallMs = 0;
};

// The switch that makes the game load its launch's sheets the previous way.
constexpr const char* kSerialSheets = "SG_SERIAL_START_SHEETS";

// What a child starts as: the game, the game with its launch's sheets read
// the previous way, or the bare window.
enum class Child { Game, GameSerialSheets, BareWindow };

// The cores a child may run on; empty for those of this program.
using Cores = std::vector<int>;

// The cores the variable lists ("12,13", "12-14", "0,2-3"), each one this
// program may run on; empty, with the reason, when it lists none or one it
// may not use. Unset, the cores this program may run on.
Cores coresToUse(std::string& problem)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        problem = "cannot read the cores this program may run on";
        return {};
    }
    Cores cores;
    const char* listed = std::getenv(kCoresVariable);
    if (listed == nullptr || *listed == '\0') {
        for (int core = 0; core < CPU_SETSIZE; ++core) {
            if (CPU_ISSET(core, &allowed)) {
                cores.push_back(core);
            }
        }
        return cores;
    }
    const std::string text(listed);
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const size_t dash = item.find('-');
        char* end = nullptr;
        const long first = std::strtol(item.c_str(), &end, 10);
        const long last = dash == std::string::npos ? first : std::strtol(item.c_str() + dash + 1, &end, 10);
        if (item.empty() || end == nullptr || *end != '\0' || first < 0 || last < first || last >= CPU_SETSIZE) {
            problem = std::string(kCoresVariable) + " is \"" + text + "\": list cores as 12,13 or 12-14";
            return {};
        }
        for (long core = first; core <= last; ++core) {
            if (!CPU_ISSET(static_cast<int>(core), &allowed)) {
                problem = std::string(kCoresVariable) + " names core " + std::to_string(core) +
                          ", which this program may not run on";
                return {};
            }
            if (std::find(cores.begin(), cores.end(), static_cast<int>(core)) == cores.end()) {
                cores.push_back(static_cast<int>(core));
            }
        }
        at = comma + 1;
    }
    return cores;
}

std::string coresText(const Cores& cores)
{
    std::string text;
    for (int core : cores) {
        text += (text.empty() ? "" : ",") + std::to_string(core);
    }
    return text;
}

ChildRun startChild(Child child = Child::Game, const Cores& cores = {})
{
    ChildRun run;
    if (child == Child::GameSerialSheets) {
        setenv(kSerialSheets, "1", 1);
    } else {
        unsetenv(kSerialSheets);
    }
    // The child tells its first frame on the pipe's end it inherits; the
    // parent's end closes on exec.
    int frame[2];
    if (pipe2(frame, O_CLOEXEC) != 0) {
        run.failure = "no pipe for the child's first frame";
        return run;
    }
    const std::string frameFd = std::to_string(frame[1]);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        close(frame[0]);
        close(frame[1]);
        run.failure = "fork failed";
        return run;
    }
    if (pid == 0) {
        (void)fcntl(frame[1], F_SETFD, 0);
        if (!cores.empty()) {
            cpu_set_t mask;
            CPU_ZERO(&mask);
            for (int core : cores) {
                CPU_SET(core, &mask);
            }
            if (sched_setaffinity(0, sizeof mask, &mask) != 0) {
                _exit(126);
            }
        }
        if (child == Child::BareWindow) {
            char* const argv[] = {const_cast<char*>(kBareWindow), const_cast<char*>("1600"),
                                  const_cast<char*>("900"), const_cast<char*>(frameFd.c_str()), nullptr};
            execv(kBareWindow, argv);
        } else {
            char* const argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(kChildFlag),
                                  const_cast<char*>(frameFd.c_str()), nullptr};
            execv("/proc/self/exe", argv);
        }
        _exit(127);
    }
    close(frame[1]);
    // The word comes as the frame is shown; nothing (the end of the pipe)
    // when the child ended without showing it.
    char word = 0;
    ssize_t got = 0;
    do {
        got = read(frame[0], &word, 1);
    } while (got < 0 && errno == EINTR);
    const auto shown = std::chrono::steady_clock::now();
    close(frame[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        run.failure = "lost the child";
        return run;
    }
    run.exitWallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.wallMs = std::chrono::duration<double, std::milli>(shown - start).count();
    const bool toldFrame = got == 1;
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    const std::string who = child == Child::BareWindow ? "the bare window" : "the game";
    if (!WIFEXITED(status)) {
        run.failure = who + " ended on signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) == 126) {
        run.failure = who + " could not be held to the cores " + coresText(cores);
    } else if (child == Child::BareWindow && WEXITSTATUS(status) != 0) {
        run.failure = "the bare window " + std::string(kBareWindow) + " exited with " +
                      std::to_string(WEXITSTATUS(status)) + " before its frame";
    } else if (WEXITSTATUS(status) == kNotTheMenu) {
        run.failure = "the first frame was not the main menu";
    } else if (WEXITSTATUS(status) != 0) {
        run.failure = "the game exited with " + std::to_string(WEXITSTATUS(status)) + " before its first frame";
    } else if (!toldFrame) {
        run.failure = who + " ended without telling its first frame";
    } else {
        run.ok = true;
    }
    return run;
}

// The writable folder as the benchmark starts from it, emptied or left by
// one start; empty when the starts cannot run (the state then says why).
std::string prepareFolder(benchmark::State& state, bool emptyFolder, const Cores& cores)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        sgbench::skipForWant(state, "no display: run under xvfb-run");
        return {};
    }
    std::string folder = writableFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (!emptyFolder) {
        // One start leaves the folder as every later start finds it.
        const ChildRun first = startChild(Child::Game, cores);
        if (!first.ok) {
            g_startFailed = true;
            state.SkipWithError(first.failure.c_str());
            return {};
        }
    }
    return folder;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The medians of the game's starts and of the other child's, started in
// turn in each iteration (the order alternating), so that the load of a busy
// machine falls on both alike. The iteration's time is the game's start.
struct Medians {
    bool ok = false;
    double wallMs = 0;
    double cpuMs = 0;
    double otherWallMs = 0;
    double otherCpuMs = 0;
    double exitWallMs = 0;
    double otherExitWallMs = 0;
};

Medians measureBeside(benchmark::State& state, bool emptyFolder, Child other, const Cores& cores = {})
{
    Medians medians;
    const std::string folder = prepareFolder(state, emptyFolder, cores);
    if (folder.empty()) {
        return medians;
    }
    std::vector<double> wall;
    std::vector<double> otherWall;
    std::vector<double> cpu;
    std::vector<double> otherCpu;
    std::vector<double> exitWall;
    std::vector<double> otherExitWall;
    bool otherFirst = false;
    for (auto _ : state) {
        double iterationMs = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isOther = (turn == 0) == otherFirst;
            if (emptyFolder) {
                state.PauseTiming();
                std::filesystem::remove_all(folder);
                std::filesystem::create_directories(folder);
                state.ResumeTiming();
            }
            const ChildRun run = startChild(isOther ? other : Child::Game, cores);
            if (!run.ok) {
                g_startFailed = true;
                state.SkipWithError(run.failure.c_str());
                unsetenv(kSerialSheets);
                return medians;
            }
            (isOther ? otherWall : wall).push_back(run.wallMs);
            (isOther ? otherCpu : cpu).push_back(run.cpuMs);
            (isOther ? otherExitWall : exitWall).push_back(run.exitWallMs);
            if (!isOther) {
                iterationMs = run.wallMs;
            }
        }
        unsetenv(kSerialSheets);
        otherFirst = !otherFirst;
        state.SetIterationTime(iterationMs / 1e3);
    }
    medians.ok = !wall.empty() && !otherWall.empty();
    medians.wallMs = median(wall);
    medians.cpuMs = median(cpu);
    medians.otherWallMs = median(otherWall);
    medians.otherCpuMs = median(otherCpu);
    medians.exitWallMs = median(exitWall);
    medians.otherExitWallMs = median(otherExitWall);
    return medians;
}

// The start beside its floor, the bare window, both children held to the
// first `held` of the cores to use (0: to all of them).
void measureStarts(benchmark::State& state, bool emptyFolder, size_t held = 0)
{
    std::string problem;
    Cores cores = coresToUse(problem);
    if (cores.empty() || cores.size() < held) {
        g_startFailed = true;
        const std::string why = !problem.empty() ? problem
                                                 : "only " + std::to_string(cores.size()) + " core(s) to use, " +
                                                       std::to_string(held) + " asked (" + kCoresVariable + ")";
        state.SkipWithError(why.c_str());
        return;
    }
    if (held > 0) {
        cores.resize(held);
    }
    const Medians medians = measureBeside(state, emptyFolder, Child::BareWindow, cores);
    if (!medians.ok) {
        return;
    }
    const double goal = held == 1 ? kOneCoreGoalRatio : kGoalRatio;
    const double ratio = medians.otherWallMs > 0 ? medians.wallMs / medians.otherWallMs : 0;
    state.counters["wall_ms"] = medians.wallMs;
    state.counters["floor_wall_ms"] = medians.otherWallMs;
    state.counters["floor_ratio"] = ratio;
    state.counters["goal_ratio"] = goal;
    state.counters["cpu_ms"] = medians.cpuMs;
    state.counters["floor_cpu_ms"] = medians.otherCpuMs;
    state.counters["exit_wall_ms"] = medians.exitWallMs;
    state.counters["floor_exit_wall_ms"] = medians.otherExitWallMs;
    char label[160];
    std::snprintf(label, sizeof label, "medians on cores %s; %s (start at most %.2fx the bare window)",
                  coresText(cores).c_str(), ratio <= goal ? "within goal" : "ABOVE GOAL", goal);
    state.SetLabel(label);
}

// The start beside the one that reads its launch's sheets the previous way.
void measureBesideSerial(benchmark::State& state, bool emptyFolder)
{
    std::string unused;
    const Medians medians = measureBeside(state, emptyFolder, Child::GameSerialSheets, coresToUse(unused));
    if (!medians.ok) {
        return;
    }
    state.counters["wall_ms"] = medians.wallMs;
    state.counters["serial_wall_ms"] = medians.otherWallMs;
    state.counters["wall_ratio"] = medians.otherWallMs > 0 ? medians.wallMs / medians.otherWallMs : 0;
    state.counters["cpu_ms"] = medians.cpuMs;
    state.counters["serial_cpu_ms"] = medians.otherCpuMs;
    state.SetLabel("medians; serial_ = launch sheets read one after another");
}

void BM_StartToMainMenuFirstRun(benchmark::State& state) { measureStarts(state, true); }
void BM_StartToMainMenu(benchmark::State& state) { measureStarts(state, false); }
void BM_StartToMainMenuOnTwoCores(benchmark::State& state) { measureStarts(state, false, 2); }
void BM_StartToMainMenuOnOneCore(benchmark::State& state) { measureStarts(state, false, 1); }
void BM_StartFirstRunBesideSerialSheets(benchmark::State& state) { measureBesideSerial(state, true); }
void BM_StartBesideSerialSheets(benchmark::State& state) { measureBesideSerial(state, false); }

}  // namespace

// A sanitized build starts once each: its timings mean nothing, the run only
// shows that the start still reaches the menu. Otherwise nine of each, so
// that one start slowed by the machine moves no median.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kStarts = 1;
#else
constexpr int kStarts = 9;
#endif

// The time reported is the game's wall time (manual time); the medians beside it.
BENCHMARK(BM_StartToMainMenuFirstRun)->UseManualTime()->Iterations(kStarts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToMainMenu)->UseManualTime()->Iterations(kStarts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToMainMenuOnTwoCores)->UseManualTime()->Iterations(kStarts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToMainMenuOnOneCore)->UseManualTime()->Iterations(kStarts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartFirstRunBesideSerialSheets)->UseManualTime()->Iterations(kStarts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartBesideSerialSheets)->UseManualTime()->Iterations(kStarts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], kChildFlag) == 0) {
        return runChild(argv[0], argc >= 3 ? std::atoi(argv[2]) : -1);
    }
    const int status = sgbench::runBenchmarks(argc, argv);
    return g_startFailed ? 1 : status;
}
