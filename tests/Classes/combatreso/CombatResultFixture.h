/*
 * Sets up a save in which a fight has already been fought and drives the screens that report it,
 * so that a test can check both the listed rows and the database. SetUp puts crew, money and
 * standings at known values; a test then opens the map, adds an enemy and a pending fight, serves
 * it, finds the screen with shown() and works it by touches. The map keeps some values in memory,
 * so a change made to the save after it is open may have to be made on the map's objects too.
 */
#pragma once

#include <gtest/gtest.h>
#include <algorithm>

#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "combatreso/KVCombatResolutionDefeat.h"
#include "combatreso/KVCombatResolutionDraw.h"
#include "combatreso/KVCombatResolutionVictory.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "db/coredb/KV2CoreDb.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenu.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "nodes/SGLayer.h"
#include "nodes/SGScene.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVOrbitScreens.h"
#include "shipcombat/KVCombatRouter.h"
#include "state/KVMapAction.h"
#include "support/SGOwnRows.h"
#include "ui/KV2HoverLayer.h"

namespace resotest {


// The result screens as a player meets them: the region map of a real save,
// a finished fight's pending row served by the map's queue through the
// combat router, then touches on the rows and the tabs, and the save read
// back through a second connection.
class CombatResultTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        maptest::RegionMapSaveTest::SetUp();
        // A skip in the base set-up only returns from that function, so it has to be asked for
        // here before the inherited members are used.
        if (IsSkipped()) {
            return;
        }
        KVCombatRouter::registerOpener();
        KVCombatResolutionVictory::registerCombatScreen();
        KVCombatResolutionDefeat::registerCombatScreen();
        // A mission run is recorded as a zone and step pair and answered with an empty layer. The
        // lambda holds this fixture's pointer, so TearDown has to take it out again.
        KVOrbitScreens::setMissionRunMaker([this](int zoneId, int stepId, KVRegionMap*) -> sg::SGNode* {
            missionRuns.emplace_back(zoneId, stepId);
            return sg::SGLayer::create();
        });
        // Known starting values that tests compare with: a victory left without loot or ransom
        // must still show 5000 money.
        exec("UPDATE GameData SET money = 5000, xpScale = 1.0;");
        // Faction 3 rules the quadrant, which makes an enemy of faction 4 a foreigner in the
        // reputation tests.
        exec("UPDATE map.MapQuadrant SET factionId = 3 WHERE _id = " + std::to_string(quadrantId) + ";");
        for (int faction : {3, 4, 6}) {
            setRep(faction, 20);
        }
        captainId = addMember(ship, 1, "Captain Vale");
        for (int i = 0; i < 3; ++i) {
            addMember(ship, 3, "Hand " + std::to_string(i));
        }
    }

    void TearDown() override
    {
        // A test may end, or fail, with a result screen still up. The extra scenes are left and
        // two frames run before the base class takes the map's surroundings down.
        if (director != nullptr && director->getRunningScene() != scene) {
            director->popToRootScene();
            frame();
            frame();
        }
        // These makers are static and outlive the fixture, while the lambdas given to them refer
        // to it or to a test's locals; empty ones replace them.
        KVOrbitScreens::setMissionRunMaker({});
        KVCombatRouterOpener::setMaker({});
        KVCombatScreens::clear();
        maptest::RegionMapSaveTest::TearDown();
    }

    int addMember(int shipId, int crewType, const std::string& name)
    {
        return addShipCrewMember(shipId, crewType, name);
    }

    KVRegionMapScene* openOwnMap()
    {
        // Creation can give null, which is passed on, so callers assert on the result before they
        // use the map.
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            // The map's own profile, open as in play.
            map->getCoreDb()->openDatabase();
            map->setHud(&hud);
            scene->addChild(map);
            map->applyStoredOptions(databases().profile.get());
            tick(4.0f);
        }
        return map;
    }

    int addEnemy(int faction, int spacers = 2)
    {
        const sgtest::OwnRows own;
        CCGGameDb& db = *databases().save;
        const int enemy = sgtest::ownRows([&] { return gamedb::createShipDatabase(db, 2, 3, 3, "Raider"); });
        // The faction goes on the ship's own row. The fuel aboard is what a victory's Take Fuel
        // order can draw on.
        exec("UPDATE GameShip SET shipPlayerId = 1, fuel = 30, factionId = " + std::to_string(faction) +
             " WHERE _id = " + std::to_string(enemy) + ";");
        addMember(enemy, 1, "Captain Rask");
        for (int i = 0; i < spacers; ++i) {
            addMember(enemy, 3, "Raider " + std::to_string(i));
        }
        return enemy;
    }

    // The defaults describe a won fight against a disabled pirate. State 2 leads to the victory
    // screen, 1 and 4 to the defeat. The result type is read by state: 1 is a destroyed ship in a
    // victory but looting in a defeat, and 5 is a released ship in the one and a killed captain in
    // the other.
    struct Fight {
        int state = 2;
        int aiType = 3;
        int faction = 3;
        int resType = 2;
        int resAlt = 1;
        int missionStep = 0;
        int winBlock = 0;
        int lossBlock = 0;
        int hostility = -2;
    };

    int addPending(const Fight& f, int enemy)
    {
        // The row is written as combatType 1, a ship fight; the crew fight test changes it to 2
        // afterwards. No draw block is set.
        exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, missionStepId, combatRange, "
             "hostilityIndex, aiType, resTypeId, resAltTypeId, winBlockId, lossBlockId, drawBlockId) VALUES (1, " +
             std::to_string(f.state) + ", " + std::to_string(enemy) + ", " + std::to_string(f.missionStep) + ", 5, " +
             std::to_string(f.hostility) + ", " + std::to_string(f.aiType) + ", " + std::to_string(f.resType) + ", " +
             std::to_string(f.resAlt) + ", " + std::to_string(f.winBlock) + ", " + std::to_string(f.lossBlock) +
             ", 0);");
        // The row just inserted has the highest id, so it must be read before another fight is
        // added.
        return sql("SELECT MAX(_id) FROM GameCombatPending;");
    }

    // The map's queue serves the newest pending row through the router.
    void serve(KVRegionMapScene* map)
    {
        map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
        tick(1.5f);
    }

    template <typename T>
    T* shown()
    {
        // Depth-first search from the running scene, the last child of a node first. A screen
        // covered by a pushed scene is therefore not found, and the result is null.
        std::vector<sg::SGNode*> open{director->getRunningScene()};
        while (!open.empty()) {
            sg::SGNode* node = open.back();
            open.pop_back();
            if (auto* screen = dynamic_cast<T*>(node)) {
                return screen;
            }
            sg::SGArray* children = node != nullptr ? node->getChildren() : nullptr;
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        }
        return nullptr;
    }

    static std::vector<std::string> titles(KVLayerCommandList* screen, bool enabledOnly = false)
    {
        std::vector<std::string> out;
        sg::SGArray* rows = screen->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            // Style 0 marks a row that can be pressed; the others are listed but give no order.
            if (!enabledOnly || row->getStyle() == 0) {
                out.push_back(row->getTitle());
            }
        }
        return out;
    }

    static bool offers(KVLayerCommandList* screen, const std::string& title)
    {
        // Disabled rows count as offered too, since the titles are taken without the filter.
        const std::vector<std::string> all = titles(screen);
        return std::find(all.begin(), all.end(), title) != all.end();
    }

    // A row pressed where the table draws it, scrolled into view first when
    // the list runs past the window.
    void touchRow(KVLayerCommandList* screen, const std::string& title)
    {
        // A fatal assertion returns from this helper alone: the failure is recorded, but the
        // calling test runs on.
        ASSERT_TRUE(offers(screen, title)) << title << " is not listed";
        ASSERT_TRUE(pressCellCaption(screen->getTableView(), title));
        tick(1.0f);
    }

    void touchTab(KVLayerCommandList* screen, int tab) { ASSERT_TRUE(pressTab(screen, tab)); }

    // The screen left as a player leaves it: by the order row that ends the
    // fight's review (Leave after a won ship fight, Continue after a draw,
    // Depart otherwise).
    void leaveScreen(KVCombatResoBase* screen)
    {
        // The row's title depends on the screen's real type, so a new kind of result screen with
        // another closing row needs its own branch here.
        const char* row = dynamic_cast<KVCombatResolutionVictory*>(screen) != nullptr ? "Leave"
                          : dynamic_cast<KVCombatResolutionDraw*>(screen) != nullptr  ? "Continue"
                                                                                      : "Depart";
        touchRow(screen, row);
        tick(0.5f);
    }

    // A tab button pressed where it is drawn, as a player chooses a tab.
    ::testing::AssertionResult pressTab(KVLayerCommandList* screen, int tab)
    {
        // Tab 1 holds the orders, 2 the ship report, 3 the crew report and 4 the combat log. The
        // match asks for the menu as direct parent, so a deeper node with the same tag is not
        // pressed.
        sg::SGNode* menu = screen->getTabMenu();
        ::testing::AssertionResult pressed = pressMatching(
            menu, "tab " + std::to_string(tab),
            [menu, tab](sg::SGNode* node) { return node->getParent() == menu && node->getTag() == tab; });
        tick(0.2f);
        return pressed;
    }

    // What a second connection to the save sees: only what was committed.
    int committedInt(const std::string& sqlText)
    {
        CCGGameDb other;
        other.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        // The fallback of -99 keeps a query without a value apart from a true count of 0.
        const int value = other.getDb()->execScalar(sqlText.c_str(), -99);
        other.closeDatabase();
        return value;
    }

    // SUM over no rows is NULL in SQL, so IFNULL turns a score never counted into 0.
    int score(int type) { return sql("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = " + std::to_string(type) + ";"); }
    int rep(int faction) { return sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(faction) + ";"); }

    bool onMap() { return director->getRunningScene() == scene; }

    // Our standing with a faction, in the save and in the map's table of
    // standings that the screens change.
    void standing(KVRegionMapScene* map, int faction, int repValue, int edict = 0)
    {
        exec("UPDATE CharacterRank SET rep = " + std::to_string(repValue) + ", edict = " + std::to_string(edict) +
             ", rank = 0, permit = 0 WHERE factionId = " + std::to_string(faction) + ";");
        KVECharacterRankModel* rank = map->getCharacterRank(faction);
        // Only a rank that belongs to the asked faction is changed, so another faction's entry is
        // not overwritten.
        if (rank->getFactionId() == faction) {
            rank->setRep(repValue);
            rank->setEdict(edict);
            rank->setRank(0);
            rank->setPermit(0);
        }
    }

    // Set anew by SetUp; tests use it to wound the captain or to find him among the crew.
    int captainId = 0;
    // Zone and step of the mission runs opened, in order. A test with several cases clears it
    // before each.
    std::vector<std::pair<int, int>> missionRuns;
};

}  // namespace resotest
