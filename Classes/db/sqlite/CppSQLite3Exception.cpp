/*
 * Builds the database layer's failures with their formatted text and keeps a tally shared by the
 * whole program. Constructing one from a code raises the shared count and replaces the shared last
 * detail, so both are up to date before the failure is caught.
 */
#include "db/sqlite/CppSQLite3Exception.h"

#include <sqlite3.h>

#include <utility>

namespace {
unsigned raisedCount = 0;
// Built on first use, so a failure made while other files' globals are still being initialised
// finds the string ready.
std::string& lastRaisedDetail() {
    static std::string detail;
    return detail;
}
}  // namespace

CppSQLite3Exception::CppSQLite3Exception(int errorCode, std::string_view detail, int systemError,
                                         std::string_view file, CppSQLite3NotAFile notAFile)
    : m_errorCode(errorCode), m_systemError(systemError), m_detail(detail), m_file(file),
      m_notAFile(std::move(notAFile)) {
    m_message = std::string(errorCodeAsString(errorCode)) + "[" + std::to_string(errorCode) + "]: " + m_detail;
    // Copying an exception bypasses this body, so a failure that is built, then thrown by value,
    // counts once.
    ++raisedCount;
    lastRaisedDetail() = m_detail;
}

unsigned CppSQLite3Exception::raised() noexcept { return raisedCount; }

// The reference follows the shared text: the next failure changes what it reads, so copy it to
// keep it.
const std::string& CppSQLite3Exception::lastRaised() noexcept { return lastRaisedDetail(); }

// Extended codes are not reduced here: 517 (SQLITE_BUSY_SNAPSHOT) gives "UNKNOWN_ERROR", though
// its low byte, 5, would give "SQLITE_BUSY".
const char* CppSQLite3Exception::errorCodeAsString(int errorCode) noexcept {
    switch (errorCode) {
    case SQLITE_OK: return "SQLITE_OK";
    case SQLITE_ERROR: return "SQLITE_ERROR";
    case SQLITE_INTERNAL: return "SQLITE_INTERNAL";
    case SQLITE_PERM: return "SQLITE_PERM";
    case SQLITE_ABORT: return "SQLITE_ABORT";
    case SQLITE_BUSY: return "SQLITE_BUSY";
    case SQLITE_LOCKED: return "SQLITE_LOCKED";
    case SQLITE_NOMEM: return "SQLITE_NOMEM";
    case SQLITE_READONLY: return "SQLITE_READONLY";
    case SQLITE_INTERRUPT: return "SQLITE_INTERRUPT";
    case SQLITE_IOERR: return "SQLITE_IOERR";
    case SQLITE_CORRUPT: return "SQLITE_CORRUPT";
    case SQLITE_NOTFOUND: return "SQLITE_NOTFOUND";
    case SQLITE_FULL: return "SQLITE_FULL";
    case SQLITE_CANTOPEN: return "SQLITE_CANTOPEN";
    case SQLITE_PROTOCOL: return "SQLITE_PROTOCOL";
    case SQLITE_EMPTY: return "SQLITE_EMPTY";
    case SQLITE_SCHEMA: return "SQLITE_SCHEMA";
    case SQLITE_TOOBIG: return "SQLITE_TOOBIG";
    case SQLITE_CONSTRAINT: return "SQLITE_CONSTRAINT";
    case SQLITE_MISMATCH: return "SQLITE_MISMATCH";
    case SQLITE_MISUSE: return "SQLITE_MISUSE";
    case SQLITE_NOLFS: return "SQLITE_NOLFS";
    case SQLITE_AUTH: return "SQLITE_AUTH";
    case SQLITE_FORMAT: return "SQLITE_FORMAT";
    case SQLITE_RANGE: return "SQLITE_RANGE";
    case SQLITE_ROW: return "SQLITE_ROW";
    case SQLITE_DONE: return "SQLITE_DONE";
    case CPPSQLITE_ERROR: return "CPPSQLITE_ERROR";
    default: return "UNKNOWN_ERROR";
    }
}
