// The career of the play-through played again with the Nth release of a step
// on its save refused, as a full disk or a failing write refuses it: the step
// unwinds and is undone, and the player is told. At the first look after the
// refusal, what the game shows (the HUD bars, the ship figure's totals and
// crew pools, the map's record, landing and queued actions, the open
// screen's lists and buttons) is what a fresh load of the same save finds;
// the box is closed where it is drawn; the open screen (the map, a hub, a
// contact's offers) then reads and offers what the same screen made again on
// a fresh load shows, and the run ends there.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Classes/playthrough/HudAgreesWithSave.h"
#include "Classes/playthrough/PlayThroughScript.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatRoute.h"
#include "combat/KVCombatScreens.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/Ships.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "services/KVMenuScreens.h"
#include "services/KVOrbitScreens.h"
#include "db/gamedb/NewGame.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Writes.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudEventList.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "map/KVMapActionRunner.h"
#include "map/KVRegionMapScene.h"
#include "models/world/KVEGameContactModel.h"
#include "offers/KVZoneContactMissionOffer.h"
#include "zone/KVZone.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "nodes/SGTransitionScene.h"
#include "models/ship/KVEGameShipModel.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "story/advice/KVBarkBox.h"
#include "support/SGDrawOrder.h"
#include "support/SGPressRow.h"
#include "support/SGReleaseRefusal.h"
#include "ui/KVLayer.h"

#include "base/SGInteger.h"
#include "extensions/SGControlSlider.h"
#include "input/SGTouchDispatcher.h"
#include "menus/SGMenuItemSprite.h"
#include "models/world/KVEMapPlanetModel.h"
#include "orbit/KVWorldOrbit.h"
#include "trade/KVZoneExchangeBuy.h"
#include "trade/KVZoneExchangeSell.h"

#include "contacts/KVZoneContactDetails.h"
#include "map/KVGateJump.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "services/KVBlockPlayerOpener.h"
#include "story/KVBlockPlayer.h"
#include "db/coredb/KV2CoreDb.h"
#include "map/KVShipMutiny.h"
#include "menus/SGMenu.h"
#include "ui/KVLayerCommandList.h"
#include "shipcombat/KVCombatRouter.h"
#include "shipcombat/KVCombatShip.h"
#include "shipcombat/KVCombatShipPreamble.h"

namespace {

using sgtest::ReleaseRefusal;

// Counts the releases of steps on the career's save and turns the chosen one
// away; watches every connection opened to the save, its slots and the
// profile.
ReleaseRefusal& refusal()
{
    static ReleaseRefusal r;
    return r;
}

// The connection sets its own authorizer once it is open: the watch goes on
// as its first statement runs, after that.
int watchFromFirstStatement(unsigned, void*, void* statement, void*)
{
    sqlite3* db = sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement));
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    refusal().watch(db);
    return 0;
}

int watchSave(sqlite3* db, char**, const sqlite3_api_routines*)
{
    // The save and its slots, and the profile that lists the captains.
    const char* file = sqlite3_db_filename(db, "main");
    const std::string name = file != nullptr ? std::filesystem::path(file).filename().string() : "";
    if (name.rfind("game_", 0) == 0 || name == "core.db") {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &watchFromFirstStatement, nullptr);
    }
    return SQLITE_OK;
}

// The refusal of one run: the Nth release of the career, or the release of
// the savepoint of that name met the given time.
struct Refused {
    int n = 0;
    const char* name = "";
    int occurrence = 0;
};

std::ostream& operator<<(std::ostream& out, const Refused& r)
{
    return r.n > 0 ? out << "release " << r.n : out << r.name << " #" << r.occurrence;
}

// Every release of the career under the flag; else one step on each kind of
// screen the career reaches, known by its savepoint: the main menu's own
// step on the profile, the new captain's profile rows, the new game, the map,
// the orbit, the hub, the exchange, the hub left, the contact, the mission,
// the combat result, the restored save slot, the intro's story block, the
// draw's consequences (told by the combat router), the order to fight on the
// encounter and a turn of the fight (the run ends inside the fight).
constexpr int kCareerReleases = 400;
std::vector<Refused> refusals()
{
    std::vector<Refused> runs;
    if (std::getenv("KV_REFUSE_EVERY_RELEASE") != nullptr) {
        for (int i = 1; i <= kCareerReleases; ++i) {
            runs.push_back({i, "", 0});
        }
        return runs;
    }
    return {{0, "profile_step", 1},     {0, "new_game_profile", 1}, {0, "updateShipActive", 1}, {0, "map_action", 20},   {0, "orbit_landing", 1},
            {0, "refuel", 1},           {0, "exchange_sale", 1}, {0, "zone_leaving", 1},
            {0, "accept_mission_offer", 1}, {0, "mission_step", 1}, {0, "combat_finish", 1},
            {0, "restore_slot", 1}, {0, "story_block", 1}, {0, "draw_consequences", 1},
            {0, "encounter_fight", 1}, {0, "shipCombatTurn", 1}};
}

struct RunEnded {};

// What the save says when it turns a release away.
constexpr const char* kSavesReason = "not authorized";



std::vector<int> queuedTypes(KVRegionMapScene* map)
{
    std::vector<int> types;
    KVMapActionQueue copy = map->runner().queue();
    while (!copy.empty()) {
        types.push_back(copy.pop().type);
    }
    return types;
}

class RefusedReleasePlayThroughTest : public playthrough::PlayThroughTest, public ::testing::WithParamInterface<Refused> {
protected:
    void SetUp() override
    {
        refusal() = ReleaseRefusal{};
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchSave));
        PlayThroughTest::SetUp();
        // The count starts before the career's main menu is made: what the
        // menu writes to the profile as it opens is a step of the career.
        startCount();
        // What waits on the map as each step begins, and after the refused
        // step as the next one begins (later steps may queue their own).
        refusal().stepBegins = [this] {
            KVRegionMapScene* map = runningMap();
            if (refusal().refused == 0) {
                waiting = map != nullptr ? queuedTypes(map) : std::vector<int>{};
                // Held, so that a map made again after the refusal is never
                // taken for it.
                if (map != waitedOn) {
                    if (map != nullptr) {
                        map->retain();
                    }
                    if (waitedOn != nullptr) {
                        waitedOn->release();
                    }
                    waitedOn = map;
                }
            } else if (!undoneSeen) {
                afterUndo = map != nullptr ? queuedTypes(map) : std::vector<int>{};
                undoneSeen = true;
            }
        };
    }
    void TearDown() override
    {
        refusal().refuseAt = 0;
        refusal().stepBegins = nullptr;
        PlayThroughTest::TearDown();
        if (waitedOn != nullptr) {
            waitedOn->release();
            waitedOn = nullptr;
        }
        if (freshHubHeld() != nullptr) {
            freshHubHeld()->release();
            freshHubHeld() = nullptr;
        }
        if (freshHeld != nullptr) {
            freshHeld->release();
        }
        freshRouter().reset();
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watchSave));
    }

    void startCount()
    {
        refusal().releases = 0;
        refusal().counted.clear();
        refusal().refuseAt = GetParam().n;
        refusal().name = GetParam().name;
        refusal().occurrence = GetParam().occurrence;
    }

    static KVRegionMapScene* runningMap() { return dynamic_cast<KVRegionMapScene*>(KVRegionMap::runningGame()); }

    void afterInput() override
    {
        if (looked) {
            return;
        }
        noteShellChoices();
        if (refusal().refused == 0) {
            return;
        }
        looked = true;
        // The figures redraw before the next frame draws them; a screen
        // that was leaving has left.
        ScreenTest::frame();
        for (int i = 0; i < 120 && dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene()) != nullptr; ++i) {
            ScreenTest::frame();
        }
        KVRegionMapScene* map = runningMap();
        where = "after the refused release " + std::to_string(refusal().refusedAt) + " (" + refusal().refusedName +
                ") on " + topScreenName();
        std::cout << "[refusal] " << where << ": told \"" << told() << "\"" << std::endl;
        EXPECT_NE(told(), "") << where << ": the player was told";
        // What is told is the save's own reason, not whatever notice or
        // title the screen shows.
        EXPECT_NE(told().find(kSavesReason), std::string::npos)
            << where << ": the player was told the save's reason (\"" << kSavesReason << "\")";
        if (map != nullptr) {
            expectAsFreshLoad(map);
        }
        closeBox();
        if (map != nullptr && runningMap() == map) {
            expectAsFreshLoad(map);
        }
        // The run ends with no screen halfway on or off.
        for (int i = 0; i < 120 && dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene()) != nullptr; ++i) {
            ScreenTest::frame();
        }
        if (map != nullptr && runningMap() == map) {
            waitOutRouter();
            waitOutEndedFight();
            expectScreenAsFreshLoad(map);
        }
        if (map == nullptr) {
            expectShellScreenAsFreshRead();
        }
        throw RunEnded{};
    }

    // The class of the screen drawn on top of the running scene.
    std::string topScreenName()
    {
        sg::SGNode* top = nullptr;
        sgtest::findNode(director->getRunningScene(), [&top](sg::SGNode* node) {
            if (dynamic_cast<KVLayer*>(node) != nullptr && dynamic_cast<KVBarkBox*>(node) == nullptr &&
                visibleUp(node)) {
                top = node;
            }
            return false;
        });
        return top != nullptr ? typeid(*top).name() : "no screen";
    }
    static bool visibleUp(sg::SGNode* node)
    {
        for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
            if (!n->isVisible()) {
                return false;
            }
        }
        return true;
    }
    // The notice or the box's text that tells of the refusal: the one that
    // names the save's reason when there are several.
    std::string told()
    {
        std::string text;
        sgtest::findNode(director->getRunningScene(), [&text](sg::SGNode* node) {
            const std::string shown = visibleUp(node) ? hudsave::text(node) : std::string();
            const bool notice = node->getTag() == KVLayer::kNoticeTag || node->getTag() == KVLayer::kModalTextTag;
            // Any line on screen that gives the save's reason tells it.
            if (!shown.empty() && ((notice && text.empty()) || shown.find("authorized") != std::string::npos)) {
                text = shown;
            }
            // A crew member may say it in a bark over the screen.
            if (auto* bark = dynamic_cast<KVBarkBox*>(node); bark != nullptr && bark->isBarkShowing() &&
                                                             bark->shownBarkText().find("authorized") != std::string::npos) {
                text = bark->shownBarkText();
            }
            return false;
        });
        return text;
    }
    sg::SGNode* boxButton()
    {
        return sgtest::findNode(director->getRunningScene(), [](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(node);
            return item != nullptr && visibleUp(node) &&
                   (item->getSelector() == menu_selector(KVLayer::onModalButton1) ||
                    item->getSelector() == menu_selector(KVLayer::onModalButton2) ||
                    item->getSelector() == menu_selector(KVLayer::onModalCancel));
        });
    }
    // A box is closed with its button; a notice goes by itself.
    void closeBox()
    {
        if (sg::SGNode* button = boxButton()) {
            // Pressed once the box has faded in far enough to be seen.
            ::testing::AssertionResult pressed = ScreenTest::pressDrawn(button, "the box's button");
            for (int i = 0; i < 120 && !pressed; ++i) {
                ScreenTest::frame();
                pressed = ScreenTest::pressDrawn(button, "the box's button");
            }
            EXPECT_TRUE(pressed) << where;
            ScreenTest::frame();
        } else {
            for (int i = 0; i < 200 && !told().empty(); ++i) {
                ScreenTest::frame();
            }
        }
    }

    void expectAsFreshLoad(KVRegionMapScene* map)
    {
        CCGGameDb* save = map->getGameDb();
        ASSERT_NE(save, nullptr) << where;
        KV2GameDataModel* fresh = gamedb::readGameDataModel2(*save, 1);
        ASSERT_NE(fresh, nullptr) << where;
        KV2GameDataModel* held = map->getGameData();
        EXPECT_EQ(held->getTurn(), fresh->getTurn()) << where;
        EXPECT_EQ(held->getMoney(), fresh->getMoney()) << where;
        EXPECT_EQ(held->getRegionId(), fresh->getRegionId()) << where;
        int dice = 0;
        KVMapShipSprite* again = setUpShipFigureRows(*save, *map->getStaticData(), fresh->getTurn(), 96, 64, dice);
        ASSERT_NE(again, nullptr) << where;
        KVMapShipSprite* figure = map->getShipFigure();
        KVEGameShipModel* ship = figure->getShip();
        EXPECT_EQ(ship->getFuel(), again->getShip()->getFuel()) << where;
        EXPECT_EQ(ship->getHull(), again->getShip()->getHull()) << where;
        EXPECT_EQ(ship->getDestTileX(), again->getShip()->getDestTileX()) << where;
        EXPECT_EQ(ship->getDestTileY(), again->getShip()->getDestTileY()) << where;
        EXPECT_EQ(figure->getCrewCount(), again->getCrewCount()) << where;
        EXPECT_EQ(figure->getCargoTotal(), again->getCargoTotal()) << where;
        EXPECT_EQ(figure->getLowHealthCount(), again->getLowHealthCount()) << where;
        EXPECT_EQ(figure->getLowMoraleCount(), again->getLowMoraleCount()) << where;
        EXPECT_EQ(figure->getAverageSpirit(), again->getAverageSpirit()) << where;
        EXPECT_EQ(crewOf(figure), crewOf(again)) << where << ": the crew's health, spirit and wages";
        for (int skill = 1; skill <= 17; ++skill) {
            EXPECT_EQ(figure->getCrewTally()->getSkill(skill), again->getCrewTally()->getSkill(skill))
                << where << ": the crew's pool of skill " << skill;
            EXPECT_EQ(figure->getOfficerTally()->getSkill(skill), again->getOfficerTally()->getSkill(skill))
                << where << ": the officers' pool of skill " << skill;
        }
        const int landed =
            save->getDb()->execScalar("SELECT IFNULL(MAX(stateStatus), 0) FROM GameState WHERE stateType = 48;");
        EXPECT_EQ(map->getLandedZoneId(), landed) << where;
        // Nothing the refused step queued waits: what waits is what waited
        // as it began (the map goes on with it), but for the course's next
        // step; a map made again from the save waits for what a load queues.
        std::vector<int> before = map == waitedOn ? waiting : queuedTypes(map);
        if (!undoneSeen) {
            afterUndo = queuedTypes(map);
            undoneSeen = true;
        }
        std::string queues = "waited:";
        for (int type : waiting) {
            queues += " " + std::to_string(type);
        }
        queues += "; waits:";
        for (int type : afterUndo) {
            queues += " " + std::to_string(type);
        }
        for (int type : afterUndo) {
            const auto at = std::find(before.begin(), before.end(), type);
            if (at != before.end()) {
                before.erase(at);
            } else {
                EXPECT_EQ(type, maptype::kTravelStep) << where << ": an action of the refused step waits (" << queues
                                                      << ")";
            }
        }
        // Every HUD bar drawn shows the save.
        std::vector<KVRegionMapHudEverywhere*> bars;
        sgtest::findNode(director->getRunningScene(), [&bars](sg::SGNode* node) {
            // The bars that draw the ship's status line.
            if (auto* bar = dynamic_cast<KVRegionMapHudEverywhere*>(node);
                bar != nullptr && visibleUp(node) && !hudsave::text(bar->getHullLabel()).empty()) {
                bars.push_back(bar);
            }
            return false;
        });
        // A new career's ship row holds a full hull and tank until its first
        // write (a load reads them to the ship's own sizes): the bars then
        // show the sizes the fresh load reads.
        const int rowHull = save->getDb()->execScalar(
            ("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship->getId()) + ";").c_str());
        const int rowFuel = save->getDb()->execScalar(
            ("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship->getId()) + ";").c_str());
        const bool rowsAsRead = rowHull == again->getShip()->getHull() && rowFuel == again->getShip()->getFuel();
        for (KVRegionMapHudEverywhere* bar : bars) {
            if (rowsAsRead) {
                expectHudBarAgreesWithSave(bar, save, where);
            } else {
                EXPECT_EQ(hudsave::text(bar->getHullLabel()), std::to_string(again->getShip()->getHull()) + " Hull")
                    << where;
            }
        }
        if (rowsAsRead && director->getRunningScene() == map->getParent()) {
            expectRegionHudAgreesWithSave(map, save, where);
        }
    }

    // What a screen draws for the player to read and press, in drawing
    // order: each line of text shown and each button with its caption and
    // whether it takes a press. Left out, each by its own rule: the turn's
    // event list and a crew member's bark (a fresh load starts them empty),
    // the box or notice that told of the refusal, and a part the caller
    // names.
    // Return to Orbit is ready where the orbit screen lies beneath, as the
    // player came; a screen opened straight on a fresh load has none.
    static bool returnsToOrbit(sg::SGMenuItem* item)
    {
        return item->getSelector() == menu_selector(KVLayer::onReturnToOrbit);
    }
    static std::vector<std::string> shownLines(sg::SGNode* screen, sg::SGNode* leftOut = nullptr)
    {
        std::vector<sg::SGNode*> order;
        sgtest::drawOrder(screen, order);
        std::vector<std::string> lines;
        for (sg::SGNode* node : order) {
            bool passing = false;
            for (sg::SGNode* n = node; n != nullptr && n != screen->getParent(); n = n->getParent()) {
                if (dynamic_cast<KVHudEventList*>(n) != nullptr || dynamic_cast<KVBarkBox*>(n) != nullptr ||
                    n->getTag() == KVLayer::kNoticeTag || n->getZOrder() >= KVLayer::kModalLayerZOrder ||
                    (leftOut != nullptr && n == leftOut)) {
                    passing = true;
                }
            }
            if (passing) {
                continue;
            }
            if (auto* item = dynamic_cast<sg::SGMenuItem*>(node)) {
                // A button of no action only keeps touches off what lies
                // under it: nothing a player presses.
                if (item->getSelector() == nullptr) {
                    continue;
                }
                std::string caption;
                sgtest::findNode(item, [&caption](sg::SGNode* below) {
                    caption += hudsave::text(below);
                    return false;
                });
                const sg::SGPoint at = item->convertToWorldSpace(sg::SGPoint(0, 0));
                const sg::SGObject* target = item->getTarget();
                const std::string owner = target != nullptr ? typeid(*target).name() : "";
                lines.push_back("button \"" + caption + "\" of " + owner + " at " +
                                std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)) +
                                (item->isEnabled() || returnsToOrbit(item) ? "" : " (off)"));
            } else if (const std::string shown = hudsave::text(node); !shown.empty()) {
                lines.push_back(shown);
            }
        }
        return lines;
    }
    // The screen the running scene shows under its overlays: the map, a
    // hub (with the service open over it), a contact's offers or a world's
    // orbit; null for another.
    sg::SGNode* openScreen()
    {
        sg::SGNode* screen = nullptr;
        sgtest::findNode(director->getRunningScene(), [&screen](sg::SGNode* node) {
            if (dynamic_cast<KVRegionMapScene*>(node) != nullptr || dynamic_cast<KVZone*>(node) != nullptr ||
                dynamic_cast<KVZoneContactMissionOffer*>(node) != nullptr ||
                dynamic_cast<KVWorldOrbit*>(node) != nullptr || isStepOrResultScreen(node) || isFightScreen(node) ||
                (isStoryContactOrGateScreen(node) && !offersOpenOver(node))) {
                screen = node;
                return true;
            }
            return false;
        });
        if (screen != nullptr && isStoryContactOrGateScreen(screen) && !madeAgainHere(screen)) {
            return nullptr;
        }
        // A service screen over the hub is made again by opening the same
        // service on a fresh hub; one with no opener known here is not.
        auto* hub = dynamic_cast<KVZone*>(screen);
        return hub != nullptr && hub->getOpenServiceScreen() != nullptr && serviceOpener(hub) == nullptr ? nullptr
                                                                                                          : screen;
    }
    // The same screen made again on a map loaded afresh from the save, by
    // the maker the game opens it with.
    static sg::SGNode* freshScreen(sg::SGNode* screen, KVRegionMapScene* freshMap)
    {
        if (dynamic_cast<KVRegionMapScene*>(screen) != nullptr) {
            return freshMap;
        }
        if (auto* hub = dynamic_cast<KVZone*>(screen)) {
            return KVZone::create(hub->getZoneId(), freshMap);
        }
        if (auto* offer = dynamic_cast<KVZoneContactMissionOffer*>(screen); offer != nullptr && offer->getContact()) {
            return KVZoneContactMissionOffer::create(offer->getContact()->getId(), freshMap);
        }
        if (auto* orbit = dynamic_cast<KVWorldOrbit*>(screen)) {
            return freshOrbit(orbit, freshMap);
        }
        if (isStepOrResultScreen(screen)) {
            return freshStepOrResult(screen, freshMap);
        }
        if (isStoryContactOrGateScreen(screen)) {
            return freshStoryContactOrGate(screen, freshMap);
        }
        if (isFightScreen(screen)) {
            return freshFight(freshMap);
        }
        return nullptr;
    }
    // The orbit of the same world, by the maker the map's arrival pushes.
    // The world's arrival hazards strike once per arrival, which the map
    // (not the save) keeps: the fresh map is told this arrival's hazards
    // have struck, as the player's map knows; a fresh orbit would else
    // roll them again.
    static sg::SGNode* freshOrbit(KVWorldOrbit* orbit, KVRegionMapScene* freshMap)
    {
        if (orbit->getWorld() == nullptr || orbit->getRegionMap() == nullptr) {
            return nullptr;
        }
        freshMap->hazardWorldId = orbit->getRegionMap()->hazardWorldId;
        return KVWorldOrbit::create(orbit->getWorld()->getWorldId(), freshMap);
    }
    // The service open over the hub: an exchange is known by its screen,
    // as the hub forgets it once the exchange changed tab; another by the
    // hub's record.
    static int openService(KVZone* hub)
    {
        return dynamic_cast<KVZoneExchangeBase*>(hub->getOpenServiceScreen()) != nullptr ? zoneservice::kExchange
                                                                                        : hub->getCurrentService();
    }
    // The hub's opener of the service open over it, known by the action
    // its button carries; null for one not known here.
    static sg::SEL_MenuHandler serviceOpener(KVZone* hub)
    {
        switch (openService(hub)) {
        case zoneservice::kExchange: return menu_selector(KVZone::openExchange);
        case zoneservice::kSpiceHall: return menu_selector(KVZone::openSpiceHall);
        case zoneservice::kRefuel: return menu_selector(KVZone::openRefuel);
        case zoneservice::kRepair: return menu_selector(KVZone::openRepair);
        case zoneservice::kDoctor: return menu_selector(KVZone::openClinic);
        case zoneservice::kSpiceLeave: return menu_selector(KVZone::openSpiceLeave);
        case zoneservice::kWages: return menu_selector(KVZone::openPayWages);
        case zoneservice::kRecruit: return menu_selector(KVZone::openRecruit);
        case zoneservice::kUpgradeShip: return menu_selector(KVZone::openUpgradeShip);
        case zoneservice::kNewShip: return menu_selector(KVZone::openNewShip);
        case zoneservice::kDryDock: return menu_selector(KVZone::openDryDock);
        default: return nullptr;
        }
    }
    // On the fresh hub, shown, the service the player has open is opened
    // again as the player opens it: its button pressed where the hub draws
    // it (the exchange's buy button, the first of its two), then the tab the
    // player has open on it.
    void openServiceAgain(KVZone* hub, KVZone* freshHub)
    {
        const sg::SEL_MenuHandler opener = serviceOpener(hub);
        if (hub->getOpenServiceScreen() == nullptr || opener == nullptr) {
            return;
        }
        const bool exchange = openService(hub) == zoneservice::kExchange;
        const auto button = [opener, exchange](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
            if (item == nullptr || item->getSelector() != opener) {
                return false;
            }
            auto* kind = dynamic_cast<sg::SGInteger*>(item->getUserObject());
            return !exchange || (kind != nullptr && kind->getValue() == playthrough::kExchangeBuy);
        };
        ASSERT_TRUE(ScreenTest::pressMatching(freshHub, "the fresh hub's button of service " +
                                                            std::to_string(openService(hub)),
                                              button))
            << where;
        settle();
        ASSERT_NE(freshHub->getOpenServiceScreen(), nullptr)
            << where << ": the fresh hub opened the service (its officers said \"" << freshHub->lastSpokenLine()
            << "\")";
        ASSERT_EQ(openService(freshHub), openService(hub)) << where;
        if (exchange) {
            chooseExchangeTab(hub, freshHub);
        }
    }
    void chooseExchangeTab(KVZone* hub, KVZone* freshHub)
    {
        auto* shown = dynamic_cast<KVZoneExchangeBase*>(hub->getOpenServiceScreen());
        auto* fresh = dynamic_cast<KVZoneExchangeBase*>(freshHub->getOpenServiceScreen());
        ASSERT_NE(shown, nullptr) << where;
        ASSERT_NE(fresh, nullptr) << where;
        const bool selling = dynamic_cast<KVZoneExchangeSell*>(shown) != nullptr;
        if (selling && dynamic_cast<KVZoneExchangeSell*>(fresh) == nullptr) {
            ASSERT_TRUE(ScreenTest::pressDrawn(fresh->getSellTab(), "the fresh exchange's Sell Cargo tab")) << where;
            settle();
        } else if (!selling && dynamic_cast<KVZoneExchangeSell*>(fresh) != nullptr) {
            ASSERT_TRUE(ScreenTest::pressDrawn(fresh->getBuyTab(), "the fresh exchange's Purchase Cargo tab"))
                << where;
            settle();
        }
        auto* buying = dynamic_cast<KVZoneExchangeBuy*>(shown);
        auto* freshBuying = dynamic_cast<KVZoneExchangeBuy*>(freshHub->getOpenServiceScreen());
        if (buying != nullptr && freshBuying != nullptr && buying->getMarketMode() != freshBuying->getMarketMode()) {
            ASSERT_TRUE(ScreenTest::pressDrawn(buying->getMarketMode() == 1 ? freshBuying->getBuyTab()
                                                                            : freshBuying->getDemandTab(),
                                               "the fresh exchange's market tab"))
                << where;
            settle();
        }
    }
    // The quantity the player set on the exchange's slider, set again on
    // the fresh one by dragging its thumb along the track to the same place
    // (past the end for either end), as the player drags it.
    void chooseQuantityAgain(KVZone* hub, KVZone* freshHub)
    {
        auto* shown = dynamic_cast<KVZoneExchangeBase*>(hub->getOpenServiceScreen());
        auto* fresh = dynamic_cast<KVZoneExchangeBase*>(freshHub->getOpenServiceScreen());
        if (shown == nullptr || fresh == nullptr || shown->getSlider() == nullptr || fresh->getSlider() == nullptr ||
            shown->getQuantity() == fresh->getQuantity()) {
            return;
        }
        sg::extension::SGControlSlider* slider = shown->getSlider();
        const float span = slider->getMaximumValue() - slider->getMinimumValue();
        const float share = span > 0.0f ? (slider->getValue() - slider->getMinimumValue()) / span : 0.0f;
        sg::extension::SGControlSlider* again = fresh->getSlider();
        sgtest::DrawnControl thumb;
        ASSERT_TRUE(sgtest::findDrawn(again->getThumbSprite(), "the fresh slider's thumb", &thumb)) << where;
        sg::SGNode* track = again->getBackgroundSprite();
        const float width = track->getContentSize().width;
        const float x = share <= 0.0f ? -20.0f : (share >= 1.0f ? width + 20.0f : width * share);
        const sg::SGPoint to = track->convertToWorldSpace(sg::SGPoint(x, track->getContentSize().height / 2));
        ScreenTest::dragFrom(thumb.point, sg::SGPoint(to.x, thumb.point.y));
        settle();
        // A quantity the fresh slider cannot reach is one the save does not
        // allow: the screens are compared all the same.
        EXPECT_EQ(fresh->getQuantity(), shown->getQuantity())
            << where << ": the player's quantity set again on the fresh slider (of "
            << again->getMinimumAllowedValue() << " to " << again->getMaximumAllowedValue() << ")";
    }
    void settle()
    {
        for (int i = 0; i < 30; ++i) {
            ScreenTest::frame();
        }
    }
    // A mission step's screen and a fight's result screen, each standing in
    // a scene of its own over the game's.
    static bool isStepOrResultScreen(sg::SGNode* node)
    {
        return dynamic_cast<KVZoneMissionRun*>(node) != nullptr || dynamic_cast<KVCombatResoBase*>(node) != nullptr;
    }
    // A fight's result that wrote the fight's consequences as it opened
    // reports each of them in a line; made again on the save that holds them
    // it writes nothing twice and says they were recorded before. What each
    // one was is known only to the screen that wrote it: those lines are
    // left out of both.
    static void leaveOutFirstReport(sg::SGNode* screen, sg::SGNode* fresh, std::vector<std::string>& shown,
                                    std::vector<std::string>& again)
    {
        auto* first = dynamic_cast<KVCombatResoBase*>(screen);
        auto* reopened = dynamic_cast<KVCombatResoBase*>(fresh);
        if (first == nullptr || reopened == nullptr || first->wasAlreadySettled() || !reopened->wasAlreadySettled()) {
            return;
        }
        for (auto [result, lines] : {std::pair{first, &shown}, std::pair{reopened, &again}}) {
            std::vector<std::string> reported;
            sg::SGArray* rows = result->getRows();
            for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
                auto* row = dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
                // A line of the report, not an order.
                if (row != nullptr && row->getStyle() == 1) {
                    reported.push_back(row->getTitle());
                    reported.push_back(row->getBody());
                }
            }
            std::erase_if(*lines, [&reported](const std::string& line) {
                return std::find(reported.begin(), reported.end(), line) != reported.end();
            });
        }
    }
    // The router a fight's result made afresh reads its fight from; it
    // outlives the fresh screen, to the end of the run.
    static std::unique_ptr<KVCombatDelegate>& freshRouter()
    {
        static std::unique_ptr<KVCombatDelegate> router;
        return router;
    }
    // The step's screen by the maker the hub opens it with, for the zone and
    // step it shows; a fight's result by the screen the combat router opens
    // for the newest pending fight of the save, as a load of the save
    // routes it. Null when the save routes that fight to no screen.
    // A press on a step's row carries the step out (as does one on a
    // result's row): no row is chosen again on either.
    static sg::SGNode* freshStepOrResult(sg::SGNode* screen, KVRegionMapScene* freshMap)
    {
        if (auto* run = dynamic_cast<KVZoneMissionRun*>(screen)) {
            if (run->getZone() == nullptr || run->getStep() == nullptr) {
                return nullptr;
            }
            return KVOrbitScreens::makeMissionRun(run->getZone()->getId(), run->getStep()->getId(), freshMap);
        }
        return freshFight(freshMap);
    }
    // ---- The screens of a fight: the encounter, the ship fight, a mutiny ----
    // Each stands in a scene of its own over the combat router that opened
    // it for the save's newest pending fight.
    static bool isFightScreen(sg::SGNode* node)
    {
        return dynamic_cast<KVCombatShipPreamble*>(node) != nullptr || dynamic_cast<KVCombatShip*>(node) != nullptr ||
               dynamic_cast<KVShipMutiny*>(node) != nullptr;
    }
    // A ship fight whose turn the save refused is broken off: once the box
    // is closed its ending holds a beat and gives way to the fight's result
    // by itself, the screen a fresh load of the save routes the fight to.
    // The run waits for the result to stand, as the player does.
    void waitOutEndedFight()
    {
        const auto ending = [this] {
            sg::SGScene* running = director->getRunningScene();
            if (dynamic_cast<sg::SGTransitionScene*>(running) != nullptr) {
                return true;
            }
            auto* fight = running != nullptr ? find<KVCombatShip>(running) : nullptr;
            return fight != nullptr && fight->getEndNotice() != 0 && boxButton() == nullptr;
        };
        for (int i = 0; i < 900 && ending(); ++i) {
            ScreenTest::frame();
        }
    }
    // The combat router draws nothing of its own: a beat after it comes up
    // it opens the screen of the save's newest pending fight (or goes back
    // to the screen below it). What the player meets is that screen, once
    // it stands: the run waits for it as the player does. A box the router
    // tells stays for the comparison of the screen under it.
    void waitOutRouter()
    {
        const auto routing = [this] {
            sg::SGScene* running = director->getRunningScene();
            return dynamic_cast<sg::SGTransitionScene*>(running) != nullptr ||
                   (running != nullptr && find<KVCombatRouter>(running) != nullptr && boxButton() == nullptr);
        };
        for (int i = 0; i < 240 && routing(); ++i) {
            ScreenTest::frame();
        }
    }
    // The tab the player has open on an encounter or a mutiny, opened again
    // on the fresh one by its button in the tab row (a press on an order
    // carries the order out: no order is chosen again).
    void chooseTabAgain(sg::SGNode* screen, sg::SGNode* fresh)
    {
        auto* shown = dynamic_cast<KVLayerCommandList*>(screen);
        auto* again = dynamic_cast<KVLayerCommandList*>(fresh);
        if (shown == nullptr || again == nullptr || !isFightScreen(screen) ||
            shown->getCurrentTab() == again->getCurrentTab()) {
            return;
        }
        sg::SGNode* tab = again->getTabMenu() != nullptr ? again->getTabMenu()->getChildByTag(shown->getCurrentTab())
                                                         : nullptr;
        ASSERT_NE(tab, nullptr) << where << ": the fresh screen's tab " << shown->getCurrentTab();
        ASSERT_TRUE(ScreenTest::pressDrawn(tab, "the fresh screen's tab")) << where;
        settle();
        ASSERT_EQ(again->getCurrentTab(), shown->getCurrentTab()) << where;
    }
    // The encounter's scanner line gives the contact's range in digits the
    // screen rolls each time it lists its orders, held in no save: a screen
    // made afresh rolls its own. Those two digits are left out of the line;
    // the contact's mass, read from the save, is compared.
    static void leaveOutScannerRoll(sg::SGNode* screen, std::vector<std::string>& lines)
    {
        auto* encounter = dynamic_cast<KVCombatShipPreamble*>(screen);
        const std::string scanned = encounter != nullptr ? encounter->getScannerText() : std::string();
        const std::string before = "range 3";
        const std::size_t digits = scanned.find(before);
        if (digits == std::string::npos || digits + before.size() + 2 > scanned.size()) {
            return;
        }
        std::string masked = scanned;
        masked.replace(digits + before.size(), 2, "..");
        for (std::string& line : lines) {
            if (line.rfind(scanned, 0) == 0) {
                line.replace(0, scanned.size(), masked);
            }
        }
    }
    // The fight's screen made again as a load of the save routes it: the
    // router's own choice of screen for the newest pending fight, made by
    // that screen's maker the way the router makes it (a making the save
    // refuses makes nothing). Null when the save routes that fight to no
    // screen.
    static sg::SGNode* freshFight(KVRegionMapScene* freshMap)
    {
        CCGGameDb* save = freshMap->getGameDb();
        const int newest = gamedb::readMaxGameCombatPendingId(*save);
        KVEGameCombatPendingModel* pending = newest > 0 ? gamedb::readGameCombatPendingById(*save, newest) : nullptr;
        if (pending == nullptr) {
            return nullptr;
        }
        const int type = pending->getCombatType();
        const int state = pending->getCombatState();
        const int chosenCrew = type == kCombatTypeCrew && state == 0
                                   ? gamedb::countGameCombatCharacter(*save, pending->getId(), KVCombatShip::kPlayerSide)
                                   : 0;
        bool shipExists = true;
        if (type == kCombatTypeShip && state == -1) {
            KVEGameShipModel* ship = gamedb::readGameShip(*save, pending->getCombatShipId());
            shipExists = ship != nullptr && ship->getShipTypeId() != 0;
        }
        const KVCombatRoute route = routeCombat(type, state, chosenCrew, shipExists);
        if (route.action != KVCombatRouteAction::Open) {
            return nullptr;
        }
        // A load of the save opens the captains' profile with it (the fight
        // reads the player's key bindings there); the fresh map has its own
        // handle to it, unopened, which it closes as it goes.
        if (KV2CoreDb* profile = freshMap->getCoreDb()) {
            profile->openDatabase();
        }
        freshRouter() = std::make_unique<KVCombatDelegate>();
        freshRouter()->setCombatPending(pending);
        freshRouter()->setCombatPendingId(pending->getId());
        return KVCombatScreens::makeOrRefused(route.screen, freshRouter().get(), freshMap, pending->getResTypeId(),
                                              save->getDb());
    }

    // The row of its list the player chose on the screen, to be chosen again
    // on the fresh one; -1 for none.
    static int chosenRow(sg::SGNode* screen, sg::extension::SGTableView*& table)
    {
        if (auto* offer = dynamic_cast<KVZoneContactMissionOffer*>(screen)) {
            table = offer->getTableView();
            return offer->getSelectedIndex();
        }
        if (auto* hub = dynamic_cast<KVZone*>(screen)) {
            if (auto* exchange = dynamic_cast<KVZoneExchangeBase*>(hub->getOpenServiceScreen())) {
                table = exchange->getTableView();
                return exchange->getSelectedRow();
            }
        }
        table = nullptr;
        return -1;
    }
    // The story block player the map pushes, a contact's details over the
    // hub and the gate screen the map's gate action pushes, each standing in
    // a scene of its own over the game's.
    static bool isStoryContactOrGateScreen(sg::SGNode* node)
    {
        return dynamic_cast<KVBlockPlayer*>(node) != nullptr || dynamic_cast<KVZoneContactDetails*>(node) != nullptr ||
               dynamic_cast<KVGateJump*>(node) != nullptr;
    }
    // A contact's mission offers open over the contact's details: the
    // offers are the screen shown, and compared.
    static bool offersOpenOver(sg::SGNode* node)
    {
        auto* details = dynamic_cast<KVZoneContactDetails*>(node);
        return details != nullptr && details->isMissionOfferOpen();
    }
    // Whether the screen can be made again here as its opener made it:
    // a block player the map pushed (none of a hub or a contact), a
    // contact's details over a hub with no offer open, a gate screen before
    // its jump (after it the screen shows the outcome of the jump it made,
    // which only the screen knows; the save holds where it led).
    bool madeAgainHere(sg::SGNode* screen)
    {
        if (auto* player = dynamic_cast<KVBlockPlayer*>(screen)) {
            return player->getZoneDelegate() == nullptr && player->getContact() == nullptr;
        }
        if (auto* details = dynamic_cast<KVZoneContactDetails*>(screen)) {
            // An offer open over the services is one this run cannot open
            // again on the fresh screen.
            if (details->isOfferViewOpen() || details->isEquipmentListOpen()) {
                std::cout << "[refusal] " << where << ": the contact's details have an offer open; not made again"
                          << std::endl;
                return false;
            }
            return details->getContact() != nullptr && dynamic_cast<KVZone*>(details->getZoneDelegate()) != nullptr;
        }
        auto* gate = dynamic_cast<KVGateJump*>(screen);
        if (gate != nullptr && gate->isJumpDone()) {
            std::cout << "[refusal] " << where << ": the gate screen shows the jump it made; not made again"
                      << std::endl;
        }
        return gate != nullptr && !gate->isJumpDone() && gate->getGate() != nullptr &&
               gate->getDestinationQuadrant() != nullptr;
    }
    // The hub a fresh contact's details are opened over: held to the end
    // of the run, as the fresh map is.
    static sg::SGNode*& freshHubHeld()
    {
        static sg::SGNode* hub = nullptr;
        return hub;
    }
    // The block player by the game's opener, for the block the map pushed
    // it with and the standing the map's actions test blocks against (the
    // quadrant's faction); the contact's details by their opener over a
    // fresh hub of the same zone; the gate screen by its maker for the gate
    // of the ship's quadrant the shown one jumps through.
    static sg::SGNode* freshStoryContactOrGate(sg::SGNode* screen, KVRegionMapScene* freshMap)
    {
        if (auto* player = dynamic_cast<KVBlockPlayer*>(screen)) {
            // The map's turns push the player with handles borrowed from
            // the map, as this host borrows them from the fresh one.
            static KVMapGameActivity host;
            host.borrowFrom(freshMap, freshMap->getStaticData());
            KVEMapQuadrantModel* quadrant = freshMap->getCurrentQuadrant();
            KVECharacterRankModel* standing =
                freshMap->getCharacterRank(quadrant != nullptr ? quadrant->getFactionId() : 0);
            return KVBlockPlayerOpener::make(&host, player->getBlockId(), standing, nullptr);
        }
        if (auto* details = dynamic_cast<KVZoneContactDetails*>(screen)) {
            auto* hub = dynamic_cast<KVZone*>(details->getZoneDelegate());
            KVZone* freshHub = KVZone::create(hub->getZoneId(), freshMap);
            if (freshHub == nullptr) {
                return nullptr;
            }
            freshHub->retain();
            if (freshHubHeld() != nullptr) {
                freshHubHeld()->release();
            }
            freshHubHeld() = freshHub;
            return KVZoneContactDetails::create(freshHub, freshMap, details->getContact()->getId());
        }
        auto* gate = dynamic_cast<KVGateJump*>(screen);
        KVEMapGateModel* through = gate->getGate();
        const bool fromSecond = through->getQuadrant1_id() == gate->getDestinationQuadrant()->getId();
        const int direction = fromSecond ? through->getQuadrant2_dir() : through->getQuadrant1_dir();
        return KVGateJump::create(direction, freshMap, freshMap->turnProcessing(), freshMap->getStaticData());
    }
    // A fresh block player takes the first entry of its queue a tick after
    // it is shown, and plays it on the save: it is read before, half a tick
    // in, as it stands between two entries (as the shown one stands once its
    // refusal is read). Another fresh screen runs through its fade-in.
    static bool readBeforeItPlays(sg::SGNode* fresh)
    {
        auto* player = dynamic_cast<KVBlockPlayer*>(fresh);
        return player != nullptr && player->getTickTimer() >= KVBlockPlayer::kTickSeconds / 2;
    }
    void expectScreenAsFreshLoad(KVRegionMapScene* map)
    {
        sg::SGNode* screen = openScreen();
        if (screen == nullptr) {
            std::cout << "[refusal] " << where << ": no way here to the screen under " << topScreenName()
                      << std::endl;
            return;
        }
        const std::string name = typeid(*screen).name();
        // The map hides its worlds' names while the ship flies its course,
        // which goes on past the refused step.
        auto* openMap = dynamic_cast<KVRegionMapScene*>(screen);
        const bool flying = openMap != nullptr && openMap->getShipFigure()->isMoving();
        const std::vector<std::string> shown = shownLines(screen, flying ? openMap->getMarkLayer() : nullptr);
        sg::extension::SGTableView* table = nullptr;
        const int chosen = chosenRow(screen, table);
        sg::SGTouchDispatcher* touches = director->getTouchDispatcher();
        const bool dispatching = touches->isDispatchEvents();
        KVRegionMapScene* freshMap = KVRegionMapScene::create(map->getGameDb(), map->getStaticData(), nullptr, true);
        // A map made stills every touch until it is shown; the fresh map is
        // never shown, only lent to the fresh screen, which is pressed.
        touches->setDispatchEvents(dispatching);
        ASSERT_NE(freshMap, nullptr) << where;
        // Held to the end of the run: the fresh screens borrow it.
        freshMap->retain();
        freshHeld = freshMap;
        const CppSQLite3DB& saveFile = *map->getGameDb()->getDb();
        const std::uint64_t suppliesBefore = sqlitewrites::lastWriteTo(saveFile, {"GameZoneState"});
        sg::SGNode* fresh = freshScreen(screen, freshMap);
        ASSERT_NE(fresh, nullptr) << where << ": " << name << " made again";
        // The fresh screen is shown as its opener shows it, in a scene of its
        // own over the game's, and run through its fade-in.
        sg::SGNode* root = fresh;
        while (root->getParent() != nullptr) {
            root = root->getParent();
        }
        sg::SGScene* scene = sg::SGScene::create();
        scene->addChild(root);
        director->pushScene(scene);
        for (int i = 0; i < 120 && !readBeforeItPlays(fresh); ++i) {
            ScreenTest::frame();
        }
        ASSERT_EQ(director->getRunningScene(), scene) << where;
        if (auto* hub = dynamic_cast<KVZone*>(screen)) {
            openServiceAgain(hub, dynamic_cast<KVZone*>(fresh));
            ASSERT_FALSE(HasFatalFailure()) << where;
        }
        chooseTabAgain(screen, fresh);
        ASSERT_FALSE(HasFatalFailure()) << where;
        sg::extension::SGTableView* again = nullptr;
        if (chosen >= 0 && chosenRow(fresh, again) != chosen) {
            ASSERT_NE(again, nullptr) << where;
            ASSERT_TRUE(sgtest::pressRow(again, chosen, pressWay())) << where;
            for (int i = 0; i < 30; ++i) {
                ScreenTest::frame();
            }
        }
        if (auto* hub = dynamic_cast<KVZone*>(screen)) {
            chooseQuantityAgain(hub, dynamic_cast<KVZone*>(fresh));
            ASSERT_FALSE(HasFatalFailure()) << where;
        }
        // A hub made afresh that rolls its zone's supplies (their first roll
        // refused, or due again) shows the save and a roll of its own, not
        // the save the refusal left: there is nothing to compare it with.
        if (sqlitewrites::lastWriteTo(saveFile, {"GameZoneState"}) != suppliesBefore) {
            std::cout << "[refusal] " << where << ": " << name << " rolled its supplies again; not compared"
                      << std::endl;
            return;
        }
        std::cout << "[refusal] " << where << ": " << name << " shows " << shown.size() << " lines" << std::endl;
        std::vector<std::string> asShown = shown;
        std::vector<std::string> asFresh = shownLines(fresh, flying ? freshMap->getMarkLayer() : nullptr);
        leaveOutFirstReport(screen, fresh, asShown, asFresh);
        leaveOutScannerRoll(screen, asShown);
        leaveOutScannerRoll(fresh, asFresh);
        EXPECT_EQ(joined(asShown), joined(asFresh))
            << where << ": " << name << " as shown, and as a fresh load of its save shows it";
    }
    // The choices the player made on the shell's screens, noted as they are
    // made until a step is refused: the captain template of the new-game
    // wizard, the faction on the captain's profile, and the captain chosen
    // among the saved captains with whether their save slots were opened.
    // The shell's screens stand straight in the running scene, or over the
    // main menu that opened them.
    void noteShellChoices()
    {
        if (refusal().refused != 0 || director == nullptr || director->getRunningScene() == nullptr) {
            return;
        }
        std::vector<sg::SGObject*> standing;
        sg::SGArray* children = director->getRunningScene()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            standing.push_back(children->objectAtIndex(i));
            auto* menu = dynamic_cast<CCGMainMenu*>(children->objectAtIndex(i));
            sg::SGArray* over = menu != nullptr ? menu->getChildren() : nullptr;
            for (unsigned j = 0; over != nullptr && j < over->count(); ++j) {
                standing.push_back(over->objectAtIndex(j));
            }
        }
        for (sg::SGObject* child : standing) {
            if (auto* templates = dynamic_cast<KVNewGame*>(child)) {
                chosenTemplate = templates->getSelectedIndex();
            } else if (auto* profile = dynamic_cast<KVNewGameProfile*>(child)) {
                chosenFaction = profile->getFactionId();
            } else if (auto* captains = dynamic_cast<KVMenuManageGames*>(child)) {
                chosenCaptain = captains->getSelectedIndex();
                slotsOpened = captains->getSlotPanelShown();
            }
        }
    }
    // The shell's screen the running scene shows under its overlays, where
    // no map runs: the main menu, the captain's profile of the new-game
    // wizard or the saved captains; null for another.
    // The saved captains stand over the menu that opened them: the one
    // drawn on top is the one shown.
    sg::SGNode* openShellScreen()
    {
        sg::SGNode* screen = nullptr;
        sgtest::findNode(director->getRunningScene(), [&screen](sg::SGNode* node) {
            if (dynamic_cast<CCGMainMenu*>(node) != nullptr || dynamic_cast<KVNewGameProfile*>(node) != nullptr ||
                dynamic_cast<KVMenuManageGames*>(node) != nullptr) {
                screen = node;
            }
            return false;
        });
        return screen;
    }
    // A screen shown in a scene of its own over the running one, as its
    // opener shows it, and run through its fade-in.
    sg::SGScene* showAlone(sg::SGNode* layer)
    {
        sg::SGScene* shown = sg::SGScene::create();
        shown->addChild(layer);
        director->pushScene(shown);
        for (int i = 0; i < 120; ++i) {
            ScreenTest::frame();
        }
        return shown;
    }
    // The screen a step of the shell was refused on, made again by the
    // shell's own maker on the profile as it now reads (no map is loaded
    // yet, or any more), with the player's choices made again where drawn.
    // The captain's profile is reached as the player reached it: the
    // template chosen on a fresh template list and launched.
    sg::SGNode* freshShellScreen(sg::SGNode* screen)
    {
        if (dynamic_cast<CCGMainMenu*>(screen) != nullptr) {
            sg::SGNode* menu = createMainMenuScreen();
            if (menu != nullptr) {
                showAlone(menu);
            }
            return menu;
        }
        if (dynamic_cast<KVMenuManageGames*>(screen) != nullptr) {
            auto* captains = dynamic_cast<KVMenuManageGames*>(createSavedCaptainsScreen(nullptr));
            if (captains == nullptr) {
                return nullptr;
            }
            showAlone(captains);
            if (chosenCaptain >= 0 && captains->getSelectedIndex() != chosenCaptain) {
                EXPECT_TRUE(sgtest::pressRow(captains->getTableView(), chosenCaptain, pressWay())) << where;
                ScreenTest::frame();
            }
            if (slotsOpened && !captains->getSlotPanelShown()) {
                EXPECT_TRUE(ScreenTest::pressMatching(captains->getDetailPanel(), "Save Slots",
                                                      sgtest::itemWithAction(
                                                          menu_selector(KVMenuManageGames::toggleSaveSlots))))
                    << where;
                for (int i = 0; i < 90; ++i) {
                    ScreenTest::frame();
                }
            }
            return captains;
        }
        if (dynamic_cast<KVNewGameProfile*>(screen) == nullptr) {
            return nullptr;
        }
        auto* templates = dynamic_cast<KVNewGame*>(createNewGameScreen());
        if (templates == nullptr) {
            return nullptr;
        }
        showAlone(templates);
        if (chosenTemplate >= 0 && templates->getSelectedIndex() != chosenTemplate) {
            EXPECT_TRUE(sgtest::pressRow(templates->getTableView(), chosenTemplate, pressWay())) << where;
            ScreenTest::frame();
        }
        EXPECT_TRUE(ScreenTest::pressDrawn(templates->getLaunchButton(), "Launch")) << where;
        KVNewGameProfile* profile = nullptr;
        for (int i = 0; i < 120; ++i) {
            ScreenTest::frame();
            if (profile == nullptr && director->getRunningScene() != nullptr) {
                profile = find<KVNewGameProfile>(director->getRunningScene());
            }
        }
        if (profile == nullptr || profile == screen) {
            return nullptr;
        }
        if (chosenFaction > 0 && profile->getFactionId() != chosenFaction) {
            chooseFactionAgain(profile);
        }
        return profile;
    }
    // The text of the box a screen has open and of its notice; empty for
    // none.
    static std::string toldOn(sg::SGNode* screen)
    {
        auto* layer = dynamic_cast<KVLayer*>(screen);
        std::string text;
        for (sg::SGNode* part : {layer != nullptr ? static_cast<sg::SGNode*>(layer->getModalLayer()) : nullptr,
                                 screen->getChildByTag(KVLayer::kNoticeTag)}) {
            sgtest::findNode(part, [&text](sg::SGNode* node) {
                text += hudsave::text(node);
                return false;
            });
        }
        return text;
    }
    // The name a new captain is given by the wizard's dice until the player
    // types one: the wizard's own roll, held in no profile, which a wizard
    // made afresh rolls anew. Null on another screen.
    static sg::SGNode* rolledName(sg::SGNode* screen)
    {
        auto* profile = dynamic_cast<KVNewGameProfile*>(screen);
        return profile != nullptr ? profile->getChildByTag(KVNewGameProfile::kNameLabelTag) : nullptr;
    }
    // The faction picked again on the profile's faction list, with the two
    // touches of its row the player gave it.
    void chooseFactionAgain(KVNewGameProfile* profile)
    {
        ASSERT_TRUE(ScreenTest::pressIcon(profile, "btn_cc_faction_normal.png")) << where;
        KVNewGameFactionList* factions = nullptr;
        for (int i = 0; i < 60 && factions == nullptr; ++i) {
            ScreenTest::frame();
            factions = find<KVNewGameFactionList>(director->getRunningScene());
        }
        ASSERT_NE(factions, nullptr) << where;
        for (int i = 0; i < 20; ++i) {
            ScreenTest::frame();
        }
        std::string shownName;
        for (unsigned i = 0; factions->getFactions() != nullptr && i < factions->getFactions()->count(); ++i) {
            auto* row = static_cast<KVEMapFactionModel*>(factions->getFactions()->objectAtIndex(i));
            if (row->getId() == chosenFaction) {
                shownName = row->getFactionName();
            }
        }
        ASSERT_FALSE(shownName.empty()) << where << ": the list offers faction " << chosenFaction;
        for (int touch = 0; touch < 2; ++touch) {
            ASSERT_TRUE(ScreenTest::pressCellCaption(factions->getFactionTable(), shownName)) << where;
            ScreenTest::frame();
        }
        for (int i = 0; i < 30; ++i) {
            ScreenTest::frame();
        }
    }
    void expectShellScreenAsFreshRead()
    {
        sg::SGNode* screen = openShellScreen();
        if (screen == nullptr) {
            std::cout << "[refusal] " << where << ": no way here to the screen under " << topScreenName()
                      << std::endl;
            return;
        }
        const std::string name = typeid(*screen).name();
        const std::vector<std::string> shown = shownLines(screen, rolledName(screen));
        sg::SGNode* fresh = freshShellScreen(screen);
        ASSERT_FALSE(HasFatalFailure()) << where;
        ASSERT_NE(fresh, nullptr) << where << ": " << name << " made again";
        // Made on the profile as it now stands, the screen has nothing to
        // tell: a profile the refused step left held turns its own steps away.
        EXPECT_EQ(toldOn(fresh), "") << where << ": " << name << " made again";
        std::cout << "[refusal] " << where << ": " << name << " shows " << shown.size() << " lines" << std::endl;
        EXPECT_EQ(joined(shown), joined(shownLines(fresh, rolledName(fresh))))
            << where << ": " << name << " as shown, and as a fresh read of the profile shows it";
    }

    static std::string joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }

    // Each crew member's id with health, spirit and wage, by id.
    static std::map<int, std::vector<int>> crewOf(KVMapShipSprite* figure)
    {
        std::map<int, std::vector<int>> crew;
        SGDICT_FOREACH(figure->getCrewMembers(), element)
        {
            if (auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject())) {
                crew[member->getId()] = {member->getHealth(), member->getSpirit(), member->getPayRate()};
            }
        }
        return crew;
    }

    KVRegionMapScene* freshHeld = nullptr;
    int chosenTemplate = -1;
    int chosenFaction = 0;
    int chosenCaptain = -1;
    bool slotsOpened = false;
    bool looked = false;
    std::vector<int> waiting;
    KVRegionMapScene* waitedOn = nullptr;
    std::vector<int> afterUndo;
    bool undoneSeen = false;
    std::string where;
};

TEST_P(RefusedReleasePlayThroughTest, TheGameAfterARefusedStepShowsWhatAFreshLoadOfItsSaveFinds)
{
    try {
        playCareer();
    } catch (const RunEnded&) {
        return;
    }
    if (refusal().refused == 0) {
        std::string names;
        for (const std::string& name : refusal().counted) {
            names += " " + name;
        }
        // A release the career never asks for is no fault of the game, but
        // a career that asks for none, or never reaches a sampled step, has
        // lost the watch on its save: nothing was refused and nothing shown.
        ASSERT_GT(refusal().releases, 0) << "no release of the career was watched";
        ASSERT_GT(GetParam().n, 0) << "the career never releases " << GetParam() << ":" << names;
        GTEST_SKIP() << "the career asks for only " << refusal().releases << " releases:" << names;
    }
}

INSTANTIATE_TEST_SUITE_P(Releases, RefusedReleasePlayThroughTest, ::testing::ValuesIn(refusals()));

}  // namespace
