/*
 * Packs SQL text or a plain SQLite database into an encrypted database file. Input is checked
 * first, then packInto gets a callback that fills an open, already keyed connection, either with
 * the script's statements or with a backup of the source. Only packInto touches the output path,
 * and only after the temporary file has passed its check, so a failed fill leaves an earlier
 * output as it was.
 */
#include "db/codec/DatabasePacker.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include <sqlite3.h>

#include "db/DbFiles.h"
#include "db/codec/PageCodecVfs.h"
#include "db/sqlite/CppSQLite3.h"

namespace {

void checkKeyAndPageSize(const std::string& key, int pageSize) {
    if (key.empty()) {
        throw std::runtime_error("the key is empty: an encrypted database needs a key of at least one byte");
    }
    // A power of two has a single bit set, so 4096 & 4095 is 0, while 3000 & 2999 is 2992 and is
    // refused. Zero passes as the default size.
    if (pageSize != 0 && (pageSize < 512 || pageSize > 32768 || (pageSize & (pageSize - 1)) != 0)) {
        throw std::runtime_error("page size " + std::to_string(pageSize) +
                                 " is not a power of two from 512 to 32768");
    }
}

// Fills a temporary file beside the output, checks it under the key, then
// renames it over the output.
void packInto(const std::string& outputPath, const std::string& key, const std::function<void(CppSQLite3DB&)>& fill) {
    const std::string partPath = outputPath + ".part";
    dbfiles::removeQuietly(partPath);
    try {
        {
            CppSQLite3DB db;
            db.open(partPath.c_str());
            db.setKey(key);
            fill(db);
            // A script may end inside a transaction it began; closing the connection then would
            // roll its changes back.
            if (!db.isAutoCommit()) {
                db.execDML("COMMIT;");
            }
        }
        // A second connection reads the file back, so the check covers the key as well as the
        // content.
        CppSQLite3DB check;
        check.open(partPath.c_str());
        check.setKey(key);
        CppSQLite3Query result = check.execQuery("PRAGMA integrity_check;");
        const std::string verdict = result.eof() ? "" : result.getStringField(0);
        result.finalize();
        check.close();
        if (verdict != "ok") {
            throw std::runtime_error("the packed database fails its integrity check: " + verdict);
        }
    } catch (const CppSQLite3Exception& e) {
        dbfiles::removeQuietly(partPath);
        throw std::runtime_error(e.errorMessage());
    } catch (...) {
        dbfiles::removeQuietly(partPath);
        throw;
    }
    if (std::rename(partPath.c_str(), outputPath.c_str()) != 0) {
        dbfiles::removeQuietly(partPath);
        throw std::runtime_error("cannot write '" + outputPath + "'");
    }
}

}  // namespace

void DatabasePacker::packSqlScript(const std::string& scriptPath, const std::string& outputPath,
                                   const std::string& key, int pageSize) {
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read SQL script '" + scriptPath + "'");
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        packSqlText(text.str(), outputPath, key, pageSize);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(scriptPath + ": " + e.what());
    }
}

void DatabasePacker::packSqlText(const std::string& sql, const std::string& outputPath, const std::string& key,
                                 int pageSize) {
    checkKeyAndPageSize(key, pageSize);
    // execDML takes a C string and would stop at the first zero byte, dropping the rest of the
    // script unnoticed.
    if (sql.find('\0') != std::string::npos) {
        throw std::runtime_error("the SQL script holds a zero byte: it is not a text file");
    }
    packInto(outputPath, key, [&](CppSQLite3DB& db) {
        if (pageSize != 0) {
            CppSQLite3Buffer pragma;
            db.execDML(pragma.format("PRAGMA page_size=%d;", pageSize));
        }
        db.execDML(sql.c_str());
    });
}

void DatabasePacker::packDatabase(const std::string& databasePath, const std::string& outputPath,
                                  const std::string& key) {
    checkKeyAndPageSize(key, 0);
    sqlite3* source = nullptr;
    // Read-only and without a key: the source must be a plain SQLite file.
    int rc = sqlite3_open_v2(databasePath.c_str(), &source, SQLITE_OPEN_READONLY, PageCodecVfs::name());
    // Opening alone does not read the file. The query makes SQLite read the header, where a file
    // of another kind shows up as SQLITE_NOTADB.
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(source, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const std::string why = rc == SQLITE_NOTADB ? "not a plain SQLite database" : sqlite3_errstr(rc);
        // A failed open can still leave a handle that needs closing; closing a null one does
        // nothing.
        sqlite3_close(source);
        throw std::runtime_error("cannot read database '" + databasePath + "': " + why);
    }
    try {
        packInto(outputPath, key, [&](CppSQLite3DB& db) {
            sqlite3_backup* backup = sqlite3_backup_init(db.handle(), "main", source, "main");
            if (backup == nullptr) {
                CppSQLite3DB::raise(db.handle(), sqlite3_errcode(db.handle()));
            }
            // Minus one copies all pages in one step, and success is SQLITE_DONE, not SQLITE_OK.
            // The finish call must follow a failed step too, since it releases the backup.
            const int step = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            if (step != SQLITE_DONE || finish != SQLITE_OK) {
                CppSQLite3DB::raise(db.handle(), finish != SQLITE_OK ? finish : step);
            }
        });
    } catch (...) {
        sqlite3_close(source);
        throw;
    }
    sqlite3_close(source);
}
