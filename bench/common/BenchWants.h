#pragma once

// A benchmark that cannot run for want of something a machine may lack (a
// display, a GL window, data the build generates) says so through
// skipForWant: the program's main (BenchMain.cpp) then tells such a skip from
// a benchmark that failed.

#include <benchmark/benchmark.h>

namespace sgbench {

// How many benchmarks of this program were skipped for a want.
inline int& wantsMet()
{
    static int met = 0;
    return met;
}

inline void skipForWant(benchmark::State& state, const char* what)
{
    ++wantsMet();
    state.SkipWithError(what);
}

}  // namespace sgbench
