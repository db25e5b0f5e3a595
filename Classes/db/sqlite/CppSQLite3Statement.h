#pragma once

#include <cstdint>
#include <string>

#include "db/sqlite/CppSQLite3Query.h"

struct sqlite3;
struct sqlite3_stmt;

// A compiled statement kept for reuse: bind by 1-based index, run, reset.
// Finalized by finalize() or when it goes away.
class CppSQLite3Statement {
public:
    CppSQLite3Statement() = default;
    CppSQLite3Statement(sqlite3* db, sqlite3_stmt* stmt);
    ~CppSQLite3Statement();
    CppSQLite3Statement(const CppSQLite3Statement&) = delete;
    CppSQLite3Statement& operator=(const CppSQLite3Statement&) = delete;
    CppSQLite3Statement(CppSQLite3Statement&& other) noexcept;
    CppSQLite3Statement& operator=(CppSQLite3Statement&& other) noexcept;

    // Runs to the end, resets, returns the rows changed.
    int execDML();
    // The cursor borrows the statement: the caller resets it when done.
    CppSQLite3Query execQuery();

    void bind(int param, const char* value);  // null binds NULL; text is copied
    void bind(int param, const std::string& value);
    void bind(int param, int value);
    void bind(int param, long value);
    void bind(int param, long long value);
    void bind(int param, double value);
    void bind(int param, const unsigned char* blob, int length);
    void bindNull(int param);
    int bindParameterIndex(const char* name) const;

    void reset();
    void finalize();
    bool isCompiled() const { return m_stmt != nullptr; }

private:
    void checkVM() const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};
