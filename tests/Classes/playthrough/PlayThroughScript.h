#pragma once

// A career played from the main menu with the program's own makers, on the
// databases made from the shipped files, with the game's clock stepped and a
// fixed seed: New Game through the wizard to the generated galaxy's first
// region map, a nearby world reached through the map's queue, its orbit, the
// landing, the zone's hub and a deal at its exchange; a contact's mission
// taken on and its first step carried out where it waits; a beat of travel
// until a hostile ship meets ours, the encounter, the battle and its result;
// back on the map, the escape menu's save slot, the main menu's saved
// captains and the slot restored into the region map again. Every input
// the script gives and every frame it steps is followed by afterInput, where
// a test may look at the game as it stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <typeinfo>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <sqlite3.h>

#include "Classes/newgame/PlayableFaction.h"
#include "app/AppDelegate.h"
#include "app/CCGMainMenu.h"
#include "app/KVEMenuBox.h"
#include "app/KVGameSaveSlotMenu.h"
#include "app/KVLoadingSceneRegionMap.h"
#include "app/KVMenuManageGames.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "base/SGRandom.h"
#include "combatreso/KVCombatResoBase.h"
#include "combatreso/KVCombatResolutionDefeat.h"
#include "combatreso/KVCombatResolutionDraw.h"
#include "combatreso/KVCombatResolutionVictory.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Zones.h"
#include "db/sqlite/CppSQLite3.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "extensions/SGControlSlider.h"
#include "sprites/SGSprite.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "extensions/SGTableViewCell.h"
#include "host/KVRegionMapGeometry.h"
#include "map/KVGateJump.h"
#include "map/KVRegionMapHud.h"
#include "map/KVShipMutiny.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "orbit/KVWorldOrbit.h"
#include "contacts/KVZoneContactDetails.h"
#include "labels/SGLabelBMFont.h"
#include "missionrun/KVZoneMissionRun.h"
#include "models/KVEGenericTableItem.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameContactModel.h"
#include "offers/KVMissionOfferRules.h"
#include "offers/KVZoneContactMissionOffer.h"
#include "models/story/KVEGameMissionModel.h"
#include "ui/KVHover.h"
#include "trade/KVZoneExchangeBuy.h"
#include "trade/KVZoneExchangeSell.h"
#include "zone/KVZone.h"
#include "Classes/playthrough/HudAgreesWithSave.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "state/KVMapShipSprite.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "db/datadb/CCGDataDb.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "newgame/KVNewGame.h"
#include "newgame/KVNewGameFactionList.h"
#include "newgame/KVNewGameProfile.h"
#include "rules/KVAppearance.h"
#include "rules/KVResources.h"
#include "rules/KVRandom.h"
#include "services/KVGraphicsConfig.h"
#include "shipcombat/CombatShipStep.h"
#include "shipcombat/KVCombatShip.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "story/advice/KVBarkBox.h"
#include "story/cinemas/KVCinema5000Intro.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressGrid.h"
#include "support/SGScreenHarness.h"
#include "ui/KVEGridView.h"

namespace playthrough {


namespace fs = std::filesystem;

constexpr int kShippedMap = 1;
constexpr int kSpaceKey = 32;
// "Traveler (Smuggler)" among the built-in templates.
constexpr unsigned kTraderTemplate = 3;
constexpr const char* kTraderTemplateName = "Traveler (Smuggler)";
constexpr int kWildernessZone = 9;
// The hub's exchange button that opens the buy screen.
constexpr int kExchangeBuy = 9;
// The battle's menu of movement orders.
constexpr int kMovementMenuTag = 5005;
// The seed the mission's stage plays from: its travels meet no other ship.
constexpr int kMissionStageSeed = 7;
// The seed the beat of travel plays from: the ship it meets is fought for
// several turns.
constexpr int kBeatStageSeed = 8;
// The seed the flight to the gate and the short flight beyond it play from:
// neither meets a ship, nor a hazard that leaves a screen open.
constexpr int kGateStageSeed = 1;

class PlayThroughTest : public sgtest::ScreenTest {
protected:
    // The design size the game gives its default 1600 x 900 window: the
    // screens are laid out for a design at least 980 points high.
    sg::SGSize windowSize() const override { return sg::SGSize(1742.0f, 980.0f); }

    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        databases();
        savedCounts = getAppearanceCounts();
        ASSERT_TRUE(GraphicsConfig::loadFile("graphicsConfig.json"));
        // The career makes its own save.
        databases().save->closeDatabase();
        fs::remove(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot));
        AppDelegate::registerScreenMakers();
        setRandomState(2024);
        // The game reseeds its dice from the clock (after the galaxy is made,
        // and at the main menu): here the clock is the test's own.
        setRandomSeedClock([]() -> uint32_t { return 2024u; });
    }
    // Looks at the game after each input and frame of the script; a test may
    // end the script there by raising.
    virtual void afterInput() {}
    void frame() override
    {
        ScreenTest::frame();
        afterInput();
    }
    void pressBack()
    {
        ScreenTest::pressBack();
        afterInput();
    }
    void clickAt(sg::SGPoint point, int kind = 0)
    {
        ScreenTest::clickAt(point, kind);
        afterInput();
    }
    void dragFrom(sg::SGPoint from, sg::SGPoint to)
    {
        ScreenTest::dragFrom(from, to);
        afterInput();
    }
    void typeKey(int code)
    {
        ScreenTest::typeKey(code);
        afterInput();
    }
    ::testing::AssertionResult afterPress(::testing::AssertionResult pressed)
    {
        afterInput();
        return pressed;
    }
    ::testing::AssertionResult pressDrawn(sg::SGNode* node, const std::string& what)
    {
        return afterPress(ScreenTest::pressDrawn(node, what));
    }
    ::testing::AssertionResult pressIcon(sg::SGNode* root, const std::string& frameName)
    {
        return afterPress(ScreenTest::pressIcon(root, frameName));
    }
    ::testing::AssertionResult pressMatching(sg::SGNode* root, const std::string& what,
                                             const std::function<bool(sg::SGNode*)>& match)
    {
        return afterPress(ScreenTest::pressMatching(root, what, match));
    }
    ::testing::AssertionResult pressCellCaption(sg::extension::SGScrollView* table, const std::string& caption)
    {
        return afterPress(ScreenTest::pressCellCaption(table, caption));
    }
    ::testing::AssertionResult pressGridItem(KVEGridView* grid, int item, const std::string& what)
    {
        return afterPress(sgtest::pressGridItem(grid, item, what, pressWay()));
    }

    void TearDown() override
    {
        setRandomSeedClock(nullptr);
        if (director != nullptr && scene != nullptr) {
            for (int i = 0; i < 12 && director->getSceneStackCount() > 1; ++i) {
                director->popScene();
                frame();
            }
        }
        setAppearanceCounts(savedCounts);
        ScreenTest::TearDown();
    }

    // The first node of the running scene of the class, looked for through
    // up to the seconds of the game's clock.
    template <class T>
    T* waitFor(float seconds)
    {
        T* found = find<T>(director->getRunningScene());
        for (float waited = 0; found == nullptr && waited < seconds; waited += 0.1f) {
            tick(0.1f);
            found = find<T>(director->getRunningScene());
        }
        return found;
    }
    template <class T>
    static T* find(sg::SGNode* root)
    {
        if (root == nullptr) {
            return nullptr;
        }
        if (auto* found = dynamic_cast<T*>(root)) {
            return found;
        }
        sg::SGArray* children = root->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (T* found = find<T>(static_cast<sg::SGNode*>(children->objectAtIndex(i)))) {
                return found;
            }
        }
        return nullptr;
    }
    // A screen standing directly in the running scene.
    template <class T>
    T* onTop()
    {
        sg::SGArray* children = director->getRunningScene()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) {
                return found;
            }
        }
        return nullptr;
    }
    // The settled zones of a world, each with its exchange.
    static int tradingZones(CCGGameDb* save, int regionId, int worldId)
    {
        return save->getDb()->execScalar(
            ("SELECT COUNT(*) FROM map.MapZone z JOIN map.MapPlanet p ON z.planetId = p._id WHERE p.regionId = " +
             std::to_string(regionId) + " AND p.worldId = " + std::to_string(worldId) +
             " AND z.zoneType != 9;")
                .c_str(),
            0);
    }
    // The contact the captain knows in a settled zone of the world (none of
    // the story's own) who offers missions; 0 when the world has none.
    static int missionContact(CCGGameDb* save, int regionId, int worldId)
    {
        return save->getDb()->execScalar(
            ("SELECT IFNULL(MIN(c._id), 0) FROM GameContact c JOIN data.Contact d ON d._id = c.contactId "
             "JOIN map.MapZone z ON z._id = c.mapZoneId JOIN map.MapPlanet p ON z.planetId = p._id "
             "WHERE c.characterKnows = 1 AND c.storyContactId = 0 AND d.offerMission > 0 AND z.zoneType != " +
             std::to_string(kWildernessZone) + " AND p.regionId = " + std::to_string(regionId) +
             " AND p.worldId = " + std::to_string(worldId) + ";")
                .c_str(),
            0);
    }
    // Every generator the game draws from seeded: the rules' own, the
    // engine's (a random pick from a list), the C library's and SQLite's,
    // from which the save's queries draw.
    static void seedGenerators(int seed)
    {
        setRandomState(static_cast<uint32_t>(seed));
        sg::sgSrand(static_cast<uint32_t>(seed));
        std::srand(static_cast<unsigned>(seed));
        sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, seed, nullptr);
    }
    static sg::SGNode* findNode(sg::SGNode* root, const std::function<bool(sg::SGNode*)>& test)
    {
        return sgtest::findNode(root, test);
    }
    // The orbit's land button of the zone.
    static sg::SGNode* landButton(KVWorldOrbit* orbit, int zone)
    {
        return findNode(orbit->getPlanetInfoLayer(), [zone](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
            auto* hover = item != nullptr ? dynamic_cast<KVHover*>(item->getHoverNode()) : nullptr;
            return item != nullptr && item->getTag() == zone && (hover == nullptr || hover->getTitle() != "Bookmark Zone");
        });
    }
    // The arrival served by the map's queue, then the zone's land button of
    // the orbit touched: the zone's hub, or null when the ship arrived
    // nowhere, the orbit offers no such landing or it opened no hub.
    KVZone* arriveAndLand(int zone)
    {
        KVWorldOrbit* orbit = waitFor<KVWorldOrbit>(90.0f);
        if (orbit == nullptr) {
            ADD_FAILURE() << "the arrival opened no orbit";
            return nullptr;
        }
        tick(1.0f);
        sg::SGNode* land = landButton(orbit, zone);
        if (land == nullptr) {
            ADD_FAILURE() << "the orbit offers no landing in zone " << zone;
            return nullptr;
        }
        if (!pressDrawn(land, "the land button of zone " + std::to_string(zone))) {
            ADD_FAILURE() << pressDrawn(land, "the land button of zone " + std::to_string(zone)).message();
            return nullptr;
        }
        KVZone* hub = waitFor<KVZone>(10.0f);
        if (hub == nullptr || hub->getZoneId() != zone) {
            return nullptr;
        }
        tick(1.0f);
        return hub;
    }
    // The hub's All Tasks pressed where it is drawn: the tanks are filled to
    // the ship's capacity, and the HUD shows what the save holds.
    void fillTanks(KVZone* hub, KVMapShipSprite* figure, CCGGameDb* save, const std::string& where)
    {
        // Known by its picture, as a player knows it.
        sg::SGNode* tasks = findNode(hub->getServicePanelNode(), [](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
            return item != nullptr && sgtest::showsFrame(item->getNormalImage(), "btn_service_payall_normal.png");
        });
        ASSERT_NE(tasks, nullptr) << "the All Tasks of " << where;
        // A new arrival may have left the officers' box over the hub (the
        // advice after a first desertion): Escape closes it first.
        if (hub->isOverlayOpen()) {
            pressBack();
            tick(0.3f);
        }
        ASSERT_TRUE(pressDrawn(tasks, "All Tasks of " + where));
        KVEGameShipModel* ship = figure->getShip();
        EXPECT_GT(ship->getFuelMax(), 0) << "the ship has tanks";
        EXPECT_EQ(ship->getFuel(), ship->getFuelMax()) << "the tanks are filled at " << where;
        expectHudBarAgreesWithSave(hub->getHud(), save, "after refuelling at " + where);
    }
    // The hub's button of a contact or a mission step (it carries the id)
    // touched: the screen it opens, or null when the hub lists no such
    // button or no screen of the class showed.
    template <class T>
    T* openFromHub(KVZone* hub, sg::SEL_MenuHandler action, int id)
    {
        sg::SGNode* button = findNode(hub->getContactsLayer(), [action, id](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
            auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            return value != nullptr && value->getValue() == id && item->getSelector() == action;
        });
        if (button == nullptr) {
            ADD_FAILURE() << "the hub lists no button for " << id;
            return nullptr;
        }
        if (const ::testing::AssertionResult pressed = pressDrawn(button, "the hub's button for " + std::to_string(id));
            !pressed) {
            ADD_FAILURE() << pressed.message();
            return nullptr;
        }
        T* screen = waitFor<T>(3.0f);
        tick(1.0f);
        return screen;
    }
    // The tile of the nearest other world of the map's quadrant whose id
    // passes the test; (-1, -1) when none does.
    static KVTilePoint nearestWorld(KVRegionMapScene* map, const std::function<bool(int)>& test)
    {
        KVMapShipSprite* figure = map->getShipFigure();
        KVTilePoint found{-1, -1};
        int best = std::numeric_limits<int>::max();
        for (int x = 0; x < 256; ++x) {
            for (int y = 0; y < 256; ++y) {
                const int distance = std::abs(x - figure->getTileX()) + std::abs(y - figure->getTileY());
                const int world = distance > 0 && distance < best ? map->worldIdAt({x, y}) : 0;
                if (world > 0 && test(world)) {
                    best = distance;
                    found = {x, y};
                }
            }
        }
        return found;
    }
    static bool isMenuItem(sg::SGNode* node) { return dynamic_cast<sg::SGMenuItemSprite*>(node) != nullptr; }
    static sg::SGMenuItem* entryOf(sg::SGMenu* menu, sg::SEL_MenuHandler action)
    {
        sg::SGArray* items = menu != nullptr ? menu->getChildren() : nullptr;
        for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(items->objectAtIndex(i));
            if (item != nullptr && item->getSelector() == action) {
                return item;
            }
        }
        return nullptr;
    }

    // Leaves what stands over the map (a zone's hub, an orbit, a screen
    // over the HUD) with Escape, as a player would, until the map runs bare
    // and idle; nothing happens when it already does.
    bool backToMap(KVRegionMapScene* map)
    {
        for (int i = 0; i < 8 && !mapBare(map); ++i) {
            pressBack();
            tick(0.5f);
        }
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        return mapBare(map) && map->isIdle();
    }
    bool mapBare(KVRegionMapScene* map)
    {
        return director->getRunningScene() == map->getParent() && !map->getMapHud()->isOverlayOpen();
    }
    static sg::SGMenuItem* itemWith(sg::SGNode* root, sg::SEL_MenuHandler action)
    {
        return static_cast<sg::SGMenuItem*>(findNode(root, [action](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(node);
            return item != nullptr && item->getSelector() == action;
        }));
    }
    static KVEMenuBox* escapeMenu(KVRegionMapScene* map)
    {
        return dynamic_cast<KVEMenuBox*>(map->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag));
    }

    // The title of a command list's row.
    static std::string rowTitle(sg::SGArray* rows, int index)
    {
        if (rows == nullptr || index < 0 || static_cast<unsigned>(index) >= rows->count()) {
            return "";
        }
        return static_cast<KVEGenericTableItem*>(rows->objectAtIndex(static_cast<unsigned>(index)))->getTitle();
    }
    // The slider's thumb dragged to its lowest end, as a player drags it.
    ::testing::AssertionResult slideToLowest(sg::extension::SGControlSlider* slider)
    {
        sg::SGNode* thumb = slider->getThumbSprite();
        sgtest::DrawnControl control;
        if (::testing::AssertionResult found = sgtest::findDrawn(thumb, "the slider's thumb", &control); !found) {
            return found;
        }
        sg::SGNode* track = slider->getBackgroundSprite();
        const sg::SGPoint lowest = track->convertToWorldSpace(sg::SGPoint(0, track->getContentSize().height / 2));
        dragFrom(control.point, sg::SGPoint(lowest.x - 20.0f, control.point.y));
        frame();
        return ::testing::AssertionSuccess();
    }
    // The advice box tapped on its text, as a player taps through it.
    ::testing::AssertionResult pressAdvice(KVBarkBox* box)
    {
        sg::SGNode* text = findNode(box, [](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            if (label == nullptr || label->getString()[0] == '\0') {
                return false;
            }
            for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
                if (!n->isVisible()) {
                    return false;
                }
            }
            return true;
        });
        return pressDrawn(text, "the advice's text");
    }

    // The mutiny standing over the map settled as a captain would: its
    // drawn "Increase Crew Pay Rate" raises every wage aboard by 2 and the
    // crew's morale, and marks the mutiny settled; "Mutiny Over" then
    // deletes it and returns to the map.
    void settleMutinyWithPay(KVRegionMapScene* map, CCGGameDb* save, const std::string& where)
    {
        auto* mutiny = waitFor<KVShipMutiny>(2.0f);
        ASSERT_NE(mutiny, nullptr) << where;
        tick(0.5f);
        const auto sql = [save](const std::string& query) { return save->getDb()->execScalar(query.c_str(), -1); };
        const std::string aboard =
            " FROM GameCharacter g JOIN Character c ON c._id = g.gameCharacterId WHERE g.gameShipId = "
            "(SELECT _id FROM GameShip WHERE active = 1)";
        const int pending = sql("SELECT IFNULL(MAX(_id), 0) FROM GameCombatPending WHERE combatType = 3;");
        ASSERT_GT(pending, 0) << "the mutiny waits as a pending fight " << where;
        EXPECT_GT(static_cast<int>(mutiny->getMutineers()->count()), 0) << "someone mutinies " << where;
        const int crew = sql("SELECT COUNT(*)" + aboard + ";");
        // The raise adds 2 to the wage each member holds on the ship's figure:
        // the captain's is set to nothing there when he rises a level in a
        // zone, and the saved one is left as it was.
        int figureCrew = 0;
        int wagesBefore = 0;
        SGDICT_FOREACH(map->getShipFigure()->getCrewMembers(), element)
        {
            if (auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject())) {
                ++figureCrew;
                wagesBefore += member->getPayRate();
            }
        }
        EXPECT_EQ(figureCrew, crew) << "the figure holds everyone aboard " << where;
        const int moraleBefore = sql("SELECT SUM(c.spirit)" + aboard + ";");
        ASSERT_TRUE(pressCellCaption(mutiny->getTableView(), "Increase Crew Pay Rate")) << where;
        tick(0.2f);
        EXPECT_FALSE(mutiny->isMutinyActive()) << where;
        EXPECT_EQ(sql("SELECT SUM(g.payRate)" + aboard + ";"), wagesBefore + 2 * crew) << "every wage rose " << where;
        EXPECT_GT(sql("SELECT SUM(c.spirit)" + aboard + ";"), moraleBefore) << "the crew's morale rose " << where;
        EXPECT_EQ(sql("SELECT combatState FROM GameCombatPending WHERE _id = " + std::to_string(pending) + ";"), 2)
            << "the mutiny is settled " << where;
        std::string salaryLine;
        for (unsigned i = 0; i < mutiny->getRows()->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(mutiny->getRows()->objectAtIndex(i));
            if (row->getTitle() == "Crew Salary Increased") {
                salaryLine = row->getBody();
            }
        }
        EXPECT_NE(salaryLine.find("for " + std::to_string(crew) + " of the crew"), std::string::npos)
            << "the result line " << where << ": " << salaryLine;
        ASSERT_TRUE(pressCellCaption(mutiny->getTableView(), "Mutiny Over")) << where;
        for (int i = 0; i < 60 && (onTop<KVRegionMapScene>() != map || !map->isIdle()); ++i) {
            tick(0.1f);
        }
        ASSERT_EQ(onTop<KVRegionMapScene>(), map) << "Mutiny Over returned to the map " << where;
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(pending) + ";"), 0)
            << "Mutiny Over deleted the mutiny " << where;
    }

    // The crew of the active ship as the save holds them: id, crew type,
    // level, hit points and experience, by id.
    using CrewRow = std::tuple<int, int, int, int, int>;
    static std::vector<CrewRow> crewOf(CCGGameDb* save)
    {
        std::vector<CrewRow> rows;
        for (CppSQLite3Query q = save->getDb()->execQuery(
                 "SELECT g._id, g.crewTypeId, c.level, c.health, c.experience FROM GameCharacter g JOIN Character c "
                 "ON c._id = g.gameCharacterId WHERE g.gameShipId = (SELECT _id FROM GameShip WHERE active = 1) "
                 "ORDER BY g._id;");
             !q.eof(); q.nextRow()) {
            rows.emplace_back(q.getIntField(0), q.getIntField(1), q.getIntField(2), q.getIntField(3),
                              q.getIntField(4));
        }
        return rows;
    }
    static int captainLevelOf(const std::vector<CrewRow>& crew)
    {
        for (const CrewRow& row : crew) {
            if (std::get<1>(row) == 1) {
                return std::get<2>(row);
            }
        }
        return -1;
    }

    KVAppearanceCounts savedCounts;

    // The career as the play-through plays it, from the main menu to the
    // restored slot.
    void playCareer();
};

inline void PlayThroughTest::playCareer()
{
    const int faction = newgametest::playableFaction(kShippedMap);
    ASSERT_GT(faction, 0);

    // The main menu's New Game opens the template list.
    CCGMainMenu* menu = CCGMainMenu::create();
    ASSERT_NE(menu, nullptr);
    scene->addChild(menu);
    // The menu seeds the game's generator from the clock: the career is
    // played from the fixed seed.
    seedGenerators(2024);
    tick(0.5f);
    ASSERT_TRUE(pressIcon(menu->getEntryMenu(), "btn_newgame_normal.png"));
    KVNewGame* templates = waitFor<KVNewGame>(2.0f);
    ASSERT_NE(templates, nullptr) << "New Game opens the templates";
    tick(0.5f);

    // The trader's template (its ship has a hold) touched and launched: the
    // captain's profile, a faction chosen in its list with two touches, and
    // Launch.
    ASSERT_TRUE(pressCellCaption(templates->getTableView(), kTraderTemplateName));
    frame();
    ASSERT_EQ(templates->getSelectedIndex(), static_cast<int>(kTraderTemplate));
    ASSERT_TRUE(templates->getLaunchButton()->isEnabled());
    ASSERT_TRUE(pressIcon(templates, "btn_minigameblue2_right_normal.png"));
    KVNewGameProfile* profile = waitFor<KVNewGameProfile>(2.0f);
    ASSERT_NE(profile, nullptr) << "Launch opens the captain's profile";
    tick(0.5f);
    ASSERT_TRUE(pressIcon(profile, "btn_cc_faction_normal.png"));
    auto* factions = waitFor<KVNewGameFactionList>(1.0f);
    ASSERT_NE(factions, nullptr);
    tick(0.3f);
    // The faction's row, known by the name the list shows.
    std::string factionShown;
    for (unsigned i = 0; factions->getFactions() != nullptr && i < factions->getFactions()->count(); ++i) {
        auto* row = static_cast<KVEMapFactionModel*>(factions->getFactions()->objectAtIndex(i));
        if (row->getId() == faction) {
            factionShown = row->getFactionName();
        }
    }
    ASSERT_FALSE(factionShown.empty()) << "the list offers faction " << faction;
    for (int touch = 0; touch < 2; ++touch) {
        ASSERT_TRUE(pressCellCaption(factions->getFactionTable(), factionShown)) << "touch " << touch;
        frame();
    }
    tick(0.5f);
    auto* launchMenu = dynamic_cast<sg::SGMenu*>(findByTag(director->getRunningScene(), KVNewGameProfile::kBottomMenuTag));
    ASSERT_NE(launchMenu, nullptr);
    ASSERT_TRUE(pressIcon(launchMenu, "btn_text_launch_normal.png"));
    const int gameId = profile->getStartedGameId();
    ASSERT_GT(gameId, 0) << "the career started";

    // The loading scene hands over to the region map of the generated
    // galaxy; the intro plays over it and is skipped.
    KVRegionMapScene* map = waitFor<KVRegionMapScene>(8.0f);
    ASSERT_NE(map, nullptr) << "the loading scene reached the map";
    KVCinema5000Intro* intro = waitFor<KVCinema5000Intro>(8.0f);
    ASSERT_NE(intro, nullptr) << "a first career plays the intro";
    // Space skips the court to the council, whose Skip All ends the cinema.
    typeKey(kSpaceKey);
    tick(3.6f);
    sg::SGNode* skip = findByTag(intro->getStageLayer(), KVCinema5000Intro::kSkipAllTag);
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(skip->getChildren()->objectAtIndex(0)), "Skip All"));
    for (int i = 0; i < 60 && onTop<KVCinema5000Intro>() != nullptr; ++i) {
        tick(0.1f);
    }
    ASSERT_EQ(onTop<KVCinema5000Intro>(), nullptr) << "the intro ended";
    ASSERT_EQ(waitFor<KVRegionMapScene>(3.0f), map) << "back on the map";
    CCGGameDb* save = map->getGameDb();
    ASSERT_NE(save, nullptr);
    EXPECT_STREQ(save->getDb()->execQuery("PRAGMA integrity_check;").getStringField(0), "ok");
    EXPECT_GT(map->getGameData()->getMoney(), 0);
    EXPECT_NE(map->getCurrentQuadrant(), nullptr);
    expectIntroPromiseKept(map, save);
    // The crew start at the levels their experience reaches by the level
    // table, the rule every pay day applies; the career row names the
    // captain's.
    const std::vector<CrewRow> startingCrew = crewOf(save);
    ASSERT_GT(startingCrew.size(), 3u);
    for (const auto& [id, type, level, health, experience] : startingCrew) {
        EXPECT_EQ(databases().data->readCharacterLevelByXp(experience, type)->getLevel(), level)
            << "crew member " << id << " of type " << type << " with " << experience << " experience";
        EXPECT_GT(health, 0) << "crew member " << id;
    }
    EXPECT_EQ(databases().profile->getDb()->execScalar(
                  ("SELECT level FROM CoreData WHERE _id = " + std::to_string(gameId) + ";").c_str(), -1),
              captainLevelOf(startingCrew));

    // The officers' first advice, tapped through.
    auto* box = dynamic_cast<KVBarkBox*>(map->getMapHud()->getBarkBox());
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 40 && box->isBoxOpen(); ++i) {
        ASSERT_TRUE(pressAdvice(box)) << "advice " << i;
        tick(0.2f);
    }
    ASSERT_FALSE(box->isBoxOpen());
    tick(1.0f);

    // The career's ship starts with a cargo hold.
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->getShipSummary(), nullptr);
    EXPECT_GT(figure->getShipSummary()->getHoldsCargo(), 0);

    // The nearest other world of the quadrant, right-clicked: the queue
    // serves the travel until the arrival opens the world's orbit.
    const int region = map->getRegion()->getId();
    const KVTilePoint target =
        nearestWorld(map, [save, region](int world) { return tradingZones(save, region, world) > 0; });
    ASSERT_GE(target.x, 0) << "the quadrant has another world with a trading zone";
    const int turnBefore = map->getGameData()->getTurn();
    map->centerMapOn(map->positionForTileCoord(target), true, true);
    frame();
    clickAt(map->convertToWorldSpace(map->positionForTileCoord(target)), 1);
    EXPECT_TRUE(figure->isMoving()) << "the ship set off for the world at " << target.x << ", " << target.y;
    KVWorldOrbit* orbit = waitFor<KVWorldOrbit>(90.0f);
    ASSERT_NE(orbit, nullptr) << "the arrival opened the orbit";
    EXPECT_GT(map->getGameData()->getTurn(), turnBefore) << "the travel took turns";

    // The land button of a settled zone of the world touched: the hub.
    tick(1.0f);
    int settled = 0;
    for (int zone : {orbit->getFirstZoneId(), orbit->getSecondZoneId()}) {
        KVEMapZoneModel* row = zone > 0 ? gamedb::readMapZone(*save, zone) : nullptr;
        if (row == nullptr || row->getId() != zone || row->getZoneType() == kWildernessZone) {
            continue;
        }
        if (settled == 0) {
            settled = zone;
        }
    }
    ASSERT_GT(settled, 0) << "the world has a settled zone";
    sg::SGNode* land = landButton(orbit, settled);
    ASSERT_NE(land, nullptr) << "the zone's land button";
    ASSERT_TRUE(pressDrawn(land, "the land button of zone " + std::to_string(settled)));
    KVZone* hub = waitFor<KVZone>(10.0f);
    ASSERT_NE(hub, nullptr) << "the landing opened the zone's hub";
    EXPECT_EQ(hub->getZoneId(), settled);
    EXPECT_EQ(map->getLandedZoneId(), settled);

    // The hub's exchange: one unit of the first good on offer bought, then
    // sold from the Sell Cargo tab; the money follows each deal.
    tick(0.5f);
    sg::SGNode* buyButton = findNode(hub->getServicePanelNode(), [](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
        auto* kind = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
        return kind != nullptr && kind->getValue() == kExchangeBuy;
    });
    ASSERT_NE(buyButton, nullptr) << "the hub offers its exchange";
    ASSERT_TRUE(pressDrawn(buyButton, "the hub's exchange"));
    auto* buy = dynamic_cast<KVZoneExchangeBuy*>(hub->getOpenServiceScreen());
    ASSERT_NE(buy, nullptr) << "the exchange opened";
    ASSERT_GT(buy->getRowCount(), 0) << "the zone supplies goods";
    const int good = static_cast<KVEResourcesByResourceModel*>(buy->getRows()->objectAtIndex(0))->getId();
    const std::string goodName = ::resourceName(good);
    ASSERT_TRUE(pressCellCaption(buy->getTableView(), goodName));
    ASSERT_NE(buy->getSlider(), nullptr) << "the good may be bought";
    ASSERT_TRUE(slideToLowest(buy->getSlider()));
    ASSERT_EQ(buy->getQuantity(), 1);
    const auto money = [save] { return save->getDb()->execScalar("SELECT money FROM GameData;"); };
    const auto units = [save, good] {
        return save->getDb()->execScalar(
            ("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE cargoTypeId = " + std::to_string(good) + ";")
                .c_str());
    };
    const int unitsBefore = units();
    const int moneyBefore = money();
    ASSERT_TRUE(pressIcon(buy->getDetailContent(), "btn_purchase_normal.png"));
    EXPECT_EQ(units(), unitsBefore + 1) << buy->lastNotice();
    const int afterPurchase = money();
    EXPECT_LT(afterPurchase, moneyBefore) << "the unit was paid for";
    EXPECT_EQ(map->getGameData()->getMoney(), afterPurchase);
    expectHudBarAgreesWithSave(hub->getHud(), save, "after the purchase");

    ASSERT_TRUE(pressIcon(buy, "btn_sellcargo_normal.png"));
    auto* sell = dynamic_cast<KVZoneExchangeSell*>(hub->getOpenServiceScreen());
    ASSERT_NE(sell, nullptr) << "the Sell Cargo tab";
    int row = -1;
    for (int i = 0; i < sell->getRowCount(); ++i) {
        if (static_cast<KVEShipCargoModel*>(sell->getRows()->objectAtIndex(static_cast<unsigned>(i)))->getCargoTypeId() ==
            good) {
            row = i;
        }
    }
    ASSERT_GE(row, 0) << "the bought unit is in the hold";
    ASSERT_TRUE(pressCellCaption(sell->getTableView(), goodName));
    if (sell->getSlider() != nullptr) {
        ASSERT_TRUE(slideToLowest(sell->getSlider()));
    }
    ASSERT_EQ(sell->getQuantity(), 1);
    ASSERT_TRUE(pressIcon(sell->getDetailContent(), "btn_sell_normal.png"));
    EXPECT_EQ(units(), unitsBefore) << sell->lastNotice();
    EXPECT_GT(money(), afterPurchase) << "the sale paid";
    EXPECT_EQ(map->getGameData()->getMoney(), money());
    pressBack();
    EXPECT_FALSE(hub->isServiceOpen()) << "Escape closed the exchange";
    // The mission's flights lie ahead: the captain fills the tanks before
    // leaving, as an empty tank costs the crew's morale on every step.
    fillTanks(hub, figure, save, "the first hub");
    ASSERT_FALSE(HasFatalFailure());

    // A contact's mission. Back on the map, the ship goes to the nearest
    // other world where the captain knows a contact who offers missions,
    // lands in the contact's zone and visits them from the hub; the goal
    // card of their Missions asks for an offer, which is accepted with its
    // waypoint. Travel to Waypoint takes the ship to the first step's world,
    // the landing's hub lists the step, and its screen carries it out with
    // the first option that can be chosen. The stage ends on the region map.
    // The stage plays from a seed of its own, whatever the stages before drew.
    seedGenerators(kMissionStageSeed);
    ASSERT_TRUE(backToMap(map)) << "Escape left the hub and the orbit";
    const KVTilePoint meeting =
        nearestWorld(map, [save, region](int world) { return missionContact(save, region, world) > 0; });
    ASSERT_GE(meeting.x, 0) << "the captain knows a contact with missions on another world of the quadrant";
    const int patron = missionContact(save, region, map->worldIdAt(meeting));
    const int patronZone = gamedb::readGameContact(*save, patron)->getMapZoneId();
    map->centerMapOn(map->positionForTileCoord(meeting), true, true);
    frame();
    clickAt(map->convertToWorldSpace(map->positionForTileCoord(meeting)), 1);
    hub = arriveAndLand(patronZone);
    ASSERT_NE(hub, nullptr) << "the ship reached the contact's world and the landing its zone";
    auto* contactScreen = openFromHub<KVZoneContactDetails>(hub, menu_selector(KVZone::onContactButton), patron);
    ASSERT_NE(contactScreen, nullptr) << "the hub's visit opened the contact's screen";
    ASSERT_TRUE(pressCellCaption(contactScreen->getServiceGrid(), "Missions")) << "the contact offers Missions";
    auto* offers = waitFor<KVZoneContactMissionOffer>(2.0f);
    ASSERT_NE(offers, nullptr) << "Missions opened the offers";
    auto* cards = dynamic_cast<sg::SGMenu*>(findByTag(offers->getDetailNode(), KVZoneContactMissionOffer::kCardMenuTag));
    ASSERT_TRUE(cards != nullptr && cards->getChildren() != nullptr && cards->getChildren()->count() > 0)
        << "the header holds the contact's goal cards";
    ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(cards->getChildren()->objectAtIndex(0)), "the first goal card"));
    tick(0.1f);
    ASSERT_EQ(offers->getRowCount(), 2) << "the card brought an offer";
    const auto sql = [save](const std::string& query) { return save->getDb()->execScalar(query.c_str(), -1); };
    const int mission = sql("SELECT _id FROM GameMission WHERE acceptState = 1 AND contactId = " +
                            std::to_string(patron) + ";");
    ASSERT_GT(mission, 0);
    const std::string m = std::to_string(mission);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE characterKnows > 0 AND missionId = " + m + ";"), 0)
        << "an offer's steps are not known yet";
    auto* offered = dynamic_cast<KVEGameMissionModel*>(offers->getRows()->objectAtIndex(1));
    ASSERT_NE(offered, nullptr) << "the offer's row";
    ASSERT_TRUE(pressCellCaption(offers->getTableView(), offers::offerRowTitle(offered->getMissionTitle())));
    tick(0.1f);
    ASSERT_TRUE(pressDrawn(offers->getActionButton(), "the offer's action button"));
    tick(0.1f);
    ASSERT_TRUE(pressDrawn(offers->getAcceptWaypointButton(), "Accept with Waypoint"));
    tick(0.1f);
    EXPECT_EQ(sql("SELECT acceptState FROM GameMission WHERE _id = " + m + ";"), 0) << "the offer was accepted";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE characterKnows < 0 AND missionId = " + m + ";"), 0)
        << "its steps are known";
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 7;"), 1) << "one mission accepted";
    EXPECT_GT(sql("SELECT COUNT(*) FROM GamePathStep;"), 0) << "the course to the first step";
    const int step = sql("SELECT _id FROM GameMissionStep WHERE missionId = " + m +
                         " ORDER BY missionSegmentId, _id LIMIT 1;");
    const int stepZone = sql("SELECT mapZoneId FROM GameMissionStep WHERE _id = " + std::to_string(step) + ";");
    // The course to the step lies ahead: Escape leaves the offers and the
    // contact, and the captain fills the tanks at the hub before leaving, as
    // an empty tank costs the crew's morale on every step.
    for (int i = 0; i < 4 && (onTop<KVZone>() != hub || hub->isServiceOpen()); ++i) {
        pressBack();
        tick(0.5f);
    }
    ASSERT_EQ(onTop<KVZone>(), hub) << "back at the contact's hub";
    fillTanks(hub, figure, save, "the contact's hub");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(backToMap(map)) << "Escape left the hub and the orbit";

    ASSERT_TRUE(pressDrawn(map->getMapHud()->getTravelButton(), "Travel to Waypoint"));
    hub = arriveAndLand(stepZone);
    ASSERT_NE(hub, nullptr) << "Travel to Waypoint reached the step's world and the landing its zone";
    auto* run = openFromHub<KVZoneMissionRun>(hub, menu_selector(KVZone::onMissionStepButton), step);
    ASSERT_NE(run, nullptr) << "the hub's step opened the step's screen over the hub";
    EXPECT_EQ(run->getStep()->getId(), step);
    int option = -1;
    for (unsigned i = 0; option < 0 && run->getRows() != nullptr && i < run->getRows()->count(); ++i) {
        const int action = static_cast<KVEGenericTableItem*>(run->getRows()->objectAtIndex(i))->getValue1();
        if (action != -1 && action != KVZoneMissionRun::kTryAgainLater) {
            option = static_cast<int>(i);
        }
    }
    ASSERT_GE(option, 0) << "the step offers a way to carry it out";
    const int turnBeforeStep = sql("SELECT turn FROM GameData;");
    const std::string segment =
        std::to_string(sql("SELECT missionSegmentId FROM GameMissionStep WHERE _id = " + std::to_string(step) + ";"));
    // The mission the contact offered may be this one step or more.
    const int laterSteps = sql("SELECT COUNT(*) FROM GameMissionStep WHERE missionId = " + m + " AND _id != " +
                               std::to_string(step) + ";");
    ASSERT_TRUE(pressCellCaption(run->getTableView(), rowTitle(run->getRows(), option)));
    ASSERT_TRUE(run->isResultShown()) << "the option was resolved";
    EXPECT_FALSE(run->resultLines().empty());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(step) + ";"), 0)
        << "the step was carried out";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionSegment WHERE _id = " + segment + ";"), 0)
        << "its segment is done";
    if (laterSteps > 0) {
        EXPECT_FALSE(run->isMissionComplete());
        EXPECT_EQ(sql("SELECT characterKnows > 0 FROM GameMissionStep WHERE missionId = " + m + " AND _id = " +
                      std::to_string(run->getNextStepId()) + ";"),
                  1)
            << "the mission's next step is known";
        EXPECT_EQ(sql("SELECT acceptState FROM GameMission WHERE _id = " + m + ";"), 0) << "the mission goes on";
    } else {
        EXPECT_TRUE(run->isMissionComplete()) << "its only step done, the mission is";
        EXPECT_NE(sql("SELECT acceptState FROM GameMission WHERE _id = " + m + ";"), 0) << "the mission is over";
    }
    EXPECT_GT(sql("SELECT turn FROM GameData;"), turnBeforeStep) << "the step took time";
    auto* buttons = dynamic_cast<sg::SGMenu*>(findByTag(run, KVZoneMissionRun::kButtonMenuTag));
    ASSERT_TRUE(buttons != nullptr && buttons->getChildren() != nullptr && buttons->getChildren()->count() > 0);
    // The buttons fade in after the result's lines.
    auto* continueButton = dynamic_cast<sg::SGMenuItem*>(buttons->getChildren()->objectAtIndex(0));
    ASSERT_NE(continueButton, nullptr);
    for (int i = 0; i < 100 && continueButton->getDisplayedOpacity() < 255; ++i) {
        tick(0.1f);
    }
    ASSERT_TRUE(pressDrawn(continueButton, "Continue"));
    EXPECT_EQ(waitFor<KVZone>(5.0f), hub) << "Continue returned to the hub";
    ASSERT_TRUE(backToMap(map)) << "Escape left the hub and the orbit";

    // A hostile ship met on the way. The captain flies home to the first
    // world, fills the tanks there with the hub's All Tasks and goes back up
    // to the map, then flies a beat out into open space and home again,
    // landing at home for fuel, until a ship meets ours on the way or at the
    // landing. The encounter's Fight,
    // the battle played with the order panel (close in, fire every weapon,
    // end the turn), its result screen and its last row lead back to the map.
    // The stage plays from a seed of its own, whatever the stages before drew.
    seedGenerators(kBeatStageSeed);
    const KVTilePoint home = target;
    const int turnBeforeBeat = map->getGameData()->getTurn();
    const auto refuelAndLeave = [&](KVZone* landed) {
        fillTanks(landed, figure, save, "home's hub");
        ASSERT_FALSE(HasFatalFailure());
        // Escape leaves the hub, then the orbit.
        for (int i = 0; i < 4 && onTop<KVRegionMapScene>() == nullptr; ++i) {
            pressBack();
            tick(1.0f);
        }
        ASSERT_EQ(onTop<KVRegionMapScene>(), map) << "back on the map";
        for (int i = 0; i < 50 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
    };
    // The way out: the farthest free tile of space within eight tiles east
    // or west of home.
    KVTilePoint away{-1, -1};
    for (int reach = 8; reach > 2 && away.x < 0; --reach) {
        for (int side : {1, -1}) {
            const KVTilePoint tile{home.x + side * reach, home.y};
            if (away.x < 0 && map->geometry().isValidTile(tile) && map->worldIdAt(tile) == 0 &&
                map->gateDirAt(tile) == 0) {
                away = tile;
            }
        }
    }
    ASSERT_GE(away.x, 0) << "open space near home";
    KVCombatShipPreamble* encounter = nullptr;
    const auto encounterShown = [&] {
        encounter = find<KVCombatShipPreamble>(director->getRunningScene());
        return encounter != nullptr;
    };
    // A crew worn down on the way may rise in a mutiny, which breaks the
    // course off; the captain settles it and flies on to the same place.
    const auto mutinyShown = [&] { return find<KVShipMutiny>(director->getRunningScene()) != nullptr; };
    int mutinies = 0;
    for (int leg = 0; leg < 24 && encounter == nullptr; ++leg) {
        const bool homeward = (leg + mutinies) % 2 == 0;
        const KVTilePoint to = homeward ? home : away;
        map->centerMapOn(map->positionForTileCoord(to), true, true);
        frame();
        clickAt(map->convertToWorldSpace(map->positionForTileCoord(to)), 1);
        // The course's end, or what broke it off, and a second for its screen.
        for (int i = 0; i < 300 && !encounterShown() && !mutinyShown() && (figure->isMoving() || !map->isIdle());
             ++i) {
            tick(0.1f);
        }
        tick(1.0f);
        if (!encounterShown() && mutinyShown()) {
            settleMutinyWithPay(map, save, "on leg " + std::to_string(leg));
            ASSERT_FALSE(HasFatalFailure());
            ++mutinies;
            continue;
        }
        if (encounterShown() || !homeward) {
            continue;
        }
        KVWorldOrbit* above = waitFor<KVWorldOrbit>(2.0f);
        ASSERT_NE(above, nullptr) << "home's orbit on leg " << leg << "; a screen of its own stands over the map";
        tick(1.0f);
        sg::SGNode* landing = findNode(above->getPlanetInfoLayer(), [settled](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
            auto* hover = item != nullptr ? dynamic_cast<KVHover*>(item->getHoverNode()) : nullptr;
            return item != nullptr && item->getTag() == settled &&
                   (hover == nullptr || hover->getTitle() != "Bookmark Zone");
        });
        ASSERT_NE(landing, nullptr);
        ASSERT_TRUE(pressDrawn(landing, "the land button of home"));
        KVZone* landed = nullptr;
        for (int i = 0; i < 100 && landed == nullptr && !encounterShown(); ++i) {
            tick(0.1f);
            landed = onTop<KVZone>();
        }
        if (landed != nullptr) {
            tick(0.5f);
            refuelAndLeave(landed);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    ASSERT_NE(encounter, nullptr) << "no ship met ours by turn " << map->getGameData()->getTurn();
    const int fightRow = save->getDb()->execScalar("SELECT MAX(_id) FROM GameCombatPending;");
    const int enemyShip =
        save->getDb()->execScalar(("SELECT combatShipId FROM GameCombatPending WHERE _id = " +
                                   std::to_string(fightRow) + ";").c_str());
    ASSERT_GT(enemyShip, 0) << "the encounter waits on its fight";
    tick(0.5f);
    int fight = -1;
    for (unsigned i = 0; i < encounter->getRows()->count(); ++i) {
        auto* row = static_cast<KVEGenericTableItem*>(encounter->getRows()->objectAtIndex(i));
        if (row->getValue1() == KVCombatShipPreamble::kFight && row->getStyle() == 0) {
            fight = static_cast<int>(i);
        }
    }
    ASSERT_GE(fight, 0) << "the captain may fight";
    ASSERT_TRUE(pressCellCaption(encounter->getTableView(), rowTitle(encounter->getRows(), fight)));
    auto* battle = waitFor<KVCombatShip>(6.0f);
    ASSERT_NE(battle, nullptr) << "Fight opened the battle";
    // The battle's scene leaves the director when the fight is decided: it
    // is held to the end of the fight, and let go to the pool however the
    // fight's part of the script ends (an assertion, a run that ends inside
    // the fight), so that the scene dies with the frame as the director's
    // own would.
    struct ToPool {
        void operator()(KVCombatShip* scene) const { scene->autorelease(); }
    };
    battle->retain();
    std::unique_ptr<KVCombatShip, ToPool> held(battle);
    tick(1.0f);
    const auto range = [save, fightRow] {
        return save->getDb()->execScalar(
            ("SELECT combatRange FROM GameCombatPending WHERE _id = " + std::to_string(fightRow) + ";").c_str());
    };
    int ordersGiven = 0;
    for (int turn = 0; turn < 40 && battle->getEndNotice() == 0; ++turn) {
        auto* moves = dynamic_cast<sg::SGMenu*>(battle->getUiLayer()->getChildByTag(kMovementMenuTag));
        // The guns bite from range 2 to 4: close in from afar, back off when
        // the enemy comes alongside.
        const int distance = range();
        // Advance or Retreat, known by its picture.
        const char* picture = distance > 2   ? "talent_movelarge_advance_normal.png"
                              : distance < 2 ? "talent_movelarge_retreat_normal.png"
                                             : nullptr;
        sg::SGNode* move = picture != nullptr ? findNode(moves, [picture](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
            return item != nullptr && sgtest::showsFrame(item->getNormalImage(), picture);
        })
                                              : nullptr;
        if (move != nullptr) {
            ASSERT_TRUE(pressDrawn(move, distance > 2 ? "Close Range" : "Withdraw")) << "turn " << turn;
        }
        // The weapons tab, then every weapon not yet ordered, each pressed by
        // its cell in the drawn grid.
        ASSERT_TRUE(pressDrawn(battle->getWeaponsButton(), "Fire Weapons")) << "turn " << turn;
        KVEGridView* grid = battle->getOrderGrid();
        ASSERT_NE(grid, nullptr) << "the weapons panel";
        sg::SGArray* weapons = battle->getPlayerShipSprite()->getWeapons();
        ASSERT_EQ(grid->getItemCount(), static_cast<int>(weapons->count())) << "the grid shows the ship's weapons";
        for (int item = 0; item < grid->getItemCount(); ++item) {
            auto* weapon = static_cast<KVEShipWeaponModel*>(weapons->objectAtIndex(static_cast<unsigned>(item)));
            ASSERT_NE(weapon, nullptr) << "the weapons tab lists weapons";
            if (weapon->getOrdered()) {
                continue;
            }
            ASSERT_TRUE(pressGridItem(grid, item, "the cell of weapon " + std::to_string(item)))
                << "turn " << turn;
            ordersGiven += weapon->getOrdered() ? 1 : 0;
        }
        auto* endTurn = dynamic_cast<sg::SGMenu*>(battle->getUiLayer()->getChildByTag(KVCombatShip::kEndTurnMenuTag));
        ASSERT_NE(endTurn, nullptr);
        ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(endTurn->getChildren()->objectAtIndex(0)), "End Turn"))
            << "turn " << turn;
        // The turn plays out until the orders are asked for again.
        const auto ordersAsked = [this, battle] {
            return battle->getUiLayer()->isVisible() && director->getTouchDispatcher()->isDispatchEvents();
        };
        tick(0.5f);
        for (int i = 0; i < 200 && battle->getEndNotice() == 0 && !ordersAsked(); ++i) {
            tick(0.1f);
        }
    }
    const int endNotice = battle->getEndNotice();
    held.reset();
    ASSERT_NE(endNotice, 0) << "the battle was decided";
    EXPECT_GT(ordersGiven, 0) << "weapons fired on orders pressed in the grid";

    // The result screen; its last row (Leave, Depart or Continue) returns.
    auto* result = waitFor<KVCombatResolutionBaseShip>(8.0f);
    ASSERT_NE(result, nullptr) << "the router opened the fight's result";
    const bool matching = endNotice == VICTORY_NOTICE  ? dynamic_cast<KVCombatResolutionVictory*>(result) != nullptr
                          : endNotice == DEFEAT_NOTICE ? dynamic_cast<KVCombatResolutionDefeat*>(result) != nullptr
                          : endNotice == DRAW_NOTICE   ? dynamic_cast<KVCombatResolutionDraw*>(result) != nullptr
                                                    : false;
    EXPECT_TRUE(matching) << "the result screen tells the battle's outcome " << endNotice;
    tick(1.0f);
    int last = -1;
    for (unsigned i = 0; i < result->getRows()->count(); ++i) {
        const std::string title = static_cast<KVEGenericTableItem*>(result->getRows()->objectAtIndex(i))->getTitle();
        if (title == "Leave" || title == "Depart" || title == "Continue") {
            last = static_cast<int>(i);
        }
    }
    ASSERT_GE(last, 0) << "the result offers its way out";
    ASSERT_TRUE(pressCellCaption(result->getTableView(), rowTitle(result->getRows(), last)));
    tick(1.5f);
    // A fight met at the landing hands back to the orbit, which Escape leaves.
    for (int i = 0; i < 3 && onTop<KVWorldOrbit>() != nullptr; ++i) {
        pressBack();
        tick(1.0f);
    }
    for (int i = 0; i < 60 && (onTop<KVRegionMapScene>() == nullptr || !map->isIdle()); ++i) {
        tick(0.1f);
    }
    ASSERT_EQ(onTop<KVRegionMapScene>(), map) << "back on the map";
    EXPECT_EQ(find<KVCombatResolutionBaseShip>(director->getRunningScene()), nullptr) << "no screen over the map";
    EXPECT_FALSE(map->getMapHud()->isOverlayOpen());
    EXPECT_EQ(save->getDb()->execScalar("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "the fight is over";
    EXPECT_EQ(save->getDb()->execScalar(("SELECT COUNT(*) FROM GameShip WHERE _id = " + std::to_string(enemyShip) + ";")
                                            .c_str()),
              0)
        << "the enemy ship is gone";
    EXPECT_GT(map->getGameData()->getTurn(), turnBeforeBeat) << "the beat took turns";
    EXPECT_EQ(save->getDb()->execScalar("SELECT turn FROM GameData;"), map->getGameData()->getTurn());
    expectRegionHudAgreesWithSave(map, save, "after the fight's result");

    // Back on the map, the escape menu keeps the game in the first save
    // slot; the ship flies on and Quit to Menu keeps that too. The main
    // menu's Load Game restores the slot over it, and the captain launched
    // opens the map again on the game as it stood in the slot.
    ASSERT_TRUE(backToMap(map)) << "back on the map";
    pressBack();
    KVEMenuBox* escape = escapeMenu(map);
    ASSERT_NE(escape, nullptr) << "Escape opened the menu";
    ASSERT_NE(map->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBackdropTag), nullptr);
    sg::SGMenuItem* saveSlots = entryOf(escape->getButtonMenu(), menu_selector(KVEMenuBox::onSaveSlots));
    ASSERT_NE(saveSlots, nullptr);
    ASSERT_TRUE(pressDrawn(saveSlots, "Save Slots"));
    frame();
    ASSERT_EQ(escapeMenu(map), nullptr) << "the menu made way for the slots";
    auto* slots = find<KVGameSaveSlotMenu>(map->getMapHud());
    ASSERT_NE(slots, nullptr) << "Save Slots opened over the map";
    sg::SGNode* firstSlot = findByTag(slots, KVGameSaveSlotMenu::kEntryTagBase + 1);
    ASSERT_NE(firstSlot, nullptr);
    sg::SGNode* saveButton = findNode(firstSlot, isMenuItem);
    ASSERT_NE(saveButton, nullptr);
    ASSERT_TRUE(pressDrawn(saveButton, "the first slot's Save"));
    EXPECT_EQ(slots->lastFlash(), "Slot Saved");
    const std::vector<CrewRow> savedCrew = crewOf(save);
    const int savedTurn = map->getGameData()->getTurn();
    const int savedMoney = map->getGameData()->getMoney();
    EXPECT_EQ(money(), savedMoney);
    pressBack();
    frame();
    ASSERT_EQ(find<KVGameSaveSlotMenu>(map->getMapHud()), nullptr) << "Escape closed the slots";
    ASSERT_TRUE(mapBare(map));

    // The nearest gate of the quadrant, right-clicked: the ship flies there
    // and its arrival opens the gate's screen, whose drawn Jump button jumps
    // and whose Continue goes back to the map of the far quadrant. The HUD
    // names the new quadrant and shows the fuel, date and hold of the save.
    {
        KVTilePoint gate{-1, -1};
        int best = std::numeric_limits<int>::max();
        for (int x = 0; x < 256; ++x) {
            for (int y = 0; y < 256; ++y) {
                const int distance = std::abs(x - figure->getTileX()) + std::abs(y - figure->getTileY());
                if (distance > 0 && distance < best && map->worldIdAt({x, y}) == 0 && map->gateDirAt({x, y}) != 0) {
                    best = distance;
                    gate = {x, y};
                }
            }
        }
        ASSERT_GE(gate.x, 0) << "the quadrant has a gate";
        // The flight to the gate plays from a seed of its own too: what its
        // hazards and meetings draw no longer hangs on the stages before.
        seedGenerators(kGateStageSeed);
        const int quadrantBefore = save->getDb()->execScalar("SELECT regionId FROM GameData;", -1);
        map->centerMapOn(map->positionForTileCoord(gate), true, true);
        frame();
        clickAt(map->convertToWorldSpace(map->positionForTileCoord(gate)), 1);
        ASSERT_TRUE(figure->isMoving()) << "the ship set off for the gate at " << gate.x << ", " << gate.y;
        KVGateJump* jump = waitFor<KVGateJump>(120.0f);
        ASSERT_NE(jump, nullptr) << "the arrival at the gate opened its screen; the ship stands at "
                                 << figure->getTileX() << ", " << figure->getTileY() << " with "
                                 << save->getDb()->execScalar("SELECT fuel FROM GameShip;", -1) << " fuel, on top "
                                 << [this] {
                                        const sg::SGObject* top = director->getRunningScene()->getChildren()->lastObject();
                                        return top != nullptr ? typeid(*top).name() : "nothing";
                                    }();
        tick(1.0f);
        ASSERT_TRUE(pressMatching(jump, "Jump", sgtest::itemWithAction(menu_selector(KVGateJump::onJump))));
        for (int i = 0; i < 100 && !jump->isJumpDone(); ++i) {
            tick(0.1f);
        }
        ASSERT_TRUE(jump->isJumpDone());
        tick(1.0f);
        ASSERT_TRUE(pressMatching(jump, "Continue", [](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(node);
            return item != nullptr && item->getSelector() == menu_selector(KVGateJump::onContinue);
        }));
        for (int i = 0; i < 50 && (find<KVGateJump>(director->getRunningScene()) != nullptr || !map->isIdle()); ++i) {
            tick(0.2f);
        }
        ASSERT_EQ(find<KVGateJump>(director->getRunningScene()), nullptr) << "Continue left the gate's screen";
        ASSERT_TRUE(mapBare(map)) << "the jump ended on the bare map";
        EXPECT_NE(save->getDb()->execScalar("SELECT regionId FROM GameData;", -1), quadrantBefore)
            << "the ship is in the far quadrant";
        expectRegionHudAgreesWithSave(map, save, "after a gate jump");
    }

    // A few tiles of empty space beside the ship: the turn moves past the
    // slot's.
    KVTilePoint open{-1, -1};
    for (int step = 3; step <= 6 && open.x < 0; ++step) {
        for (const KVTilePoint tile : {KVTilePoint{figure->getTileX() + step, figure->getTileY()},
                                       KVTilePoint{figure->getTileX() - step, figure->getTileY()},
                                       KVTilePoint{figure->getTileX(), figure->getTileY() + step},
                                       KVTilePoint{figure->getTileX(), figure->getTileY() - step}}) {
            if (open.x < 0 && tile.x >= 0 && tile.y >= 0 && map->worldIdAt(tile) == 0) {
                open = tile;
            }
        }
    }
    ASSERT_GE(open.x, 0) << "empty space beside the ship";
    map->centerMapOn(map->positionForTileCoord(open), true, true);
    frame();
    clickAt(map->convertToWorldSpace(map->positionForTileCoord(open)), 1);
    ASSERT_TRUE(figure->isMoving()) << "the ship set off for " << open.x << ", " << open.y;
    for (int i = 0; i < 200 && (figure->isMoving() || !map->isIdle()); ++i) {
        tick(0.2f);
    }
    ASSERT_FALSE(figure->isMoving());
    ASSERT_TRUE(mapBare(map)) << "the flight ended on the bare map";
    const int flownTurn = map->getGameData()->getTurn();
    expectRegionHudAgreesWithSave(map, save, "after a flight");
    ASSERT_GT(flownTurn, savedTurn);

    // The HUD's Game Menu button opens the same menu.
    sg::SGMenuItem* gameMenu = itemWith(map->getMapHud(), menu_selector(KVRegionMapHud::onGameMenu));
    ASSERT_NE(gameMenu, nullptr);
    ASSERT_TRUE(pressDrawn(gameMenu, "Game Menu"));
    escape = escapeMenu(map);
    ASSERT_NE(escape, nullptr) << "Game Menu opened the menu";
    sg::SGMenuItem* quit = entryOf(escape->getButtonMenu(), menu_selector(KVEMenuBox::onQuitToMenu));
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(pressDrawn(quit, "Quit to Menu"));
    // The map and its save go with the scene.
    map = nullptr;
    save = nullptr;
    CCGMainMenu* mainMenu = waitFor<CCGMainMenu>(2.0f);
    ASSERT_NE(mainMenu, nullptr) << "Quit to Menu reached the main menu";
    tick(0.5f);
    ASSERT_EQ(find<KVRegionMapScene>(director->getRunningScene()), nullptr);
    {
        // The live save holds the flight.
        CCGGameDb live;
        live.openGameDatabase(gameId, 0);
        EXPECT_EQ(live.getDb()->execScalar("SELECT turn FROM GameData;"), flownTurn);
        live.closeDatabase();
    }

    sg::SGMenuItem* loadGame = entryOf(mainMenu->getEntryMenu(), menu_selector(CCGMainMenu::onLoadGame));
    ASSERT_NE(loadGame, nullptr);
    ASSERT_TRUE(loadGame->isEnabled()) << "the main menu knows a saved captain";
    ASSERT_TRUE(pressIcon(mainMenu->getEntryMenu(), "btn_loadgame_normal.png"));
    auto* captains = waitFor<KVMenuManageGames>(1.0f);
    ASSERT_NE(captains, nullptr) << "Load Game lists the saved captains";
    tick(0.5f);
    ASSERT_NE(captains->selectedGame(), nullptr);
    ASSERT_EQ(captains->selectedGame()->getId(), gameId);
    sg::SGMenuItem* slotsButton =
        itemWith(captains->getDetailPanel(), menu_selector(KVMenuManageGames::toggleSaveSlots));
    ASSERT_NE(slotsButton, nullptr) << "the captain's save slots";
    ASSERT_TRUE(pressDrawn(slotsButton, "Save Slots"));
    tick(1.5f);
    ASSERT_TRUE(captains->getSlotPanelShown());
    sg::SGNode* slotEntry = findByTag(captains->getSlotList(), KVMenuManageGames::kSlotEntryTagBase + 1);
    ASSERT_NE(slotEntry, nullptr) << "the captain's first slot";
    sg::SGMenuItem* restore = itemWith(slotEntry, menu_selector(KVMenuManageGames::confirmRestoreSlot));
    ASSERT_NE(restore, nullptr) << "the saved slot may be restored";
    ASSERT_TRUE(pressDrawn(restore, "Restore"));
    ASSERT_NE(captains->getModalLayer(), nullptr) << "the restore asks first";
    sg::SGMenuItem* yes = itemWith(captains->getModalLayer(), menu_selector(KVLayer::onModalButton1));
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(pressDrawn(yes, "Yes"));
    frame();
    auto* notice = dynamic_cast<sg::SGLabelBMFont*>(captains->getChildByTag(KVLayer::kNoticeTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_STREQ(notice->getString(), "Save Slot restored");
    EXPECT_EQ(captains->selectedGame()->getLevel(), captainLevelOf(savedCrew)) << "the captain's level of the slot";
    tick(0.5f);
    ASSERT_TRUE(captains->getLaunchButton()->isEnabled());
    ASSERT_TRUE(pressDrawn(captains->getLaunchButton(), "Launch"));

    KVRegionMapScene* restored = waitFor<KVRegionMapScene>(8.0f);
    ASSERT_NE(restored, nullptr) << "the launch reached the map of the restored game";
    for (int i = 0; i < 60 && !restored->isIdle(); ++i) {
        tick(0.1f);
    }
    CCGGameDb* restoredSave = restored->getGameDb();
    ASSERT_NE(restoredSave, nullptr);
    EXPECT_STREQ(restoredSave->getDb()->execQuery("PRAGMA integrity_check;").getStringField(0), "ok");
    EXPECT_EQ(restoredSave->getDb()->execScalar("SELECT turn FROM GameData;"), savedTurn);
    EXPECT_EQ(restoredSave->getDb()->execScalar("SELECT money FROM GameData;"), savedMoney);
    EXPECT_EQ(restored->getGameData()->getTurn(), savedTurn);
    EXPECT_EQ(restored->getGameData()->getMoney(), savedMoney);
    // The captain comes back as the slot kept him: every crew member's
    // level and hit points, and the HUD shows the captain's.
    EXPECT_EQ(crewOf(restoredSave), savedCrew);
    expectRegionHudAgreesWithSave(restored, restoredSave, "after the reload");
}

}  // namespace playthrough
