/*
 * Runs the crash reporter through real crashes and checks what it leaves behind. The crash tests
 * fork a child that installs the reporter and then faults, throws or ends normally, while the
 * parent waits and judges the wait status and the report's text. The per-test folder is the one
 * channel for reports between the two processes, since nothing the child changes in memory comes
 * back. The remaining tests stay in the test process: one makes the install fail, and the others
 * fill the folder by hand and upload from it to a loopback listener.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "services/KVCrashReporter.h"
#include "app/KVProgramEntry.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "support/SGFileUtils.h"

#include "LoopbackListener.h"

namespace fs = std::filesystem;

namespace {

class CrashReporterTest : public ::testing::Test {
protected:
    // The folder is cleared but not created, so a crash test finds what its own child's install
    // made, and the upload tests must create it first.
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "crash-" + info->name();
        fs::remove_all(m_folder);
    }

    // Runs the body in a child process with the reporter installed; the
    // child's wait status.
    int inChild(const std::function<void()>& body)
    {
        // Output still buffered at the fork would be copied into the child and could come out
        // twice.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            // The child's own report of the abort is all that is wanted:
            // its sanitizer summaries and standard error stay quiet.
            std::freopen((m_folder + ".stderr").c_str(), "w", stderr);
            // Exit code 3 keeps a failed install apart from a body that returned (0) and from a
            // death by signal; on Linux the raw status printed by the assertions is then 768 (3 <<
            // 8).
            if (!KVCrashReporter::install("Velmorrans 2", "v3.1.79", m_folder)) {
                ::_exit(3);
            }
            // A body that returns must end in _exit: the child is a copy of the test runner and
            // would otherwise go on to run the remaining tests itself.
            body();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    // An expectation is used because a fatal assertion can't stand in a function that returns a
    // string. With no report the path stays empty, the open fails and the text is empty, so the
    // caller's searches fail too.
    std::string onlyReport()
    {
        std::string found;
        int count = 0;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            found = entry.path().string();
            ++count;
        }
        EXPECT_EQ(count, 1);
        std::ifstream in(found);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Each child reopens this file with "w", so after several children it holds the last one's
    // output.
    std::string childStderr()
    {
        std::ifstream in(m_folder + ".stderr");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Kept without a trailing slash, so that adding ".stderr" or ".outside" names a file beside
    // the folder, where it is neither counted as a report nor cleared with the folder.
    std::string m_folder;
};

TEST_F(CrashReporterTest, AbortWritesTheReport)
{
    const int status = inChild([] {
        KVCrashReporter::addProperty("ERROR_CODE", "first");
        // Setting a key again replaces its value: "first" must not appear anywhere in the report.
        KVCrashReporter::addProperty("ERROR_CODE", "SQLITE_CORRUPT");
        KVCrashReporter::addProperty("ERROR_MESSAGE", "database disk image is malformed");
        std::abort();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    const std::string report = onlyReport();
    EXPECT_NE(report.find("Application: Velmorrans 2\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Version: v3.1.79\n"), std::string::npos);
    EXPECT_NE(report.find("Property ERROR_CODE: SQLITE_CORRUPT\n"), std::string::npos);
    EXPECT_EQ(report.find("first"), std::string::npos);
    EXPECT_NE(report.find("Property ERROR_MESSAGE: database disk image is malformed\n"), std::string::npos);
    EXPECT_NE(report.find("Signal: 6\n"), std::string::npos);
    // The heading takes 11 characters, so a size above its position plus 20 means at least 10
    // characters of frames after it.
    const size_t backtrace = report.find("Backtrace:\n");
    ASSERT_NE(backtrace, std::string::npos);
    EXPECT_GT(report.size(), backtrace + 20) << "frames follow";
}

// Recurses until the stack runs out; the flag keeps the compiler from
// seeing an endless recursion.
volatile bool g_keepRecursing = true;

// The addition after the recursive call keeps it from being a tail call that could become a loop,
// and the volatile array makes each level use at least 512 bytes. A stack of 8 MiB, for example,
// is gone before depth 16384.
int exhaustStack(int depth)
{
    volatile char frame[512];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    if (!g_keepRecursing) {
        return frame[0];
    }
    return exhaustStack(depth + 1) + frame[depth % sizeof frame];
}

// A stack overflow leaves no stack for the handler: it runs on its own and
// writes the report like any other fault.
TEST_F(CrashReporterTest, StackOverflowWritesTheReport)
{
    const int status = inChild([] {
        KVCrashReporter::addProperty("ERROR_CODE", "deep");
        std::printf("%d\n", exhaustStack(0));
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string report = onlyReport();
    EXPECT_NE(report.find("Application: Velmorrans 2\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Property ERROR_CODE: deep\n"), std::string::npos);
    EXPECT_NE(report.find("Signal: 11\n"), std::string::npos);
    const size_t backtrace = report.find("Backtrace:\n");
    ASSERT_NE(backtrace, std::string::npos);
    EXPECT_GT(report.size(), backtrace + 20) << "frames follow";
}

// The cases depend on the order in which handlers are tried: a runtime_error is also a
// std::exception and must get the narrower code, a logic_error falls through to the general one,
// and an int matches neither.
TEST_F(CrashReporterTest, EscapedExceptionsAreReportedInOrder)
{
    struct Case {
        const char* name;
        std::function<void()> thrower;
        const char* code;     // null: the unknown-exception property
        const char* message;
    };
    const Case cases[] = {
        {"database", [] { throw CppSQLite3Exception(1, "no such table: Option"); }, "SQLITE_ERROR",
         "no such table: Option"},
        {"runtime", [] { throw std::runtime_error("bad key"); }, "Runtime Error", "bad key"},
        {"standard", [] { throw std::logic_error("broken"); }, "std::Exception", "broken"},
        {"anything", [] { throw 42; }, nullptr, "fatal error thrown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test's folder, and a report left by the case before could be counted
        // with the new one.
        fs::remove_all(m_folder);
        const int status = inChild([&] { runGuarded([&] {
            c.thrower();
            return 0;
        }); });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGABRT);
        const std::string report = onlyReport();
        if (c.code != nullptr) {
            EXPECT_NE(report.find(std::string("Property ERROR_CODE: ") + c.code + "\n"), std::string::npos) << report;
            const size_t line = report.find("Property ERROR_MESSAGE: ");
            ASSERT_NE(line, std::string::npos);
            // The search is cut to the property's own line, so the message can't be matched
            // elsewhere in the report, though other text may stand beside it on that line.
            EXPECT_NE(report.substr(line, report.find('\n', line) - line).find(c.message), std::string::npos);
        } else {
            EXPECT_NE(report.find(std::string("Property UNKNOWN_EXCEPTION: ") + c.message), std::string::npos);
        }
        EXPECT_NE(childStderr().find(c.message), std::string::npos) << "the message reaches standard error";
    }
}

TEST_F(CrashReporterTest, AnOrdinaryEndWritesNothing)
{
    const int status = inChild([] { KVCrashReporter::uninstall(); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // is_empty throws on a missing folder, so this also needs the install to have created it.
    EXPECT_TRUE(fs::is_empty(m_folder));
}

TEST_F(CrashReporterTest, InstallFailsWhereNoFolderCanBeMade)
{
    fs::create_directories(fs::path(m_folder).parent_path());
    // With a plain file at this path, no folder can be made beneath it. The temporary stream
    // closes at the end of the statement, so the file is in place before the install.
    std::ofstream(m_folder) << "a file where the folder should be";
    EXPECT_FALSE(KVCrashReporter::install("Velmorrans 2", "v3.1.79", m_folder + "/reports"));
    EXPECT_FALSE(KVCrashReporter::lastError().empty());
    EXPECT_FALSE(KVCrashReporter::isInstalled());
    fs::remove(m_folder);
}

TEST_F(CrashReporterTest, ReportsOfEarlierRunsGoOnlyToAConfiguredCollector)
{
    fs::create_directories(m_folder);
    std::ofstream(m_folder + "/crash-1-2.txt") << "Application: Velmorrans 2\nSignal: 11\n";
    std::ofstream(m_folder + "/notes.txt") << "not a report";
    // Nobody listens here: the report stays for a later run.
    EXPECT_EQ(KVCrashReporter::uploadPendingReports(m_folder, apptest::refusedAddress("/crashrpt/rep.php")), 0);
    EXPECT_TRUE(fs::exists(m_folder + "/crash-1-2.txt"));

    apptest::LoopbackListener listener;
    EXPECT_EQ(KVCrashReporter::uploadPendingReports(m_folder, listener.address("/crashrpt/rep.php")), 1);
    const std::string& request = listener.request();
    // rfind with position 0 can match only at the start, so the request must begin with this line.
    EXPECT_EQ(request.rfind("POST /crashrpt/rep.php HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("Signal: 11"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_folder + "/crash-1-2.txt")) << "a delivered report is removed";
    EXPECT_TRUE(fs::exists(m_folder + "/notes.txt"));
}

// A link named as a report is not followed: the file it leads to, outside
// the folder, is neither sent nor removed (it was sent as a report).
TEST_F(CrashReporterTest, ALinkNamedAsAReportIsNotSent)
{
    fs::create_directories(m_folder);
    const std::string outside = m_folder + ".outside";
    std::ofstream(outside) << "Application: Velmorrans 2\nSignal: 4 from outside\n";
    fs::create_symlink(outside, m_folder + "/crash-3-3.txt");

    apptest::LoopbackListener listener;
    EXPECT_EQ(KVCrashReporter::uploadPendingReports(m_folder, listener.address("/crashrpt/rep.php")), 0);
    listener.stop();
    // The count of 0 tells only that no delivery was recorded; the empty request shows that no
    // bytes arrived.
    EXPECT_EQ(listener.request(), "");
    EXPECT_TRUE(fs::is_symlink(m_folder + "/crash-3-3.txt"));
    EXPECT_TRUE(fs::exists(outside));
    fs::remove(outside);
}

// Pending reports are read into memory whole: one larger than any report of
// ours is skipped and kept, and the others still go.
TEST_F(CrashReporterTest, OversizedPendingReportsAreKeptUnsent)
{
    fs::create_directories(m_folder);
    // One byte over the limit, the smallest size that must be skipped.
    std::ofstream(m_folder + "/crash-1-1.txt") << std::string(KVCrashReporter::kMaxReportBytes + 1, 'x');
    std::ofstream(m_folder + "/crash-2-2.txt") << "Application: Velmorrans 2\nSignal: 6\n";

    apptest::LoopbackListener listener;
    EXPECT_EQ(KVCrashReporter::uploadPendingReports(m_folder, listener.address("/crashrpt/rep.php")), 1);
    EXPECT_NE(listener.request().find("Signal: 6"), std::string::npos);
    EXPECT_EQ(listener.request().find("xxxx"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_folder + "/crash-2-2.txt"));
    // The unchanged size shows the large report was neither removed nor cut down to fit.
    EXPECT_EQ(fs::file_size(m_folder + "/crash-1-1.txt"), KVCrashReporter::kMaxReportBytes + 1);
}

}  // namespace
