// Every way a player opens a screen of the running game, walked from a table
// with the makers the program registers at launch: each opener must yield
// its real screen, never nothing and never a refusal.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "Classes/playthrough/RunningGameFixture.h"
#include "Classes/zone/ZoneHubPresses.h"
#include "app/CCGMainMenu.h"
#include "app/KVEMenuBox.h"
#include "atlas/KVWorldList.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "cards/KVStatusOverlays.h"
#include "combatreso/KVCombatResoBase.h"
#include "combatreso/KVCombatResolutionDefeat.h"
#include "combatreso/KVCombatResolutionDefeatCrew.h"
#include "combatreso/KVCombatResolutionDraw.h"
#include "combatreso/KVCombatResolutionVictory.h"
#include "combatreso/KVCombatResolutionVictoryCargo.h"
#include "combatreso/KVCombatResolutionVictoryCrew.h"
#include "combatreso/KVCombatResolutionVictoryEnslave.h"
#include "contacts/KVZoneContactDataList.h"
#include "contacts/KVZoneContactDetails.h"
#include "crew/KVStatusCrewItemLists.h"
#include "crew/KVStatusCrewList.h"
#include "crewcombat/KVCombatCrewSelect.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "host/KVMapOverlayDelegate.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVGateJump.h"
#include "map/KVQuadrantMap.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "map/KVShipMutiny.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "missionrun/KVZoneMissionRun.h"
#include "models/KVEGenericTableItem.h"
#include "models/profile/KV2GameDataModel.h"
#include "nodes/SGLayer.h"
#include "offers/KVZoneContactMissionOffer.h"
#include "orbit/KVWorldOrbit.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "services/KVOrbitScreens.h"
#include "shipcombat/KVCombatShip.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "spicehall/KVZoneRecruit.h"
#include "spicehall/KVZoneSpiceHall.h"
#include "spicehall/KVZoneSpiceHallDoctorCrew.h"
#include "spicehall/KVZoneSpiceHallPayCrew.h"
#include "spicehall/KVZoneSpiceHallSpiceCrew.h"
#include "sprites/SGSprite.h"
#include "starport/KVZoneStarportComponents.h"
#include "starport/KVZoneStarportDryDock.h"
#include "starport/KVZoneStarportNewShip.h"
#include "starport/KVZoneStarportRepair.h"
#include "status/KVStatusCargoList.h"
#include "status/KVStatusContactList.h"
#include "status/KVStatusGameOver.h"
#include "status/KVStatusMain.h"
#include "status/KVStatusMissionList.h"
#include "status/KVStatusRankList.h"
#include "status/KVStatusRumorList.h"
#include "story/KVBlockPlayer.h"
#include "story/KVEDialogBox.h"
#include "story/advice/KVBarkBox.h"
#include "trade/KVZoneExchangeBase.h"
#include "trade/KVZoneExchangeBuy.h"
#include "ui/KVLayer.h"
#include "ui/KVLayerCommandList.h"
#include "zone/KVZone.h"
#include "zone/explore/KVZoneExplore.h"
#include "zone/market/KVZoneMarketOps.h"
#include "zone/stash/KVZoneStashPut.h"

namespace {

using playthrough::RunningGameTest;

// Used without a call, as `is<KVStatusMain>`, it converts to the `std::function` that the rows'
// `screen` field and the find helpers take. The cast accepts derived classes too, so
// `is<KVLayerCommandList>` matches a result screen, and a null node gives false.
template <class T>
bool is(sg::SGNode* node)
{
    return dynamic_cast<T*>(node) != nullptr;
}

// The tests below differ mainly in their rows and in the place a row starts from. `walk` drives
// the rows, the `startOn...` and `startIn...` methods are the starting places, and the fight
// helpers bring up the combat router's screens. An `ASSERT` in any of these void helpers ends only
// that helper, so a caller that must not go on has to ask `HasFatalFailure()`.
class OpenerTableTest : public RunningGameTest {
protected:
    // `open` returns nothing and `screen` is the judge: an opener that stops halfway is still
    // followed by the search for its screen, which then reports what the scene holds instead.
    struct Opener {
        std::string name;
        // What the player does, from the screen the row starts on.
        std::function<void()> open;
        // The screen that must show.
        std::function<bool(sg::SGNode*)> screen;
    };

    // Each row starts again from the region map of the game, freshly entered.
    void walk(const std::vector<Opener>& openers, const std::function<void()>& start)
    {
        // The order within a row matters: the old screens go first, then the left-over rows in the
        // save, and only then does `start` enter the game, so that the game comes up on a save
        // with no fight or block waiting.
        for (const Opener& opener : openers) {
            SCOPED_TRACE(opener.name);
            leaveEverything();
            // A fight an earlier row left waiting would be served first, and a
            // story block it left due (one whose player was left unplayed)
            // played first.
            exec("DELETE FROM GameCombatPending; DELETE FROM GameCombatCharacter; DELETE FROM GameBlockDue;");
            start();
            // A failed `ASSERT` inside `start` returns to here as if nothing had happened, so it
            // has to be asked for. The answer covers the whole test: if row 3's opener fails an
            // `ASSERT`, row 4 is still started, and the walk ends at this check before row 4's
            // opener runs.
            if (HasFatalFailure()) {
                return;
            }
            opener.open();
            // This is an `EXPECT`, so a row that shows the wrong screen is reported and the next
            // row is still walked. The matcher runs after the opener, which lets it look at the
            // save and the running scene as the opener left them.
            EXPECT_NE(shownNode(opener.screen), nullptr)
                << opener.name << " showed no screen of its class; the running scene holds " << runningScreens();
        }
        // A test may change the save or start a second walk after this one, so the last row's
        // screens are closed here as the loop closes those of the rows before it.
        leaveEverything();
    }

    // The classes of the running scene's children, for a failure's message.
    std::string runningScreens()
    {
        // Only the scene's direct children are named, in their order in the scene; a screen nested
        // deeper shows up under its parent's name. The names are those the compiler gives
        // `typeid`, which may be mangled.
        std::string names;
        sg::SGArray* children = director->getRunningScene()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            // The child is taken by reference because `typeid` looks up the runtime class only
            // through an object of a polymorphic type; given the pointer it would name `SGObject`
            // pointers and nothing more.
            const sg::SGObject& child = *children->objectAtIndex(i);
            names += std::string(typeid(child).name()) + " ";
        }
        return names;
    }

    // The button of the running scene the matcher knows (a card, a
    // service's header or picture), pressed where it is drawn.
    void pressOn(const std::string& what, const std::function<bool(sg::SGNode*)>& match)
    {
        // The search covers the whole running scene, so the matcher must be narrow enough to pick
        // out one control. A failure is fatal for this helper alone; the opener that called it
        // carries on to its next statement.
        ASSERT_TRUE(pressMatching(director->getRunningScene(), what, match));
    }
    // The button of the running scene with the icon, pressed where it is
    // drawn.
    void pressShown(const std::string& frameName)
    {
        ASSERT_TRUE(pressIcon(director->getRunningScene(), frameName));
    }
    // The galactic map's quadrant clicked where it is drawn.
    void clickQuadrant(KVQuadrantMap* galactic, int quadrant)
    {
        // The point is found by asking the map's own hit test on a grid 8 units apart, starting 8
        // units in from the edges. In a window 40 high the rows tried are 8, 16, 24 and 32. The
        // first point that answers with the quadrant is clicked, so no screen position has to be
        // kept up to date here.
        const sg::SGSize win = director->getWinSize();
        for (float y = 8.0f; y < win.height; y += 8.0f) {
            for (float x = 8.0f; x < win.width; x += 8.0f) {
                if (galactic->quadrantAtWindowPoint(sg::SGPoint(x, y)) == quadrant) {
                    clickAt(sg::SGPoint(x, y));
                    return;
                }
            }
        }
        // Reached only when no grid point belonged to the quadrant, since a hit returns from
        // inside the loops. A quadrant drawn narrower than the 8-unit step could slip between the
        // points.
        FAIL() << "the galactic map shows no quadrant " << quadrant;
    }

    // The cell of the contact's service grid with the title, touched.
    void touchServiceCell(KVZoneContactDetails* details, const std::string& title)
    {
        // Unlike `touchService`, this stops at a missing entry and then lets half a second pass,
        // so the caller finds the offer already under way.
        ASSERT_TRUE(pressCellCaption(details->getServiceGrid(), title)) << "the contact's " << title << " entry";
        tick(0.5f);
    }

    // The titles of a command list's rows, in order.
    static std::vector<std::string> rowTitles(KVLayerCommandList* screen)
    {
        // A null screen or a screen without rows gives an empty list, so the callers can pass on
        // the result of a failed cast or search without a check of their own.
        std::vector<std::string> titles;
        sg::SGArray* rows = screen != nullptr ? screen->getRows() : nullptr;
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            // The cast is unchecked: it relies on the rows of a command list being
            // `KVEGenericTableItem`. A screen that keeps another kind of row must not be passed
            // in.
            titles.push_back(static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i))->getTitle());
        }
        return titles;
    }
    // The whole title has to match. "Loot" does not find "Loot Cargo", and a row whose caption
    // changes, as "Take Fuel" to "Fuel Stolen", counts as gone under its old title.
    static bool lists(KVLayerCommandList* screen, const std::string& title)
    {
        // Kept in a local because `begin()` and `end()` must come from the same vector; two calls
        // of `rowTitles` would give iterators into two different ones.
        const std::vector<std::string> titles = rowTitles(screen);
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    // A screen of the class that offers the first row and no longer the
    // second (empty: no condition).
    template <class T>
    static std::function<bool(sg::SGNode*)> offering(const std::string& has, const std::string& gone = "")
    {
        // Both titles are captured by value, since the matcher is stored in a row and runs long
        // after this call has returned.
        return [has, gone](sg::SGNode* node) {
            auto* screen = dynamic_cast<T*>(node);
            // For `offering<KVCombatResolutionVictory>("Fuel Stolen", "Take Fuel")` the screen
            // must be the victory screen, must list the first title and must not list the second.
            // The second condition shows that the order was carried out, as the class alone would
            // match the screen before the press as well.
            return screen != nullptr && (has.empty() || lists(screen, has)) && (gone.empty() || !lists(screen, gone));
        };
    }
    // The map of the game on top again, with no fight left waiting.
    std::function<bool(sg::SGNode*)> backOnMapFightClosed()
    {
        // The lambda keeps `this` and reads `scene` and the save when the walk calls it, so it
        // sees the state after the opener and not the one at the time the table was built.
        return [this](sg::SGNode* node) {
            // Three things must hold together: the node is a region map, the scene on top is the
            // fixture's `scene`, so nothing pushed above it is left, and the queue of fights is
            // empty. A screen that closes but leaves its fight in `GameCombatPending` fails on the
            // count.
            return is<KVRegionMapScene>(node) && director->getRunningScene() == scene &&
                   sql("SELECT COUNT(*) FROM GameCombatPending;") == 0;
        };
    }

    // A fight over, served by the map's queue through the combat router: the
    // enemy (of faction 3) keeps water-fuel and cargo to take.
    struct Fight {
        // In the rows below 1 stands for a fight between ships and 2 for a boarding.
        int type = 1;
        // How the fight ended for the player: 1 lost, 2 won, 3 drawn. The default is a fight won.
        int state = 2;
        // What became of the ship, as the rows use it: with a fight won, 2 is a ship disabled and
        // 1 a wreck; with a fight lost, 7 is the defeat that kills the captain.
        int resType = 0;
        // A row id of `GameMissionStep`, or 0 for a fight that belongs to no mission. With a step
        // set, leaving the fight is expected to open the mission screen in place of the map.
        int missionStep = 0;
    };
    // The game must be open before this is called, as the last step goes through `map`. The order
    // inside is fixed: the fight is put in the save, completed there, and only then announced to
    // the map.
    void serveFight(const Fight& fight)
    {
        // `pend` returns the id of the waiting fight, and `lastEnemy` is read after it so that it
        // names the ship of this fight and not of an earlier one.
        const int id = pend(fight.type, fight.state);
        const std::string enemy = std::to_string(lastEnemy);
        exec("UPDATE GameCombatPending SET resTypeId = " + std::to_string(fight.resType) + ", aiType = 1, "
             "missionStepId = " + std::to_string(fight.missionStep) + " WHERE _id = " + std::to_string(id) + ";");
        // The fuel and the cargo below give the victory screen something to take; the "Take Fuel"
        // and "Loot Cargo" rows depend on them.
        exec("UPDATE GameShip SET fuel = 30 WHERE _id = " + enemy + ";");
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             enemy + ", 3, 0, 4, 400);");
        // Pushed last, so that the router meets the fight's outcome, the enemy's fuel and its
        // cargo already written. Pushed earlier, it could be served from a half-filled row.
        map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
    }

    // The rows touched in turn, each on the command list that offers it, as
    // a player touches them.
    void touchRows(const std::vector<std::string>& titles)
    {
        // The screen is looked up again for each title, because touching a row can change the list
        // or put another screen on top. With "Destroy", "Salvage", "Leave", the second title is
        // offered only once the first has been carried out.
        for (const std::string& title : titles) {
            // The unchecked cast is sound because the matcher accepts a node only after its own
            // `dynamic_cast` to the same class has succeeded. If no list offers the title the
            // result is null, which the next check catches.
            auto* screen = static_cast<KVLayerCommandList*>(shownNode([&title](sg::SGNode* node) {
                auto* list = dynamic_cast<KVLayerCommandList*>(node);
                return list != nullptr && lists(list, title);
            }));
            ASSERT_NE(screen, nullptr) << "no screen offers " << title << "; the running scene holds "
                                       << runningScreens();
            tick(0.3f);
            ASSERT_TRUE(pressCellCaption(screen->getTableView(), title));
            // Time for the touched row to take effect before the next title is searched for, or
            // before the walk looks for the row's screen.
            tick(0.5f);
        }
    }

    // The contact's service with the title touched on its grid (it may
    // stand below the fold: the grid is scrolled to it).
    void touchService(KVZoneContactDetails* details, const std::string& title)
    {
        // Not fatal, and no time passes afterwards: the caller decides how to go on.
        // `touchServiceCell` is the one to use where the next step needs the offer to have opened.
        EXPECT_TRUE(pressCellCaption(details->getServiceGrid(), title)) << "the contact offers " << title;
    }

    void startOnMap()
    {
        // A save that fails to open is a fatal failure here, which `walk` picks up before it runs
        // the opener. The other starting places report their trouble the same way.
        ASSERT_NE(openGame(), nullptr);
    }
    void startInHub()
    {
        ASSERT_NE(landOn(town), nullptr);
    }
    void startInWilds()
    {
        ASSERT_NE(landOn(wilds), nullptr);
    }
    void startInOrbit()
    {
        // The orbit is reached by an arrival from the open map, so the game has to be opened
        // first. The wait at the end lets the orbit screen settle before a button on it is
        // pressed.
        ASSERT_NE(openGame(), nullptr);
        arriveAtWorld();
        ASSERT_NE(shown<KVWorldOrbit>(), nullptr);
        tick(0.3f);
    }
    void startOnGalacticMap()
    {
        ASSERT_NE(openGame(), nullptr);
        // The galactic map is opened through the map's action queue and not through the HUD, so
        // the rows that start here do not depend on the HUD button, which has a row of its own.
        map->pushMapAction(MapAction::ofType(maptype::kGalacticMap));
        ASSERT_NE(shown<KVQuadrantMap>(), nullptr);
        tick(0.3f);
    }
};

// One row for each way from the region map: pictures on the HUD, bound keys, and actions pushed to
// the map's queue. Several rows end at the same class on purpose, for instance `KVQuadrantMap` by
// button, by key 6007 and by action 4, since each goes in by a different route.
TEST_F(OpenerTableTest, EveryOpenerOfTheRegionMapYieldsItsScreen)
{
    // What the two ids mean depends on the action: a story block goes in the second with the first
    // left 0, a gate jump puts its direction in the first, and a ship contact uses both. An id in
    // the wrong place would open nothing or something else.
    auto action = [this](int type, int first = 0, int second = 0) {
        MapAction a = MapAction::ofType(type);
        a.firstId = first;
        a.secondId = second;
        map->pushMapAction(a);
    };
    // The whole binding table is replaced by one entry, so one physical key can stand for each
    // action in turn and no other binding can answer the stroke. It must run after the row's
    // start, on the map then in `map`. The parameter hides the lambda `action` above; here it is a
    // binding's number such as 6002.
    auto key = [this](int action) {
        map->keyBindings = {{kKeyCode, action}};
        ASSERT_TRUE(strikeKey(kKeyCode));
    };
    // A button of the HUD, known by its picture, pressed where it is drawn.
    auto hudButton = [this](const std::string& frameName) { ASSERT_TRUE(pressIcon(mapHud, frameName)); };
    // The openers capture the lambdas above by reference, so the table must be walked before this
    // function ends. In the rows for fights the pending fight is written before `kPendingCombat`
    // is pushed, and the number given to `pendShipFight` or `pendCrewResult` is the outcome: 1
    // lost, 2 won, 3 drawn.
    const std::vector<Opener> openers = {
        // The HUD's eight hex buttons, Ship Status, the cargo tray and the game menu.
        {"HUD Galactic Map", [&] { hudButton("ui_hexmenu_quadmap_normal.png"); }, is<KVQuadrantMap>},
        {"HUD Zuza Atlas", [&] { hudButton("ui_hexmenu_atlas_normal.png"); }, is<KVWorldList>},
        {"HUD Faction Politics", [&] { hudButton("ui_hexmenu_politics_normal.png"); }, is<KVStatusRankList>},
        {"HUD Crew Manifest", [&] { hudButton("ui_hexmenu_crewlist_normal.png"); }, is<KVStatusCrewList>},
        {"HUD Current Missions", [&] { hudButton("ui_hexmenu_missions_normal.png"); }, is<KVStatusMissionList>},
        {"HUD Known Rumors", [&] { hudButton("ui_hexmenu_rumors_normal.png"); }, is<KVStatusRumorList>},
        {"HUD Known Contacts", [&] { hudButton("ui_hexmenu_contacts_normal.png"); }, is<KVStatusContactList>},
        {"HUD Consult", [&] { hudButton("ui_hud_permabtn_consult_normal.png"); },
         [this](sg::SGNode* node) {
             // The box's class does not say which overlay the HUD has put up, so the HUD is asked
             // for the kind as well.
             return is<KVBarkBox>(node) && mapHud->getOverlayKind() == KVRegionMapHud::kConsult;
         }},
        {"HUD Ship Status", [&] { hudButton("btn_main_status_normal.png"); }, is<KVStatusMain>},
        {"HUD cargo tray", [&] { hudButton("main_hud_cargo_tray_normal.png"); }, is<KVStatusCargoList>},
        {"HUD Game Menu", [&] { hudButton("btn_main_menu_normal.png"); }, is<KVEMenuBox>},
        {"Escape", [&] { pressBack(); }, is<KVEMenuBox>},
        // The bound keys.
        {"key 6002", [&] { key(6002); }, is<KVStatusMissionList>},
        {"key 6003", [&] { key(6003); }, is<KVStatusRankList>},
        {"key 6004", [&] { key(6004); }, is<KVStatusContactList>},
        {"key 6005", [&] { key(6005); }, is<KVStatusRumorList>},
        {"key 6006", [&] { key(6006); }, is<KVWorldList>},
        {"key 6007", [&] { key(6007); }, is<KVQuadrantMap>},
        {"key 6008", [&] { key(6008); }, is<KVStatusCrewList>},
        {"key 6009", [&] { key(6009); }, is<KVStatusCargoList>},
        {"key 6011", [&] { key(6011); }, is<KVStatusMain>},
        // The map actions.
        {"action 2, a story block", [&] { action(maptype::kStoryEvent, 0, kDialogBlock); }, is<KVBlockPlayer>},
        {"action 3", [&] { action(maptype::kShipStatus); }, is<KVStatusMain>},
        {"action 4", [&] { action(maptype::kGalacticMap); }, is<KVQuadrantMap>},
        {"action 5", [&] { action(maptype::kAtlas); }, is<KVWorldList>},
        {"action 6", [&] { action(maptype::kFactions); }, is<KVStatusRankList>},
        {"action 7", [&] { action(maptype::kCrewManifest); }, is<KVStatusCrewList>},
        {"action 8, an arrival", [&] { arriveAtWorld(); }, is<KVWorldOrbit>},
        {"action 9, a gate", [&] { action(maptype::kGateJump, kGateDirection); }, is<KVGateJump>},
        {"action 12, a mutiny", [&] { action(maptype::kMutiny); }, is<KVShipMutiny>},
        {"action 14, a ship contact", [&] { action(maptype::kShipContact, 3, 4); }, is<KVCombatShipPreamble>},
        {"action 13, a pending ship fight", [&] { pendShipFight(); action(maptype::kPendingCombat); },
         is<KVCombatShip>},
        {"action 13, a pending boarding", [&] { pendBoarding(); action(maptype::kPendingCombat); },
         is<KVCombatCrewSelect>},
        // The router's result screens.
        {"router, a ship fight lost", [&] { pendShipFight(1); action(maptype::kPendingCombat); },
         is<KVCombatResolutionDefeat>},
        {"router, a ship fight won", [&] { pendShipFight(2); action(maptype::kPendingCombat); },
         is<KVCombatResolutionVictory>},
        {"router, a ship fight drawn", [&] { pendShipFight(3); action(maptype::kPendingCombat); },
         is<KVCombatResolutionDraw>},
        {"router, a crew fight lost", [&] { pendCrewResult(1); action(maptype::kPendingCombat); },
         is<KVCombatResolutionDefeatCrew>},
        {"router, a crew fight won", [&] { pendCrewResult(2); action(maptype::kPendingCombat); },
         is<KVCombatResolutionVictoryCrew>},
    };
    walk(openers, [this] { startOnMap(); });
}

TEST_F(OpenerTableTest, EveryOpenerOfTheGalacticMapAndTheOrbitYieldsItsScreen)
{
    // The binding table belongs to the region map even while the galactic map is on top. The
    // galactic map is checked before the stroke because the region map answers several of the same
    // numbers: key 6002 opens the Missions list from either, and the row would otherwise pass
    // without testing the galactic map.
    auto galacticKey = [this](int action) {
        map->keyBindings = {{kKeyCode, action}};
        ASSERT_NE(shownNode(is<KVQuadrantMap>), nullptr);
        ASSERT_TRUE(strikeKey(kKeyCode));
    };
    auto galactic = [this]() { return static_cast<KVQuadrantMap*>(shownNode(is<KVQuadrantMap>)); };
    // The last row runs the other way from the region map's table: there 6007 opens the galactic
    // map, and here the same number closes it and the region map must be on top again.
    const std::vector<Opener> galacticOpeners = {
        {"galactic Ship Status", [&] { pressShown("btn_main_status_normal.png"); }, is<KVStatusMain>},
        {"galactic star atlas of the selected quadrant",
         [&] {
             // The quadrant has to be selected before the atlas button is pressed, as the button
             // opens the atlas of the selection. The short wait lets the click take effect.
             clickQuadrant(galactic(), quadrantId);
             tick(0.3f);
             pressShown("btn_modal_atlas_normal.png");
         },
         is<KVWorldList>},
        {"galactic key 6002", [&] { galacticKey(6002); }, is<KVStatusMissionList>},
        {"galactic key 6003", [&] { galacticKey(6003); }, is<KVStatusRankList>},
        {"galactic key 6004", [&] { galacticKey(6004); }, is<KVStatusContactList>},
        {"galactic key 6005", [&] { galacticKey(6005); }, is<KVStatusRumorList>},
        {"galactic key 6006", [&] { galacticKey(6006); }, is<KVWorldList>},
        {"galactic key 6011", [&] { galacticKey(6011); }, is<KVStatusMain>},
        {"galactic key 6007, back", [&] { galacticKey(6007); }, is<KVRegionMapScene>},
    };
    walk(galacticOpeners, [this] { startOnGalacticMap(); });

    // Walked separately because each row starts in orbit. Many of the picture names are those of
    // the region map's HUD, and `pressShown` looks only in the running scene, so it is the orbit's
    // own button that is pressed.
    const std::vector<Opener> orbitOpeners = {
        {"orbit landing", [&] { pressLand(town); }, is<KVZone>},
        {"orbit Defensive Patrol", [&] { pressShown("ui_hexmenu_patrol_normal.png"); }, is<KVWorldOrbitOps>},
        {"orbit Piracy", [&] { pressShown("ui_hexmenu_blockade_normal.png"); }, is<KVWorldOrbitOps>},
        {"orbit missions", [&] { pressShown("ui_hexmenu_missions_normal.png"); }, is<KVStatusMissionList>},
        {"orbit atlas", [&] { pressShown("ui_hexmenu_atlas_normal.png"); }, is<KVWorldList>},
        {"orbit factions", [&] { pressShown("ui_hexmenu_politics_normal.png"); }, is<KVStatusRankList>},
        {"orbit rumours", [&] { pressShown("ui_hexmenu_rumors_normal.png"); }, is<KVStatusRumorList>},
        {"orbit contacts", [&] { pressShown("ui_hexmenu_contacts_normal.png"); }, is<KVStatusContactList>},
        {"orbit galactic map", [&] { pressShown("ui_hexmenu_quadmap_normal.png"); }, is<KVQuadrantMap>},
        {"orbit crew", [&] { pressShown("ui_hexmenu_crewlist_normal.png"); }, is<KVStatusCrewList>},
        {"orbit Ship Status", [&] { pressShown("btn_main_status_normal.png"); }, is<KVStatusMain>},
    };
    walk(orbitOpeners, [this] { startInOrbit(); });
}

TEST_F(OpenerTableTest, EveryOpenerOfTheZoneHubAndAContactYieldsItsScreen)
{
    auto hub = [this]() { return static_cast<KVZone*>(shownNode(is<KVZone>)); };
    // Turns a label and a matcher into an opener. Both are captured by value because the
    // parameters are gone by the time the walk calls the result.
    auto calls = [this](const std::string& what, const std::function<bool(sg::SGNode*)>& match) {
        return [this, what, match] { pressOn(what, match); };
    };
    // Two pairs of controls share a class: Refuel and Repair both lead to `KVZoneStarportRepair`,
    // and the contact's card is used both for the visit itself and as the first step to the
    // mission offers.
    const std::vector<Opener> hubOpeners = {
        {"hub missions", [&] { pressShown("ui_hexmenu_missions_normal.png"); }, is<KVStatusMissionList>},
        {"hub politics", [&] { pressShown("ui_hexmenu_politics_normal.png"); }, is<KVStatusRankList>},
        {"hub contacts", [&] { pressShown("ui_hexmenu_contacts_normal.png"); }, is<KVStatusContactList>},
        {"hub rumours", [&] { pressShown("ui_hexmenu_rumors_normal.png"); }, is<KVStatusRumorList>},
        {"hub atlas", [&] { pressShown("ui_hexmenu_atlas_normal.png"); }, is<KVWorldList>},
        {"hub galactic map", [&] { pressShown("ui_hexmenu_quadmap_normal.png"); }, is<KVQuadrantMap>},
        {"hub crew", [&] { pressShown("ui_hexmenu_crewlist_normal.png"); }, is<KVStatusCrewList>},
        {"hub Ship Status", [&] { pressShown("btn_main_status_normal.png"); }, is<KVStatusMain>},
        {"hub exchange", calls("the exchange's Buy cargo", zonetest::serviceButton("icon_landed_buy")),
         is<KVZoneExchangeBuy>},
        {"hub spice hall", calls("Quadrant News", sgtest::itemWithIcon("btn_service_news_normal.png")),
         is<KVZoneSpiceHall>},
        {"hub clinic", calls("the Medic's header", zonetest::serviceHeader("Medic")), is<KVZoneSpiceHallDoctorCrew>},
        {"hub spice leave", calls("the Spice Hall's header", zonetest::serviceHeader("Spice Hall")),
         is<KVZoneSpiceHallSpiceCrew>},
        {"hub wages", calls("the Pay Wages header", zonetest::serviceHeader("Pay Wages")), is<KVZoneSpiceHallPayCrew>},
        {"hub recruiting", calls("the Recruit header", zonetest::serviceHeader("Recruit")), is<KVZoneRecruit>},
        {"hub refuel", calls("the Refuel header", zonetest::serviceHeader("Refuel")), is<KVZoneStarportRepair>},
        {"hub repair", calls("the Repair header", zonetest::serviceHeader("Repair")), is<KVZoneStarportRepair>},
        {"hub upgrade ship", calls("Upgrade Ship", zonetest::serviceButton("icon_landed_upgradeship")),
         is<KVZoneStarportComponents>},
        {"hub new ship", calls("New Ship", zonetest::serviceButton("icon_landed_newship")), is<KVZoneStarportNewShip>},
        {"hub dry dock", calls("Dry Dock", zonetest::serviceButton("icon_landed_drydock")), is<KVZoneStarportDryDock>},
        {"hub key 6044, back to the map",
         [&] {
             map->keyBindings = {{kKeyCode, 6044}};
             // Asked before the stroke so that it is known to be struck with the hub up. The row
             // ends on the region map, and a landing that never happened would leave that map
             // showing and let the row pass for nothing.
             ASSERT_NE(hub(), nullptr);
             ASSERT_TRUE(strikeKey(kKeyCode));
         },
         is<KVRegionMapScene>},
        {"hub key 6008",
         [&] {
             map->keyBindings = {{kKeyCode, 6008}};
             ASSERT_NE(hub(), nullptr);
             ASSERT_TRUE(strikeKey(kKeyCode));
         },
         is<KVStatusCrewList>},
        {"hub contact visit", calls("the contact's button", zonetest::contactCard(contact)), is<KVZoneContactDetails>},
        {"contact mission offers",
         [&] {
             // Two steps make this row: the visit, then the "Missions" entry on the contact's
             // grid. The check between them matters, as `touchServiceCell` uses `details` without
             // looking whether it is null.
             pressOn("the contact's button", zonetest::contactCard(contact));
             auto* details = shown<KVZoneContactDetails>();
             ASSERT_NE(details, nullptr);
             tick(1.0f);
             touchServiceCell(details, "Missions");
         },
         is<KVZoneContactMissionOffer>},
    };
    // Each service of the hub has work to do, as its button opens only
    // then: a hand wounded, wages due, the hull holed, a starport that
    // builds and refits ships, and a ship of ours in its dry dock, which a
    // captain of military rank may use.
    walk(hubOpeners, [this] {
        // This setup runs again for each row, before the landing, so a service used up by one row
        // has work again for the next. It therefore has to be repeatable: the updates set fixed
        // values, and the one insert is preceded by a delete.
        const std::string s = std::to_string(ship);
        exec("UPDATE Character SET health = 20 WHERE _id = 2;");
        exec("UPDATE GameCharacter SET payTurn = 0, payRate = 10;");
        // A `hullMax` of 600 leaves a hull of 300. The ship copied into the dock further down
        // takes `hullMax` as its hull, so only the ship in use needs repair.
        exec("UPDATE GameShip SET hull = hullMax / 2 WHERE _id = " + s + ";");
        exec("UPDATE map.MapZone SET starportRating = 8 WHERE _id = " + std::to_string(town) + ";");
        setRep(3, 40);
        exec("UPDATE CharacterRank SET rank = 2 WHERE factionId = 3;");
        // Without this, each row would park one more copy in the town, and the fifth row would
        // find five ships in the dry dock.
        exec("DELETE FROM GameShip WHERE mapZoneId = " + std::to_string(town) + ";");
        // The parked ship is a copy of the ship in use, taken by `INSERT ... SELECT` so that type,
        // owner, skin and faction agree with it. It differs in its name, its full hull, `active`
        // set to 0 and the town as its zone.
        exec("INSERT INTO GameShip (displayName, shipTypeId, shipPlayerId, hull, fuel, hullMax, fuelMax, active, "
             "mapZoneId, shipSkinId, factionId) SELECT 'Old Hull', shipTypeId, shipPlayerId, hullMax, fuel, hullMax, "
             "fuelMax, 0, " + std::to_string(town) + ", shipSkinId, factionId FROM GameShip WHERE _id = " + s + ";");
        // The landing comes after the changes above, so the hub is built from the town, hands and
        // ships as just written.
        startInHub();
    });

    const std::vector<Opener> wildsOpeners = {
        {"wilds stash", [&] { pressShown("ui_hexmenu_stash_normal.png"); }, is<KVZoneStashPut>},
        {"wilds expedition", [&] { pressShown("ui_hexmenu_explore_normal.png"); }, is<KVZoneExplore>},
    };
    // The stash and the expedition are pressed at the wilds, where these rows land instead of at
    // the town.
    walk(wildsOpeners, [this] { startInWilds(); });
}

}  // namespace

namespace {

// A list whose maker makes nothing is refused by every host as a closed gate
// is: the host says so, lays nothing over itself and keeps its input.
TEST_F(OpenerTableTest, EveryHostRefusesAListThatWasNotMade)
{
    // The lambda names its return type because a bare `return nullptr` would give it the type
    // `std::nullptr_t`, which does not fit a maker returning a node. Both makers, this one and the
    // status overlays' below, are replaced before a host starts, so that no list can come from the
    // other one.
    KVOrbitScreens::setListMaker(
        [](int, int, KVRegionMap*, KVMapOverlayDelegate*) -> sg::SGNode* { return nullptr; });
    statusoverlay::setMaker([](statusoverlay::List, KVRegionMap*, KVMapOverlayDelegate*) -> sg::SGNode* {
        return nullptr;
    });
    // Gives an empty string when the host carries no notice or the tagged child is no label, so
    // the comparison below fails with a readable difference and not with a null pointer. Only
    // direct children are searched, hence the need for the exact node that holds the notice.
    auto noticeOf = [](sg::SGNode* host) -> std::string {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(host->getChildByTag(KVLayer::kNoticeTag));
        return label != nullptr ? label->getString() : std::string();
    };
    struct Host {
        std::string name;
        // May fail an `ASSERT`, which the loop below checks for before it asks the host for
        // anything.
        std::function<void()> start;
        // Opens the Missions list on the host; the host itself.
        std::function<KVLayer*()> openMissions;
    };
    // Each `openMissions` returns the layer on which the notice is expected, which is not always
    // the screen pressed: the region map answers with its HUD.
    const std::vector<Host> hosts = {
        {"region map", [this] { startOnMap(); },
         [this]() -> KVLayer* {
             pressShown("ui_hexmenu_missions_normal.png");
             // The map's notices stand on its HUD, out of the map's zoom.
             return map->getMapHud();
         }},
        {"galactic map", [this] { startOnGalacticMap(); },
         [this]() -> KVLayer* {
             auto* galactic = static_cast<KVQuadrantMap*>(shownNode(is<KVQuadrantMap>));
             // This host is asked directly through `openList`, where the others are opened by a
             // press on their Missions button.
             galactic->openList(KVOrbitScreens::kMissionList);
             return galactic;
         }},
        {"orbit", [this] { startInOrbit(); },
         [this]() -> KVLayer* {
             // The orbit is looked up before the press, so the notice is read from the host that
             // was there beforehand, whatever the press puts on top.
             auto* orbit = static_cast<KVWorldOrbit*>(shownNode(is<KVWorldOrbit>));
             pressShown("ui_hexmenu_missions_normal.png");
             return orbit;
         }},
        {"zone hub", [this] { startInHub(); },
         [this]() -> KVLayer* {
             auto* hub = static_cast<KVZone*>(shownNode(is<KVZone>));
             pressShown("ui_hexmenu_missions_normal.png");
             return hub;
         }},
        {"Ship Status", [this] {
             startOnMap();
             pressShown("btn_main_status_normal.png");
             // Confirms that Ship Status is up before its Missions button is pressed. The HUD
             // beneath has a button with the same picture, and without this check the press might
             // be answered by the wrong host.
             ASSERT_NE(shownNode(is<KVStatusMain>), nullptr);
             tick(0.5f);
         },
         [this]() -> KVLayer* {
             auto* status = static_cast<KVStatusMain*>(shownNode(is<KVStatusMain>));
             pressShown("ui_hexmenu_missions_normal.png");
             return status;
         }},
    };
    for (const Host& host : hosts) {
        SCOPED_TRACE(host.name);
        leaveEverything();
        host.start();
        if (HasFatalFailure()) {
            return;
        }
        // Taken after the host is up and before the press. Comparing with it later catches a list
        // pushed as a scene of its own, and the search inside it catches a list laid over the host
        // as a node.
        sg::SGScene* before = director->getRunningScene();
        KVLayer* screen = host.openMissions();
        tick(0.5f);
        EXPECT_EQ(director->getRunningScene(), before) << "nothing was pushed";
        EXPECT_EQ(findNode(before, is<KVStatusMissionList>), nullptr) << "nothing was laid over the host";
        EXPECT_EQ(noticeOf(screen), "The Missions list is not available.");
        // A host that turns touches off before it asks for the list must turn them on again when
        // it gets nothing; otherwise the player would be left with a screen that no longer
        // answers.
        EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents()) << "the host keeps its input";
    }
}

}  // namespace

namespace {

// Every button of the router's result screens, pressed as a player presses
// it: each leads to its screen, or leaves the screen standing with the order
// carried out; leaving closes the fight for good.
TEST_F(OpenerTableTest, EveryButtonOfTheResultScreensYieldsItsScreen)
{
    // The newest step in the save, read before the table is built because `onMission` is copied
    // into its opener there. Its id only has to belong to a real step, so that leaving the fight
    // has a mission screen to open.
    const int missionStep = sql("SELECT MAX(_id) FROM GameMissionStep;");
    // The fight and the titles are captured by value, so one `Fight` can serve many rows and each
    // opener keeps its own copy. The result can be put in the table or called at once, as the
    // longer openers do with a second pair of brackets.
    auto fightThen = [this](Fight fight, std::vector<std::string> rows) {
        return [this, fight, rows] {
            serveFight(fight);
            touchRows(rows);
        };
    };
    auto cargoScreen = [this] {
        return static_cast<KVCombatResolutionVictoryCargo*>(shownNode(is<KVCombatResolutionVictoryCargo>));
    };
    auto crewScreen = [this] {
        return static_cast<KVCombatResolutionVictoryEnslave*>(shownNode(is<KVCombatResolutionVictoryEnslave>));
    };
    // The values are type, outcome and the ship's fate, in the order of the members. Those left
    // out keep their defaults: `{2, 2}` is a boarding won with fate 0 and no mission.
    const Fight disabled{1, 2, 2};
    const Fight wreck{1, 2, 1};
    const Fight lost{1, 1, 1};
    const Fight drawn{1, 3, 0};
    const Fight boardingWon{2, 2};
    const Fight boardingLost{2, 1};
    Fight onMission = disabled;
    onMission.missionStep = missionStep;
    // A row's matcher depends on what its order does. Orders that lead on are judged by the new
    // screen's class, orders carried out on the spot by `offering`, with the title that must have
    // gone as its second argument, and orders that end the fight by `backOnMapFightClosed`.
    const std::vector<Opener> openers = {
        // A ship disabled in a fight we won.
        {"victory Leave", fightThen(disabled, {"Leave"}), backOnMapFightClosed()},
        {"victory Loot Cargo", fightThen(disabled, {"Loot Cargo"}), is<KVCombatResolutionVictoryCargo>},
        {"victory Loot Cargo, back",
         [&] {
             fightThen(disabled, {"Loot Cargo"})();
             // Shows that the cargo screen really opened before the back button is pressed. The
             // row ends on the victory screen, where it also began, so without this check a "Loot
             // Cargo" that did nothing could go unnoticed.
             ASSERT_NE(cargoScreen(), nullptr);
             tick(0.3f);
             pressShown("btn_main_back_normal.png");
         },
         offering<KVCombatResolutionVictory>("Loot Cargo")},
        {"victory Loot Cargo, Ship Status",
         [&] {
             fightThen(disabled, {"Loot Cargo"})();
             ASSERT_NE(cargoScreen(), nullptr);
             tick(0.3f);
             pressShown("btn_main_status_normal.png");
         },
         is<KVStatusMain>},
        {"victory Conscript Crew", fightThen(disabled, {"Conscript Crew"}), is<KVCombatResolutionVictoryEnslave>},
        {"victory Conscript Crew, back",
         [&] {
             fightThen(disabled, {"Conscript Crew"})();
             ASSERT_NE(crewScreen(), nullptr);
             tick(0.3f);
             pressShown("btn_main_back_normal.png");
         },
         offering<KVCombatResolutionVictory>("Conscript Crew")},
        {"victory Conscript Crew, Ship Status",
         [&] {
             fightThen(disabled, {"Conscript Crew"})();
             ASSERT_NE(crewScreen(), nullptr);
             // The wait comes after the crew screen is known to be up, so the Ship Status button
             // pressed next is sought on a scene that has settled with that screen on it.
             tick(0.3f);
             pressShown("btn_main_status_normal.png");
         },
         is<KVStatusMain>},
        {"victory Take Fuel", fightThen(disabled, {"Take Fuel"}),
         offering<KVCombatResolutionVictory>("Fuel Stolen", "Take Fuel")},
        {"victory Ransom", fightThen(disabled, {"Ransom"}), offering<KVCombatResolutionVictory>("Leave", "Destroy")},
        {"victory Destroy", fightThen(disabled, {"Destroy"}),
         offering<KVCombatResolutionVictory>("Salvage", "Destroy")},
        {"victory Destroy, Salvage, Leave", fightThen(disabled, {"Destroy", "Salvage", "Leave"}),
         backOnMapFightClosed()},
        {"a wreck's Salvage", fightThen(wreck, {"Salvage"}), offering<KVCombatResolutionVictory>("Leave", "Salvage")},
        {"a mission fight's Leave opens the mission step", fightThen(onMission, {"Leave"}), is<KVZoneMissionRun>},
        // The other four results.
        {"defeat Depart", fightThen(lost, {"Depart"}), backOnMapFightClosed()},
        {"draw Continue", fightThen(drawn, {"Continue"}), backOnMapFightClosed()},
        {"boarding won Panic Enemy Crew", fightThen(boardingWon, {"Panic Enemy Crew"}),
         offering<KVCombatResolutionVictoryCrew>("Depart", "Panic Enemy Crew")},
        {"boarding won Sabotage Enemy Ship", fightThen(boardingWon, {"Sabotage Enemy Ship"}),
         offering<KVCombatResolutionVictoryCrew>("Depart", "Sabotage Enemy Ship")},
        {"boarding won Depart", fightThen(boardingWon, {"Depart"}), backOnMapFightClosed()},
        {"boarding lost Depart", fightThen(boardingLost, {"Depart"}), backOnMapFightClosed()},
    };
    walk(openers, [this] { startOnMap(); });

    // Two hands of six below the mutiny's morale: four stay loyal.
    auto mutinyThen = [this](std::vector<std::string> rows) {
        // The same pattern as `fightThen`, but the screen comes from a mutiny pushed to the map,
        // and no fight is written to the save.
        return [this, rows] {
            map->pushMapAction(MapAction::ofType(maptype::kMutiny));
            touchRows(rows);
        };
    };
    // An order that settles the mutiny must leave "Mutiny Over" on offer and take its own row
    // away. The last row reuses `backOnMapFightClosed`; no fight is waiting there, so its count is
    // 0 from the start and the map being on top is what counts.
    const std::vector<Opener> mutinyOpeners = {
        {"mutiny In-Fighting", mutinyThen({"In-Fighting"}), offering<KVShipMutiny>("Mutiny Over", "In-Fighting")},
        {"mutiny Pay Reparations", mutinyThen({"Pay Reparations"}),
         offering<KVShipMutiny>("Mutiny Over", "Pay Reparations")},
        {"mutiny Increase Crew Pay Rate", mutinyThen({"Increase Crew Pay Rate"}),
         offering<KVShipMutiny>("Mutiny Over", "Increase Crew Pay Rate")},
        {"mutiny Mutiny Over", mutinyThen({"Increase Crew Pay Rate", "Mutiny Over"}), backOnMapFightClosed()},
    };
    walk(mutinyOpeners, [this] {
        // Set in the start and not once before the walk, so that each row has its mutineers again
        // even after an earlier row has settled the matter. It comes before the game is opened.
        exec("UPDATE Character SET spirit = 10 WHERE _id IN (5, 6);");
        startOnMap();
    });

    // A captain killed under permadeath: Depart ends the career on the memorial.
    const std::vector<Opener> fatalOpeners = {
        {"a fatal defeat's Depart opens the memorial", fightThen(Fight{1, 1, 7}, {"Depart"}), is<KVStatusGameOver>},
        {"the memorial's back button opens the main menu",
         [&] {
             // The fatal defeat is played again from the start because each row has a fresh game.
             // The memorial must be showing before the floating back button is pressed.
             fightThen(Fight{1, 1, 7}, {"Depart"})();
             auto* memorial = static_cast<KVStatusGameOver*>(shownNode(is<KVStatusGameOver>));
             ASSERT_NE(memorial, nullptr);
             tick(0.5f);
             pressShown("btn_floating_back_normal.png");
         },
         is<CCGMainMenu>},
    };
    walk(fatalOpeners, [this] {
        // Each row's captain lives until its fight.
        exec("UPDATE Character SET status = 0 WHERE _id = 1;");
        // The mode is set twice: here in the save, and after the start on the data of the open
        // game. The second has to wait for `startOnMap`, as it goes through `map`.
        exec("UPDATE GameConfig SET defeatMode = 2;");
        startOnMap();
        map->getGameData()->setDefeatMode(2);
    });
}

}  // namespace

namespace {

// Every service a contact of each kind offers, touched on the contact's
// screen: its offer shows, and each offer that leads on opens its screen; the
// screen's own buttons lead where they say.
TEST_F(OpenerTableTest, EveryServiceOfAContactYieldsItsOfferOrScreen)
{
    constexpr int kLocusts = 53;
    constexpr int kQuietWord = 1300;
    // Standing, intel, money and the rest are set once for the whole table, ahead of the walk.
    // What differs from row to row, the kind of contact and its influence, is set in `visit`.
    setRep(3, 120);
    const std::string planet = std::to_string(sql("SELECT _id FROM map.MapPlanet ORDER BY _id LIMIT 1;"));
    exec("INSERT INTO map.MapResourceQuadrant (quadrantId, resourceId) VALUES (" + std::to_string(quadrantId) + ", " +
         std::to_string(kLocusts) + ");");
    // An intel record and a scientific one to sell; each recruit reviewed.
    exec("INSERT INTO GameRecord (factionId, planetId, conflictId, recordCount, turnCreated) VALUES (5, " + planet +
         ", 0, 3, 40), (50, " + planet + ", 0, 2, 40);");
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (141, 1);");
    exec("UPDATE GameData SET money = 50000;");

    // Shared by the lambdas below through capture by reference and set anew by each visit. It
    // points to the current row's screen and must not be read before that row's own `visit`; the
    // Recruit row compares it with the node found.
    KVZoneContactDetails* details = nullptr;
    // The town's contact, made a contact of the kind, visited from the hub.
    auto visit = [&, this](int kind) {
        // The hub is already up when the row is rewritten; the contact's screen is opened after it
        // and so shows the new kind. Influence is put back to 60 of 60 each time, so what one
        // service costs does not keep the next row from its own.
        exec("UPDATE GameContact SET contactId = " + std::to_string(kind) +
             ", influenceScore = 60, influenceScoreMax = 60, contactRep = 40 WHERE _id = " +
             std::to_string(contact) + ";");
        pressOn("the contact's button", zonetest::contactCard(contact));
        details = shown<KVZoneContactDetails>();
        ASSERT_NE(details, nullptr);
        tick(1.0f);
    };
    auto service = [&](int kind, const std::string& title) {
        // `kind` and `title` are copied, as they are parameters that end with this call, while
        // `visit` and `details` are reached by reference because they belong to the test and
        // change from row to row.
        return [&, kind, title] {
            visit(kind);
            // After a failed visit `details` may be null, and `touchService` would go straight
            // through it.
            if (!HasFatalFailure()) {
                touchService(details, title);
            }
        };
    };
    // The service's offer, then its button of the kind pressed.
    auto pressed = [&](int kind, const std::string& title, int button) {
        // `pressed` runs the whole of `service` first and goes on only if nothing fatal happened,
        // because the search below starts from `details`.
        return [&, kind, title, button] {
            service(kind, title)();
            if (HasFatalFailure()) {
                return;
            }
            // The button is known by its tag, and only within the offer's body. The type is tested
            // along with the tag, since a label or picture there could carry the same number.
            auto* item = dynamic_cast<sg::SGMenuItem*>(findNode(details->getOfferBody(), [button](sg::SGNode* node) {
                return dynamic_cast<sg::SGMenuItem*>(node) != nullptr && node->getTag() == button;
            }));
            ASSERT_NE(item, nullptr) << title << " offers no button " << button;
            // Checked apart from the press, so that an offer refused for want of money or standing
            // is reported as a disabled button and not as a press that missed.
            ASSERT_TRUE(item->isEnabled()) << title << "'s button " << button;
            ASSERT_TRUE(pressDrawn(item, title + "'s button " + std::to_string(button)));
            tick(0.5f);
        };
    };
    // The contact's offer panel under the title (the rare goods' title goes
    // on with the good's name).
    auto offer = [](const std::string& title) {
        return [title](sg::SGNode* node) {
            auto* screen = dynamic_cast<KVZoneContactDetails*>(node);
            // The order of the conditions keeps the label from being read before it is known to
            // exist. `rfind(title, 0) == 0` asks whether the text begins with the title, so "Rare
            // Trade Goods" also accepts a longer title that starts with those words.
            return screen != nullptr && screen->isOfferViewOpen() && screen->getOfferTitleLabel() != nullptr &&
                   std::string(screen->getOfferTitleLabel()->getString()).rfind(title, 0) == 0;
        };
    };
    using Contact = KVZoneContactDetails;
    // The number is the kind of contact that offers the service, and the two texts need not agree:
    // the first is the entry on the grid, the second the title of the offer it opens. "Promote
    // Rank", for instance, opens "Military Promotion".
    const std::vector<Opener> openers = {
        {"Known Details", service(1, "Known Details"), offer("Known Details")},
        {"Promote Rank", service(8, "Promote Rank"), offer("Military Promotion")},
        {"Trade Permit", service(4, "Trade Permit"), offer("License Trade Permit")},
        {"Edict", service(4, "Edict"), offer("Carry Faction Edict")},
        {"Pardon", service(4, "Pardon"), offer("Purchase Pardon")},
        {"Universal Pardon", service(14, "Universal Pardon"), offer("Broker Pardon Deal")},
        {"Salvage Rumors", service(8, "Salvage Rumors"), offer("Salvage Rumors")},
        {"Economic Rumors", service(4, "Economic Rumors"), offer("Economic Rumors")},
        {"Recruitment Rumors", service(12, "Recruitment Rumors"), offer("Recruitment Rumors")},
        {"Discounted Spice", service(12, "Discounted Spice"), offer("Discounted Spice")},
        {"Introductions", service(14, "Introductions"), offer("Contact Introductions")},
        {"Rare Trade Goods", service(15, "Rare Trade Goods"), offer("Rare Trade Goods")},
        {"Trait Conditioning", service(16, "Trait Conditioning"), offer("Recondition Negative Traits")},
        {"Sell Scientific Intel, Sell", pressed(10, "Sell Scientific Intel", Contact::kSellScientificIntel),
         is<KVZoneContactDataList>},
        {"Sell Intel Records, Sell", pressed(12, "Sell Intel Records", Contact::kSellIntel),
         is<KVZoneContactDataList>},
        {"Black Market, Continue", pressed(12, "Black Market", Contact::kBlackMarket), is<KVZoneMarketOps>},
        {"Black Market, a trading house granted, back",
         [&] {
             pressed(12, "Black Market", Contact::kBlackMarket)();
             auto* market = static_cast<KVZoneMarketOps*>(shownNode(is<KVZoneMarketOps>));
             ASSERT_NE(market, nullptr);
             tick(0.5f);
             // The grant is reported to the market directly, without playing for it. Going back
             // from the market must then lead to the exchange, which is what this row looks for.
             market->reportToSponsor(KVZoneMarketOps::kTierMessage, 2);
             pressBack();
             tick(0.5f);
         },
         is<KVZoneExchangeBase>},
        {"Recruit, a crew member to review", pressed(12, "Recruit", Contact::kRecruit),
         [&](sg::SGNode* node) { return node == details && details->isRecruitSheetOpen(); }},
        {"Weaponry, buy", pressed(6, "Weaponry", Contact::kBuyEquipment), is<KVStatusCrewWeaponList>},
        {"Weaponry, sell", pressed(6, "Weaponry", Contact::kSellEquipment), is<KVStatusCrewWeaponList>},
        {"Specialist Gear, buy", pressed(7, "Specialist Gear", Contact::kBuyEquipment), is<KVStatusCrewGearList>},
        {"Combat Armor, buy", pressed(9, "Combat Armor", Contact::kBuyEquipment), is<KVStatusCrewArmorList>},
        {"Military Gear, buy", pressed(12, "Military Gear", Contact::kBuyEquipment), is<KVStatusCrewGearList>},
        {"Wing Specialist Gear, buy", pressed(19, "Wing Specialist Gear", Contact::kBuyEquipment),
         is<KVStatusCrewGearList>},
        {"the contact's story service",
         [&] {
             // Written after the landing but before the visit, so the block is already tied to the
             // contact when its screen is opened and its grid can list the service.
             exec("INSERT INTO GameBlockContact (gameContactId, blockId, turn) VALUES (" + std::to_string(contact) +
                  ", " + std::to_string(kQuietWord) + ", 0);");
             service(13, "A quiet word with your contact")();
         },
         is<KVBlockPlayer>},
        // The screen's own buttons and keys.
        {"contact Ship Status",
         [&] {
             visit(1);
             pressShown("btn_main_status_normal.png");
         },
         is<KVStatusMain>},
        {"contact key 6009",
         [&] {
             visit(1);
             // Bound after the visit, right before the stroke, so the key is struck with the
             // contact's screen on top.
             map->keyBindings = {{kKeyCode, 6009}};
             ASSERT_TRUE(strikeKey(kKeyCode));
         },
         is<KVStatusCargoList>},
        {"contact key 6044, back to the map",
         [&] {
             visit(1);
             map->keyBindings = {{kKeyCode, 6044}};
             ASSERT_TRUE(strikeKey(kKeyCode));
         },
         is<KVRegionMapScene>},
        {"contact close, back to the hub",
         [&] {
             visit(1);
             pressShown("btn_closemodal_normal.png");
         },
         is<KVZone>},
    };
    walk(openers, [this] { startInHub(); });

    // Landed from the orbit, the contact's Return to Orbit goes back there.
    const std::vector<Opener> fromOrbit = {
        {"contact Return to Orbit",
         [&] {
             pressLand(town);
             ASSERT_NE(shown<KVZone>(), nullptr);
             tick(0.5f);
             visit(1);
             pressShown("btn_main_orbit_normal.png");
         },
         [this](sg::SGNode* node) {
             // Finding the orbit is not enough, as it could lie beneath a hub that is still open.
             // The row passes only when no `KVZone` is left in the running scene.
             return is<KVWorldOrbit>(node) && findNode(director->getRunningScene(), is<KVZone>) == nullptr;
         }},
    };
    walk(fromOrbit, [this] { startInOrbit(); });
}

}  // namespace

namespace {

// Every tab of the result screens and of the mutiny, pressed in turn: each
// shows its page in place of the orders, and the orders tab brings them back.
TEST_F(OpenerTableTest, EveryTabOfTheResultScreensShowsItsPage)
{
    // Needed by the mutiny alone. It is set before the loop because the game is opened afresh for
    // each screen and reads the hands from the save.
    exec("UPDATE Character SET spirit = 10 WHERE _id IN (5, 6);");
    struct Screen {
        std::string name;
        std::function<void()> open;
    };
    auto fight = [this](Fight f) { return [this, f] { serveFight(f); }; };
    const std::vector<Screen> screens = {
        {"ship victory", fight(Fight{1, 2, 2})},
        {"ship defeat", fight(Fight{1, 1, 1})},
        {"draw", fight(Fight{1, 3, 0})},
        {"boarding won", fight(Fight{2, 2})},
        {"boarding lost", fight(Fight{2, 1})},
        {"mutiny", [this] { map->pushMapAction(MapAction::ofType(maptype::kMutiny)); }},
    };
    // The steps repeat those of `walk`, but the screen has to stay open here while its tabs are
    // pressed one after another, which a row of an opener table does not allow.
    for (const Screen& entry : screens) {
        SCOPED_TRACE(entry.name);
        leaveEverything();
        exec("DELETE FROM GameCombatPending; DELETE FROM GameCombatCharacter;");
        startOnMap();
        if (HasFatalFailure()) {
            return;
        }
        entry.open();
        // The result screens and the mutiny are all command lists, so one class serves for the six
        // entries and the tab checks below can use its methods.
        auto* screen = static_cast<KVLayerCommandList*>(shownNode(is<KVLayerCommandList>));
        ASSERT_NE(screen, nullptr) << "the running scene holds " << runningScreens();
        tick(0.5f);
        ASSERT_NE(screen->getTabMenu(), nullptr);
        // The tabs are gathered before any is pressed, so the loop below does not depend on the
        // menu's own array staying as it is during the presses.
        std::vector<sg::SGNode*> tabs;
        sg::SGArray* buttons = screen->getTabMenu()->getChildren();
        for (unsigned i = 0; buttons != nullptr && i < buttons->count(); ++i) {
            tabs.push_back(static_cast<sg::SGNode*>(buttons->objectAtIndex(i)));
        }
        ASSERT_GE(tabs.size(), 2u) << "the orders and at least one report";
        sg::SGNode* orders = nullptr;
        for (sg::SGNode* tab : tabs) {
            // Set aside and pressed last. The orders page must then come back from a report;
            // pressed first, the tab would prove nothing, as the orders are what the reports
            // replace.
            if (tab->getTag() == KVLayerCommandList::kOrdersTab) {
                orders = tab;
                continue;
            }
            SCOPED_TRACE("tab " + std::to_string(tab->getTag()));
            ASSERT_TRUE(pressDrawn(tab, "the tab " + std::to_string(tab->getTag())));
            tick(0.2f);
            EXPECT_EQ(screen->getCurrentTab(), tab->getTag());
            EXPECT_FALSE(screen->getOrdersPage()->isVisible());
            EXPECT_TRUE(screen->getTabPage()->isVisible());
            sg::SGLayer* content = screen->getScrollContent();
            ASSERT_NE(content, nullptr) << "the page's scroll view";
            // With three reports, a page that stayed behind when the tab changed would make this 2
            // at the second report and 3 at the last.
            ASSERT_EQ(content->getChildrenCount(), 1u) << "one page at a time";
            EXPECT_GT(static_cast<sg::SGNode*>(content->getChildren()->objectAtIndex(0))->getChildrenCount(), 0u)
                << "the page has lines";
            // Only screens derived from `KVCombatResoBase` keep report lines; for another command
            // list the cast gives null and the visible page is the whole test.
            if (auto* result = dynamic_cast<KVCombatResoBase*>(screen)) {
                EXPECT_FALSE(result->getReportLines().empty()) << "the report has lines";
            }
        }
        ASSERT_NE(orders, nullptr) << "the orders tab";
        ASSERT_TRUE(pressDrawn(orders, "the orders tab"));
        tick(0.2f);
        EXPECT_TRUE(screen->getOrdersPage()->isVisible()) << "the orders again";
        // The page being visible is not enough: it must still hold rows, so the player can give an
        // order after reading the reports.
        EXPECT_FALSE(rowTitles(screen).empty());
    }
}

}  // namespace

namespace {

// A list that its bound key opens over the map closes at the key's next
// stroke, the wheel bound to it as a key struck on the keyboard: a notch is
// a whole stroke. The map under it does not open it again.
TEST_F(OpenerTableTest, EveryListItsKeyOpensTheKeysNextStrokeCloses)
{
    // Each number opened the same class in the region map's table above; here the same stroke also
    // has to close it.
    const struct {
        const char* name;
        int action;
        std::function<bool(sg::SGNode*)> list;
    } lists[] = {
        {"Missions", 6002, is<KVStatusMissionList>}, {"Politics", 6003, is<KVStatusRankList>},
        {"Contacts", 6004, is<KVStatusContactList>}, {"Rumors", 6005, is<KVStatusRumorList>},
        {"Zuza Atlas", 6006, is<KVWorldList>},
    };
    // Both ways of striking are put through the same steps, which gives ten cases with the five
    // lists. `key` is what goes into the binding table and `stroke` is how that key is struck.
    const struct {
        const char* name;
        int key;
        std::function<void()> stroke;
    } inputs[] = {
        {"the wheel", sg::kSGKeyWheelDown, [this] { wheelDown(); }},
        {"a key", kKeyCode, [this] { ASSERT_TRUE(strikeKey(kKeyCode)); }},
    };
    for (const auto& input : inputs) {
        for (const auto& list : lists) {
            SCOPED_TRACE(std::string(list.name) + " by " + input.name);
            leaveEverything();
            startOnMap();
            if (HasFatalFailure()) {
                return;
            }
            // Bound after the game is open, and to one entry only, so the second stroke can mean
            // nothing but the action that opened the list.
            map->keyBindings = {{input.key, list.action}};
            input.stroke();
            ASSERT_NE(shownNode(list.list), nullptr) << "the running scene holds " << runningScreens();
            tick(0.5f);
            // The very same stroke as before. The longer wait after it gives the map time to open
            // the list again if it took the stroke as well, which the next check would then show.
            input.stroke();
            tick(1.0f);
            EXPECT_EQ(findNode(director->getRunningScene(), list.list), nullptr)
                << "the next stroke closed the list; the running scene holds " << runningScreens();
            // The list being gone from the scene is one half; the HUD must also know that its
            // overlay has closed.
            EXPECT_FALSE(mapHud->isOverlayOpen());
        }
    }
    leaveEverything();
}

// Escape from the crew manifest opened in orbit comes back to the orbit,
// as from any screen laid over it.
TEST_F(OpenerTableTest, EscapeFromTheManifestOpenedInOrbitComesBackToTheOrbit)
{
    startInOrbit();
    pressShown("ui_hexmenu_crewlist_normal.png");
    ASSERT_NE(shown<KVStatusCrewList>(), nullptr);
    tick(0.5f);
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    tick(0.5f);
    // Both checks are needed. The orbit could be found beneath a manifest that never closed, and a
    // manifest that closed could have taken the orbit with it and left the region map.
    EXPECT_NE(findNode(director->getRunningScene(), is<KVWorldOrbit>), nullptr)
        << "the running scene holds " << runningScreens();
    EXPECT_EQ(findNode(director->getRunningScene(), is<KVStatusCrewList>), nullptr);
}

// A landing where unhappy hands desert, the officers' advice on desertion
// given at an earlier one: nothing is laid over the hub, and its buttons
// open their lists at once.
TEST_F(OpenerTableTest, AfterALandingWithDesertionsTheHubsButtonsOpenTheirLists)
{
    exec("UPDATE GameConfig SET baseDeathChance = 0;");
    // `_id > 1` spares the captain. The hands are made alike in crew type and faction and cut
    // loose from any story character, so that what decides about them is their low spirit, set
    // next.
    exec("UPDATE GameCharacter SET crewTypeId = 3, factionId = 3, storyCharacterId = 0 WHERE _id > 1;");
    exec("UPDATE Character SET spirit = 20 WHERE _id > 1;");
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (3019, 1);");
    // No talent buys a hand's stay with a raise, no trait keeps one aboard.
    exec("DELETE FROM GameTalent; DELETE FROM GameCharacterTrait;");
    // The landing follows the changes above, as it is the moment at which the hands may leave.
    startInOrbit();
    pressLand(town);
    ASSERT_NE(shown<KVZone>(), nullptr);
    tick(0.5f);
    // Makes sure the situation under test has come about. If no hand had left, the buttons below
    // would be tried after an ordinary landing and the test would pass without meaning anything.
    ASSERT_LT(sql("SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = " + std::to_string(ship) + ";"), kCrew)
        << "hands deserted at the landing";
    // The vector is a temporary, but the range-based loop keeps it alive to its end, so the
    // references taken from it stay good.
    for (const auto& [icon, list] : std::vector<std::pair<std::string, std::function<bool(sg::SGNode*)>>>{
             {"ui_hexmenu_missions_normal.png", is<KVStatusMissionList>},
             {"ui_hexmenu_contacts_normal.png", is<KVStatusContactList>}}) {
        SCOPED_TRACE(icon);
        pressShown(icon);
        EXPECT_NE(shownNode(list), nullptr) << "the running scene holds " << runningScreens();
        // The list has to be closed before the next turn, which presses a button of the hub
        // beneath it.
        pressBack();
        tick(0.5f);
    }
}

// A story contact's narrative card at the hub: its block's dialogue shows,
// and once it is paged through the contact's screen and then the hub's
// buttons answer again.
TEST_F(OpenerTableTest, TheNarrativeCardOfAStoryContactShowsItsDialogue)
{
    constexpr int kBrokerBlock = 5002;
    // The contact is made a story contact and given the block before the landing, so the hub and
    // the contact's screen are built with both in place.
    exec("UPDATE GameContact SET storyContactId = 6000 WHERE _id = " + std::to_string(contact) + ";");
    exec("INSERT INTO GameBlockContact (gameContactId, blockId, turn) VALUES (" + std::to_string(contact) + ", " +
         std::to_string(kBrokerBlock) + ", -1);");
    startInHub();
    pressOn("the contact's button", zonetest::contactCard(contact));
    auto* details = shown<KVZoneContactDetails>();
    ASSERT_NE(details, nullptr);
    tick(1.0f);
    touchServiceCell(details, "Story contact: the broker");

    ASSERT_NE(shown<KVBlockPlayer>(), nullptr);
    // The player leaves with its last page: it is looked up again each time.
    auto shownBox = [this]() -> KVEDialogBox* {
        // Both steps can come up empty: the player may be gone, or present with no box showing.
        // Either gives null, which the loops below read as nobody speaking.
        auto* running = static_cast<KVBlockPlayer*>(findNode(director->getRunningScene(), is<KVBlockPlayer>));
        return running != nullptr ? running->getCurrentDialogBox() : nullptr;
    };
    KVEDialogBox* box = nullptr;
    // Waits up to two seconds, 20 steps of 0.1, and stops as soon as a box appears, so the test
    // does not depend on how long the block takes to begin.
    for (int i = 0; i < 20 && box == nullptr; ++i) {
        tick(0.1f);
        box = shownBox();
    }
    ASSERT_NE(box, nullptr) << "the card's block speaks";
    tick(0.6f);
    CppSQLite3Query lines = databases().data->getDb()->execQuery(
        ("SELECT diagText FROM Dialog2 WHERE groupId = (SELECT preDialogId FROM Block2 WHERE _id = " +
         std::to_string(kBrokerBlock) + ") ORDER BY _id LIMIT 1;")
            .c_str());
    // The expected line is read from the game's own data, so a changed text does not break the
    // test. This check keeps a block without dialogue from being read as an empty line.
    ASSERT_FALSE(lines.eof()) << "the block has a dialogue";
    const std::string first = lines.getStringField(0);
    sgtest::DrawnControl line;
    // The line is drawn between angle marks, so the text is wrapped in the same way before it is
    // compared.
    EXPECT_TRUE(sgtest::findDrawnCaption(director->getRunningScene(), "< " + first + " >", &line))
        << "the first line shows";
    // The card's contact speaks it, under the contact's own name.
    const std::string name = databases().save->getDb()
                                 ->execQuery(("SELECT displayName FROM GameContact WHERE _id = " +
                                              std::to_string(contact) + ";")
                                                 .c_str())
                                 .getStringField(0);
    // An empty name would make the search for the speaker meaningless, as it has to find this very
    // text in the box.
    ASSERT_FALSE(name.empty());
    sgtest::DrawnControl speaker;
    EXPECT_TRUE(sgtest::findDrawnCaption(box, name, &speaker)) << "the broker speaks as " << name;
    const sg::SGSize win = director->getWinSize();
    // One click in the middle of the screen for each step, at most ten, with the box looked up
    // again each time and never kept. A dialogue that takes more than ten clicks fails the check
    // below instead of holding up the test.
    for (int i = 0; i < 10 && shownBox() != nullptr; ++i) {
        clickAt(sg::SGPoint(win.width / 2, win.height / 2));
        tick(0.6f);
    }
    EXPECT_EQ(shownBox(), nullptr) << "the dialogue pages through";
    // The way back is taken one screen at a time: the contact's screen must be showing before back
    // is pressed, and the hub before its Missions button is pressed. The last press shows that the
    // hub takes input again after the story.
    ASSERT_NE(shown<KVZoneContactDetails>(), nullptr);
    tick(0.5f);
    pressBack();
    ASSERT_NE(shown<KVZone>(), nullptr);
    tick(0.5f);
    pressShown("ui_hexmenu_missions_normal.png");
    EXPECT_NE(shownNode(is<KVStatusMissionList>), nullptr) << "the running scene holds " << runningScreens();
}

}  // namespace
