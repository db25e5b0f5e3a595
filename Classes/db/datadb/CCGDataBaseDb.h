#pragma once

#include <string>

#include "db/KVEBaseDb.h"
#include "db/sqlite/CppSQLite3Statement.h"

namespace sg {
class SGArray;
}
class KVEBlock2Model;
class KVEBlockGroupModel;
class KVERegionModel;

// The static data database: data.db in the writable folder, a private copy of
// the shipped data.mp3, encrypted under the data key. The game never writes
// it; an open replaces it whole with the shipped copy whenever its stored
// user_version differs from dataVersion() (or when forced); the start's open
// also replaces a copy whose application_id is not the fingerprint of the
// shipped bytes (a copy of another build's data).
//
// Readers run only while the object is open. Every database failure raises
// CppSQLite3Exception.
class CCGDataBaseDb : public KVEBaseDb {
public:
    CCGDataBaseDb();
    ~CCGDataBaseDb() override;

    // Finalizes the two statements, then closes; harmless when not open.
    void closeDatabase() override;
    // Opens data.db, refreshing it from the shipped file first when force is
    // true or its version differs (a damaged or foreign data.db counts as
    // differing); then prepares the statements.
    virtual void openDatabase(bool force);
    // The start's check of data.db: a file whose pages do not all read, or
    // fail their check, is replaced by the shipped copy as a stale one is,
    // before anything reads it. The open without it reads only the header
    // and the schema. Set before openDatabase.
    void setCheckEveryPage(bool check) { m_checkEveryPage = check; }
    // The data version the program expects in data.db.
    virtual int dataVersion() = 0;
    // The fingerprint of the shipped data.mp3 that a current data.db carries
    // as its application_id; 0 when the shipped file cannot be read.
    static int shippedFingerprint();
    // Where the shipped data.mp3 is found, asked of the file utilities (on
    // the thread that uses them).
    static std::string shippedFilePath();
    // The shipped file as shippedFilePath() found it, for an open on another
    // thread: the open then asks the file utilities for nothing but the
    // writable folder. Unset, the open finds it itself. Set before
    // openDatabase.
    void setShippedFilePath(std::string path) { m_shippedPath = std::move(path); }

    // Full path of data.db in the writable folder.
    static std::string dataDatabasePath();

    // ---- Story blocks --------------------------------------------------------
    // The Block2 row of the id; _id -1 when there is none. In a block every
    // integer but _id reads NULL as 0.
    KVEBlock2Model* readBlock2(int id);
    // The Block2 rows whose eventType equals the text (compared exactly), in
    // the order SQLite gives them; empty when none.
    sg::SGArray* readBlock2sByEventType(std::string eventType);
    // The BlockGroup row of the id; _id -1 when there is none.
    KVEBlockGroupModel* readBlockGroup(int id);

    // ---- Regions ---------------------------------------------------------------
    // These three read a NULL minLevel, maxLevel, respawn, respawnDice or
    // restorePurge as 0, every other NULL integer as -1 and a NULL text as "".
    // The Region row of the id; with no row, the model as created (_id 0).
    KVERegionModel* readRegion(int id);
    // The regions with _id up to 46, in productId order.
    sg::SGArray* readRegionsUpTo46();
    // Every region, in productId order.
    sg::SGArray* readRegions();

protected:
    void prepareStatements();

    // Replaces data.db with the shipped data.mp3, stamped with dataVersion()
    // and the shipped file's fingerprint:
    // the copy is written beside it, checked under the key, stamped, then
    // renamed into place, so data.db is never left partial or falsely stamped.
    void refreshFromShippedFile(const std::string& path);

    CppSQLite3Statement m_stmtBlock2ById;
    CppSQLite3Statement m_stmtRegionById;
    bool m_checkEveryPage = false;

private:
    std::string shippedPath() const { return m_shippedPath.empty() ? shippedFilePath() : m_shippedPath; }

    std::string m_shippedPath;
};
