// How evenly the application loop paces an empty scene against the 1/60 s
// animation interval: the real window, loop and director frames, timed by
// the start of each frame. Needs a display (xvfb-run); skipped without one.
//
// A measurement takes 60 frames (one second); SG_BENCH_FULL=1 adds the
// 600-frame run (ten seconds) that gives the figure worth quoting.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/BenchWants.h"
#include "director/SGDirector.h"
#include "director/SGMessageBox.h"
#include "nodes/SGScene.h"
#include "platform/SGApplication.h"
#include "platform/SGClock.h"
#include "platform/SGGLView.h"

using namespace sg;

namespace {

constexpr double kTargetSeconds = 1.0 / 60.0;

class PacedApplication : public SGApplication {
public:
    bool applicationDidFinishLaunching() override
    {
        SGDirector* director = SGDirector::sharedDirector();
        director->setOpenGLView(SGGLView::sharedOpenGLView());
        director->setDisplayStats(false);
        director->setAnimationInterval(kTargetSeconds);
        director->setProjection(kSGDirectorProjection2D);
        director->runWithScene(SGScene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

bool haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

void BM_FramePacing(benchmark::State& state)
{
    if (!haveDisplay()) {
        sgbench::skipForWant(state, "no display: run under xvfb-run");
        return;
    }
    const auto frames = static_cast<size_t>(state.range(0));
    std::vector<uint64_t> starts;
    starts.reserve(frames + 1);

    for (auto _ : state) {
        starts.clear();
        PacedApplication app;
        SGSetMessageBoxPresenter(nullptr);
        SGGLView* view = SGGLView::sharedOpenGLView();
        if (view == nullptr) {
            sgbench::skipForWant(state, "no GL window");
            return;
        }
        view->setFrameSize(640, 480);
        bool ending = false;
        app.setFrameHandler([&] {
            // The pass after the last measured frame is the purge that closes
            // the window, as a click on its close box would cause.
            if (!ending) {
                starts.push_back(SGClock::counter());
                if (starts.size() == frames + 1) {
                    SGDirector::sharedDirector()->end();
                    ending = true;
                }
            }
            SGDirector::sharedDirector()->mainLoop();
        });
        app.run();
    }

    // Intervals between consecutive frame starts.
    const double frequency = static_cast<double>(SGClock::frequency());
    std::vector<double> intervals;
    for (size_t i = 1; i < starts.size(); ++i) {
        intervals.push_back(static_cast<double>(starts[i] - starts[i - 1]) / frequency);
    }
    if (intervals.empty()) {
        state.SkipWithError("no frames ran");
        return;
    }
    double sum = 0.0;
    for (double v : intervals) {
        sum += v;
    }
    const double mean = sum / static_cast<double>(intervals.size());
    double squares = 0.0;
    double worst = 0.0;
    for (double v : intervals) {
        squares += (v - mean) * (v - mean);
        worst = std::max(worst, v);
    }
    const double spread = std::sqrt(squares / static_cast<double>(intervals.size()));
    state.counters["frames"] = static_cast<double>(intervals.size());
    state.counters["target_ms"] = kTargetSeconds * 1000.0;
    state.counters["mean_ms"] = mean * 1000.0;
    state.counters["mean_error_ms"] = (mean - kTargetSeconds) * 1000.0;
    state.counters["stddev_ms"] = spread * 1000.0;
    state.counters["max_ms"] = worst * 1000.0;
}

void frameCounts(benchmark::internal::Benchmark* b)
{
    b->Arg(60);
    const char* full = std::getenv("SG_BENCH_FULL");
    if (full != nullptr && std::strcmp(full, "1") == 0) {
        b->Arg(600);
    }
}

BENCHMARK(BM_FramePacing)->Apply(frameCounts)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
