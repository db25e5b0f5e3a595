/*
 * Gives an open connection a page key, and changes or removes the key of its main database. A key
 * becomes a DatabasePageCodec that PageCodecVfs holds for the open file. Changing it copies the
 * database through SQLite's backup interface into a second file under the new codec, renames that
 * file over the old one and reopens it beneath the same connection. Failures come back as SQLite
 * result codes, with their text kept in a store shared by all connections until
 * sqlite3CodecTakeError removes it.
 */
#include "db/codec/SqliteCodec.h"

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include "db/DbFiles.h"
#include "db/codec/DatabasePageCodec.h"
#include "db/codec/PageCodecVfs.h"
#include "support/SGCrashPoint.h"

namespace {

constexpr const char* kBeginFailed =
    "Error beginning rekey transaction. Make sure that the current encryption key is correct.";
constexpr const char* kPageFailed = "Error while rekeying database page. Transaction Canceled.";
constexpr const char* kCommitFailed = "Could not commit rekey transaction.";

// SQLite offers no public way to set a connection's error message, so the
// codec keeps its own per connection; the wrapper reads it first.
struct ErrorStore {
    std::mutex mutex;
    // A later success does not clear an entry, so the text belongs to the last failure and is
    // worth reading only after a failing result code.
    std::map<sqlite3*, std::string> messages;
};

ErrorStore& errorStore() {
    static ErrorStore store;
    return store;
}

void setError(sqlite3* db, std::string message) {
    ErrorStore& store = errorStore();
    std::lock_guard lock(store.mutex);
    store.messages[db] = std::move(message);
}

int fail(sqlite3* db, int rc, std::string message) {
    setError(db, std::move(message));
    return rc;
}

// A refused key and a thrown exception both end as a null pointer with error filled in, so callers
// test one thing and no exception from here crosses the C-style entry points.
std::unique_ptr<DatabasePageCodec> makeCodec(sqlite3* db, const void* key, int length, std::string& error) {
    try {
        auto codec = std::make_unique<DatabasePageCodec>(db);
        if (!codec->generateKeys(key, length)) {
            error = "Codec Error: " + codec->takePendingError().value_or("");
            return nullptr;
        }
        codec->readIsWrite();
        return codec;
    } catch (const std::exception& e) {
        error = std::string("Codec Error: ") + e.what();
        return nullptr;
    }
}

void removeFile(const std::string& path) {
    // A link left at the name goes itself: the copy is then made afresh
    // there, never wherever the link leads.
    struct stat info {};
    // lstat also finds a link whose target is gone, which stat would report as missing.
    if (::lstat(path.c_str(), &info) == 0) {
        sg::SGCrashPoint::reach(path, sg::SGCrashPoint::Step::Delete);
        std::remove(path.c_str());
    }
}

// A rename lasts through a power loss only once the directory holding the name is synced.
// "/data/a.db" syncs "/data", "/a.db" syncs "/", and a bare "a.db" syncs ".".
bool syncDirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    sg::SGCrashPoint::reach(path, sg::SGCrashPoint::Step::Sync);
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes every page of db's main database into a new file at copyPath, keyed
// with target (null: plain). The copy is synced when this returns SQLITE_OK.
int copyDatabase(sqlite3* db, const std::string& copyPath, const DatabasePageCodec* target) {
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(copyPath.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             PageCodecVfs::name());
    if (rc == SQLITE_OK && target != nullptr) {
        // The codec has to be in place before the backup writes its first page, or the copy would
        // start out plain. It is a duplicate bound to the copy's connection; target stays with the
        // caller for the reopened file.
        sqlite3_file* file = PageCodecVfs::databaseFile(copy, "main");
        if (file == nullptr) {
            rc = SQLITE_ERROR;
        } else {
            PageCodecVfs::setCodec(file, std::make_unique<DatabasePageCodec>(*target, copy));
        }
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(copy, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
        if (backup == nullptr) {
            rc = sqlite3_errcode(copy);
        } else {
            // -1 copies all pages in one step. sqlite3_backup_finish reports SQLITE_OK after a
            // step that ended in SQLITE_BUSY or SQLITE_LOCKED, so the step's own code is kept:
            // busy, then OK, returns busy.
            const int step = sqlite3_backup_step(backup, -1);
            rc = sqlite3_backup_finish(backup);
            if (step != SQLITE_DONE && rc == SQLITE_OK) {
                rc = step;
            }
        }
    }
    // Runs after a failed open too, since SQLite usually hands out a handle even then, and closing
    // null does nothing. An earlier error wins over the close result.
    const int closeRc = sqlite3_close(copy);
    return rc != SQLITE_OK ? rc : closeRc;
}

}  // namespace

std::string sqlite3CodecTakeError(sqlite3* db) {
    ErrorStore& store = errorStore();
    std::lock_guard lock(store.mutex);
    const auto it = store.messages.find(db);
    if (it == store.messages.end()) {
        return {};
    }
    std::string message = std::move(it->second);
    store.messages.erase(it);
    return message;
}

int sqlite3CodecAttach(sqlite3* db, int iDb, const void* pKey, int nKey) {
    const char* zDb = sqlite3_db_name(db, iDb);
    if (zDb == nullptr) {
        return fail(db, SQLITE_ERROR, "no database at that index");
    }
    sqlite3_file* file = PageCodecVfs::databaseFile(db, zDb);
    if (file == nullptr) {
        return fail(db, SQLITE_ERROR, "the database is not opened through the page codec");
    }
    if (pKey != nullptr && nKey > 0) {
        std::string error;
        auto codec = makeCodec(db, pKey, nKey, error);
        if (!codec) {
            return fail(db, SQLITE_ERROR, error);
        }
        PageCodecVfs::setCodec(file, std::move(codec));
        return SQLITE_OK;
    }
    // With nKey -1 on database 2, a keyed main database lends its codec. If main has none, nothing
    // is installed and the result is still SQLITE_OK.
    if (iDb != 0 && nKey < 0) {
        const DatabasePageCodec* mainCodec = PageCodecVfs::codecOf(PageCodecVfs::databaseFile(db, "main"));
        if (mainCodec != nullptr) {
            try {
                PageCodecVfs::setCodec(file, std::make_unique<DatabasePageCodec>(*mainCodec, db));
            } catch (const std::exception& e) {
                return fail(db, SQLITE_ERROR, std::string("Codec Error: ") + e.what());
            }
        }
    }
    return SQLITE_OK;
}

int sqlite3_key(sqlite3* db, const void* pKey, int nKey) { return sqlite3CodecAttach(db, 0, pKey, nKey); }

int sqlite3_rekey(sqlite3* db, const void* pKey, int nKey) {
    sqlite3_file* file = PageCodecVfs::databaseFile(db, "main");
    if (file == nullptr) {
        return fail(db, SQLITE_ERROR, "the database is not opened through the page codec");
    }
    const bool toPlain = pKey == nullptr || nKey == 0;
    if (toPlain && PageCodecVfs::codecOf(file) == nullptr) {
        return SQLITE_OK;
    }
    // Stays null when decrypting; copyDatabase then writes plain pages, and the reopened file is
    // given no codec.
    std::unique_ptr<DatabasePageCodec> target;
    if (!toPlain) {
        std::string error;
        target = makeCodec(db, pKey, nKey, error);
        if (!target) {
            return fail(db, SQLITE_ERROR, error);
        }
    }
    const std::string path = PageCodecVfs::pathOf(file);
    if (path.empty()) {
        return fail(db, SQLITE_ERROR, "a temporary database cannot be re-keyed");
    }
    if (PageCodecVfs::openCount(path) > 1) {
        // The file is about to be replaced: other connections would keep the old one.
        return fail(db, SQLITE_BUSY, "another connection of this program has the database open");
    }
    // A read transaction: its shared lock keeps other processes from
    // committing until the new file is in place (a backup refuses a source
    // that is inside a write transaction).
    int rc = sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    // BEGIN alone takes no lock. The SELECT takes the shared lock and is the first read in the
    // transaction, so a wrong current key shows up here, before any file is made.
    if (rc != SQLITE_OK) {
        return fail(db, rc, kBeginFailed);
    }
    const std::string copyPath = path + "-rekey";
    // Remains of an interrupted run would be opened as an existing database, and an old journal
    // could be rolled back into the new copy.
    removeFile(copyPath);
    removeFile(copyPath + "-journal");
    rc = copyDatabase(db, copyPath, target.get());
    if (rc != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
        removeFile(copyPath);
        removeFile(copyPath + "-journal");
        return fail(db, rc, kPageFailed);
    }
    dbfiles::keepPermissions(path, copyPath);
    sg::SGCrashPoint::reach(path, sg::SGCrashPoint::Step::Rename);
    // The copy is closed and synced by now and lies in the same directory, so the rename swaps the
    // files in one step. Until it succeeds, path still names the old file.
    if (std::rename(copyPath.c_str(), path.c_str()) != 0) {
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
        removeFile(copyPath);
        return fail(db, SQLITE_ERROR, kCommitFailed);
    }
    syncDirectoryOf(path);
    // Nothing was changed through this connection: ending the transaction only
    // drops the locks it held on the old file.
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    // After the rename the open handle still refers to the old file, so it has to be opened anew.
    // The codec is switched even if that fails, because the file at path is already under the new
    // key.
    rc = PageCodecVfs::reopen(file);
    PageCodecVfs::setCodec(file, std::move(target));
    if (rc != SQLITE_OK) {
        return fail(db, rc, "the re-keyed database could not be opened again");
    }
    return SQLITE_OK;
}
