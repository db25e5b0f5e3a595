#include "db/coredb/KVECoreDb.h"

#include "db/coredb/CoreDbRows.h"
#include "db/gamedb/GameDbRows.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/profile/KVECoreGameModel.h"
#include "support/SGFileUtils.h"

namespace {

constexpr const char* kFileName = "core.db";

constexpr const char* kCreateGames =
    "CREATE TABLE Games (_id INTEGER PRIMARY KEY AUTOINCREMENT, difficult INTEGER, game_title TEXT, "
    "character_id INTEGER, rUsed INTEGER, rHash INTEGER, active INTEGER, game_setup1 TEXT, game_setup2 TEXT, "
    "region_id INTEGER, turn INTEGER, playDate TEXT);";
constexpr const char* kCreateUnlocks =
    "CREATE TABLE Unlocks (_id INTEGER PRIMARY KEY AUTOINCREMENT, locked INTEGER, show INTEGER);";
constexpr const char* kCreateConfiguration =
    "CREATE TABLE Configuration (_id INTEGER PRIMARY KEY AUTOINCREMENT, value INTEGER, key TEXT);";

// The Games readers of the profile take a NULL integer as 0, not -1.
void closeQuietly(CppSQLite3DB& db)
{
    try {
        db.close();
    } catch (...) {
    }
}

}  // namespace

KVECoreDb::KVECoreDb() = default;

KVECoreDb::~KVECoreDb() = default;

void KVECoreDb::openDatabase()
{
    m_dbPath = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + kFileName;
    try {
        m_db->open(m_dbPath.c_str());
        m_db->setKey(KVEBaseDb::coreDatabaseKey());
        // The first read of the file: a wrong key or a foreign file fails here,
        // before anything is written.
        if (m_db->execScalar("pragma user_version;", 0) != 0) {
            return;
        }
        createTableIfMissing("Games", kCreateGames);
        createTableIfMissing("Unlocks", kCreateUnlocks);
        createTableIfMissing("Configuration", kCreateConfiguration);
        createTables();
        m_db->execDML("pragma user_version=1;");
    } catch (...) {
        closeQuietly(*m_db);
        throw;
    }
}

void KVECoreDb::createTables() {}

bool KVECoreDb::hasTable(const char* name)
{
    CppSQLite3Buffer sql;
    sql.format("select count(*) from sqlite_master where type='table' and name=%Q", name);
    return m_db->execScalar(sql, 0) >= 1;
}

void KVECoreDb::createTableIfMissing(const char* name, const char* createSql)
{
    if (!hasTable(name)) {
        m_db->execDML(createSql);
    }
}

int KVECoreDb::lastInsertId() const { return static_cast<int>(m_db->lastRowId()); }

int KVECoreDb::countGames() { return m_db->execScalar("SELECT COUNT(_id) FROM Games", 0); }

int KVECoreDb::insertGame(int difficult, int characterId, int rHash, int regionId, int turn,
                          const std::string& gameTitle, const std::string& gameSetup1, const std::string& gameSetup2)
{
    CppSQLite3Buffer sql;
    sql.format("INSERT INTO Games (difficult, game_title, character_id, active, rUsed, rHash, game_setup1, "
               "game_setup2, region_id, turn, playDate) VALUES (%d, %Q, %d, 1, 0, %d, %Q, %Q, %d, %d, "
               "datetime('now', 'localtime'));",
               difficult, gameTitle.c_str(), characterId, rHash, gameSetup1.c_str(), gameSetup2.c_str(), regionId,
               turn);
    m_db->execDML(sql);
    return lastInsertId();
}

int KVECoreDb::deactivateGames() { return m_db->execDML("UPDATE Games SET active = 0;"); }

bool KVECoreDb::activateGame(int gameId)
{
    CppSQLite3Buffer sql;
    sql.format("UPDATE Games SET active = 1, playDate = datetime('now', 'localtime') WHERE _id = %d;", gameId);
    bool activated = false;
    m_db->execDML("SAVEPOINT activate_game;");
    try {
        m_db->execDML("UPDATE Games SET active = 0;");
        activated = m_db->execDML(sql) == 1;
        if (!activated) {
            // No such career: the others keep their flags.
            m_db->execDML("ROLLBACK TO activate_game;");
        }
    } catch (...) {
        try {
            m_db->execDML("ROLLBACK TO activate_game;");
            m_db->execDML("RELEASE activate_game;");
        } catch (...) {
        }
        throw;
    }
    m_db->execDML("RELEASE activate_game;");
    return activated;
}

int KVECoreDb::updateActiveGameTurn(int turn)
{
    CppSQLite3Buffer sql;
    sql.format("UPDATE Games SET turn = %d WHERE active = 1;", turn);
    return m_db->execDML(sql);
}

bool KVECoreDb::recordCaptainExecution()
{
    return m_db->execDML("UPDATE Games SET rUsed = rUsed+1, rHash = rHash - 1 WHERE active = 1;") == 1;
}

bool KVECoreDb::updateGameSetup(int gameId, const std::string& text)
{
    CppSQLite3Buffer sql;
    sql.format("UPDATE Games SET game_setup1 = %Q WHERE _id = %d;", text.c_str(), gameId);
    return m_db->execDML(sql) == 1;
}

bool KVECoreDb::updateGameTitle(int gameId, const std::string& text)
{
    CppSQLite3Buffer sql;
    sql.format("UPDATE Games SET game_title = %Q WHERE _id = %d;", text.c_str(), gameId);
    return m_db->execDML(sql) == 1;
}

bool KVECoreDb::updateGameCharacterId(int characterId)
{
    CppSQLite3Buffer sql;
    sql.format("UPDATE Games SET character_id = %d WHERE active = 1;", characterId);
    return m_db->execDML(sql) == 1;
}

void KVECoreDb::deleteGame(int gameId)
{
    CppSQLite3Buffer sql;
    sql.format("DELETE FROM Games WHERE _id = %d;", gameId);
    m_db->execDML(sql);
}

int KVECoreDb::countGamesOnMap(int mapId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT COUNT(_id) FROM Games WHERE region_id = %d;", mapId);
    return m_db->execScalar(sql, 0);
}

KVECoreGameModel* KVECoreDb::readGamesByActive()
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM Games WHERE active = %d;", 1);
    return gamedb::readOne<KVECoreGameModel>([&] { return m_db->execQuery(sql); },
                                             coredb::fillCoreGame);
}
