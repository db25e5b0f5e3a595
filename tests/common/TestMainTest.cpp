#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

const char* testMainProbe();
const char* benchMainProbe();

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs a probe with the arguments, in a run that promised everything or
// not, both streams collected; the running case is named in caseFile.
ProgramRun runProbe(const char* program, const std::string& arguments, bool promised, const fs::path& caseFile)
{
    const std::string command = std::string("env -u GTEST_FILTER -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX ") +
                                "SG_TESTS_SKIP_NOTHING=" + (promised ? "1" : "0") + " SG_TEST_CASE_FILE='" +
                                caseFile.string() + "' '" + program + "' " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

fs::path scratchFolder(const std::string& name)
{
    const char* scratch = std::getenv("SG_TEST_SCRATCH");
    fs::path folder = (scratch != nullptr && *scratch != '\0' ? fs::path(scratch) : fs::temp_directory_path()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct MainCase {
    const char* chosen;  // the filter
    bool promised;       // SG_TESTS_SKIP_NOTHING
    int status;
    std::string said;      // in the output, when not empty
    std::string caseLeft;  // the case file's line, empty when none is left
};

// ctest reads 77 as skipped: only a program that ran no case ends with it.
// A case that wants what the run promised ends the program, naming itself,
// and a program that ends inside a case leaves that case named.
TEST(TestMainTest, EndsWithTheSkipStatusOnlyWhenNoCaseRanAndLeavesTheCaseItEndedIn)
{
    const std::vector<MainCase> cases = {
        {"Probe.Passes", false, 0, "", ""},
        {"Probe.Skips", false, 77, "No case ran (1 skipped): this program tested nothing.", ""},
        {"Probe.Skips:Probe.Passes", false, 0, "", ""},
        {"Probe.Skips:Probe.Fails", false, 1, "", ""},
        {"No.SuchCase", false, 77, "No case ran (0 skipped)", ""},
        {"Probe.WantsADisplay", false, 77, "no display: the probe asks for one", ""},
        {"Probe.Passes:Probe.WantsADisplay", true, 1,
         "Probe.WantsADisplay: no display: the probe asks for one, in a run that promised it",
         "Probe.WantsADisplay\n"},
        {"Probe.Passes:Probe.EndsMidCase", false, 3, "", "Probe.EndsMidCase\n"},
    };
    const fs::path folder = scratchFolder("test-main");
    for (const MainCase& c : cases) {
        SCOPED_TRACE(c.chosen);
        const fs::path caseFile = folder / "probe.case";
        fs::remove(caseFile);
        const ProgramRun run =
            runProbe(testMainProbe(), std::string("--gtest_filter=") + c.chosen, c.promised, caseFile);
        EXPECT_EQ(run.status, c.status) << run.output;
        if (!c.said.empty()) {
            EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        }
        if (c.caseLeft.empty()) {
            EXPECT_FALSE(fs::exists(caseFile)) << fileText(caseFile);
        } else {
            EXPECT_EQ(fileText(caseFile), c.caseLeft);
        }
    }
}

struct BenchCase {
    const char* chosen;  // the filter
    bool promised;       // SG_TESTS_SKIP_NOTHING
    int status;
    std::string said;  // in the output, when not empty
};

// A benchmark skipped for a want is a skip, unless the run promised it; one
// that could not run for another reason fails the program.
TEST(TestMainTest, BenchmarksSkippedForAWantEndWithTheSkipStatusAndOthersThatCouldNotRunFail)
{
    if (benchMainProbe() == nullptr) {
        GTEST_SKIP() << "this tree builds no benchmarks";
    }
    const std::vector<BenchCase> cases = {
        {"^runs", false, 0, "runs/iterations:1"},
        {"^wantsADisplay", false, 77, "No benchmark ran (1 skipped for a want): this program measured nothing."},
        {"^wantsADisplay", true, 1, "1 benchmark(s) skipped for a want, in a run that promised everything"},
        {"^(runs|wantsADisplay)", false, 0, "runs/iterations:1"},
        {"^noSuchBenchmark", false, 77, "No benchmark ran (0 skipped for a want)"},
        {"^cannotRun", false, 1, "1 benchmark(s) could not run"},
        {"^(runs|wantsADisplay|cannotRun)", false, 1, "1 benchmark(s) could not run"},
    };
    const fs::path folder = scratchFolder("bench-main");
    for (const BenchCase& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + (c.promised ? ", promised" : ""));
        const ProgramRun run = runProbe(benchMainProbe(), std::string("--benchmark_filter='") + c.chosen + "'",
                                        c.promised, folder / "unused.case");
        EXPECT_EQ(run.status, c.status) << run.output;
        if (!c.said.empty()) {
            EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        }
    }
}

}  // namespace
