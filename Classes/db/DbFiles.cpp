#include "db/DbFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "db/sqlite/CppSQLite3.h"
#include "director/SGLog.h"
#include "support/SGAtomicFile.h"
#include "support/SGCrashPoint.h"
#include "support/SGFileUtils.h"

namespace fs = std::filesystem;

namespace dbfiles {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void writeWholeFile(const std::string& path, const unsigned char* bytes, size_t size)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to write " + path + ": " + std::strerror(errno));
    }
    sg::SGCrashPoint::reach(path, sg::SGCrashPoint::Step::Write);
    errno = 0;
    const bool written = std::fwrite(bytes, 1, size, file.get()) == size && std::fflush(file.get()) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        const int error = writeError != 0 ? writeError : errno;
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to write " + path + ": " +
                                                       (error != 0 ? std::strerror(error) : "short write"));
    }
}

bool endsWith(const std::string& name, const std::string& suffix)
{
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "game_<digits>.db", the name of a save.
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

// "game_<digits>.db.<digits>", the name of a save's slot copy.
bool isSlotName(const std::string& name)
{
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

bool isDiskFull(const CppSQLite3Exception& error) { return (error.errorCode() & 0xff) == SQLITE_FULL; }

std::string diskFullNotice(const std::string& path, std::uintmax_t bytesNeeded)
{
    constexpr std::uintmax_t kMegabyte = 1024 * 1024;
    const std::uintmax_t megabytes = std::max<std::uintmax_t>(1, (bytesNeeded + kMegabyte - 1) / kMegabyte);
    return "The disk holding " + path + " is full: free at least " + std::to_string(megabytes) +
           " MB on it and try again.";
}

std::string diskFullNotice(const std::string& path)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return diskFullNotice(path, ec ? 0 : size);
}

bool isFolderUnwritable(const CppSQLite3Exception& error)
{
    const int code = error.errorCode() & 0xff;
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN;
}

std::string unwritableFolderNotice(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    std::string what;
    if (!fs::is_directory(folder, ec)) {
        what = " is gone (deleted or renamed): put it back";
    } else if (!fs::exists(path, ec)) {
        what = " no longer holds " + fs::path(path).filename().string() + " (the folder was moved): put it back";
    } else {
        what = " takes no writes (read-only): make it writable again";
    }
    return "The folder " + folder.string() + what + " and start the game again.";
}

bool lacksRoomFor(const std::string& path, std::uintmax_t bytesNeeded)
{
    std::error_code ec;
    const fs::space_info space = fs::space(fs::path(path).parent_path(), ec);
    return !ec && space.available < bytesNeeded;
}

int removeLeftovers(const std::string& folder)
{
    int removed = sg::sgRemoveStaleTemporaries(folder);
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        found.push_back(it->path());
    }
    for (const fs::path& path : found) {
        const std::string name = path.filename().string();
        std::string base = name;
        if (endsWith(base, "-journal")) {
            base.resize(base.size() - 8);
        }
        if (endsWith(base, ".tmp") && isSlotName(base.substr(0, base.size() - 4))) {
            removed += removeLeftover(path) ? 1 : 0;
        } else if ((endsWith(base, ".new") || endsWith(base, "-rekey")) &&
                   endsWith(base.substr(0, base.size() - (endsWith(base, ".new") ? 4 : 6)), ".db")) {
            removed += removeLeftover(path) ? 1 : 0;
        } else if (name == base) {
            for (const char* kept : {".replaced", ".restore"}) {
                const std::string suffix = kept;
                if (!endsWith(name, suffix) || !isSaveName(name.substr(0, name.size() - suffix.size()))) {
                    continue;
                }
                // The save as it was before a restore: junk once the save is
                // in place, the only copy when it is not.
                const fs::path save = path.parent_path() / name.substr(0, name.size() - suffix.size());
                std::error_code missing;
                if (fs::exists(fs::symlink_status(save, missing))) {
                    removed += removeLeftover(path) ? 1 : 0;
                    removeLeftover(path.string() + "-journal");
                } else {
                    std::error_code moved;
                    fs::rename(path, save, moved);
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

void removeQuietly(const std::string& path)
{
    for (const std::string& name : {path, path + "-journal"}) {
        std::error_code ignored;
        if (fs::exists(name, ignored)) {
            sg::SGCrashPoint::reach(name, sg::SGCrashPoint::Step::Delete);
            fs::remove(name, ignored);
        }
    }
}

void keepPermissions(const std::string& replaced, const std::string& replacement)
{
    std::error_code ec;
    const fs::file_status old = fs::status(replaced, ec);
    if (!ec && fs::is_regular_file(old)) {
        fs::permissions(replacement, old.permissions(), fs::perm_options::replace, ec);
    }
}

void requireFile(const std::string& path, const char* what)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, std::string("Missing ") + what + " database file: " + path);
    }
}

void buildInPlace(const std::string& path, const std::string& what,
                  const std::function<void(const std::string& fresh)>& build)
{
    const std::string fresh = path + ".new";
    removeQuietly(fresh);
    try {
        build(fresh);
        keepPermissions(path, fresh);
        sg::SGCrashPoint::reach(path, sg::SGCrashPoint::Step::Rename);
        std::error_code ec;
        fs::rename(fresh, path, ec);
        if (ec) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to put " + what + " in place: " + ec.message());
        }
    } catch (...) {
        removeQuietly(fresh);
        throw;
    }
}

void installShippedFile(const ShippedFile& shipped, const std::string& path, const std::string& what)
{
    sg::SGFileUtils* files = sg::SGFileUtils::sharedFileUtils();
    unsigned long size = 0;
    const auto bytes = files->getFileDataOwned(files->fullPathForFilename(shipped.name), "rb", &size);
    if (!bytes || size == 0) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to read the shipped " + shipped.kind + " " + shipped.name);
    }

    buildInPlace(path, what, [&](const std::string& fresh) {
        writeWholeFile(fresh, bytes.get(), size);
        {
            CppSQLite3DB copy;
            copy.open(fresh.c_str());
            copy.setKey(shipped.key);
            try {
                const std::string verdict = [&] {
                    CppSQLite3Query check = copy.execQuery("pragma quick_check;");
                    return std::string(check.eof() ? "" : check.getStringField(0));
                }();
                if (verdict != "ok") {
                    throw CppSQLite3Exception(shipped.failedCheckCode, verdict);
                }
            } catch (const CppSQLite3Exception& e) {
                throw CppSQLite3Exception(e.errorCode(), "The shipped " + shipped.kind + " " + shipped.name +
                                                             " cannot be opened: " + e.detail());
            }
            CppSQLite3Buffer stamp;
            copy.execDML(stamp.format("pragma user_version=%d;", shipped.userVersion));
            copy.close();
        }
        // A journal left beside the old file would be played into the new one.
        removeQuietly(path + "-journal");
    });
}

}  // namespace dbfiles
