#include <gtest/gtest.h>

#include <string>

#include "Classes/map/RecordingTurns.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "state/KVMapShipSprite.h"
#include "map/KVRegionMapScene.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "tilemaps/SGTMXLayer.h"

namespace {

// The map opened on the test window with its tile map, over the harness's
// save with the rows of a game in progress written as the new-game start
// would write them.
class RegionMapScreenTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The fixture's own rows.
        const sgtest::OwnRows own;
        CCGGameDb& db = *databases().save;
        CppSQLite3DB* sql = db.getDb();
        int quadrant = sql->execScalar("SELECT _id FROM map.MapQuadrant ORDER BY _id LIMIT 1;", -1);
        if (quadrant == -1) {
            sgtest::ownSql(*sql, "INSERT INTO map.MapQuadrant (_id, name) VALUES (1, 'Test Reach');");
            quadrant = 1;
        }
        const std::string q = std::to_string(quadrant);
        sgtest::ownSql(*sql, ("UPDATE map.MapQuadrant SET regionId = 1, factionId = 6 WHERE _id = " + q + ";").c_str());
        sgtest::ownSql(*sql, "UPDATE map.MapGate SET active = 0;");
        sgtest::ownSql(*sql,
                       ("INSERT INTO map.MapGate (quadrant1_id, quadrant1_dir, quadrant2_id, quadrant2_dir, active) "
                        "VALUES (" +
                        q + ", 2, 999, 1, 1);")
                           .c_str());
        sgtest::ownSql(*sql, "DELETE FROM GameData; DELETE FROM GameConfig;");
        sgtest::ownSql(*sql, ("INSERT INTO GameData (_id, turn, regionId) VALUES (1, 200, " + q + ");").c_str());
        sgtest::ownSql(*sql, "INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        ship = gamedb::createShipDatabase(db, 1, 31, 29, "Kestrel");
        sgtest::ownRows([&] { gamedb::updateShipActive(db, ship); });
    }

    maptest::RecordingTurns turns;
    int ship = 0;
};

TEST_F(RegionMapScreenTest, OpensOnItsTileMapWithGatesAndWorldsInTheirLayers)
{
    KVRegionMapScene* map =
        KVRegionMapScene::create(databases().save.get(), databases().data.get(), &turns, true);
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    EXPECT_FALSE(databases().save->getDb()->isAutoCommit());
    ASSERT_NE(map->getChildByTag(KVRegionMapScene::kTileMapTag), nullptr);
    EXPECT_EQ(map->geometry().mapWidth, 96);
    EXPECT_EQ(map->gateDirAt({90, 32}), 2) << "the active gate stays";
    EXPECT_EQ(map->gateDirAt({5, 32}), 0) << "a gate without an active link is removed";
    EXPECT_EQ(map->worldIdAt({31, 29}), 1);
    EXPECT_FALSE(map->tileMapLayers().gates->isVisible());

    // Added to the running scene, the map has entered: the entering banner
    // and the combat check are served by the frame update.
    tick(1.0f);
    ASSERT_FALSE(turns.served.empty());
    EXPECT_EQ(turns.served.front().type, maptype::kBanner);

    // The ship stands on its own world: a tap there arrives.
    const KVTilePoint shipTile{map->getShipFigure()->getTileX(), map->getShipFigure()->getTileY()};
    EXPECT_EQ(map->tapTile(shipTile, false, map->worldIdAt(shipTile), map->gateDirAt(shipTile)), KVMapTap::Arrive);
    tick(0.5f);
    EXPECT_EQ(turns.served.back().type, maptype::kArrival);
    EXPECT_EQ(turns.served.back().firstId, 1);
}

}  // namespace
