#pragma once

#include <map>
#include <memory>
#include <string>

#include "db/sqlite/CppSQLite3.h"

// Root of every database object of the game: one owned connection and the
// file path, plus the keys each kind of database file is opened with.
class KVEBaseDb {
public:
    // Length of every file key, in bytes.
    static constexpr int kKeyLength = 16;

    KVEBaseDb();
    virtual ~KVEBaseDb();
    KVEBaseDb(const KVEBaseDb&) = delete;
    KVEBaseDb& operator=(const KVEBaseDb&) = delete;

    // Derived classes finalize their statements first, then call this.
    virtual void closeDatabase();
    // Commits when a transaction is open; otherwise does nothing.
    void commitTransaction();

    // Each byte of text XORed with the low 8 bits of keyByte; same length.
    static std::string descrambleText(std::string text, int keyByte);

    // The keys, 16 bytes each, built at run time. Each may be replaced by a
    // setting (see KVEBaseDb.cpp); none of them is ever logged.
    static std::string saveDatabaseKey();  // game_<slot>.db
    static std::string dataDatabaseKey();  // data.db
    static std::string mapDatabaseKey();   // map_<id>.db
    static std::string coreDatabaseKey();  // core.db

    CppSQLite3DB* getDb() const { return m_db.get(); }
    const std::string& getDbPath() const { return m_dbPath; }

    // Adds one to the calls counted under an operation's qualified name
    // ("gamedb::readMapZone"). Kept for profiling; nothing decides by it.
    void countFunctionCall(std::string name) { ++m_functionCalls[std::move(name)]; }
    // The calls counted under the name; 0 when none.
    int functionCallCount(const std::string& name) const
    {
        const auto found = m_functionCalls.find(name);
        return found == m_functionCalls.end() ? 0 : found->second;
    }

protected:
    std::unique_ptr<CppSQLite3DB> m_db;
    std::string m_dbPath;

private:
    std::map<std::string, int> m_functionCalls;
};
