/*
 * Owns one SQL text allocated by SQLite: format replaces it, a move hands it on and leaves the
 * source null, and clear releases it.
 */
#include "db/sqlite/CppSQLite3Buffer.h"

#include <cstdarg>
#include <utility>

#include <sqlite3.h>

#include "db/sqlite/CppSQLite3Exception.h"

CppSQLite3Buffer::~CppSQLite3Buffer() { clear(); }

CppSQLite3Buffer::CppSQLite3Buffer(CppSQLite3Buffer&& other) noexcept
    : m_text(std::exchange(other.m_text, nullptr)) {}

CppSQLite3Buffer& CppSQLite3Buffer::operator=(CppSQLite3Buffer&& other) noexcept {
    if (this != &other) {
        clear();
        m_text = std::exchange(other.m_text, nullptr);
    }
    return *this;
}

const char* CppSQLite3Buffer::format(const char* fmt, ...) {
    // The old text goes first, so no argument may point into this buffer's own text.
    clear();
    va_list args;
    va_start(args, fmt);
    m_text = sqlite3_vmprintf(fmt, args);
    va_end(args);
    if (m_text == nullptr) {
        throw CppSQLite3Exception(SQLITE_NOMEM, "out of memory while formatting SQL");
    }
    return m_text;
}

void CppSQLite3Buffer::clear() {
    sqlite3_free(m_text);
    m_text = nullptr;
}
