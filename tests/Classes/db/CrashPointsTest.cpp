// A table of crash points: each operation that writes a file the game keeps
// is run once to count its file steps (writes, syncs, truncations, deletions
// and renames), then once per step in a child process that ends itself right
// before that step. After every crash the files must reopen, pass their
// integrity check and hold the state from before the operation or the state
// after it, and the game's own open path must carry on from there.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "db/gamedb/Quadrants.h"
#include "services/KVCaptainFiles.h"
#include "services/KVLocalStats.h"
#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "db/DbFiles.h"
#include "db/KVEBaseDb.h"
#include "db/codec/SqliteCodec.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVEMapModel.h"
#include "models/profile/KVETemplateModel.h"
#include "db/sqlite/CppSQLite3.h"
#include "director/SGUserDefault.h"
#include "newgame/KVNewGameStart.h"
#include "support/SGCrashPoint.h"
#include "support/SGFileUtils.h"
#include "support/SGOwnRows.h"

namespace {

namespace fs = std::filesystem;
using sg::SGCrashPoint;

const std::string kOldKey = "crash-old-key-16";
const std::string kNewKey = "crash-new-key-16";
constexpr int kProbeRows = 60;

// One operation of the table. Each function gets the writable folder (ending
// in '/'), which is also SG_WRITABLE_DIR while it runs.
struct CrashCase {
    const char* name;
    std::function<void(const std::string&)> prepare;  // the state before
    std::function<void(const std::string&)> run;      // the operation
    // The game's own way back in after a crash (opening what was written).
    std::function<void(const std::string&)> reopen;
    // Names the state the files hold: "old", "new", or (for a chain of
    // steps) a complete step in between; anything else describes a fault.
    std::function<std::string(const std::string&)> inspect;
    std::set<std::string> acceptable;  // besides "old" and "new"
    bool reopenFinishes = false;       // after reopen the state must be "new"
    bool fixedFolder = false;          // the files' place cannot move within the process
    // Names that may stay after the operation ran again: files of a run that
    // died and that the game keeps rather than reads or reuses.
    std::set<std::string> keptLeftovers;
};

// Opens path under key, checks it whole, and hands the connection on.
bool openChecked(CppSQLite3DB& db, const std::string& path, const std::string& key, std::string& fault) {
    try {
        db.open(path.c_str());
        db.setKey(key);
        const std::string verdict = db.execQuery("PRAGMA integrity_check;").getStringField(0);
        if (verdict != "ok") {
            fault = path + " fails its integrity check: " + verdict;
            return false;
        }
        return true;
    } catch (const CppSQLite3Exception& e) {
        fault = path + " does not open: " + e.errorMessage();
        return false;
    }
}

bool hasColumn(CppSQLite3DB& db, const char* table, const char* column) {
    CppSQLite3Buffer sql;
    return db.execScalar(sql.format("SELECT count(*) FROM pragma_table_info(%Q) WHERE name = %Q;", table, column)) == 1;
}

std::string saveWithProbe(const std::string& folder, int slot, const std::string& script, int version) {
    gamedbtest::makeSave(folder, slot, script + "CREATE TABLE CrashProbe (n INTEGER, filler BLOB);", version, 3);
    return CCGGameDb::gameDatabasePath(slot);
}

int probeRows(const std::string& path, std::string& fault) {
    CppSQLite3DB db;
    if (!openChecked(db, path, KVEBaseDb::saveDatabaseKey(), fault)) {
        return -1;
    }
    return db.execScalar("SELECT count(*) FROM CrashProbe;");
}

void prepareSaveFolder(const std::string& folder) {
    gamedbtest::makeDataDb(folder);
    gamedbtest::makeMapDb(folder, 3);
}

void openAndCloseSave(int slot) {
    CCGGameDb db;
    db.openGameDatabase(slot, 3);
    db.closeDatabase();
}

// ---- the operations --------------------------------------------------------

CrashCase saveCommit() {
    CrashCase c;
    c.name = "SaveCommit";
    c.prepare = [](const std::string& folder) {
        prepareSaveFolder(folder);
        saveWithProbe(folder, 1, gamedbtest::shippedSchemaScript(), CCGGameDb::kSchemaVersion);
    };
    // One transaction over the save and its attached map: a super-journal commit.
    c.run = [](const std::string&) {
        CCGGameDb db;
        db.openGameDatabase(1, 3);
        sgtest::ownSql(*db.getDb(), "begin transaction");
        CppSQLite3Buffer sql;
        sgtest::ownSql(*db.getDb(),
                       sql.format("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %d) "
                                  "INSERT INTO CrashProbe SELECT i, zeroblob(300) FROM k;",
                                  kProbeRows));
        sgtest::ownSql(*db.getDb(), "UPDATE map.MapQuadrant SET name = 'moved' WHERE _id = 1;");
        db.commitTransaction();
        db.closeDatabase();
    };
    c.reopen = [](const std::string&) { openAndCloseSave(1); };
    c.inspect = [](const std::string& folder) -> std::string {
        std::string fault;
        const int rows = probeRows(CCGGameDb::gameDatabasePath(1), fault);
        CppSQLite3DB map;
        if (rows < 0 || !openChecked(map, folder + "map_3.db", KVEBaseDb::mapDatabaseKey(), fault)) {
            return fault;
        }
        const std::string name = map.execQuery("SELECT name FROM MapQuadrant WHERE _id = 1;").getStringField(0);
        if (rows == 0 && name == "map3") return "old";
        if (rows == kProbeRows && name == "moved") return "new";
        return "save holds " + std::to_string(rows) + " rows, map quadrant '" + name + "'";
    };
    c.reopenFinishes = false;
    return c;
}

CrashCase saveCopy() {
    CrashCase c;
    c.name = "SaveCopy";
    c.prepare = [](const std::string& folder) {
        prepareSaveFolder(folder);
        const std::string path = saveWithProbe(folder, 1, gamedbtest::shippedSchemaScript(), CCGGameDb::kSchemaVersion);
        fs::copy_file(path, path + ".2");  // an older copy, without the rows below
        CppSQLite3DB db;
        db.open(path.c_str());
        db.setKey(KVEBaseDb::saveDatabaseKey());
        sgtest::ownSql(db, "INSERT INTO CrashProbe VALUES (1, zeroblob(300)), (2, zeroblob(300));");
    };
    c.run = [](const std::string&) {
        CCGGameDb db;
        db.openGameDatabase(1, 3);
        db.saveGameCopy(2);
        db.closeDatabase();
    };
    c.reopen = [](const std::string&) { openAndCloseSave(1); };
    c.inspect = [](const std::string&) -> std::string {
        std::string fault;
        const std::string path = CCGGameDb::gameDatabasePath(1);
        if (probeRows(path, fault) != 2) {
            return fault.empty() ? "the save itself changed" : fault;
        }
        const int copied = probeRows(path + ".2", fault);
        if (copied == 0) return "old";
        if (copied == 2) return "new";
        return fault;
    };
    c.reopenFinishes = false;
    return c;
}

CrashCase newSave() {
    CrashCase c;
    c.name = "NewSave";
    c.prepare = prepareSaveFolder;
    c.run = [](const std::string&) { openAndCloseSave(2); };
    c.reopen = c.run;
    c.inspect = [](const std::string&) -> std::string {
        const std::string path = CCGGameDb::gameDatabasePath(2);
        if (!fs::exists(path)) return "old";
        std::string fault;
        CppSQLite3DB db;
        if (!openChecked(db, path, KVEBaseDb::saveDatabaseKey(), fault)) return fault;
        const int version = db.execScalar("PRAGMA user_version;");
        const int tables = db.execScalar("SELECT count(*) FROM sqlite_master WHERE type = 'table';");
        if (version == 0 && tables == 0) return "old";  // the empty file an open leaves: no save yet
        if (version == CCGGameDb::kSchemaVersion && tables > 50 && hasColumn(db, "GameShip", "shipMaintenance")) {
            return "new";
        }
        return "a save at version " + std::to_string(version) + " with " + std::to_string(tables) + " tables";
    };
    c.reopenFinishes = true;
    return c;
}

CrashCase upgradeSteps() {
    CrashCase c;
    c.name = "UpgradeSteps";
    c.prepare = [](const std::string& folder) {
        prepareSaveFolder(folder);
        saveWithProbe(folder, 1, gamedbtest::olderVersionScript(gamedbtest::shippedSchemaScript(), 1), 1);
    };
    c.run = [](const std::string&) { openAndCloseSave(1); };
    c.reopen = c.run;
    // Each step is whole: the version stamped and the schema agree.
    c.inspect = [](const std::string&) -> std::string {
        std::string fault;
        CppSQLite3DB db;
        if (!openChecked(db, CCGGameDb::gameDatabasePath(1), KVEBaseDb::saveDatabaseKey(), fault)) return fault;
        const int version = db.execScalar("PRAGMA user_version;");
        const bool v2 = hasColumn(db, "GameZoneEcon", "RareRes10") && hasColumn(db, "GameSmallCraft", "combatRange");
        const bool v3 = hasColumn(db, "QuestState", "gameTurn");
        const bool v4 = db.tableExists("CrewLog") && hasColumn(db, "GameShip", "shipMaintenance");
        const bool v5 = hasColumn(db, "GameCombatPending", "contactApplied");
        const bool v6 = hasColumn(db, "GameCombatCharacter", "experienceGained");
        const bool v7 = db.tableExists("GameCombatResultLine") && hasColumn(db, "GameCombatPending", "lootLeft");
        const bool v8 = db.tableExists("GameBlockDue") && hasColumn(db, "GameCombatPending", "careerEnded") &&
                        hasColumn(db, "GameMissionStep", "preBlockPlayed");
        const bool v9 = db.tableExists("GameMissionResultLine") && hasColumn(db, "GameBlockDue", "queued");
        const bool v10 = db.tableExists("GameBlockDueOption") && hasColumn(db, "GameBlockDue", "offered");
        const bool v11 =
            hasColumn(db, "GameBlockDue", "courtEventId") && hasColumn(db, "GameBlockDueOption", "memberName");
        const bool v12 =
            hasColumn(db, "GameCombatPending", "blockTested") && hasColumn(db, "CharacterAward", "unlockEarned");
        const bool v13 =
            hasColumn(db, "GameCombatPending", "preBlockTested") && hasColumn(db, "GameMissionStep", "preBlockTested");
        const bool v14 = hasColumn(db, "GameBlockDue", "mapStory");
        if (v2 != (version >= 2) || v3 != (version >= 3) || v4 != (version >= 4) || v5 != (version >= 5) ||
            v6 != (version >= 6) || v7 != (version >= 7) || v8 != (version >= 8) ||
            v9 != (version >= 9) || v10 != (version >= 10) || v11 != (version >= 11) || v12 != (version >= 12) ||
            v13 != (version >= 13) || v14 != (version >= 14)) {
            return "version " + std::to_string(version) + " with the schema of another";
        }
        return version == 1 ? "old" : version == CCGGameDb::kSchemaVersion ? "new" : "version " + std::to_string(version);
    };
    c.acceptable = {"version 2", "version 3", "version 4", "version 5", "version 6", "version 7",
                    "version 8", "version 9", "version 10", "version 11", "version 12", "version 13"};
    c.reopenFinishes = true;
    return c;
}

CrashCase dataRefresh() {
    CrashCase c;
    c.name = "DataRefresh";
    c.prepare = [](const std::string& folder) { gamedbtest::makeDataDb(folder); };  // user_version 0: outdated
    c.run = [](const std::string&) {
        CCGDataDb db;
        db.openDatabase(false);
        db.closeDatabase();
    };
    c.reopen = c.run;
    c.inspect = [](const std::string& folder) -> std::string {
        std::string fault;
        CppSQLite3DB db;
        if (!openChecked(db, folder + "data.db", KVEBaseDb::dataDatabaseKey(), fault)) return fault;
        const int version = db.execScalar("PRAGMA user_version;");
        const int weapons = db.execScalar("SELECT count(*) FROM Weapon;");
        if (version == 0 && weapons == 3) return "old";
        if (version == CCGDataDb::kDataVersion && weapons > 3) return "new";
        return "data.db at version " + std::to_string(version) + " with " + std::to_string(weapons) + " weapons";
    };
    c.reopenFinishes = true;
    return c;
}

CrashCase shippedMapInstall() {
    CrashCase c;
    c.name = "ShippedMapInstall";
    c.prepare = [](const std::string& folder) { gamedbtest::makeDataDb(folder); };
    c.run = [](const std::string&) {
        CCGMapDb db;
        db.openDatabase(7, 2);
        db.closeDatabase();
    };
    c.reopen = c.run;
    c.inspect = [](const std::string& folder) -> std::string {
        const std::string path = folder + "map_7.db";
        if (!fs::exists(path)) return "old";
        std::string fault;
        CppSQLite3DB db;
        if (!openChecked(db, path, KVEBaseDb::mapDatabaseKey(), fault)) return fault;
        return db.tableExists("MapQuadrant") && db.tableExists("MapPlanet") ? "new" : "a map file without its tables";
    };
    c.reopenFinishes = true;
    return c;
}

CrashCase profileTemplates() {
    CrashCase c;
    c.name = "ProfileTemplateFiles";
    c.prepare = [](const std::string&) {};
    c.run = [](const std::string&) {
        KV2CoreDb db;
        db.openDatabase();
        db.closeDatabase();
    };
    c.reopen = c.run;
    // The template table is written together with its files: once it is in
    // core.db every file is whole, and a file is never half written.
    c.inspect = [](const std::string& folder) -> std::string {
        int files = 0;
        for (int id = 1; id <= 4; ++id) {
            const std::string path = KV2CoreDb::templateFilePath(id);
            if (fs::exists(path)) {
                if (dbtest::readFile(path) != KV2CoreDb::defaultTemplateText(id)) return path + " is not whole";
                ++files;
            }
        }
        if (!fs::exists(folder + "core.db")) return files == 0 ? "old" : "template files without a profile";
        std::string fault;
        CppSQLite3DB db;
        if (!openChecked(db, folder + "core.db", KVEBaseDb::coreDatabaseKey(), fault)) return fault;
        const bool table = db.tableExists("Template") && db.execScalar("SELECT count(*) FROM Template;") == 4;
        if (table && files != 4) return "the template table without all its files";
        if (!table) return "old";
        return db.execScalar("PRAGMA user_version;") >= 1 && db.tableExists("Unlock2") ? "new" : "old";
    };
    c.reopenFinishes = true;
    return c;
}

CrashCase rekey() {
    CrashCase c;
    c.name = "Rekey";
    c.prepare = [](const std::string& folder) {
        dbtest::makeKeyedDb(folder + "rekey.db", kOldKey,
                            "CREATE TABLE t (n INTEGER, filler BLOB);"
                            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 40) "
                            "INSERT INTO t SELECT i, zeroblob(400) FROM k;");
    };
    c.run = [](const std::string& folder) {
        CppSQLite3DB db;
        db.open((folder + "rekey.db").c_str());
        db.setKey(kOldKey);
        if (sqlite3_rekey(db.handle(), kNewKey.data(), static_cast<int>(kNewKey.size())) != 0) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, sqlite3CodecTakeError(db.handle()));
        }
        db.close();
    };
    c.reopen = [](const std::string& folder) {
        CppSQLite3DB db;
        db.open((folder + "rekey.db").c_str());
        db.setKey(kOldKey);
    };
    c.inspect = [](const std::string& folder) -> std::string {
        std::string fault;
        for (const auto& [key, label] : {std::pair{kOldKey, "old"}, std::pair{kNewKey, "new"}}) {
            CppSQLite3DB db;
            if (openChecked(db, folder + "rekey.db", key, fault)) {
                return db.execScalar("SELECT count(*) FROM t;") == 40 ? label : "rows lost";
            }
        }
        return "opens under neither key: " + fault;
    };
    c.reopenFinishes = false;
    return c;
}

CrashCase userDefaults() {
    CrashCase c;
    c.name = "UserDefaults";
    c.fixedFolder = true;
    c.prepare = [](const std::string&) { sg::SGUserDefault::sharedUserDefault()->setIntegerForKey("crashProbe", 1); };
    c.run = [](const std::string&) { sg::SGUserDefault::sharedUserDefault()->setIntegerForKey("crashProbe", 2); };
    c.reopen = [](const std::string&) { sg::SGUserDefault::sharedUserDefault(); };
    c.inspect = [](const std::string&) -> std::string {
        const int value = sg::SGUserDefault::sharedUserDefault()->getIntegerForKey("crashProbe", -1);
        return value == 1 ? "old" : value == 2 ? "new" : "the settings file lost the value";
    };
    c.reopenFinishes = false;
    return c;
}

void writeProbeList(const std::string& folder, const char* value) {
    sg::SGDictionary* dict = sg::SGDictionary::create();
    dict->setObject(sg::SGString::create(value), "probe");
    dict->setObject(sg::SGString::create(std::string(2000, 'x')), "filler");
    if (!sg::SGFileUtils::sharedFileUtils()->writeToFile(dict, folder + "probe.plist")) {
        throw std::runtime_error("property list not written");
    }
}

CrashCase propertyList() {
    CrashCase c;
    c.name = "PropertyList";
    c.prepare = [](const std::string& folder) { writeProbeList(folder, "old"); };
    c.run = [](const std::string& folder) { writeProbeList(folder, "new"); };
    c.reopen = [](const std::string&) {};
    c.inspect = [](const std::string& folder) -> std::string {
        sg::SGDictionary* dict = sg::SGDictionary::createWithContentsOfFile((folder + "probe.plist").c_str());
        sg::SGString* value = dict != nullptr ? dict->valueForKey("probe") : nullptr;
        const std::string text = value != nullptr ? value->getCString() : "";
        return text == "old" || text == "new" ? text : "the property list lost its value";
    };
    c.reopenFinishes = false;
    return c;
}


// ---- the captain files ------------------------------------------------------

// The played game of save 1 as the captain screens read it: the record, the
// captain (level 7 on Character 2) and the active ship.
const char kPlayedRows[] =
    "INSERT INTO GameData (_id, regionId, tileX, tileY, money, difficult, gameTitle, characterId, "
    "currentCharacterId, turn) VALUES (1, 4, 10, 11, 5200, 2, 'Drift', 1, 1, 140);"
    "INSERT INTO GameConfig VALUES (1, 12, 0, NULL, 1.25, 0.75, 6, 0, 0, 0);"
    "INSERT INTO Character (_id, characterId, health, level, tileX) VALUES (1, 9, 1, 1, 1), (2, 1, 33, 7, 4);"
    "INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, faceId, crewSkinId) "
    "VALUES (1, 2, 1, 1, 'Ada Vey', 101, 104);"
    "INSERT INTO GameShip (_id, displayName, shipTypeId, destTileX, active, hull, fuel, factionId) VALUES "
    "(2, 'Wayfarer', 7, -1, 1, 900, 80, 3);";

// The profile as the game takes it back after a crash: opened, then written
// (the start writes it again before long), which also clears a journal that
// SQLite found not hot and left.
void reopenProfile() {
    KV2CoreDb profile;
    profile.openDatabase();
    const int version = profile.getDb()->execScalar("PRAGMA user_version;", 0);
    sgtest::ownSql(*profile.getDb(), ("PRAGMA user_version = " + std::to_string(version) + ";").c_str());
    profile.closeDatabase();
}

// The profile with career 1 (its summary at level 6) beside the save.
void makeCareerProfile() {
    const sgtest::OwnRows own;
    KV2CoreDb profile;
    profile.openDatabase();
    profile.insertGame(2, 1, 0, 1, 140, "Ada Vey", "", "");
    KVECoreDataModel* row = KVECoreDataModel::create();
    row->setId(1);
    row->setLevel(6);
    row->setFactionId(1);
    row->setShipName("Wayfarer");
    row->setTurn(120);
    profile.insertCoreData(row);
    profile.closeDatabase();
}

int profileScalar(const std::string& folder, const std::string& sql, std::string& fault) {
    CppSQLite3DB db;
    if (!openChecked(db, folder + "core.db", KVEBaseDb::coreDatabaseKey(), fault)) {
        return -1;
    }
    return db.execScalar(sql.c_str(), -1);
}

// A game that died inside a transaction that had already spilled pages into
// the save: a hot journal beside it.
void leaveHotJournal(const std::string& path) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        try {
            CppSQLite3DB db;
            db.open(path.c_str());
            db.setKey(KVEBaseDb::saveDatabaseKey());
            sgtest::ownSql(db, "PRAGMA cache_size = 2;");
            sgtest::ownSql(db, "BEGIN;");
            sgtest::ownSql(db,
                           "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 2000) "
                           "INSERT INTO CrashProbe SELECT 1000 + i, randomblob(300) FROM k;");
            // Dies here, the connection still open: no destructor rolls back.
            ::_exit(0);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !fs::exists(path + "-journal")) {
        throw std::runtime_error("no hot journal was left (status " + std::to_string(status) + ")");
    }
}

CrashCase slotRestore() {
    CrashCase c;
    c.name = "SlotRestore";
    // Slot 2 holds two probe rows; the live save none, and a hot journal.
    c.prepare = [](const std::string& folder) {
        prepareSaveFolder(folder);
        // The career is listed before its save is made, as a new game does.
        makeCareerProfile();
        const std::string path = saveWithProbe(folder, 1, gamedbtest::shippedSchemaScript() + kPlayedRows, CCGGameDb::kSchemaVersion);
        {
            CppSQLite3DB db;
            db.open(path.c_str());
            db.setKey(KVEBaseDb::saveDatabaseKey());
            sgtest::ownSql(db, "INSERT INTO CrashProbe VALUES (1, zeroblob(300)), (2, zeroblob(300));");
        }
        fs::copy_file(path, captainfiles::slotPath(1, 2));
        {
            CppSQLite3DB db;
            db.open(path.c_str());
            db.setKey(KVEBaseDb::saveDatabaseKey());
            sgtest::ownSql(db, "DELETE FROM CrashProbe;");
        }
        leaveHotJournal(path);
    };
    c.run = [](const std::string&) {
        KV2CoreDb profile;
        profile.openDatabase();
        auto* row = static_cast<KVECoreDataModel*>(profile.readGamesWithCoreData()->objectAtIndex(0));
        const bool restored = captainfiles::restoreSaveSlot(1, 2, &profile, nullptr, row);
        profile.closeDatabase();
        if (!restored) {
            throw std::runtime_error("the slot was not restored");
        }
    };
    c.reopen = [](const std::string&) {
        openAndCloseSave(1);
        reopenProfile();
    };
    c.inspect = [](const std::string& folder) -> std::string {
        std::string fault;
        const int rows = probeRows(CCGGameDb::gameDatabasePath(1), fault);
        const int level = profileScalar(folder, "SELECT level FROM CoreData WHERE _id = 1;", fault);
        if (rows < 0 || level < 0) return fault;
        if (rows == 0 && level == 6) return "old";
        if (rows == 2 && level == 7) return "new";
        if (rows == 2 && level == 6) return "the slot in place, the profile's summary not yet";
        return "save holds " + std::to_string(rows) + " probe rows, the profile level " + std::to_string(level);
    };
    c.acceptable = {"the slot in place, the profile's summary not yet"};
    c.reopenFinishes = false;
    return c;
}

CrashCase captainDelete() {
    CrashCase c;
    c.name = "CaptainDelete";
    c.prepare = [](const std::string& folder) {
        prepareSaveFolder(folder);
        makeCareerProfile();
        const std::string path = saveWithProbe(folder, 1, gamedbtest::shippedSchemaScript(), CCGGameDb::kSchemaVersion);
        fs::copy_file(path, captainfiles::slotPath(1, 1));
        fs::copy_file(path, captainfiles::slotPath(1, 3));
        dbtest::writeFile(captainfiles::fogPath(1, 1), "fog");
        dbtest::writeFile(captainfiles::fogPath(1, 29), "fog");
    };
    c.run = [](const std::string&) {
        KV2CoreDb profile;
        profile.openDatabase();
        captainfiles::deleteCaptain(&profile, 1);
        profile.closeDatabase();
    };
    c.reopen = [](const std::string&) { reopenProfile(); };
    // The rows go first: a career is never listed without its save.
    c.inspect = [](const std::string& folder) -> std::string {
        std::string fault;
        const int rows = profileScalar(folder,
                                       "SELECT (SELECT count(*) FROM Games WHERE _id = 1) + "
                                       "(SELECT count(*) FROM CoreData WHERE _id = 1);",
                                       fault);
        if (rows < 0) return fault;
        int files = 0;
        for (const std::string& path : {CCGGameDb::gameDatabasePath(1), captainfiles::slotPath(1, 1),
                                        captainfiles::slotPath(1, 3), captainfiles::fogPath(1, 1),
                                        captainfiles::fogPath(1, 29)}) {
            files += fs::exists(path) ? 1 : 0;
        }
        if (rows == 2 && files == 5) return "old";
        if (rows == 0 && files == 0) return "new";
        if (rows == 0) return "the career's rows gone, its files part removed";
        return std::to_string(rows) + " of the career's rows with " + std::to_string(files) + " of its files";
    };
    c.acceptable = {"the career's rows gone, its files part removed"};
    c.reopenFinishes = false;
    return c;
}

// ---- the profile's templates -----------------------------------------------

std::string templateText(int n) { return "{\"Template\":" + std::to_string(n) + ",\"filler\":\"" + std::string(900, 'x') + "\"}"; }

// A new template, then a copy of the first one: each row is saved together
// with its file.
CrashCase templateNewAndCopy() {
    CrashCase c;
    c.name = "TemplateNewAndCopy";
    c.prepare = [](const std::string&) {
        KV2CoreDb profile;
        profile.openDatabase();
        profile.closeDatabase();
    };
    c.run = [](const std::string&) {
        KV2CoreDb profile;
        profile.openDatabase();
        KVETemplateModel* fresh = KVETemplateModel::create();
        fresh->setName("Fresh");
        fresh->setPriAttributes(1);
        auto* first = static_cast<KVETemplateModel*>(profile.readTemplates()->objectAtIndex(0));
        KVETemplateModel* copy = KVETemplateModel::create();
        copy->setName(first->getName() + " (copy)");
        copy->setPriAttributes(first->getPriAttributes());
        copy->setProfessionId(first->getProfessionId());
        const int freshId = profile.insertTemplateWithFile(fresh, templateText(5));
        const int copyId = profile.insertTemplateWithFile(copy, templateText(6));
        profile.closeDatabase();
        if (freshId != 5 || copyId != 6) {
            throw std::runtime_error("the templates were not saved");
        }
    };
    c.reopen = [](const std::string&) { reopenProfile(); };
    // A file may be written ahead of its row (the next save of that id
    // replaces it); a row is never without its whole file.
    c.inspect = [](const std::string& folder) -> std::string {
        std::string fault;
        int saved = 0;
        std::string state;
        for (int id : {5, 6}) {
            const int row = profileScalar(folder, "SELECT count(*) FROM Template WHERE _id = " + std::to_string(id) + ";", fault);
            if (row < 0) return fault;
            const std::string path = KV2CoreDb::templateFilePath(id);
            const bool whole = fs::exists(path) && dbtest::readFile(path) == templateText(id);
            if (fs::exists(path) && !whole) return path + " is not whole";
            if (row == 1 && !whole) return "template " + std::to_string(id) + " without its file";
            if (row == 1 && saved + 5 != id) return "the copy saved before the new template";
            saved += row;
            if (row == 0 && whole) state = " with a file ahead of its row";
        }
        const char* names[] = {"old", "the new template saved", "new"};
        if (saved == 2 && !state.empty()) return "both saved, yet a file ahead";
        return saved == 2 ? "new" : names[saved] + state;
    };
    c.acceptable = {"the new template saved", "old with a file ahead of its row",
                    "the new template saved with a file ahead of its row"};
    c.reopenFinishes = false;
    return c;
}

// ---- the achievements file -------------------------------------------------

CrashCase achievementsSave() {
    CrashCase c;
    c.name = "AchievementsSave";
    c.prepare = [](const std::string& folder) {
        KVLocalStats stats(folder + KVLocalStats::kFileName);
        stats.setAchievement("UNLOCK_KEY_XENO1");
        stats.storeStats();
    };
    c.run = [](const std::string& folder) {
        KVLocalStats stats(folder + KVLocalStats::kFileName);
        stats.setAchievement("UNLOCK_KEY_SALVAGE");
        stats.storeStats();
    };
    c.reopen = [](const std::string& folder) { KVLocalStats stats(folder + KVLocalStats::kFileName); };
    c.inspect = [](const std::string& folder) -> std::string {
        const KVLocalStats stats(folder + KVLocalStats::kFileName);
        bool first = false;
        bool second = false;
        stats.getAchievement("UNLOCK_KEY_XENO1", &first);
        stats.getAchievement("UNLOCK_KEY_SALVAGE", &second);
        if (first && !second) return "old";
        if (first && second) return "new";
        return "the statistics file lost an achievement";
    };
    c.reopenFinishes = false;
    return c;
}

// ---- the damaged settings file ---------------------------------------------

const std::string kDamagedSettings = "<?xml version=\"1.0\"?>\n<userDefaultRoot><crashProbe>1</crash";

CrashCase damagedSettings() {
    CrashCase c;
    c.name = "DamagedSettings";
    c.fixedFolder = true;
    c.prepare = [](const std::string&) {
        sg::SGUserDefault::purgeSharedUserDefault();
        dbtest::writeFile(sg::SGUserDefault::getXMLFilePath(), kDamagedSettings);
    };
    c.run = [](const std::string&) {
        sg::SGUserDefault::purgeSharedUserDefault();
        sg::SGUserDefault::sharedUserDefault()->setIntegerForKey("crashProbe", 2);
    };
    c.reopen = [](const std::string&) {
        sg::SGUserDefault::purgeSharedUserDefault();
        sg::SGUserDefault::sharedUserDefault();
    };
    // The damaged file is never lost: in place, or kept aside whole.
    c.inspect = [](const std::string&) -> std::string {
        sg::SGUserDefault::purgeSharedUserDefault();
        const std::string path = sg::SGUserDefault::getXMLFilePath();
        const int value = sg::SGUserDefault::sharedUserDefault()->getIntegerForKey("crashProbe", -1);
        const bool aside = fs::exists(path + ".bad");
        if (aside && dbtest::readFile(path + ".bad") != kDamagedSettings) return "the kept copy is not the damaged file";
        if (!aside && fs::exists(path + ".bad-2")) return "kept under a later name";
        if (!aside && value == -1 && dbtest::readFile(path) == kDamagedSettings) return "old";
        if (aside && value == 2) return "new";
        if (aside && value == -1) return "the damaged file kept aside, no settings yet";
        return "the settings file holds " + std::to_string(value) + (aside ? ", the damaged one aside" : "");
    };
    c.acceptable = {"the damaged file kept aside, no settings yet"};
    c.reopenFinishes = false;
    return c;
}

// ---- a whole new-game launch -----------------------------------------------

// The faction the launch starts with: one whose home has a safe starting
// quadrant on galaxy 1 (found once, before the workers fork).
int g_launchFaction = 0;

const std::string kLostCaptain = "a lost captain's file ";

CrashCase newGameLaunch() {
    CrashCase c;
    c.name = "NewGameLaunch";
    // The shipped static data and galaxy 1, a profile with an older career.
    c.prepare = [](const std::string&) {
        CCGDataDb data;
        data.openDatabase(false);
        data.closeDatabase();
        CCGMapDb galaxy;
        galaxy.openDatabase(1, 1);
        galaxy.closeDatabase();
        KV2CoreDb profile;
        profile.openDatabase();
        sgtest::ownRows([&] { profile.insertGame(2, 1, 1, 1, 80, "Older", "1-1-0-0-0-0--", "101"); });
        profile.closeDatabase();
        // A captain the profile lost (a damaged or missing profile): its save
        // and slots are still on disk, and no new career may take its id.
        for (const std::string& path : {CCGGameDb::gameDatabasePath(2), captainfiles::slotPath(2, 1),
                                        captainfiles::slotPath(2, 2)}) {
            dbtest::writeFile(path, kLostCaptain + fs::path(path).filename().string());
        }
        CCGGameDb probe;
        probe.openGameDatabase(90, 1);
        g_launchFaction = 0;
        for (int faction = 1; faction <= 9 && g_launchFaction == 0; ++faction) {
            KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantStarter(probe, faction);
            if (quadrant != nullptr && quadrant->getId() > 0) {
                g_launchFaction = faction;
            }
        }
        probe.closeDatabase();
        captainfiles::removeCaptainFiles(90);
    };
    c.run = [](const std::string&) {
        CCGDataDb data;
        data.openDatabase(false);
        KV2CoreDb profile;
        profile.openDatabase();
        KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
        captain->setDisplayName("Ilse Varga");
        captain->setProfessionId(1);
        captain->setShip(data.readShipType(3));
        captain->setPriority(KVEGameNewCharacterModel::kContacts, 3);
        KVNewGameStartChoices choices;
        choices.mapId = 1;
        for (sg::SGObject* object : *profile.readMaps()) {
            if (static_cast<KVEMapModel*>(object)->getId() == 1) {
                choices.mapModel = static_cast<KVEMapModel*>(object);
            }
        }
        choices.factionId = g_launchFaction;
        choices.captainName = "Ilse Varga";
        choices.professionConfig = data.readJobConfig(captain->getProfessionId() + 100);
        choices.skipIntro = true;
        choices.captain = captain;
        KVNewGameStart start(&profile, &data, nullptr, choices);
        const KVNewGameStart::Outcome outcome = start.run();
        profile.closeDatabase();
        data.closeDatabase();
        if (!outcome.started || outcome.gameId < 3) {
            throw std::runtime_error("the new game did not start past the saves on disk: " + outcome.message +
                                     " (id " + std::to_string(outcome.gameId) + ")");
        }
    };
    c.reopen = [](const std::string&) { reopenProfile(); };
    // A launch killed while it built its save leaves that save (and its
    // journal) under an id no career names; the next launch takes the id
    // after it, and the Load screen offers the save once it reads as one.
    c.keptLeftovers = {"game_3.db-journal"};
    c.inspect = [](const std::string& folder) -> std::string {
        for (const std::string& path : {CCGGameDb::gameDatabasePath(2), captainfiles::slotPath(2, 1),
                                        captainfiles::slotPath(2, 2)}) {
            if (!fs::exists(path) || dbtest::readFile(path) != kLostCaptain + fs::path(path).filename().string()) return path + " was overwritten";
        }
        std::string fault;
        const int careers = profileScalar(folder, "SELECT count(*) FROM Games;", fault);
        const int active = profileScalar(folder, "SELECT _id FROM Games WHERE active = 1;", fault);
        if (careers < 0) return fault;
        if (careers == 1 && active == 1) return "old";
        if (careers != 2 || active < 3) {
            return std::to_string(careers) + " careers, the active one " + std::to_string(active);
        }
        CppSQLite3DB save;
        if (!openChecked(save, CCGGameDb::gameDatabasePath(active), KVEBaseDb::saveDatabaseKey(), fault)) return fault;
        if (save.execScalar("SELECT count(*) FROM GameData;") != 1 || save.execScalar("SELECT count(*) FROM GameShip;") < 1) {
            return "the listed career's save is not whole";
        }
        return "new";
    };
    c.reopenFinishes = false;
    return c;
}

// ---- the runner ------------------------------------------------------------

// Files that end up beside a real one only while an operation is under way.
bool isTemporaryName(const std::string& name) {
    for (const char* suffix : {".new", ".tmp", "-rekey", "-journal", "-rekey-journal", ".new-journal", ".replaced",
                               ".restore"}) {
        const std::string s = suffix;
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) return true;
    }
    return name.find("-mj") != std::string::npos || name.find(".tmp-") != std::string::npos;
}

void copyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        fs::copy_file(entry.path(), to / entry.path().filename());
    }
}

std::set<std::string> temporaryFiles(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (isTemporaryName(name)) names.insert(name);
    }
    return names;
}

// The crash runs sync their files hundreds of times over; a crash that ends
// the process (rather than the machine) loses nothing unsynced, so the files
// live in memory when the system offers a folder there.
fs::path crashFolder(const std::string& name) {
    std::error_code ec;
    fs::path root = "/dev/shm";
    if (!fs::is_directory(root, ec) || ::access(root.c_str(), W_OK) != 0) {
        root = dbtest::scratchRoot();
    }
    root /= "kv-crash-points-" + std::to_string(::getpid()) + "-" + name;
    fs::remove_all(root, ec);
    fs::create_directories(root);
    return root;
}

// As many workers as the test run may use: the job count it was given
// (JOBS), else the processors this process may run on.
long crashWorkers() {
    if (const char* jobs = std::getenv("JOBS")) {
        char* end = nullptr;
        const long n = std::strtol(jobs, &end, 10);
        if (end != jobs && *end == '\0' && n > 0) {
            return std::min(n, 64L);
        }
    }
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof usable, &usable) == 0 && CPU_COUNT(&usable) > 0) {
        return CPU_COUNT(&usable);
    }
    return std::max(1L, static_cast<long>(std::thread::hardware_concurrency()));
}

bool isAcceptable(const CrashCase& c, const std::string& state) {
    return state == "old" || state == "new" || c.acceptable.count(state) != 0;
}

// Crashes the operation before its step n (in a child process) in folder,
// which holds the state before; then checks what it left. Returns what went
// wrong, empty when nothing did.
std::string crashAndCheck(const CrashCase& c, const std::string& folder, long n, long steps) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        return "fork failed";
    }
    if (child == 0) {
        SGCrashPoint::arm(folder, n);
        try {
            c.run(folder);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return "lost the child";
    }
    const std::string when = std::string(c.name) + " after a crash at step " + std::to_string(n) + " of " +
                             std::to_string(steps);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != SGCrashPoint::kExitCode) {
        return when + ": the step was not reached (status " + std::to_string(status) + ")";
    }
    const std::string state = c.inspect(folder);
    if (!isAcceptable(c, state)) {
        return when + ": " + state;
    }
    // The game's way back in starts with the start's sweep, then its open
    // path takes the files as they are: leftovers of the operation are never
    // read as the real file.
    try {
        dbfiles::removeLeftovers(folder);
        c.reopen(folder);
    } catch (const std::exception& e) {
        return when + ": reopening failed: " + e.what();
    }
    // Temporary copies the step left are gone by now, whether or not the
    // operation runs again: journals are the open's to settle.
    for (const std::string& name : temporaryFiles(folder)) {
        if (name.find(".tmp-") == std::string::npos && name.find("-mj") == std::string::npos &&
            name.find("-journal") == std::string::npos) {
            return when + ": " + name + " is left after the start";
        }
    }
    std::string reopened = c.inspect(folder);
    if (!isAcceptable(c, reopened) || (c.reopenFinishes && reopened != "new")) {
        return when + ", reopened: " + reopened;
    }
    // And the operation itself still succeeds from there.
    if (reopened == "old") {
        try {
            c.run(folder);
        } catch (const std::exception& e) {
            return when + ": running again failed: " + e.what();
        }
        reopened = c.inspect(folder);
        if (reopened != "new") {
            return when + ", run again: " + reopened;
        }
    }
    // Only names nothing ever opens as a database may stay behind: an atomic
    // write's own temporary file and a super-journal no journal came to name.
    for (const std::string& name : temporaryFiles(folder)) {
        if (name.find(".tmp-") == std::string::npos && name.find("-mj") == std::string::npos &&
            c.keptLeftovers.count(name) == 0) {
            std::error_code sizeError;
            return when + ": " + name + " is left after the reopen (" +
                   std::to_string(fs::file_size(folder + name, sizeError)) + " bytes)";
        }
    }
    return "";
}

class CrashPointsTest : public ::testing::TestWithParam<CrashCase (*)()> {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override {
        sg::SGPoolManager::sharedPoolManager()->pop();
        m_environment.restoreAll();
    }

    dbtest::SavedEnvironment m_environment;
};

TEST_P(CrashPointsTest, EveryFileStepOfTheOperation) {
    const CrashCase c = GetParam()();
    // The settings file's cases share one place: its path is fixed at first use.
    const fs::path root = crashFolder(c.fixedFolder ? "settings" : c.name);
    struct RemoveAfter {
        fs::path path;
        ~RemoveAfter() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } removeAfter{root};
    const fs::path live = root / "writable";
    const fs::path before = root / "before";
    fs::create_directories(live);
    const std::string folder = live.string() + "/";
    m_environment.set("SG_WRITABLE_DIR", folder);
    if (c.fixedFolder) {
        // The settings file's place is fixed at its first use in the process.
        ASSERT_EQ(sg::SGUserDefault::getXMLFilePath(), folder + "UserDefault.xml")
            << "the settings file was placed before this test ran";
    }

    c.prepare(folder);
    copyFolder(live, before);
    ASSERT_EQ(c.inspect(folder), "old");

    // The run that counts the steps: without a crash it must end in the new state.
    copyFolder(before, live);
    SGCrashPoint::arm(folder, 0);
    c.run(folder);
    const long steps = SGCrashPoint::count();
    SGCrashPoint::disarm();
    ASSERT_GT(steps, 0) << c.name;
    ASSERT_EQ(c.inspect(folder), "new");
    std::printf("[ crash points ] %s: %ld\n", c.name, steps);
    RecordProperty("crash_points", static_cast<int>(steps));

    if (c.fixedFolder) {
        for (long n = 1; n <= steps; ++n) {
            copyFolder(before, live);
            EXPECT_EQ(crashAndCheck(c, folder, n, steps), "");
        }
        return;
    }
    // Crash points are independent: each runs in a worker process of its own,
    // in a folder of its own, several at a time.
    const long workers = crashWorkers();
    std::map<pid_t, long> running;
    auto collect = [&](pid_t worker, int status) {
        const long n = running[worker];
        running.erase(worker);
        const fs::path result = root / ("result-" + std::to_string(n));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << " worker of step " << n;
        EXPECT_EQ(dbtest::readFile(result.string()), "") << c.name << " step " << n;
    };
    for (long n = 1; n <= steps; ++n) {
        while (static_cast<long>(running.size()) >= workers) {
            int status = 0;
            const pid_t done = waitpid(-1, &status, 0);
            ASSERT_GT(done, 0);
            collect(done, status);
        }
        std::fflush(nullptr);
        const pid_t worker = fork();
        ASSERT_GE(worker, 0);
        if (worker == 0) {
            const fs::path own = root / ("point-" + std::to_string(n));
            const std::string ownFolder = own.string() + "/";
            // Nothing may leave this process but its result: no test
            // framework code runs here after the fork.
            std::string fault;
            try {
                copyFolder(before, own);
                ::setenv("SG_WRITABLE_DIR", ownFolder.c_str(), 1);
                fault = crashAndCheck(c, ownFolder, n, steps);
            } catch (const std::exception& e) {
                fault = std::string(c.name) + " step " + std::to_string(n) + ": " + e.what();
            } catch (...) {
                fault = std::string(c.name) + " step " + std::to_string(n) + ": an unknown exception";
            }
            dbtest::writeFile((root / ("result-" + std::to_string(n))).string(), fault);
            std::error_code ignored;
            fs::remove_all(own, ignored);
            ::_exit(0);
        }
        running[worker] = n;
    }
    while (!running.empty()) {
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        ASSERT_GT(done, 0);
        collect(done, status);
    }
}

std::string caseName(const ::testing::TestParamInfo<CrashCase (*)()>& info) { return info.param().name; }

INSTANTIATE_TEST_SUITE_P(Operations, CrashPointsTest,
                         ::testing::Values(&saveCommit, &saveCopy, &newSave, &upgradeSteps, &dataRefresh,
                                           &shippedMapInstall, &profileTemplates, &rekey, &userDefaults,
                                           &propertyList, &slotRestore, &captainDelete, &templateNewAndCopy,
                                           &achievementsSave, &damagedSettings, &newGameLaunch),
                         caseName);

}  // namespace
