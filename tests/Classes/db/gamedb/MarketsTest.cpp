/*
 * Stores zone markets, reads them back and checks that each value survives in its own column. Most
 * tests build a market with a distinct number per resource, insert it, and then compare the model
 * that the read returns, sometimes looking at the table with plain SQL as well. Updates and reads
 * find a market by its zone, while deletes go by row id, by zone or by age. The last two tests
 * cover rows whose newer columns are NULL, one of them in a save that is upgraded on opening.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "db/gamedb/Markets.h"
#include "models/world/KVEGameZoneEconModel.h"

using namespace gamedbtest;

namespace {

class MarketsTest : public OpenSaveTest {
protected:
    // Reads the first column of the first row. -99.0 means no row and -77.0 means NULL, both
    // distinct from the -1.0 that the market read gives for NULL, so a test can tell a stored -1.0
    // from an empty column.
    double real(const std::string& sql)
    {
        CppSQLite3Query row = db.getDb()->execQuery(sql.c_str());
        return row.eof() ? -99.0 : row.getFloatField(0, -77.0);
    }

    // A market of the zone whose value of resource id is id + 0.25, with
    // RareRes12 (no resource's) at 99.5.
    KVEGameZoneEconModel* numberedMarket(int zoneId, int turn)
    {
        KVEGameZoneEconModel* econ = KVEGameZoneEconModel::create();
        econ->setMapZoneId(zoneId);
        econ->setCreated_turn(turn);
        // No two resources share a value, so swapped columns show up: id 33 holds 33.25. Quarters
        // are exact in binary and fit in six decimals, so storing them loses nothing.
        for (int id = 1; id <= 61; ++id) {
            econ->setResourceValue(id, id + 0.25);
        }
        econ->setRareRes12(99.5);
        return econ;
    }
};

TEST_F(MarketsTest, EveryResourceLandsInItsOwnColumnAndReadsBack)
{
    // The returned id is that of the new row; the column queries below select by it.
    const int id = gamedb::insertGameZoneEcon(db, numberedMarket(7, 40));
    EXPECT_GT(id, 0);

    struct Case {
        int resourceId;
        const char* column;
    };
    // created_turn stands between RareRes9 and RareRes10 in the row.
    const Case cases[] = {{1, "Biowaste"},       {11, "OreScare"},  {33, "WaterFuel"}, {50, "SpiceExtractors"},
                          {51, "RareRes1"},      {59, "RareRes9"},  {60, "RareRes10"}, {61, "RareRes11"}};
    // The columns are read by name with plain SQL, because an insert and a read that shared the
    // same wrong order would cancel out in a round trip.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_DOUBLE_EQ(real(std::string("SELECT ") + c.column + " FROM GameZoneEcon WHERE _id = " +
                              std::to_string(id) + ";"),
                         c.resourceId + 0.25);
    }
    EXPECT_DOUBLE_EQ(real("SELECT RareRes12 FROM GameZoneEcon;"), 99.5);
    EXPECT_EQ(scalar("SELECT created_turn FROM GameZoneEcon;"), 40);
    EXPECT_EQ(scalar("SELECT mapZoneId FROM GameZoneEcon;"), 7);

    KVEGameZoneEconModel* read = gamedb::readGameZoneEcon(db, 7);
    EXPECT_EQ(read->getId(), id);
    EXPECT_EQ(read->getMapZoneId(), 7);
    EXPECT_EQ(read->getCreated_turn(), 40);
    for (int resource = 1; resource <= 61; ++resource) {
        EXPECT_DOUBLE_EQ(read->getResourceValue(resource), resource + 0.25) << "resource " << resource;
    }
    EXPECT_DOUBLE_EQ(read->getRareRes12(), 99.5);
    // Id 62 is past the last resource and gives 0.0; it does not reach RareRes12, which holds 99.5
    // here.
    EXPECT_EQ(read->getResourceValue(62), 0.0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertGameZoneEcon"), 1);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameZoneEcon"), 1);
}

TEST_F(MarketsTest, ZoneWithoutMarketReadsFreshModel)
{
    // A missing market has id -1 and zeros elsewhere. Even the zone stays 0 instead of the 3 that
    // was asked for, so callers must look at the id.
    KVEGameZoneEconModel* none = gamedb::readGameZoneEcon(db, 3);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getMapZoneId(), 0);
    EXPECT_EQ(none->getCreated_turn(), 0);
    EXPECT_EQ(none->getResourceValue(5), 0.0);
}

// A market keeps six decimals of every value, on insert and on update alike.
TEST_F(MarketsTest, ValuesAreStoredWithSixDecimals)
{
    KVEGameZoneEconModel* econ = numberedMarket(4, 1);
    // Values are rounded, not cut off: 0.1234567 becomes 0.123457, while 2.0000004 becomes 2.0.
    // The negative value and the rare goods follow the same rule.
    econ->setResourceValue(2, 0.1234567);
    econ->setResourceValue(3, -0.1);
    econ->setResourceValue(60, 1.0 / 3.0);
    econ->setRareRes12(2.0000004);
    gamedb::insertGameZoneEcon(db, econ);
    KVEGameZoneEconModel* read = gamedb::readGameZoneEcon(db, 4);
    EXPECT_EQ(read->getResourceValue(2), 0.123457);
    EXPECT_EQ(read->getResourceValue(3), -0.1);
    EXPECT_EQ(read->getResourceValue(60), 0.333333);
    EXPECT_EQ(read->getRareRes12(), 2.0);
    // The update path is checked separately: 7.0000019 rounds up to 7.000002.
    read->setResourceValue(4, 7.0000019);
    gamedb::updateGameZoneEcon(db, read);
    EXPECT_EQ(gamedb::readGameZoneEcon(db, 4)->getResourceValue(4), 7.000002);
}

TEST_F(MarketsTest, TradeWritesEveryValueBackButNeverTheAge)
{
    // Two zones start with equal values, so an update that reached beyond its own zone would
    // change zone 8 as well.
    gamedb::insertGameZoneEcon(db, numberedMarket(7, 40));
    gamedb::insertGameZoneEcon(db, numberedMarket(8, 40));

    KVEGameZoneEconModel* market = gamedb::readGameZoneEcon(db, 7);
    market->addResourceValue(1, -1.25);  // bought down to 0
    market->addResourceValue(60, 2.0);   // a rare good sold
    // A negative value is stored as it is, not raised to 0.
    market->setResourceValue(61, -3.5);
    market->setRareRes12(0.0);
    market->setCreated_turn(500);  // in memory only
    EXPECT_EQ(gamedb::updateGameZoneEcon(db, market), 1);

    KVEGameZoneEconModel* read = gamedb::readGameZoneEcon(db, 7);
    EXPECT_EQ(read->getResourceValue(1), 0.0);
    // 60.25 from the numbered market plus the 2.0 added above.
    EXPECT_EQ(read->getResourceValue(60), 62.25);
    EXPECT_EQ(read->getResourceValue(61), -3.5);
    EXPECT_EQ(read->getRareRes12(), 0.0);
    EXPECT_EQ(read->getResourceValue(2), 2.25);
    // The row keeps turn 40 although the model said 500, so a trade cannot make a market look
    // younger to the purge.
    EXPECT_EQ(read->getCreated_turn(), 40);
    EXPECT_EQ(gamedb::readGameZoneEcon(db, 8)->getResourceValue(1), 1.25) << "another zone's market is untouched";

    // A zone that somehow holds two rows has both written.
    gamedb::insertGameZoneEcon(db, numberedMarket(7, 45));
    // The result counts rows. The update matches the zone and not the row id, so one model writes
    // both rows of zone 7; zone 9 has no row, and the update does not create one.
    EXPECT_EQ(gamedb::updateGameZoneEcon(db, read), 2);
    EXPECT_EQ(gamedb::updateGameZoneEcon(db, numberedMarket(9, 1)), 0);
}

TEST_F(MarketsTest, PurgeByAgeAndDeletes)
{
    // The turns lie on both sides of the limit used below: with 300 the market of turn 299 goes
    // and that of turn 300 stays. Zone 3 gets two rows to separate deleting by id from deleting by
    // zone.
    const int old = gamedb::insertGameZoneEcon(db, numberedMarket(1, 299));
    gamedb::insertGameZoneEcon(db, numberedMarket(2, 300));
    const int third = gamedb::insertGameZoneEcon(db, numberedMarket(3, 450));
    gamedb::insertGameZoneEcon(db, numberedMarket(3, 460));

    EXPECT_EQ(gamedb::purgeGameZoneEcon(db, 300), 1) << "made before turn 300";
    EXPECT_EQ(gamedb::readGameZoneEcon(db, 1)->getId(), -1);
    EXPECT_NE(gamedb::readGameZoneEcon(db, 2)->getId(), -1);
    EXPECT_EQ(gamedb::purgeGameZoneEcon(db, 300), 0);
    // The purge already removed this row, so deleting it by id changes nothing and returns 0.
    EXPECT_EQ(gamedb::deleteGameZoneEcon(db, old), 0);

    EXPECT_EQ(gamedb::deleteGameZoneEcon(db, third), 1);
    // Deleting by id took only the row of turn 450; the other row of the zone is still found.
    EXPECT_EQ(gamedb::readGameZoneEcon(db, 3)->getCreated_turn(), 460);
    EXPECT_EQ(gamedb::deleteGameZoneEconByMapZone(db, 3), 1);
    EXPECT_EQ(gamedb::deleteGameZoneEconByMapZone(db, 3), 0);
    // Only the market of zone 2 is left.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameZoneEcon;"), 1);
}

// A market the save held before the three newer goods existed: their NULL
// reads as every column's NULL does, -1.0, and the next trade writes it.
TEST_F(MarketsTest, MissingNewerGoodsReadMinusOneAndAreWrittenBack)
{
    // RareRes9 is NULL too, which shows that an older column reads the same way as the newer ones.
    exec("INSERT INTO GameZoneEcon (mapZoneId, Biowaste, RareRes9, RareRes10, RareRes11, RareRes12, created_turn) "
         "VALUES (6, 2.5, NULL, NULL, NULL, NULL, 12);");
    KVEGameZoneEconModel* read = gamedb::readGameZoneEcon(db, 6);
    EXPECT_EQ(read->getResourceValue(1), 2.5);
    EXPECT_EQ(read->getResourceValue(59), -1.0);
    EXPECT_EQ(read->getResourceValue(60), -1.0);
    EXPECT_EQ(read->getResourceValue(61), -1.0);
    EXPECT_EQ(read->getRareRes12(), -1.0);
    gamedb::updateGameZoneEcon(db, read);
    // A column still NULL would come back from real() as -77.0, so -1.0 proves that the update
    // wrote it.
    EXPECT_EQ(real("SELECT RareRes10 FROM GameZoneEcon;"), -1.0);
    EXPECT_EQ(real("SELECT RareRes12 FROM GameZoneEcon;"), -1.0);
}

class MarketUpgradeTest : public SaveFolderTest {};

// The upgrade only adds the newer goods' columns: a market made before it
// holds nothing there, reads -1.0 for them and writes that back.
TEST_F(MarketUpgradeTest, UpgradeLeavesOlderMarketsWithoutValuesForTheNewerGoods)
{
    // The market is inserted by the script of the older schema, so it exists before the upgrade
    // and sets nothing but its zone, Biowaste and turn.
    makeSave(m_folder, 2,
             olderVersionScript(shippedSchemaScript(), 1) +
                 "INSERT INTO GameZoneEcon (mapZoneId, Biowaste, created_turn) VALUES (5, 1.5, 10);",
             1, 3);
    CCGGameDb db;
    db.openGameDatabase(2, 3);
    // The query names the new columns, so it can run only once opening the save has added them;
    // the count of 1 then shows that they are empty.
    EXPECT_EQ(db.getDb()->execScalar("SELECT COUNT(*) FROM GameZoneEcon WHERE RareRes10 IS NULL AND RareRes11 IS "
                                     "NULL AND RareRes12 IS NULL;"),
              1);
    KVEGameZoneEconModel* read = gamedb::readGameZoneEcon(db, 5);
    EXPECT_EQ(read->getResourceValue(1), 1.5);
    EXPECT_EQ(read->getResourceValue(60), -1.0);
    EXPECT_EQ(read->getResourceValue(61), -1.0);
    gamedb::updateGameZoneEcon(db, read);
    // In SQL a comparison with NULL is never true, so this row is counted only if all three
    // columns now hold a real -1.0.
    EXPECT_EQ(db.getDb()->execScalar("SELECT COUNT(*) FROM GameZoneEcon WHERE RareRes10 = -1.0 AND RareRes11 = "
                                     "-1.0 AND RareRes12 = -1.0;"),
              1);
    db.closeDatabase();
}

}  // namespace
