#include "support/SGAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "director/SGLog.h"
#include "support/SGCrashPoint.h"

namespace sg {

namespace {

// Removes the temporary file unless it was renamed into place.
struct TempFile {
    std::string path;
    int fd = -1;
    bool keep = false;
    ~TempFile()
    {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!keep && !path.empty()) {
            SGCrashPoint::reach(path, SGCrashPoint::Step::Delete);
            ::unlink(path.c_str());
        }
    }
};

bool writeAll(int fd, const unsigned char* data, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool sgWriteFileAtomically(const std::string& path, const void* data, size_t length, int* systemError)
{
    int ignored = 0;
    int& error = systemError != nullptr ? *systemError : ignored;
    error = 0;
    // The reason is taken before the log line is written.
    const auto fail = [&error](const char* what, const std::string& name) {
        error = errno;
        SGLog("%s %s: %s", what, name.c_str(), std::strerror(error));
        return false;
    };
    if (path.empty() || (data == nullptr && length > 0)) {
        error = EINVAL;
        return false;
    }
    TempFile temp;
    std::vector<char> pattern(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
    temp.fd = ::mkstemp(pattern.data());
    if (temp.fd < 0) {
        return fail("cannot write", path);
    }
    temp.path = pattern.data();

    // Keep the permissions of the file being replaced; new files get the usual ones.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool written = ::fchmod(temp.fd, mode) == 0;
    if (written) {
        SGCrashPoint::reach(temp.path, SGCrashPoint::Step::Write);
        written = writeAll(temp.fd, static_cast<const unsigned char*>(data), length);
    }
    if (written) {
        SGCrashPoint::reach(temp.path, SGCrashPoint::Step::Sync);
        written = ::fsync(temp.fd) == 0;
    }
    if (!written) {
        return fail("cannot write", path);
    }
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0) {
        return fail("cannot write", path);
    }
    SGCrashPoint::reach(path, SGCrashPoint::Step::Rename);
    if (::rename(temp.path.c_str(), path.c_str()) != 0) {
        return fail("cannot replace", path);
    }
    temp.keep = true;
    return true;
}

bool sgIsAtomicWriteTemporary(const std::string& fileName)
{
    static constexpr char kMarker[] = ".tmp-";
    constexpr size_t kMarkerLength = sizeof kMarker - 1;
    constexpr size_t kRandomLength = 6;
    if (fileName.size() <= kMarkerLength + kRandomLength) {
        return false;
    }
    const size_t marker = fileName.size() - kRandomLength - kMarkerLength;
    if (fileName.compare(marker, kMarkerLength, kMarker) != 0) {
        return false;
    }
    for (size_t i = fileName.size() - kRandomLength; i < fileName.size(); ++i) {
        if (std::isalnum(static_cast<unsigned char>(fileName[i])) == 0) {
            return false;
        }
    }
    return true;
}

int sgRemoveStaleTemporaries(const std::string& folder)
{
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (!sgIsAtomicWriteTemporary(name) || !it->is_regular_file(kind)) {
            continue;
        }
        if (::unlink(it->path().c_str()) == 0) {
            SGLog("removed %s, left by an interrupted write", it->path().c_str());
            ++removed;
        }
    }
    return removed;
}

std::string sgKeepDamagedCopy(const std::string& path)
{
    auto copyName = [&](int n) { return path + (n == 1 ? std::string(".bad") : ".bad-" + std::to_string(n)); };
    std::string aside = copyName(kMaxDamagedCopies);
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        struct stat info {};
        if (::lstat(copyName(n).c_str(), &info) != 0 && errno == ENOENT) {
            aside = copyName(n);
            break;
        }
    }
    SGCrashPoint::reach(path, SGCrashPoint::Step::Rename);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        SGLog("cannot move %s aside to %s: %s", path.c_str(), aside.c_str(), std::strerror(errno));
        return "";
    }
    return aside;
}

}  // namespace sg
