// A table of crash points: each operation that writes a file the game keeps
// is run once to count its file steps (writes, syncs, truncations, deletions
// and renames), then once per step in a child process that ends itself right
// before that step. After every crash the files must reopen, pass their
// integrity check and hold the state from before the operation or the state
// after it, and the game's own open path must carry on from there.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "db/KVEBaseDb.h"
#include "db/codec/SqliteCodec.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "director/SGUserDefault.h"
#include "support/SGCrashPoint.h"
#include "support/SGFileUtils.h"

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
        saveWithProbe(folder, 1, gamedbtest::shippedSchemaScript(), 4);
    };
    // One transaction over the save and its attached map: a super-journal commit.
    c.run = [](const std::string&) {
        CCGGameDb db;
        db.openGameDatabase(1, 3);
        db.getDb()->execDML("begin transaction");
        CppSQLite3Buffer sql;
        db.getDb()->execDML(sql.format("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %d) "
                                       "INSERT INTO CrashProbe SELECT i, zeroblob(300) FROM k;",
                                       kProbeRows));
        db.getDb()->execDML("UPDATE map.MapQuadrant SET name = 'moved' WHERE _id = 1;");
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
        const std::string path = saveWithProbe(folder, 1, gamedbtest::shippedSchemaScript(), 4);
        fs::copy_file(path, path + ".2");  // an older copy, without the rows below
        CppSQLite3DB db;
        db.open(path.c_str());
        db.setKey(KVEBaseDb::saveDatabaseKey());
        db.execDML("INSERT INTO CrashProbe VALUES (1, zeroblob(300)), (2, zeroblob(300));");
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
        if (v2 != (version >= 2) || v3 != (version >= 3) || v4 != (version >= 4)) {
            return "version " + std::to_string(version) + " with the schema of another";
        }
        return version == 1 ? "old" : version == 4 ? "new" : "version " + std::to_string(version);
    };
    c.acceptable = {"version 2", "version 3"};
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

// ---- the runner ------------------------------------------------------------

// Files that end up beside a real one only while an operation is under way.
bool isTemporaryName(const std::string& name) {
    for (const char* suffix : {".new", ".tmp", "-rekey", "-journal", "-rekey-journal", ".new-journal"}) {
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
        return dbtest::freshTestFolder();
    }
    root /= "kv-crash-points-" + std::to_string(::getpid()) + "-" + name;
    fs::remove_all(root, ec);
    fs::create_directories(root);
    return root;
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
    // The game's open path takes the files as they are: leftovers of the
    // operation are never read as the real file.
    try {
        c.reopen(folder);
    } catch (const std::exception& e) {
        return when + ": reopening failed: " + e.what();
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
        if (name.find(".tmp-") == std::string::npos && name.find("-mj") == std::string::npos) {
            return when + ": " + name + " is left after the reopen";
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
    const fs::path root = crashFolder(c.name);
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
    const long workers = std::max(2L, std::min(6L, static_cast<long>(std::thread::hardware_concurrency()) - 2));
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
                                           &propertyList),
                         caseName);

}  // namespace
