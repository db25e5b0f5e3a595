// A benchmark program built on the benchmarks' own main, whose benchmarks do
// as their names say; the main's tests choose among them with
// --benchmark_filter.
#include <benchmark/benchmark.h>

#include "common/BenchWants.h"

namespace {

void runs(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(state.iterations());
    }
}

void wantsADisplay(benchmark::State& state) { sgbench::skipForWant(state, "no display: the probe asks for one"); }

void cannotRun(benchmark::State& state) { state.SkipWithError("the probe's fixture could not be made"); }

BENCHMARK(runs)->Iterations(1);
BENCHMARK(wantsADisplay);
BENCHMARK(cannotRun);

}  // namespace
