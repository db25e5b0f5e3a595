#include "db/sqlite/CppSQLite3Query.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

#include <sqlite3.h>

#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"

CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStatement)
    : m_db(db), m_stmt(stmt), m_eof(eof), m_cols(sqlite3_column_count(stmt)), m_ownsStatement(ownsStatement) {}

CppSQLite3Query::~CppSQLite3Query() {
    // A borrowed statement stays with its owner; an owned one dies with the cursor.
    if (m_stmt != nullptr && m_ownsStatement) {
        sqlite3_finalize(m_stmt);
    }
}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)),
      m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_eof(std::exchange(other.m_eof, true)),
      m_cols(std::exchange(other.m_cols, 0)),
      m_ownsStatement(std::exchange(other.m_ownsStatement, false)),
      m_names(std::move(other.m_names)),
      m_nextField(std::exchange(other.m_nextField, 0)) {
    other.m_names.clear();
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept {
    if (this != &other) {
        if (m_stmt != nullptr && m_ownsStatement) {
            sqlite3_finalize(m_stmt);
        }
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_eof = std::exchange(other.m_eof, true);
        m_cols = std::exchange(other.m_cols, 0);
        m_ownsStatement = std::exchange(other.m_ownsStatement, false);
        m_names = std::move(other.m_names);
        other.m_names.clear();
        m_nextField = std::exchange(other.m_nextField, 0);
    }
    return *this;
}

void CppSQLite3Query::checkVM() const {
    if (m_stmt == nullptr) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
    }
}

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

void CppSQLite3Query::readFieldNames() const {
    m_names.resize(static_cast<size_t>(m_cols));
    std::vector<int> order(static_cast<size_t>(m_cols));
    for (int i = 0; i < m_cols; ++i) {
        m_names[static_cast<size_t>(i)] = FieldName{sqlite3_column_name(m_stmt, i), i};
    }
    // Sorted by name, then by place: each run of one name starts at its first column.
    std::iota(order.begin(), order.end(), 0);
    const auto nameOf = [this](int i) { return m_names[static_cast<size_t>(i)].name; };
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const char* x = nameOf(a);
        const char* y = nameOf(b);
        if (x == nullptr || y == nullptr) {
            return x == y ? a < b : x == nullptr;
        }
        const int c = std::strcmp(x, y);
        return c != 0 ? c < 0 : a < b;
    });
    for (size_t k = 1; k < order.size(); ++k) {
        const char* x = nameOf(order[k - 1]);
        const char* y = nameOf(order[k]);
        if (x != nullptr && y != nullptr && std::strcmp(x, y) == 0) {
            m_names[static_cast<size_t>(order[k])].first = m_names[static_cast<size_t>(order[k - 1])].first;
        }
    }
}

int CppSQLite3Query::fieldIndex(const char* name) const {
    checkVM();
    if (name != nullptr && m_cols > 0) {
        if (m_names.empty()) {
            readFieldNames();
        }
        for (int k = 0, i = m_nextField; k < m_cols; ++k, i = i + 1 < m_cols ? i + 1 : 0) {
            const FieldName& column = m_names[static_cast<size_t>(i)];
            if (column.name != nullptr && std::strcmp(name, column.name) == 0) {
                m_nextField = i + 1 < m_cols ? i + 1 : 0;
                return column.first;
            }
        }
    }
    throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field name requested");
}

const char* CppSQLite3Query::fieldName(int index) const {
    checkIndex(index);
    return sqlite3_column_name(m_stmt, index);
}

const char* CppSQLite3Query::fieldDeclType(int index) const {
    checkIndex(index);
    return sqlite3_column_decltype(m_stmt, index);
}

int CppSQLite3Query::fieldDataType(int index) const {
    checkIndex(index);
    // Past the last row there is no value: report NULL rather than read a stale one.
    return m_eof ? SQLITE_NULL : sqlite3_column_type(m_stmt, index);
}

const char* CppSQLite3Query::fieldValue(int index) const {
    checkIndex(index);
    return m_eof ? nullptr : reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
}

const char* CppSQLite3Query::fieldValue(const char* name) const { return fieldValue(fieldIndex(name)); }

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

const unsigned char* CppSQLite3Query::getBlobField(int index, int& length) const {
    if (fieldDataType(index) == SQLITE_NULL) {
        length = 0;
        return nullptr;
    }
    const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(m_stmt, index));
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
    if (m_eof) {
        return;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return;
    }
    m_eof = true;
    if (rc == SQLITE_DONE) {
        return;
    }
    // sqlite3_reset hands back the step's error code and keeps its message.
    const int err = sqlite3_reset(m_stmt);
    const CppSQLite3Exception failure = CppSQLite3DB::errorFor(m_db, err);
    if (m_ownsStatement) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    throw failure;
}

void CppSQLite3Query::finalize() {
    if (m_stmt != nullptr && m_ownsStatement) {
        const int rc = sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        if (rc != SQLITE_OK) {
            CppSQLite3DB::raise(m_db, rc);
        }
    }
    m_stmt = nullptr;
    m_eof = true;
}
