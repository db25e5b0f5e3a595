/*
 * Checks the rows that starting a game writes: ships with their deck compartments, and the
 * configuration that belongs to a game record. Each test starts from static data holding two deck
 * plans and a newly opened game database. Creating a ship copies the default components of its
 * type's plan into compartment rows. A configuration is stored under the id of its game record, so
 * the record must be inserted first, and the joined read finds a game only when both rows are
 * there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVEGameConfigModel.h"
#include "models/profile/KVEGameDataModel.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;

namespace {

// Deck plans of the static data: type 7 has four compartments, listed out of
// _id order with a locked bridge and engine; type 8 has one.
const char* kDeckPlans =
    "INSERT INTO ShipDataCompartment (_id, shipId, tmxId, size, componentType, defaultComponent, typeLocked) VALUES "
    "(40, 7, 11, 1, 1, 101, 1), (41, 8, 21, 2, 2, 201, 0), (42, 7, 12, 2, 2, 102, 0),"
    "(43, 7, 13, 1, 3, 103, 1), (44, 7, 14, 3, 4, 104, NULL);";

// Writes the deck plans into the save folder before the game database is opened, and closes that
// database again before the base class tears down.
class NewGameRowsTest : public SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        makeDataDb(m_folder, kDeckPlans);
        db.openGameDatabase(1, 3);
    }

    void TearDown() override
    {
        db.closeDatabase();
        SaveFolderTest::TearDown();
    }

    // Reads a whole result as rows of ints. A NULL becomes -99, so it cannot pass for an expected
    // 0, and a query without rows gives an empty list.
    std::vector<std::vector<int>> intRows(const std::string& sql)
    {
        std::vector<std::vector<int>> rows;
        CppSQLite3Query q = db.getDb()->execQuery(sql.c_str());
        for (; !q.eof(); q.nextRow()) {
            std::vector<int> row;
            for (int i = 0; i < q.numFields(); ++i) {
                row.push_back(q.getIntField(i, -99));
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Returns the new record's id, which is the id its configuration has to carry.
    int insertRecord(const std::string& title, int money)
    {
        KVEGameDataModel* record = KVEGameDataModel::create();
        record->setGameTitle(title);
        record->setMoney(money);
        return db.insertGameData(record);
    }

    // The id is that of the game record, not one of the configuration's own. The extra values
    // include 0 and -4, which must come back as they are and not be mistaken for the -1 that
    // stands for NULL.
    KVEGameConfigModel* config(int id, int baseDeathChance, double hostileIndex)
    {
        KVEGameConfigModel* c = KVEGameConfigModel::create();
        c->setId(id);
        c->setBaseDeathChance(baseDeathChance);
        c->setDefeatMode(2);
        c->setHostileIndex(hostileIndex);
        c->setCombatScale(1.25);
        c->setCrewCombatScale(0.5);
        c->setEventCode(9);
        c->setExt1(-4);
        c->setExt2(0);
        c->setExt3(77);
        return c;
    }

    CCGGameDb db;
};

TEST_F(NewGameRowsTest, NewShipGetsOneUndamagedCompartmentPerDeckPlaceInPlanOrder)
{
    // The apostrophe in the name tests that it reaches the row intact.
    const int id = gamedb::createShipDatabase(db, 7, 4, 5, "Kestrel's Pride");
    ASSERT_GT(id, 0);

    CppSQLite3Query ship = db.getDb()->execQuery(
        ("SELECT displayName, shipTypeId, tileX, tileY, destTileX, destTileY, hull, fuel, shipPlayerId, facingDir, "
         "hullMax, fuelMax, active, mapZoneId, shipSkinId, readyTurn, factionId FROM GameShip WHERE _id = " +
         std::to_string(id))
            .c_str());
    ASSERT_FALSE(ship.eof());
    EXPECT_STREQ(ship.getStringField("displayName"), "Kestrel's Pride");
    // A new ship starts without a destination or an owner, both -1, and with hull and fuel at
    // 100000 while their maximum columns are 0.
    const std::vector<std::pair<const char*, int>> expected = {
        {"shipTypeId", 7}, {"tileX", 4},         {"tileY", 5},          {"destTileX", -1}, {"destTileY", -1},
        {"hull", 100000},  {"fuel", 100000},     {"shipPlayerId", -1},  {"facingDir", 0},  {"hullMax", 0},
        {"fuelMax", 0},    {"active", 0},        {"mapZoneId", 0},      {"shipSkinId", 0}, {"readyTurn", 0},
        {"factionId", 0},
    };
    for (const auto& [column, value] : expected) {
        EXPECT_EQ(ship.getIntField(column, -99), value) << column;
    }
    ship.finalize();

    // One row per place of the plan, in the plan's order, holding the default
    // component undamaged. typeLocked is written 0 whatever the plan says: the
    // lock of a built ship's compartment is its own from then on.
    const std::vector<std::vector<int>> compartments = {
        {id, 11, 101, 0, 0}, {id, 12, 102, 0, 0}, {id, 13, 103, 0, 0}, {id, 14, 104, 0, 0}};
    // Type 7's places have the ids 40, 42, 43 and 44, with one of type 8 between them. Four rows
    // in this order show that the plan was filtered by type and followed by _id.
    EXPECT_EQ(intRows("SELECT gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked "
                      "FROM ShipDeckCompartment ORDER BY _id;"),
              compartments);
}

TEST_F(NewGameRowsTest, EachShipGetsItsOwnCompartmentsAndAnUnknownTypeNone)
{
    struct Case {
        int shipTypeId;
        int tileX;
        int tileY;
        std::vector<std::vector<int>> places;  // tmxObjectId, shipComponentId
    };
    // Type 99 has no plan. The ship row is written all the same, with its tile, and only the
    // compartments are missing.
    const Case cases[] = {
        {8, -1, -1, {{21, 201}}},  // bought at a starport: not on the map
        {7, 2, 3, {{11, 101}, {12, 102}, {13, 103}, {14, 104}}},
        {99, 0, 0, {}},
    };
    std::vector<int> ids;
    for (const Case& c : cases) {
        const int id =
            gamedb::createShipDatabase(db, c.shipTypeId, c.tileX, c.tileY, "Ship " + std::to_string(c.shipTypeId));
        ids.push_back(id);
        EXPECT_EQ(intRows("SELECT tmxObjectId, shipComponentId FROM ShipDeckCompartment WHERE gameShipId = " +
                          std::to_string(id) + " ORDER BY _id;"),
                  c.places)
            << "type " << c.shipTypeId;
        EXPECT_EQ(intRows("SELECT tileX, tileY FROM GameShip WHERE _id = " + std::to_string(id) + ";"),
                  (std::vector<std::vector<int>>{{c.tileX, c.tileY}}));
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    // One compartment for type 8, four for type 7 and none for type 99; a ship that also picked up
    // another's places would raise the total.
    EXPECT_EQ(db.getDb()->execScalar("SELECT COUNT(*) FROM ShipDeckCompartment;"), 5);
}

// The insert gives back the record's id, and the joined read then fills one model from both
// tables: title and money from the record, the rules from the configuration.
TEST_F(NewGameRowsTest, ConfigurationReadsBackJoinedWithItsGameRecord)
{
    const int recordId = insertRecord("Long Haul", 2500);
    ASSERT_EQ(gamedb::insertGameConfig(db, config(recordId, 15, 0.75)), recordId);

    KV2GameDataModel* game = gamedb::readGameDataModel2(db, recordId);
    EXPECT_EQ(game->getId(), recordId);
    EXPECT_EQ(game->getGameTitle(), "Long Haul");
    EXPECT_EQ(game->getMoney(), 2500);
    EXPECT_EQ(game->getBaseDeathChance(), 15);
    EXPECT_EQ(game->getDefeatMode(), 2);
    EXPECT_DOUBLE_EQ(game->getHostileIndex(), 0.75);
    EXPECT_DOUBLE_EQ(game->getCombatScale(), 1.25);
    EXPECT_DOUBLE_EQ(game->getCrewCombatScale(), 0.5);
    EXPECT_EQ(game->getEventCode(), 9);
    EXPECT_EQ(game->getExt1(), -4);
    EXPECT_EQ(game->getExt2(), 0);
    EXPECT_EQ(game->getExt3(), 77);

    // NULLs read as -1 and -1.0; the record's own columns as well.
    sgtest::ownSql(*db.getDb(),
                   "UPDATE GameConfig SET hostileIndex = NULL, ext3 = NULL;"
                   "UPDATE GameData SET turn = NULL, goldScale = NULL, gameTitle = NULL;");
    // The rows are read anew because the first model still holds the old values. A NULL title
    // becomes an empty string, not -1.
    game = gamedb::readGameDataModel2(db, recordId);
    EXPECT_DOUBLE_EQ(game->getHostileIndex(), -1.0);
    EXPECT_EQ(game->getExt3(), -1);
    EXPECT_EQ(game->getTurn(), -1);
    EXPECT_DOUBLE_EQ(game->getGoldScale(), -1.0);
    EXPECT_EQ(game->getGameTitle(), "");
}

// The join needs both rows. A record that exists but has no configuration reads just like a
// missing one: its money of 10 must not show through, and a caller sees only the id of -1.
TEST_F(NewGameRowsTest, RecordWithoutConfigurationOrNoRecordReadsIdMinusOne)
{
    const int recordId = insertRecord("Unconfigured", 10);
    for (int id : {recordId, recordId + 1, -1}) {
        KV2GameDataModel* game = gamedb::readGameDataModel2(db, id);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getId(), -1) << id;
        EXPECT_EQ(game->getGameTitle(), "") << id;
        EXPECT_EQ(game->getMoney(), 0) << id;
    }
}

TEST_F(NewGameRowsTest, ConfigurationPairsWithItsRecordAfterAnEarlierInsertFailed)
{
    // The first game's configuration fails to go in (say, the disk filled);
    // the game is started again with a second record.
    const int firstRecord = insertRecord("First try", 1);
    // The trigger makes the next configuration insert fail, which leaves a game record with no
    // configuration, the state the second attempt has to cope with.
    sgtest::ownSql(*db.getDb(),
                   "CREATE TEMP TRIGGER refuseConfig BEFORE INSERT ON GameConfig "
                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    EXPECT_THROW(gamedb::insertGameConfig(db, config(firstRecord, 5, 0.1)), CppSQLite3Exception);
    sgtest::ownSql(*db.getDb(), "DROP TRIGGER refuseConfig;");

    const int secondRecord = insertRecord("Second try", 2);
    // The test proves nothing unless the two records have different ids, so it stops here if they
    // do not.
    ASSERT_NE(secondRecord, firstRecord);
    EXPECT_EQ(gamedb::insertGameConfig(db, config(secondRecord, 30, 0.9)), secondRecord);

    // Numbered by its own table the configuration would have become row 1
    // and dressed the abandoned first record in the second game's rules.
    KV2GameDataModel* second = gamedb::readGameDataModel2(db, secondRecord);
    EXPECT_EQ(second->getId(), secondRecord);
    EXPECT_EQ(second->getGameTitle(), "Second try");
    EXPECT_EQ(second->getBaseDeathChance(), 30);
    // The abandoned record still has no configuration and goes on reading as no game.
    EXPECT_EQ(gamedb::readGameDataModel2(db, firstRecord)->getId(), -1);
}

// An id of 0 or below names no record and is refused with an exception. So is a second
// configuration for a game that has one, and the first one's 15 stays in place of the 99 offered.
TEST_F(NewGameRowsTest, ConfigurationWithoutARecordIdOrForAConfiguredGameIsRefused)
{
    const int recordId = insertRecord("Configured", 1);
    gamedb::insertGameConfig(db, config(recordId, 15, 0.5));

    for (int id : {0, -1}) {
        EXPECT_THROW(gamedb::insertGameConfig(db, config(id, 99, 9.0)), CppSQLite3Exception) << id;
    }
    // A second configuration for the same game would replace nothing: it is refused.
    EXPECT_THROW(gamedb::insertGameConfig(db, config(recordId, 99, 9.0)), CppSQLite3Exception);

    EXPECT_EQ(db.getDb()->execScalar("SELECT COUNT(*) FROM GameConfig;"), 1);
    EXPECT_EQ(gamedb::readGameDataModel2(db, recordId)->getBaseDeathChance(), 15);
}

}  // namespace
