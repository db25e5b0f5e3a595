// Opening the static data database and keeping it in step with the shipped copy.
#include "db/datadb/CCGDataBaseDb.h"

#include <cerrno>
#include <cstdint>
#include <memory>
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
// file, a folder that cannot be opened) is raised as it stands, and so is
// something put at the name of a file beside it (a pipe or a link at its
// journal, refused by the file layer as the I/O error a damaged file gives):
// the data is whole, and putting it back would take away, untold, what
// stands there.
bool isUnreadableFile(const CppSQLite3Exception& e)
{
    const int code = e.errorCode() & 0xff;
    return e.notAFile().empty() && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_IOERR);
}

// FNV-1a over the bytes, kept positive and never 0 (the id of a file that
// carries none).
int fingerprintOf(const unsigned char* bytes, unsigned long size)
{
    uint32_t hash = 2166136261u;
    for (unsigned long i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
    return static_cast<int>((hash & 0x7fffffffu) | 1u);
}

// The fingerprint of the shipped file at the path; 0 when it cannot be read.
int fingerprintOfFile(const std::string& fullPath)
{
    unsigned long size = 0;
    const std::unique_ptr<unsigned char[]> bytes(sg::SGFileUtils::readWholeFile(fullPath, "rb", &size));
    return bytes && size > 0 ? fingerprintOf(bytes.get(), size) : 0;
}

}  // namespace

CCGDataBaseDb::CCGDataBaseDb() = default;

CCGDataBaseDb::~CCGDataBaseDb() = default;

int CCGDataBaseDb::shippedFingerprint() { return fingerprintOfFile(shippedFilePath()); }

std::string CCGDataBaseDb::shippedFilePath()
{
    return sg::SGFileUtils::sharedFileUtils()->fullPathForFilename(kShippedFileName);
}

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
    // The data of an earlier build may carry the same version: at the start
    // the copy is current only when it came from these very shipped bytes.
    // A shipped file that cannot be read keeps a copy of the right version.
    const int fingerprint = m_checkEveryPage ? fingerprintOfFile(shippedPath()) : 0;
    // What is in the file's place when it is no file the game can open (a
    // folder, a pipe, a link, a file it may not read): it moves aside whole, so that
    // the shipped copy can take the name with permissions of its own.
    std::string unusable = sg::sgNotAFileAtName(path);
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
            bool whole = version == dataVersion() &&
                         (fingerprint == 0 || m_db->execScalar("pragma application_id;", 0) == fingerprint);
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
    const std::string shipped = shippedPath();
    dbfiles::installShippedFile({kShippedFileName, "static data file", KVEBaseDb::dataDatabaseKey(), dataVersion(),
                                 SQLITE_CORRUPT, fingerprintOfFile(shipped), shipped},
                                path, std::string("the fresh ") + kDataFileName);
}

void CCGDataBaseDb::prepareStatements()
{
    m_stmtBlock2ById = m_db->compileStatement("SELECT * FROM Block2 WHERE _id = ?;");
    m_stmtRegionById = m_db->compileStatement("SELECT * FROM Region WHERE _id = ?;");
}
