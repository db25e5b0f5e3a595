#include "db/datadb/CCGDataDb.h"

#include "base/SGArray.h"
#include "base/SGDictionary.h"

namespace {

constexpr const char* kCharacterLevelByXpSql =
    "SELECT * FROM CharacterLevel WHERE levelType = ? AND xp <= ? ORDER BY level DESC LIMIT 1;";
constexpr const char* kEffectsByIdsSql = "SELECT * FROM Effect WHERE _id IN (?, ?, ?, ?);";
constexpr const char* kShipTypeSummarySql =
    "SELECT SUM(skPilot) as skPilot, SUM(skShipOps) as skShipOps, SUM(skGunnery) as skGunnery, SUM(skElectronics) "
    "as skElectronics, SUM(skNavigation) as skNavigation, SUM(skExplorer) as skExplorer, SUM(holdsCargo) as "
    "holdsCargo, SUM(holdsCrew) as holdsCrew, SUM(holdsOfficer) as holdsOfficer, SUM(jumpCost) as jumpCost, "
    "SUM(armorBonus) as armorBonus, SUM(fuelBonus) as fuelBonus, SUM(holdsGuest) as holdsGuest, SUM(holdsPrisoner) "
    "as holdsPrisoner, SUM(holdsCraft) as holdsCraft, SUM(medicalRating) as medicalRating, SUM(deflectionBonus) as "
    "deflectionBonus, SUM(mass) as mass, MAX(shipEngineId) as shipEngineId, MAX(driveMass) as driveMass, "
    "SUM(installValue) as installValue, SUM(installTime) as installTime, SUM(signature) as signature FROM "
    "ShipDataCompartment INNER JOIN ShipComponent ON ShipDataCompartment.defaultComponent = ShipComponent._id WHERE "
    "ShipDataCompartment.shipId=?;";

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

void CCGDataDb::closeDatabase()
{
    stmtCharacterLevelByXp.finalize();
    stmtEffectsByIds.finalize();
    stmtShipTypeSummary.finalize();
    CCGDataBaseDb::closeDatabase();
}

void CCGDataDb::prepareStatements()
{
    stmtCharacterLevelByXp = m_db->compileStatement(kCharacterLevelByXpSql);
    stmtEffectsByIds = m_db->compileStatement(kEffectsByIdsSql);
    stmtShipTypeSummary = m_db->compileStatement(kShipTypeSummarySql);
    setJobConfigs(readJobConfigs());
    setGroup2JobConfigs(readJobConfigsByGroup(2));
}

void CCGDataDb::setJobConfigs(sg::SGDictionary* jobConfigs)
{
    if (jobConfigs == m_jobConfigs) {
        return;
    }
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
