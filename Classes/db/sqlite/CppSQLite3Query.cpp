/*
 * Walks the rows of a prepared statement forward and reads the current row's columns by number or
 * by name. The cursor starts where its creator left the statement, and nextRow moves it on until
 * the end flag is set. Reads by name are turned into a column number first, then take the same
 * checked path as reads by number. Past the last row every value reads as NULL. A cursor either
 * owns its statement and finalizes it, or borrows it and leaves that to the owner.
 */
#include "db/sqlite/CppSQLite3Query.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <sqlite3.h>

#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"

// Nothing is stepped here: eof must already tell whether the statement stands on a row. The column
// count is taken once and bounds every later index check.
CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStatement)
    : m_db(db), m_stmt(stmt), m_eof(eof), m_cols(sqlite3_column_count(stmt)), m_ownsStatement(ownsStatement) {}

CppSQLite3Query::~CppSQLite3Query() {
    // A borrowed statement stays with its owner; an owned one dies with the cursor.
    if (m_stmt != nullptr && m_ownsStatement) {
        sqlite3_finalize(m_stmt);
    }
}

// The source is left without a statement, so its destructor finalizes nothing and its checked
// calls throw. The name pointers can move along because they point into the statement's memory,
// not into the cursor.
CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)),
      m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_eof(std::exchange(other.m_eof, true)),
      m_cols(std::exchange(other.m_cols, 0)),
      m_ownsStatement(std::exchange(other.m_ownsStatement, false)),
      m_nameLookups(std::exchange(other.m_nameLookups, 0)),
      m_names(std::exchange(other.m_names, {})),
      m_byName(std::exchange(other.m_byName, {})) {}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept {
    // Without this test a self-move would finalize the very statement it is meant to keep.
    if (this != &other) {
        if (m_stmt != nullptr && m_ownsStatement) {
            sqlite3_finalize(m_stmt);
        }
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_eof = std::exchange(other.m_eof, true);
        m_cols = std::exchange(other.m_cols, 0);
        m_ownsStatement = std::exchange(other.m_ownsStatement, false);
        m_nameLookups = std::exchange(other.m_nameLookups, 0);
        m_names = std::exchange(other.m_names, {});
        m_byName = std::exchange(other.m_byName, {});
    }
    return *this;
}

void CppSQLite3Query::checkVM() const {
    if (m_stmt == nullptr) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
    }
}

// The statement is checked first, so a finalized cursor reports that rather than a bad index. With
// 3 columns, 0 to 2 pass; -1 and 3 throw.
void CppSQLite3Query::checkIndex(int index) const {
    checkVM();
    if (index < 0 || index >= m_cols) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
    }
}

int CppSQLite3Query::numFields() const {
    checkVM();
    return m_cols;
}

namespace {

// Lookups by name a cursor answers by a plain scan before it indexes the names.
constexpr int kScannedLookups = 8;

}  // namespace

// Matches names exactly, case included; a null or unknown name throws. Calls 1 to 8 scan the
// columns, failed lookups counting too; the 9th builds the sorted index, and later ones search it
// by halves.
int CppSQLite3Query::fieldIndex(const char* name) const {
    checkVM();
    if (name != nullptr) {
        if (m_byName.empty() && ++m_nameLookups <= kScannedLookups) {
            for (int i = 0; i < m_cols; ++i) {
                const char* column = sqlite3_column_name(m_stmt, i);
                if (column != nullptr && std::strcmp(name, column) == 0) {
                    return i;
                }
            }
        } else {
            if (m_byName.empty()) {
                buildNameIndex();
            }
            // The first of equal names sorts first: it is the one found.
            const auto before = [this](int column, const char* wanted) {
                return std::strcmp(m_names[static_cast<size_t>(column)], wanted) < 0;
            };
            const auto found = std::lower_bound(m_byName.begin(), m_byName.end(), name, before);
            if (found != m_byName.end() && std::strcmp(m_names[static_cast<size_t>(*found)], name) == 0) {
                return *found;
            }
        }
    }
    throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field name requested");
}

void CppSQLite3Query::buildNameIndex() const {
    // Indexed by column number, while m_byName holds only the numbers of named columns, so the
    // comparisons never hand strcmp a null.
    m_names.assign(static_cast<size_t>(m_cols), nullptr);
    m_byName.clear();
    for (int i = 0; i < m_cols; ++i) {
        // A column whose name cannot be had is never found by name.
        if (const char* column = sqlite3_column_name(m_stmt, i)) {
            m_names[static_cast<size_t>(i)] = column;
            m_byName.push_back(i);
        }
    }
    // Stability keeps equal names in column order: columns id, name, id sort to 0, 2, 1, and "id"
    // finds 0, just as the scan does.
    std::stable_sort(m_byName.begin(), m_byName.end(), [this](int a, int b) {
        return std::strcmp(m_names[static_cast<size_t>(a)], m_names[static_cast<size_t>(b)]) < 0;
    });
}

const char* CppSQLite3Query::fieldName(int index) const {
    checkIndex(index);
    return sqlite3_column_name(m_stmt, index);
}

// Null for a result column that is an expression or subquery, since SQLite knows a declared type
// only for table columns.
const char* CppSQLite3Query::fieldDeclType(int index) const {
    checkIndex(index);
    return sqlite3_column_decltype(m_stmt, index);
}

int CppSQLite3Query::fieldDataType(int index) const {
    checkIndex(index);
    // Past the last row there is no value: report NULL rather than read a stale one.
    return m_eof ? SQLITE_NULL : sqlite3_column_type(m_stmt, index);
}

// Null stands both for SQL NULL and for a cursor past its end. The text belongs to SQLite and
// lasts only until the statement moves on, is reset or is finalized.
const char* CppSQLite3Query::fieldValue(int index) const {
    checkIndex(index);
    return m_eof ? nullptr : reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
}

const char* CppSQLite3Query::fieldValue(const char* name) const { return fieldValue(fieldIndex(name)); }

// fieldDataType checks the statement, index and end before the value is touched; the other typed
// getters rely on it likewise. A value beyond 32 bits keeps its low bits only: 4294967297 reads as
// 1, so use getInt64Field for large numbers.
int CppSQLite3Query::getIntField(int index, int nullValue) const {
    return fieldDataType(index) == SQLITE_NULL ? nullValue : sqlite3_column_int(m_stmt, index);
}

int CppSQLite3Query::getIntField(const char* name, int nullValue) const {
    return getIntField(fieldIndex(name), nullValue);
}

int64_t CppSQLite3Query::getInt64Field(int index, int64_t nullValue) const {
    return fieldDataType(index) == SQLITE_NULL ? nullValue : sqlite3_column_int64(m_stmt, index);
}

int64_t CppSQLite3Query::getInt64Field(const char* name, int64_t nullValue) const {
    return getInt64Field(fieldIndex(name), nullValue);
}

double CppSQLite3Query::getFloatField(int index, double nullValue) const {
    return fieldDataType(index) == SQLITE_NULL ? nullValue : sqlite3_column_double(m_stmt, index);
}

double CppSQLite3Query::getFloatField(const char* name, double nullValue) const {
    return getFloatField(fieldIndex(name), nullValue);
}

const char* CppSQLite3Query::getStringField(int index, const char* nullValue) const {
    if (fieldDataType(index) == SQLITE_NULL) {
        return nullValue;
    }
    return reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
}

const char* CppSQLite3Query::getStringField(const char* name, const char* nullValue) const {
    return getStringField(fieldIndex(name), nullValue);
}

// An empty blob also comes back as null with length 0; fieldIsNull tells it from NULL.
const unsigned char* CppSQLite3Query::getBlobField(int index, int& length) const {
    if (fieldDataType(index) == SQLITE_NULL) {
        length = 0;
        return nullptr;
    }
    const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(m_stmt, index));
    // Asked for after the blob, because fetching the blob may convert the value and so change its
    // size.
    length = sqlite3_column_bytes(m_stmt, index);
    return blob;
}

const unsigned char* CppSQLite3Query::getBlobField(const char* name, int& length) const {
    return getBlobField(fieldIndex(name), length);
}

bool CppSQLite3Query::fieldIsNull(int index) const { return fieldDataType(index) == SQLITE_NULL; }

bool CppSQLite3Query::fieldIsNull(const char* name) const { return fieldIsNull(fieldIndex(name)); }

bool CppSQLite3Query::eof() const {
    checkVM();
    return m_eof;
}

void CppSQLite3Query::nextRow() {
    checkVM();
    // Stepping a finished statement again could run it anew from its first row, so the end is
    // final.
    if (m_eof) {
        return;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return;
    }
    // Set before the result is examined, so a cursor whose step failed also counts as ended.
    m_eof = true;
    if (rc == SQLITE_DONE) {
        return;
    }
    // sqlite3_reset hands back the step's error code and keeps its message.
    const int err = sqlite3_reset(m_stmt);
    // Taken before the finalize below, while the connection still holds this error.
    const CppSQLite3Exception failure = CppSQLite3DB::errorFor(m_db, err);
    if (m_ownsStatement) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    throw failure;
}

// Lets go of the statement early and, unlike the destructor, reports an error. Calling it twice is
// harmless.
void CppSQLite3Query::finalize() {
    if (m_stmt != nullptr && m_ownsStatement) {
        const int rc = sqlite3_finalize(m_stmt);
        // Cleared before the raise, so the destructor cannot finalize the statement a second time.
        m_stmt = nullptr;
        if (rc != SQLITE_OK) {
            CppSQLite3DB::raise(m_db, rc);
        }
    }
    // A borrowed statement is merely forgotten here, neither finalized nor reset.
    m_stmt = nullptr;
    m_eof = true;
    m_names.clear();
    m_byName.clear();
}
