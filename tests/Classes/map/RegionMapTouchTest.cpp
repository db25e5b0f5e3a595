/*
 * Drives the region map with made-up clicks, drags, a resting pointer and key strikes, then checks
 * the ship figure, the HUD, the sounds played and the rows of the save. The usual path is to write
 * the save's rows, open the map over them, tick 1.1 seconds because earlier touches are ignored,
 * turn a tile into a window point and act there. Most checks read a recording HUD that counts its
 * calls; where the HUD's own state or timing matters, a test hangs another one on the map. Rows
 * written after the map is open need the ship in memory changed along with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "director/SGDirector.h"
#include "hud/KVHudEventList.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapHud.h"
#include "nodes/SGLayer.h"
#include "services/KVEMenuBoxDelegate.h"
#include "services/KVMenuScreens.h"
#include "state/KVMapShipSprite.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "rules/KVEWeightedRoller.h"
#include "skeleton/SkeletonAnimation.h"
#include "ui/KVHoverMap.h"

namespace {

// The in-game menu as the map lays it over its HUD: Escape closes it, as the
// game's own menu does.
class MenuStandIn : public sg::SGLayer {
public:
    // Gives back an autoreleased menu, so the caller has to add it to a node or retain it to keep
    // it.
    static MenuStandIn* create(KVEMenuBoxDelegate* host)
    {
        auto* menu = new MenuStandIn();
        menu->init();
        menu->autorelease();
        menu->m_host = host;
        return menu;
    }
    // Only tells the host; the menu does not remove itself, so taking the overlay down is left to
    // the host.
    void keyBackClicked() override { m_host->menuBoxDidClose(); }

private:
    // Borrowed, not retained. create sets it before handing the menu out, and the host has to
    // outlive the menu.
    KVEMenuBoxDelegate* m_host = nullptr;
};

class RegionMapTouchTest : public maptest::RegionMapSaveTest {
protected:
    // Where a tile's centre is on the window.
    static sg::SGPoint onScreen(KVRegionMapScene* map, const KVTilePoint& tile)
    {
        // The conversion goes through the map's current position and scale, so a point holds only
        // until the map is panned, centred or scaled. Ask again after each of these.
        return map->convertToWorldSpace(map->positionForTileCoord(tile));
    }
};

TEST_F(RegionMapTouchTest, TouchesWaitOutTheFirstSecondThenARightClickFlies)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // The same click is made again after the wait below, so time is the only thing that differs
    // between the two.
    clickAt(onScreen(map, {33, 29}), 1);
    EXPECT_FALSE(map->getShipFigure()->isMoving()) << "the first second takes no touch";
    tick(1.1f);
    clickAt(onScreen(map, {33, 29}), 1);
    EXPECT_TRUE(map->getShipFigure()->isMoving());
    EXPECT_EQ(sql("SELECT destTileX FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 33);
    // A right click while the ship flies aborts the course.
    clearPlayedEffects();
    // The click is on another tile, column 38, yet it is spent on the abort: no new course starts
    // from it.
    clickAt(onScreen(map, {38, 29}), 1);
    EXPECT_FALSE(map->getShipFigure()->isMoving());
    EXPECT_EQ(hud.count("bark Navigation aborted."), 1);
    EXPECT_EQ(playedEffects(), (std::vector<int>{74, 24})) << "the course's end, then the refusal of the click";
}

// A ship contact met on a counted step stops the course there; the course's
// end already stores and shows what the step cost in fuel and turns.
TEST_F(RegionMapTouchTest, AContactOnTheWayStopsTheShipWithTheStepPaid)
{
    exec("UPDATE GameShip SET fuel = 30 WHERE _id = " + std::to_string(ship) + ";");
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // Notes the turn and fuel as they stand in memory at the moment of each refresh. If the step
    // were charged only after the refresh, the last pair would still hold the old values and the
    // comparison at the end would fail.
    struct SeeingHud : maptest::RecordingHud {
        KVRegionMapScene* map = nullptr;
        std::vector<std::pair<int, int>> shown;  // turn and fuel at each refresh
        void refreshAll() override
        {
            RecordingHud::refreshAll();
            shown.emplace_back(map->getGameData()->getTurn(), map->getShipFigure()->getShip()->getFuel());
        }
    } seeing;
    // refreshAll reads through this pointer, so it is set before the map gets to know this HUD.
    seeing.map = map;
    map->setHud(&seeing);
    // Declared after the local HUD and so destroyed before it: the map is back on the fixture's
    // HUD by the time this one is gone, also when an ASSERT leaves the test early.
    struct Restore {
        KVRegionMapScene* map;
        maptest::RecordingHud* hud;
        ~Restore() { map->setHud(hud); }
    } restore{map, &hud};
    KVEWeightedRoller* table = map->getHazardRoller();
    // With every listed weight at 0 and then 100 on entry 27 alone, the outcome of a draw no
    // longer hangs on the random state.
    for (int i = table->count() - 1; i >= 0; --i) {
        table->setWeight(table->idAt(i), 0);
    }
    table->setWeight(27, 100);
    tick(1.1f);
    // Column 19 lies twelve tiles west of the ship's 31, which leaves room for a counted step
    // before the course would end by itself.
    clickAt(onScreen(map, {19, 29}), 1);
    ASSERT_TRUE(map->getShipFigure()->isMoving());
    clearPlayedEffects();
    // At most 100 frames of 0.05 s, five seconds in all. A ship that never stops then fails the
    // assertion below instead of hanging the test.
    for (int frame = 0; frame < 100 && map->getShipFigure()->isMoving(); ++frame) {
        tick(0.05f);
    }
    ASSERT_FALSE(map->getShipFigure()->isMoving());
    EXPECT_GT(map->getShipFigure()->getTileX(), 19) << "stopped on the way";
    const int turn = map->getGameData()->getTurn();
    const int fuel = map->getShipFigure()->getShip()->getFuel();
    EXPECT_LT(fuel, 30) << "the step's fuel is paid";
    ASSERT_FALSE(seeing.shown.empty());
    // The last refresh has to match the state after the stop, and the two queries below find the
    // same numbers in the save.
    EXPECT_EQ(seeing.shown.back(), std::make_pair(turn, fuel)) << "the course's end shows the step's cost";
    EXPECT_EQ(sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), fuel);
    EXPECT_EQ(sql("SELECT turn FROM GameData;"), turn);
    const std::vector<int> played = playedEffects();
    EXPECT_NE(std::find(played.begin(), played.end(), 74), played.end()) << "the course's end is heard";
}

TEST_F(RegionMapTouchTest, ALeftClickOnEmptySpaceDoesNothingAndTheHudStripsRefuse)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.1f);
    // A right click on this very tile sets the ship flying in the first test; the left button is
    // what makes the difference here.
    clickAt(onScreen(map, {33, 29}), 0);
    EXPECT_FALSE(map->getShipFigure()->isMoving());
    clearPlayedEffects();
    clickAt(sg::SGPoint(640.0f, 20.0f), 1);  // the footer strip
    EXPECT_FALSE(map->getShipFigure()->isMoving());
    EXPECT_EQ(playedEffects(), std::vector<int>{24});
}

TEST_F(RegionMapTouchTest, ADragPansTheMapAndIsNoTap)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.1f);
    const sg::SGPoint start = map->getPosition();
    dragFrom(sg::SGPoint(600.0f, 400.0f), sg::SGPoint(700.0f, 350.0f));
    tick(0.3f);
    // The map follows the pointer one to one: 700 - 600 gives 100 across and 350 - 400 gives -50
    // on the other axis, each within one unit.
    EXPECT_NEAR(map->getPosition().x - start.x, 100.0f, 1.0f);
    EXPECT_NEAR(map->getPosition().y - start.y, -50.0f, 1.0f);
    EXPECT_FALSE(map->mapCentred);
    EXPECT_FALSE(map->getShipFigure()->isMoving());
}

TEST_F(RegionMapTouchTest, ARestingPointerShowsTheJumpHoverOverAWorld)
{
    addZone(1, 1, 3, 4, 10, 3);
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.1f);
    ASSERT_NE(map->jumpHover(), nullptr);
    // World 1, under the ship in the middle of the window.
    restAt(onScreen(map, {31, 29}));
    EXPECT_TRUE(map->jumpHover()->isVisible());
    // The box is drawn under the map's own scale, so the inverse cancels it: on a map at 0.5 the
    // box has scale 2 and appears at 1.
    EXPECT_FLOAT_EQ(map->jumpHover()->getScale(), 1.0f / map->getScale()) << "keeps its size on the screen";
    EXPECT_EQ(hud.count("events off"), 1);
    moveOn();
    EXPECT_FALSE(map->jumpHover()->isVisible());
    EXPECT_EQ(hud.count("events on"), 1);
    restAt(onScreen(map, {28, 27}));
    EXPECT_FALSE(map->jumpHover()->isVisible()) << "nothing to show over empty space";
    moveOn();
}

// The pointer resting on a gate while the ship flies there at the travel
// key: the box's distance and the fuel it holds the jump against follow the
// ship step by step, as the HUD's do.
TEST_F(RegionMapTouchTest, TheJumpHoverFollowsTheShipsDistanceAndFuel)
{
    exec("UPDATE GameShip SET fuel = 60 WHERE _id = " + std::to_string(ship) + ";");
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    const KVTilePoint gate{90, 32};
    ASSERT_EQ(map->gateDirAt(gate), 2);
    // The gate's column 90 is far from the ship's 31, so the map is centred on the gate before the
    // pointer can reach it.
    map->centerMapOn(map->positionForTileCoord(gate), true, false);
    tick(1.1f);
    ASSERT_TRUE(map->isIdle());
    // The gate is the waypoint: a right click in waypoint mode.
    map->rightClickSetsWaypoint = true;
    clickAt(onScreen(map, gate), 1);
    ASSERT_FALSE(map->getShipFigure()->isMoving());
    // The first line of the box that the reader takes, its number; -1 when
    // none does.
    const auto shown = [map](const std::function<bool(const char*, int&)>& read) {
        int found = -1;
        sgtest::findNode(map->jumpHover(), [&](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            int value = -1;
            // The null checks come first because the readers hand the text straight to sscanf.
            if (label == nullptr || label->getString() == nullptr || !read(label->getString(), value)) {
                return false;
            }
            found = value;
            return true;
        });
        return found;
    };
    // "N AU"
    const auto distance = [&] {
        return shown([](const char* text, int& value) {
            char rest[8] = {};
            // For "59 AU" the number gives 59, the A is matched as a literal and "U" lands in
            // rest, so two fields are read. The limit of 7 leaves room for the terminator in the 8
            // bytes.
            return std::sscanf(text, "%d A%7s", &value, rest) == 2 && std::string(rest) == "U";
        });
    };
    // "Reqs N of M Fuel" holds M.
    const auto fuelHeld = [&] {
        return shown([](const char* text, int& value) {
            int cost = 0;
            char rest[8] = {};
            // "Reqs 6 of 60 Fuel" reads cost 6, value 60 and rest "Fuel". All three are needed,
            // but only the fuel held is handed back.
            return std::sscanf(text, "Reqs %d of %d %7s", &cost, &value, rest) == 3 && std::string(rest) == "Fuel";
        });
    };
    const auto savedFuel = [&] { return sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"); };
    restAt(onScreen(map, gate));
    ASSERT_TRUE(map->jumpHover()->isVisible());
    const int before = distance();
    // The loop below waits for three steps, so the gate has to be farther away than that for the
    // ship to be still under way.
    ASSERT_GT(before, 3);
    const int fuelBefore = savedFuel();
    EXPECT_EQ(fuelHeld(), fuelBefore);
    // Letter keys follow the alphabet, so J is nine past A.
    constexpr int kTravelKey = sg::kSGKeyA + ('J' - 'A');
    // Replaces the whole set of bindings, so the strike depends on no other key setting.
    map->keyBindings = {{kTravelKey, 6001}};
    ASSERT_TRUE(strikeKey(kTravelKey));
    ASSERT_TRUE(map->getShipFigure()->isMoving());
    // Waits for both three steps and a change of the saved fuel, since a step need not lower the
    // whole number stored. Sixty ticks of 0.1 s bound the wait to six seconds.
    for (int i = 0; i < 60 && (map->travelStepCount < 3 || savedFuel() == fuelBefore); ++i) {
        tick(0.1f);
    }
    ASSERT_GE(map->travelStepCount, 3) << "the ship is under way";
    ASSERT_LT(savedFuel(), fuelBefore) << "its steps burn fuel";
    ASSERT_TRUE(map->jumpHover()->isVisible());
    EXPECT_LT(distance(), before);
    EXPECT_EQ(fuelHeld(), savedFuel()) << "the fuel held, as the save and the HUD hold it";
    EXPECT_EQ(fuelHeld(), map->getShipFigure()->getShip()->getFuel());
    moveOn();
}

// The hover belongs to the pointer resting over a mark: a screen opened over
// the map ends it, whether it covers the whole map or lies over the HUD, and
// the turn's events show again when the map comes back.
TEST_F(RegionMapTouchTest, AScreenOpenedOverTheMapEndsTheJumpHover)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // The real HUD takes the recording one's place here, so the event list's own visibility can be
    // read instead of counted calls.
    KVRegionMapHud* mapHud = attachMapHud(map);
    ASSERT_NE(mapHud, nullptr);
    mapHud->showHud();
    ASSERT_NE(mapHud->getEventList(), nullptr);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    // Ship Status stands in for every screen of its own: it covers the map
    // until the player leaves it.
    turns.onServe = [director](const MapAction& a) {
        if (a.type == maptype::kShipStatus) {
            director->pushScene(sg::SGScene::create());
        }
    };
    // comeBack first asserts that the screen really opened, then leaves it as a player would. An
    // ASSERT inside it returns from the lambda only, so the loop checks the running scene again
    // afterwards.
    struct Case {
        const char* name;
        sg::SGNode* control;
        std::function<void()> comeBack;
    };
    const Case cases[] = {
        {"Ship Status, a screen of its own", mapHud->getTrioButton(0),
         [&] {
             ASSERT_NE(director->getRunningScene(), scene) << "the screen covers the map";
             director->popScene();
             tick(0.1f);
         }},
        {"Game Menu, laid over the HUD", mapHud->getTrioButton(3),
         [&] {
             ASSERT_TRUE(mapHud->isOverlayOpen()) << "the menu lies over the map";
             pressBack();
         }},
    };
    KVMenuScreenMakers makers;
    makers.escapeMenu = [](KVEMenuBoxDelegate* host, KVRegionMap*) { return MenuStandIn::create(host); };
    setMenuScreenMakers(makers);
    struct Unregister {
        ~Unregister() { setMenuScreenMakers({}); }
    } unregister;
    // The gate in the middle of the window, clear of the HUD.
    const KVTilePoint gate{90, 32};
    ASSERT_EQ(map->gateDirAt(gate), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->centerMapOn(map->positionForTileCoord(gate), true, false);
        tick(1.1f);
        ASSERT_TRUE(map->isIdle());
        restAt(onScreen(map, gate));
        ASSERT_TRUE(map->jumpHover()->isVisible());
        // Both states are checked before the press, so the opposite states found afterwards must
        // come from opening the screen.
        ASSERT_FALSE(mapHud->getEventList()->isVisible());
        ASSERT_TRUE(pressDrawn(c.control, c.name));
        tick(0.5f);
        c.comeBack();
        tick(0.5f);
        ASSERT_EQ(director->getRunningScene(), scene) << "back on the map";
        EXPECT_FALSE(map->jumpHover()->isVisible());
        EXPECT_TRUE(mapHud->getEventList()->isVisible());
        moveOn();
    }
}

TEST_F(RegionMapTouchTest, TravelToWaypointWithNothingPlottedBringsTheMapBackToTheShip)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.1f);
    dragFrom(sg::SGPoint(600.0f, 400.0f), sg::SGPoint(800.0f, 300.0f));
    tick(0.3f);
    ASSERT_FALSE(map->mapCentred);
    // Calls are compared with this count, as opening the map may already have redrawn the date.
    const int datesBefore = hud.count("refreshDate");
    map->travelToWaypoint(true);
    EXPECT_FALSE(map->getShipFigure()->isMoving()) << "no destination, no route: nowhere to go";
    EXPECT_TRUE(map->mapCentred);
    const sg::SGPoint shipOnScreen = onScreen(map, {31, 29});
    // 640 by 360 is the middle of the 1280 by 720 window.
    EXPECT_NEAR(shipOnScreen.x, 640.0f, 1.0f) << "the ship in the middle of the window";
    EXPECT_NEAR(shipOnScreen.y, 360.0f, 1.0f);
    EXPECT_EQ(hud.count("refreshDate"), datesBefore + 1);

    // A stored destination: the marker goes there, and go sets off.
    exec("UPDATE GameShip SET destTileX = 40, destTileY = 29 WHERE _id = " + std::to_string(ship) + ";");
    // The open map holds its own ship model, so the destination is set there as well and agrees
    // with the row just written.
    map->getShipFigure()->getShip()->setDestTileX(40);
    map->getShipFigure()->getShip()->setDestTileY(29);
    // With false only the marker is placed; the same call with true, further down, starts the
    // flight.
    map->travelToWaypoint(false);
    EXPECT_FALSE(map->getShipFigure()->isMoving());
    ASSERT_NE(map->getWaypointMarker(), nullptr);
    EXPECT_TRUE(map->getWaypointMarker()->isVisible());
    EXPECT_POINT_EQ(map->getWaypointMarker()->getPosition(), map->positionForTileCoord({40, 29}));
    EXPECT_EQ(hud.count("refreshDate"), datesBefore + 2);
    map->travelToWaypoint(true);
    EXPECT_TRUE(map->getShipFigure()->isMoving());
}

TEST_F(RegionMapTouchTest, InWaypointModeARightClickOnAWorldSetsTheWaypointAndTheFooterSaysSo)
{
    addZone(3, 1, 3);
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.1f);
    map->rightClickSetsWaypoint = true;
    // The world's tile is taken from the map's own planet model, and the lookup by tile below has
    // to lead back to the same world.
    auto* planet = dynamic_cast<KVEMapPlanetModel*>(map->getPlanets()->objectForKey(3));
    ASSERT_NE(planet, nullptr);
    const KVTilePoint world3{planet->getTileX(), planet->getTileY()};
    ASSERT_EQ(map->worldIdAt(world3), 3);
    const int datesBefore = hud.count("refreshDate");
    clearPlayedEffects();
    clickAt(onScreen(map, world3), 1);
    EXPECT_FALSE(map->getShipFigure()->isMoving()) << "only the waypoint is set";
    EXPECT_EQ(sql("SELECT destTileX FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), world3.x);
    EXPECT_EQ(sql("SELECT destTileY FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), world3.y);
    EXPECT_POINT_EQ(map->getWaypointMarker()->getPosition(), map->positionForTileCoord(world3));
    EXPECT_EQ(hud.count("refreshDate"), datesBefore + 1) << "the footer's distance to the waypoint is redrawn";
    // One sound and no other: neither the 74 of a course's end nor the 24 of a refused click is
    // heard.
    EXPECT_EQ(playedEffects(), std::vector<int>{1});
}

TEST_F(RegionMapTouchTest, AnEmptyTankRefusesNoCourseHoweverFar)
{
    exec("UPDATE GameShip SET fuel = 0 WHERE _id = " + std::to_string(ship) + ";");
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.1f);
    // Eleven columns and seven rows from the ship with nothing in the tank; the stored destination
    // shows that the course was taken whole, not shortened.
    clickAt(onScreen(map, {20, 22}), 1);
    EXPECT_TRUE(map->getShipFigure()->isMoving());
    EXPECT_EQ(sql("SELECT destTileX FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 20);
}

}  // namespace
