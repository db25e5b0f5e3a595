#pragma once

#include <cstdint>
#include <string>

#include "db/sqlite/CppSQLite3Buffer.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "db/sqlite/CppSQLite3Query.h"
#include "db/sqlite/CppSQLite3Statement.h"

struct sqlite3;

// One SQLite connection of the game. Every connection goes through the
// encrypting page codec's file layer; a file is plain until a key is set.
class CppSQLite3DB {
public:
    // A lock another program holds on a file is waited for this long at
    // most, in small steps: the wait holds the whole game (its window, its
    // end signal) still, and is told once it is over. An end signal ends it
    // at once. A file waited for in vain is waited for no more while that
    // program still holds it: every later statement meeting its lock fails
    // at once, so that one action waits once at most, and the screen tells
    // it at once.
    static constexpr int kDefaultBusyTimeoutMs = 1500;
    // The pause between two looks at a lock in a wait.
    static constexpr int kLockWaitStepMs = 10;

    CppSQLite3DB();
    ~CppSQLite3DB();
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;

    // Opens read-write, creating the file when missing; temporary storage in
    // memory and the busy time-out installed. Closes an open connection first.
    void open(const char* path);
    // Opens an existing file for reading only: a missing file fails instead
    // of being created, and nothing can be written through the connection.
    // A key set afterwards keeps the connection read-only.
    void openReadOnly(const char* path);
    // Opens a database held in this process's memory under the name: every
    // connection opened on the same name shares it while one of them is
    // open. The name is a plain word (letters, digits, '-' and '_').
    void openInMemory(const std::string& name);
    bool isReadOnly() const { return m_readOnly; }
    // Closing a closed connection does nothing; a refused close raises
    // (1000, "Unable to close database").
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // The file as it was opened (a name in memory for one held there);
    // empty while closed. A failure the connection meets carries it.
    const std::string& path() const { return m_path; }

    // Installs the page codec on the main database (key of length bytes,
    // zero bytes included). A key of length 0 leaves the file plain. Called
    // right after open: the connection is then opened again with the key in
    // place. A wrong key fails the first statement with SQLITE_NOTADB.
    void setKey(const void* key, int length);
    void setKey(const std::string& key) { setKey(key.data(), static_cast<int>(key.size())); }

    // ATTACH DATABASE path AS schemaName under the given key (null or length
    // 0: plain). The key is handed to the codec before SQLite opens the file;
    // neither the path nor the key is ever written into SQL text.
    void attachDatabase(const char* path, const char* schemaName, const void* key, int length);
    void attachDatabase(const std::string& path, const char* schemaName, const std::string& key) {
        attachDatabase(path.c_str(), schemaName, key.data(), static_cast<int>(key.size()));
    }
    void detachDatabase(const char* schemaName);

    bool tableExists(const char* table);
    // Runs every statement of the text; the rows changed by the last one.
    int execDML(const char* sql);
    // A cursor on the first row of the first statement, or at its end.
    CppSQLite3Query execQuery(const char* sql);
    // First column of the first row as int; nullValue for no row, no column or NULL.
    int execScalar(const char* sql, int nullValue = 0);
    CppSQLite3Statement compileStatement(const char* sql);

    int64_t lastRowId() const;
    // True when no transaction is open; raises (1000, "Database not open") when closed.
    bool isAutoCommit() const;
    void interrupt();
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return m_busyTimeoutMs; }
    // How many waits for a lock another connection held have begun since
    // the program started (each of any length; one given up at once, the
    // file already waited for in vain, is none).
    static unsigned lockWaitsBegun();
    // The pause of a wait's steps, the system's sleep unless replaced (a
    // test records them); returns the one it replaces. Null puts the
    // system's back.
    using LockWaitPause = void (*)(int milliseconds);
    static LockWaitPause replaceLockWaitPause(LockWaitPause pause);

    // How many failures of this connection found the disk full since it
    // opened, those its callers caught and undid included.
    unsigned diskFullFailures() const;
    // How many failures of any connection found the disk full since the
    // program started.
    static unsigned allDiskFullFailures();
    // How many failures of this connection found its folder taking no
    // writes (SQLITE_READONLY, SQLITE_CANTOPEN, or another thing than a
    // file met at the name of one of its files) since it opened, caught
    // ones included, and the system's errno behind the last of them (0:
    // unknown).
    unsigned unwritableFailures() const;
    int lastUnwritableError() const;
    // The file of the connection's that the last of them found replaced by
    // something other than a file; empty when it found none.
    CppSQLite3NotAFile lastUnwritableNotAFile() const;
    // How many failures SQLite reported on this connection since it opened,
    // those its callers caught included, and the words of the last.
    unsigned failuresRaised() const;
    std::string lastFailure() const;

    // Every write a connection makes lies inside a step of its own (a
    // savepoint the game opened on it) or inside a phase that writes as a
    // unit of its own (a save being built or opened). A connection that
    // requires steps takes a write outside both for a programming error:
    // the test tree raises it (and a test program that met one ends failed,
    // even where a screen caught it); the optimised program logs it and
    // writes. The switch survives the connection being opened again.
    void requireSteps(bool required) { m_requireSteps = required; }
    bool requiresSteps() const { return m_requireSteps; }
    // A step or a phase open on the connection for as long as it lives.
    class WriteScope {
    public:
        explicit WriteScope(CppSQLite3DB& db) : m_db(db) { ++m_db.m_writeScopes; }
        ~WriteScope() { --m_db.m_writeScopes; }
        WriteScope(const WriteScope&) = delete;
        WriteScope& operator=(const WriteScope&) = delete;

    private:
        CppSQLite3DB& m_db;
    };
    // While one is held, a write made from outside the engine's callbacks
    // (a test putting its own rows into a save in play, or calling a piece
    // of the program itself) is the holder's, neither checked for its step
    // nor held; what the program does as the engine calls it (a touch, a
    // frame, a key) is checked as ever.
    class DriverWrites {
    public:
        DriverWrites();
        ~DriverWrites();
        DriverWrites(const DriverWrites&) = delete;
        DriverWrites& operator=(const DriverWrites&) = delete;
    };
    // While held, every write is refused (raised as a failure of the
    // database, with the reason given) before it is made; reads, and the
    // savepoints' own release and rollback, still run. Null lets go; a
    // connection already gone is let go of without being touched.
    static void holdWrites(const CppSQLite3DB* db, const char* reason);
    bool writesHeld() const;
    // How many writes outside a step any connection made since the program
    // started or they were last taken; taking them answers for them (a test
    // of this check makes them on purpose).
    static unsigned takeWritesOutsideSteps();

    // The raw connection, for the codec entry points and tests.
    sqlite3* handle() const { return m_db; }

    // The connection's current error for rc (a pending codec failure included).
    static CppSQLite3Exception errorFor(sqlite3* db, int rc);
    [[noreturn]] static void raise(sqlite3* db, int rc) { throw errorFor(db, rc); }

private:
    friend struct CppSQLite3WriteCheck;
    void checkDB() const;
    void openWithFlags(const char* path, int flags);

    sqlite3* m_db = nullptr;
    std::string m_path;
    bool m_readOnly = false;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    bool m_requireSteps = false;
    int m_writeScopes = 0;
};
