// Opening a galaxy map database: filling a new map file from the shipped
// files, attaching the static data and keeping the statements compiled.
#include "db/mapdb/CCGMapDb.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "db/DbFiles.h"
#include "db/sqlite/CppSQLite3.h"
#include "support/SGFileUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFileName = "data.db";

struct ShippedMap {
    const char* fileName;
    bool complete;  // a whole galaxy, not a template the generator completes
};

// The shipped file a new map of the id is made from; null file name when none fits.
ShippedMap shippedMapFor(int mapId, int templateVersion)
{
    if (mapId == 1) {
        return {"map_1.mp3", true};
    }
    if (mapId == 2) {
        return {"map_2.mp3", true};
    }
    if (templateVersion == 1) {
        return {"datamap.mp3", false};
    }
    if (templateVersion == 2) {
        return {"datamap_v2.mp3", false};
    }
    return {nullptr, false};
}

}  // namespace

CCGMapDb::CCGMapDb() = default;

// The statements finalize themselves as members; the connection goes with the base.
CCGMapDb::~CCGMapDb() = default;

std::string CCGMapDb::mapDatabasePath(int mapId)
{
    return sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "map_" + std::to_string(mapId) + ".db";
}

std::string CCGMapDb::damageOfMapFile(int mapId)
{
    const std::string path = mapDatabasePath(mapId);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) {
        return "the file is missing";
    }
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) {
        return "not a file";
    }
    if (fs::file_size(path, ec) == 0 && !ec) {
        return "the file is empty";
    }
    try {
        CppSQLite3DB db;
        db.open(path.c_str());
        db.setKey(KVEBaseDb::mapDatabaseKey());
        const std::string verdict = [&] {
            CppSQLite3Query check = db.execQuery("PRAGMA quick_check;");
            return std::string(check.eof() ? "no answer from the check" : check.getStringField(0, ""));
        }();
        if (verdict != "ok") {
            return verdict;
        }
        db.close();
    } catch (const CppSQLite3Exception& e) {
        const int code = e.errorCode() & 0xff;
        // Something put at the name of the map's journal is no damage of the
        // map: the launch that opens it names what stands there.
        if (!e.notAFile().empty()) {
            return "";
        }
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT && code != SQLITE_IOERR && code != SQLITE_FORMAT &&
            code != SQLITE_RANGE) {
            throw;
        }
        return e.detail();
    }
    return "";
}

void CCGMapDb::closeDatabase()
{
    finalizeStatements();
    m_db->close();
}

void CCGMapDb::openKeyed(const std::string& path)
{
    m_db->open(path.c_str());
    m_db->setKey(KVEBaseDb::mapDatabaseKey());
}

void CCGMapDb::openDatabase(int mapId, int templateVersion)
{
    if (m_db->isOpen()) {
        closeDatabase();
    }
    // The running game's callers pass 0 for "the save's own map"; such an id
    // names no map file here, and must not leave one behind.
    if (mapId < 1) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "No galaxy map has the id " + std::to_string(mapId));
    }
    const std::string path = mapDatabasePath(mapId);
    try {
        int version = 0;
        std::error_code ec;
        // Whatever stands at the name itself, a link to nothing included, is
        // opened, which refuses anything but a file naming it: only where
        // nothing stands is a map made.
        if (fs::exists(fs::symlink_status(path, ec))) {
            // A file that cannot be read under the map key raises here and is left as it is.
            openKeyed(path);
            version = m_db->execScalar("pragma user_version;", 0);
        }
        if (version == 0) {
            const ShippedMap shipped = shippedMapFor(mapId, templateVersion);
            if (shipped.fileName == nullptr) {
                throw CppSQLite3Exception(CPPSQLITE_ERROR, "No shipped map or template for map " +
                                                               std::to_string(mapId) + " and template version " +
                                                               std::to_string(templateVersion));
            }
            m_db->close();
            copyShippedFile(shipped.fileName, path, shipped.complete);
            openKeyed(path);
        }

        const std::string dataPath = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + kDataFileName;
        dbfiles::requireFile(dataPath, "static data");
        m_db->attachDatabase(dataPath, "data", KVEBaseDb::dataDatabaseKey());
        prepareStatements();
    } catch (...) {
        try {
            closeDatabase();
        } catch (...) {
        }
        throw;
    }
}

void CCGMapDb::copyShippedFile(const std::string& shippedName, const std::string& mapPath, bool complete)
{
    // A template holds no galaxy yet: it counts as written only once the
    // generator has filled it (markGalaxyWritten).
    const int version = complete ? 1 : 0;
    dbfiles::installShippedFile({shippedName, "map file", KVEBaseDb::mapDatabaseKey(), version, CPPSQLITE_ERROR},
                                mapPath, "the new map file");
}

void CCGMapDb::markGalaxyWritten() { m_db->execDML("pragma user_version=1;"); }

void CCGMapDb::prepareStatements()
{
#define CCG_MAP_DB_COMPILE_STATEMENT(member, sql) member = m_db->compileStatement(sql);
    CCG_MAP_DB_STATEMENTS(CCG_MAP_DB_COMPILE_STATEMENT)
#undef CCG_MAP_DB_COMPILE_STATEMENT
}

void CCGMapDb::finalizeStatements()
{
#define CCG_MAP_DB_FINALIZE_STATEMENT(member, sql) member.finalize();
    CCG_MAP_DB_STATEMENTS(CCG_MAP_DB_FINALIZE_STATEMENT)
#undef CCG_MAP_DB_FINALIZE_STATEMENT
}

bool CCGMapDb::statementsPrepared() const
{
    bool all = true;
#define CCG_MAP_DB_CHECK_STATEMENT(member, sql) all = all && member.isCompiled();
    CCG_MAP_DB_STATEMENTS(CCG_MAP_DB_CHECK_STATEMENT)
#undef CCG_MAP_DB_CHECK_STATEMENT
    return all;
}
