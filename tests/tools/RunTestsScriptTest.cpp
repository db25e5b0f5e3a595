#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "ToolsTestSupport.h"
#include "support/SGTestPaths.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRunTests = fs::path(sgtest::sourceDir()) / ".." / "tools" / "run-tests.sh";

struct ScriptRun {
    int status = -1;
    std::string output;
};

// Runs the test runner on a build tree with three jobs, with the settings
// given before it, both streams collected. The runner starts no display of
// its own here.
ScriptRun runScript(const fs::path& build, const std::string& settings)
{
    const std::string command = "cd '" + (fs::path(sgtest::sourceDir()) / "..").string() +
                                "' && env SG_RUN_TESTS_UNDER_XVFB=1 " + settings + " bash '" + kRunTests.string() +
                                "' '" + build.string() + "' 3 2>&1";
    ScriptRun run;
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

// A build tree of ctest's own, made of shell commands: each a test's name
// and the ctest lines that declare it (the name is $name in them).
struct FakeTest {
    std::string name;
    std::string command;
    std::string properties;
};

fs::path fakeBuild(const std::string& folder, const std::vector<FakeTest>& tests)
{
    const fs::path build = sgtooltest::scratchFolder(folder);
    std::string lines;
    for (const FakeTest& test : tests) {
        lines += "add_test([=[" + test.name + "]=] \"sh\" \"-c\" [=[" + test.command + "]=] [=[" +
                 (build / "test-scratch" / (test.name + ".case")).string() + "]=])\n";
        if (!test.properties.empty()) {
            lines += "set_tests_properties([=[" + test.name + "]=] PROPERTIES " + test.properties + ")\n";
        }
    }
    sgtooltest::writeFile(build / "CTestTestfile.cmake", lines);
    return build;
}

// The case file a test program leaves when it ends inside a case ($0 is its
// path).
const char* kEndsInACase = "mkdir -p \"$(dirname \"$0\")\" && echo Suite.TheCaseItWasIn > \"$0\"; exit 3";

// Settings under which three programs fit in any machine's free memory.
const char* kFits = "SG_TEST_PROGRAM_MB=1";

struct ScriptCase {
    const char* name;
    std::vector<FakeTest> tests;
    std::string settings;
    int status;
    std::vector<std::string> said;     // each must appear in the output
    std::vector<std::string> notSaid;  // none may
};

TEST(RunTestsScriptTest, FailsARunThatTestedNothingNamesTheCaseAProgramEndedInAndFitsTheFreeMemory)
{
    const std::vector<ScriptCase> cases = {
        {"every program passes", {{"passes", "true", ""}}, kFits, 0, {"100% tests passed"}, {"run-tests:"}},
        {"a program that skipped every case fails the run",
         {{"passes", "true", ""}, {"skipper", "exit 77", "SKIP_RETURN_CODE 77"}},
         kFits,
         1,
         {"run-tests: tested nothing (every case skipped): skipper"},
         {}},
        {"one that may skip whatever the machine does not",
         {{"passes", "true", ""}, {"skipper", "exit 77", "SKIP_RETURN_CODE 77 LABELS may_skip"}},
         kFits,
         0,
         {"skipper (Skipped)"},
         {"tested nothing"}},
        {"a program that ended inside a case is named with the case",
         {{"passes", "true", ""}, {"ender", kEndsInACase, ""}},
         kFits,
         1,
         {"run-tests: ender ended in case Suite.TheCaseItWasIn", "failed: ender"},
         {"passes ended"}},
        {"more programs than the free memory holds run fewer side by side",
         {{"jobs", "test \"$JOBS\" = 1", ""}},
         "SG_TEST_PROGRAM_MB=100000000",
         0,
         {"run-tests: 1 side by side, not 3: ", "a test program takes up to 100000000 MB"},
         {}},
        {"as many as asked when the memory holds them",
         {{"jobs", "test \"$JOBS\" = 3", ""}},
         "SG_TEST_PROGRAM_MB=1",
         0,
         {"100% tests passed"},
         {"side by side"}},
    };
    int index = 0;
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path build = fakeBuild("run-tests-" + std::to_string(index++), c.tests);
        const ScriptRun run = runScript(build, c.settings);
        EXPECT_EQ(run.status, c.status) << run.output;
        for (const std::string& piece : c.said) {
            EXPECT_NE(run.output.find(piece), std::string::npos) << piece << " in:\n" << run.output;
        }
        for (const std::string& piece : c.notSaid) {
            EXPECT_EQ(run.output.find(piece), std::string::npos) << piece << " in:\n" << run.output;
        }
    }
}

}  // namespace
