#pragma once

// A fixed number of iterations, for counting instructions: with
// SG_BENCH_ITERATIONS=N a benchmark given this through Apply runs exactly N
// iterations, so that a run of ten less a run of one, under callgrind, is
// nine iterations without the set-up. Unset, the library picks as it times.

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace sgbench {

inline void iterationsFromEnvironment(benchmark::internal::Benchmark* benchmark)
{
    const char* text = std::getenv("SG_BENCH_ITERATIONS");
    if (text == nullptr) {
        return;
    }
    char* end = nullptr;
    const long long iterations = std::strtoll(text, &end, 10);
    if (end != text && *end == '\0' && iterations > 0) {
        benchmark->Iterations(iterations);
    }
}

}  // namespace sgbench
