/*
 * Opens and closes the reader's database together with what hangs on it: the prepared statements
 * and two retained caches of JobConfig rows. An open runs the base's open first, because compiling
 * the statements and filling the caches both go through m_db. A close finalizes the statements
 * before the base closes, and leaves the caches for the next open or the destructor to release.
 * The start check compiles the same SQL constants through a bare base reader, so SQL that does not
 * fit the data raises there.
 */
#include "db/datadb/CCGDataDb.h"

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/ShipSummarySql.h"

namespace {

// With levels 1, 2 and 3 at xp 0, 100 and 300, an experience of 250 keeps levels 1 and 2, and the
// descending order picks 2.
constexpr const char* kCharacterLevelByXpSql =
    "SELECT * FROM CharacterLevel WHERE levelType = ? AND xp <= ? ORDER BY level DESC LIMIT 1;";
constexpr const char* kEffectsByIdsSql = "SELECT * FROM Effect WHERE _id IN (?, ?, ?, ?);";
constexpr const char* kEffectByIdSql = "SELECT * FROM Effect WHERE _id = ? LIMIT 1;";
constexpr const char* kShipTypeSummarySql = KVE_SHIP_SUMMARY_SELECT
    "FROM ShipDataCompartment INNER JOIN ShipComponent ON ShipDataCompartment.defaultComponent = ShipComponent._id "
    "WHERE ShipDataCompartment.shipId=?;";

}  // namespace

CCGDataDb::CCGDataDb() = default;

CCGDataDb::~CCGDataDb()
{
    setJobConfigs(nullptr);
    setGroup2JobConfigs(nullptr);
}

int CCGDataDb::dataVersion() { return kDataVersion; }

void CCGDataDb::openDatabase(bool force)
{
    CCGDataBaseDb::openDatabase(force);
    prepareStatements();
}

void CCGDataDb::checkAtStart(const std::string& shippedPath)
{
    // The reader's own open also fills its caches with rows made as objects
    // of the engine: the check compiles what the reader runs and reads no row.
    class StartCheck : public CCGDataBaseDb {
    public:
        int dataVersion() override { return kDataVersion; }
        void compile()
        {
            // The last text repeats the query of readJobConfigs, which has no shared constant: a
            // change there belongs here too.
            for (const char* sql : {kCharacterLevelByXpSql, kEffectsByIdsSql, kEffectByIdSql, kShipTypeSummarySql,
                                    "SELECT * FROM JobConfig;"}) {
                m_db->compileStatement(sql).finalize();
            }
        }
    };
    StartCheck data;
    data.setShippedFilePath(shippedPath);
    data.setCheckEveryPage(true);
    data.openDatabase(false);
    data.compile();
    data.closeDatabase();
}

void CCGDataDb::closeDatabase()
{
    stmtCharacterLevelByXp.finalize();
    stmtEffectsByIds.finalize();
    stmtEffectById.finalize();
    stmtShipTypeSummary.finalize();
    CCGDataBaseDb::closeDatabase();
}

void CCGDataDb::prepareStatements()
{
    stmtCharacterLevelByXp = m_db->compileStatement(kCharacterLevelByXpSql);
    stmtEffectsByIds = m_db->compileStatement(kEffectsByIdsSql);
    stmtEffectById = m_db->compileStatement(kEffectByIdSql);
    stmtShipTypeSummary = m_db->compileStatement(kShipTypeSummarySql);
    setJobConfigs(readJobConfigs());
    setGroup2JobConfigs(readJobConfigsByGroup(2));
}

void CCGDataDb::setJobConfigs(sg::SGDictionary* jobConfigs)
{
    if (jobConfigs == m_jobConfigs) {
        return;
    }
    // Retaining before releasing keeps alive a new value that only the old one was holding.
    if (jobConfigs != nullptr) {
        jobConfigs->retain();
    }
    if (m_jobConfigs != nullptr) {
        m_jobConfigs->release();
    }
    m_jobConfigs = jobConfigs;
}

void CCGDataDb::setGroup2JobConfigs(sg::SGArray* group2JobConfigs)
{
    if (group2JobConfigs == m_group2JobConfigs) {
        return;
    }
    if (group2JobConfigs != nullptr) {
        group2JobConfigs->retain();
    }
    if (m_group2JobConfigs != nullptr) {
        m_group2JobConfigs->release();
    }
    m_group2JobConfigs = group2JobConfigs;
}
