#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/KVEBaseDb.h"
#include "db/coredb/KVDamagedProfile.h"
#include "db/gamedb/KVESavepoint.h"

class KVECoreGameModel;

// The profile database "core.db" in the writable folder: the one file that
// outlives every career. This base creates the Games, Unlocks and
// Configuration tables of a new file and runs the Games operations; the game's
// own tables come from KV2CoreDb through the createTables hook.
//
// Play dates are local date-times throughout (insert and launch alike), so
// that the career list orders them on one clock and shows the player's time.
class KVECoreDb : public KVEBaseDb {
public:
    // The newest profile version this program writes (KV2CoreDb's refresh
    // brings a version-1 file to it). A file of a later version is left
    // untouched and the run keeps its profile in memory.
    static constexpr int kNewestProfileVersion = 2;

    KVECoreDb();
    ~KVECoreDb() override;

    // Opens (creating when missing) core.db with the profile key. A file at
    // user_version 0 gets its missing tables and then version 1; versions up
    // to kNewestProfileVersion are used unchanged. A wrong key or a file that is no database
    // raises CppSQLite3Exception with SQLite's message, leaves the file
    // untouched and the object closed.
    virtual void openDatabase();
    // Writable folder + "core.db".
    static std::string profileDatabasePath();
    // Why this run keeps the profile in memory instead of in its file (so
    // that nothing written to it is kept); empty while the file is used.
    const std::string& heldInMemoryBecause() const { return m_inMemoryBecause; }
    // Asks the rights of the profile's file this connection holds open (it
    // goes on writing the file whatever its rights say since): the file made
    // read-only since is told once, as an open that finds it so would tell
    // it, until it is found writable again. None for a profile held in
    // memory, one not open, or one told already.
    std::optional<KVDamagedProfile> rightsLostWhileOpen();

    virtual int countGames();
    // The _id of every career, ascending.
    virtual std::vector<int> gameIds();
    // Makes the next career id one past every career id with a file in the
    // writable folder (a save, its slot copies or fog files), whatever the
    // profile's rows say: the start of a new game calls it before it takes
    // an id, so that it never builds over an older captain's save.
    virtual void keepNewIdsPastFilesOnDisk();
    // A new active career with rUsed 0 and the current play date; its _id.
    virtual int insertGame(int difficult, int characterId, int rHash, int regionId, int turn,
                           const std::string& gameTitle, const std::string& gameSetup1,
                           const std::string& gameSetup2);
    // Rows changed.
    virtual int deactivateGames();
    // Makes the career the only active one and stamps its play date, in one
    // transaction. False (nothing changed) when there is no such career.
    virtual bool activateGame(int gameId);
    // The turn checkpoint's update of the career gameId; rows changed. The
    // career is named, never taken as "the active one": another copy of the
    // program on the same folder may have made another captain active.
    virtual int updateGameTurn(int gameId, int turn);
    // One more execution of the career's captain; false when there is no such career.
    virtual bool recordCaptainExecution(int gameId);
    virtual bool updateGameSetup(int gameId, const std::string& text);
    virtual bool updateGameTitle(int gameId, const std::string& text);
    virtual bool updateGameCharacterId(int gameId, int characterId);
    // The career's CoreData row stays.
    virtual void deleteGame(int gameId);
    // Careers whose galaxy is the map; a map in use is not to be deleted.
    virtual int countGamesOnMap(int mapId);
    // The first active career; _id -1 when none. NULL integers read 0.
    virtual KVECoreGameModel* readGamesByActive();

protected:
    // Called once by the open of a version-0 file, after the base tables and
    // before the version is written.
    virtual void createTables();
    // Called when a new profile could not be made whole (its file is then
    // removed): removes the files that would have belonged with its tables.
    virtual void removeNewProfileFiles() {}

    bool hasTable(const char* name);
    // Runs the step inside a savepoint, so that a table is never left without
    // the rows (or files) that belong with it.
    template <class Step>
    void runAtomically(Step&& step);
    void createTableIfMissing(const char* name, const char* createSql);

    // The low 32 bits of the last insert rowid.
    int lastInsertId() const;

private:
    std::string m_inMemoryBecause;
};

template <class Step>
void KVECoreDb::runAtomically(Step&& step)
{
    // A release the profile refuses is undone as a failed step is, so that
    // the connection holds no open transaction (and no lock) behind it.
    KVESavepoint savepoint(*m_db, "profile_step");
    step();
    savepoint.release();
}
