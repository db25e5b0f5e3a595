#pragma once

#include <exception>
#include <string>
#include <string_view>

// Code of the wrapper's own checks (not open, no statement, bad field ...).
inline constexpr int CPPSQLITE_ERROR = 1000;

// A name of the game's files where the file layer met no file but something
// else put there (a folder at a journal's name): the path, as the game names
// its folder, and what stands there ("a folder", "a device", ...).
struct CppSQLite3NotAFile {
    std::string path;
    std::string standing;
    bool empty() const noexcept { return path.empty(); }
};

// The one failure type of the database layer: an SQLite result code (or
// CPPSQLITE_ERROR) and a message "NAME[code]: detail".
class CppSQLite3Exception : public std::exception {
public:
    CppSQLite3Exception(int errorCode, std::string_view detail, int systemError = 0, std::string_view file = {},
                        CppSQLite3NotAFile notAFile = {});

    int errorCode() const noexcept { return m_errorCode; }
    // The whole formatted message, "SQLITE_BUSY[5]: database is locked".
    const char* errorMessage() const noexcept { return m_message.c_str(); }
    // The detail alone, as SQLite or the wrapper gave it.
    const std::string& detail() const noexcept { return m_detail; }
    const char* what() const noexcept override { return m_message.c_str(); }
    // The system's errno behind a file the failure could not open, make or
    // write (EACCES, EMFILE, ...); 0 when the failure had none or it is unknown.
    int systemError() const noexcept { return m_systemError; }
    // The database file of the connection that met the failure, as it was
    // opened (the save's, the profile's, ...): who takes the failure tells
    // it as that file's. Empty when no connection's file is known.
    const std::string& file() const noexcept { return m_file; }
    // The file of the connection's (its journal, an attached database, its
    // own) that the failure found replaced by something other than a file;
    // empty when it found none.
    const CppSQLite3NotAFile& notAFile() const noexcept { return m_notAFile; }

    // SQLite's name for a primary result code, "CPPSQLITE_ERROR" for 1000,
    // "UNKNOWN_ERROR" for anything else.
    static const char* errorCodeAsString(int errorCode) noexcept;

    // How many failures were made since the program started, and the detail
    // of the last: a step undone as a failure unwinds names what refused it
    // before anyone has caught the failure.
    static unsigned raised() noexcept;
    static const std::string& lastRaised() noexcept;

private:
    int m_errorCode;
    int m_systemError = 0;
    std::string m_detail;
    std::string m_message;
    std::string m_file;
    CppSQLite3NotAFile m_notAFile;
};
