#pragma once

#include <cstdint>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A cursor over the rows of one statement. Made by CppSQLite3DB::execQuery
// (owns its statement and finalizes it) or CppSQLite3Statement::execQuery
// (borrows it: finalizing the cursor leaves the statement compiled).
class CppSQLite3Query {
public:
    CppSQLite3Query() = default;
    CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStatement);
    ~CppSQLite3Query();
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;

    int numFields() const;
    // Index of the first result column named exactly so (case counts).
    int fieldIndex(const char* name) const;
    const char* fieldName(int index) const;
    const char* fieldDeclType(int index) const;
    // SQLITE_INTEGER 1, SQLITE_FLOAT 2, SQLITE_TEXT 3, SQLITE_BLOB 4, SQLITE_NULL 5.
    int fieldDataType(int index) const;

    const char* fieldValue(int index) const;
    const char* fieldValue(const char* name) const;

    // The typed reads give nullValue when the column holds NULL.
    int getIntField(int index, int nullValue = 0) const;
    int getIntField(const char* name, int nullValue = 0) const;
    int64_t getInt64Field(int index, int64_t nullValue = 0) const;
    int64_t getInt64Field(const char* name, int64_t nullValue = 0) const;
    double getFloatField(int index, double nullValue = 0.0) const;
    double getFloatField(const char* name, double nullValue = 0.0) const;
    // Text is valid until the cursor steps or goes away.
    const char* getStringField(int index, const char* nullValue = "") const;
    const char* getStringField(const char* name, const char* nullValue = "") const;
    const unsigned char* getBlobField(int index, int& length) const;
    const unsigned char* getBlobField(const char* name, int& length) const;

    bool fieldIsNull(int index) const;
    bool fieldIsNull(const char* name) const;

    bool eof() const;
    void nextRow();
    void finalize();

private:
    void checkVM() const;
    void checkIndex(int index) const;
    // The columns ordered by name, then position, for a reader that looks up
    // many fields by name (a row filled column by column, row after row).
    void buildNameIndex() const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_eof = true;
    int m_cols = 0;
    bool m_ownsStatement = false;
    // Lookups by name answered by scanning the columns; past a few, the
    // cursor sorts the column names once and searches them from then on.
    // The names stay valid while the cursor runs: a statement is prepared
    // again only on the first step of a run, which came before the cursor.
    mutable int m_nameLookups = 0;
    mutable std::vector<const char*> m_names;
    mutable std::vector<int> m_byName;
};
