// Opening the static data database and keeping it in step with the shipped copy.
#include "db/datadb/CCGDataBaseDb.h"

#include <cerrno>
#include <string>

#include <sqlite3.h>

#include "db/DbFiles.h"
#include "db/sqlite/CppSQLite3.h"
#include "director/SGLog.h"
#include "support/SGAtomicFile.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"

namespace {

constexpr const char* kDataFileName = "data.db";
constexpr const char* kShippedFileName = "data.mp3";

// What a data.db that cannot be read under the data key reports: a foreign or
// damaged header, a page the codec cannot open, or a malformed file (a
// damaged schema page included). Such a
// file holds nothing worth keeping, so it is replaced; anything else (a busy
// file, a folder that cannot be opened) is raised as it stands.
bool isUnreadableFile(const CppSQLite3Exception& e)
{
    const int code = e.errorCode() & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_IOERR;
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

    bool current = false;
    // What is in the file's place when it is no file the game can open (a
    // folder, a pipe, a file it may not read): it moves aside whole, so that
    // the shipped copy can take the name with permissions of its own.
    std::string unusable = sg::sgNotARegularFile(path);
    try {
        if (unusable.empty()) {
            m_db->open(path.c_str());
        }
    } catch (const CppSQLite3Exception& e) {
        // A process (or a system) out of file descriptors or memory says
        // nothing of the file: it is kept, and the failure told as it is.
        const int why = e.systemError();
        if ((e.errorCode() & 0xff) != SQLITE_CANTOPEN || why == EMFILE || why == ENFILE || why == ENOMEM) {
            throw;
        }
        unusable = e.detail();
    }
    if (!unusable.empty()) {
        const std::string aside = sg::sgKeepDamagedCopy(path);
        sg::SGLog("%s cannot be opened (%s); %s, the shipped copy is put in its place", path.c_str(),
                  unusable.c_str(), aside.empty() ? "it cannot be moved aside" : ("kept as " + aside).c_str());
    } else {
        try {
            m_db->setKey(KVEBaseDb::dataDatabaseKey());
            const int version = m_db->execScalar("pragma user_version;", 0);
            // The version sits in the header; the statements need the schema
            // pages too. Read them here, where a damaged copy is still replaced.
            m_db->execScalar("SELECT count(*) FROM sqlite_master;", 0);
            bool whole = version == dataVersion();
            if (whole && m_checkEveryPage) {
                CppSQLite3Query check = m_db->execQuery("PRAGMA quick_check;");
                const std::string verdict = check.eof() ? "" : check.getStringField(0, "");
                if (verdict != "ok") {
                    sg::SGLog("%s fails its check (%s); the shipped copy is put in its place", path.c_str(),
                              verdict.c_str());
                    whole = false;
                }
            }
            current = whole;
        } catch (const CppSQLite3Exception& e) {
            if (!isUnreadableFile(e)) {
                throw;
            }
            sg::SGLog("%s cannot be read (%s); the shipped copy is put in its place", path.c_str(), e.errorMessage());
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
    dbfiles::installShippedFile({kShippedFileName, "static data file", KVEBaseDb::dataDatabaseKey(), dataVersion(),
                                 SQLITE_CORRUPT},
                                path, std::string("the fresh ") + kDataFileName);
}

void CCGDataBaseDb::prepareStatements()
{
    m_stmtBlock2ById = m_db->compileStatement("SELECT * FROM Block2 WHERE _id = ?;");
    m_stmtRegionById = m_db->compileStatement("SELECT * FROM Region WHERE _id = ?;");
}
