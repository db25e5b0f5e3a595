#pragma once

// Failures of the system calls under SQLite's files, made on demand: the
// tests run as root, where no permission bit stops a read, and a full disk
// cannot be had without mounting one. SQLite's own file layer lets its open
// and write calls be replaced, and the engine's own file writes their sync
// and rename; only the files the fault picks fail, every other file works
// as before. One fault at a time; the destructor puts the real calls back.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <sqlite3.h>

#include "support/SGAtomicFile.h"
#include "support/SGFileCalls.h"

namespace sgtest {

class FileFault {
public:
    // Opens checked against the file's owner permission bits, as they are
    // for a user who is not root: no read bit, no read; no write bit, no
    // write. (Root may open anything, and the tests run as root.)
    static FileFault permissionsAsAUser() { return FileFault(true, "", 0); }
    // Writes to a file whose path ends in writeSuffix fail with errno
    // writeError (ENOSPC: the disk is full) while the fault is armed.
    static FileFault failingWrites(std::string writeSuffix, int writeError = ENOSPC)
    {
        return FileFault(false, std::move(writeSuffix), writeError);
    }
    // Writes to a file whose path ends in fileSuffix and to its rollback
    // journal fail as on a full disk while the fault is armed: whichever of
    // the two a write needs more room in.
    static FileFault fullDisk(std::string fileSuffix)
    {
        FileFault fault(false, std::move(fileSuffix), ENOSPC);
        state().withJournal = true;
        return fault;
    }

    // Opens of a file whose path ends in openSuffix fail with errno
    // openError (ENFILE: the system's table of open files is full) while the
    // fault is armed.
    static FileFault failingOpens(std::string openSuffix, int openError)
    {
        FileFault fault(false, "", 0);
        state().openSuffix = std::move(openSuffix);
        state().openError = openError;
        return fault;
    }

    // The calls a fault of `failing` refuses: an open or a write as SQLite's
    // file layer makes it (a slot's copy is written so too), a sync or a
    // rename as the engine's file writes make it.
    enum class Call { Open, Write, Sync, Rename };
    // The call fails with errno error for the files picked takes (by their
    // full path; a rename by the file it renames) while the fault is armed.
    static FileFault failing(Call call, std::function<bool(const std::string&)> picked, int error)
    {
        FileFault fault(false, "", 0);
        State& s = state();
        s.pickedCall = call;
        s.picked = std::move(picked);
        s.pickedError = error;
        return fault;
    }
    // Picks the temporary files an atomic write of a file whose path ends in
    // pathEnd makes on its way ("<path>.tmp-" and six letters or digits).
    static std::function<bool(const std::string&)> temporaryOf(std::string pathEnd)
    {
        return [pathEnd = std::move(pathEnd)](const std::string& path) {
            constexpr size_t kMarker = sizeof ".tmp-XXXXXX" - 1;
            const size_t slash = path.rfind('/');
            return path.size() > kMarker &&
                   sg::sgIsAtomicWriteTemporary(path.substr(slash == std::string::npos ? 0 : slash + 1)) &&
                   endsWith(path.substr(0, path.size() - kMarker).c_str(), pathEnd);
        };
    }

    // The folder as its owner sees it once its write bit is taken away: no
    // file can be made in it or removed from it (EACCES), and asked whether
    // it may be written it says no; files already open there are written
    // as before.
    static FileFault readOnlyFolder(std::string folder)
    {
        FileFault fault(false, "", 0);
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        state().readOnlyFolder = std::move(folder);
        return fault;
    }

    // Once SQLite has read a file whose path ends in fileSuffix past its
    // first page and closed it, `then` runs, once: what another program may
    // do to the file between SQLite's read and the next reader's. (Every open
    // reads the header on page 1, and a keyed open follows a plain one: only
    // a read of the contents counts.)
    static FileFault afterReadAndClose(std::string fileSuffix, std::function<void()> then)
    {
        FileFault fault(false, "", 0);
        state().closedSuffix = std::move(fileSuffix);
        state().afterClose = std::move(then);
        return fault;
    }

    // The opens and the writes of the files `counted` takes (by their full
    // path), counted from the first: the Nth open fails with the errno
    // given as SQLite's open meets it (its second try, read-only, of the
    // same file fails as well, but where the error is a write refused by
    // permission, EACCES: a file that takes no writes is still read), and
    // the Nth write fails with its own. A count of 0 refuses none; each
    // refuses once, and every other call goes through.
    struct NthCall {
        int at = 0;
        int error = 0;
    };
    static FileFault nthCall(std::function<bool(const std::string&)> counted, NthCall open, NthCall write)
    {
        FileFault fault(false, "", 0);
        State& s = state();
        s.counted = std::move(counted);
        s.openAt = open.at;
        s.openAtError = open.error;
        s.writeAt = write.at;
        s.writeAtError = write.error;
        return fault;
    }
    // The counts of nthCall so far: the opens and the writes of the files
    // counted, and the file of the call refused (empty for none yet).
    int opens() const { return state().opens; }
    int writes() const { return state().writes; }
    std::string refusedFile() const { return state().refusedFile; }
    int refusedAt() const { return state().refusedAt; }
    // The Nth open or write counted from now on is refused instead (0: none).
    void refuseOpenFromNow(int n) { state().openAt = n > 0 ? state().opens + n : 0; }
    void refuseWriteFromNow(int n) { state().writeAt = n > 0 ? state().writes + n : 0; }

    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;
    FileFault(FileFault&& other) noexcept : m_installed(other.m_installed) { other.m_installed = false; }

    ~FileFault()
    {
        if (!m_installed) {
            return;
        }
        // Every call back to the one found in force (the game's file layer
        // may have put its own over the system's).
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        const State& s = state();
        const std::pair<const char*, sqlite3_syscall_ptr> found[] = {
            {"open", s.open},       {"close", s.close},   {"pread", s.pread},
            {"pread64", s.pread64}, {"unlink", s.unlink}, {"access", s.access},
            {"write", s.write},     {"pwrite", s.pwrite}, {"pwrite64", s.pwrite64},
        };
        for (const auto& [name, call] : found) {
            if (call != nullptr) {
                vfs->xSetSystemCall(vfs, name, call);
            }
        }
        sg::SGFileCalls::inForce() = state().engineCalls;
        state() = State{};
    }

    // Writes fail only while armed (from the start: armed).
    void arm(bool armed) { state().writesArmed = armed; }
    // How many calls the fault refused.
    int refused() const { return state().refused; }

private:
    struct State {
        bool ownerBits = false;
        std::string writeSuffix;
        bool withJournal = false;
        int writeError = 0;
        bool writesArmed = true;
        int refused = 0;
        std::string readOnlyFolder;
        std::string openSuffix;
        int openError = 0;
        std::string closedSuffix;
        std::function<void()> afterClose;
        std::set<int> readFrom;
        std::function<bool(const std::string&)> counted;
        int opens = 0;
        int openAt = 0;
        int openAtError = 0;
        int writes = 0;
        int writeAt = 0;
        int writeAtError = 0;
        // The file whose open was refused last, while SQLite may still try
        // it again read-only.
        std::string openRefused;
        std::string refusedFile;
        int refusedAt = 0;
        Call pickedCall = Call::Open;
        std::function<bool(const std::string&)> picked;
        int pickedError = 0;
        sg::SGFileCalls engineCalls{};
        sqlite3_syscall_ptr open = nullptr;
        sqlite3_syscall_ptr close = nullptr;
        sqlite3_syscall_ptr pread = nullptr;
        sqlite3_syscall_ptr pread64 = nullptr;
        sqlite3_syscall_ptr unlink = nullptr;
        sqlite3_syscall_ptr access = nullptr;
        sqlite3_syscall_ptr write = nullptr;
        sqlite3_syscall_ptr pwrite = nullptr;
        sqlite3_syscall_ptr pwrite64 = nullptr;
    };
    static State& state()
    {
        static State s;
        return s;
    }
    static bool endsWith(const char* path, const std::string& suffix)
    {
        const std::string p = path != nullptr ? path : "";
        return !suffix.empty() && p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    // The file the descriptor is open on, asked of the system (SQLite hands
    // a file's descriptor on between connections).
    static std::string pathOf(int fd)
    {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char target[4096];
        const ssize_t length = ::readlink(link, target, sizeof target - 1);
        return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
    }
    // Whether the descriptor is open on a file whose writes fail.
    static bool watched(int fd)
    {
        const State& s = state();
        if (!s.writesArmed || s.writeSuffix.empty()) {
            return false;
        }
        const std::string target = pathOf(fd);
        return !target.empty() &&
               (endsWith(target.c_str(), s.writeSuffix) ||
                (s.withJournal && endsWith(target.c_str(), s.writeSuffix + "-journal")));
    }
    // Whether the armed fault refuses this call of the file, and if so
    // counts it and sets its errno.
    static bool refusePicked(Call call, const std::string& path)
    {
        State& s = state();
        if (!s.writesArmed || !s.picked || s.pickedCall != call || path.empty() || !s.picked(path)) {
            return false;
        }
        ++s.refused;
        errno = s.pickedError;
        return true;
    }
    static bool refuseWrite(int fd)
    {
        State& s = state();
        if (refusePicked(Call::Write, pathOf(fd))) {
            return true;
        }
        if (s.counted) {
            const std::string target = pathOf(fd);
            if (!target.empty() && s.counted(target) && ++s.writes == s.writeAt) {
                ++s.refused;
                s.refusedFile = target;
                s.refusedAt = s.writes;
                errno = s.writeAtError;
                return true;
            }
        }
        if (!watched(fd)) {
            return false;
        }
        ++state().refused;
        errno = state().writeError;
        return true;
    }

    // Whether the path names an entry of the read-only folder.
    static bool inReadOnlyFolder(const char* path)
    {
        const std::string& folder = state().readOnlyFolder;
        const std::string p = path != nullptr ? path : "";
        const size_t slash = p.rfind('/');
        return !folder.empty() && slash != std::string::npos && p.compare(0, slash, folder) == 0 &&
               slash == folder.size();
    }

    static int faultyUnlink(const char* path)
    {
        if (inReadOnlyFolder(path)) {
            ++state().refused;
            errno = EACCES;
            return -1;
        }
        return reinterpret_cast<int (*)(const char*)>(state().unlink)(path);
    }

    static int faultyAccess(const char* path, int mode)
    {
        const std::string& folder = state().readOnlyFolder;
        if (!folder.empty() && path != nullptr && folder == path && (mode & W_OK) != 0) {
            ++state().refused;
            errno = EACCES;
            return -1;
        }
        return reinterpret_cast<int (*)(const char*, int)>(state().access)(path, mode);
    }

    static int faultyOpen(const char* path, int flags, int mode)
    {
        State& s = state();
        struct stat info {};
        if (s.counted && path != nullptr && s.counted(path)) {
            const bool again = s.openRefused == path && (flags & O_ACCMODE) == O_RDONLY;
            s.openRefused.clear();
            if (again && s.openAtError != EACCES) {
                errno = s.openAtError;
                return -1;
            }
            if (!again && ++s.opens == s.openAt) {
                ++s.refused;
                s.refusedFile = path;
                s.refusedAt = s.opens;
                s.openRefused = path;
                errno = s.openAtError;
                return -1;
            }
        }
        if (refusePicked(Call::Open, path != nullptr ? path : "")) {
            return -1;
        }
        if (s.writesArmed && endsWith(path, s.openSuffix)) {
            ++s.refused;
            errno = s.openError;
            return -1;
        }
        if ((flags & O_CREAT) != 0 && inReadOnlyFolder(path) && ::stat(path, &info) != 0) {
            ++s.refused;
            errno = EACCES;
            return -1;
        }
        if (s.ownerBits && path != nullptr && ::stat(path, &info) == 0) {
            const int access = flags & O_ACCMODE;
            const bool reads = access == O_RDONLY || access == O_RDWR;
            const bool writes = access == O_WRONLY || access == O_RDWR;
            if ((reads && (info.st_mode & S_IRUSR) == 0) || (writes && (info.st_mode & S_IWUSR) == 0)) {
                ++s.refused;
                errno = EACCES;
                return -1;
            }
        }
        return reinterpret_cast<int (*)(const char*, int, int)>(s.open)(path, flags, mode);
    }
    static void noteRead(int fd, off64_t offset)
    {
        State& s = state();
        if (offset > 0 && s.afterClose && endsWith(pathOf(fd).c_str(), s.closedSuffix)) {
            s.readFrom.insert(fd);
        }
    }
    static ssize_t faultyPread(int fd, void* buffer, size_t count, off_t offset)
    {
        noteRead(fd, offset);
        return reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(state().pread)(fd, buffer, count, offset);
    }
    static ssize_t faultyPread64(int fd, void* buffer, size_t count, off64_t offset)
    {
        noteRead(fd, offset);
        return reinterpret_cast<ssize_t (*)(int, void*, size_t, off64_t)>(state().pread64)(fd, buffer, count,
                                                                                           offset);
    }
    static int faultyClose(int fd)
    {
        State& s = state();
        const bool wasRead = s.readFrom.erase(fd) > 0;
        const int closed = reinterpret_cast<int (*)(int)>(s.close)(fd);
        if (wasRead && s.afterClose) {
            const std::function<void()> then = std::move(s.afterClose);
            s.afterClose = nullptr;
            then();
        }
        return closed;
    }
    static ssize_t faultyWrite(int fd, const void* buffer, size_t count)
    {
        return refuseWrite(fd) ? -1 : reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(state().write)(fd, buffer, count);
    }
    static ssize_t faultyPwrite(int fd, const void* buffer, size_t count, off_t offset)
    {
        return refuseWrite(fd) ? -1
                               : reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(state().pwrite)(
                                     fd, buffer, count, offset);
    }
    static ssize_t faultyPwrite64(int fd, const void* buffer, size_t count, off64_t offset)
    {
        return refuseWrite(fd) ? -1
                               : reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(state().pwrite64)(
                                     fd, buffer, count, offset);
    }

    static int faultySync(int fd)
    {
        return refusePicked(Call::Sync, pathOf(fd)) ? -1 : state().engineCalls.fsync(fd);
    }
    static int faultyRename(const char* from, const char* to)
    {
        return refusePicked(Call::Rename, from != nullptr ? from : "") ? -1 : state().engineCalls.rename(from, to);
    }

    FileFault(bool ownerBits, std::string writeSuffix, int writeError)
    {
        sqlite3_initialize();
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        State& s = state();
        s = State{};
        s.ownerBits = ownerBits;
        s.writeSuffix = std::move(writeSuffix);
        s.writeError = writeError;
        s.open = vfs->xGetSystemCall(vfs, "open");
        s.write = vfs->xGetSystemCall(vfs, "write");
        s.pwrite = vfs->xGetSystemCall(vfs, "pwrite");
        s.pwrite64 = vfs->xGetSystemCall(vfs, "pwrite64");
        s.unlink = vfs->xGetSystemCall(vfs, "unlink");
        s.access = vfs->xGetSystemCall(vfs, "access");
        s.close = vfs->xGetSystemCall(vfs, "close");
        s.pread = vfs->xGetSystemCall(vfs, "pread");
        s.pread64 = vfs->xGetSystemCall(vfs, "pread64");
        vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&faultyOpen));
        if (s.close != nullptr) {
            vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(&faultyClose));
        }
        if (s.pread != nullptr) {
            vfs->xSetSystemCall(vfs, "pread", reinterpret_cast<sqlite3_syscall_ptr>(&faultyPread));
        }
        if (s.pread64 != nullptr) {
            vfs->xSetSystemCall(vfs, "pread64", reinterpret_cast<sqlite3_syscall_ptr>(&faultyPread64));
        }
        if (s.unlink != nullptr) {
            vfs->xSetSystemCall(vfs, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(&faultyUnlink));
        }
        if (s.access != nullptr) {
            vfs->xSetSystemCall(vfs, "access", reinterpret_cast<sqlite3_syscall_ptr>(&faultyAccess));
        }
        if (s.write != nullptr) {
            vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&faultyWrite));
        }
        if (s.pwrite != nullptr) {
            vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&faultyPwrite));
        }
        if (s.pwrite64 != nullptr) {
            vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&faultyPwrite64));
        }
        s.engineCalls = sg::SGFileCalls::inForce();
        sg::SGFileCalls::inForce().fsync = &faultySync;
        sg::SGFileCalls::inForce().rename = &faultyRename;
        m_installed = true;
    }

    bool m_installed = false;
};

// A refusal that a table of cases arms before its press: arm() makes it and
// gives what lifts it; reason is the system's words the box must quote.
struct ArmedRefusal {
    const char* name;
    std::function<std::function<void()>()> arm;
    const char* reason;
};

// The folder that holds the database takes no writes.
inline ArmedRefusal readOnlyFolderRefusal(const std::string& folder)
{
    return {"a folder that takes no writes",
            [folder]() -> std::function<void()> {
                auto fault = std::make_shared<std::optional<FileFault>>();
                fault->emplace(FileFault::readOnlyFolder(folder));
                return [fault] { fault->reset(); };
            },
            "attempt to write a readonly database"};
}

}  // namespace sgtest
