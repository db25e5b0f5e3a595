// Opening, creating, upgrading and copying the save database.
#include <cerrno>
#include <cstring>
#include <string>

#include <sqlite3.h>

#include "db/DbFiles.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MapData.h"
#include "db/sqlite/CppSQLite3.h"
#include "support/SGFileUtils.h"

namespace {

constexpr const char* kSchemaScript = "datag.mp3";

// What each upgrade step runs; step v takes a save from version v to v + 1.
constexpr const char* kStepToVersion2[] = {
    "ALTER TABLE GameZoneEcon ADD COLUMN RareRes10 REAL;",
    "ALTER TABLE GameZoneEcon ADD COLUMN RareRes11 REAL;",
    "ALTER TABLE GameZoneEcon ADD COLUMN RareRes12 REAL;",
    "ALTER TABLE ShipDeckCompartment ADD COLUMN typeLocked INTEGER;",
    "ALTER TABLE GameContact ADD COLUMN contactUsedTurnAlt INTEGER;",
    "ALTER TABLE GameCharacterTrait ADD COLUMN optionId INTEGER;",
    "ALTER TABLE GameSmallCraft ADD COLUMN gameShipId INTEGER;",
    "ALTER TABLE GameSmallCraft ADD COLUMN gameCharacterId INTEGER;",
    "ALTER TABLE GameSmallCraft ADD COLUMN combatRange INTEGER;",
    "CREATE INDEX idx_gamesmallcrafteffect_craft ON GameSmallCraftEffect (gameSmallCraftId);",
};
constexpr const char* kStepToVersion3[] = {
    "ALTER TABLE QuestState ADD COLUMN gameTurn INTEGER;",
};
constexpr const char* kStepToVersion4[] = {
    ("CREATE TABLE CrewLog (_id INTEGER PRIMARY KEY AUTOINCREMENT, gameTurn INTEGER, logEntry TEXT, entryTypeId "
     "INTEGER, regionId INTEGER, gameCharacterId INTEGER);"),
    "ALTER TABLE GameSmallCraft ADD COLUMN craftMaintenance INTEGER;",
    "ALTER TABLE GameSmallCraft ADD COLUMN craftZoneId INTEGER;",
    "ALTER TABLE GameSmallCraft ADD COLUMN craftSlot INTEGER;",
    "ALTER TABLE GameSmallCraft ADD COLUMN craftSide INTEGER;",
    "ALTER TABLE GameSmallCraft ADD COLUMN combatTalentId INTEGER;",
    "ALTER TABLE GameCombatPending ADD COLUMN combatVisualId INTEGER;",
    "ALTER TABLE GameCombatPending ADD COLUMN resAltTypeId2 INTEGER;",
    "ALTER TABLE GameMission ADD COLUMN rumorId INTEGER;",
    "ALTER TABLE GameMission ADD COLUMN rumorType INTEGER;",
    "ALTER TABLE GameMission ADD COLUMN medicalRequired INTEGER;",
    "ALTER TABLE GameConflict ADD COLUMN factionScorePlayer INTEGER;",
    "ALTER TABLE GameConflict ADD COLUMN factionScore2Player INTEGER;",
    "ALTER TABLE GameConflict ADD COLUMN blockId INTEGER;",
    "ALTER TABLE GameShip ADD COLUMN shipMaintenance INTEGER;",
};
constexpr const char* kStepToVersion5[] = {
    // Whether the effects of meeting the row's ship have been applied.
    "ALTER TABLE GameCombatPending ADD COLUMN contactApplied INTEGER;",
};
constexpr const char* kStepToVersion6[] = {
    // The experience a won crew fight's result gave each fighter.
    "ALTER TABLE GameCombatCharacter ADD COLUMN experienceGained INTEGER;",
};
constexpr const char* kStepToVersion7[] = {
    // What a won ship fight's result has done so far, and the lines it told.
    "ALTER TABLE GameCombatPending ADD COLUMN crewXpGained INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN ransomPaid INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN spoilsClaimed INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN repLostTotal INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN bonusPercent INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN supportBonusPercent INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN smugglerSearchCount INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN intelTaken INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN shipBombed INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN lootPenaltyTaken INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN lootLeft INTEGER DEFAULT 0;",
    ("CREATE TABLE GameCombatResultLine (_id INTEGER PRIMARY KEY AUTOINCREMENT, gameCombatPendingId INTEGER, "
     "lineTitle TEXT, lineText TEXT, lineIcon TEXT);"),
    // A ship fight's result shown before held its loot allowance in memory
    // only, as the beaten ship's whole cargo: the row takes it from there.
    ("UPDATE GameCombatPending SET lootLeft = (SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE "
     "ShipCargo.gameShipId = GameCombatPending.combatShipId) WHERE combatType = 1;"),
};
constexpr const char* kStepToVersion8[] = {
    // What any fight's screens have settled beyond its consequences: the
    // outcome block played, a crew victory's follow-up blows, the career a
    // defeat ended, and the fight's pre-block played.
    "ALTER TABLE GameCombatPending ADD COLUMN blockPlayed INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN ordersUsed INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN sabotageDone INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN panicDone INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN rampageUsed INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN careerEnded INTEGER DEFAULT 0;",
    "ALTER TABLE GameCombatPending ADD COLUMN preBlockPlayed INTEGER DEFAULT 0;",
    // A mission step's pre-block played.
    "ALTER TABLE GameMissionStep ADD COLUMN preBlockPlayed INTEGER DEFAULT 0;",
    // A story block a screen settled to play whose playing the save has not
    // recorded yet.
    ("CREATE TABLE GameBlockDue (_id INTEGER PRIMARY KEY AUTOINCREMENT, blockId INTEGER, contactId INTEGER, "
     "missionId INTEGER);"),
};

constexpr const char* kStepToVersion9[] = {
    // The standing a due block is played with, and a block a story chain
    // queued: its codes tested when it was queued, they are not asked again.
    "ALTER TABLE GameBlockDue ADD COLUMN factionId INTEGER DEFAULT -1;",
    "ALTER TABLE GameBlockDue ADD COLUMN queued INTEGER DEFAULT 0;",
    // A mission step's result panel, kept from the step that resolved it
    // until the step that closes it.
    ("CREATE TABLE GameMissionResult (_id INTEGER PRIMARY KEY AUTOINCREMENT, missionId INTEGER, missionTitle TEXT, "
     "mapZoneId INTEGER, contactId INTEGER, nextStepId INTEGER, blockDueId INTEGER);"),
    ("CREATE TABLE GameMissionResultLine (_id INTEGER PRIMARY KEY AUTOINCREMENT, gameMissionResultId INTEGER, "
     "lineText TEXT, lineIcon TEXT, lineFont TEXT);"),
};

constexpr const char* kStepToVersion10[] = {
    // A choice a block offered, open until the captain's pick, with the
    // blocks it offered in the order they were shown.
    "ALTER TABLE GameBlockDue ADD COLUMN offered INTEGER DEFAULT 0;",
    "ALTER TABLE GameBlockDue ADD COLUMN relaunch INTEGER DEFAULT 0;",
    ("CREATE TABLE GameBlockDueOption (_id INTEGER PRIMARY KEY AUTOINCREMENT, gameBlockDueId INTEGER, "
     "blockId INTEGER);"),
};

constexpr const char* kStepToVersion11[] = {
    // A court audience open until it is left, with the members it showed:
    // the block each would start, the name and the portrait.
    "ALTER TABLE GameBlockDue ADD COLUMN courtEventId INTEGER DEFAULT 0;",
    "ALTER TABLE GameBlockDueOption ADD COLUMN memberName TEXT;",
    "ALTER TABLE GameBlockDueOption ADD COLUMN memberPortrait TEXT;",
};

constexpr const char* kStepToVersion12[] = {
    // What a fight's outcome block gave when a result screen tested it (1
    // it held, 2 it did not, 0 not tested yet): some of its tests write, so
    // it is tested once and the answer kept with the fight.
    "ALTER TABLE GameCombatPending ADD COLUMN blockTested INTEGER DEFAULT 0;",
    // Whether an award met the conditions of the unlock it may earn as it
    // was won (1, else 0): the profile's copy is caught up by it, whatever
    // the game's scores have become since. An award won before is judged as
    // the save stands.
    "ALTER TABLE CharacterAward ADD COLUMN unlockEarned INTEGER;",
};

constexpr const char* kStepToVersion13[] = {
    // What a fight's or a mission step's pre-block gave when its screen
    // tested it (1 it held, 2 it did not, 0 not tested yet): tested once,
    // the answer kept with the row, as its playing is.
    "ALTER TABLE GameCombatPending ADD COLUMN preBlockTested INTEGER DEFAULT 0;",
    "ALTER TABLE GameMissionStep ADD COLUMN preBlockTested INTEGER DEFAULT 0;",
};

constexpr const char* kStepToVersion14[] = {
    // A region's story the map tested as it was entered, kept due until it
    // plays, as the map plays its stories.
    "ALTER TABLE GameBlockDue ADD COLUMN mapStory INTEGER DEFAULT 0;",
};

struct UpgradeStep {
    const char* const* begin;
    const char* const* end;
};
constexpr UpgradeStep kUpgradeSteps[] = {
    {std::begin(kStepToVersion2), std::end(kStepToVersion2)},
    {std::begin(kStepToVersion3), std::end(kStepToVersion3)},
    {std::begin(kStepToVersion4), std::end(kStepToVersion4)},
    {std::begin(kStepToVersion5), std::end(kStepToVersion5)},
    {std::begin(kStepToVersion6), std::end(kStepToVersion6)},
    {std::begin(kStepToVersion7), std::end(kStepToVersion7)},
    {std::begin(kStepToVersion8), std::end(kStepToVersion8)},
    {std::begin(kStepToVersion9), std::end(kStepToVersion9)},
    {std::begin(kStepToVersion10), std::end(kStepToVersion10)},
    {std::begin(kStepToVersion11), std::end(kStepToVersion11)},
    {std::begin(kStepToVersion12), std::end(kStepToVersion12)},
    {std::begin(kStepToVersion13), std::end(kStepToVersion13)},
    {std::begin(kStepToVersion14), std::end(kStepToVersion14)},
};

void rollbackQuietly(CppSQLite3DB& db)
{
    try {
        if (db.isOpen() && !db.isAutoCommit()) {
            db.execDML("rollback transaction");
        }
    } catch (...) {
    }
}

}  // namespace

void CCGGameDb::openKeyed(const std::string& path)
{
    m_db->open(path.c_str());
    m_db->setKey(KVEBaseDb::saveDatabaseKey());
}

void CCGGameDb::openGameDatabase(int slot, int mapId)
{
    const std::string path = gameDatabasePath(slot);
    // Statements compiled on an earlier connection must not outlive it.
    if (m_db->isOpen()) {
        closeDatabase();
    }
    // A save copied over while it is open here is told at its next slot
    // copy and checkpoint, not played on unnoticed.
    dbfiles::watchForOverwrite(path);
    // Opening, building and upgrading the file are a phase of their own.
    CppSQLite3DB::WriteScope opening(*m_db);
    m_db->requireSteps(false);
    try {
        openKeyed(path);
        setDatabasePath(path);

        const int version = m_db->execScalar("pragma user_version;", 0);
        if (version == 0) {
            // Nothing of a game lives in a file at version 0: build the save
            // beside it and put it in its place whole.
            m_db->close();
            buildNewSave(path);
            openKeyed(path);
        } else if (version >= 1 && version < kSchemaVersion) {
            upgradeFrom(version);
        } else if (version > kSchemaVersion) {
            // A later game may keep what this one would misread or undo: the
            // save is refused before anything is written to it.
            throw CppSQLite3Exception(CPPSQLITE_ERROR,
                                      path + " was saved by a later version of the game (save version " +
                                          std::to_string(version) + "; this version opens saves up to version " +
                                          std::to_string(kSchemaVersion) + ")");
        }

        attachDataAndMap(mapId);
        prepareStatements();
        setSlotNumber(slot);
        setRequestedMapId(mapId);
        // Once open, whoever writes the save writes it in steps: building a
        // new game and loading one are phases of their own, held as such.
        m_db->requireSteps(true);
    } catch (...) {
        try {
            closeDatabase();
        } catch (...) {
        }
        throw;
    }
}

void CCGGameDb::buildNewSave(const std::string& path)
{
    sg::SGFileUtils* files = sg::SGFileUtils::sharedFileUtils();
    unsigned long size = 0;
    const auto script = files->getFileDataOwned(files->fullPathForFilename(kSchemaScript), "r", &size);
    if (!script || size == 0) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, std::string("Unable to read the save schema script ") + kSchemaScript);
    }
    const std::string text(reinterpret_cast<const char*>(script.get()), size);

    dbfiles::buildInPlace(path, "the new save", [&](const std::string& temporary) {
        CppSQLite3DB db;
        db.open(temporary.c_str());
        db.setKey(KVEBaseDb::saveDatabaseKey());
        db.execDML("begin transaction");
        db.execDML(text.c_str());
        // The version is stamped inside the same transaction: the file is
        // either a complete save of the current version or nothing.
        db.execDML(("pragma user_version=" + std::to_string(kSchemaVersion) + ";").c_str());
        if (!db.isAutoCommit()) {
            db.execDML("commit transaction");
        }
        db.close();
    });
}

void CCGGameDb::upgradeFrom(int version)
{
    for (int step = version; step < kSchemaVersion; ++step) {
        const UpgradeStep& statements = kUpgradeSteps[step - 1];
        if (m_db->isAutoCommit()) {
            m_db->execDML("begin transaction");
        }
        try {
            for (auto it = statements.begin; it != statements.end; ++it) {
                m_db->execDML(*it);
            }
            // Stamped with the step's own changes, so that an interrupted
            // step is neither half applied nor applied twice.
            CppSQLite3Buffer pragma;
            m_db->execDML(pragma.format("pragma user_version=%d;", step + 1));
            if (!m_db->isAutoCommit()) {
                m_db->execDML("commit transaction");
            }
        } catch (...) {
            rollbackQuietly(*m_db);
            throw;
        }
    }
}

void CCGGameDb::attachDataAndMap(int mapId)
{
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();

    const std::string dataPath = folder + "data.db";
    dbfiles::requireFile(dataPath, "static data");
    m_db->attachDatabase(dataPath, "data", KVEBaseDb::dataDatabaseKey());

    const int map = mapId != 0 ? mapId : gamedb::readMapId(*this);
    if (map <= 0) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "The save names no galaxy map");
    }
    const std::string mapPath = folder + "map_" + std::to_string(map) + ".db";
    dbfiles::requireFile(mapPath, "galaxy map");
    m_db->attachDatabase(mapPath, "map", KVEBaseDb::mapDatabaseKey());
}

bool CCGGameDb::commitSave()
{
    if (m_db->isAutoCommit()) {
        m_commitPending = false;
        return true;
    }
    // No wait: the game's one thread would be held for as long as the other
    // program reads. SQLite keeps the transaction whole on a busy commit.
    struct NoWait {
        CppSQLite3DB& db;
        const int wait = db.busyTimeout();
        explicit NoWait(CppSQLite3DB& connection) : db(connection) { db.setBusyTimeout(0); }
        ~NoWait() { db.setBusyTimeout(wait); }
        NoWait(const NoWait&) = delete;
        NoWait& operator=(const NoWait&) = delete;
    };
    try {
        const NoWait noWait(*m_db);
        m_db->execDML("commit transaction");
    } catch (const CppSQLite3Exception& refused) {
        if (!dbfiles::isKeptOutByALock(refused) || m_db->isAutoCommit()) {
            m_commitPending = false;
            throw;
        }
        m_commitPending = true;
        m_commitHeldBy = dbfiles::lockHolderOf(getDatabasePath());
        return false;
    }
    m_commitPending = false;
    m_commitHeldBy.clear();
    m_db->execDML("begin transaction");
    // A step this commit ran inside keeps what it wrote so far and goes on
    // as a step; what waited for the commit goes out.
    KVESaveRollbackWatch::committed(*m_db);
    return true;
}

bool CCGGameDb::commitPending() const { return m_commitPending && m_db->isOpen() && !m_db->isAutoCommit(); }

dbfiles::FileCopy CCGGameDb::saveGameCopy(int n)
{
    const std::string path = getDatabasePath();
    // The copy is of the save this game opened: a folder or file put in
    // their place is refused, never copied.
    dbfiles::requireNotOverwritten(*m_db, path);
    dbfiles::requireStillOpened(path);
    // A read held across the commit keeps the save's shared lock: the file
    // stays as committed while it is copied, and the game never lets go of
    // its save, which whatever now lies beside it (a journal that cannot be
    // read) might keep from opening again.
    dbfiles::ReadHold held(*m_db);
    if (!commitSave()) {
        // The play stays in the transaction, pending; the copy would be of
        // the last commit, not of the game the player saves.
        held.release();
        throw CppSQLite3Exception(SQLITE_BUSY,
                                  "database is locked: " + path + " is held by " +
                                      (m_commitHeldBy.empty() ? std::string("another program") : m_commitHeldBy) +
                                      ": close it, then try again",
                                  0, path);
    }
    const std::string slot = path + "." + std::to_string(n);
    // The game goes on in a transaction of its own whatever the copy met.
    const auto goOn = [this, &held] {
        if (m_db->isAutoCommit()) {
            m_db->execDML("begin transaction");
        }
        held.release();
    };
    dbfiles::FileCopy copy;
    try {
        copy = dbfiles::copyOpenDatabase(*m_db, slot);
    } catch (...) {
        try {
            goOn();
        } catch (...) {
        }
        throw;
    }
    goOn();
    const int why = copy.systemError;
    // A process that may open no more files, or a folder that takes no
    // writes, refuses the copy as it would any write of the game's; a file
    // of the copy's own refused where the folder takes writes is the slot's.
    int refusedByFolder = 0;
    if (!copy && (why == EMFILE || why == ENFILE)) {
        refusedByFolder = why;
    } else if (!copy && (dbfiles::isRefusedByPermission(why) || why == ENOENT)) {
        refusedByFolder = dbfiles::folderRefusesWrites(slot);
    }
    if (refusedByFolder != 0) {
        throw CppSQLite3Exception(SQLITE_CANTOPEN, "Unable to write " + slot + ": " + std::strerror(refusedByFolder),
                                  refusedByFolder);
    }
    return copy;
}
