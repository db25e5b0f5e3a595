#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "db/datadb/CCGDataDb.h"
#include "rules/KVResources.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "rules/KVFactionTexts.h"
#include "support/SGFileUtils.h"

// The files the build ships, used together as a new career uses them: the
// static data copied into place, a galaxy made from a generator template and a
// save made from the schema script with both attached, which compiles every
// cached statement at its open.
namespace {

class ShippedDatabasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writable = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
        for (const char* name : {"data.db", "map_7.db", "map_8.db", "game_1.db", "game_2.db"}) {
            std::filesystem::remove(writable + name);
            std::filesystem::remove(writable + name + std::string("-journal"));
        }
    }

    std::string writable;
};

TEST_F(ShippedDatabasesTest, NewCareerOpensOnTheShippedDataTemplatesAndScript)
{
    struct Case {
        int mapId;
        int templateVersion;
        int slot;
    };
    const Case cases[] = {{7, 1, 1}, {8, 2, 2}};

    CCGDataDb data;
    ASSERT_NO_THROW(data.openDatabase(false)) << "data.mp3 copies into place and opens under its key";
    data.closeDatabase();

    for (const Case& c : cases) {
        SCOPED_TRACE("template version " + std::to_string(c.templateVersion));
        CCGMapDb map;
        ASSERT_NO_THROW(map.openDatabase(c.mapId, c.templateVersion));
        EXPECT_TRUE(map.statementsPrepared()) << "the map's statements compile against the shipped data";
        map.closeDatabase();

        CCGGameDb game;
        try {
            game.openGameDatabase(c.slot, c.mapId);
        } catch (const CppSQLite3Exception& e) {
            FAIL() << "the save did not open: " << e.errorMessage();
        }
        // A new save's map id is written by the new-game flow; the open itself
        // attached the galaxy and the static data behind it.
        EXPECT_GT(game.getDb()->execScalar("SELECT count(*) FROM map.MapFaction;"), 0);
        EXPECT_GT(game.getDb()->execScalar("SELECT count(*) FROM data.Region;"), 0);
        game.closeDatabase();
    }
}

// Every faction of both galaxy templates carries the name its texts give it,
// so that a list naming a faction describes that faction and no other.
TEST_F(ShippedDatabasesTest, GalaxyFactionsAreNamedAsTheirTextsName)
{
    // The galaxy opens beside the static data, copied into place first.
    CCGDataDb data;
    ASSERT_NO_THROW(data.openDatabase(false));
    data.closeDatabase();
    for (const auto& [mapId, templateVersion] : {std::pair<int, int>{7, 1}, std::pair<int, int>{8, 2}}) {
        SCOPED_TRACE("template version " + std::to_string(templateVersion));
        CCGMapDb map;
        ASSERT_NO_THROW(map.openDatabase(mapId, templateVersion));
        int rows = 0;
        for (CppSQLite3Query q = map.getDb()->execQuery("SELECT _id, factionName FROM MapFaction WHERE _id > 0;");
             !q.eof(); q.nextRow()) {
            ++rows;
            EXPECT_STREQ(q.getStringField(1), factionName(q.getIntField(0))) << "faction " << q.getIntField(0);
        }
        EXPECT_GE(rows, 9);
        map.closeDatabase();
    }
}

// The gate screen titles a jump with its gate's name: every gate of both
// galaxy templates carries a name of words (no numbered stand-in such as
// "Pyre55-Quill56 Gate") that no other gate of its galaxy shares.
TEST_F(ShippedDatabasesTest, GalaxyGatesHaveDistinctNamesOfWords)
{
    CCGDataDb data;
    ASSERT_NO_THROW(data.openDatabase(false));
    data.closeDatabase();
    for (const auto& [mapId, templateVersion] : {std::pair<int, int>{7, 1}, std::pair<int, int>{8, 2}}) {
        SCOPED_TRACE("template version " + std::to_string(templateVersion));
        CCGMapDb map;
        ASSERT_NO_THROW(map.openDatabase(mapId, templateVersion));
        std::map<std::string, int> seen;
        for (CppSQLite3Query q = map.getDb()->execQuery("SELECT _id, name FROM MapGate;"); !q.eof(); q.nextRow()) {
            const std::string name = q.getStringField(1);
            const int id = q.getIntField(0);
            EXPECT_EQ(name.find_first_of("0123456789"), std::string::npos) << "gate " << id << ": " << name;
            EXPECT_TRUE(name.ends_with(" Gate") && name.size() > 5) << "gate " << id << ": " << name;
            const auto [at, fresh] = seen.emplace(name, id);
            EXPECT_TRUE(fresh) << "gates " << at->second << " and " << id << " are both " << name;
        }
        EXPECT_GE(seen.size(), 80u);
        map.closeDatabase();
    }
}

// A captain picks any starting ship and expects to carry cargo in it, the
// freighter most of all; the mines are where ores and raw metals come from.
TEST_F(ShippedDatabasesTest, StartingShipsHaveAHoldAndMinesSupplyOresAndMetals)
{
    CCGDataDb data;
    ASSERT_NO_THROW(data.openDatabase(false));
    CppSQLite3DB* db = data.getDb();
    std::map<std::string, int> holds;
    for (CppSQLite3Query q = db->execQuery(
             "SELECT t.shipTypeName, COALESCE(SUM(c.holdsCargo), 0) FROM ShipType t "
             "LEFT JOIN ShipDataCompartment d ON d.shipId = t._id "
             "LEFT JOIN ShipComponent c ON c._id = d.defaultComponent "
             "WHERE t.startingShip = 1 GROUP BY t._id ORDER BY t._id;");
         !q.eof(); q.nextRow()) {
        holds[q.getStringField(0)] = q.getIntField(1);
    }
    ASSERT_FALSE(holds.empty());
    for (const auto& [name, hold] : holds) {
        EXPECT_GT(hold, 0) << name << " starts without a cargo hold";
    }
    ASSERT_EQ(holds.count("Galtak Freighter"), 1u);
    for (const auto& [name, hold] : holds) {
        EXPECT_LE(hold, holds["Galtak Freighter"]) << name << " holds more than the freighter";
    }

    // The ores and the raw metals are supplied by mines, the rare goods only
    // by their contacts.
    struct Good {
        int id;
        bool mined;
    };
    const Good goods[] = {{3, true},  {7, true},   {8, true},   {11, true}, {14, true},
                          {9, false}, {26, false}, {41, false}, {51, false}, {61, false}};
    for (const Good& good : goods) {
        SCOPED_TRACE("good " + std::to_string(good.id));
        const int weight = db->execScalar(
            ("SELECT mineEcon FROM ResourcesByResource WHERE _id = " + std::to_string(good.id) + ";").c_str());
        if (good.mined) {
            EXPECT_GT(weight, 0);
        } else {
            EXPECT_LE(weight, 0);
        }
    }
    data.closeDatabase();
}

// Every common good comes from some kind of zone, as its description says:
// grain from farms, fuels from refineries. Only the rare goods are left to
// their contacts.
TEST_F(ShippedDatabasesTest, EveryCommonGoodIsSuppliedBySomeKindOfZone)
{
    CCGDataDb data;
    ASSERT_NO_THROW(data.openDatabase(false));
    CppSQLite3DB* db = data.getDb();
    std::vector<std::string> unsupplied;
    for (CppSQLite3Query q = db->execQuery(
             "SELECT _id FROM ResourcesByResource WHERE _id < 51 AND MAX(popEcon, farmEcon, mineEcon, refineEcon, "
             "industEcon, orbitalEcon, luxEcon, SmuggEcon) <= 0 ORDER BY _id;");
         !q.eof(); q.nextRow()) {
        unsupplied.emplace_back(resourceName(q.getIntField(0)));
    }
    EXPECT_TRUE(unsupplied.empty()) << "no kind of zone supplies " << testing::PrintToString(unsupplied);
    EXPECT_EQ(db->execScalar("SELECT COUNT(*) FROM ResourcesByResource WHERE _id < 51;"), 50);
    EXPECT_GT(db->execScalar("SELECT farmEcon FROM ResourcesByResource WHERE _id = 15;"), 0) << "Grain";
    data.closeDatabase();
}

// A contact's traits are described where they are shown: no trait our data
// ships reads empty.
TEST_F(ShippedDatabasesTest, EveryContactTraitIsDescribed)
{
    CCGDataDb data;
    ASSERT_NO_THROW(data.openDatabase(false));
    std::vector<std::string> bare;
    for (CppSQLite3Query q = data.getDb()->execQuery(
             "SELECT name FROM ContactTrait WHERE traitDesc IS NULL OR TRIM(traitDesc) = '' ORDER BY _id;");
         !q.eof(); q.nextRow()) {
        bare.emplace_back(q.getStringField(0));
    }
    EXPECT_TRUE(bare.empty()) << "no description for " << testing::PrintToString(bare);
    data.closeDatabase();
}

}  // namespace
