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
// a test may look at the game as it stands. The career is played in stages,
// each of which a test that refuses steps may break off where the player is
// told of a refusal: the stage is then taken up again from what the game
// shows, as a player takes up what they were doing.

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
#include "Classes/zone/ZoneHubPresses.h"
#include "app/AppDelegate.h"
#include "app/CCGMainMenu.h"
#include "app/KVEMenuBox.h"
#include "app/KVGameSaveSlotMenu.h"
#include "app/KVLoadingSceneRegionMap.h"
#include "app/KVMenuManageGames.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "base/SGRandom.h"
#include "combat/KVCombatCharacterSprite.h"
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
#include "host/KVRegionMap.h"
#include "host/KVRegionMapGeometry.h"
#include "map/KVGateJump.h"
#include "map/KVRegionMapHud.h"
#include "map/KVShipMutiny.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "orbit/KVWorldOrbit.h"
#include "contacts/KVZoneContactDetails.h"
#include "crewcombat/KVCombatCrew.h"
#include "crewcombat/KVCombatCrewSelect.h"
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
#include "models/crew/KVETalentModel.h"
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
#include "skeleton/SkeletonAnimation.h"
#include "nodes/SGTransitionScene.h"
#include "shipcombat/KVCombatRouter.h"
#include "shipcombat/KVCombatShip.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "story/KVBlockPlayer.h"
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
        // The faction is found on a scratch save of the test's own, before
        // the career's first step.
        playableFactionId = newgametest::playableFaction(kShippedMap);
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
        // A new arrival may have left the officers' box over the hub (the
        // advice after a first desertion): Escape closes it first.
        if (hub->isOverlayOpen()) {
            pressBack();
            tick(0.3f);
            ASSERT_EQ(onTop<KVZone>(), hub) << "Escape closed the officers' box over " << where;
        }
        // Known by its picture, as a player knows it.
        sg::SGNode* tasks = findNode(hub->getServicePanelNode(), [](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
            return item != nullptr && sgtest::showsFrame(item->getNormalImage(), "btn_service_payall_normal.png");
        });
        ASSERT_NE(tasks, nullptr) << "the All Tasks of " << where;
        ASSERT_TRUE(pressDrawn(tasks, "All Tasks of " + where));
        KVEGameShipModel* ship = figure->getShip();
        EXPECT_GT(ship->getFuelMax(), 0) << "the ship has tanks";
        EXPECT_EQ(ship->getFuel(), ship->getFuelMax()) << "the tanks are filled at " << where;
        expectHudBarAgreesWithSave(hub->getHud(), save, "after refuelling at " + where);
    }
    // The hub's card of a contact or a mission step (zonetest::contactCard,
    // zonetest::stepCard) touched: the screen it opens, or null when the hub
    // lists no such card or no screen of the class showed.
    template <class T>
    T* openFromHub(KVZone* hub, const std::function<bool(sg::SGNode*)>& card, int id)
    {
        sg::SGNode* button = findNode(hub->getContactsLayer(), card);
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
    // The entry of a menu a player knows by its icon.
    static sg::SGMenuItem* entryOf(sg::SGMenu* menu, const std::string& icon)
    {
        sg::SGArray* items = menu != nullptr ? menu->getChildren() : nullptr;
        for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(items->objectAtIndex(i));
            if (item != nullptr && sgtest::itemWithIcon(icon)(item)) {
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
        playIntroAgain();
        for (int i = 0; i < 8 && !mapBare(map); ++i) {
            pressBack();
            tick(0.5f);
        }
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        return mapBare(map) && map->isIdle();
    }
    // Space skips the intro's court to the council, whose Skip All, pressed
    // where drawn, ends the cinema; false when it did not end.
    bool skipIntro(KVCinema5000Intro* intro)
    {
        typeKey(kSpaceKey);
        tick(3.6f);
        sg::SGNode* skip = findByTag(intro->getStageLayer(), KVCinema5000Intro::kSkipAllTag);
        if (skip == nullptr || !pressDrawn(static_cast<sg::SGNode*>(skip->getChildren()->objectAtIndex(0)), "Skip All")) {
            return false;
        }
        for (int i = 0; i < 60 && find<KVCinema5000Intro>(director->getRunningScene()) == intro; ++i) {
            tick(0.1f);
        }
        return find<KVCinema5000Intro>(director->getRunningScene()) != intro;
    }
    // A game gone back to a checkpoint before its intro's story block plays
    // the block again: its cinema, in a scene of its own over the block's,
    // is skipped as the player skips it, and the block runs to its end.
    void playIntroAgain()
    {
        const auto playing = [this] {
            sg::SGScene* running = director->getRunningScene();
            return dynamic_cast<sg::SGTransitionScene*>(running) != nullptr || director->getNextScene() != nullptr ||
                   find<KVBlockPlayer>(running) != nullptr || find<KVCinema5000Intro>(running) != nullptr;
        };
        for (int i = 0; i < 100 && playing(); ++i) {
            if (auto* intro = find<KVCinema5000Intro>(director->getRunningScene());
                intro != nullptr && !skipIntro(intro)) {
                return;
            }
            tick(0.1f);
        }
    }
    bool mapBare(KVRegionMapScene* map)
    {
        return director->getRunningScene() == map->getParent() && !map->getMapHud()->isOverlayOpen();
    }
    // The button below root a player knows by its icon.
    static sg::SGMenuItem* itemWith(sg::SGNode* root, const std::string& icon)
    {
        return static_cast<sg::SGMenuItem*>(findNode(root, sgtest::itemWithIcon(icon)));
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
    ::testing::AssertionResult pressAdvice(KVBarkBox* box) { return pressDrawn(adviceText(box), "the advice's text"); }
    // Whether the advice's text shows whole, to be read and tapped.
    static bool adviceShown(KVBarkBox* box)
    {
        auto* text = dynamic_cast<sg::SGLabelBMFont*>(adviceText(box));
        return text != nullptr && text->getDisplayedOpacity() == 255;
    }
    static sg::SGNode* adviceText(KVBarkBox* box)
    {
        return findNode(box, [](sg::SGNode* node) {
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
    }

    // The mutiny standing over the map settled as a captain would: its
    // drawn "Increase Crew Pay Rate" raises every wage aboard by 2 and the
    // crew's morale, and marks the mutiny settled; "Mutiny Over" then
    // deletes it and returns to the map, where the queue goes on: a ship
    // met on the same day of travel comes up over the map with its
    // encounter.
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
        const auto encounterMet = [this] { return find<KVCombatShipPreamble>(director->getRunningScene()) != nullptr; };
        for (int i = 0; i < 60 && !encounterMet() && (onTop<KVRegionMapScene>() != map || !map->isIdle()); ++i) {
            tick(0.1f);
        }
        EXPECT_EQ(find<KVShipMutiny>(director->getRunningScene()), nullptr) << "Mutiny Over left the mutiny " << where;
        ASSERT_TRUE(encounterMet() || onTop<KVRegionMapScene>() == map)
            << "Mutiny Over returned to the map, or to the encounter the queue served after it, " << where << ": "
            << standing();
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
    int playableFactionId = 0;

    // Thrown by a test that refuses steps of the career, once the player has
    // been told of a refused step and has closed the box: the stage under
    // way is taken up again from what the game shows, as a player takes up
    // what they were doing.
    struct StepRefused {};

    // What the stages of the career share: the captain, the game running
    // and the places and rows each stage finds for the next ones.
    struct Career {
        int faction = 0;
        int gameId = 0;
        // The game as it runs now: a refused step may have it made again.
        KVRegionMapScene* map = nullptr;
        CCGGameDb* save = nullptr;
        KVMapShipSprite* figure = nullptr;
        int region = 0;
        // Home: the nearest world with a trading zone, and its settled zone.
        KVTilePoint home{-1, -1};
        int settled = 0;
        // The contact who offers the mission, and the mission's first step.
        KVTilePoint meeting{-1, -1};
        int patron = 0;
        int patronZone = 0;
        int mission = 0;
        int step = 0;
        int stepZone = 0;
        int laterSteps = 0;
        bool stepDone = false;
        // The crew fights a resolution of the step brought on.
        int stepFights = 0;
        // The beat of travel and the fight it meets.
        int turnBeforeBeat = 0;
        KVTilePoint away{-1, -1};
        int mutinies = 0;
        int fightRow = 0;
        int enemyShip = 0;
        bool foughtOut = false;
        // The slot kept, the gate crossed and the flight beyond.
        bool slotSaved = false;
        std::vector<CrewRow> savedCrew;
        int savedTurn = 0;
        int savedMoney = 0;
        int quadrantBefore = -1;
        int flownTurn = 0;
    };

    // The classes of what stands in the running scene, for a failure's
    // message.
    std::string standing()
    {
        std::string text;
        sg::SGArray* children = director->getRunningScene() != nullptr ? director->getRunningScene()->getChildren()
                                                                       : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            const sg::SGObject* child = children->objectAtIndex(i);
            text += std::string(text.empty() ? "" : ", ") + typeid(*child).name();
        }
        return text.empty() ? "nothing" : text;
    }
    // The map of the game being played, and its save and ship, as they are
    // now; false when no game runs.
    bool takeUpMap(Career& c)
    {
        c.map = dynamic_cast<KVRegionMapScene*>(KVRegionMap::runningGame());
        c.save = c.map != nullptr ? c.map->getGameDb() : nullptr;
        c.figure = c.map != nullptr ? c.map->getShipFigure() : nullptr;
        return c.map != nullptr && c.save != nullptr && c.figure != nullptr;
    }
    // A course the game goes on with after a refused step runs out (up to
    // two minutes of its clock), unless a screen comes up over the map.
    void letCourseRunOut(Career& c)
    {
        for (int i = 0; i < 1200 && takeUpMap(c) && director->getRunningScene() == c.map->getParent() &&
                        (c.figure->isMoving() || !c.map->isIdle());
             ++i) {
            tick(0.1f);
        }
        // A screen on its way up has come.
        for (int i = 0; i < 50 && (dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene()) != nullptr ||
                                   director->getNextScene() != nullptr);
             ++i) {
            tick(0.1f);
        }
    }
    // The world's orbit at the tile of the map, known by its world.
    KVWorldOrbit* orbitOf(Career& c, KVTilePoint tile)
    {
        auto* orbit = onTop<KVWorldOrbit>();
        return orbit != nullptr && orbit->getWorld() != nullptr &&
                       orbit->getWorld()->getWorldId() == c.map->worldIdAt(tile)
                   ? orbit
                   : nullptr;
    }
    // The hub of the zone on the world at the tile, reached from whatever
    // the game shows as a player reaches it: what stands over the hub or
    // the map is left with Escape, an orbit of the world is landed from,
    // and from the bare map the ship flies to the world. Null when it could
    // not be reached.
    KVZone* reachHub(Career& c, KVTilePoint tile, int zone)
    {
        for (int tries = 0; tries < 6; ++tries) {
            if (!takeUpMap(c)) {
                return nullptr;
            }
            letCourseRunOut(c);
            if (auto* hub = onTop<KVZone>(); hub != nullptr && hub->getZoneId() == zone) {
                for (int i = 0; i < 4 && onTop<KVZone>() == hub && (hub->isServiceOpen() || hub->isOverlayOpen()); ++i) {
                    pressBack();
                    tick(0.5f);
                }
                if (onTop<KVZone>() == hub && !hub->isServiceOpen() && !hub->isOverlayOpen()) {
                    return hub;
                }
                continue;
            }
            if (KVWorldOrbit* orbit = orbitOf(c, tile)) {
                tick(1.0f);
                sg::SGNode* land = landButton(orbit, zone);
                if (land != nullptr && pressDrawn(land, "the land button of zone " + std::to_string(zone))) {
                    waitFor<KVZone>(10.0f);
                    tick(1.0f);
                    continue;
                }
            }
            if (!mapBare(c.map)) {
                pressBack();
                tick(1.0f);
                continue;
            }
            for (int i = 0; i < 60 && !c.map->isIdle(); ++i) {
                tick(0.1f);
            }
            c.map->centerMapOn(c.map->positionForTileCoord(tile), true, true);
            frame();
            clickAt(c.map->convertToWorldSpace(c.map->positionForTileCoord(tile)), 1);
            waitFor<KVWorldOrbit>(90.0f);
        }
        return nullptr;
    }
    // Whether a screen of a fight stands: the encounter, the battle, its
    // result or the router that opens them.
    bool fightShown()
    {
        sg::SGScene* running = director->getRunningScene();
        return find<KVCombatShipPreamble>(running) != nullptr || find<KVCombatShip>(running) != nullptr ||
               find<KVCombatResoBase>(running) != nullptr || find<KVCombatRouter>(running) != nullptr;
    }
    // A fight met where the career meets none (a refused step changed what
    // a flight draws), fought as the beat's fight is.
    void fightMet(Career& c)
    {
        c.fightRow = 0;
        fightPlayed(c, true);
    }
    // Whether a screen of a crew fight stands: its team selection, the
    // fight or its result.
    bool crewFightShown()
    {
        sg::SGScene* running = director->getRunningScene();
        return find<KVCombatCrewSelect>(running) != nullptr || find<KVCombatCrew>(running) != nullptr ||
               find<KVCombatResolutionBaseCrew>(running) != nullptr;
    }
    // A crew fight the game has come to, fought as a captain fights it:
    // the team the selection shows sent in with Fight (and Yes, should it
    // ask about empty places), every crew member's turn given to their
    // weapon's attack on the nearest foe it reaches, and the result left
    // with Escape, as its Depart leaves it. Up to a few minutes of the
    // game's clock; true once no screen of the fight stands.
    bool crewFightPlayed(const std::string& where)
    {
        // The fight's screens follow each other through fades: the fight
        // is over once none has come for a few seconds.
        const auto fightGoesOn = [this] {
            for (int i = 0; i < 50 && !crewFightShown(); ++i) {
                tick(0.1f);
            }
            return crewFightShown();
        };
        for (int round = 0; round < 400 && fightGoesOn(); ++round) {
            sg::SGScene* running = director->getRunningScene();
            if (auto* select = find<KVCombatCrewSelect>(running)) {
                tick(0.5f);
                if (select->getModalLayer() != nullptr) {
                    EXPECT_TRUE(pressIcon(select->getModalLayer(), "btn_yes_normal.png")) << where;
                } else {
                    auto* fight = dynamic_cast<sg::SGMenu*>(select->getChildByTag(KVCombatCrewSelect::kFightMenuTag));
                    EXPECT_TRUE(fight != nullptr && fight->getChildren() != nullptr &&
                                pressDrawn(static_cast<sg::SGNode*>(fight->getChildren()->objectAtIndex(0)), "Fight"))
                        << where;
                }
                tick(0.5f);
                continue;
            }
            if (auto* result = find<KVCombatResolutionBaseCrew>(running)) {
                tick(1.0f);
                if (find<KVCombatResolutionBaseCrew>(director->getRunningScene()) == result) {
                    pressBack();
                }
                tick(1.0f);
                continue;
            }
            auto* combat = find<KVCombatCrew>(running);
            if (combat == nullptr || !combat->isAwaitingOrder()) {
                tick(0.25f);
                continue;
            }
            int attack = -1;
            sg::SGArray* talents = combat->getGridTalents();
            for (unsigned i = 0; attack < 0 && talents != nullptr && i < talents->count(); ++i) {
                if (static_cast<KVETalentModel*>(talents->objectAtIndex(i))->isWeaponBased()) {
                    attack = static_cast<int>(i);
                }
            }
            if (attack < 0 || !pressGridItem(combat->getTalentGrid(), attack, "the weapon's attack")) {
                ADD_FAILURE() << where << ": the crew member to act has no weapon's attack drawn";
                return false;
            }
            // The foes it reaches light up; the nearest standing one is
            // pressed on its figure.
            for (int slot = 0; slot < 4 && combat->getSelectedTalentIndex() != -1; ++slot) {
                auto* foe = dynamic_cast<KVCombatCharacterSprite*>(combat->getEnemyFigures()->objectForKey(slot));
                if (foe != nullptr && foe->getSpineNode() != nullptr) {
                    sg::SGNode* body = foe->getSpineNode();
                    const sg::SGRect box = body->boundingBox();
                    clickAt(body->getParent()->convertToWorldSpace(sg::SGPoint(box.getMidX(), box.getMidY())));
                }
            }
            tick(1.0f);
        }
        return !fightGoesOn();
    }
    // The tile of the world of the zone on the map; (-1, -1) for none.
    KVTilePoint worldTileOf(Career& c, int zone)
    {
        const int world = c.save->getDb()->execScalar(
            ("SELECT p.worldId FROM map.MapZone z JOIN map.MapPlanet p ON z.planetId = p._id WHERE z._id = " +
             std::to_string(zone) + ";")
                .c_str(),
            0);
        for (int x = 0; x < 256; ++x) {
            for (int y = 0; y < 256; ++y) {
                if (world > 0 && c.map->worldIdAt({x, y}) == world) {
                    return {x, y};
                }
            }
        }
        return {-1, -1};
    }
    // The bare map reached from whatever the game shows: a course the game
    // goes on with runs out first.
    bool reachMap(Career& c)
    {
        if (!takeUpMap(c)) {
            return false;
        }
        letCourseRunOut(c);
        return takeUpMap(c) && backToMap(c.map);
    }

    // The captain launched from the main menu's saved captains, as a player
    // launches him again whose game could not be opened: the map of his
    // game, or false.
    bool launchAgain(Career& c)
    {
        CCGMainMenu* menu = waitFor<CCGMainMenu>(2.0f);
        if (menu == nullptr) {
            return false;
        }
        tick(0.5f);
        if (!pressIcon(menu->getEntryMenu(), "btn_loadgame_normal.png")) {
            return false;
        }
        auto* captains = waitFor<KVMenuManageGames>(1.0f);
        if (captains == nullptr) {
            return false;
        }
        tick(0.5f);
        if (captains->selectedGame() == nullptr || captains->selectedGame()->getId() != c.gameId ||
            !pressDrawn(captains->getLaunchButton(), "Launch")) {
            return false;
        }
        return waitFor<KVRegionMapScene>(8.0f) != nullptr && takeUpMap(c);
    }

    // The career's play, stage by stage. A stage left by a refused step is
    // taken up again (again: true) from what the game shows; false once a
    // stage could not be played, which ends the career there.
    template <class Body>
    bool stage(const char* what, Body&& body)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            try {
                body(attempt > 0);
                return !HasFatalFailure();
            } catch (const StepRefused&) {
                if (HasFatalFailure()) {
                    return false;
                }
            }
        }
        ADD_FAILURE() << what << ": taken up again, and refused again";
        return false;
    }
    // Whether the career was played to its end.
    bool careerPlayed = false;

    // The career as the play-through plays it, from the main menu to the
    // restored slot.
    void playCareer();

    void newCareer(Career& c, bool again);
    void introAndAdvice(Career& c, bool again);
    // The officers' advice tapped through where it is drawn until it
    // closes; a box taken up again is read once its text shows.
    void tapThroughAdvice(KVBarkBox* box, bool takenUp);
    void firstHub(Career& c, bool again);
    void exchangeDeals(Career& c, bool again);
    void missionTaken(Career& c, bool again);
    void missionStep(Career& c, bool again);
    void beatOfTravel(Career& c, bool again);
    void fightPlayed(Career& c, bool again);
    void slotKept(Career& c, bool again);
    void gateCrossed(Career& c, bool again);
    void flightBeyond(Career& c, bool again);
    void quitToMenu(Career& c, bool again);
    void slotRestored(Career& c, bool again);
    // On the saved captains' screen: the captain's Save Slots opened where
    // it is shut, slot 1's Restore and the box's Yes pressed where drawn,
    // and the restore told.
    void restoreFirstSlot(KVMenuManageGames* captains);
};

inline void PlayThroughTest::playCareer()
{
    Career c;
    c.faction = playableFactionId;
    ASSERT_GT(c.faction, 0);
    const auto play = [this, &c](const char* what, void (PlayThroughTest::*body)(Career&, bool)) {
        return this->stage(what, [this, &c, body](bool again) { (this->*body)(c, again); });
    };
    careerPlayed = play("the new career", &PlayThroughTest::newCareer) &&
                   play("the intro and the advice", &PlayThroughTest::introAndAdvice) &&
                   play("the first hub", &PlayThroughTest::firstHub) &&
                   play("the exchange's deals", &PlayThroughTest::exchangeDeals) &&
                   play("the mission taken", &PlayThroughTest::missionTaken) &&
                   play("the mission's step", &PlayThroughTest::missionStep) &&
                   play("the beat of travel", &PlayThroughTest::beatOfTravel) &&
                   play("the fight", &PlayThroughTest::fightPlayed) &&
                   play("the slot kept", &PlayThroughTest::slotKept) &&
                   play("the gate crossed", &PlayThroughTest::gateCrossed) &&
                   play("the flight beyond", &PlayThroughTest::flightBeyond) &&
                   play("the quit to the menu", &PlayThroughTest::quitToMenu) &&
                   play("the slot restored", &PlayThroughTest::slotRestored);
}

// The main menu's New Game opens the template list; the trader's template
// (its ship has a hold) touched and launched opens the captain's profile,
// where a faction chosen in its list with two touches and Launch start the
// career. Taken up again, it goes on from the wizard's screen shown.
inline void PlayThroughTest::newCareer(Career& c, bool again)
{
    if (takeUpMap(c)) {
        ASSERT_NE(c.map->getActiveGame(), nullptr);
        c.gameId = c.map->getActiveGame()->getId();
        return;
    }
    auto* profile = find<KVNewGameProfile>(director->getRunningScene());
    auto* templates = profile == nullptr ? find<KVNewGame>(director->getRunningScene()) : nullptr;
    if (profile == nullptr && templates == nullptr) {
        CCGMainMenu* menu = find<CCGMainMenu>(director->getRunningScene());
        if (menu == nullptr) {
            menu = CCGMainMenu::create();
            ASSERT_NE(menu, nullptr);
            scene->addChild(menu);
            // The menu seeds the game's generator from the clock: the career
            // is played from the fixed seed.
            seedGenerators(2024);
        }
        tick(0.5f);
        ASSERT_TRUE(pressIcon(menu->getEntryMenu(), "btn_newgame_normal.png"));
        templates = waitFor<KVNewGame>(2.0f);
        ASSERT_NE(templates, nullptr) << "New Game opens the templates";
        tick(0.5f);
    }
    if (profile == nullptr) {
        ASSERT_TRUE(pressCellCaption(templates->getTableView(), kTraderTemplateName));
        frame();
        ASSERT_EQ(templates->getSelectedIndex(), static_cast<int>(kTraderTemplate));
        ASSERT_TRUE(templates->getLaunchButton()->isEnabled());
        ASSERT_TRUE(pressIcon(templates, "btn_minigameblue2_right_normal.png"));
        profile = waitFor<KVNewGameProfile>(2.0f);
        ASSERT_NE(profile, nullptr) << "Launch opens the captain's profile";
        tick(0.5f);
    }
    if (!again || profile->getFactionId() != c.faction) {
        ASSERT_TRUE(pressIcon(profile, "btn_cc_faction_normal.png"));
        auto* factions = waitFor<KVNewGameFactionList>(1.0f);
        ASSERT_NE(factions, nullptr);
        tick(0.3f);
        // The faction's row, known by the name the list shows.
        std::string factionShown;
        for (unsigned i = 0; factions->getFactions() != nullptr && i < factions->getFactions()->count(); ++i) {
            auto* row = static_cast<KVEMapFactionModel*>(factions->getFactions()->objectAtIndex(i));
            if (row->getId() == c.faction) {
                factionShown = row->getFactionName();
            }
        }
        ASSERT_FALSE(factionShown.empty()) << "the list offers faction " << c.faction;
        for (int touch = 0; touch < 2; ++touch) {
            ASSERT_TRUE(pressCellCaption(factions->getFactionTable(), factionShown)) << "touch " << touch;
            frame();
        }
    }
    tick(0.5f);
    auto* launchMenu =
        dynamic_cast<sg::SGMenu*>(findByTag(director->getRunningScene(), KVNewGameProfile::kBottomMenuTag));
    ASSERT_NE(launchMenu, nullptr);
    ASSERT_TRUE(pressIcon(launchMenu, "btn_text_launch_normal.png"));
    c.gameId = profile->getStartedGameId();
    ASSERT_GT(c.gameId, 0) << "the career started";
}

// The loading scene hands over to the region map of the generated galaxy;
// the intro plays over it and is skipped, and the officers' first advice is
// tapped through.
inline void PlayThroughTest::introAndAdvice(Career& c, bool again)
{
    // Taken up again, the game may stand at the main menu, its load
    // refused: the captain is launched again, as a player launches him.
    if (again && !takeUpMap(c) && find<CCGMainMenu>(director->getRunningScene()) != nullptr) {
        ASSERT_TRUE(launchAgain(c));
    }
    // The map's scene stands under the intro's, or the intro is over
    // already once taken up again.
    KVRegionMapScene* loaded = again ? (takeUpMap(c) ? c.map : nullptr) : waitFor<KVRegionMapScene>(8.0f);
    ASSERT_NE(loaded, nullptr) << "the loading scene reached the map";
    KVCinema5000Intro* intro = waitFor<KVCinema5000Intro>(8.0f);
    if (!again) {
        ASSERT_NE(intro, nullptr) << "a first career plays the intro";
    }
    if (intro != nullptr) {
        ASSERT_TRUE(skipIntro(intro)) << "the intro ended";
    }
    if (again) {
        ASSERT_NE(waitFor<KVRegionMapScene>(3.0f), nullptr) << "back on the map";
    } else {
        ASSERT_EQ(waitFor<KVRegionMapScene>(3.0f), loaded) << "back on the map";
    }
    ASSERT_TRUE(takeUpMap(c));
    EXPECT_STREQ(c.save->getDb()->execQuery("PRAGMA integrity_check;").getStringField(0), "ok");
    EXPECT_GT(c.map->getGameData()->getMoney(), 0);
    EXPECT_NE(c.map->getCurrentQuadrant(), nullptr);
    expectIntroPromiseKept(c.map, c.save);
    // The crew start at the levels their experience reaches by the level
    // table, the rule every pay day applies; the career row names the
    // captain's.
    const std::vector<CrewRow> startingCrew = crewOf(c.save);
    ASSERT_GT(startingCrew.size(), 3u);
    for (const auto& [id, type, level, health, experience] : startingCrew) {
        EXPECT_EQ(databases().data->readCharacterLevelByXp(experience, type)->getLevel(), level)
            << "crew member " << id << " of type " << type << " with " << experience << " experience";
        EXPECT_GT(health, 0) << "crew member " << id;
    }
    EXPECT_EQ(databases().profile->getDb()->execScalar(
                  ("SELECT level FROM CoreData WHERE _id = " + std::to_string(c.gameId) + ";").c_str(), -1),
              captainLevelOf(startingCrew));

    // The officers' first advice, tapped through.
    auto* box = dynamic_cast<KVBarkBox*>(c.map->getMapHud()->getBarkBox());
    ASSERT_NE(box, nullptr);
    tapThroughAdvice(box, again);
    ASSERT_FALSE(box->isBoxOpen());
    tick(1.0f);
}

inline void PlayThroughTest::tapThroughAdvice(KVBarkBox* box, bool takenUp)
{
    for (int i = 0; i < 40 && box->isBoxOpen(); ++i) {
        // A box taken up again may be fading its text in: the player reads
        // on once it shows, and closes with Escape one that shows nothing.
        for (int wait = 0; takenUp && wait < 30 && !adviceShown(box); ++wait) {
            tick(0.1f);
        }
        if (takenUp && !adviceShown(box)) {
            pressBack();
            tick(0.2f);
            continue;
        }
        // A tap on the text the box's own catcher lies over goes to the
        // catcher, which takes the box on as the text would.
        if (takenUp && !pressDrawn(adviceText(box), "the advice's text")) {
            ASSERT_TRUE(pressMatching(box, "the advice box", [box](sg::SGNode* node) {
                auto* item = dynamic_cast<sg::SGMenuItem*>(node);
                return item != nullptr && item->getTarget() == box;
            })) << "advice " << i;
            tick(0.2f);
            continue;
        }
        if (!takenUp) {
            ASSERT_TRUE(pressAdvice(box)) << "advice " << i;
        }
        tick(0.2f);
    }
}

// The nearest other world of the quadrant with a trading zone,
// right-clicked: the queue serves the travel until the arrival opens the
// world's orbit, whose land button of a settled zone opens the zone's hub.
inline void PlayThroughTest::firstHub(Career& c, bool again)
{
    ASSERT_TRUE(takeUpMap(c));
    // The career's ship starts with a cargo hold.
    ASSERT_NE(c.figure->getShipSummary(), nullptr);
    EXPECT_GT(c.figure->getShipSummary()->getHoldsCargo(), 0);
    if (c.home.x < 0) {
        c.region = c.map->getRegion()->getId();
        CCGGameDb* save = c.save;
        const int region = c.region;
        c.home = nearestWorld(c.map, [save, region](int world) { return tradingZones(save, region, world) > 0; });
    }
    ASSERT_GE(c.home.x, 0) << "the quadrant has another world with a trading zone";
    if (again) {
        letCourseRunOut(c);
        ASSERT_TRUE(takeUpMap(c));
    }
    KVZone* hub = onTop<KVZone>();
    if (hub == nullptr || hub->getZoneId() != c.settled) {
        KVWorldOrbit* orbit = orbitOf(c, c.home);
        if (orbit == nullptr) {
            if (again) {
                ASSERT_TRUE(backToMap(c.map));
            }
            const int turnBefore = c.map->getGameData()->getTurn();
            // Taken up again on the map, the ship may stand at the world
            // already: the world touched opens its orbit with no flight.
            const bool there = c.figure->getTileX() == c.home.x && c.figure->getTileY() == c.home.y;
            c.map->centerMapOn(c.map->positionForTileCoord(c.home), true, true);
            frame();
            clickAt(c.map->convertToWorldSpace(c.map->positionForTileCoord(c.home)), 1);
            EXPECT_TRUE(there || c.figure->isMoving())
                << "the ship set off for the world at " << c.home.x << ", " << c.home.y;
            orbit = waitFor<KVWorldOrbit>(90.0f);
            ASSERT_NE(orbit, nullptr) << "the arrival opened the orbit";
            ASSERT_TRUE(takeUpMap(c));
            EXPECT_TRUE(there || c.map->getGameData()->getTurn() > turnBefore) << "the travel took turns";
        }
        // The land button of a settled zone of the world touched: the hub.
        tick(1.0f);
        if (c.settled == 0) {
            for (int zone : {orbit->getFirstZoneId(), orbit->getSecondZoneId()}) {
                KVEMapZoneModel* row = zone > 0 ? gamedb::readMapZone(*c.save, zone) : nullptr;
                if (row == nullptr || row->getId() != zone || row->getZoneType() == kWildernessZone) {
                    continue;
                }
                if (c.settled == 0) {
                    c.settled = zone;
                }
            }
        }
        ASSERT_GT(c.settled, 0) << "the world has a settled zone";
        sg::SGNode* land = landButton(orbit, c.settled);
        ASSERT_NE(land, nullptr) << "the zone's land button";
        ASSERT_TRUE(pressDrawn(land, "the land button of zone " + std::to_string(c.settled)));
        hub = waitFor<KVZone>(10.0f);
    }
    ASSERT_NE(hub, nullptr) << "the landing opened the zone's hub";
    ASSERT_TRUE(takeUpMap(c));
    EXPECT_EQ(hub->getZoneId(), c.settled);
    EXPECT_EQ(c.map->getLandedZoneId(), c.settled);
}

// The hub's exchange: one unit of the first good on offer bought, then sold
// from the Sell Cargo tab; the money follows each deal. The mission's
// flights lie ahead: the captain fills the tanks before leaving, as an
// empty tank costs the crew's morale on every step.
inline void PlayThroughTest::exchangeDeals(Career& c, bool again)
{
    KVZone* hub = again ? reachHub(c, c.home, c.settled) : onTop<KVZone>();
    ASSERT_NE(hub, nullptr) << "the first hub";
    ASSERT_TRUE(takeUpMap(c));
    CCGGameDb* save = c.save;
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
    EXPECT_EQ(c.map->getGameData()->getMoney(), afterPurchase);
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
    EXPECT_EQ(c.map->getGameData()->getMoney(), money());
    pressBack();
    EXPECT_FALSE(hub->isServiceOpen()) << "Escape closed the exchange";
    fillTanks(hub, c.figure, save, "the first hub");
}

// A contact's mission. Back on the map, the ship goes to the nearest other
// world where the captain knows a contact who offers missions, lands in the
// contact's zone and visits them from the hub; the goal card of their
// Missions asks for an offer, which is accepted with its waypoint. The
// captain fills the tanks at the hub before leaving. The stage plays from a
// seed of its own, whatever the stages before drew.
inline void PlayThroughTest::missionTaken(Career& c, bool again)
{
    if (!again) {
        seedGenerators(kMissionStageSeed);
        ASSERT_TRUE(takeUpMap(c));
        ASSERT_TRUE(backToMap(c.map)) << "Escape left the hub and the orbit";
    }
    ASSERT_TRUE(takeUpMap(c));
    CCGGameDb* save = c.save;
    const int region = c.region;
    if (c.meeting.x < 0) {
        c.meeting = nearestWorld(c.map, [save, region](int world) { return missionContact(save, region, world) > 0; });
        ASSERT_GE(c.meeting.x, 0) << "the captain knows a contact with missions on another world of the quadrant";
        c.patron = missionContact(save, region, c.map->worldIdAt(c.meeting));
        c.patronZone = gamedb::readGameContact(*save, c.patron)->getMapZoneId();
    }
    const auto sql = [&c](const std::string& query) { return c.save->getDb()->execScalar(query.c_str(), -1); };
    const auto accepted = [&] {
        return c.mission > 0 && sql("SELECT acceptState FROM GameMission WHERE _id = " + std::to_string(c.mission) +
                                    ";") == 0;
    };
    KVZone* hub = nullptr;
    if (!again) {
        c.map->centerMapOn(c.map->positionForTileCoord(c.meeting), true, true);
        frame();
        clickAt(c.map->convertToWorldSpace(c.map->positionForTileCoord(c.meeting)), 1);
        hub = arriveAndLand(c.patronZone);
    } else {
        hub = reachHub(c, c.meeting, c.patronZone);
    }
    ASSERT_NE(hub, nullptr) << "the ship reached the contact's world and the landing its zone";
    ASSERT_TRUE(takeUpMap(c));
    if (!accepted()) {
        auto* contactScreen = openFromHub<KVZoneContactDetails>(hub, zonetest::contactCard(c.patron), c.patron);
        ASSERT_NE(contactScreen, nullptr) << "the hub's visit opened the contact's screen";
        ASSERT_TRUE(pressCellCaption(contactScreen->getServiceGrid(), "Missions")) << "the contact offers Missions";
        auto* offers = waitFor<KVZoneContactMissionOffer>(2.0f);
        ASSERT_NE(offers, nullptr) << "Missions opened the offers";
        // Taken up again, the offer the card brought may wait already.
        const int offered = sql("SELECT IFNULL(MAX(_id), 0) FROM GameMission WHERE acceptState = 1 AND contactId = " +
                                std::to_string(c.patron) + ";");
        if (!again || offered <= 0 || offers->getRowCount() < 2) {
            auto* cards =
                dynamic_cast<sg::SGMenu*>(findByTag(offers->getDetailNode(), KVZoneContactMissionOffer::kCardMenuTag));
            ASSERT_TRUE(cards != nullptr && cards->getChildren() != nullptr && cards->getChildren()->count() > 0)
                << "the header holds the contact's goal cards";
            ASSERT_TRUE(
                pressDrawn(static_cast<sg::SGNode*>(cards->getChildren()->objectAtIndex(0)), "the first goal card"));
            tick(0.1f);
        }
        ASSERT_EQ(offers->getRowCount(), 2) << "the card brought an offer";
        c.mission = sql("SELECT _id FROM GameMission WHERE acceptState = 1 AND contactId = " +
                        std::to_string(c.patron) + ";");
        ASSERT_GT(c.mission, 0);
        const std::string m = std::to_string(c.mission);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE characterKnows > 0 AND missionId = " + m + ";"), 0)
            << "an offer's steps are not known yet";
        auto* offeredRow = dynamic_cast<KVEGameMissionModel*>(offers->getRows()->objectAtIndex(1));
        ASSERT_NE(offeredRow, nullptr) << "the offer's row";
        ASSERT_TRUE(pressCellCaption(offers->getTableView(), offers::offerRowTitle(offeredRow->getMissionTitle())));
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
    }
    const std::string m = std::to_string(c.mission);
    c.step = sql("SELECT _id FROM GameMissionStep WHERE missionId = " + m + " ORDER BY missionSegmentId, _id LIMIT 1;");
    c.stepZone = sql("SELECT mapZoneId FROM GameMissionStep WHERE _id = " + std::to_string(c.step) + ";");
    // The course to the step lies ahead: Escape leaves the offers and the
    // contact, and the captain fills the tanks at the hub before leaving, as
    // an empty tank costs the crew's morale on every step.
    for (int i = 0; i < 4 && (onTop<KVZone>() != hub || hub->isServiceOpen()); ++i) {
        pressBack();
        tick(0.5f);
    }
    ASSERT_EQ(onTop<KVZone>(), hub) << "back at the contact's hub";
    ASSERT_TRUE(takeUpMap(c));
    fillTanks(hub, c.figure, c.save, "the contact's hub");
}

// Travel to Waypoint takes the ship to the first step's world, the
// landing's hub lists the step, and its screen carries it out with the
// first option that can be chosen. The stage ends on the region map.
inline void PlayThroughTest::missionStep(Career& c, bool again)
{
    ASSERT_TRUE(takeUpMap(c));
    const auto sql = [&c](const std::string& query) { return c.save->getDb()->execScalar(query.c_str(), -1); };
    const std::string m = std::to_string(c.mission);
    if (!c.stepDone) {
        KVZone* hub = nullptr;
        if (again) {
            letCourseRunOut(c);
            ASSERT_TRUE(takeUpMap(c));
            hub = onTop<KVZone>();
            if (hub != nullptr && hub->getZoneId() != c.stepZone) {
                hub = nullptr;
            }
            // A step's screen or its result standing over the step's hub;
            // else the hub is reached from what stands, as a player reaches
            // it.
            if (hub == nullptr && onTop<KVZoneMissionRun>() == nullptr) {
                hub = reachHub(c, worldTileOf(c, c.stepZone), c.stepZone);
                ASSERT_NE(hub, nullptr) << "the step's hub reached again";
            }
        }
        // A step's screen the refused step left standing is taken up.
        KVZoneMissionRun* run = again ? onTop<KVZoneMissionRun>() : nullptr;
        if (hub == nullptr && run == nullptr) {
            ASSERT_TRUE(backToMap(c.map)) << "Escape left the hub and the orbit";
            ASSERT_TRUE(pressDrawn(c.map->getMapHud()->getTravelButton(), "Travel to Waypoint"));
            hub = arriveAndLand(c.stepZone);
            ASSERT_NE(hub, nullptr) << "Travel to Waypoint reached the step's world and the landing its zone";
        }
        if (run == nullptr) {
            run = openFromHub<KVZoneMissionRun>(hub, zonetest::stepCard(c.step), c.step);
        }
        ASSERT_NE(run, nullptr) << "the hub's step opened the step's screen over the hub";
        ASSERT_TRUE(takeUpMap(c));
        bool fightGuards = false;
        // A step carried out shows its result under its buttons.
        if (findByTag(run, KVZoneMissionRun::kButtonMenuTag) == nullptr) {
            EXPECT_EQ(run->getStep()->getId(), c.step);
            int option = -1;
            for (unsigned i = 0; option < 0 && run->getRows() != nullptr && i < run->getRows()->count(); ++i) {
                const int action = static_cast<KVEGenericTableItem*>(run->getRows()->objectAtIndex(i))->getValue1();
                if (action != -1 && action != KVZoneMissionRun::kTryAgainLater) {
                    option = static_cast<int>(i);
                }
            }
            ASSERT_GE(option, 0) << "the step offers a way to carry it out";
            const int turnBeforeStep = sql("SELECT turn FROM GameData;");
            const std::string segment = std::to_string(
                sql("SELECT missionSegmentId FROM GameMissionStep WHERE _id = " + std::to_string(c.step) + ";"));
            // The mission the contact offered may be this one step or more.
            c.laterSteps = sql("SELECT COUNT(*) FROM GameMissionStep WHERE missionId = " + m + " AND _id != " +
                               std::to_string(c.step) + ";");
            ASSERT_TRUE(pressCellCaption(run->getTableView(), rowTitle(run->getRows(), option)));
            ASSERT_TRUE(run->isResultShown()) << "the option was resolved";
            EXPECT_FALSE(run->resultLines().empty());
            // The step is carried out with the dice it meets: a save that
            // fails brings on a crew fight, which the step waits for.
            fightGuards = run->isCrewCombatStarted() &&
                          sql("SELECT COUNT(*) FROM GameCombatPending WHERE combatType = 2 AND missionStepId = " +
                              std::to_string(c.step) + ";") > 0;
            if (!fightGuards) {
                EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(c.step) + ";"), 0)
                    << "the step was carried out";
                EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionSegment WHERE _id = " + segment + ";"), 0)
                    << "its segment is done";
                if (c.laterSteps > 0) {
                    EXPECT_FALSE(run->isMissionComplete());
                    EXPECT_EQ(sql("SELECT characterKnows > 0 FROM GameMissionStep WHERE missionId = " + m +
                                  " AND _id = " + std::to_string(run->getNextStepId()) + ";"),
                              1)
                        << "the mission's next step is known";
                    EXPECT_EQ(sql("SELECT acceptState FROM GameMission WHERE _id = " + m + ";"), 0)
                        << "the mission goes on";
                } else {
                    EXPECT_TRUE(run->isMissionComplete()) << "its only step done, the mission is";
                    EXPECT_NE(sql("SELECT acceptState FROM GameMission WHERE _id = " + m + ";"), 0)
                        << "the mission is over";
                }
            }
            EXPECT_GT(sql("SELECT turn FROM GameData;"), turnBeforeStep) << "the step took time";
        }
        c.stepDone = !fightGuards;
        auto* buttons = dynamic_cast<sg::SGMenu*>(findByTag(run, KVZoneMissionRun::kButtonMenuTag));
        ASSERT_TRUE(buttons != nullptr && buttons->getChildren() != nullptr && buttons->getChildren()->count() > 0);
        // The buttons fade in after the result's lines.
        auto* continueButton = dynamic_cast<sg::SGMenuItem*>(buttons->getChildren()->objectAtIndex(0));
        ASSERT_NE(continueButton, nullptr);
        for (int i = 0; i < 100 && continueButton->getDisplayedOpacity() < 255; ++i) {
            tick(0.1f);
        }
        ASSERT_TRUE(pressDrawn(continueButton, "Continue"));
        if (fightGuards) {
            // The fight comes up once the step's screen has gone: it is
            // fought, and the step taken up from what the game shows after
            // it, the step's screen again or the hub.
            ASSERT_LT(++c.stepFights, 4) << "the step brought on fight after fight";
            ASSERT_TRUE(crewFightPlayed("the fight the step brought on")) << standing();
            missionStep(c, true);
            return;
        }
        ASSERT_NE(waitFor<KVZone>(5.0f), nullptr) << "Continue returned to the hub";
        EXPECT_EQ(onTop<KVZone>()->getZoneId(), c.stepZone) << "Continue returned to the step's hub";
    }
    ASSERT_TRUE(reachMap(c)) << "Escape left the hub and the orbit";
}

// A hostile ship met on the way. The captain flies home to the first world,
// fills the tanks there with the hub's All Tasks and goes back up to the
// map, then flies a beat out into open space and home again, landing at
// home for fuel, until a ship meets ours on the way or at the landing. A
// crew worn down on the way may rise in a mutiny, which breaks the course
// off; the captain settles it and flies on to the same place. The stage
// plays from a seed of its own, whatever the stages before drew.
inline void PlayThroughTest::beatOfTravel(Career& c, bool again)
{
    if (!again) {
        seedGenerators(kBeatStageSeed);
    }
    ASSERT_TRUE(takeUpMap(c));
    if (!again) {
        c.turnBeforeBeat = c.map->getGameData()->getTurn();
    }
    KVCombatShipPreamble* encounter = nullptr;
    const auto encounterShown = [&] {
        encounter = find<KVCombatShipPreamble>(director->getRunningScene());
        return encounter != nullptr;
    };
    const auto mutinyShown = [&] { return find<KVShipMutiny>(director->getRunningScene()) != nullptr; };
    // Taken up again, a fight of the beat may stand already, or be under
    // way (the fight's stage takes it up).
    if (again && (encounterShown() || find<KVCombatShip>(director->getRunningScene()) != nullptr ||
                  find<KVCombatResoBase>(director->getRunningScene()) != nullptr)) {
        return;
    }
    const auto refuelAndLeave = [&](KVZone* landed) {
        fillTanks(landed, c.figure, c.save, "home's hub");
        ASSERT_FALSE(HasFatalFailure());
        // Escape leaves the hub, then the orbit.
        for (int i = 0; i < 4 && onTop<KVRegionMapScene>() == nullptr; ++i) {
            pressBack();
            tick(1.0f);
        }
        ASSERT_EQ(onTop<KVRegionMapScene>(), c.map) << "back on the map";
        for (int i = 0; i < 50 && !c.map->isIdle(); ++i) {
            tick(0.1f);
        }
    };
    const KVTilePoint home = c.home;
    if (c.away.x < 0) {
        // The way out: the farthest free tile of space within eight tiles
        // east or west of home.
        for (int reach = 8; reach > 2 && c.away.x < 0; --reach) {
            for (int side : {1, -1}) {
                const KVTilePoint tile{home.x + side * reach, home.y};
                if (c.away.x < 0 && c.map->geometry().isValidTile(tile) && c.map->worldIdAt(tile) == 0 &&
                    c.map->gateDirAt(tile) == 0) {
                    c.away = tile;
                }
            }
        }
    }
    ASSERT_GE(c.away.x, 0) << "open space near home";
    if (again) {
        // What the refused step left is settled as the player settles it:
        // a mutiny standing, the home hub refuelled and left, any other
        // screen left.
        letCourseRunOut(c);
        ASSERT_TRUE(takeUpMap(c));
        // A fight the step set on its way before a write beside the game
        // was refused comes up through its router.
        for (int i = 0; i < 60 && !encounterShown() &&
                        (fightShown() || director->getNextScene() != nullptr ||
                         dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene()) != nullptr);
             ++i) {
            tick(0.1f);
        }
        if (!encounterShown() && fightShown()) {
            return;
        }
        if (mutinyShown()) {
            settleMutinyWithPay(c.map, c.save, "taken up again");
            ASSERT_FALSE(HasFatalFailure());
        }
        if (auto* landed = onTop<KVZone>()) {
            refuelAndLeave(landed);
            ASSERT_FALSE(HasFatalFailure());
        }
        if (!encounterShown()) {
            ASSERT_TRUE(reachMap(c));
        }
    }
    for (int leg = 0; leg < 24 && !encounterShown(); ++leg) {
        const bool homeward = (leg + c.mutinies) % 2 == 0;
        const KVTilePoint to = homeward ? home : c.away;
        c.map->centerMapOn(c.map->positionForTileCoord(to), true, true);
        frame();
        clickAt(c.map->convertToWorldSpace(c.map->positionForTileCoord(to)), 1);
        // The course's end, or what broke it off, and a second for its screen.
        for (int i = 0; i < 300 && !encounterShown() && !mutinyShown() && (c.figure->isMoving() || !c.map->isIdle());
             ++i) {
            tick(0.1f);
        }
        tick(1.0f);
        if (!encounterShown() && mutinyShown()) {
            settleMutinyWithPay(c.map, c.save, "on leg " + std::to_string(leg));
            ASSERT_FALSE(HasFatalFailure());
            ++c.mutinies;
            continue;
        }
        if (encounterShown() || !homeward) {
            continue;
        }
        KVWorldOrbit* above = waitFor<KVWorldOrbit>(2.0f);
        ASSERT_NE(above, nullptr) << "home's orbit on leg " << leg << "; a screen of its own stands over the map";
        tick(1.0f);
        const int settled = c.settled;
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
    ASSERT_NE(encounter, nullptr) << "no ship met ours by turn " << c.map->getGameData()->getTurn();
}

// The encounter's Fight, the battle played with the order panel (close in,
// fire every weapon, end the turn), its result screen and its last row lead
// back to the map. Taken up again, the fight goes on from the screen of it
// that stands.
inline void PlayThroughTest::fightPlayed(Career& c, bool again)
{
    ASSERT_TRUE(takeUpMap(c));
    const auto running = [this] { return director->getRunningScene(); };
    if (again) {
        // The combat router opens the screen of the fight the save holds a
        // beat after it comes up.
        for (int i = 0; i < 60 && (find<KVCombatRouter>(running()) != nullptr ||
                                   dynamic_cast<sg::SGTransitionScene*>(running()) != nullptr);
             ++i) {
            tick(0.1f);
        }
    }
    auto* encounter = find<KVCombatShipPreamble>(running());
    auto* battle = find<KVCombatShip>(running());
    auto* result = find<KVCombatResolutionBaseShip>(running());
    if (c.fightRow == 0) {
        c.fightRow = c.save->getDb()->execScalar("SELECT MAX(_id) FROM GameCombatPending;");
        c.enemyShip = c.save->getDb()->execScalar(
            ("SELECT combatShipId FROM GameCombatPending WHERE _id = " + std::to_string(c.fightRow) + ";").c_str());
        ASSERT_GT(c.enemyShip, 0) << "the encounter waits on its fight";
    }
    int endNotice = 0;
    if (result == nullptr && (encounter != nullptr || battle != nullptr)) {
        if (battle == nullptr) {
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
            battle = waitFor<KVCombatShip>(6.0f);
            ASSERT_NE(battle, nullptr) << "Fight opened the battle";
        }
        // The battle's scene leaves the director when the fight is decided:
        // it is held to the end of the fight, and let go to the pool however
        // the fight's part of the script ends (an assertion, a run that ends
        // inside the fight), so that the scene dies with the frame as the
        // director's own would.
        struct ToPool {
            void operator()(KVCombatShip* scene) const { scene->autorelease(); }
        };
        battle->retain();
        std::unique_ptr<KVCombatShip, ToPool> held(battle);
        tick(1.0f);
        const int fightRow = c.fightRow;
        CCGGameDb* save = c.save;
        const auto range = [save, fightRow] {
            return save->getDb()->execScalar(
                ("SELECT combatRange FROM GameCombatPending WHERE _id = " + std::to_string(fightRow) + ";").c_str());
        };
        int ordersGiven = 0;
        // A crew that came to the fight too shaken to stand, or an enemy
        // that did, decides it before any order is asked for.
        const bool decidedOnEntry = battle->getEndNotice() != 0;
        for (int turn = 0; turn < 40 && battle->getEndNotice() == 0; ++turn) {
            auto* moves = dynamic_cast<sg::SGMenu*>(battle->getUiLayer()->getChildByTag(kMovementMenuTag));
            // The guns bite from range 2 to 4: close in from afar, back off
            // when the enemy comes alongside.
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
            // The weapons tab, then every weapon not yet ordered, each pressed
            // by its cell in the drawn grid.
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
            auto* endTurn =
                dynamic_cast<sg::SGMenu*>(battle->getUiLayer()->getChildByTag(KVCombatShip::kEndTurnMenuTag));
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
        endNotice = battle->getEndNotice();
        held.reset();
        ASSERT_NE(endNotice, 0) << "the battle was decided";
        if (!again && !decidedOnEntry) {
            EXPECT_GT(ordersGiven, 0) << "weapons fired on orders pressed in the grid";
        }
        // The result screen; its last row (Leave, Depart or Continue) returns.
        result = waitFor<KVCombatResolutionBaseShip>(8.0f);
        ASSERT_NE(result, nullptr) << "the router opened the fight's result";
    }
    if (result != nullptr) {
        if (endNotice != 0) {
            const bool matching =
                endNotice == VICTORY_NOTICE  ? dynamic_cast<KVCombatResolutionVictory*>(result) != nullptr
                : endNotice == DEFEAT_NOTICE ? dynamic_cast<KVCombatResolutionDefeat*>(result) != nullptr
                : endNotice == DRAW_NOTICE   ? dynamic_cast<KVCombatResolutionDraw*>(result) != nullptr
                                             : false;
            EXPECT_TRUE(matching) << "the result screen tells the battle's outcome " << endNotice;
        }
        tick(1.0f);
        int last = -1;
        for (unsigned i = 0; i < result->getRows()->count(); ++i) {
            const std::string title =
                static_cast<KVEGenericTableItem*>(result->getRows()->objectAtIndex(i))->getTitle();
            if (title == "Leave" || title == "Depart" || title == "Continue") {
                last = static_cast<int>(i);
            }
        }
        ASSERT_GE(last, 0) << "the result offers its way out";
        ASSERT_TRUE(pressCellCaption(result->getTableView(), rowTitle(result->getRows(), last)));
        tick(1.5f);
    } else {
        ASSERT_TRUE(again) << "the encounter stands";
    }
    // A fight met at the landing hands back to the orbit, which Escape leaves.
    for (int i = 0; i < 3 && onTop<KVWorldOrbit>() != nullptr; ++i) {
        pressBack();
        tick(1.0f);
    }
    ASSERT_TRUE(takeUpMap(c));
    for (int i = 0; i < 60 && (onTop<KVRegionMapScene>() == nullptr || !c.map->isIdle()); ++i) {
        tick(0.1f);
    }
    ASSERT_TRUE(takeUpMap(c));
    ASSERT_EQ(onTop<KVRegionMapScene>(), c.map) << "back on the map; on top: " << standing();
    EXPECT_EQ(find<KVCombatResolutionBaseShip>(director->getRunningScene()), nullptr) << "no screen over the map";
    EXPECT_FALSE(c.map->getMapHud()->isOverlayOpen());
    EXPECT_EQ(c.save->getDb()->execScalar("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "the fight is over";
    EXPECT_EQ(
        c.save->getDb()->execScalar(
            ("SELECT COUNT(*) FROM GameShip WHERE _id = " + std::to_string(c.enemyShip) + ";").c_str()),
        0)
        << "the enemy ship is gone";
    EXPECT_GT(c.map->getGameData()->getTurn(), c.turnBeforeBeat) << "the beat took turns";
    EXPECT_EQ(c.save->getDb()->execScalar("SELECT turn FROM GameData;"), c.map->getGameData()->getTurn());
    expectRegionHudAgreesWithSave(c.map, c.save, "after the fight's result");
}

// Back on the map, the escape menu keeps the game in the first save slot.
inline void PlayThroughTest::slotKept(Career& c, bool again)
{
    ASSERT_TRUE(takeUpMap(c));
    auto* slots = find<KVGameSaveSlotMenu>(c.map->getMapHud());
    if (!again || slots == nullptr) {
        // Taken up again, the menu may stand open: its checkpoint stood
        // while a write beside the game was refused.
        KVEMenuBox* escape = again ? escapeMenu(c.map) : nullptr;
        if (escape == nullptr) {
            if (again) {
                ASSERT_TRUE(reachMap(c));
            }
            ASSERT_TRUE(backToMap(c.map)) << "back on the map";
            pressBack();
            escape = escapeMenu(c.map);
        }
        ASSERT_NE(escape, nullptr) << "Escape opened the menu";
        ASSERT_NE(c.map->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBackdropTag), nullptr);
        sg::SGMenuItem* saveSlots = entryOf(escape->getButtonMenu(), "btn_saveslots_normal.png");
        ASSERT_NE(saveSlots, nullptr);
        ASSERT_TRUE(pressDrawn(saveSlots, "Save Slots"));
        frame();
        ASSERT_EQ(escapeMenu(c.map), nullptr) << "the menu made way for the slots";
        slots = find<KVGameSaveSlotMenu>(c.map->getMapHud());
        ASSERT_NE(slots, nullptr) << "Save Slots opened over the map";
    }
    sg::SGNode* firstSlot = findByTag(slots, KVGameSaveSlotMenu::kEntryTagBase + 1);
    ASSERT_NE(firstSlot, nullptr);
    sg::SGNode* saveButton = findNode(firstSlot, isMenuItem);
    ASSERT_NE(saveButton, nullptr);
    ASSERT_TRUE(pressDrawn(saveButton, "the first slot's Save"));
    EXPECT_EQ(slots->lastFlash(), "Slot Saved");
    ASSERT_TRUE(takeUpMap(c));
    c.savedCrew = crewOf(c.save);
    c.savedTurn = c.map->getGameData()->getTurn();
    c.savedMoney = c.map->getGameData()->getMoney();
    EXPECT_EQ(c.save->getDb()->execScalar("SELECT money FROM GameData;"), c.savedMoney);
    c.slotSaved = true;
    pressBack();
    frame();
    ASSERT_TRUE(takeUpMap(c));
    ASSERT_EQ(find<KVGameSaveSlotMenu>(c.map->getMapHud()), nullptr) << "Escape closed the slots";
    ASSERT_TRUE(mapBare(c.map));
}

// The nearest gate of the quadrant, right-clicked: the ship flies there and
// its arrival opens the gate's screen, whose drawn Jump button jumps and
// whose Continue goes back to the map of the far quadrant. The HUD names
// the new quadrant and shows the fuel, date and hold of the save.
inline void PlayThroughTest::gateCrossed(Career& c, bool again)
{
    ASSERT_TRUE(takeUpMap(c));
    if (c.quadrantBefore < 0) {
        c.quadrantBefore = c.save->getDb()->execScalar("SELECT regionId FROM GameData;", -1);
    }
    KVGateJump* jump = find<KVGateJump>(director->getRunningScene());
    if (again && jump == nullptr) {
        letCourseRunOut(c);
        ASSERT_TRUE(takeUpMap(c));
        jump = find<KVGateJump>(director->getRunningScene());
        if (jump == nullptr && c.save->getDb()->execScalar("SELECT regionId FROM GameData;", -1) != c.quadrantBefore) {
            ASSERT_TRUE(reachMap(c));
            expectRegionHudAgreesWithSave(c.map, c.save, "after a gate jump");
            return;
        }
        if (jump == nullptr) {
            ASSERT_TRUE(reachMap(c));
        }
    }
    if (jump == nullptr) {
        KVTilePoint gate{-1, -1};
        int best = std::numeric_limits<int>::max();
        for (int x = 0; x < 256; ++x) {
            for (int y = 0; y < 256; ++y) {
                const int distance = std::abs(x - c.figure->getTileX()) + std::abs(y - c.figure->getTileY());
                if (distance > 0 && distance < best && c.map->worldIdAt({x, y}) == 0 && c.map->gateDirAt({x, y}) != 0) {
                    best = distance;
                    gate = {x, y};
                }
            }
        }
        ASSERT_GE(gate.x, 0) << "the quadrant has a gate";
        // The flight to the gate plays from a seed of its own too: what its
        // hazards and meetings draw no longer hangs on the stages before.
        if (!again) {
            seedGenerators(kGateStageSeed);
        }
        // A ship met on the way (a refused step changed what the flight
        // draws) is fought, and the flight flown again.
        for (int flight = 0; flight < 3 && jump == nullptr; ++flight) {
            c.map->centerMapOn(c.map->positionForTileCoord(gate), true, true);
            frame();
            clickAt(c.map->convertToWorldSpace(c.map->positionForTileCoord(gate)), 1);
            ASSERT_TRUE(c.figure->isMoving()) << "the ship set off for the gate at " << gate.x << ", " << gate.y;
            for (float waited = 0; waited < 120.0f && jump == nullptr && !fightShown(); waited += 0.1f) {
                tick(0.1f);
                jump = find<KVGateJump>(director->getRunningScene());
            }
            if (jump == nullptr && fightShown()) {
                fightMet(c);
                ASSERT_FALSE(HasFatalFailure());
                ASSERT_TRUE(takeUpMap(c));
            }
        }
        ASSERT_NE(jump, nullptr) << "the arrival at the gate opened its screen; the ship stands at "
                                 << c.figure->getTileX() << ", " << c.figure->getTileY() << " with "
                                 << c.save->getDb()->execScalar("SELECT fuel FROM GameShip;", -1) << " fuel, on top "
                                 << [this] {
                                        const sg::SGObject* top =
                                            director->getRunningScene()->getChildren()->lastObject();
                                        return top != nullptr ? typeid(*top).name() : "nothing";
                                    }();
        tick(1.0f);
    }
    if (!jump->isJumpDone()) {
        ASSERT_TRUE(pressMatching(jump, "Jump", sgtest::itemWithIcon("btn_minigameblue3_normal.png")));
        for (int i = 0; i < 100 && !jump->isJumpDone(); ++i) {
            tick(0.1f);
        }
        ASSERT_TRUE(jump->isJumpDone());
        tick(1.0f);
    }
    ASSERT_TRUE(pressMatching(jump, "Continue", [](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItem*>(node);
        return item != nullptr && sgtest::itemWithWord("btn_text_continue_normal.png")(item);
    }));
    ASSERT_TRUE(takeUpMap(c));
    for (int i = 0; i < 50 && (find<KVGateJump>(director->getRunningScene()) != nullptr || !c.map->isIdle()); ++i) {
        tick(0.2f);
    }
    ASSERT_TRUE(takeUpMap(c));
    ASSERT_EQ(find<KVGateJump>(director->getRunningScene()), nullptr) << "Continue left the gate's screen";
    ASSERT_TRUE(mapBare(c.map)) << "the jump ended on the bare map";
    EXPECT_NE(c.save->getDb()->execScalar("SELECT regionId FROM GameData;", -1), c.quadrantBefore)
        << "the ship is in the far quadrant";
    expectRegionHudAgreesWithSave(c.map, c.save, "after a gate jump");
}

// A few tiles of empty space beside the ship: the turn moves past the
// slot's.
inline void PlayThroughTest::flightBeyond(Career& c, bool again)
{
    if (again) {
        ASSERT_TRUE(reachMap(c));
    }
    ASSERT_TRUE(takeUpMap(c));
    KVTilePoint open{-1, -1};
    for (int step = 3; step <= 6 && open.x < 0; ++step) {
        for (const KVTilePoint tile : {KVTilePoint{c.figure->getTileX() + step, c.figure->getTileY()},
                                       KVTilePoint{c.figure->getTileX() - step, c.figure->getTileY()},
                                       KVTilePoint{c.figure->getTileX(), c.figure->getTileY() + step},
                                       KVTilePoint{c.figure->getTileX(), c.figure->getTileY() - step}}) {
            if (open.x < 0 && tile.x >= 0 && tile.y >= 0 && c.map->worldIdAt(tile) == 0) {
                open = tile;
            }
        }
    }
    ASSERT_GE(open.x, 0) << "empty space beside the ship";
    c.map->centerMapOn(c.map->positionForTileCoord(open), true, true);
    frame();
    clickAt(c.map->convertToWorldSpace(c.map->positionForTileCoord(open)), 1);
    ASSERT_TRUE(c.figure->isMoving()) << "the ship set off for " << open.x << ", " << open.y;
    for (int i = 0; i < 200 && (c.figure->isMoving() || !c.map->isIdle()) && !fightShown(); ++i) {
        tick(0.2f);
    }
    if (fightShown()) {
        fightMet(c);
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(takeUpMap(c));
    ASSERT_FALSE(c.figure->isMoving());
    ASSERT_TRUE(mapBare(c.map)) << "the flight ended on the bare map; on top: " << standing()
                                << (c.map->getMapHud()->isOverlayOpen() ? ", the HUD's overlay open" : "");
    c.flownTurn = c.map->getGameData()->getTurn();
    expectRegionHudAgreesWithSave(c.map, c.save, "after a flight");
    ASSERT_GT(c.flownTurn, c.savedTurn);
}

// The HUD's Game Menu button opens the escape menu, whose Quit to Menu
// keeps the flight too and reaches the main menu.
inline void PlayThroughTest::quitToMenu(Career& c, bool again)
{
    if (!again || takeUpMap(c)) {
        // Taken up again, the menu may stand open: its checkpoint stood
        // while a write beside the game was refused.
        KVEMenuBox* escape = again ? escapeMenu(c.map) : nullptr;
        if (escape == nullptr) {
            if (again) {
                ASSERT_TRUE(reachMap(c));
            }
            ASSERT_TRUE(takeUpMap(c));
            sg::SGMenuItem* gameMenu = itemWith(c.map->getMapHud(), "btn_main_menu_normal.png");
            ASSERT_NE(gameMenu, nullptr);
            ASSERT_TRUE(pressDrawn(gameMenu, "Game Menu"));
            escape = escapeMenu(c.map);
        }
        ASSERT_NE(escape, nullptr) << "Game Menu opened the menu";
        sg::SGMenuItem* quit = entryOf(escape->getButtonMenu(), "btn_mainmenu_normal.png");
        ASSERT_NE(quit, nullptr);
        ASSERT_TRUE(pressDrawn(quit, "Quit to Menu"));
    }
    // The map and its save go with the scene.
    c.map = nullptr;
    c.save = nullptr;
    c.figure = nullptr;
    CCGMainMenu* mainMenu = waitFor<CCGMainMenu>(2.0f);
    ASSERT_NE(mainMenu, nullptr) << "Quit to Menu reached the main menu";
    tick(0.5f);
    ASSERT_EQ(find<KVRegionMapScene>(director->getRunningScene()), nullptr);
    {
        // The live save holds the flight.
        CCGGameDb live;
        live.openGameDatabase(c.gameId, 0);
        EXPECT_EQ(live.getDb()->execScalar("SELECT turn FROM GameData;"), c.flownTurn);
        live.closeDatabase();
    }
}

inline void PlayThroughTest::restoreFirstSlot(KVMenuManageGames* captains)
{
    if (!captains->getSlotPanelShown()) {
        sg::SGMenuItem* slotsButton =
            itemWith(captains->getDetailPanel(), "btn_newgame_saveslots_normal.png");
        ASSERT_NE(slotsButton, nullptr) << "the captain's save slots";
        ASSERT_TRUE(pressDrawn(slotsButton, "Save Slots"));
        tick(1.5f);
    }
    ASSERT_TRUE(captains->getSlotPanelShown());
    sg::SGNode* slotEntry = findByTag(captains->getSlotList(), KVMenuManageGames::kSlotEntryTagBase + 1);
    ASSERT_NE(slotEntry, nullptr) << "the captain's first slot";
    sg::SGMenuItem* restore = itemWith(slotEntry, "btn_newgame_restore_normal.png");
    ASSERT_NE(restore, nullptr) << "the saved slot may be restored";
    ASSERT_TRUE(pressDrawn(restore, "Restore"));
    ASSERT_NE(captains->getModalLayer(), nullptr) << "the restore asks first";
    sg::SGMenuItem* yes = itemWith(captains->getModalLayer(), "btn_yes_normal.png");
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(pressDrawn(yes, "Yes"));
    frame();
    auto* notice = dynamic_cast<sg::SGLabelBMFont*>(captains->getChildByTag(KVLayer::kNoticeTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_STREQ(notice->getString(), "Save Slot restored");
}

// The main menu's Load Game restores the slot over the save, and the
// captain launched opens the map again on the game as it stood in the slot.
inline void PlayThroughTest::slotRestored(Career& c, bool again)
{
    auto* captains = find<KVMenuManageGames>(director->getRunningScene());
    const bool launched = again && takeUpMap(c);
    if (!launched && captains == nullptr) {
        CCGMainMenu* mainMenu = find<CCGMainMenu>(director->getRunningScene());
        ASSERT_NE(mainMenu, nullptr) << "the main menu";
        sg::SGMenuItem* loadGame = entryOf(mainMenu->getEntryMenu(), "btn_loadgame_normal.png");
        ASSERT_NE(loadGame, nullptr);
        ASSERT_TRUE(loadGame->isEnabled()) << "the main menu knows a saved captain";
        ASSERT_TRUE(pressIcon(mainMenu->getEntryMenu(), "btn_loadgame_normal.png"));
        captains = waitFor<KVMenuManageGames>(1.0f);
        ASSERT_NE(captains, nullptr) << "Load Game lists the saved captains";
        tick(0.5f);
    }
    if (!launched) {
        ASSERT_NE(captains->selectedGame(), nullptr);
        ASSERT_EQ(captains->selectedGame()->getId(), c.gameId);
        restoreFirstSlot(captains);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(captains->selectedGame()->getLevel(), captainLevelOf(c.savedCrew))
            << "the captain's level of the slot";
        tick(0.5f);
        ASSERT_TRUE(captains->getLaunchButton()->isEnabled());
        ASSERT_TRUE(pressDrawn(captains->getLaunchButton(), "Launch"));
    }

    KVRegionMapScene* restored = waitFor<KVRegionMapScene>(8.0f);
    ASSERT_NE(restored, nullptr) << "the launch reached the map of the restored game";
    ASSERT_TRUE(takeUpMap(c));
    for (int i = 0; i < 60 && !c.map->isIdle(); ++i) {
        tick(0.1f);
    }
    ASSERT_TRUE(takeUpMap(c));
    CCGGameDb* restoredSave = c.save;
    EXPECT_STREQ(restoredSave->getDb()->execQuery("PRAGMA integrity_check;").getStringField(0), "ok");
    EXPECT_EQ(restoredSave->getDb()->execScalar("SELECT turn FROM GameData;"), c.savedTurn);
    EXPECT_EQ(restoredSave->getDb()->execScalar("SELECT money FROM GameData;"), c.savedMoney);
    EXPECT_EQ(c.map->getGameData()->getTurn(), c.savedTurn);
    EXPECT_EQ(c.map->getGameData()->getMoney(), c.savedMoney);
    // The captain comes back as the slot kept him: every crew member's
    // level and hit points, and the HUD shows the captain's.
    EXPECT_EQ(crewOf(restoredSave), c.savedCrew);
    expectRegionHudAgreesWithSave(c.map, restoredSave, "after the reload");
}

}  // namespace playthrough
