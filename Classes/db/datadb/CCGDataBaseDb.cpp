// Opening the static data database and keeping it in step with the shipped copy.
#include "db/datadb/CCGDataBaseDb.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "db/sqlite/CppSQLite3.h"
#include "support/SGFileUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFileName = "data.db";
constexpr const char* kShippedFileName = "data.mp3";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void removeQuietly(const std::string& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(path + "-journal", ignored);
}

// What a data.db that cannot be read under the data key reports: a foreign or
// damaged header, a page the codec cannot open, or a malformed file. Such a
// file holds nothing worth keeping, so it is replaced; anything else (a busy
// file, a folder that cannot be opened) is raised as it stands.
bool isUnreadableFile(const CppSQLite3Exception& e)
{
    const int code = e.errorCode() & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_IOERR;
}

void writeWholeFile(const std::string& path, const unsigned char* bytes, size_t size)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to write " + path);
    }
    const bool written = std::fwrite(bytes, 1, size, file.get()) == size && std::fflush(file.get()) == 0;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to write " + path);
    }
}

}  // namespace

CCGDataBaseDb::CCGDataBaseDb() = default;

CCGDataBaseDb::~CCGDataBaseDb() = default;

std::string CCGDataBaseDb::dataDatabasePath()
{
    return sg::SGFileUtils::sharedFileUtils()->getWritablePath() + kDataFileName;
}

void CCGDataBaseDb::closeDatabase()
{
    m_stmtBlock2ById.finalize();
    m_stmtRegionById.finalize();
    m_db->close();
}

void CCGDataBaseDb::openDatabase(bool force)
{
    // Statements compiled on an earlier connection must not outlive it.
    if (m_db->isOpen()) {
        closeDatabase();
    }
    const std::string path = dataDatabasePath();
    m_dbPath = path;

    m_db->open(path.c_str());
    bool current = false;
    try {
        m_db->setKey(KVEBaseDb::dataDatabaseKey());
        current = m_db->execScalar("pragma user_version;", 0) == dataVersion();
    } catch (const CppSQLite3Exception& e) {
        if (!isUnreadableFile(e)) {
            throw;
        }
    }

    if (force || !current) {
        m_db->close();
        refreshFromShippedFile(path);
        m_db->open(path.c_str());
        m_db->setKey(KVEBaseDb::dataDatabaseKey());
    }
    prepareStatements();
}

void CCGDataBaseDb::refreshFromShippedFile(const std::string& path)
{
    sg::SGFileUtils* files = sg::SGFileUtils::sharedFileUtils();
    unsigned long size = 0;
    const auto shipped = files->getFileDataOwned(files->fullPathForFilename(kShippedFileName), "rb", &size);
    if (!shipped || size == 0) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR,
                                  std::string("Unable to read the shipped static data file ") + kShippedFileName);
    }

    const std::string fresh = path + ".new";
    removeQuietly(fresh);
    try {
        writeWholeFile(fresh, shipped.get(), size);
        {
            CppSQLite3DB copy;
            copy.open(fresh.c_str());
            copy.setKey(KVEBaseDb::dataDatabaseKey());
            try {
                const std::string verdict = [&] {
                    CppSQLite3Query check = copy.execQuery("pragma quick_check;");
                    return std::string(check.eof() ? "" : check.getStringField(0));
                }();
                if (verdict != "ok") {
                    throw CppSQLite3Exception(SQLITE_CORRUPT, verdict);
                }
            } catch (const CppSQLite3Exception& e) {
                throw CppSQLite3Exception(e.errorCode(), std::string("The shipped static data file ") +
                                                             kShippedFileName + " cannot be opened: " + e.detail());
            }
            CppSQLite3Buffer stamp;
            copy.execDML(stamp.format("pragma user_version=%d;", dataVersion()));
            copy.close();
        }
        // A journal left beside the old file would be played into the new one.
        removeQuietly(path + "-journal");
        std::error_code ec;
        fs::rename(fresh, path, ec);
        if (ec) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to put the fresh " + std::string(kDataFileName) +
                                                           " in place: " + ec.message());
        }
    } catch (...) {
        removeQuietly(fresh);
        throw;
    }
}

void CCGDataBaseDb::prepareStatements()
{
    m_stmtBlock2ById = m_db->compileStatement("SELECT * FROM Block2 WHERE _id = ?;");
    m_stmtRegionById = m_db->compileStatement("SELECT * FROM Region WHERE _id = ?;");
}
