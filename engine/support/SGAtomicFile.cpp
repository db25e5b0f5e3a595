/*
 * Both writers end in one routine that fills a temporary beside the target and renames it over the
 * target as the last step. An opened temporary belongs to a guard object, so a return or an
 * exception before that rename closes and deletes it. Failures travel as errno values, each read
 * before a later call can change it. The name pattern made when a temporary is opened is the one
 * the clean-up of stale files recognises, so the two must change together.
 */
#include "support/SGAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "director/SGLog.h"
#include "support/SGCrashPoint.h"

namespace sg {

namespace {

// Removes the temporary file unless it was renamed into place.
struct TempFile {
    const SGFileCalls& calls;
    std::string path;
    int fd = -1;
    bool keep = false;
    // Runs on every way out of the writer, exceptions from fill included. The path is set only
    // once an open succeeded, so a failed open deletes nothing.
    ~TempFile()
    {
        if (fd >= 0) {
            calls.close(fd);
        }
        if (!keep && !path.empty()) {
            SGCrashPoint::reach(path, SGCrashPoint::Step::Delete);
            calls.unlink(path.c_str());
        }
    }
};

// Makes "<path>.tmp-" and six letters or digits anew, never opening a file
// that stood there before (a stale one of another owner or mode included).
int openTemporary(const SGFileCalls& calls, const std::string& path, std::string* made)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One generator per thread, so writers on different threads share no random state and need no
    // lock.
    thread_local std::mt19937 draw{std::random_device{}()};
    // The array holds 62 characters and the closing zero, so sizeof is 63 and the last index that
    // may be drawn is 61.
    std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::string name = path + ".tmp-";
        for (int i = 0; i < 6; ++i) {
            name += kLetters[letter(draw)];
        }
        errno = 0;
        // Made private; its permissions are set once it is open.
        const int fd = calls.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *made = name;
            return fd;
        }
        // Only a name already taken is worth another draw; anything else, such as a missing
        // folder, would fail again. errno is left as it is for the caller to report.
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

// Repeats until all bytes are taken, since one write may accept only part: of 10 bytes with 4
// taken, the next call starts at offset 4 with 6 left.
int writeAll(const SGFileCalls& calls, int fd, const unsigned char* data, size_t length)
{
    while (length > 0) {
        errno = 0;
        const ssize_t n = calls.write(fd, data, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write that takes nothing counts as a failure, for otherwise the loop might never end;
        // EIO stands in when no errno was set.
        if (n <= 0) {
            return errno != 0 ? errno : EIO;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

bool sgWriteFileAtomically(const std::string& path, const void* data, size_t length, int* systemError)
{
    // Null data is refused only with a length above zero; null and zero together make an empty
    // file.
    if (data == nullptr && length > 0) {
        if (systemError != nullptr) {
            *systemError = EINVAL;
        }
        return false;
    }
    return sgWriteFileAtomically(
        path, [data, length](const SGFileWrite& write) { return length > 0 ? write(data, length) : 0; },
        SGAtomicWrite{}, systemError);
}

bool sgWriteFileAtomically(const std::string& path, const std::function<int(const SGFileWrite& write)>& fill,
                           const SGAtomicWrite& how, int* systemError)
{
    int ignored = 0;
    int& error = systemError != nullptr ? *systemError : ignored;
    error = 0;
    const auto fail = [&error](int why, const char* what, const std::string& name) {
        error = why;
        SGLog("%s %s: %s", what, name.c_str(), sgSystemReason(why).c_str());
        return false;
    };
    if (path.empty() || !fill) {
        error = EINVAL;
        return false;
    }
    const SGFileCalls& calls = how.calls;
    // Declared before the open so that each return below cleans up. It keeps a reference to the
    // calls, which how must outlive.
    TempFile temp{calls};
    temp.fd = openTemporary(calls, path, &temp.path);
    if (temp.fd < 0) {
        return fail(errno, "cannot write", path);
    }

    // The permissions of the file being replaced, else those asked for a new
    // one: as far as the file system keeps them, for it was made private. A
    // link at the name is no file of the game's: none are taken from where
    // it leads.
    struct stat old {};
    // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644.
    const mode_t mode =
        ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : how.newFileMode;
    // Set through the descriptor because the mode given to open is narrowed by the process's
    // umask, while fchmod's is not.
    calls.fchmod(temp.fd, mode);
    SGCrashPoint::reach(temp.path, SGCrashPoint::Step::Write);
    const int fd = temp.fd;
    int failed = fill([&calls, fd](const void* bytes, size_t length) {
        return writeAll(calls, fd, static_cast<const unsigned char*>(bytes), length);
    });
    // The flush must come before the rename, or a crash could leave the final name on contents
    // that never reached the disk.
    if (failed == 0) {
        SGCrashPoint::reach(temp.path, SGCrashPoint::Step::Sync);
        errno = 0;
        failed = calls.fsync(fd) == 0 ? 0 : (errno != 0 ? errno : EIO);
    }
    if (failed != 0) {
        return fail(failed, "cannot write", path);
    }
    // Given up before the close, whatever that returns: a second close by the guard could hit a
    // descriptor another thread has just been handed.
    temp.fd = -1;
    errno = 0;
    if (calls.close(fd) != 0) {
        return fail(errno, "cannot write", path);
    }
    SGCrashPoint::reach(path, SGCrashPoint::Step::Rename);
    errno = 0;
    if (calls.rename(temp.path.c_str(), path.c_str()) != 0) {
        return fail(errno, "cannot replace", path);
    }
    // From here the temporary's name no longer exists, so the guard must not try to delete it.
    temp.keep = true;
    return true;
}

std::string sgSystemReason(int error) { return error != 0 ? std::strerror(error) : "the reason is unknown"; }

bool sgIsAtomicWriteTemporary(const std::string& fileName)
{
    static constexpr char kMarker[] = ".tmp-";
    constexpr size_t kMarkerLength = sizeof kMarker - 1;
    constexpr size_t kRandomLength = 6;
    // Something must stand before the marker: ".tmp-Ab3xY9" alone has 11 characters and is
    // refused, while "a.tmp-Ab3xY9" has 12 and its marker is found at index 1.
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
    // The error-code forms keep a missing or unreadable folder from throwing; the loop just ends,
    // with the count so far.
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

std::string sgKeepDamagedCopy(const std::string& path, std::string* why)
{
    auto copyName = [&](int n) { return path + (n == 1 ? std::string(".bad") : ".bad-" + std::to_string(n)); };
    SGCrashPoint::reach(path, SGCrashPoint::Step::Rename);
    for (int n = 1; n <= kMostDamagedCopyNames; ++n) {
        const std::string aside = copyName(n);
        // Never over a copy kept before (an earlier damaged file, a folder, a
        // link): the system refuses the name if anything took it meanwhile.
        // A file system that cannot say so is asked first.
        int moved = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && errno == EINVAL) {
            struct stat info {};
            // lstat also sees a link that leads nowhere, so such a name counts as taken and the
            // next number is tried.
            if (::lstat(aside.c_str(), &info) == 0) {
                errno = EEXIST;
            } else {
                moved = ::rename(path.c_str(), aside.c_str());
            }
        }
        if (moved == 0) {
            return aside;
        }
        // Only a taken name moves on to the next number; another failure, such as a missing
        // source, would repeat for each.
        if (errno != EEXIST) {
            break;
        }
    }
    // Copied before logging, which may change errno.
    const std::string reason = std::strerror(errno);
    SGLog("cannot move %s aside: %s", path.c_str(), reason.c_str());
    if (why != nullptr) {
        *why = reason;
    }
    return "";
}

}  // namespace sg
