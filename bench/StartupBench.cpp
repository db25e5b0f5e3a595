// The start of the program as a player feels it: from exec to the first frame
// of the main menu. Each run starts this program anew as the game (the same
// entry the game's own binary calls) in a window of 1600 x 900, and the child
// ends itself as soon as the director has shown its first frame. The figure
// is the child's wall time, from the fork to its exit, as the player waits for
// it; its CPU time (user and system, from the kernel: steadier on a busy
// machine) stands beside it as a counter, with the goal. The first benchmark starts from
// an empty writable folder (the first start after installing), the second
// from the folder the start before left (every later start). The last two
// set this start beside the previous one (the launch's sheets decoded one
// after another once the window is open), started in turn in the same run,
// and give the medians and their ratio.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
constexpr double kGoalMs = 500.0;
// Exit codes of the child beside the game's own.
constexpr int kNotTheMenu = 90;
// A start that did not reach the menu fails the program, so that its brief
// run among the tests catches it.
bool g_startFailed = false;

// The child: the game's entry with an observer that ends the process once
// the first frame is on screen, before any shutdown work.
int runChild(const char* self)
{
    sg::SGSetFrameObserver([](unsigned int) {
        sg::SGScene* scene = sg::SGDirector::sharedDirector()->getRunningScene();
        const bool menu = scene != nullptr && scene->getChildByTag(CCGMainMenu::kScreenTag) != nullptr;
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
    double wallMs = 0;
};

// The switch that makes the game load its launch's sheets the previous way.
constexpr const char* kSerialSheets = "SG_SERIAL_START_SHEETS";

ChildRun startChild(bool serialSheets = false)
{
    ChildRun run;
    if (serialSheets) {
        setenv(kSerialSheets, "1", 1);
    } else {
        unsetenv(kSerialSheets);
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        run.failure = "fork failed";
        return run;
    }
    if (pid == 0) {
        char* const argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(kChildFlag), nullptr};
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        run.failure = "lost the child";
        return run;
    }
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    if (!WIFEXITED(status)) {
        run.failure = "the game ended on signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) == kNotTheMenu) {
        run.failure = "the first frame was not the main menu";
    } else if (WEXITSTATUS(status) != 0) {
        run.failure = "the game exited with " + std::to_string(WEXITSTATUS(status)) + " before its first frame";
    } else {
        run.ok = true;
    }
    return run;
}

// The writable folder as the benchmark starts from it, emptied or left by
// one start; empty when the starts cannot run (the state then says why).
std::string prepareFolder(benchmark::State& state, bool emptyFolder)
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
        const ChildRun first = startChild();
        if (!first.ok) {
            g_startFailed = true;
            state.SkipWithError(first.failure.c_str());
            return {};
        }
    }
    return folder;
}

void measureStarts(benchmark::State& state, bool emptyFolder)
{
    const std::string folder = prepareFolder(state, emptyFolder);
    if (folder.empty()) {
        return;
    }
    double cpuMs = 0;
    double wallMs = 0;
    for (auto _ : state) {
        if (emptyFolder) {
            state.PauseTiming();
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            state.ResumeTiming();
        }
        const ChildRun run = startChild();
        if (!run.ok) {
            g_startFailed = true;
            state.SkipWithError(run.failure.c_str());
            return;
        }
        cpuMs += run.cpuMs;
        wallMs += run.wallMs;
        state.SetIterationTime(run.wallMs / 1e3);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpuMs / runs;
    state.counters["wall_ms"] = wallMs / runs;
    state.counters["goal_ms"] = kGoalMs;
    state.SetLabel(wallMs / runs < kGoalMs ? "within goal (wall under 0.5 s)" : "ABOVE GOAL (wall under 0.5 s)");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration starts the game both ways, in turn (the order alternating),
// so that the load of a busy machine falls on both alike.
void measureBesideSerial(benchmark::State& state, bool emptyFolder)
{
    const std::string folder = prepareFolder(state, emptyFolder);
    if (folder.empty()) {
        return;
    }
    std::vector<double> wall;
    std::vector<double> serialWall;
    std::vector<double> cpu;
    std::vector<double> serialCpu;
    bool serialFirst = false;
    for (auto _ : state) {
        double iterationMs = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool serial = (turn == 0) == serialFirst;
            if (emptyFolder) {
                state.PauseTiming();
                std::filesystem::remove_all(folder);
                std::filesystem::create_directories(folder);
                state.ResumeTiming();
            }
            const ChildRun run = startChild(serial);
            if (!run.ok) {
                g_startFailed = true;
                state.SkipWithError(run.failure.c_str());
                unsetenv(kSerialSheets);
                return;
            }
            (serial ? serialWall : wall).push_back(run.wallMs);
            (serial ? serialCpu : cpu).push_back(run.cpuMs);
            if (!serial) {
                iterationMs = run.wallMs;
            }
        }
        unsetenv(kSerialSheets);
        serialFirst = !serialFirst;
        state.SetIterationTime(iterationMs / 1e3);
    }
    const double newWall = median(wall);
    const double oldWall = median(serialWall);
    state.counters["wall_ms"] = newWall;
    state.counters["serial_wall_ms"] = oldWall;
    state.counters["wall_ratio"] = oldWall > 0 ? newWall / oldWall : 0;
    state.counters["cpu_ms"] = median(cpu);
    state.counters["serial_cpu_ms"] = median(serialCpu);
    state.SetLabel("medians; serial_ = launch sheets decoded one after another");
}

void BM_StartToMainMenuFirstRun(benchmark::State& state) { measureStarts(state, true); }
void BM_StartToMainMenu(benchmark::State& state) { measureStarts(state, false); }
void BM_StartFirstRunBesideSerialSheets(benchmark::State& state) { measureBesideSerial(state, true); }
void BM_StartBesideSerialSheets(benchmark::State& state) { measureBesideSerial(state, false); }

}  // namespace

// A sanitized build starts once each: its timings mean nothing, the run only
// shows that the start still reaches the menu.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kStarts = 1;
#else
constexpr int kStarts = 5;
#endif

// The time reported is the child's wall time (manual time); cpu_ms beside it.
BENCHMARK(BM_StartToMainMenuFirstRun)->UseManualTime()->Iterations(kStarts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToMainMenu)->UseManualTime()->Iterations(kStarts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartFirstRunBesideSerialSheets)->UseManualTime()->Iterations(kStarts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartBesideSerialSheets)->UseManualTime()->Iterations(kStarts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], kChildFlag) == 0) {
        return runChild(argv[0]);
    }
    const int status = sgbench::runBenchmarks(argc, argv);
    return g_startFailed ? 1 : status;
}
