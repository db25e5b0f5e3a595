/*
 * Runs one prepared SQLite statement again and again: values are bound, the statement is stepped,
 * then reset for the next run. The object owns the handle, and moves pass it on, leaving the
 * source empty. Running and binding begin with checkVM, so an empty object throws instead of
 * handing SQLite a null handle. Bind failures throw a fixed message, while step, reset and
 * finalize failures go through CppSQLite3DB::raise with SQLite's own code.
 */
#include "db/sqlite/CppSQLite3Statement.h"

#include <utility>

#include <sqlite3.h>

#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "db/sqlite/CppSQLite3Writes.h"

CppSQLite3Statement::CppSQLite3Statement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}

CppSQLite3Statement::~CppSQLite3Statement() {
    // Failures of a last finalize have nowhere to go from a destructor.
    if (m_stmt != nullptr) {
        sqlite3_finalize(m_stmt);
    }
}

// Emptying the source keeps two destructors from finalizing one handle.
CppSQLite3Statement::CppSQLite3Statement(CppSQLite3Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr)) {}

CppSQLite3Statement& CppSQLite3Statement::operator=(CppSQLite3Statement&& other) noexcept {
    // Without this test a self-move would finalize the very handle it is about to keep.
    if (this != &other) {
        if (m_stmt != nullptr) {
            sqlite3_finalize(m_stmt);
        }
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

void CppSQLite3Statement::checkVM() const {
    if (m_stmt == nullptr) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
    }
}

int CppSQLite3Statement::execDML() {
    checkVM();
    // Comes before the first step, so a refused write has not touched the database and leaves
    // nothing to reset.
    sqlitewrites::checkBeforeStep(m_stmt);
    int rc = sqlite3_step(m_stmt);
    // Rows are thrown away; a statement that returns some still has to be stepped to its end to
    // finish its work.
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(m_stmt);
    }
    if (rc != SQLITE_DONE) {
        // Reset repeats the failure of the last step, often with a more exact code than the step
        // gave, and makes the statement usable again. The step's code serves if reset reports
        // none.
        const int err = sqlite3_reset(m_stmt);
        CppSQLite3DB::raise(m_db, err != SQLITE_OK ? err : rc);
    }
    // SQLite counts only inserts, updates and deletes here, so after any other statement this is
    // still the count of an earlier one.
    const int changed = sqlite3_changes(m_db);
    const int resetRc = sqlite3_reset(m_stmt);
    if (resetRc != SQLITE_OK) {
        CppSQLite3DB::raise(m_db, resetRc);
    }
    return changed;
}

CppSQLite3Query CppSQLite3Statement::execQuery() {
    checkVM();
    sqlitewrites::checkBeforeStep(m_stmt);
    const int rc = sqlite3_step(m_stmt);
    // The first step is already taken: ROW means the cursor starts on a loaded row, DONE that it
    // starts at its end. The false leaves ownership here, so this statement must outlive the
    // cursor.
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        return CppSQLite3Query(m_db, m_stmt, rc == SQLITE_DONE, false);
    }
    const int err = sqlite3_reset(m_stmt);
    CppSQLite3DB::raise(m_db, err != SQLITE_OK ? err : rc);
}

void CppSQLite3Statement::bind(int param, const char* value) {
    checkVM();
    const int rc = value == nullptr ? sqlite3_bind_null(m_stmt, param)
                                    : sqlite3_bind_text(m_stmt, param, value, -1, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Error binding string param");
    }
}

// The size is passed along, so text with embedded zero bytes is bound whole, where the pointer
// overload stops at the first one. An empty string binds empty text, not NULL.
void CppSQLite3Statement::bind(int param, const std::string& value) {
    checkVM();
    const int rc = sqlite3_bind_text64(m_stmt, param, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Error binding string param");
    }
}

void CppSQLite3Statement::bind(int param, int value) {
    checkVM();
    const int rc = sqlite3_bind_int(m_stmt, param, value);
    if (rc != SQLITE_OK) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Error binding int param");
    }
}

// Without this overload a long argument would be ambiguous between int, long long and double.
void CppSQLite3Statement::bind(int param, long value) { bind(param, static_cast<long long>(value)); }

void CppSQLite3Statement::bind(int param, long long value) {
    checkVM();
    const int rc = sqlite3_bind_int64(m_stmt, param, value);
    if (rc != SQLITE_OK) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Error binding int64 param");
    }
}

void CppSQLite3Statement::bind(int param, double value) {
    checkVM();
    const int rc = sqlite3_bind_double(m_stmt, param, value);
    if (rc != SQLITE_OK) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Error binding double param");
    }
}

// The bytes are copied, so the caller may free them at once. A null blob binds NULL whatever the
// length.
void CppSQLite3Statement::bind(int param, const unsigned char* blob, int length) {
    checkVM();
    const int rc = sqlite3_bind_blob(m_stmt, param, blob, length, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Error binding blob param");
    }
}

void CppSQLite3Statement::bindNull(int param) {
    checkVM();
    const int rc = sqlite3_bind_null(m_stmt, param);
    if (rc != SQLITE_OK) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Error binding NULL param");
    }
}

int CppSQLite3Statement::bindParameterIndex(const char* name) const {
    checkVM();
    const int index = sqlite3_bind_parameter_index(m_stmt, name);
    // SQLite numbers parameters from 1, so 0 means no match. The name includes its prefix, as in
    // ":id".
    if (index == 0) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Parameter name not found");
    }
    return index;
}

// Bound values survive a reset; a parameter not bound again keeps its last value in the next run.
// An error from the last step can surface here.
void CppSQLite3Statement::reset() {
    if (m_stmt == nullptr) {
        return;
    }
    const int rc = sqlite3_reset(m_stmt);
    if (rc != SQLITE_OK) {
        CppSQLite3DB::raise(m_db, rc);
    }
}

void CppSQLite3Statement::finalize() {
    if (m_stmt == nullptr) {
        return;
    }
    const int rc = sqlite3_finalize(m_stmt);
    // SQLite frees the statement even when it returns an error, so the handle is cleared before
    // raise can throw; otherwise the destructor would finalize it twice.
    m_stmt = nullptr;
    if (rc != SQLITE_OK) {
        CppSQLite3DB::raise(m_db, rc);
    }
}
