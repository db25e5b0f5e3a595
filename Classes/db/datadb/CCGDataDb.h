#pragma once

#include <string>

#include "db/datadb/CCGDataBaseDb.h"
#include "db/sqlite/CppSQLite3Statement.h"

namespace sg {
class SGArray;
class SGDictionary;
}
class KVEJobConfigModel;

// The reader of the static data: one per screen that needs it, opened with
// force false. Adds to the base the expected data version, three statements
// that callers repeat many times in a row, and two caches of JobConfig
// (every row by _id, and the rows of group 2 in display order) from which
// the JobConfig look-ups answer without touching the database.
//
// Each open prepares the statements anew and replaces both caches; a close
// finalizes the statements and keeps the caches, which go on answering.
class CCGDataDb : public CCGDataBaseDb {
public:
    // The user_version that data.db must carry.
    static constexpr int kDataVersion = 4218552;

    CCGDataDb();
    ~CCGDataDb() override;

    // Finalizes this object's statements, then the base's, then closes.
    void closeDatabase() override;
    void openDatabase(bool force) override;
    int dataVersion() override;

    virtual sg::SGDictionary* getJobConfigs() const { return m_jobConfigs; }
    // Retaining store: retains the new value, releases the old one.
    virtual void setJobConfigs(sg::SGDictionary* jobConfigs);
    virtual sg::SGArray* getGroup2JobConfigs() const { return m_group2JobConfigs; }
    virtual void setGroup2JobConfigs(sg::SGArray* group2JobConfigs);

    // ---- JobConfig look-ups (answered from the caches) -----------------------
    // True when any of the three ids has a row whose option1 is 2, 3 or 4.
    bool hasJobConfigOption1InRange(int id1, int id2, int id3);
    // True when any of the three ids has a row whose option1 is 1, 3 or 4.
    bool hasJobConfigOption1In134(int id1, int id2, int id3);
    // name, or name2 when asked for, set and the row is not of group 2;
    // "ERROR" when the id has no row.
    std::string readJobConfigName(int id, bool alternative);
    // The cached row itself (the caller does not own it), or a new row with
    // _id -1 when the id has none.
    KVEJobConfigModel* readJobConfigAt(int id);
    // desc; "No description" when the id has no row.
    std::string readJobConfigDescription(int id);
    // pngPath; "icon_job_question.png" when the id has no row.
    std::string readJobConfigIcon(int id);
    // option3 of the group-2 row of the id; the id itself when there is none.
    int readJobConfigGroup2Option3(int id);

    // ---- JobConfig readers (one query each) ----------------------------------
    // The row of the id. No row: _id -1, name "UNKNOWN", pngPath
    // "icon_job_question.png"; a NULL pngPath also reads as that icon.
    KVEJobConfigModel* readJobConfig(int id);
    // The rows of the group in ascending option6; empty when none.
    sg::SGArray* readJobConfigsByGroup(int groupId);
    // Every row keyed by _id (a later row with an equal key replaces one).
    sg::SGDictionary* readJobConfigs();

protected:
    void prepareStatements();

    // "SELECT * FROM CharacterLevel WHERE levelType = ? AND xp <= ? ..."
    CppSQLite3Statement stmtCharacterLevelByXp;
    // "SELECT * FROM Effect WHERE _id IN (?, ?, ?, ?);"
    CppSQLite3Statement stmtEffectsByIds;
    // The default fitting of a ship type summed over its compartments.
    CppSQLite3Statement stmtShipTypeSummary;

private:
    // The cached row of the id, or null.
    KVEJobConfigModel* cachedJobConfig(int id) const;

    sg::SGDictionary* m_jobConfigs = nullptr;
    sg::SGArray* m_group2JobConfigs = nullptr;
};
