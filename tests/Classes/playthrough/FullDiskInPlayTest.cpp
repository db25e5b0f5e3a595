// The disk fills while a captain plays on the region map: the course set next
// is not written and the program goes on. The save keeps its last
// checkpoint, the game is loaded again from it, and the map tells the player
// which file's disk to free; with room again the next course lands.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/playthrough/RunningGameFixture.h"
#include "db/KVEBaseDb.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Query.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "state/KVMapShipSprite.h"
#include "support/SGFileFault.h"
#include "support/SGScreenHarness.h"
#include "ui/KVLayer.h"

namespace fulldiskplay {

using playthrough::RunningGameTest;

class FullDiskInPlayTest : public RunningGameTest {
protected:
    static constexpr const char* kDestination = "SELECT destTileX FROM GameShip WHERE active = 1;";

    void SetUp() override
    {
        RunningGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The profile's active career is this save's, as when the program
        // runs a game: the game can be loaded again from it.
        const int slot = sgtest::ScreenDatabases::kSlot;
        const int mapId = sgtest::ScreenDatabases::kMapId;
        exec("DELETE FROM MapData; INSERT INTO MapData (mapId, mapSeed) VALUES (" + std::to_string(mapId) +
             ", 'seed');");
        profile("INSERT OR REPLACE INTO Map (_id, name, mapSeed) VALUES (" + std::to_string(mapId) +
                ", 'Test Galaxy', 'seed');");
        profile("DELETE FROM Games; INSERT INTO Games (_id, difficult, game_title, active, region_id, turn, rUsed, "
                "rHash) VALUES (" + std::to_string(slot) + ", 2, 'Vell', 1, " + std::to_string(mapId) +
                ", 200, 0, 0);");
        profile("INSERT OR REPLACE INTO CoreData (_id, level, factionId, shipId, turn, status, shipName) VALUES (" +
                std::to_string(slot) + ", 3, 3, " + std::to_string(ship) + ", 200, 0, 'Kestrel');");
    }

    void profile(const std::string& text) { databases().profile->getDb()->execDML(text.c_str()); }

    // Every row of the save file as a connection of its own reads it.
    static std::string saveOnDisk()
    {
        CppSQLite3DB fresh;
        fresh.openReadOnly(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot).c_str());
        fresh.setKey(KVEBaseDb::saveDatabaseKey());
        std::string rows;
        std::vector<std::string> tables;
        for (CppSQLite3Query q = fresh.execQuery(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name;");
             !q.eof(); q.nextRow()) {
            tables.emplace_back(q.fieldValue(0));
        }
        for (const std::string& table : tables) {
            rows += "[" + table + "]\n";
            for (CppSQLite3Query q = fresh.execQuery(("SELECT * FROM \"" + table + "\" ORDER BY rowid;").c_str());
                 !q.eof(); q.nextRow()) {
                for (int i = 0; i < q.numFields(); ++i) {
                    rows += q.fieldValue(i) != nullptr ? q.fieldValue(i) : "NULL";
                    rows += '|';
                }
                rows += '\n';
            }
        }
        fresh.close();
        return rows;
    }

    // A right click on a tile of the map, as a player sets a course.
    void setCourseTo(KVRegionMapScene* on, const KVTilePoint& tile)
    {
        clickAt(on->convertToWorldSpace(on->positionForTileCoord(tile)), 1);
    }

    // The map of the running scene other than the one given, once it passes
    // the test; null when none does within ten seconds.
    KVRegionMapScene* mapEntered(KVRegionMapScene* other, const std::function<bool(KVRegionMapScene*)>& test)
    {
        for (int i = 0; i < 100; ++i) {
            auto* found = static_cast<KVRegionMapScene*>(
                findNode(director->getRunningScene(), [other](sg::SGNode* node) {
                    auto* map = dynamic_cast<KVRegionMapScene*>(node);
                    return map != nullptr && map != other;
                }));
            if (found != nullptr && test(found)) {
                return found;
            }
            tick(0.1f);
        }
        return nullptr;
    }

    // The notice the map's HUD shows, once it can be read; empty when none.
    static std::string noticeOf(KVRegionMapScene* on)
    {
        KVRegionMapHud* hud = on != nullptr ? on->getMapHud() : nullptr;
        auto* label = hud != nullptr ? dynamic_cast<sg::SGLabelBMFont*>(hud->getChildByTag(KVLayer::kNoticeTag))
                                     : nullptr;
        return label != nullptr && label->getOpacity() == 255 ? label->getString() : std::string();
    }
};

TEST_F(FullDiskInPlayTest, ACourseOnAFullDiskIsANoticeAndTheGameGoesOnFromItsLastCheckpoint)
{
    auto full = sgtest::FileFault::fullDisk("/game_1.db");
    full.arm(false);
    // The profile's career opened on its map, as the program opens it.
    sg::SGScene* game = KVRegionMapScene::createActiveGameScene();
    ASSERT_NE(game, nullptr);
    director->replaceScene(game);
    KVRegionMapScene* first = mapEntered(nullptr, [](KVRegionMapScene* map) { return map->isIdle(); });
    ASSERT_NE(first, nullptr);
    tick(1.1f);
    // Played since the last checkpoint: turns, in the save's open
    // transaction only.
    KVRegionMap::commitRunningGame();
    const std::string checkpoint = saveOnDisk();
    first->getGameDb()->getDb()->execDML("UPDATE GameData SET turn = turn + 7;");
    ASSERT_FALSE(first->getShipFigure()->isMoving());

    full.arm(true);
    setCourseTo(first, {36, 29});
    full.arm(false);
    EXPECT_GT(full.refused(), 0) << "the course's write met the full disk";
    EXPECT_EQ(saveOnDisk(), checkpoint) << "the save on disk is its last checkpoint";

    // The game is loaded again from the checkpoint and says why as its map
    // enters.
    KVRegionMapScene* again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); });
    ASSERT_NE(again, nullptr) << "the game goes on";
    sgtest::DrawnControl shown;
    EXPECT_TRUE(sgtest::findDrawn(again->getMapHud()->getChildByTag(KVLayer::kNoticeTag), "the notice", &shown));
    const std::string path = again->getGameDb()->getDatabasePath();
    EXPECT_EQ(noticeOf(again).rfind("Not saved: the game goes on from its last checkpoint. The disk holding " + path +
                                        " is full: free at least ",
                                    0),
              0u)
        << noticeOf(again);
    EXPECT_EQ(again->getGameData()->getTurn(), 200) << "the turns played since the checkpoint are gone";
    EXPECT_EQ(again->getShipFigure()->getShip()->getDestTileX(), -1) << "no course was set";

    // With room again, the next course lands and its checkpoint reaches the
    // file.
    ASSERT_EQ(mapEntered(first, [](KVRegionMapScene* map) { return map->isIdle(); }), again);
    tick(1.1f);
    setCourseTo(again, {36, 29});
    EXPECT_TRUE(again->getShipFigure()->isMoving());
    EXPECT_EQ(again->getGameDb()->getDb()->execScalar(kDestination, -1), 36);
    again->stopTravel();
    KVRegionMap::commitRunningGame();
    EXPECT_NE(saveOnDisk(), checkpoint);
}

}  // namespace fulldiskplay
