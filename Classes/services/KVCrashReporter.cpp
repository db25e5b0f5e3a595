#include "services/KVCrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "services/KVAppConfig.h"
#include "services/KVHttpClient.h"
#include "support/SGSmallFile.h"

namespace {

constexpr int kSignals[] = {SIGABRT, SIGSEGV, SIGILL, SIGFPE, SIGBUS};
constexpr size_t kHeaderSize = 8192;
constexpr size_t kPathSize = 4096;
// The handler's own stack: a stack overflow leaves no room on the thread's
// stack to run it. Large enough for backtrace() and, in sanitized builds,
// their bigger frames.
constexpr size_t kHandlerStackSize = 256 * 1024;

// Everything the handler writes is prepared beforehand: a signal handler may
// not allocate.
char s_header[kHeaderSize];
size_t s_headerLength = 0;
char s_path[kPathSize];
alignas(16) char s_handlerStack[kHandlerStackSize];
bool s_installed = false;
struct sigaction s_previous[sizeof kSignals / sizeof kSignals[0]];
std::string s_lastError;
std::string s_appName;
std::string s_version;
std::pair<std::string, std::string> s_properties[KVCrashReporter::kMaxProperties];
int s_propertyCount = 0;

void writeAll(int fd, const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

void rebuildHeader()
{
    std::ostringstream out;
    out << "Application: " << s_appName << "\n";
    out << "Version: " << s_version << "\n";
    for (int i = 0; i < s_propertyCount; ++i) {
        out << "Property " << s_properties[i].first << ": " << s_properties[i].second << "\n";
    }
    const std::string text = out.str();
    s_headerLength = std::min(text.size(), kHeaderSize);
    std::memcpy(s_header, text.data(), s_headerLength);
}

void onFatalSignal(int signal)
{
    // Made anew: never through a link or over a file put at the report's name.
    const int fd = ::open(s_path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
        writeAll(fd, s_header, s_headerLength);
        char line[64];
        // snprintf with an integer only: no allocation on glibc.
        std::snprintf(line, sizeof line, "Signal: %d\nBacktrace:\n", signal);
        writeText(fd, line);
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // The default action follows: the process ends as it would have.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The reports' folder, made when missing. Nothing else at its name is used,
// a link to a folder elsewhere neither: the reports would be written there.
// The reason, naming the folder and what stands there, when it cannot be.
std::string refuseReportFolder(const std::string& folder)
{
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 && errno == ENOENT) {
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            return "The crash report folder " + folder + " cannot be made (" + std::strerror(errno) +
                   "): make the folder that holds it one you may write to, and start the game again.";
        }
    }
    if (::lstat(folder.c_str(), &info) != 0) {
        return "The crash report folder " + folder + " cannot be looked at (" + std::strerror(errno) +
               "): make it one you may read, and start the game again.";
    }
    if (!S_ISDIR(info.st_mode)) {
        const std::string standing = sg::sgKindOfFile(info.st_mode & S_IFMT);
        return "The crash report folder " + folder + " is " + (standing.empty() ? "a file" : standing) +
               ", put where the game keeps a folder of its own: take it away and start the game again.";
    }
    return "";
}

}  // namespace

bool KVCrashReporter::install(const std::string& appName, const std::string& version, const std::string& folder)
{
    if (std::string refused = refuseReportFolder(folder); !refused.empty()) {
        s_lastError = std::move(refused);
        return false;
    }
    s_appName = appName;
    s_version = version;
    s_propertyCount = 0;
    rebuildHeader();
    const std::string path = (std::filesystem::path(folder) /
                              ("crash-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(::getpid()) +
                               ".txt"))
                                 .string();
    if (path.size() >= kPathSize) {
        s_lastError = "The crash report folder " + folder + " has too long a path for its reports (" +
                      std::to_string(path.size() + 1) + " bytes, where the game keeps room for " +
                      std::to_string(kPathSize) +
                      "): name a folder of a shorter path in the SG_WRITABLE_DIR setting of the environment, and "
                      "start the game again.";
        return false;
    }
    std::memcpy(s_path, path.c_str(), path.size() + 1);

    // Loaded now: the first backtrace call may allocate.
    void* warmUp[1];
    ::backtrace(warmUp, 1);

    // The main thread's alternate stack; faults of other threads that overflow
    // their own stack end without a report.
    stack_t alternate {};
    alternate.ss_sp = s_handlerStack;
    alternate.ss_size = sizeof s_handlerStack;
    if (sigaltstack(&alternate, nullptr) != 0) {
        s_lastError = std::string("The crash reporter cannot set its handler's stack (") + std::strerror(errno) +
                      "), so no crash could be reported in the crash report folder " + folder +
                      ": start the game again, and if this comes again, send these words to the game's makers.";
        return false;
    }

    struct sigaction action {};
    action.sa_handler = &onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        sigaction(kSignals[i], &action, &s_previous[i]);
    }
    s_installed = true;

    const std::string& endpoint = KVAppConfig::shared().crashReportEndpoint;
    if (KVAppConfig::isWebAddress(endpoint)) {
        uploadPendingReports(folder, endpoint);
    }
    return true;
}

bool KVCrashReporter::isInstalled() { return s_installed; }

const std::string& KVCrashReporter::lastError() { return s_lastError; }

void KVCrashReporter::addProperty(const std::string& name, const std::string& value)
{
    const std::string shortName = name.substr(0, 255);
    const std::string shortValue = value.substr(0, 255);
    for (int i = 0; i < s_propertyCount; ++i) {
        if (s_properties[i].first == shortName) {
            s_properties[i].second = shortValue;
            rebuildHeader();
            return;
        }
    }
    if (s_propertyCount < kMaxProperties) {
        s_properties[s_propertyCount++] = {shortName, shortValue};
        rebuildHeader();
    }
}

void KVCrashReporter::uninstall()
{
    if (!s_installed) {
        return;
    }
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        sigaction(kSignals[i], &s_previous[i], nullptr);
    }
    s_installed = false;
}

std::string KVCrashReporter::reportPath() { return s_path; }

int KVCrashReporter::uploadPendingReports(const std::string& folder, const std::string& endpoint)
{
    int sent = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // A link is not followed: it would send a file from outside the folder.
        std::error_code kind;
        if (!entry.is_regular_file(kind) || entry.is_symlink(kind) || name.rfind("crash-", 0) != 0 ||
            entry.path().string() == s_path) {
            continue;
        }
        // No report of ours is that large: a larger file stays for someone to
        // look at, and is neither read into memory nor sent.
        std::string text;
        if (sg::sgReadSmallFile(entry.path().string(), kMaxReportBytes, text) != sg::SGSmallFileRead::Read) {
            continue;
        }
        const KVHttpResult result = httpPostForm(endpoint, text, 5000, 15000);
        if (result == KVHttpResult::Sent) {
            std::filesystem::remove(entry.path(), error);
            ++sent;
        } else if (result == KVHttpResult::Ended) {
            // The rest stay for the next start.
            break;
        }
    }
    return sent;
}
