#include "db/sqlite/CppSQLite3DB.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "db/DbFiles.h"
#include "db/codec/PageCodecVfs.h"
#include "db/codec/SqliteCodec.h"
#include "db/sqlite/CppSQLite3Writes.h"
#include "base/SGCallbackFailure.h"
#include "base/SGEndAsked.h"
#include "director/SGLog.h"
#include "support/SGSmallFile.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define SG_SQLITE_STACK_TRACE 1
#endif
#endif

namespace {
// The disk-full failures of each open connection.
std::unordered_map<sqlite3*, unsigned>& diskFulls() {
    static std::unordered_map<sqlite3*, unsigned> counts;
    return counts;
}
unsigned allDiskFulls = 0;
// The failures of each open connection that found its folder taking no
// writes, and the errno behind the last.
struct Unwritable {
    unsigned count = 0;
    int systemError = 0;
    CppSQLite3NotAFile notAFile;
};
std::unordered_map<sqlite3*, Unwritable>& unwritables() {
    static std::unordered_map<sqlite3*, Unwritable> counts;
    return counts;
}

// The failures each open connection raised, and the words of the last.
struct Raised {
    unsigned count = 0;
    std::string detail;
};
std::unordered_map<sqlite3*, Raised>& raisedBy() {
    static std::unordered_map<sqlite3*, Raised> failures;
    return failures;
}

// What each open connection wrote: the note of the last write to each table
// and of its last rolled back transaction. The tables are found by the names
// SQLite hands over, with no string made for each row.
struct TableNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
struct Writes {
    std::unordered_map<std::string, std::uint64_t, TableNameHash, std::equal_to<>> tables;
    std::uint64_t rolledBack = 0;
};
std::unordered_map<sqlite3*, Writes>& writes() {
    static std::unordered_map<sqlite3*, Writes> notes;
    return notes;
}
std::uint64_t lastNote = 0;

// The game's connection behind each open SQLite handle.
std::unordered_map<sqlite3*, CppSQLite3DB*>& owners() {
    static std::unordered_map<sqlite3*, CppSQLite3DB*> byHandle;
    return byHandle;
}

// The writes outside a step met since the program started.
unsigned writesOutside = 0;
// How many holders answer for the writes made outside the engine's callbacks.
int driverWrites = 0;

// The connections whose writes are held, with the reason: known by their
// address alone, so that letting go of one already gone touches nothing.
std::unordered_map<const CppSQLite3DB*, std::string>& heldWrites() {
    static std::unordered_map<const CppSQLite3DB*, std::string> held;
    return held;
}
#ifdef NDEBUG
constexpr bool kWriteOutsideStepRaises = false;
#else
constexpr bool kWriteOutsideStepRaises = true;
// A test program that met a write outside a step ends failed, even where
// the error was caught and the program went on.
struct WritesOutsideStepsAtExit {
    ~WritesOutsideStepsAtExit() {
        if (writesOutside > 0) {
            std::fprintf(stderr, "This program wrote %u time(s) outside a step of its connection.\n", writesOutside);
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    }
} writesOutsideAtExit;
#endif

// The table or view a statement being compiled drops, until the next
// question its compiling asks: a compile asks all its questions at once, on
// one connection.
struct Dropping {
    const void* connection = nullptr;
    std::string name;
};
Dropping& dropping() {
    static Dropping drop;
    return drop;
}

void noteRowWritten(void* connection, int, const char*, const char* table, sqlite3_int64) {
    auto& tables = writes()[static_cast<sqlite3*>(connection)].tables;
    auto at = tables.find(std::string_view(table));
    if (at == tables.end()) {
        at = tables.emplace(table, 0).first;
    }
    at->second = ++lastNote;
}

void noteRolledBack(void* connection) { writes()[static_cast<sqlite3*>(connection)].rolledBack = ++lastNote; }

// The database a connection of this thread is attaching (SQLite's name for
// it), until the attach is done: its first read, of its schema, is the
// attach's own, before the connection lists it.
thread_local std::string t_attaching;

// Whether SQLite's name of a file is one the connection uses: one of its
// databases, or a database's rollback journal.
bool usesFile(sqlite3* db, const std::string& name) {
    if (!t_attaching.empty() && (name == t_attaching || name == t_attaching + "-journal")) {
        return true;
    }
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
        const char* database = sqlite3_db_filename(db, schema);
        if (database == nullptr || *database == '\0') {
            continue;
        }
        if (name == database || name == std::string(database) + "-journal") {
            return true;
        }
    }
    return false;
}

}  // namespace

// A DELETE without a WHERE empties its table at once, and SQLite then reports
// none of its rows; told to ignore the delete, it deletes and reports them one
// by one. A drop asks for a delete of what it drops right after it asks for
// the drop, and of the schema's own tables: those pass as asked, or nothing
// would be dropped. Every other question (most are reads of a column) passes
// at once.
int sqlitewrites::authorizeWrites(void* connection, int action, const char* name, const char*, const char*,
                                  const char*) {
    Dropping& drop = dropping();
    if (action == SQLITE_DROP_TABLE || action == SQLITE_DROP_TEMP_TABLE || action == SQLITE_DROP_VIEW ||
        action == SQLITE_DROP_TEMP_VIEW) {
        drop.connection = connection;
        drop.name = name != nullptr ? name : "";
        return SQLITE_OK;
    }
    const bool dropped = drop.connection == connection && name != nullptr && drop.name == name;
    drop.connection = nullptr;
    if (action != SQLITE_DELETE || dropped || name == nullptr || std::strncmp(name, "sqlite_", 7) == 0) {
        return SQLITE_OK;
    }
    return SQLITE_IGNORE;
}

std::uint64_t sqlitewrites::lastWriteTo(const CppSQLite3DB& db, std::initializer_list<const char*> tables) {
    const auto found = writes().find(db.handle());
    if (db.handle() == nullptr || found == writes().end()) {
        return 0;
    }
    std::uint64_t last = found->second.rolledBack;
    for (const char* table : tables) {
        if (const auto at = found->second.tables.find(std::string_view(table)); at != found->second.tables.end()) {
            last = std::max(last, at->second);
        }
    }
    return last;
}

struct CppSQLite3WriteCheck {
    static void before(sqlite3_stmt* statement) {
        if (statement == nullptr || sqlite3_stmt_readonly(statement) != 0) {
            return;
        }
        const auto found = owners().find(sqlite3_db_handle(statement));
        if (found == owners().end()) {
            return;
        }
        const CppSQLite3DB& db = *found->second;
        if (driverWrites > 0 && !sg::SGInGuardedCallback()) {
            return;
        }
        if (const auto held = heldWrites().find(&db); held != heldWrites().end()) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, held->second, 0, db.m_path);
        }
        if (!db.m_requireSteps || db.m_writeScopes > 0) {
            return;
        }
        ++writesOutside;
        const char* sql = sqlite3_sql(statement);
        const std::string what = std::string("A write outside any step of the connection to ") + db.m_path + ": " +
                                 (sql != nullptr ? sql : "");
        sg::SGLog("%s", what.c_str());
        if (kWriteOutsideStepRaises) {
#ifdef SG_SQLITE_STACK_TRACE
            __sanitizer_print_stack_trace();
#endif
            throw std::logic_error(what);
        }
    }
};

void sqlitewrites::checkBeforeStep(sqlite3_stmt* statement) { CppSQLite3WriteCheck::before(statement); }

void CppSQLite3DB::holdWrites(const CppSQLite3DB* db, const char* reason) {
    if (reason == nullptr || *reason == '\0') {
        heldWrites().erase(db);
    } else if (db != nullptr) {
        heldWrites()[db] = reason;
    }
}

bool CppSQLite3DB::writesHeld() const { return heldWrites().count(this) != 0; }

CppSQLite3DB::DriverWrites::DriverWrites() { ++driverWrites; }

CppSQLite3DB::DriverWrites::~DriverWrites() { --driverWrites; }

unsigned CppSQLite3DB::takeWritesOutsideSteps() { return std::exchange(writesOutside, 0u); }

unsigned CppSQLite3DB::allDiskFullFailures() { return allDiskFulls; }

CppSQLite3DB::CppSQLite3DB() = default;

unsigned CppSQLite3DB::diskFullFailures() const {
    const auto found = diskFulls().find(m_db);
    return m_db != nullptr && found != diskFulls().end() ? found->second : 0;
}

unsigned CppSQLite3DB::unwritableFailures() const {
    const auto found = unwritables().find(m_db);
    return m_db != nullptr && found != unwritables().end() ? found->second.count : 0;
}

unsigned CppSQLite3DB::failuresRaised() const {
    const auto found = raisedBy().find(m_db);
    return m_db != nullptr && found != raisedBy().end() ? found->second.count : 0;
}

std::string CppSQLite3DB::lastFailure() const {
    const auto found = raisedBy().find(m_db);
    return m_db != nullptr && found != raisedBy().end() ? found->second.detail : std::string();
}

int CppSQLite3DB::lastUnwritableError() const {
    const auto found = unwritables().find(m_db);
    return m_db != nullptr && found != unwritables().end() ? found->second.systemError : 0;
}

CppSQLite3NotAFile CppSQLite3DB::lastUnwritableNotAFile() const {
    const auto found = unwritables().find(m_db);
    return m_db != nullptr && found != unwritables().end() ? found->second.notAFile : CppSQLite3NotAFile{};
}

CppSQLite3DB::~CppSQLite3DB() {
    heldWrites().erase(this);
    if (m_db != nullptr) {
        // v2 closes once the last statement is gone, so a destructor never fails.
        sqlite3CodecTakeError(m_db);
        diskFulls().erase(m_db);
        unwritables().erase(m_db);
        writes().erase(m_db);
        raisedBy().erase(m_db);
        owners().erase(m_db);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

CppSQLite3Exception CppSQLite3DB::errorFor(sqlite3* db, int rc) {
    if (db == nullptr) {
        return CppSQLite3Exception(rc, sqlite3_errstr(rc));
    }
    // Taken before anything here can change it.
    const int lastErrno = errno;
    std::string detail = sqlite3CodecTakeError(db);
    if (detail.empty()) {
        const std::string codecErrors = PageCodecVfs::takeCodecErrors(db);
        detail = codecErrors.empty() ? std::string(sqlite3_errmsg(db)) : "Codec Error: " + codecErrors;
    }
    if ((rc & 0xff) == SQLITE_FULL) {
        ++diskFulls()[db];
        ++allDiskFulls;
    }
    if ((rc & 0xff) == SQLITE_NOTADB) {
        // A wrong key and a foreign file look alike: say so, as SQLite once did.
        detail = "file is encrypted or is not a database";
    }
    // SQLite keeps the system's errno only for a file it could not open or
    // read and write; a journal refused in a folder the user may not write
    // has a code of its own.
    int systemError = 0;
    const int primary = rc & 0xff;
    if (sqlite3_extended_errcode(db) == SQLITE_READONLY_DIRECTORY) {
        systemError = EACCES;
    } else if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) {
        systemError = sqlite3_system_errno(db);
        // A journal the commit could not delete keeps no errno of its own:
        // the failed unlink's is the last one set (EACCES in a folder made
        // read-only once the journal was made).
        if (systemError == 0 && sqlite3_extended_errcode(db) == SQLITE_IOERR_DELETE) {
            systemError = lastErrno;
        }
    }
    const auto owner = owners().find(db);
    const std::string path = owner != owners().end() ? owner->second->m_path : std::string();
    // A folder (or anything else) put at the name of a file the connection
    // uses fails as an I/O error or an open refused, the same codes as a
    // failing disk: the file the layer met tells them apart.
    CppSQLite3NotAFile notAFile;
    const unsigned metKind = PageCodecVfs::takeFailedFileKind();
    if (const std::string met = PageCodecVfs::takeFailedFile();
        (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && !met.empty() && usesFile(db, met)) {
        // What stands there now, or what the file layer found there as it
        // refused it (SQLite removes a journal's name as it rolls back).
        std::string standing = dbfiles::standingInPlaceOfFile(met);
        if (standing.empty()) {
            standing = dbfiles::standingOfKind(metKind);
        }
        if (!standing.empty()) {
            notAFile = {dbfiles::namedInFolderOf(met, path), std::move(standing)};
            detail += ": " + notAFile.path + " is " + notAFile.standing + ", not a file";
        }
    }
    if (sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED) {
        // A file SQLite finds moved from its name as it is about to write it
        // (a folder, a pipe or a link put there, another file, or none): the
        // file and what stands there, where SQLite says only that it may
        // not write. The main file unless an attached one is the one moved.
        std::string moved = path;
        for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
            const char* file = sqlite3_db_filename(db, schema);
            int hasMoved = 0;
            if (file != nullptr && *file != '\0' &&
                sqlite3_file_control(db, schema, SQLITE_FCNTL_HAS_MOVED, &hasMoved) == SQLITE_OK && hasMoved != 0) {
                moved = file;
                break;
            }
        }
        if (!moved.empty()) {
            detail += ": " + dbfiles::movedSinceOpened(moved, dbfiles::namedInFolderOf(moved, path), notAFile);
        }
    }
    if (primary == SQLITE_BUSY) {
        // Waited for as long as a frame may be held: the player is told who
        // holds the file.
        for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
            const char* file = sqlite3_db_filename(db, schema);
            const std::string holder = file != nullptr && *file != '\0' ? dbfiles::lockHolderOf(file) : std::string();
            if (!holder.empty()) {
                detail += ": " + dbfiles::namedInFolderOf(file, path) + " is held by " + holder +
                          ": close it, then try again";
                break;
            }
        }
    }
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN ||
        (primary == SQLITE_IOERR && (dbfiles::isRefusedByPermission(systemError) || !notAFile.empty()))) {
        Unwritable& met = unwritables()[db];
        ++met.count;
        met.systemError = systemError;
        met.notAFile = notAFile;
    }
    Raised& raised = raisedBy()[db];
    ++raised.count;
    raised.detail = detail;
    return CppSQLite3Exception(primary, detail, systemError, path, std::move(notAFile));
}

void CppSQLite3DB::checkDB() const {
    if (m_db == nullptr) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Database not open");
    }
}

void CppSQLite3DB::open(const char* path) { openWithFlags(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); }

void CppSQLite3DB::openReadOnly(const char* path) { openWithFlags(path, SQLITE_OPEN_READONLY); }

void CppSQLite3DB::openInMemory(const std::string& name) {
    const std::string uri = "file:/" + name + "?vfs=memdb";
    openWithFlags(uri.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI);
}

void CppSQLite3DB::openWithFlags(const char* path, int flags) {
    close();
    // A pipe would hold the open (or the first read) for ever, a folder or a
    // device is no database, and a link would have the game read and write
    // wherever it leads: refused by name before SQLite sees it.
    if (path != nullptr) {
        // Opened by name in a folder another stands in place of, it would
        // be made anew there, or be another game's.
        if ((flags & SQLITE_OPEN_URI) == 0) {
            dbfiles::requireHeldFolder(path);
        }
        if (const std::string what = sg::sgNotAFileAtName(path); !what.empty()) {
            throw CppSQLite3Exception(SQLITE_CANTOPEN,
                                      std::string("unable to open database file: ") + path + " is " + what +
                                          ", not a file",
                                      0, path);
        }
    }
    sqlite3* db = nullptr;
    // A connection is only ever used by the thread that opened it: without
    // its own mutex, each column read and step skips a lock and an unlock.
    const int rc = sqlite3_open_v2(path, &db, flags | SQLITE_OPEN_NOMUTEX, PageCodecVfs::name());
    if (rc != SQLITE_OK) {
        // SQLite says only "unable to open database file": the file and the
        // system's reason go with it into the message and any crash report.
        std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        detail += std::string(": ") + (path != nullptr ? path : "");
        const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
        if (systemError != 0) {
            detail += std::string(" (") + std::strerror(systemError) + ")";
        }
        const CppSQLite3Exception failure(rc, detail, systemError, path != nullptr ? path : "");
        sqlite3_close_v2(db);
        throw failure;
    }
    m_db = db;
    m_path = path != nullptr ? path : "";
    owners()[m_db] = this;
    // Every write is noted where SQLite makes it, a table emptied whole
    // included: no writer can forget to tell those who count from its rows.
    sqlite3_update_hook(m_db, noteRowWritten, m_db);
    sqlite3_rollback_hook(m_db, noteRolledBack, m_db);
    sqlite3_set_authorizer(m_db, sqlitewrites::authorizeWrites, m_db);
    setBusyTimeout(m_busyTimeoutMs);
    // Sorts, temporary tables and statement journals never reach the disk in clear.
    const int tempRc = sqlite3_exec(m_db, "PRAGMA temp_store=MEMORY;", nullptr, nullptr, nullptr);
    if (tempRc != SQLITE_OK) {
        const CppSQLite3Exception failure = errorFor(m_db, tempRc);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw failure;
    }
    m_readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    if (!m_readOnly && (flags & SQLITE_OPEN_URI) == 0 && !m_path.empty()) {
        dbfiles::rememberOpened(m_path);
    }
}

void CppSQLite3DB::close() {
    if (m_db == nullptr) {
        return;
    }
    if (sqlite3_close(m_db) != SQLITE_OK) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to close database");
    }
    sqlite3CodecTakeError(m_db);
    diskFulls().erase(m_db);
    unwritables().erase(m_db);
    writes().erase(m_db);
    raisedBy().erase(m_db);
    owners().erase(m_db);
    m_db = nullptr;
    m_path.clear();
    m_readOnly = false;
}

void CppSQLite3DB::setKey(const void* key, int length) {
    checkDB();
    const bool nothingPending = sqlite3_next_stmt(m_db, nullptr) == nullptr && sqlite3_get_autocommit(m_db) != 0 &&
                                sqlite3_db_name(m_db, 2) == nullptr;
    if (key != nullptr && length > 0 && nothingPending && !m_path.empty() && m_path != ":memory:") {
        // SQLite reads the page size from page 1 when it opens a file, before
        // any key could be set: open again with the key already in place.
        const std::string path = m_path;
        PageCodecVfs::AttachKey registration(
            PageCodecVfs::fullPathname(path.c_str()),
            std::string(static_cast<const char*>(key), static_cast<size_t>(length)));
        const bool readOnly = m_readOnly;
        close();
        if (readOnly) {
            openReadOnly(path.c_str());
        } else {
            open(path.c_str());
        }
        // The file layer keyed the new connection from the registration:
        // deriving the key a second time would only double the cost of an open.
        if (PageCodecVfs::codecOf(PageCodecVfs::databaseFile(m_db, "main")) != nullptr) {
            return;
        }
    }
    const int rc = sqlite3_key(m_db, key, length);
    if (rc != SQLITE_OK) {
        std::string detail = sqlite3CodecTakeError(m_db);
        throw CppSQLite3Exception(rc, detail, 0, m_path);
    }
}

void CppSQLite3DB::attachDatabase(const char* path, const char* schemaName, const void* key, int length) {
    checkDB();
    if (path == nullptr || schemaName == nullptr) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "attach needs a path and a schema name");
    }
    const std::string keyText = (key != nullptr && length > 0)
                                    ? std::string(static_cast<const char*>(key), static_cast<size_t>(length))
                                    : std::string();
    const std::string fullPath = PageCodecVfs::fullPathname(path);
    PageCodecVfs::AttachKey registration(fullPath, keyText);
    struct Attaching {
        explicit Attaching(const std::string& file) { t_attaching = file; }
        ~Attaching() { t_attaching.clear(); }
        Attaching(const Attaching&) = delete;
        Attaching& operator=(const Attaching&) = delete;
    } attaching(fullPath);
    CppSQLite3Buffer sql;
    sql.format("ATTACH DATABASE ?1 AS \"%w\";", schemaName);
    CppSQLite3Statement statement = compileStatement(sql);
    statement.bind(1, path);
    try {
        statement.execDML();
    } catch (const CppSQLite3Exception& failure) {
        const std::string why = registration.failure();
        if (!why.empty()) {
            throw CppSQLite3Exception(failure.errorCode(), "Codec Error: " + why, failure.systemError(), m_path);
        }
        throw;
    }
}

void CppSQLite3DB::detachDatabase(const char* schemaName) {
    checkDB();
    CppSQLite3Buffer sql;
    sql.format("DETACH DATABASE \"%w\";", schemaName);
    execDML(sql);
}

bool CppSQLite3DB::tableExists(const char* table) {
    CppSQLite3Buffer sql;
    sql.format("select count(*) from sqlite_master where type='table' and name=%Q", table);
    return execScalar(sql) > 0;
}

int CppSQLite3DB::execDML(const char* sql) {
    checkDB();
    // Statement by statement, as sqlite3_exec runs them, each one checked
    // before it runs.
    const char* next = sql;
    while (next != nullptr && *next != '\0') {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        const int prepareRc = sqlite3_prepare_v2(m_db, next, -1, &stmt, &tail);
        if (prepareRc != SQLITE_OK) {
            raise(m_db, prepareRc);
        }
        next = tail;
        if (stmt == nullptr) {
            // Blanks or a comment.
            continue;
        }
        try {
            sqlitewrites::checkBeforeStep(stmt);
        } catch (...) {
            sqlite3_finalize(stmt);
            throw;
        }
        int rc = sqlite3_step(stmt);
        while (rc == SQLITE_ROW) {
            rc = sqlite3_step(stmt);
        }
        if (rc != SQLITE_DONE) {
            const CppSQLite3Exception failure = errorFor(m_db, rc);
            sqlite3_finalize(stmt);
            throw failure;
        }
        sqlite3_finalize(stmt);
    }
    return sqlite3_changes(m_db);
}

CppSQLite3Query CppSQLite3DB::execQuery(const char* sql) {
    checkDB();
    sqlite3_stmt* stmt = nullptr;
    const int prepareRc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    if (prepareRc != SQLITE_OK) {
        raise(m_db, prepareRc);
    }
    if (stmt == nullptr) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
    }
    try {
        sqlitewrites::checkBeforeStep(stmt);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        return CppSQLite3Query(m_db, stmt, rc == SQLITE_DONE, true);
    }
    const int err = sqlite3_reset(stmt);
    const CppSQLite3Exception failure = errorFor(m_db, err != SQLITE_OK ? err : rc);
    sqlite3_finalize(stmt);
    throw failure;
}

int CppSQLite3DB::execScalar(const char* sql, int nullValue) {
    CppSQLite3Query query = execQuery(sql);
    if (query.eof() || query.numFields() < 1) {
        return nullValue;
    }
    return query.getIntField(0, nullValue);
}

CppSQLite3Statement CppSQLite3DB::compileStatement(const char* sql) {
    checkDB();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        raise(m_db, rc);
    }
    if (stmt == nullptr) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
    }
    return CppSQLite3Statement(m_db, stmt);
}

int64_t CppSQLite3DB::lastRowId() const {
    checkDB();
    return sqlite3_last_insert_rowid(m_db);
}

bool CppSQLite3DB::isAutoCommit() const {
    checkDB();
    return sqlite3_get_autocommit(m_db) != 0;
}

void CppSQLite3DB::interrupt() {
    checkDB();
    sqlite3_interrupt(m_db);
}

namespace {

unsigned s_lockWaitsBegun = 0;

void systemPause(int milliseconds) { sqlite3_sleep(milliseconds); }

CppSQLite3DB::LockWaitPause s_lockWaitPause = &systemPause;

// The files a wait gave up on, each with the program that held it then.
struct WaitedInVain {
    std::string file;
    std::string holder;
};
std::vector<WaitedInVain>& waitedForInVain() {
    static std::vector<WaitedInVain> files;
    return files;
}

// The files of the connection, the attached ones included.
std::vector<std::string> filesOf(sqlite3* db) {
    std::vector<std::string> files;
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
        const char* file = sqlite3_db_filename(db, schema);
        if (file != nullptr && *file != '\0') {
            files.emplace_back(file);
        }
    }
    return files;
}

// Whether a file of the connection was waited for in vain and the same
// program holds it still; a file let go of since, or held by another
// program now, is waited for again.
bool heldAfterAWaitInVain(sqlite3* db) {
    std::vector<WaitedInVain>& inVain = waitedForInVain();
    if (inVain.empty()) {
        return false;
    }
    for (const std::string& file : filesOf(db)) {
        const auto at =
            std::find_if(inVain.begin(), inVain.end(), [&file](const WaitedInVain& w) { return w.file == file; });
        if (at == inVain.end()) {
            continue;
        }
        if (dbfiles::lockHolderOf(file) == at->holder) {
            return true;
        }
        inVain.erase(at);
    }
    return false;
}

int waitForLock(void* connection, int tries) {
    const auto* db = static_cast<const CppSQLite3DB*>(connection);
    if (sg::sgEndAsked()) {
        return 0;
    }
    if (tries == 0) {
        if (heldAfterAWaitInVain(db->handle())) {
            return 0;
        }
        ++s_lockWaitsBegun;
    }
    if (tries * CppSQLite3DB::kLockWaitStepMs >= db->busyTimeout()) {
        std::vector<WaitedInVain>& inVain = waitedForInVain();
        for (const std::string& file : filesOf(db->handle())) {
            std::string holder = dbfiles::lockHolderOf(file);
            if (holder.empty()) {
                continue;
            }
            std::erase_if(inVain, [&file](const WaitedInVain& w) { return w.file == file; });
            inVain.push_back({file, std::move(holder)});
        }
        return 0;
    }
    s_lockWaitPause(CppSQLite3DB::kLockWaitStepMs);
    return 1;
}

}  // namespace

unsigned CppSQLite3DB::lockWaitsBegun() { return s_lockWaitsBegun; }

CppSQLite3DB::LockWaitPause CppSQLite3DB::replaceLockWaitPause(LockWaitPause pause) {
    return std::exchange(s_lockWaitPause, pause != nullptr ? pause : &systemPause);
}

void CppSQLite3DB::setBusyTimeout(int milliseconds) {
    m_busyTimeoutMs = milliseconds;
    if (m_db != nullptr) {
        sqlite3_busy_handler(m_db, milliseconds > 0 ? &waitForLock : nullptr, this);
    }
}
