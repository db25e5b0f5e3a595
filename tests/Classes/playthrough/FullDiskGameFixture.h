#pragma once

// A running game whose profile lists it as the active career, so that it
// can be loaded again from its save, with what the full-disk tests look at:
// the save as a second connection reads it, the notice the map shows, and
// what the main menu says once the player is sent there.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/playthrough/RunningGameFixture.h"
#include "app/CCGMainMenu.h"
#include "db/KVEBaseDb.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Query.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"

namespace playthrough {

// A running game that is the profile's active career, as when the program
// runs one: the game can be loaded again from the profile.
class ActiveCareerTest : public RunningGameTest {
protected:
    void SetUp() override
    {
        RunningGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        listAsActiveCareer();
    }
};

class FullDiskGameTest : public ActiveCareerTest {
protected:
    static constexpr const char* kDestination = "SELECT destTileX FROM GameShip WHERE active = 1;";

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

    // The profile's career opened on its map, as the program opens it, once
    // the map plays; null when it does not.
    KVRegionMapScene* openCareer()
    {
        sg::SGScene* game = KVRegionMapScene::createActiveGameScene();
        EXPECT_NE(game, nullptr) << "the career's scene";
        if (game == nullptr) {
            return nullptr;
        }
        director->replaceScene(game);
        KVRegionMapScene* first = mapEntered(nullptr, [](KVRegionMapScene* map) { return map->isIdle(); });
        tick(1.1f);
        return first;
    }

    // The game as its checkpoint leaves it, with a write the map made again
    // from the save makes as it enters (its region's rumour marked known),
    // so that a full disk still in force meets the game there.
    void commitAWriteOnEntry(KVRegionMapScene* map)
    {
        sgtest::ownSql(*map->getGameDb()->getDb(),
                       "INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows, "
                       "characterIgnored, gameContactId) SELECT regionId, 1, 0, 9999, 0, 0, 0 FROM map.MapQuadrant "
                       "WHERE _id = (SELECT regionId FROM GameData);");
        KVRegionMap::commitRunningGame();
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

    // The text of the box the map's HUD shows after a full disk, its lines
    // joined; empty when none is shown.
    static std::string noticeOf(KVRegionMapScene* on)
    {
        KVRegionMapHud* hud = on != nullptr ? on->getMapHud() : nullptr;
        std::string text;
        findNode(hud, [&text](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            std::string line = label != nullptr ? std::string(label->getString()) : std::string();
            std::replace(line.begin(), line.end(), '\n', ' ');
            if (line.rfind("The game goes on from its last checkpoint.", 0) == 0 && label->isVisible()) {
                text = line;
            }
            return false;
        });
        return text;
    }
    // What the main menu says once the player is sent there (its labels
    // joined); empty when the menu does not come within thirty seconds.
    std::string mainMenuSaying()
    {
        CCGMainMenu* menu = nullptr;
        for (int i = 0; i < 300 && menu == nullptr; ++i) {
            tick(0.1f);
            menu = static_cast<CCGMainMenu*>(findNode(director->getRunningScene(), [](sg::SGNode* node) {
                return dynamic_cast<CCGMainMenu*>(node) != nullptr;
            }));
        }
        if (menu == nullptr) {
            return "";
        }
        tick(0.5f);
        std::string said;
        findNode(director->getRunningScene(), [&said](sg::SGNode* node) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
                said += std::string(label->getString()) + " ";
            }
            return false;
        });
        std::replace(said.begin(), said.end(), '\n', ' ');
        return said;
    }
    // The box's Continue, pressed where it is drawn.
    void closeNotice(KVRegionMapScene* on)
    {
        ASSERT_TRUE(pressIcon(on->getMapHud(), "btn_continue_normal.png"));
        EXPECT_EQ(noticeOf(on), "") << "the box closed";
    }
};

}  // namespace playthrough
