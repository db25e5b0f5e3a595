// The main of every test program. A program that ran no case at all (each
// one skipped, or none chosen) ends with ctest's skip status, so that a run
// which tested nothing is never read as passed. While the cases run, the one
// running is named in the file SG_TEST_CASE_FILE gives; the file goes when
// the cases are over, so one left behind names the case a program was in
// when it was stopped at its time limit or crashed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// SKIP_RETURN_CODE of the tests in tests/CMakeLists.txt.
constexpr int kNothingRan = 77;

class RunningCaseFile : public ::testing::EmptyTestEventListener {
public:
    explicit RunningCaseFile(std::string path) : m_path(std::move(path)) {}

    void OnTestStart(const ::testing::TestInfo& info) override
    {
        if (std::FILE* file = std::fopen(m_path.c_str(), "w")) {
            std::fprintf(file, "%s.%s\n", info.test_suite_name(), info.name());
            std::fclose(file);
        }
    }

    void OnTestProgramEnd(const ::testing::UnitTest&) override { std::remove(m_path.c_str()); }

private:
    std::string m_path;
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (const char* path = std::getenv("SG_TEST_CASE_FILE"); path != nullptr && path[0] != '\0') {
        ::testing::UnitTest::GetInstance()->listeners().Append(new RunningCaseFile(path));
    }
    const int failed = RUN_ALL_TESTS();
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (failed == 0 && unit.successful_test_count() == 0 && !GTEST_FLAG_GET(list_tests)) {
        std::printf("No case ran (%d skipped): this program tested nothing.\n", unit.skipped_test_count());
        return kNothingRan;
    }
    return failed;
}
