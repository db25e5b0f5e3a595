// The in-game menu over the region map, the screens it lays over the HUD and
// the save made when the program is asked to end, driven as a player would:
// Escape, the HUD's Game Menu button, the menu's own buttons, right clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "app/AppDelegate.h"
#include "app/CCGMainMenu.h"
#include "app/CCGOptionsMenu.h"
#include "app/KVEMenuBox.h"
#include "app/KVGameSaveSlotMenu.h"
#include "app/KVLoreLibrary.h"
#include "combat/KVCombatScreens.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "hud/KVHudEventList.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "nodes/SGTransitionScene.h"
#include "platform/SGApplication.h"
#include "platform/SGKeyMap.h"
#include "state/KVMapAction.h"
#include "rules/KVRandom.h"
#include "services/KVOrbitScreens.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusContactList.h"
#include "status/KVStatusLists.h"
#include "status/KVStatusMissionList.h"
#include "status/KVStatusRumorList.h"
#include "story/advice/KVBarkBox.h"
#include "support/SGNodeWorldBox.h"
#include "support/SGPressDrawn.h"
#include "support/SGTestGLContext.h"
#include "turn/KVTurnProcessing.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVLayerHalfTable.h"

namespace {

using maptest::RegionMapSaveTest;

class RegionMapMenuTest : public RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Travel rolls hazards: the same rolls on every run.
        setRandomState(7);
    }

    // The map of the running game (its own turn processing, so that the
    // checkpoint really commits) with its HUD, entered and settled.
    KVRegionMapScene* openGame()
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map == nullptr) {
            return nullptr;
        }
        scene->addChild(map);
        mapHud = attachMapHud(map);
        if (mapHud == nullptr) {
            return nullptr;
        }
        // The entry banner holds the queue for its 2.4 s.
        tick(4.0f);
        return map;
    }

    // What a second connection to the save sees: only what was committed.
    int committedInt(const std::string& sqlText)
    {
        CCGGameDb other;
        other.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        const int value = other.getDb()->execScalar(sqlText.c_str(), -1);
        other.closeDatabase();
        return value;
    }
    int committedTurn() { return committedInt("SELECT turn FROM GameData WHERE _id = 1;"); }

    static sg::SGPoint onScreen(KVRegionMapScene* map, const KVTilePoint& tile)
    {
        return map->convertToWorldSpace(map->positionForTileCoord(tile));
    }

    KVEMenuBox* menuBox() const
    {
        return dynamic_cast<KVEMenuBox*>(mapHud->getChildByTag(KVRegionMapScene::kMenuBoxTag));
    }
    // The menu's buttons: 0 continue, 1 options, 2 save slots, 3 quit to menu.
    sg::SGMenuItem* menuButton(int index) const
    {
        KVEMenuBox* menu = menuBox();
        sg::SGArray* children = menu != nullptr ? menu->getButtonMenu()->getChildren() : nullptr;
        // The menu also holds the buttons' hover boxes.
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* item = dynamic_cast<sg::SGMenuItem*>(children->objectAtIndex(i)); item != nullptr && index-- == 0) {
                return item;
            }
        }
        return nullptr;
    }
    template <typename Screen>
    Screen* overHud() const
    {
        sg::SGArray* children = mapHud->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* screen = dynamic_cast<Screen*>(children->objectAtIndex(i))) {
                return screen;
            }
        }
        return nullptr;
    }
    bool hudPanelShown() const { return mapHud->getContainer()->isVisible(); }

    // A course to empty space a few tiles east, flown to its end.
    void flyEast(KVRegionMapScene* map, int tiles)
    {
        KVMapShipSprite* figure = map->getShipFigure();
        clickAt(onScreen(map, {figure->getTileX() + tiles, figure->getTileY()}), 1);
        ASSERT_TRUE(figure->isMoving());
        for (int i = 0; i < 40 && (figure->isMoving() || !map->isIdle()); ++i) {
            tick(0.5f);
        }
        ASSERT_FALSE(figure->isMoving());
    }

    KVRegionMapHud* mapHud = nullptr;
};

TEST_F(RegionMapMenuTest, EscapeSavesThenOpensTheMenuOverADimBackdropWithTheQueueHeld)
{
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isIdle());
    map->getGameData()->setTurn(209);
    ASSERT_EQ(committedTurn(), 200);

    pressBack();
    EXPECT_EQ(committedTurn(), 209) << "the checkpoint runs first";
    EXPECT_FALSE(databases().save->getDb()->isAutoCommit()) << "and a new transaction is open";

    auto* backdrop = dynamic_cast<sg::SGSprite*>(mapHud->getChildByTag(KVRegionMapScene::kMenuBackdropTag));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getOpacity(), 192);
    EXPECT_EQ(backdrop->getZOrder(), 22);
    EXPECT_POINT_EQ(backdrop->getPosition(), sg::SGPoint(0, 0));
    EXPECT_POINT_EQ(backdrop->getAnchorPoint(), sg::SGPoint(0, 0));
    const sg::SGSize window = director->getWinSize();
    EXPECT_FLOAT_EQ(backdrop->getContentSize().width * backdrop->getScaleX(), window.width);
    EXPECT_FLOAT_EQ(backdrop->getContentSize().height * backdrop->getScaleY(), window.height);
    EXPECT_TRUE((backdrop->getColor() == sg::sgc3(0, 0, 0))) << "it dims the map";
    ASSERT_NE(menuBox(), nullptr);
    EXPECT_EQ(menuBox()->getZOrder(), 23);
    EXPECT_FALSE(hudPanelShown());
    EXPECT_TRUE(mapHud->isOverlayOpen());
    EXPECT_FALSE(mapHud->isOverlayShift()) << "the menu is no list";
    EXPECT_EQ(mapHud->getOverlayKind(), KVRegionMapScene::kEscapeMenuOverlay);

    // An action queued behind the menu waits for it.
    map->pushMapAction(MapAction::ofType(maptype::kDateRefresh));
    tick(1.0f);
    EXPECT_FALSE(map->runner().queue().empty()) << "the queue is held while the menu is open";

    clearPlayedEffects();
    pressBack();
    frame();
    EXPECT_EQ(menuBox(), nullptr) << "Escape again closes the menu";
    EXPECT_EQ(playedEffects(), std::vector<int>{78});
    EXPECT_EQ(mapHud->getChildByTag(KVRegionMapScene::kMenuBackdropTag), nullptr) << "not found while it fades";
    EXPECT_NE(mapHud->getChildByTag(-KVRegionMapScene::kMenuBackdropTag), nullptr);
    EXPECT_TRUE(hudPanelShown());
    EXPECT_FALSE(mapHud->isOverlayOpen());
    EXPECT_EQ(mapHud->getOverlayKind(), KVRegionMapHud::kNoOverlay);
    tick(0.5f);
    EXPECT_EQ(mapHud->getChildByTag(-KVRegionMapScene::kMenuBackdropTag), nullptr) << "faded out and removed";
    EXPECT_TRUE(map->runner().queue().empty()) << "the queue goes on";

    // The map goes on: a right click sets the ship flying again.
    KVMapShipSprite* figure = map->getShipFigure();
    clickAt(onScreen(map, {figure->getTileX() + 4, figure->getTileY()}), 1);
    EXPECT_TRUE(figure->isMoving());
}

// The window resized in play to another shape: the map and its HUD are
// fitted to it as a whole, and Escape opens the menu and its dim backdrop
// over the whole window all the same.
TEST_F(RegionMapMenuTest, AfterAResizeTheMenuAndItsBackdropCoverTheWholeWindow)
{
    auto* view = new sgtest::SGTestGLView(sgtest::SGTestGLContext::shared());
    view->setFrameSize(1280, 720);
    director->setOpenGLView(view);
    AppDelegate::applyDesignResolution(*view);
    view->setDesignHook(&AppDelegate::applyResizedDesignResolution);
    director->setProjection(sg::kSGDirectorProjection2D);
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    view->frameResized(2000, 900);
    frame();
    pressBack();
    tick(0.5f);
    ASSERT_NE(menuBox(), nullptr);
    const sg::SGSize window = director->getWinSize();
    sg::SGNode* backdrop = mapHud->getChildByTag(KVRegionMapScene::kMenuBackdropTag);
    ASSERT_NE(backdrop, nullptr);
    for (sg::SGNode* drawn : {static_cast<sg::SGNode*>(menuBox()), backdrop}) {
        const sg::SGRect box = sgtest::nodeWorldBox(drawn);
        EXPECT_NEAR(box.getMinX(), 0.0f, 0.5f);
        EXPECT_NEAR(box.getMinY(), 0.0f, 0.5f);
        EXPECT_NEAR(box.size.width, window.width, 0.5f);
        EXPECT_NEAR(box.size.height, window.height, 0.5f);
    }
    ASSERT_TRUE(sgtest::pressDrawn(menuButton(0), "Continue"));
    tick(0.5f);
    EXPECT_EQ(menuBox(), nullptr) << "Continue, pressed where it is drawn, closed the menu";
}

TEST_F(RegionMapMenuTest, EscapeDoesNothingWhileTheMapIsBusyOrAScreenLiesOverIt)
{
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);

    map->pauseMap();
    map->pushMapAction(MapAction::ofType(maptype::kDateRefresh));
    pressBack();
    EXPECT_EQ(menuBox(), nullptr) << "an action waits: the map is busy";
    map->resumeMap();
    tick(0.5f);
    ASSERT_TRUE(map->isIdle());

    map->openLoreLibrary();
    ASSERT_NE(overHud<KVLoreLibrary>(), nullptr);
    EXPECT_EQ(overHud<KVLoreLibrary>()->getZOrder(), 22);
    EXPECT_FALSE(hudPanelShown());
    EXPECT_EQ(mapHud->getOverlayKind(), KVRegionMapScene::kScreenOverlay);
    EXPECT_TRUE(mapHud->isOverlayShift());
    pressBack();
    frame();
    EXPECT_EQ(menuBox(), nullptr) << "Escape closes the lore book, not opens the menu";
    EXPECT_EQ(overHud<KVLoreLibrary>(), nullptr);
    EXPECT_TRUE(hudPanelShown());
    EXPECT_FALSE(mapHud->isOverlayOpen());
    EXPECT_FALSE(mapHud->isOverlayShift());
    EXPECT_EQ(mapHud->getOverlayKind(), KVRegionMapHud::kNoOverlay);

    pressBack();
    EXPECT_NE(menuBox(), nullptr) << "with nothing over it, the idle map opens the menu";
}

TEST_F(RegionMapMenuTest, TheGameMenuButtonStopsATravellingShipChargingItsMapFuelOnce)
{
    exec("UPDATE GameShip SET fuel = 500;");
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_NE(figure->getEngine(), nullptr);
    const int mapFuelCost = figure->getEngine()->getMapFuelCost();
    const int startX = figure->getTileX();
    // West: the HUD's right-hand panels take clicks east of the ship.
    clickAt(onScreen(map, {startX - 12, figure->getTileY()}), 1);
    ASSERT_TRUE(figure->isMoving());
    tick(1.5f);
    ASSERT_TRUE(figure->isMoving());
    const int fuelBefore = figure->getShip()->getFuel();

    clickNode(mapHud->getTrioButton(3));
    EXPECT_FALSE(figure->isMoving()) << "the ship stops where it is";
    EXPECT_NE(menuBox(), nullptr);
    EXPECT_EQ(figure->getShip()->getFuel(), std::max(0, fuelBefore - mapFuelCost));
    const std::string shipRow = " FROM GameShip WHERE _id = " + std::to_string(ship) + ";";
    EXPECT_EQ(committedInt("SELECT fuel" + shipRow), figure->getShip()->getFuel());
    EXPECT_EQ(committedInt("SELECT tileX" + shipRow), figure->getTileX());
    EXPECT_LT(figure->getTileX(), startX) << "it had flown part of the way";
    EXPECT_GT(figure->getTileX(), startX - 12);
    EXPECT_EQ(committedTurn(), map->getGameData()->getTurn());

    // Closing and opening it again while idle charges nothing more.
    clickNode(menuButton(0));
    tick(0.5f);
    clickNode(mapHud->getTrioButton(3));
    EXPECT_NE(menuBox(), nullptr);
    EXPECT_EQ(figure->getShip()->getFuel(), std::max(0, fuelBefore - mapFuelCost));
}

TEST_F(RegionMapMenuTest, OptionsAndSaveSlotsOpenOverTheHudAndGiveItBack)
{
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    map->getCoreDb()->openDatabase();

    const struct {
        int button;
        const char* name;
    } screens[] = {{1, "options"}, {2, "save slots"}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        pressBack();
        ASSERT_NE(menuBox(), nullptr);
        clickNode(menuButton(screen.button));
        frame();
        EXPECT_EQ(menuBox(), nullptr) << "the menu made way";
        sg::SGNode* opened = screen.button == 1 ? static_cast<sg::SGNode*>(overHud<CCGOptionsMenu>())
                                                : static_cast<sg::SGNode*>(overHud<KVGameSaveSlotMenu>());
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->getZOrder(), 22);
        EXPECT_FALSE(hudPanelShown());
        EXPECT_TRUE(mapHud->isOverlayOpen());
        EXPECT_TRUE(mapHud->isOverlayShift());
        EXPECT_EQ(mapHud->getOverlayKind(), KVRegionMapScene::kScreenOverlay);
        if (screen.button == 1) {
            EXPECT_EQ(overHud<CCGOptionsMenu>()->getDelegate(), static_cast<KVEOptionsDelegate*>(map));
            EXPECT_TRUE(overHud<CCGOptionsMenu>()->getNotifyOnBack());
        }
        EXPECT_FALSE(map->mapPlaysOn()) << "the map stands still under the game menu's screens";

        pressBack();
        frame();
        EXPECT_EQ(overHud<CCGOptionsMenu>(), nullptr);
        EXPECT_EQ(overHud<KVGameSaveSlotMenu>(), nullptr);
        EXPECT_EQ(menuBox(), nullptr) << "Escape on the screen does not reopen the menu";
        EXPECT_TRUE(hudPanelShown());
        EXPECT_FALSE(mapHud->isOverlayOpen());
        EXPECT_EQ(mapHud->getOverlayKind(), KVRegionMapHud::kNoOverlay);
        EXPECT_TRUE(map->mapPlaysOn()) << "nothing stands over the map any more";
        tick(0.5f);
    }
}

// Whatever stands over the map (the game menu, a confirmation over it, Save
// Slots, a list laid over the HUD, the officers' advice) takes every key and
// press beside it: Return, Space, a bound key and a right click on the map
// reach nothing beneath (no screen opens, the queue serves nothing, no
// course is set); Page Up and Page Down still zoom the map; Escape closes
// what is on top and nothing more. (Keys beside a box reached the map and
// the menu beneath; the map served its queue under a list and under the
// advice.)
TEST_F(RegionMapMenuTest, WhatStandsOverTheMapTakesEveryKeyAndEscapeClosesItAlone)
{
    statuslists::registerListMaker();
    KVBarkBox::registerMaker();
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    map->getCoreDb()->openDatabase();
    // A key bound to Ship Status, as the player may bind one.
    map->keyBindings[sg::kSGKeyA + 9] = 6011;
    const auto openMenu = [this] {
        EXPECT_TRUE(strikeKey(sg::kSGKeyEscape));
        frame();
        ASSERT_NE(menuBox(), nullptr) << "Escape on the map opens the game menu";
    };
    const struct {
        const char* name;
        // Opens it from the map, pressed where it is drawn; what stands
        // under it once Escape has closed it.
        std::function<void()> open;
        std::function<bool()> stands;
        std::function<bool()> afterEscape;
    } kinds[] = {
        {"the game menu", openMenu, [this] { return menuBox() != nullptr; }, [this] { return menuBox() == nullptr; }},
        {"a confirmation over the game menu",
         [&] {
             openMenu();
             ASSERT_TRUE(pressIcon(menuBox(), "btn_mainmenu_library_normal.png"));
         },
         [this] { return menuBox() != nullptr && menuBox()->getModalTag() == KVEMenuBox::kLoreBookTag; },
         [this] { return menuBox() != nullptr && menuBox()->getModalTag() == 0; }},
        {"Save Slots",
         [&] {
             openMenu();
             clickNode(menuButton(2));
         },
         [this] { return overHud<KVGameSaveSlotMenu>() != nullptr; },
         [this] { return overHud<KVGameSaveSlotMenu>() == nullptr && menuBox() == nullptr; }},
        {"the missions list laid over the HUD",
         [this] {
             ASSERT_TRUE(sgtest::pressIcon(mapHud, "ui_hexmenu_missions_normal.png"));
         },
         [this] { return overHud<KVStatusMissionList>() != nullptr && mapHud->isOverlayOpen(); },
         [this] { return overHud<KVStatusMissionList>() == nullptr && menuBox() == nullptr && !mapHud->isOverlayOpen(); }},
        {"the officers' advice",
         [this] {
             ASSERT_TRUE(sgtest::pressIcon(mapHud, "ui_hud_permabtn_consult_normal.png"));
         },
         [this] { return mapHud->getBarkBox()->isBoxOpen() && mapHud->isOverlayOpen(); },
         [this] { return !mapHud->getBarkBox()->isBoxOpen() && menuBox() == nullptr && !mapHud->isOverlayOpen(); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        kind.open();
        frame();
        ASSERT_TRUE(kind.stands());
        const unsigned scenes = director->getSceneStackCount();
        const sg::SGPoint shipAt = map->getShipFigure()->getPosition();
        struct Press {
            const char* what;
            std::function<void()> press;
        };
        const Press presses[] = {
            {"Return", [this] { EXPECT_TRUE(strikeKey(sg::kSGKeyReturn)); }},
            {"Space", [this] { EXPECT_TRUE(strikeKey(sg::kSGKeySpace)); }},
            {"the key bound to Ship Status", [this] { EXPECT_TRUE(strikeKey(sg::kSGKeyA + 9)); }},
            {"a right click on the map", [&] {
                 KVMapShipSprite* figure = map->getShipFigure();
                 clickAt(onScreen(map, {figure->getTileX() + 3, figure->getTileY()}), 1);
             }},
        };
        for (const Press& press : presses) {
            SCOPED_TRACE(press.what);
            map->pushMapAction(MapAction::ofType(maptype::kDateRefresh));
            const int queued = map->runner().queue().size();
            press.press();
            tick(1.0f);
            EXPECT_TRUE(kind.stands()) << "it stands";
            EXPECT_EQ(director->getSceneStackCount(), scenes) << "no screen opened";
            EXPECT_EQ(map->runner().queue().size(), queued) << "the map served nothing";
            EXPECT_FALSE(map->getShipFigure()->isMoving()) << "no course was set";
            EXPECT_EQ(map->getShipFigure()->getPosition().x, shipAt.x);
        }
        // Zooming moves no play on: the map takes it beneath whatever stands.
        const float scale = map->getScale();
        // Out twice, in once: a zoom in is a larger step, and the rows
        // before would otherwise leave the map at its zoom-in limit.
        EXPECT_TRUE(strikeKey(sg::kSGKeyNext));
        EXPECT_TRUE(strikeKey(sg::kSGKeyNext));
        const float zoomedOut = map->getScale();
        EXPECT_LT(zoomedOut, scale) << "Page Down zooms the map out";
        EXPECT_TRUE(strikeKey(sg::kSGKeyPrior));
        EXPECT_GT(map->getScale(), zoomedOut) << "Page Up zooms it in";
        EXPECT_TRUE(kind.stands());

        EXPECT_TRUE(strikeKey(sg::kSGKeyEscape));
        tick(0.5f);
        EXPECT_TRUE(kind.afterEscape()) << "Escape closed what was on top, and only it";
        // Back to the map itself for the next kind.
        for (int i = 0; i < 3 && (menuBox() != nullptr || overHud<KVGameSaveSlotMenu>() != nullptr); ++i) {
            EXPECT_TRUE(strikeKey(sg::kSGKeyEscape));
            tick(0.5f);
        }
        ASSERT_EQ(menuBox(), nullptr);
        EXPECT_TRUE(map->mapPlaysOn()) << "the map plays on once nothing stands over it";
        tick(1.0f);
    }
}

// A list laid over the HUD while the ship flies holds the course with the
// map: the ship stands where it was and no day passes under the list; once
// the list is closed the course flies on to its end. (The ship flew on under
// the list and the days and hazards of its course were played beneath it.)
TEST_F(RegionMapMenuTest, ACourseStandsStillUnderAListAndFliesOnOnceItCloses)
{
    statuslists::registerListMaker();
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    KVMapShipSprite* figure = map->getShipFigure();
    const KVTilePoint target{figure->getTileX() + 6, figure->getTileY()};
    clickAt(onScreen(map, target), 1);
    ASSERT_TRUE(figure->isMoving());
    // The HUD's buttons answer while the map is idle: between two steps.
    tick(0.5f);
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        frame();
    }
    ASSERT_TRUE(map->isIdle());
    ASSERT_TRUE(figure->isMoving());
    ASSERT_TRUE(sgtest::pressIcon(mapHud, "ui_hexmenu_missions_normal.png"));
    auto* list = overHud<KVStatusMissionList>();
    ASSERT_NE(list, nullptr);
    frame();
    const sg::SGPoint at = figure->getPosition();
    const int turn = map->getGameData()->getTurn();
    tick(4.0f);
    EXPECT_EQ(figure->getPosition().x, at.x) << "the ship stands still under the list";
    EXPECT_EQ(map->getGameData()->getTurn(), turn) << "no day passed under it";
    EXPECT_TRUE(figure->isMoving()) << "the course waits, not ended";

    ASSERT_TRUE(pressDrawn(list->getCloseButton(), "the list's close button"));
    for (int i = 0; i < 40 && (figure->isMoving() || !map->isIdle()); ++i) {
        tick(0.5f);
    }
    EXPECT_FALSE(figure->isMoving());
    EXPECT_EQ(figure->getTileX(), target.x) << "the course flew on to its end";
    EXPECT_GT(map->getGameData()->getTurn(), turn) << "and its days passed";
}

// A drop-down open on a list takes every press: one on the list's close
// button beside it hides the drop-down alone, as a press anywhere beside it
// does, and the list stays (the close button, asked before the drop-down's
// backdrop, closed the list under it, as the travel bar's Navigate set the
// ship off).
TEST_F(RegionMapMenuTest, APressBesideADropDownHidesItAloneAndReachesNothingBeneath)
{
    statuslists::registerListMaker();
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(sgtest::pressIcon(mapHud, "ui_hexmenu_missions_normal.png"));
    auto* list = overHud<KVStatusMissionList>();
    ASSERT_NE(list, nullptr);
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressIcon(list, "btn_table9_filter_normal.png"));
    ASSERT_NE(list->getFilterDropdown(), nullptr);
    ASSERT_TRUE(list->getFilterDropdown()->isVisible()) << "the filter's drop-down opened";

    clickNode(list->getCloseButton());
    tick(0.5f);
    EXPECT_EQ(overHud<KVStatusMissionList>(), list) << "the list stays";
    EXPECT_FALSE(list->getFilterDropdown()->isVisible()) << "the press beside it hid the drop-down";

    ASSERT_TRUE(pressDrawn(list->getCloseButton(), "the list's close button"));
    tick(0.5f);
    EXPECT_EQ(overHud<KVStatusMissionList>(), nullptr) << "the next press closes the list";
}

TEST_F(RegionMapMenuTest, QuitToMenuSavesTheTurnAndLeavesForTheMainMenu)
{
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    flyEast(map, 6);
    const int turn = map->getGameData()->getTurn();
    ASSERT_GT(turn, 200);
    pressBack();
    ASSERT_NE(menuBox(), nullptr);
    clickNode(menuButton(3));
    EXPECT_EQ(committedTurn(), turn);
    tick(1.0f);
    sg::SGScene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_GT(running->getChildrenCount(), 0u);
    EXPECT_NE(dynamic_cast<CCGMainMenu*>(running->getChildren()->objectAtIndex(0)), nullptr);
}

TEST_F(RegionMapMenuTest, TheHudsListButtonsLayTheStatusListsOverTheMapOrRefuseWhatIsNotMade)
{
    // The HUD attached before the entry, as the game hangs it: the entry's
    // end shows its bar.
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(mapHud, nullptr);
    ASSERT_TRUE(map->isIdle());
    // Each hex button of the bar, pressed where it is drawn.
    struct Case {
        const char* icon;  // the hex button
        std::function<bool(sg::SGNode*)> isList;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"ui_hexmenu_missions_normal.png", [](sg::SGNode* n) { return dynamic_cast<KVStatusMissionList*>(n) != nullptr; },
         "The Missions list is not available."},
        {"ui_hexmenu_rumors_normal.png", [](sg::SGNode* n) { return dynamic_cast<KVStatusRumorList*>(n) != nullptr; },
         "The Known Rumors list is not available."},
        {"ui_hexmenu_contacts_normal.png", [](sg::SGNode* n) { return dynamic_cast<KVStatusContactList*>(n) != nullptr; },
         "The Known Contacts list is not available."},
    };
    auto laidList = [this]() -> KVLayerHalfTable* {
        sg::SGArray* children = mapHud->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* list = dynamic_cast<KVLayerHalfTable*>(children->objectAtIndex(i))) {
                return list;
            }
        }
        return nullptr;
    };
    statuslists::registerListMaker();
    for (const Case& c : cases) {
        ASSERT_TRUE(pressMatching(mapHud, c.refusal, sgtest::itemWithIcon(c.icon)));
        KVLayerHalfTable* list = laidList();
        ASSERT_NE(list, nullptr) << c.refusal;
        EXPECT_TRUE(c.isList(list)) << c.refusal;
        EXPECT_TRUE(mapHud->isOverlayOpen());
        clickNode(list->getCloseButton());
        tick(1.0f);
        EXPECT_EQ(laidList(), nullptr) << c.refusal;
        EXPECT_FALSE(mapHud->isOverlayOpen());
    }

    // A maker that makes nothing: the map says so and lays nothing.
    KVOrbitScreens::setListMaker(nullptr);
    for (const Case& c : cases) {
        ASSERT_TRUE(pressMatching(mapHud, c.refusal, sgtest::itemWithIcon(c.icon)));
        EXPECT_FALSE(mapHud->isOverlayOpen()) << c.refusal;
        auto* notice = dynamic_cast<sg::SGLabelBMFont*>(mapHud->getChildByTag(KVLayer::kNoticeTag));
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(std::string(notice->getString()), c.refusal);
    }
}

// A list or the menu opened from the keyboard on the map as it entered,
// centred on the ship, and closed with Escape gives the map back as it was:
// every world is drawn where it stood, so a click where one stood still
// finds it.
TEST_F(RegionMapMenuTest, AListOrTheMenuClosedWithEscapeLeavesTheWorldsWhereTheyStood)
{
    statuslists::registerListMaker();
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    // The default keys, as the loaded game takes them from the profile.
    map->applyStoredOptions(databases().profile.get());
    const KVTilePoint world1{31, 29};
    constexpr int kEscape = 27;
    const struct {
        int key;
        const char* what;
    } cases[] = {{67, "C, the known contacts"}, {88, "X, the current missions"}, {kEscape, "Escape, the game menu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(map->isIdle());
        const sg::SGPoint before = onScreen(map, world1);
        ASSERT_TRUE(strikeKey(c.key));
        tick(2.0f);
        ASSERT_TRUE(mapHud->isOverlayOpen());
        ASSERT_TRUE(strikeKey(kEscape));
        tick(2.0f);
        EXPECT_FALSE(mapHud->isOverlayOpen());
        const sg::SGPoint after = onScreen(map, world1);
        EXPECT_NEAR(after.x, before.x, 0.5f);
        EXPECT_NEAR(after.y, before.y, 0.5f);
    }
}

TEST_F(RegionMapMenuTest, AMenuLeftOpenUnderAnotherScreenFadesAwayWhenTheMapIsBackAndGivesTheHudBack)
{
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    pressBack();
    ASSERT_NE(menuBox(), nullptr);
    sg::SGNode* backdrop = mapHud->getChildByTag(KVRegionMapScene::kMenuBackdropTag);
    ASSERT_NE(backdrop, nullptr);

    // Another screen covers the map and leaves again: the map enters anew.
    director->pushScene(sg::SGScene::create());
    frame();
    director->popScene();
    frame();
    KVEMenuBox* fading = dynamic_cast<KVEMenuBox*>(mapHud->getChildByTag(-KVRegionMapScene::kMenuBoxTag));
    ASSERT_NE(fading, nullptr) << "the menu fades, not found again meanwhile";
    EXPECT_EQ(menuBox(), nullptr);
    EXPECT_EQ(backdrop->getTag(), -KVRegionMapScene::kMenuBackdropTag) << "its backdrop goes with it";
    EXPECT_TRUE(hudPanelShown());
    EXPECT_FALSE(mapHud->isOverlayOpen());
    EXPECT_EQ(mapHud->getOverlayKind(), KVRegionMapHud::kNoOverlay);
    tick(0.3f);
    EXPECT_NE(mapHud->getChildByTag(-KVRegionMapScene::kMenuBoxTag), nullptr) << "a fade of 0.4 s";
    tick(0.2f);
    EXPECT_EQ(mapHud->getChildByTag(-KVRegionMapScene::kMenuBoxTag), nullptr) << "faded out and removed";
    EXPECT_EQ(mapHud->getChildByTag(-KVRegionMapScene::kMenuBackdropTag), nullptr);

    // Escape opens the menu again.
    ASSERT_TRUE(map->isIdle());
    pressBack();
    EXPECT_NE(menuBox(), nullptr);
}

TEST_F(RegionMapMenuTest, TheCombatHandOverMarksTheHudForRedrawingAndPushesTheRouterAtOnce)
{
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    int made = 0;
    KVCombatRouterOpener::setMaker([&made](KVRegionMap*, KVZoneDelegate*) -> sg::SGNode* {
        ++made;
        return sg::SGLayer::create();
    });
    KVRegionMapHudEverywhere* bar = mapHud->getHudBar();
    ASSERT_NE(bar, nullptr);
    mapHud->setQuadrantDirty(false);
    mapHud->setReputationDirty(false);
    mapHud->setDateDirty(false);
    bar->setCaptainNameDirty(false);
    bar->setShipNameDirty(false);
    bar->setFuelDirty(false);
    sg::SGScene* below = director->getRunningScene();

    map->openCombatRouter();
    KVCombatRouterOpener::setMaker({});
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(mapHud->isQuadrantDirty());
    EXPECT_TRUE(mapHud->isReputationDirty());
    EXPECT_TRUE(mapHud->isDateDirty());
    EXPECT_TRUE(bar->isCaptainNameDirty());
    EXPECT_TRUE(bar->isShipNameDirty());
    EXPECT_TRUE(bar->isFuelDirty());
    frame();
    sg::SGScene* running = director->getRunningScene();
    ASSERT_NE(running, below) << "the router's scene is pushed";
    EXPECT_EQ(dynamic_cast<sg::SGTransitionScene*>(running), nullptr) << "without a transition";
    EXPECT_EQ(director->getSceneStackCount(), 2u);
    director->popScene();
    frame();
}

TEST_F(RegionMapMenuTest, ALogEntryPostedAtOnceIsARecentEventAndOneToComeSlidesInAsTheListIsRedrawn)
{
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    KVHudEventList* list = mapHud->getEventList();
    ASSERT_NE(list, nullptr);
    sg::SGArray* recent = map->hudEvents().recentEvents();
    auto firstRecent = [&]() -> sg::SGObject* { return recent->count() > 0 ? recent->objectAtIndex(0) : nullptr; };

    KVEShipsLogModel* atOnce = KVEShipsLogModel::createEntry(200, 7, "Arrived at once", "");
    map->turnProcessing()->postShipsLogEntry(atOnce, true);
    EXPECT_EQ(firstRecent(), atOnce);
    EXPECT_FALSE(list->getIncomingEvents()->containsObject(atOnce)) << "it does not slide in";

    KVEShipsLogModel* toCome = KVEShipsLogModel::createEntry(200, 7, "Arriving", "");
    map->turnProcessing()->postShipsLogEntry(toCome, false);
    EXPECT_EQ(firstRecent(), toCome) << "the list is redrawn at once and the entry slides in";
    EXPECT_EQ(list->getIncomingEvents()->count(), 0u);
}

// The map's own list holds an entry to come back from the recent events until
// it is redrawn: the entry joins them as it slides in, not when it is posted.
TEST_F(RegionMapMenuTest, TheMapsListTakesAnEntryToComeAmongTheRecentEventsOnlyAsItSlidesIn)
{
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    KVHudEventList* list = mapHud->getEventList();
    ASSERT_NE(list, nullptr);
    sg::SGArray* recent = map->hudEvents().recentEvents();
    KVEShipsLogModel* toCome = KVEShipsLogModel::createEntry(200, 7, "Arriving", "");
    list->addEvent(toCome, false);
    EXPECT_FALSE(recent->containsObject(toCome)) << "not yet a recent event";
    EXPECT_TRUE(list->getIncomingEvents()->containsObject(toCome));
    list->refresh();
    ASSERT_GT(recent->count(), 0u);
    EXPECT_EQ(recent->objectAtIndex(0), toCome) << "it joins the recent events as it slides in";
}

// ---- nothing lost on quit ----

class RegionMapQuitTest : public RegionMapMenuTest {
protected:
    struct Shown {
        int tileX;
        int tileY;
        int turn;
        int fuel;
    };
    static Shown shownBy(KVRegionMapScene* map)
    {
        KVMapShipSprite* figure = map->getShipFigure();
        return {figure->getTileX(), figure->getTileY(), map->getGameData()->getTurn(), figure->getShip()->getFuel()};
    }
    // The program ends: the save's connection closes, dropping what was not
    // committed; then the game is opened again on the file.
    Shown reopen(KVRegionMapScene* map)
    {
        map->removeFromParentAndCleanup(true);
        mapHud->removeFromParentAndCleanup(true);
        frame();
        databases().save->closeDatabase();
        databases().save->openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        KVRegionMapScene* again = openGame();
        EXPECT_NE(again, nullptr);
        return again != nullptr ? shownBy(again) : Shown{};
    }
    // What the platform does when the window is closed or an end signal
    // arrives: the application is told before the director ends.
    static void endProgram()
    {
        AppDelegate application;
        sg::SGApplication::sharedApplication()->applicationWillTerminate();
    }
};

TEST_F(RegionMapQuitTest, TravelThenQuitReopensAtTheShownPositionDateAndFuel)
{
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    const Shown start = shownBy(map);
    flyEast(map, 6);
    const Shown before = shownBy(map);
    ASSERT_NE(before.tileX, start.tileX);
    ASSERT_GT(before.turn, start.turn);
    ASSERT_EQ(committedTurn(), start.turn) << "empty space: no checkpoint on the way";

    EXPECT_EQ(KVRegionMap::runningGame(), map);
    endProgram();
    const Shown after = reopen(map);
    EXPECT_EQ(after.tileX, before.tileX);
    EXPECT_EQ(after.tileY, before.tileY);
    EXPECT_EQ(after.turn, before.turn);
    EXPECT_EQ(after.fuel, before.fuel);
}

TEST_F(RegionMapQuitTest, QuitWhileFlyingStopsTheShipWhereItIs)
{
    exec("UPDATE GameShip SET fuel = 500;");
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    KVMapShipSprite* figure = map->getShipFigure();
    const int startX = figure->getTileX();
    // West: the HUD's right-hand panels take clicks east of the ship.
    clickAt(onScreen(map, {startX - 12, figure->getTileY()}), 1);
    tick(1.5f);
    ASSERT_TRUE(figure->isMoving());

    endProgram();
    EXPECT_FALSE(figure->isMoving());
    const Shown before = shownBy(map);
    EXPECT_LT(before.tileX, startX);
    EXPECT_GT(before.tileX, startX - 12);
    const Shown after = reopen(map);
    EXPECT_EQ(after.tileX, before.tileX);
    EXPECT_EQ(after.turn, before.turn);
    EXPECT_EQ(after.fuel, before.fuel);
}

TEST_F(RegionMapQuitTest, ACrashLeavesTheLastCommittedTurn)
{
    KVRegionMapScene* map = openGame();
    ASSERT_NE(map, nullptr);
    const Shown start = shownBy(map);
    flyEast(map, 6);
    ASSERT_NE(shownBy(map).tileX, start.tileX);
    // No end hook: the connection simply goes.
    const Shown after = reopen(map);
    EXPECT_EQ(after.tileX, start.tileX);
    EXPECT_EQ(after.turn, start.turn);
    EXPECT_EQ(after.fuel, start.fuel);
}

}  // namespace

