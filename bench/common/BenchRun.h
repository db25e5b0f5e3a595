#pragma once

// How a benchmark program runs its benchmarks, so that a test run can tell
// what they did: status 0 when each one ran; 1 when one could not run for any
// reason but a want (BenchWants.h), or for a want in a run that promised
// everything (SG_TESTS_SKIP_NOTHING, set by tools/run-tests.sh); 77, ctest's
// skip, when none ran (skipped for wants, or none chosen).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchWants.h"

namespace sgbench {

// Shows the runs as the default display does and counts them.
class CountingReporter : public benchmark::BenchmarkReporter {
public:
    explicit CountingReporter(benchmark::BenchmarkReporter* shown) : m_shown(shown) {}

    bool ReportContext(const Context& context) override { return m_shown->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                ++errors;
            } else if (run.run_type == Run::RT_Iteration) {
                ++ran;
            }
        }
        m_shown->ReportRuns(runs);
    }

    void Finalize() override { m_shown->Finalize(); }

    int ran = 0;
    int errors = 0;

private:
    benchmark::BenchmarkReporter* m_shown;
};

// Runs the benchmarks the command line chose; gives the program's status.
inline int runBenchmarks(int& argc, char** argv)
{
    constexpr int kNothingRan = 77;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    CountingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const int wants = wantsMet();
    if (reporter.errors > wants) {
        std::fprintf(stderr, "%d benchmark(s) could not run (see the errors above)\n", reporter.errors - wants);
        return 1;
    }
    const char* promised = std::getenv("SG_TESTS_SKIP_NOTHING");
    if (wants > 0 && promised != nullptr && promised[0] != '\0' && promised[0] != '0') {
        std::fprintf(stderr, "%d benchmark(s) skipped for a want, in a run that promised everything "
                             "(SG_TESTS_SKIP_NOTHING)\n", wants);
        return 1;
    }
    if (reporter.ran == 0) {
        std::printf("No benchmark ran (%d skipped for a want): this program measured nothing.\n", wants);
        return kNothingRan;
    }
    return 0;
}

}  // namespace sgbench
