#pragma once

#include <string>

// Builds the encrypted database files the game ships: from an SQL script or
// from a plain SQLite database, into a file encrypted under a key. The output
// appears whole or not at all; bad input raises std::runtime_error with a
// message that names the file at fault.
class DatabasePacker {
public:
    // pageSize 0 keeps SQLite's default; otherwise a power of two, 512 to 32768.
    static void packSqlScript(const std::string& scriptPath, const std::string& outputPath, const std::string& key,
                              int pageSize = 0);
    static void packSqlText(const std::string& sql, const std::string& outputPath, const std::string& key,
                            int pageSize = 0);
    static void packDatabase(const std::string& databasePath, const std::string& outputPath, const std::string& key);
};
