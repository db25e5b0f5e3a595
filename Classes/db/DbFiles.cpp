/*
 * Looks after the game's database files from outside SQLite: it writes, copies and replaces them,
 * clears away what interrupted steps left, and words failures for the player. New files are built
 * under a ".new" name and renamed into place, and removeLeftovers knows the names such steps leave
 * behind, so a suffix must change in both. Two tables in memory remember which file and folder
 * were opened, by device and inode. rememberOpened and holdFolder fill them, and the checks before
 * later work compare the disk with them. A path not remembered has no identity of its own to
 * compare.
 */
#include "db/DbFiles.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "db/codec/PageCodecVfs.h"
#include "db/sqlite/CppSQLite3.h"
#include "director/SGLog.h"
#include "support/SGAtomicFile.h"
#include "support/SGCrashPoint.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"

namespace fs = std::filesystem;

namespace dbfiles {

namespace {

// Closes the file on the paths that leave early, where the result of the close no longer matters.
// A finished write closes by hand instead, to see whether it failed.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes the bytes to a new file or throws. The name must be free: O_EXCL refuses anything already
// there, which is why buildInPlace removes the old ".new" file first.
void writeWholeFile(const std::string& path, const unsigned char* bytes, size_t size)
{
    // Made afresh, never through a link left at the name: it would be
    // written wherever the link leads.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // When fdopen fails the descriptor is still this function's own, and is closed by hand below.
    std::unique_ptr<std::FILE, FileCloser> file(fd >= 0 ? ::fdopen(fd, "wb") : nullptr);
    if (!file) {
        if (fd >= 0) {
            ::close(fd);
        }
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to write " + path + ": " + std::strerror(errno), 0, path);
    }
    sg::SGCrashPoint::reach(path, sg::SGCrashPoint::Step::Write);
    // Cleared so that a short write for which the system gives no reason is told as such, and not
    // with an older error.
    errno = 0;
    const bool written = std::fwrite(bytes, 1, size, file.get()) == size && std::fflush(file.get()) == 0;
    const int writeError = errno;
    // release() gives the file up, so it is closed once and here. The close counts towards success
    // because the last of the data may be refused only then.
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        // The write's own error is preferred, since the close after it may have changed errno.
        const int error = writeError != 0 ? writeError : errno;
        // No room on the disk, or none under the process's limit of file
        // sizes: the player's to mend, told as a full disk is.
        if (error == EFBIG) {
            PageCodecVfs::noteFileSizeLimitMet();
        }
        const int code = error == ENOSPC || error == EFBIG ? SQLITE_FULL : CPPSQLITE_ERROR;
        throw CppSQLite3Exception(
            code, "Unable to write " + path + ": " + (error != 0 ? std::strerror(error) : "short write"), error, path);
    }
}

// The name must be longer than the suffix, so ".db" alone does not count as ending in ".db".
bool endsWith(const std::string& name, const std::string& suffix)
{
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "game_<digits>.db.<digits>", the name of a save's slot copy.
bool isSlotName(const std::string& name)
{
    // In "game_12.db.3" the last dot splits off "3", and "game_12.db" must then be a save's name.
    // A name ending in the dot, or with a letter after it, is refused.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size() || !isSaveName(name.substr(0, dot))) {
        return false;
    }
    for (size_t i = dot + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
    }
    return true;
}

// Takes away a plain file only, looked at without following links, so a link or a folder of that
// name is left standing. True only when something was really removed, which is what the count in
// removeLeftovers rests on.
bool removeLeftover(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec)) || !fs::remove(path, ec)) {
        return false;
    }
    sg::SGLog("removed %s, left by an interrupted save step", path.c_str());
    return true;
}

}  // namespace

// Accepts "game_", at least one digit and ".db". "game_.db" fails by its length of 8, and the
// digits are not read as a number, so neither their size nor leading zeros matter.
bool isSaveName(const std::string& name)
{
    constexpr size_t kPrefix = 5;
    if (name.rfind("game_", 0) != 0 || !endsWith(name, ".db") || name.size() <= kPrefix + 3) {
        return false;
    }
    for (size_t i = kPrefix; i < name.size() - 3; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
    }
    return true;
}

// The low byte is SQLite's primary code; the extended codes add detail above it.
// SQLITE_BUSY_SNAPSHOT, 517, gives 5 under the mask, which is SQLITE_BUSY, so the tests built this
// way take in the extended forms.
bool isDiskFull(const CppSQLite3Exception& error) { return (error.errorCode() & 0xff) == SQLITE_FULL; }

bool isKeptOutByALock(const CppSQLite3Exception& error) { return (error.errorCode() & 0xff) == SQLITE_BUSY; }

// Tells a full disk apart from the process's own limit of file sizes. The limit is named only when
// a write was noted as having met it and it is still set; freeing space would not help there.
std::string diskFullNotice(const std::string& path, std::uintmax_t bytesNeeded)
{
    rlimit fileSize{};
    if (PageCodecVfs::takeFileSizeLimitMet() && ::getrlimit(RLIMIT_FSIZE, &fileSize) == 0 &&
        fileSize.rlim_cur != RLIM_INFINITY) {
        return "The file " + path + " cannot grow past the largest file size this game may write (" +
               std::to_string(static_cast<std::uintmax_t>(fileSize.rlim_cur) / 1024) +
               " KB, a limit set on it as by ulimit -f or prlimit --fsize): raise that limit and try again.";
    }
    constexpr std::uintmax_t kMegabyte = 1024 * 1024;
    // Rounded up to whole megabytes and never below 1: a need of 0 bytes says 1 MB, and 1048577
    // bytes say 2 MB.
    const std::uintmax_t megabytes = std::max<std::uintmax_t>(1, (bytesNeeded + kMegabyte - 1) / kMegabyte);
    return "The disk holding " + path + " is full: free at least " + std::to_string(megabytes) +
           " MB on it and try again.";
}

// Takes the file's present size as the room needed. When the size cannot be read the need counts
// as 0, and the notice asks for 1 MB.
std::string diskFullNotice(const std::string& path)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return diskFullNotice(path, ec ? 0 : size);
}

bool isRefusedByPermission(int systemError)
{
    return systemError == EACCES || systemError == EPERM || systemError == EROFS;
}

// Besides SQLite's read-only and cannot-open codes, an I/O error counts when the system refused by
// permission or when something other than a file stood at the name. Other I/O errors are not
// blamed on the folder.
bool isFolderUnwritable(const CppSQLite3Exception& error)
{
    const int code = error.errorCode() & 0xff;
    // A journal the folder will not let go of (its commit could not delete
    // it) is an I/O error by its code, and the folder's by its reason.
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN ||
           (code == SQLITE_IOERR && (isRefusedByPermission(error.systemError()) || !error.notAFile().empty()));
}

std::string standingInPlaceOfFile(const std::string& path) { return sg::sgNotAFileAtName(path); }

std::string standingOfKind(unsigned kind) { return sg::sgKindOfFile(kind); }

namespace {

constexpr size_t kMostLockListBytes = 1 << 20;

// A process running the same executable is another copy of the game. The link to another user's
// executable may be unreadable, and then the process is told by its short name from comm, or by
// its number alone.
std::string processName(long pid)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    std::error_code ec;
    const fs::path theirs = fs::read_symlink(proc + "/exe", ec);
    const fs::path ours = fs::read_symlink("/proc/self/exe", ec);
    if (!theirs.empty() && theirs == ours) {
        return "another copy of the game (process " + std::to_string(pid) + ")";
    }
    std::string name;
    sg::sgReadSmallFile(proc + "/comm", 256, name);
    // The system ends comm with a newline, which would break the notice in two.
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) {
        name.pop_back();
    }
    return "another program" + (name.empty() ? std::string() : ", " + name) + " (process " + std::to_string(pid) +
           ")";
}

}  // namespace

// Names the first other process found holding a lock on the file's SQLite lock bytes, from the
// system's list of locks. Empty means that none was found or that the list could not be read, so
// it is no proof that the file is free.
std::string lockHolderOf(const std::string& path)
{
    struct stat file {};
    std::string locks;
    if (::stat(path.c_str(), &file) != 0 ||
        sg::sgReadSmallFile("/proc/locks", kMostLockListBytes, locks) != sg::SGSmallFileRead::Read) {
        return "";
    }
    // "1: POSIX  ADVISORY  WRITE 2453 fd:01:1234 1073741825 1073741825", one
    // lock a line; a waiter's line has "->" after its number.
    size_t at = 0;
    while (at < locks.size()) {
        // The last line may have no newline: find then gives npos, the end becomes the size of the
        // text, and the step past it ends the loop.
        const size_t end = std::min(locks.find('\n', at), locks.size());
        const std::string line = locks.substr(at, end - at);
        at = end + 1;
        char kind[16] = {};
        long pid = 0;
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long long node = 0;
        unsigned long long first = 0;
        char last[24] = {};
        // Fields read with an asterisk are skipped and not counted, so a whole line gives 7. A
        // line of another shape is passed over.
        if (line.find("->") != std::string::npos ||
            std::sscanf(line.c_str(), "%*d: %15s %*s %*s %ld %x:%x:%llu %llu %23s", kind, &pid, &major, &minor, &node,
                        &first, last) != 7) {
            continue;
        }
        // A lock that ends before SQLite's first lock byte, such as one on bytes 0 to 99, is
        // another program's own use of the file. "EOF" marks a range without an end, which always
        // reaches that far.
        const bool lastBelow = std::strcmp(last, "EOF") != 0 && std::strtoull(last, nullptr, 10) <
                                                    static_cast<unsigned long long>(PageCodecVfs::kFirstLockByte);
        // The inode alone does not name a file, since each device numbers its own, so the device's
        // two numbers must match as well. This process's own locks are not a holder to report.
        if (std::strcmp(kind, "POSIX") != 0 || pid <= 0 || pid == ::getpid() || node != file.st_ino ||
            major != ::major(file.st_dev) || minor != ::minor(file.st_dev) || lastBelow) {
            continue;
        }
        return processName(pid);
    }
    return "";
}

// Gives path's file in the folder as the caller wrote it. With "/data/link" leading to
// "/data/real", the path "/data/real/game_1.db" and a name in "/data/link" give
// "/data/link/game_1.db", the name the player knows. The folder of path is compared as text, so it
// must come with its links already followed; in doubt path is returned as it is.
std::string namedInFolderOf(const std::string& path, const std::string& named)
{
    const fs::path given = fs::path(named).parent_path();
    std::error_code ec;
    const fs::path real = fs::canonical(given, ec);
    if (named.empty() || ec || real != fs::path(path).parent_path()) {
        return path;
    }
    return (given / fs::path(path).filename()).string();
}

FolderRefusal refusalOf(const CppSQLite3Exception& error) { return {error.systemError(), error.notAFile()}; }

FolderRefusal lastRefusalOf(const CppSQLite3DB& db) { return {db.lastUnwritableError(), db.lastUnwritableNotAFile()}; }

namespace {

// The identity of a file and of its folder as they were opened. Both are kept because a file can
// be swapped within its folder, and a whole folder can be swapped with the file's name still in
// it.
struct OpenedIdentity {
    dev_t fileDevice = 0;
    ino_t fileNode = 0;
    dev_t folderDevice = 0;
    ino_t folderNode = 0;
};

// Keyed by the path exactly as given: a check must use the same spelling as rememberOpened did, or
// it finds nothing to compare.
std::unordered_map<std::string, OpenedIdentity>& openedFiles()
{
    static std::unordered_map<std::string, OpenedIdentity> opened;
    return opened;
}

// A bare file name lies in the working folder, written as "." because stat refuses an empty path.
std::string folderOf(const std::string& path)
{
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

struct HeldFolder {
    std::string folder;
    dev_t device = 0;
    ino_t node = 0;
};

// Keyed by the owner's address, one folder to each owner, so several owners can hold the same
// folder and let it go separately.
std::unordered_map<const void*, HeldFolder>& heldFolders()
{
    static std::unordered_map<const void*, HeldFolder> held;
    return held;
}

std::string folderReplacedNotice(const std::string& folder)
{
    return "The folder " + folder +
           " is no longer the one the game opened (replaced, or its link pointed elsewhere): put it back";
}

// The notice of a held folder that path lies in and that another stands in
// place of; empty otherwise.
std::string heldFolderReplaced(const std::string& path)
{
    const std::string folder = folderOf(path);
    for (const auto& [owner, held] : heldFolders()) {
        if (held.folder != folder) {
            continue;
        }
        // stat follows links, so a link turned to another folder shows another identity, just as a
        // folder replaced in place does.
        struct stat now {};
        if (::stat(folder.c_str(), &now) != 0 || now.st_dev != held.device || now.st_ino != held.node) {
            return folderReplacedNotice(folder);
        }
    }
    return "";
}

}  // namespace

// Remembers the folder as it stands now for this owner, in place of any it held before. A folder
// that cannot be looked at leaves the owner holding none.
void holdFolder(const void* owner, const std::string& folder)
{
    std::string bare = folder;
    // folderOf gives names without a closing slash and the names are compared as text, so
    // "/saves/" is kept as "/saves". The root itself keeps its slash.
    while (bare.size() > 1 && bare.back() == '/') {
        bare.pop_back();
    }
    struct stat info {};
    if (::stat(bare.c_str(), &info) != 0) {
        heldFolders().erase(owner);
        return;
    }
    heldFolders()[owner] = HeldFolder{bare, info.st_dev, info.st_ino};
}

// Needed before the owner goes away: its address is the key, and a stale entry would go on being
// checked. An owner that holds nothing may call it too.
void releaseFolder(const void* owner)
{
    heldFolders().erase(owner);
}

// Called once the file is open, and again after the game itself has replaced it, or its own new
// file would be told as a stranger's. If either the file or the folder cannot be looked at, the
// old entry is dropped, not half updated.
void rememberOpened(const std::string& path)
{
    struct stat file {};
    struct stat folder {};
    if (::stat(path.c_str(), &file) != 0 || ::stat(folderOf(path).c_str(), &folder) != 0) {
        openedFiles().erase(path);
        return;
    }
    openedFiles()[path] = OpenedIdentity{file.st_dev, file.st_ino, folder.st_dev, folder.st_ino};
}

// Gives the words for the first change found, from the widest to the narrowest: a held folder, the
// file's contents, its folder, what stands at its name, then the file itself. Empty means no
// change found, and a path never remembered passes the last three.
std::string replacedSinceOpened(const std::string& path)
{
    if (std::string held = heldFolderReplaced(path); !held.empty()) {
        return held;
    }
    if (PageCodecVfs::overwrittenOutside(path)) {
        return "The file " + path +
               " was overwritten while the game had it open (copied over, or changed by another program): put back "
               "the file the game was playing";
    }
    const auto found = openedFiles().find(path);
    if (found == openedFiles().end()) {
        return "";
    }
    const OpenedIdentity& opened = found->second;
    struct stat folder {};
    if (::stat(folderOf(path).c_str(), &folder) != 0 || folder.st_dev != opened.folderDevice ||
        folder.st_ino != opened.folderNode) {
        return folderReplacedNotice(folderOf(path));
    }
    // Looked at without following: a link put there to the file the game
    // opened, moved out of the folder, would pass for it.
    if (const std::string standing = standingInPlaceOfFile(path); !standing.empty()) {
        return notAFileNotice({path, standing});
    }
    // Device and inode differ once another file has been renamed over this one, even with the same
    // contents. Writing into the file keeps both, which is why overwriting is asked about
    // separately above.
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0 || file.st_dev != opened.fileDevice || file.st_ino != opened.fileNode) {
        return "The file " + path + " is no longer the one the game opened (replaced or moved): put it back";
    }
    return "";
}

// For a caller that already knows the file has moved, so unlike replacedSinceOpened it never
// returns empty. met is filled only when something other than a file stands at the name.
std::string movedSinceOpened(const std::string& path, const std::string& named, CppSQLite3NotAFile& met)
{
    if (std::string standing = standingInPlaceOfFile(path); !standing.empty()) {
        // The words are moved into met here, so the line below must read them from there.
        met = {named, std::move(standing)};
        return named + " is " + met.standing + ", not a file";
    }
    if (const std::string replaced = replacedSinceOpened(path); !replaced.empty()) {
        return replaced;
    }
    return "The file " + named + " is no longer the one the game opened (replaced or moved): put it back";
}

// The code is SQLITE_CANTOPEN so that isFolderUnwritable counts this among the folder's troubles.
void requireHeldFolder(const std::string& path)
{
    if (const std::string replaced = heldFolderReplaced(path); !replaced.empty()) {
        throw CppSQLite3Exception(SQLITE_CANTOPEN, replaced, 0, path);
    }
}

void watchForOverwrite(const std::string& path)
{
    PageCodecVfs::watchOutsideWrites(PageCodecVfs::fullPathname(path.c_str()));
}

// A failed check only starts the closer look: the exception comes from requireStillOpened with its
// words, and nothing is thrown when that finds no change.
void requireNotOverwritten(CppSQLite3DB& db, const std::string& path)
{
    if (!PageCodecVfs::checkUnchangedOutside(PageCodecVfs::databaseFile(db.handle(), "main"))) {
        requireStillOpened(path);
    }
}

void requireStillOpened(const std::string& path)
{
    if (const std::string replaced = replacedSinceOpened(path); !replaced.empty()) {
        throw CppSQLite3Exception(SQLITE_CANTOPEN, replaced, 0, path);
    }
}

namespace {

// The system call of that name as SQLite's own file layer makes it (a test
// may have put another in its place), null when it has none. Its open is
// the file layer's, which waits on nothing that stands at a name.
template <class Call>
Call sqliteSystemCall(const char* name)
{
    // The template's type must match the real call's signature, since the cast below is not
    // checked by anything.
    PageCodecVfs::name();
    sqlite3_vfs* files = sqlite3_vfs_find("unix");
    return files != nullptr ? reinterpret_cast<Call>(files->xGetSystemCall(files, name)) : nullptr;
}

}  // namespace

// Finds the reason by trying the open for writing again and reading the system's error. Without
// O_CREAT the try makes no file. If the open now succeeds the cause has passed, and the reason is
// told as unknown.
std::string whyNoWrites(const std::string& path)
{
    const auto open = sqliteSystemCall<int (*)(const char*, int, int)>("open");
    const auto close = sqliteSystemCall<int (*)(int)>("close");
    if (open == nullptr || close == nullptr) {
        return "the reason is unknown";
    }
    errno = 0;
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd >= 0) {
        close(fd);
        return "the reason is unknown";
    }
    return sg::sgSystemReason(errno);
}

// Gives the system's error when the folder refuses new files, and 0 when it takes them or cannot
// be asked. Both rights are needed: writing to make and delete journals, and searching to reach
// names in it.
int folderRefusesWrites(const std::string& path)
{
    const auto access = sqliteSystemCall<int (*)(const char*, int)>("access");
    if (access == nullptr) {
        return 0;
    }
    // Named as SQLite names it, its links followed; a folder gone keeps the
    // name it had.
    const fs::path given = fs::path(path).parent_path();
    std::error_code ec;
    const fs::path real = fs::canonical(given, ec);
    const std::string folder = ec ? given.string() : real.string();
    errno = 0;
    // The access call answers for the user who started the program, the
    // opens for the rights it runs with: either may refuse.
    if (access(folder.c_str(), W_OK | X_OK) == 0 &&
        ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) {
        return 0;
    }
    // The second question is asked only when the first was answered well, so errno belongs to
    // whichever refused. A missing folder counts as a refusal; other errors give 0, as they say
    // nothing about rights.
    const int refused = errno;
    return isRefusedByPermission(refused) || refused == ENOENT ? refused : 0;
}

int fileRefusesWrites(const std::string& path)
{
    const auto access = sqliteSystemCall<int (*)(const char*, int)>("access");
    if (access == nullptr) {
        return 0;
    }
    errno = 0;
    if (access(path.c_str(), W_OK) == 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) {
        return 0;
    }
    // Unlike the folder's test, a missing file is no refusal and gives 0.
    const int refused = errno;
    return isRefusedByPermission(refused) ? refused : 0;
}

std::string whatToDoAbout(const CppSQLite3NotAFile& met)
{
    // A journal is made anew as it is needed; any other file is the game's
    // own, to be put back.
    const bool journal = met.path.size() > 8 && met.path.compare(met.path.size() - 8, 8, "-journal") == 0;
    return journal ? "put where the game keeps a file of its own: take it away"
                   : "put in place of the game's own file: put the game's file back";
}

// Something standing at a file's name is told before any system error, since it is the more exact
// cause. Only without it does the notice go by the error number.
std::string unwritableFolderNotice(const std::string& path, const FolderRefusal& why)
{
    const CppSQLite3NotAFile& met = why.notAFile;
    if (met.empty()) {
        return unwritableFolderNotice(path, why.systemError);
    }
    return notAFileNotice(met) + " and start the game again.";
}

std::string notAFileNotice(const CppSQLite3NotAFile& met)
{
    return "The file " + met.path + " is " + met.standing + ", " + whatToDoAbout(met);
}

// The disk is looked at before the error number: a folder gone, replaced or without its file
// explains the failure better than the error it led to. The number only decides among folders that
// still look right.
std::string unwritableFolderNotice(const std::string& path, int systemError)
{
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    std::string what;
    if (!fs::is_directory(folder, ec)) {
        what = " is gone (deleted or renamed): put it back";
    } else if (const std::string replaced = replacedSinceOpened(path); !replaced.empty()) {
        // The replaced notice is already a sentence with its own subject, so it is returned here
        // and not joined to the folder's name below.
        return replaced + " and start the game again.";
    } else if (!fs::exists(path, ec)) {
        what = " no longer holds " + fs::path(path).filename().string() + " (the folder was moved): put it back";
    } else if (systemError == EACCES || systemError == EPERM) {
        what = " takes no writes (read-only): make it writable again";
    } else if (systemError == EROFS) {
        what = " takes no writes (its file system is read-only): make it writable again";
    } else if (systemError == EMFILE || systemError == ENFILE) {
        // The folder is fine: the process, or the system, may open no more
        // files.
        what = std::string(" could not be written (") + std::strerror(systemError) +
               "): raise the limit of open files (or close other programs)";
    } else if (systemError != 0) {
        what = std::string(" could not be written (") + std::strerror(systemError) + "): mend that";
    } else {
        what = " takes no writes (the reason is unknown): make sure it is writable";
    }
    return "The folder " + folder.string() + what + " and start the game again.";
}

// Empty when the folder's path fits, otherwise the latter part of a sentence for the caller to
// complete. The length is taken with links followed, as SQLite resolves them before it opens a
// file.
std::string folderPathTooLong(const std::string& folder)
{
    // "game_2147483647.db.4-journal" and a margin for the step files' names.
    constexpr size_t kLongestName = 40;
    sqlite3_initialize();
    const sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
    // One byte goes to the closing null and 40 to the longest name. With a limit of 512 that
    // leaves 471 for the folder and its slash: a folder of 470 bytes fits and one of 471 does not.
    const size_t limit = static_cast<size_t>(files != nullptr ? files->mxPathname : 512) - 1 - kLongestName;
    std::error_code ec;
    std::string real = fs::canonical(folder, ec).string();
    if (ec) {
        real = folder;
    }
    if (real.size() + 1 <= limit) {
        return "";
    }
    return "its path is longer than the " + std::to_string(limit) + " bytes the game's database files allow there (" +
           std::to_string(real.size() + 1) + " bytes with its links followed)";
}

// True only when the shortage is certain. If the free space cannot be read the answer is false,
// and the write itself is left to fail and tell why.
bool lacksRoomFor(const std::string& path, std::uintmax_t bytesNeeded)
{
    // A file past the process's limit of file sizes cannot be written
    // whatever the disk holds; the notice then names that limit.
    rlimit fileSize{};
    if (::getrlimit(RLIMIT_FSIZE, &fileSize) == 0 && fileSize.rlim_cur != RLIM_INFINITY &&
        bytesNeeded > static_cast<std::uintmax_t>(fileSize.rlim_cur)) {
        PageCodecVfs::noteFileSizeLimitMet();
        return true;
    }
    std::error_code ec;
    const fs::space_info space = fs::space(fs::path(path).parent_path(), ec);
    return !ec && space.available < bytesNeeded;
}

// Deletes what interrupted steps left behind and puts back a save whose restore broke off,
// returning how many files it dealt with. It must run while no such step is under way, since it
// cannot tell a file in use from one abandoned.
int removeLeftovers(const std::string& folder)
{
    int removed = sg::sgRemoveStaleTemporaries(folder);
    // The names are gathered before anything is removed, because changing a folder while iterating
    // over it may skip or repeat entries.
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        found.push_back(it->path());
    }
    for (const fs::path& path : found) {
        const std::string name = path.filename().string();
        std::string base = name;
        // A leftover's journal is judged by the file it belongs to: "game_3.db.new-journal" is
        // treated as "game_3.db.new".
        if (endsWith(base, "-journal")) {
            base.resize(base.size() - 8);
        }
        // "game_3.db.2.tmp" is a slot copy that never got its name. The ending alone is not
        // enough: what precedes it must be a slot's name, so other programs' temporary files stay.
        if (endsWith(base, ".tmp") && isSlotName(base.substr(0, base.size() - 4))) {
            removed += removeLeftover(path) ? 1 : 0;
        } else if ((endsWith(base, ".new") || endsWith(base, "-rekey")) &&
                   endsWith(base.substr(0, base.size() - (endsWith(base, ".new") ? 4 : 6)), ".db")) {
            removed += removeLeftover(path) ? 1 : 0;
        } else if (name == base) {
            // Reached only by names that are not journals. The journal of such a file is dealt
            // with together with it below, never alone.
            for (const char* kept : {".replaced", ".restore"}) {
                const std::string suffix = kept;
                if (!endsWith(name, suffix) || !isSaveName(name.substr(0, name.size() - suffix.size()))) {
                    continue;
                }
                // The save as it was before a restore: junk once the save is
                // in place, the only copy when it is not.
                const fs::path save = path.parent_path() / name.substr(0, name.size() - suffix.size());
                std::error_code missing;
                // A link counts as standing here even when it leads nowhere, so the rename below
                // never replaces anything at the save's name.
                if (fs::exists(fs::symlink_status(save, missing))) {
                    removed += removeLeftover(path) ? 1 : 0;
                    removeLeftover(path.string() + "-journal");
                } else {
                    std::error_code moved;
                    fs::rename(path, save, moved);
                    // SQLite finds a journal by the database's name, so it has to be renamed along
                    // with the file or an unfinished change could not be rolled back.
                    if (!moved && fs::exists(path.string() + "-journal", moved)) {
                        fs::rename(path.string() + "-journal", save.string() + "-journal", moved);
                    }
                    sg::SGLog("put %s back as %s, left by an interrupted restore", path.c_str(), save.c_str());
                    ++removed;
                }
            }
        }
    }
    return removed;
}

namespace {

// The calls a file of the databases' is written and put in place through:
// SQLite's own where its file layer makes them (a test may have put others
// in their place), the engine's for the rest.
sg::SGFileCalls databaseFileCalls()
{
    // Starts from the engine's calls and replaces only those SQLite's file layer offers, so none
    // is left empty when a lookup gives null.
    sg::SGFileCalls calls = sg::SGFileCalls::inForce();
    if (const auto open = sqliteSystemCall<int (*)(const char*, int, int)>("open")) {
        calls.open = open;
    }
    if (const auto write = sqliteSystemCall<ssize_t (*)(int, const void*, size_t)>("write")) {
        calls.write = write;
    }
    if (const auto fchmod = sqliteSystemCall<int (*)(int, mode_t)>("fchmod")) {
        calls.fchmod = fchmod;
    }
    if (const auto close = sqliteSystemCall<int (*)(int)>("close")) {
        calls.close = close;
    }
    if (const auto unlink = sqliteSystemCall<int (*)(const char*)>("unlink")) {
        calls.unlink = unlink;
    }
    return calls;
}

}  // namespace

// Holds the save for reading as long as the object lives, so that another connection cannot change
// it during a copy. If this throws, the destructor does not run, which is why each failing path
// calls release itself.
ReadHold::ReadHold(CppSQLite3DB& db)
{
    sqlite3* connection = db.isOpen() ? db.handle() : nullptr;
    if (connection == nullptr) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "No open database to hold");
    }
    // An aggregate answers one row whatever the file holds, and a statement
    // stepped to its row and not reset keeps the connection's read open.
    int rc = sqlite3_prepare_v2(connection, "SELECT count(*) FROM main.sqlite_master;", -1, &m_read, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(m_read);
    }
    if (rc != SQLITE_ROW && rc != SQLITE_OK) {
        // Told as any failure of the connection's: the file it met (a
        // journal's name something else stands at) goes with it.
        const CppSQLite3Exception met = CppSQLite3DB::errorFor(connection, rc);
        release();
        throw CppSQLite3Exception(met.errorCode(), "Unable to hold the save for reading: " + met.detail(),
                                  met.systemError(), met.file(), met.notAFile());
    }
    // A row alone does not prove the hold: the connection must also be inside a read transaction,
    // or the file could change beneath the caller. The message and the system's error are taken
    // before release, as finalizing may alter them.
    if (rc != SQLITE_ROW || sqlite3_txn_state(connection, "main") < SQLITE_TXN_READ) {
        const std::string why = sqlite3_errmsg(connection);
        const int systemError = sqlite3_system_errno(connection);
        release();
        throw CppSQLite3Exception(SQLITE_ERROR, "Unable to hold the save for reading: " + why, systemError);
    }
}

ReadHold::~ReadHold() { release(); }

// May be called more than once: SQLite takes a null statement without complaint, and the pointer
// is cleared after the first call.
void ReadHold::release()
{
    sqlite3_finalize(m_read);
    m_read = nullptr;
}

// Reads through the connection's own file. Opening the path again and closing it would drop this
// process's fcntl locks on the save. No lock is taken here, so the caller needs a ReadHold or the
// like for the copy to be of one moment. A failed read throws, while a failed write comes back in
// the result with the system's error.
FileCopy copyOpenDatabase(CppSQLite3DB& db, const std::string& to)
{
    sqlite3_file* file = db.isOpen() ? PageCodecVfs::databaseFile(db.handle(), "main") : nullptr;
    if (file == nullptr || file->pMethods == nullptr) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "No open database to copy to " + to);
    }
    const std::string from = PageCodecVfs::pathOf(file);
    sqlite3_int64 size = 0;
    if (const int rc = file->pMethods->xFileSize(file, &size); rc != SQLITE_OK) {
        throw CppSQLite3Exception(rc, "Unable to read " + from + " to copy it", errno);
    }
    sg::SGAtomicWrite how;
    how.calls = databaseFileCalls();
    // A slot that held no copy gets the save's permissions.
    struct stat source {};
    how.newFileMode = ::stat(from.c_str(), &source) == 0 ? (source.st_mode & 07777) : 0644;
    std::vector<unsigned char> buffer(64 * 1024);
    int failure = 0;
    const bool written = sg::sgWriteFileAtomically(
        to,
        [&](const sg::SGFileWrite& write) {
            for (sqlite3_int64 offset = 0; offset < size;) {
                // The last piece is cut to what remains: 150000 bytes go as 65536, 65536 and
                // 18928.
                const int amount = static_cast<int>(
                    std::min<sqlite3_int64>(static_cast<sqlite3_int64>(buffer.size()), size - offset));
                errno = 0;
                const int rc = PageCodecVfs::readStored(file, buffer.data(), amount, offset);
                if (rc != SQLITE_OK) {
                    throw CppSQLite3Exception(rc, "Unable to read " + from + " to copy it", errno);
                }
                // A refused write ends the copying with its error as the result, which reaches the
                // caller through failure.
                if (const int refused = write(buffer.data(), static_cast<size_t>(amount)); refused != 0) {
                    return refused;
                }
                offset += amount;
            }
            return 0;
        },
        how, &failure);
    if (!written) {
        if (failure == EFBIG) {
            PageCodecVfs::noteFileSizeLimitMet();
        }
        return {false, failure};
    }
    return {true, 0};
}

void removeQuietly(const std::string& path)
{
    // The file goes before its journal, so an interruption between the two cannot leave a
    // half-changed file without the journal that would roll it back. Failures are ignored, and
    // names not there are passed over.
    for (const std::string& name : {path, path + "-journal"}) {
        std::error_code ignored;
        // A link there goes itself, whatever it leads to.
        if (fs::exists(fs::symlink_status(name, ignored))) {
            sg::SGCrashPoint::reach(name, sg::SGCrashPoint::Step::Delete);
            fs::remove(name, ignored);
        }
    }
}

// Best effort: with no plain file at the old name the replacement keeps its own permissions, and a
// failure to set them is not reported.
void keepPermissions(const std::string& replaced, const std::string& replacement)
{
    std::error_code ec;
    // Looked at without following: a link there leads to no file of the
    // game's, whose permissions the replacement would take.
    const fs::file_status old = fs::symlink_status(replaced, ec);
    if (!ec && fs::is_regular_file(old)) {
        fs::permissions(replacement, old.permissions(), fs::perm_options::replace, ec);
    }
}

// The two failures carry different codes: something else at the name is SQLITE_CANTOPEN, which
// isFolderUnwritable recognises, and nothing there is the wrapper's general error.
void requireFile(const std::string& path, const char* what)
{
    // Told for what stands at the name itself, as an open tells it: a link
    // there, even to nothing, or a folder is no missing file.
    if (const std::string standing = standingInPlaceOfFile(path); !standing.empty()) {
        throw CppSQLite3Exception(SQLITE_CANTOPEN,
                                  "unable to open database file: " + path + " is " + standing + ", not a file", 0,
                                  path);
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, std::string("Missing ") + what + " database file: " + path);
    }
}

// The old file stays whole until the rename, which replaces it in one step because both names lie
// in one folder. build must have closed the new file by the time it returns, and may throw to give
// the whole thing up.
void buildInPlace(const std::string& path, const std::string& what,
                  const std::function<void(const std::string& fresh)>& build)
{
    const std::string fresh = path + ".new";
    // A file left from an earlier try would make writeWholeFile fail, as it only writes to a free
    // name.
    removeQuietly(fresh);
    try {
        build(fresh);
        // Done before the rename, so the file never stands in place with the wrong permissions.
        keepPermissions(path, fresh);
        sg::SGCrashPoint::reach(path, sg::SGCrashPoint::Step::Rename);
        std::error_code ec;
        fs::rename(fresh, path, ec);
        if (ec) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to put " + what + " in place: " + ec.message());
        }
    } catch (...) {
        // A failed rename comes here as well, so no ".new" file outlasts a failure.
        removeQuietly(fresh);
        throw;
    }
}

// Checks and stamps the shipped database while it is still under its temporary name, so a damaged
// one never replaces the file in use. A full path, when given, is used as it is; otherwise the
// name is looked up among the game's resources.
void installShippedFile(const ShippedFile& shipped, const std::string& path, const std::string& what)
{
    const std::string found = shipped.fullPath.empty()
                                  ? sg::SGFileUtils::sharedFileUtils()->fullPathForFilename(shipped.name)
                                  : shipped.fullPath;
    unsigned long size = 0;
    const std::unique_ptr<unsigned char[]> bytes(sg::SGFileUtils::readWholeFile(found, "rb", &size));
    if (!bytes || size == 0) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to read the shipped " + shipped.kind + " " + shipped.name);
    }

    buildInPlace(path, what, [&](const std::string& fresh) {
        writeWholeFile(fresh, bytes.get(), size);
        {
            CppSQLite3DB copy;
            copy.open(fresh.c_str());
            // The key must be set before the first statement, since that is what first reads the
            // file's pages.
            copy.setKey(shipped.key);
            try {
                // quick_check answers with the single row "ok" for a sound file; no row at all
                // becomes an empty verdict and fails too. The query lives only inside the lambda,
                // so it is finished before the statements and the close that follow.
                const std::string verdict = [&] {
                    CppSQLite3Query check = copy.execQuery("pragma quick_check;");
                    return std::string(check.eof() ? "" : check.getStringField(0));
                }();
                if (verdict != "ok") {
                    // Thrown inside the try on purpose: the handler below adds the shipped file's
                    // kind and name and keeps this code.
                    throw CppSQLite3Exception(shipped.failedCheckCode, verdict);
                }
            } catch (const CppSQLite3Exception& e) {
                throw CppSQLite3Exception(e.errorCode(), "The shipped " + shipped.kind + " " + shipped.name +
                                                             " cannot be opened: " + e.detail());
            }
            CppSQLite3Buffer stamp;
            copy.execDML(stamp.format("pragma user_version=%d;", shipped.userVersion));
            // An application id of 0 means none was asked for, and the shipped file's own is left
            // as it is.
            if (shipped.applicationId != 0) {
                copy.execDML(stamp.format("pragma application_id=%d;", shipped.applicationId));
            }
            copy.close();
        }
        // A journal left beside the old file would be played into the new one.
        removeQuietly(path + "-journal");
    });
}

}  // namespace dbfiles
