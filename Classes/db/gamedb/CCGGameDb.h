#pragma once

#include <map>
#include <set>
#include <string>

#include "db/DbFiles.h"
#include "db/gamedb/CCGGameDbStatements.h"
#include "db/gamedb/KVEGameBaseDb.h"
#include "db/sqlite/CppSQLite3Statement.h"

class CCGDataDb;

// The running game's save database, game_<slot>.db in the writable folder,
// with the static data database attached as "data" and the game's galaxy map
// as "map". While a game runs the connection stays inside one write
// transaction that the turn checkpoint commits; closing without a commit
// discards everything since the last one.
class CCGGameDb : public KVEGameBaseDb {
public:
    // Schema version of a save made or upgraded by this program.
    static constexpr int kSchemaVersion = 14;

    CCGGameDb();
    ~CCGGameDb() override;

    // Full path of game_<slot>.db in the writable folder.
    static std::string gameDatabasePath(int slot);

    // ---- Lifecycle ----------------------------------------------------------
    // Opens the save of the slot: builds a new one from the shipped schema
    // script, or brings an older one up to the current version; attaches
    // "data" and "map" (map id 0: the map the save names) and prepares the
    // statements. Begins no transaction. On failure the object is left closed.
    virtual void openGameDatabase(int slot, int mapId);
    // Finalizes every statement, then closes. Commits nothing.
    void closeDatabase() override;
    // Commits the save's open transaction and goes on inside a new one; the
    // save's watches hear of it. No lock is waited for: a commit refused
    // only because another connection reads the file (SQLite's busy, the
    // transaction still open) keeps everything played in the transaction,
    // pending, and answers false; the next call tries it again, at once.
    // Any other refusal raises. Every commit of the game in play comes here.
    bool commitSave();
    // Whether a commit is kept pending, the transaction still open.
    bool commitPending() const;
    // Who holds the save as the last refused commit found it ("another
    // program, NAME (process N)"); empty when it could not be told.
    const std::string& commitHeldBy() const { return m_commitHeldBy; }
    // Commits, copies the file to <path>.<n> with the save held open, and
    // goes on inside a new transaction. Not written (with the system's
    // reason) when the copy could not be written; an earlier copy n is then
    // left as it was. A folder that takes no writes, as the system says of
    // it when the copy is refused, or a process that may open no more files
    // raises, as for any write of the save (SQLITE_CANTOPEN, its errno kept).
    // A commit kept pending (commitSave) copies nothing and raises the
    // save's busy refusal naming the holder.
    dbfiles::FileCopy saveGameCopy(int n);

    virtual int getSlotNumber() const { return m_slotNumber; }
    virtual void setSlotNumber(int slot) { m_slotNumber = slot; }
    virtual int getRequestedMapId() const { return m_requestedMapId; }
    virtual void setRequestedMapId(int mapId) { m_requestedMapId = mapId; }
    virtual std::string getDatabasePath() const { return m_databasePath; }
    virtual void setDatabasePath(std::string path) { m_databasePath = std::move(path); }

    // Compiles the statement cache, then the base statements.
    void prepareStatements() override;
    virtual void finalizeStatements();

    // ---- Stores, grouped by kind of piece -----------------------------------
    // One entry per kind lying in the stores; itemQty is the number of pieces.
    sg::SGArray* readGameWeapons() override;
    // The first piece of the kind (by item id, not row id).
    KVEGameWeaponModel* readGameWeapon(int itemId) override;
    sg::SGArray* readGameArmors() override;
    KVEGameArmorModel* readGameArmor(int itemId) override;
    sg::SGArray* readGameGears() override;
    KVEGameGearModel* readGameGear(int itemId) override;

    // Reads of one row never return null: no row gives a model whose _id is
    // -1. Lists and dictionaries are empty, never null. Counts give 0 for
    // nothing. Writes return the rows changed, inserts the new _id. Every
    // result is autoreleased; failures raise CppSQLite3Exception.

    // ---- Enemy crew generation ------------------------------------------------------
    // Writes the opposing crew of the pending crew fight: up to four members
    // of the kind of crew (1 to 10), each with its job, job talents and place
    // on the enemy side; as a unit, so that a failure leaves no member.
    // factionId -n stands for the faction of story contact n; storyId 0 or a
    // story id that changes the crew; a non-empty leaderName names the first
    // raised member. Returns 1.
    int createCombatCrew(CCGDataDb* dataDb, int enemyCrewType, int factionId, int level, int pendingId, int storyId,
                         bool leaderIsMale, std::string leaderName);

    // The cached statements (CCGGameDbStatements.h), compiled at open; the
    // operations of namespace gamedb run them.
#define CCG_DECLARE_STATEMENT(name, index, sql) CppSQLite3Statement name;
    CCG_GAME_DB_STATEMENTS(CCG_DECLARE_STATEMENT)
#undef CCG_DECLARE_STATEMENT

protected:
    // Opens the connection on path under the save key.
    void openKeyed(const std::string& path);
    // Writes a new save at path from the shipped script, whole or not at all.
    void buildNewSave(const std::string& path);
    void upgradeFrom(int version);
    void attachDataAndMap(int mapId);

private:
    int m_slotNumber = -1;
    bool m_commitPending = false;
    std::string m_commitHeldBy;
    int m_requestedMapId = -1;
    std::string m_databasePath;
};
