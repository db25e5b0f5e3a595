#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3.h"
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

}  // namespace
