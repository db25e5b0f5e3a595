#include "db/coredb/KVECoreDb.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <system_error>

#include <sqlite3.h>

#include "db/coredb/CoreDbRows.h"
#include "db/DbFiles.h"
#include "db/coredb/KVDamagedProfile.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/profile/KVECoreGameModel.h"
#include "director/SGLog.h"
#include "support/SGAtomicFile.h"
#include "support/SGFileUtils.h"

namespace fs = std::filesystem;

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

namespace {

std::optional<KVDamagedProfile>& damagedProfileNotice()
{
    static std::optional<KVDamagedProfile> notice;
    return notice;
}

// What a failure to read the profile says about the file: a header the key
// does not open (another key, random bytes), pages that are malformed, cut
// short or fail the codec's check. Anything else (a busy file, no memory,
// no room on the disk) says nothing about the file and is raised as it is.
bool isDamageOfTheFile(const CppSQLite3Exception& e)
{
    const int code = e.errorCode() & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_IOERR || code == SQLITE_FORMAT ||
           code == SQLITE_RANGE;
}

// Why the open profile cannot be trusted; empty when it can. This is the
// first read of the file: a header the key does not open fails here as much
// as a damaged page further in, and the profile is small: read it all.
std::string damageOfOpenProfile(CppSQLite3DB& db)
{
    try {
        CppSQLite3Query check = db.execQuery("PRAGMA quick_check;");
        const std::string verdict = check.eof() ? "no answer from the check" : check.getStringField(0, "");
        return verdict == "ok" ? "" : verdict;
    } catch (const CppSQLite3Exception& e) {
        if (!isDamageOfTheFile(e)) {
            throw;
        }
        return e.detail();
    }
}

// The career id a file of the writable folder belongs to: the number of
// "game_<n>.db" and of every name made from it (its slot copies, journals
// and temporary copies), and of "game_<n>_region_<r>.fog"; 0 for any other name.
long saveNumberOf(const std::string& name)
{
    if (name.rfind("game_", 0) != 0) {
        return 0;
    }
    size_t digits = 5;
    while (digits < name.size() && digits < 14 && name[digits] >= '0' && name[digits] <= '9') {
        ++digits;
    }
    if (digits > 5 && (name.compare(digits, 3, ".db") == 0 || name.compare(digits, 8, "_region_") == 0)) {
        return std::stol(name.substr(5, digits - 5));
    }
    return 0;
}

// The highest career id with a file in the profile's folder, 0 when there is none.
long highestSaveBeside(const std::string& profilePath)
{
    long highest = 0;
    std::error_code ec;
    const fs::path folder = fs::path(profilePath).parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        highest = std::max(highest, saveNumberOf(it->path().filename().string()));
    }
    return highest;
}

// A new career never takes the id of files already on disk, whatever the
// profile says: a profile that lost its rows (damaged, missing, or a launch
// that died before its row was written) would otherwise hand an older
// captain's id to a new game, which is then built over that captain's save.
void keepIdsOfSavesOnDisk(CppSQLite3DB& db, const std::string& profilePath)
{
    const long highest = highestSaveBeside(profilePath);
    if (highest <= 0) {
        return;
    }
    const long used = std::max<long>(db.execScalar("SELECT IFNULL(MAX(_id), 0) FROM Games;", 0),
                                     db.execScalar("SELECT IFNULL(MAX(seq), 0) FROM sqlite_sequence WHERE name = 'Games';", 0));
    if (highest > used) {
        CppSQLite3Buffer sql;
        db.execDML("DELETE FROM sqlite_sequence WHERE name = 'Games';");
        db.execDML(sql.format("INSERT INTO sqlite_sequence (name, seq) VALUES ('Games', %ld);", highest));
    }
}

// The profile a run keeps in memory when its file may not be used: one per
// profile path, shared by every connection of the run (the captains' list
// lists a captain in it, the loading scene finds the captain active), and
// held open here so that it lasts until the program ends.
std::string openProfileInMemory(CppSQLite3DB& db, const std::string& profilePath)
{
    static std::map<std::string, std::unique_ptr<CppSQLite3DB>> keepers;
    char name[64];
    std::snprintf(name, sizeof name, "velmorrans-profile-%zx", std::hash<std::string>{}(profilePath));
    std::unique_ptr<CppSQLite3DB>& keeper = keepers[name];
    if (!keeper) {
        keeper = std::make_unique<CppSQLite3DB>();
        keeper->openInMemory(name);
    }
    db.openInMemory(name);
    return name;
}

std::optional<std::string>& profileJournalAsideNotice()
{
    static std::optional<std::string> notice;
    return notice;
}

}  // namespace

std::optional<std::string> takeProfileJournalAsideNotice()
{
    std::optional<std::string> notice;
    notice.swap(profileJournalAsideNotice());
    return notice;
}

std::optional<KVDamagedProfile> takeDamagedProfileNotice()
{
    std::optional<KVDamagedProfile> notice;
    notice.swap(damagedProfileNotice());
    return notice;
}

namespace {

std::function<void()>& damagedProfileTeller()
{
    static std::function<void()> teller;
    return teller;
}

// The last fallback to memory told: the same file left unread for the same
// reason is told once, not again at every screen that opens the profile,
// until an open finds the file in use again.
std::string& fallbackTold()
{
    static std::string told;
    return told;
}

// The mark of a file left unused (or found read-only) for a reason.
std::string fallbackMark(const KVDamagedProfile& notice)
{
    return notice.path + '\n' + std::to_string(notice.laterVersion) + '\n' +
           (notice.readOnly ? "read-only" : "unread") + '\n' + notice.reason;
}

}  // namespace

void recordDamagedProfile(KVDamagedProfile notice)
{
    if (notice.unreadable) {
        std::string fallback = fallbackMark(notice);
        if (fallback == fallbackTold()) {
            return;
        }
        fallbackTold() = std::move(fallback);
    } else {
        fallbackTold().clear();
    }
    damagedProfileNotice() = std::move(notice);
    if (const std::function<void()>& teller = damagedProfileTeller()) {
        teller();
    }
}

void setDamagedProfileTeller(std::function<void()> teller) { damagedProfileTeller() = std::move(teller); }

std::optional<KVDamagedProfile> KVECoreDb::rightsLostWhileOpen()
{
    if (!m_inMemoryBecause.empty() || m_dbPath.empty() || m_db == nullptr || !m_db->isOpen()) {
        return std::nullopt;
    }
    KVDamagedProfile notice{m_dbPath, ""};
    notice.readOnly = true;
    notice.stillOpen = true;
    const int refused = dbfiles::fileRefusesWrites(m_dbPath);
    if (refused == 0) {
        // Writable again: its rights lost once more are told again.
        if (fallbackTold().rfind(fallbackMark(notice), 0) == 0) {
            fallbackTold().clear();
        }
        return std::nullopt;
    }
    notice.reason = std::strerror(refused);
    std::string mark = fallbackMark(notice);
    if (mark == fallbackTold()) {
        return std::nullopt;
    }
    fallbackTold() = std::move(mark);
    sg::SGLog("The profile file %s takes no writes (%s); the connection the game holds open still writes it",
              m_dbPath.c_str(), notice.reason.c_str());
    return notice;
}

std::string KVECoreDb::profileDatabasePath()
{
    return sg::SGFileUtils::sharedFileUtils()->getWritablePath() + kFileName;
}

void KVECoreDb::openDatabase()
{
    // Opening, making and upgrading the profile are a phase of their own;
    // once it is open, the game writes it only in steps.
    CppSQLite3DB::WriteScope opening(*m_db);
    m_db->requireSteps(true);
    m_dbPath = profileDatabasePath();
    m_inMemoryBecause.clear();
    // Every failure closes the connection again and names the file, not
    // only SQLite's words.
    auto namingTheFile = [this](auto&& step) {
        try {
            step();
        } catch (const CppSQLite3Exception& e) {
            closeQuietly(*m_db);
            if (e.detail().find(m_dbPath) != std::string::npos) {
                throw;
            }
            throw CppSQLite3Exception(e.errorCode(), e.detail() + " (" + m_dbPath + ")", e.systemError(), m_dbPath);
        } catch (...) {
            closeQuietly(*m_db);
            throw;
        }
    };
    auto openKeyed = [this] {
        m_db->open(m_dbPath.c_str());
        m_db->setKey(KVEBaseDb::coreDatabaseKey());
    };
    // Set when the file holds no profile of the player's yet (missing, or
    // emptied before a profile reached it): a profile not made whole there
    // is removed again, so that no half-made one is left for the next start.
    bool madeHere = false;
    auto prepare = [this] {
        if (m_db->execScalar("pragma user_version;", 0) != 0) {
            return;
        }
        // One transaction for the whole new profile: one commit to wait
        // for on the first start instead of one a table, and a start cut
        // short leaves either all of it or none.
        runAtomically([this] {
            createTableIfMissing("Games", kCreateGames);
            createTableIfMissing("Unlocks", kCreateUnlocks);
            createTableIfMissing("Configuration", kCreateConfiguration);
            createTables();
            // A new profile beside older captains' files (the old one lost or
            // damaged) hands out ids past theirs from the start.
            keepIdsOfSavesOnDisk(*m_db, m_dbPath);
            m_db->execDML("pragma user_version=1;");
        });
    };
    auto abandonIfMadeHere = [this, &madeHere] {
        if (!madeHere) {
            return;
        }
        closeQuietly(*m_db);
        std::error_code ignored;
        fs::remove(m_dbPath, ignored);
        fs::remove(m_dbPath + "-journal", ignored);
        removeNewProfileFiles();
        sg::SGLog("The new profile %s could not be made whole; nothing of it is kept", m_dbPath.c_str());
    };

    std::string damage;
    std::error_code ec;
    // A journal that is not a file (a folder, a pipe, a link) is no part of
    // the profile: SQLite could not read it and the whole profile would count
    // as damaged. It alone moves aside.
    const std::string journal = m_dbPath + "-journal";
    if (const std::string standing = dbfiles::standingInPlaceOfFile(journal); !standing.empty()) {
        const std::string journalAside = sg::sgKeepDamagedCopy(journal);
        sg::SGLog("The profile's journal %s is not a file; %s", journal.c_str(),
                  journalAside.empty() ? "it cannot be moved aside" : ("kept as " + journalAside).c_str());
        if (!journalAside.empty()) {
            profileJournalAsideNotice() = "The file " + journal + " was " + standing +
                                          ", put where the game keeps a file of its own. It was moved aside as " +
                                          journalAside + ", and the profile opened as it stands.";
        }
    }
    const bool present = fs::exists(fs::symlink_status(m_dbPath, ec));
    const bool emptyFile = fs::is_regular_file(m_dbPath, ec) && fs::file_size(m_dbPath, ec) == 0 && !ec;
    if (present && !fs::is_regular_file(fs::symlink_status(m_dbPath, ec))) {
        // A folder (or anything else, a link included) in the profile's place
        // never opens.
        damage = "not a file";
    } else if (emptyFile && highestSaveBeside(m_dbPath) > 0) {
        // An empty file would open as a new profile and every captain would
        // drop off the list while their saves stay on disk.
        damage = "the file is empty";
    } else {
        if (emptyFile) {
            // No save beside it: a first start stopped before the profile was
            // written. It opens as the new profile it was meant to be; an empty
            // journal of it holds nothing to roll back.
            if (fs::is_regular_file(m_dbPath + "-journal", ec) && fs::file_size(m_dbPath + "-journal", ec) == 0 &&
                !ec) {
                fs::remove(m_dbPath + "-journal", ec);
            }
        }
        // The check is the first read of the file: a header the key does not
        // open, a file cut short or a damaged page all show in it, before
        // anything is written.
        int laterVersion = 0;
        std::string noWrites;
        madeHere = !present || emptyFile;
        try {
            namingTheFile([&] {
                openKeyed();
                damage = damageOfOpenProfile(*m_db);
                if (!damage.empty()) {
                    return;
                }
                // A profile of a later version of the game may hold what this
                // one would misread or undo: it is not written at all.
                const int version = m_db->execScalar("pragma user_version;", 0);
                if (version > kNewestProfileVersion) {
                    laterVersion = version;
                    closeQuietly(*m_db);
                    return;
                }
                // SQLite opens a file it may not write read-only, and every
                // write of the run (a launch, a delete) would then fail.
                if (present && sqlite3_db_readonly(m_db->handle(), "main") == 1) {
                    noWrites = dbfiles::whyNoWrites(m_dbPath);
                    closeQuietly(*m_db);
                    return;
                }
                prepare();
            });
        } catch (const CppSQLite3Exception& e) {
            if ((e.errorCode() & 0xff) != SQLITE_CANTOPEN || !present) {
                abandonIfMadeHere();
                throw;
            }
            // The file is there but this process may not open it (its
            // permissions, its owner): it may well be whole, so it is neither
            // moved nor written. The run goes on with a profile in memory
            // and the player is told how to get the file back in use.
            sg::SGLog("The profile file %s cannot be opened (%s); this run keeps its profile in memory",
                      m_dbPath.c_str(), e.detail().c_str());
            recordDamagedProfile(KVDamagedProfile{m_dbPath, "", e.detail(), true});
            m_inMemoryBecause = "it cannot be opened: " + e.detail();
            openProfileInMemory(*m_db, m_dbPath);
            prepare();
            return;
        }
        if (laterVersion > 0) {
            sg::SGLog("The profile file %s is of version %d, later than this game's %d; this run keeps its "
                      "profile in memory",
                      m_dbPath.c_str(), laterVersion, kNewestProfileVersion);
            recordDamagedProfile(KVDamagedProfile{m_dbPath, "",
                                                  "profile version " + std::to_string(laterVersion) +
                                                      ", written by a later version of the game",
                                                  true, laterVersion});
            m_inMemoryBecause = "it is of profile version " + std::to_string(laterVersion) +
                                ", written by a later version of the game";
            openProfileInMemory(*m_db, m_dbPath);
            prepare();
            return;
        }
        if (!noWrites.empty()) {
            sg::SGLog("The profile file %s takes no writes (%s); this run keeps its profile in memory",
                      m_dbPath.c_str(), noWrites.c_str());
            KVDamagedProfile notice{m_dbPath, "", noWrites, true};
            notice.readOnly = true;
            recordDamagedProfile(std::move(notice));
            m_inMemoryBecause = "it takes no writes: " + noWrites;
            openProfileInMemory(*m_db, m_dbPath);
            prepare();
            return;
        }
        if (damage.empty()) {
            fallbackTold().clear();
            if (!present && highestSaveBeside(m_dbPath) > 0) {
                // The captains of those saves are not in the new profile: the
                // player is told, and the captains' list offers them.
                recordDamagedProfile(KVDamagedProfile{m_dbPath, "", "the file was missing"});
            }
            return;
        }
        closeQuietly(*m_db);
    }
    // Never overwritten: the file (and any journal of it) moves aside whole.
    std::string notKept;
    const std::string keptAs = sg::sgKeepDamagedCopy(m_dbPath, &notKept);
    if (keptAs.empty()) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "The profile file " + m_dbPath + " is damaged (" + damage +
                                                       ") and cannot be moved aside (" + notKept + ")",
                                  0, m_dbPath);
    }
    if (fs::exists(m_dbPath + "-journal", ec)) {
        // An empty journal holds nothing of the old profile: it goes, rather
        // than lie beside the kept copy as if it mattered.
        if (fs::is_regular_file(m_dbPath + "-journal", ec) && fs::file_size(m_dbPath + "-journal", ec) == 0 && !ec) {
            fs::remove(m_dbPath + "-journal", ec);
        } else {
            fs::rename(m_dbPath + "-journal", keptAs + "-journal", ec);
        }
    }
    sg::SGLog("The profile file %s is damaged (%s); kept as %s, a new profile started", m_dbPath.c_str(),
              damage.c_str(), keptAs.c_str());
    recordDamagedProfile(KVDamagedProfile{m_dbPath, keptAs, damage});
    madeHere = true;
    try {
        namingTheFile([&] {
            openKeyed();
            prepare();
        });
    } catch (...) {
        abandonIfMadeHere();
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

void KVECoreDb::keepNewIdsPastFilesOnDisk() { keepIdsOfSavesOnDisk(*m_db, m_dbPath); }

std::vector<int> KVECoreDb::gameIds()
{
    std::vector<int> ids;
    for (CppSQLite3Query row = m_db->execQuery("SELECT _id FROM Games ORDER BY _id;"); !row.eof(); row.nextRow()) {
        ids.push_back(row.getIntField(0, 0));
    }
    return ids;
}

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
    // A release refused leaves the flags as they were, not a savepoint
    // holding the profile open.
    KVESavepoint savepoint(*m_db, "activate_game");
    m_db->execDML("UPDATE Games SET active = 0;");
    const bool activated = m_db->execDML(sql) == 1;
    // No such career: the others keep their flags.
    if (activated) {
        savepoint.release();
    }
    return activated;
}

int KVECoreDb::updateGameTurn(int gameId, int turn)
{
    CppSQLite3Statement update = m_db->compileStatement("UPDATE Games SET turn = ?1 WHERE _id = ?2;");
    update.bind(1, turn);
    update.bind(2, gameId);
    return update.execDML();
}

bool KVECoreDb::recordCaptainExecution(int gameId)
{
    CppSQLite3Statement update =
        m_db->compileStatement("UPDATE Games SET rUsed = rUsed+1, rHash = rHash - 1 WHERE _id = ?1;");
    update.bind(1, gameId);
    return update.execDML() == 1;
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

bool KVECoreDb::updateGameCharacterId(int gameId, int characterId)
{
    CppSQLite3Statement update = m_db->compileStatement("UPDATE Games SET character_id = ?1 WHERE _id = ?2;");
    update.bind(1, characterId);
    update.bind(2, gameId);
    return update.execDML() == 1;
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
