// The ship rows the game ships, as the generation of enemy ships reads them:
// the upgrades it offers for each default fitting, and the flight plans its
// pilots learn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DataDbFixtures.h"
#include "combat/KVEnemyOutfit.h"
#include "combat/KVEnemyShipGenerator.h"
#include "db/KVEBaseDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datagen/ShippedDatabaseBuilder.h"

namespace {

using namespace datadbtest;

class ShippedShipDataTest : public ShippedDataTest {
protected:
    int scalar(const std::string& sql) { return m_db.getDb()->execScalar(sql.c_str(), -99); }
};

// Every upgrade that the outfitting offers for a component some ship type
// fits by default is in the catalogue, so that generated enemies get the
// upgrades their level gives.
TEST_F(ShippedShipDataTest, EveryUpgradeOfADefaultFittingIsInTheCatalogue)
{
    int upgrades = 0;
    for (CppSQLite3Query q = m_db.getDb()->execQuery("SELECT DISTINCT defaultComponent FROM ShipDataCompartment;");
         !q.eof(); q.nextRow()) {
        const int standard = q.getIntField(0);
        for (int style : {0, 1, 2}) {
            for (const KVComponentAlternative& upgrade : componentAlternatives(standard, style)) {
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM ShipComponent WHERE _id = " +
                                 std::to_string(upgrade.componentId) + ";"),
                          1)
                    << "upgrade " << upgrade.componentId << " of " << standard << ", fitting style " << style;
                ++upgrades;
            }
        }
    }
    EXPECT_GT(upgrades, 0);
}

// A pilot is taught the flight plans of the craft it flies: each plan the
// generation hands a pilot is a talent of that pilot's job.
TEST_F(ShippedShipDataTest, ThePilotJobsTeachTheirFlightPlans)
{
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        int taught = 0;
        for (int plan : KVEnemyShipGenerator::pilotTalents(kind)) {
            taught += scalar("SELECT COUNT(*) FROM Talent WHERE talentType = " + std::to_string(plan) +
                             " AND jobType = " + std::to_string(KVEnemyShipGenerator::pilotJob(kind)) + ";");
        }
        EXPECT_GT(taught, 0);
    }
}

}  // namespace
