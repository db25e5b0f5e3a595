#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RecordingTurns.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "hud/KVHudBarRules.h"
#include "hud/KVHudBarkBox.h"
#include "ui/KVHoverLateBindHUD.h"
#include "base/SGDictionary.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "state/KVMapShipSprite.h"
#include "map/KVRegionMapHud.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "map/KVRegionMapScene.h"
#include "map/KVMapActionRunner.h"
#include "state/KVMapAction.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "hud/KVHudEventList.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "sprites/SGSprite.h"
#include "support/SGGlyphInk.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"
#include "support/SGShownText.h"

namespace {

using Bar = KVRegionMapHudEverywhere;

// The region map with its HUD on the test window, over the harness's save
// with a game in progress and its active ship.
class RegionMapHudTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The fixture's own rows.
        sgtest::OwnRows own;
        CCGGameDb& db = *databases().save;
        CppSQLite3DB* sql = db.getDb();
        int quadrant = sql->execScalar("SELECT _id FROM map.MapQuadrant ORDER BY _id LIMIT 1;", -1);
        if (quadrant == -1) {
            sgtest::ownSql(*sql, "INSERT INTO map.MapQuadrant (_id, name) VALUES (1, 'Test Reach');");
            quadrant = 1;
        }
        const std::string q = std::to_string(quadrant);
        sgtest::ownSql(*sql, ("UPDATE map.MapQuadrant SET regionId = 1, factionId = 6 WHERE _id = " + q + ";").c_str());
        sgtest::ownSql(*sql, "DELETE FROM GameData; DELETE FROM GameConfig;");
        sgtest::ownSql(*sql,
                       ("INSERT INTO GameData (_id, turn, money, regionId) VALUES (1, 200, 1500, " + q + ");").c_str());
        sgtest::ownSql(*sql, "INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        const int ship = sgtest::ownRows([&] { return gamedb::createShipDatabase(db, 1, 31, 29, "Kestrel"); });
        sgtest::ownRows([&] { gamedb::updateShipActive(db, ship); });

        own.end();
        map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), entered() ? nullptr : &turns,
                                       true);
        ASSERT_NE(map, nullptr);
        scene->addChild(map);
        hud = KVRegionMapHud::attachToScene(scene, map);
        ASSERT_NE(hud, nullptr);
        map->setMapHud(hud);
        bar = hud->getHudBar();
        figure = map->getShipFigure();
        if (entered()) {
            map->setHud(hud);
            for (int i = 0; i < 60 && !map->isIdle(); ++i) {
                tick(0.1f);
            }
            ASSERT_TRUE(map->isIdle()) << "the map's entry never ended";
        }
    }

    // Whether the map is made as the game makes it: on the game's own turn
    // processing and answering to its HUD, its entry played to the end, so
    // that the HUD shows and takes touches as a player meets it. Otherwise it
    // runs on the recording turns, whose entry never ends: the HUD stays
    // hidden and deaf, and a case drives the parts it reads at hand.
    virtual bool entered() const { return false; }

    // Puts the tank, jump and engine figures on the ship and redraws the fuel
    // part of the status line.
    void setFuel(int fuel, int fuelMax, int jumpCost, int mapFuelCost)
    {
        figure->getShip()->setFuel(fuel);
        figure->getShip()->setFuelMax(fuelMax);
        figure->getShipSummary()->setJumpCost(jumpCost);
        figure->getShipSummary()->setMass(100);
        figure->getShipSummary()->setDriveMass(100);
        KVEShipEngineModel* engine = KVEShipEngineModel::create();
        engine->setMapFuelCost(mapFuelCost);
        figure->setEngine(engine);
        bar->setFuelDirty(true);
        bar->buildStatusLine();
    }

    // The map past its first second, in which no press lands anywhere, and
    // busy: paused, with a banner waiting in its queue.
    void holdBusyPastInputDelay()
    {
        tick(1.1f);
        map->pauseMap();
        map->pushMapAction(MapAction::ofType(maptype::kBanner));
    }

    std::string text(sg::SGLabelBMFont* label) { return label != nullptr ? label->getString() : "<none>"; }

    maptest::RecordingTurns turns;
    KVRegionMapScene* map = nullptr;
    KVRegionMapHud* hud = nullptr;
    Bar* bar = nullptr;
    KVMapShipSprite* figure = nullptr;
};

TEST_F(RegionMapHudTest, FuelGaugeRangeLineAndHyperwarpIconForFixtureShips)
{
    struct Case {
        const char* name;
        int fuel, fuelMax, jumpCost, mapFuelCost;
        int destDx, destDy;  // from the ship's tile; -99 for no waypoint
        const char* line;    // the blue line, or the red one when the tank is empty
        bool empty;
        bool ready;
        float markerX;       // the fuel bar stands at (549, 15) and is 205 wide on 1280 points
    };
    const Case cases[] = {
        {"empty tank", 0, 120, 30, 5, 3, 4, "Losing Morale! / No Fuel / 5 AU to Waypoint", true, false, 549 + 51},
        {"full tank", 120, 120, 30, 5, 3, 4, "24 AU Range / 120 Fuel / 5 AU to Waypoint", false, true, 549 + 51},
        {"over range", 10, 20, 30, 5, 5, 12, "2 AU Range / 10 Fuel / 13 AU to Waypoint", false, false, 549 + 307},
        {"engine without a fuel cost", 37, 120, 30, 0, 1, 1, "37 AU Range / 37 Fuel / 1 AU to Waypoint", false, true,
         549 + 51},
        {"no waypoint", 37, 120, 30, 5, -99, -99, "7 AU Range / 37 Fuel / No Waypoint Set", false, true, 549 + 51},
        {"tank of no capacity", 0, 0, 30, 5, -99, -99, "Losing Morale! / No Fuel / No Waypoint Set", true, false,
         549},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameShipModel* ship = figure->getShip();
        ship->setDestTileX(c.destDx == -99 ? -1 : figure->getTileX() + c.destDx);
        ship->setDestTileY(c.destDy == -99 ? -1 : figure->getTileY() + c.destDy);
        setFuel(c.fuel, c.fuelMax, c.jumpCost, c.mapFuelCost);
        EXPECT_EQ(bar->getRangeLabel()->isVisible(), !c.empty);
        EXPECT_EQ(bar->getAlarmLabel()->isVisible(), c.empty);
        EXPECT_EQ(text(c.empty ? bar->getAlarmLabel() : bar->getRangeLabel()), c.line);
        EXPECT_EQ(bar->warningFrame(Bar::kHyper),
                  c.ready ? "ui_hud_warning_hyper_ok.png" : "ui_hud_warning_hyper_notok.png");
        EXPECT_TRUE(bar->getWarning(Bar::kHyper)->isVisible());
        ASSERT_NE(bar->getJumpMarker(), nullptr);
        ASSERT_NE(bar->getFuelBar(), nullptr);
        const sg::SGRect drawn = bar->getFuelBar()->boundingBox();
        EXPECT_FLOAT_EQ(drawn.getMinX(), 549.0f);
        EXPECT_FLOAT_EQ(drawn.getMinY(), 15.0f) << "the bar keeps its place in the strip";
        // The blue line's letters stay below the bar (the red one shows only
        // over an empty bar).
        sg::SGLabelBMFont* line = bar->getRangeLabel();
        const float inkTop = sgtest::glyphInk(line).getMaxY();
        if (!c.empty) {
            EXPECT_LE(inkTop, drawn.getMinY()) << "the range line runs into the fuel bar";
        }
        EXPECT_POINT_EQ(bar->getJumpMarker()->getPosition(), sg::SGPoint(c.markerX, 24.0f));
        EXPECT_FALSE(bar->isFuelDirty());
    }
}

// The fuel gauge's strip lies under the footer plate, yet shows above it:
// the plate is a low rail, and the fuel bar stands on the strip clear of it.
TEST_F(RegionMapHudTest, TheFuelGaugesStripShowsAboveTheFooterPlate)
{
    sg::SGNode* container = bar->getContainer();
    sg::SGNode* plate = container->getChildByTag(Bar::kFooterPlateTag);
    ASSERT_NE(plate, nullptr);
    sg::SGNode* strip = nullptr;
    sg::SGArray* children = container->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(i));
        if (dynamic_cast<sg::extension::SGScale9Sprite*>(child) != nullptr && child->getZOrder() == 0) {
            strip = child;
        }
    }
    ASSERT_NE(strip, nullptr) << "the strip is laid at depth 0";
    EXPECT_LT(strip->getZOrder(), plate->getZOrder()) << "the plate is drawn over the strip";
    const float plateTop = plate->boundingBox().getMaxY();
    EXPECT_GT(strip->boundingBox().getMaxY(), plateTop + 10.0f) << "the strip shows above the plate";
    ASSERT_NE(bar->getFuelBar(), nullptr);
    EXPECT_GE(bar->getFuelBar()->boundingBox().getMinY(), plateTop) << "the fuel bar stands clear of the plate";
}

// The range line, or the red alarm in its place, is written on the dark box
// behind the Navigate button: the box, at its picture's own size, holds the
// line whole however long its figures.
TEST_F(RegionMapHudTest, TheRangeLineStandsWhollyOnItsBox)
{
    ASSERT_NE(bar->getFuelBacker(), nullptr);
    const float own = bar->getFuelBacker()->getContentSize().width;
    struct Case {
        const char* name;
        int fuel, fuelMax, mapFuelCost;
        int destDx, destDy;  // from the ship's tile; -99 for no waypoint
    };
    const Case cases[] = {
        {"short line", 9, 20, 5, -99, -99},
        {"four-figure fuel and a waypoint", 4800, 5000, 1, 3, 4},
        {"four-figure fuel and a far waypoint", 9999, 9999, 1, 90, 60},
        {"no waypoint", 4800, 5000, 1, -99, -99},
        {"empty tank", 0, 120, 5, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameShipModel* ship = figure->getShip();
        ship->setDestTileX(c.destDx == -99 ? -1 : figure->getTileX() + c.destDx);
        ship->setDestTileY(c.destDy == -99 ? -1 : figure->getTileY() + c.destDy);
        setFuel(c.fuel, c.fuelMax, 30, c.mapFuelCost);
        sg::SGLabelBMFont* line = c.fuel == 0 ? bar->getAlarmLabel() : bar->getRangeLabel();
        ASSERT_TRUE(line->isVisible());
        const sg::SGRect box = bar->getFuelBacker()->boundingBox();
        const sg::SGRect written = line->boundingBox();
        EXPECT_GE(written.getMinX(), box.getMinX()) << text(line) << " starts left of its box";
        EXPECT_LE(written.getMaxX(), box.getMaxX()) << text(line) << " ends right of its box";
        EXPECT_FLOAT_EQ(box.getMidX(), 640.0f) << "the box stays in the middle";
        EXPECT_GE(written.getMinY(), box.getMinY());
        EXPECT_LE(written.getMaxY(), box.getMaxY());
        EXPECT_FLOAT_EQ(box.size.width, own) << "the box keeps its picture's size";
    }
}

TEST_F(RegionMapHudTest, HyperwarpIconChangesOnlyWhenTheFuelPartIsRedrawn)
{
    setFuel(30, 120, 30, 5);
    EXPECT_EQ(bar->warningFrame(Bar::kHyper), "ui_hud_warning_hyper_ok.png");
    figure->getShip()->setFuel(29);
    bar->buildStatusLine();
    EXPECT_EQ(bar->warningFrame(Bar::kHyper), "ui_hud_warning_hyper_ok.png") << "no fuel flag, no change";
    bar->setFuelDirty(true);
    bar->buildStatusLine();
    EXPECT_EQ(bar->warningFrame(Bar::kHyper), "ui_hud_warning_hyper_notok.png");
}

TEST(HudBarRules, DistancesAndRangesInWholeAu)
{
    struct Case {
        int fromX, fromY, toX, toY, au;
    };
    for (const Case& c : {Case{10, 4, 13, 8, 5}, Case{10, 4, 11, 5, 1}, Case{10, 4, 10, 4, 0}, Case{0, 0, 2, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.toX << "," << c.toY);
        EXPECT_EQ(hudbar::distanceInAu(c.fromX, c.fromY, c.toX, c.toY), c.au);
    }
    EXPECT_EQ(hudbar::rangeInAu(37, 5), 7);
    EXPECT_EQ(hudbar::rangeInAu(37, 0), 37);
    EXPECT_EQ(hudbar::rangeInAu(0, 5), 0);
    EXPECT_EQ(hudbar::jumpMarkerOffset(30, 120, 205), 51);
    EXPECT_EQ(hudbar::jumpMarkerOffset(30, 120, 721), 180);
    EXPECT_EQ(hudbar::jumpMarkerOffset(30, 0, 205), 0) << "a tank of no capacity";
    EXPECT_EQ(hudbar::nineSliceWidth(800.0f - 984.0f), 0.0f);
    EXPECT_EQ(hudbar::signedFigure(7), "+7");
    EXPECT_EQ(hudbar::signedFigure(0), "0");
    EXPECT_EQ(hudbar::signedFigure(-4), "-4");
}

TEST_F(RegionMapHudTest, WarningSlotsFollowTheShipAndKeepTheirPlaces)
{
    KVEShipComponentModel* summary = figure->getShipSummary();
    KVEJobModel* crew = figure->getCrewJobSkills();
    summary->setSkPilot(4);
    crew->setSkPilot(4);
    summary->setSkNavigation(3);
    crew->setSkNavigation(2);
    figure->setBrokenComponentCount(2);
    figure->setLowHealthCount(11);
    figure->setLowMoraleCount(0);
    figure->setLevelReadyCount(3);
    sg::SGArray* crafts = sg::SGArray::create();
    for (int damage : {5, 1}) {
        KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
        craft->setMaxHull(9);
        craft->setCraftDamage(damage);
        craft->setGameCharacterId(7);
        crafts->addObject(craft);
    }
    figure->setSmallCrafts(crafts);
    bar->buildStatusLine();

    EXPECT_FALSE(bar->getWarning(Bar::kPilot)->isVisible()) << "skill equal to the requirement";
    EXPECT_TRUE(bar->getWarning(Bar::kNavigation)->isVisible()) << "one point short";
    EXPECT_TRUE(bar->getWarning(Bar::kComps)->isVisible());
    EXPECT_EQ(bar->badgeFrame(Bar::kComps), "pc_hover_2.png");
    EXPECT_EQ(bar->badgeFrame(Bar::kHealth), "pc_hover_10.png") << "eleven hurt crew show 10";
    EXPECT_FALSE(bar->getWarning(Bar::kMorale)->isVisible());
    EXPECT_FALSE(bar->getBadge(Bar::kMorale)->isVisible());
    EXPECT_TRUE(bar->getBadge(Bar::kLevel)->isVisible());
    EXPECT_EQ(bar->warningFrame(Bar::kCraft), "ui_hud_warning_craft.png") << "damage 5 of 9 is a problem";
    EXPECT_EQ(bar->badgeFrame(Bar::kCraft), "pc_hover_1.png");

    // Slots stay where they were built, 44 points apart around the middle.
    const float c = 640.0f;
    EXPECT_FLOAT_EQ(bar->getWarning(Bar::kHyper)->getPosition().x, c - 242.0f);
    EXPECT_FLOAT_EQ(bar->getWarning(Bar::kPilot)->getPosition().x, c + 22.0f);
    EXPECT_FLOAT_EQ(bar->getWarning(Bar::kCraft)->getPosition().x, c + 242.0f);
    EXPECT_FLOAT_EQ(bar->getBadge(Bar::kCraft)->getPosition().x, c + 256.0f);
}

TEST_F(RegionMapHudTest, RecruitAndCraftWarningsByBerthsAndCraft)
{
    struct Case {
        const char* name;
        int holdsCrew, maxLifeSupport, holdsOfficer, maxOfficer, crew, officers;
        bool shown;
        int badge;
    };
    const Case cases[] = {
        {"every berth taken", 4, 4, 2, 2, 4, 2, false, 0},
        {"one empty bed", 4, 4, 2, 2, 3, 2, true, 1},
        {"one bed free, one officer too many", 4, 4, 2, 2, 3, 3, true, 0},
        {"one bed free, two officers too many", 4, 4, 2, 2, 3, 4, false, 0},
        {"beds capped by life support", 6, 4, 2, 2, 4, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        figure->getShipSummary()->setHoldsCrew(c.holdsCrew);
        figure->getShipType()->setMaxLifeSupport(c.maxLifeSupport);
        figure->getShipSummary()->setHoldsOfficer(c.holdsOfficer);
        figure->getShipType()->setMaxOfficer(c.maxOfficer);
        figure->setCrewMemberCount(c.crew);
        figure->setOfficerCount(c.officers);
        const hudbar::Warnings w = hudbar::evaluateWarnings(*figure);
        EXPECT_EQ(w.recruits, c.shown);
        if (c.shown) {
            EXPECT_EQ(w.freeBerths, c.badge);
        }
    }
    figure->setSmallCrafts(sg::SGArray::create());
    EXPECT_FALSE(hudbar::evaluateWarnings(*figure).craft) << "no craft, no icon";
    sg::SGArray* crafts = sg::SGArray::create();
    for (int i = 0; i < 2; ++i) {
        KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
        craft->setMaxHull(10);
        craft->setCraftDamage(5);
        craft->setGameCharacterId(3);
        crafts->addObject(craft);
    }
    figure->setSmallCrafts(crafts);
    hudbar::Warnings sound = hudbar::evaluateWarnings(*figure);
    EXPECT_TRUE(sound.craft);
    EXPECT_FALSE(sound.craftTrouble) << "damage 5 of 10 is sound";
    EXPECT_EQ(sound.craftBadge, 2);
    static_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(1))->setGameCharacterId(0);
    EXPECT_EQ(hudbar::evaluateWarnings(*figure).craftBadge, 1) << "a craft without a pilot";
}

TEST_F(RegionMapHudTest, HudButtonsActOnlyWhileTheMapIsIdle)
{
    hud->showHud();
    holdBusyPastInputDelay();
    ASSERT_FALSE(map->isIdle());
    struct Case {
        const char* name;
        sg::SGMenuItem* item;
        int queuedType;  // 0: none
    };
    const Case cases[] = {
        {"Galactic Map", bar->getHexButton(6), maptype::kGalacticMap},
        {"Zuza Atlas", bar->getHexButton(7), maptype::kAtlas},
        {"Faction Politics", bar->getHexButton(1), maptype::kFactions},
        {"Crew Manifest", bar->getHexButton(4), maptype::kCrewManifest},
        {"Ship Status", hud->getTrioButton(0), maptype::kShipStatus},
        // Last: on an idle map it opens its list over the HUD, which hides.
        {"Current Missions", bar->getHexButton(0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.item, nullptr);
        const int queued = map->runner().queue().size();
        clearPlayedEffects();
        ASSERT_TRUE(pressDrawn(c.item, c.name));
        EXPECT_EQ(map->runner().queue().size(), queued) << "busy: nothing queued";
        EXPECT_TRUE(playedEffects().empty()) << "a busy map's buttons play no sound";
    }

    map->runner().queue().clear();
    map->interruptionState = 1;
    clearPlayedEffects();
    ASSERT_TRUE(pressDrawn(bar->getHexButton(6), "Galactic Map"));
    EXPECT_TRUE(map->runner().queue().empty()) << "an interruption counts as busy";
    EXPECT_TRUE(playedEffects().empty()) << "refused silently";
    map->interruptionState = 0;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->runner().queue().clear();
        clearPlayedEffects();
        ASSERT_TRUE(pressDrawn(c.item, c.name));
        if (c.queuedType != 0) {
            ASSERT_EQ(map->runner().queue().size(), 1);
            EXPECT_EQ(map->runner().queue().top().type, c.queuedType);
        } else {
            EXPECT_TRUE(map->runner().queue().empty());
        }
        for (int effect : playedEffects()) {
            EXPECT_EQ(effect, KVRegionMapHud::kClickSound);
        }
    }
}

TEST_F(RegionMapHudTest, UngatedButtonsAndTheLandingZoneButton)
{
    hud->showHud();
    holdBusyPastInputDelay();
    ASSERT_FALSE(map->isIdle());
    clearPlayedEffects();
    ASSERT_TRUE(pressDrawn(hud->getTrioButton(3), "Game Menu"));
    EXPECT_EQ(playedEffects(), std::vector<int>{KVRegionMapHud::kClickSound}) << "Game Menu is never refused";
    // It opened the in-game menu over the HUD; Escape closes it again.
    pressBack();
    ASSERT_FALSE(hud->isOverlayOpen());
    tick(KVRegionMapHud::kMenuBoxFade + 0.1f);  // its box and backdrop fade away

    map->landedZoneId = 0;
    clearPlayedEffects();
    ASSERT_TRUE(pressDrawn(hud->getLandButton(), "Return to Landing Zone"));
    EXPECT_TRUE(playedEffects().empty()) << "not landed: nothing at all";

    // A real click on the travel button reaches the map even while busy.
    KVEGameShipModel* ship = figure->getShip();
    ship->setDestTileX(figure->getTileX() + 3);
    ship->setDestTileY(figure->getTileY());
    ship->setFuel(100);
    tick(1.1f);  // past the map's input delay
    clickNode(hud->getTravelButton());
    // The ship flies its course in real time, counting its steps as it goes.
    EXPECT_TRUE(figure->isMoving()) << "the course has started";
}

TEST_F(RegionMapHudTest, BannerHoldsTheQueueForTwoAndAHalfSecondsOfTicks)
{
    turns.onServe = [this](const MapAction& action) {
        if (action.type == maptype::kBanner) {
            map->playBanner(0, "Test Reach", "Entering", "");
        }
    };
    map->pushMapAction(MapAction::ofType(maptype::kDateRefresh, -5));
    map->onEnterTransitionDidFinish();
    tick(0.25f);
    ASSERT_EQ(turns.served.size(), 1u);
    EXPECT_EQ(turns.served[0].type, maptype::kBanner);
    EXPECT_TRUE(map->runner().paused);

    tick(2.2f);
    EXPECT_EQ(turns.served.size(), 1u) << "still held 2.2 s into the banner";
    tick(0.5f);
    // The entry also queues its pending-combat check, which may come first.
    ASSERT_GE(turns.served.size(), 2u) << "served once the banner is over";
    EXPECT_NE(turns.served[1].type, maptype::kBanner);
    EXPECT_TRUE(hud->getContainer()->isVisible()) << "the HUD comes back after the banner";
}

TEST_F(RegionMapHudTest, HeaderFooterAndRefreshFlags)
{
    EXPECT_EQ(text(bar->getShipNameLabel()), "Kestrel");
    auto* credits = dynamic_cast<sg::SGLabelBMFont*>(bar->getContainer()->getChildByTag(Bar::kCreditsTag));
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(text(credits), formatMoney(1500)) << "credits -1 reads the game's money";
    sg::SGNode* cargoMenu = bar->getContainer()->getChildByTag(Bar::kCargoMenuTag);
    bar->buildFooter(2, 250);
    EXPECT_EQ(bar->getContainer()->getChildByTag(Bar::kCargoMenuTag), cargoMenu) << "updated, not rebuilt";
    EXPECT_EQ(bar->getHostMode(), 2);
    EXPECT_EQ(text(credits), formatMoney(250));
    // The hold's count is written across the cargo tray's upper half.
    auto* cargo = dynamic_cast<sg::SGLabelBMFont*>(bar->getContainer()->getChildByTag(Bar::kCargoTag));
    ASSERT_NE(cargo, nullptr);
    EXPECT_POINT_EQ(cargo->getPosition(), sg::SGPoint(190.0f, 53.0f));
    EXPECT_POINT_EQ(cargo->getAnchorPoint(), sg::SGPoint(0.5f, 0.5f));
    auto* plate = bar->getContainer()->getChildByTag(Bar::kFooterPlateTag);
    ASSERT_NE(plate, nullptr);
    EXPECT_FLOAT_EQ(plate->getContentSize().width, 780.0f);
    EXPECT_FLOAT_EQ(plate->getPosition().x, 640.0f);

    hud->refreshAll();
    EXPECT_EQ(text(hud->getDateLabel()), std::string("Date: ") + formatGameDate(200));
    EXPECT_EQ(text(hud->getReputationLabel()), "0") << "no rank row with the owner";
    EXPECT_FALSE(hud->isDateDirty());
    EXPECT_FALSE(hud->isAllDirty());
    EXPECT_FALSE(bar->isFuelDirty());
    EXPECT_FALSE(bar->isHullDirty());
    EXPECT_FALSE(bar->getMissionsHighlight()->isVisible()) << "no missions, no quest log";

    figure->setLevelReadyCount(2);
    hud->refreshHud();
    EXPECT_TRUE(bar->getCrewHighlight()->isVisible());

    // The bar's own header, as the other screens build it: a second call
    // only refreshes the date and the reputation.
    Bar* other = Bar::create();
    other->setDelegate(map);
    scene->addChild(other);
    const int left = other->buildHeader(6, 200, 7, 9, 6, "Ship Status");
    auto* rep = dynamic_cast<sg::SGLabelBMFont*>(other->getContainer()->getChildByTag(Bar::kHeaderReputationTag));
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(text(rep), "+7");
    sg::SGNode* platNode = other->getContainer()->getChildByTag(Bar::kHeaderPlateTag);
    ASSERT_NE(platNode, nullptr);
    EXPECT_EQ(left, static_cast<int>((1280.0f - platNode->getContentSize().width) * 0.5f));
    other->buildHeader(6, 201, -4, 99, 6, "Other");
    EXPECT_EQ(text(rep), "-4");
    auto* title = dynamic_cast<sg::SGLabelBMFont*>(other->getContainer()->getChildByTag(Bar::kHeaderTitleTag));
    EXPECT_EQ(text(title), "Ship Status") << "the title keeps its first text";
}

// A quadrant arrival (a gate jump's) names the new quadrant in the header.
TEST_F(RegionMapHudTest, AQuadrantArrivalNamesTheNewQuadrant)
{
    map->setHud(hud);
    CppSQLite3DB* sql = databases().save->getDb();
    sgtest::ownSql(
        *sql, "INSERT INTO map.MapQuadrant (name, regionId, active, factionId) VALUES ('Kyndum Quarter', 2, 1, 3);");
    const int other = sql->execScalar("SELECT MAX(_id) FROM map.MapQuadrant;");
    ASSERT_NE(other, map->getCurrentQuadrant()->getId());
    sgtest::ownSql(*sql, ("UPDATE GameData SET regionId = " + std::to_string(other) + ";").c_str());
    map->getGameData()->setRegionId(other);
    map->quadrantArrivalFlag = true;
    map->enterCurrentQuadrant();
    ASSERT_EQ(map->getCurrentQuadrant()->getId(), other);
    ASSERT_NE(hud->getQuadrantNameLabel(), nullptr);
    EXPECT_STREQ(hud->getQuadrantNameLabel()->getString(), "Kyndum Quarter");
}

// The queue's date refresh (type 11, after a travel step's turns) redraws the
// date line and the footer from the game.
TEST_F(RegionMapHudTest, TheQueuesDateRefreshRedrawsTheDateAndTheFooter)
{
    map->setHud(hud);
    hud->refreshAll();
    map->getGameData()->setTurn(300);
    map->getGameData()->setMoney(4242);
    map->runner().serve(MapAction::ofType(maptype::kDateRefresh));
    ASSERT_NE(hud->getDateLabel(), nullptr);
    EXPECT_EQ(std::string(hud->getDateLabel()->getString()), std::string("Date: ") + formatGameDate(300));
    auto* credits = dynamic_cast<sg::SGLabelBMFont*>(bar->getContainer()->getChildByTag(Bar::kCreditsTag));
    ASSERT_NE(credits, nullptr);
    EXPECT_STREQ(credits->getString(), formatMoney(4242));
}

// The waypoint distance is measured from where the ship stands as it flies,
// and a course broken off leaves the bar with the fuel and the date it cost.
TEST_F(RegionMapHudTest, TheBarFollowsAFlightAndItsBreakingOff)
{
    map->setHud(hud);
    hud->showHud();
    setFuel(100, 120, 30, 5);
    KVEGameShipModel* ship = figure->getShip();
    const int startX = figure->getTileX();
    ship->setDestTileX(startX + 12);
    ship->setDestTileY(figure->getTileY());
    hud->refreshAll();
    const auto distanceShown = [&] {
        const std::string line = text(bar->getRangeLabel());
        const size_t au = line.rfind(" AU to Waypoint");
        const size_t slash = line.rfind("/ ", au);
        return au == std::string::npos || slash == std::string::npos
                   ? -1
                   : std::stoi(line.substr(slash + 2, au - slash - 2));
    };
    EXPECT_EQ(distanceShown(), 12) << text(bar->getRangeLabel());

    tick(1.1f);  // past the map's input delay
    // No hazard of the way stops the ship before the checks below.
    setRandomState(3);
    clickNode(hud->getTravelButton());
    ASSERT_TRUE(figure->isMoving());
    const auto tileNow = [&] {
        return static_cast<int>(map->positionToTile(figure->getPosition()).x);
    };
    for (int i = 0; i < 400 && figure->isMoving() && tileNow() < startX + 4; ++i) {
        tick(0.05f);
    }
    ASSERT_TRUE(figure->isMoving());
    ASSERT_GE(tileNow(), startX + 4) << "the ship is well under way";
    // Each counted step of the flight redraws the date and the fuel line.
    map->runner().serve(MapAction::ofType(maptype::kDateRefresh));
    EXPECT_EQ(distanceShown(), startX + 12 - tileNow()) << text(bar->getRangeLabel());

    // The travel button again breaks the course off: a stop costs fuel and
    // a turn, and the bar says so at once.
    const int turn = map->getGameData()->getTurn();
    const int fuel = ship->getFuel();
    clickNode(hud->getTravelButton());
    ASSERT_FALSE(figure->isMoving());
    EXPECT_EQ(ship->getFuel(), fuel - 5);
    EXPECT_EQ(map->getGameData()->getTurn(), turn + 1);
    EXPECT_NE(text(bar->getRangeLabel()).find("/ " + std::to_string(fuel - 5) + " Fuel /"), std::string::npos)
        << text(bar->getRangeLabel());
    EXPECT_EQ(distanceShown(), startX + 12 - figure->getTileX());
    EXPECT_EQ(text(hud->getDateLabel()), std::string("Date: ") + formatGameDate(turn + 1));
}

TEST_F(RegionMapHudTest, BarModesThreeAndFourBuildWhatTheyShould)
{
    Bar* preamble = Bar::create();
    preamble->setDelegate(map);
    preamble->setHudMode(3);
    scene->addChild(preamble);
    preamble->buildWarnings(300);
    EXPECT_EQ(preamble->getFuelBar(), nullptr) << "mode 3 builds nothing";
    preamble->buildStatusLine();
    EXPECT_TRUE(preamble->isFuelDirty()) << "mode 3 clears no flag";

    Bar* craftScreen = Bar::create();
    craftScreen->setDelegate(map);
    craftScreen->setHudMode(4);
    scene->addChild(craftScreen);
    craftScreen->buildWarnings(300);
    EXPECT_NE(craftScreen->getFuelBar(), nullptr);
    EXPECT_NE(craftScreen->getHullBar(), nullptr);
    EXPECT_EQ(craftScreen->getWarning(Bar::kHyper), nullptr) << "no warning row in mode 4";
    EXPECT_POINT_EQ(craftScreen->getFuelBar()->getPosition(), sg::SGPoint(311.0f, 15.0f));
}

TEST_F(RegionMapHudTest, QuadrantRumourBecomesAnEventAndTheSceneMakesItsHud)
{
    KVHudEventList* list = hud->getEventList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isHostRegionMap());
    KVERumorQuadrantModel* rumor = KVERumorQuadrantModel::create();
    rumor->setRumorType(2);
    rumor->setTurnStarted(150);
    hud->addQuadrantRumorEvent(rumor);
    ASSERT_EQ(list->getIncomingEvents()->count(), 1u);
    auto* entry = static_cast<KVEShipsLogModel*>(list->getIncomingEvents()->objectAtIndex(0));
    EXPECT_EQ(entry->getLogEntry().rfind("Quadrant-wide Rumor: ", 0), 0u);
    EXPECT_EQ(entry->getSubjectKind(), 3);
    EXPECT_EQ(entry->getSubjectValue(), 2);

    sg::SGScene* made = KVRegionMapScene::createScene(databases().save.get(), databases().data.get(), &turns, false);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->getChildrenCount(), 2u);
    auto* madeMap = dynamic_cast<KVRegionMapScene*>(made->getChildren()->objectAtIndex(0));
    ASSERT_NE(madeMap, nullptr);
    EXPECT_EQ(madeMap->getMapHud(), made->getChildren()->objectAtIndex(1));
    EXPECT_FALSE(madeMap->getMapHud()->getContainer()->isVisible()) << "hidden behind the curtain at first";
}

}  // namespace

namespace {

// A window narrower than the bar's layout: the sizes it would ask for come
// out negative and are held at 0.
class NarrowWindowHudTest : public RegionMapHudTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(800.0f, 600.0f); }
};

TEST_F(NarrowWindowHudTest, NoNegativeSizesOnANarrowWindow)
{
    setFuel(60, 120, 30, 5);
    ASSERT_NE(bar->getFuelBar(), nullptr);
    EXPECT_GE(bar->getFuelBar()->getContentSize().width, 0.0f);
    EXPECT_POINT_EQ(bar->getJumpMarker()->getPosition(), sg::SGPoint(549.0f, 24.0f))
        << "a bar of no width puts the marker at its start";
    std::vector<sg::SGNode*> nodes{bar->getContainer()};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (sg::SGArray* children = nodes[i]->getChildren()) {
            for (unsigned int k = 0; k < children->count(); ++k) {
                nodes.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(k)));
            }
        }
        EXPECT_GE(nodes[i]->getContentSize().width, 0.0f);
        EXPECT_GE(nodes[i]->getContentSize().height, 0.0f);
    }
}

// A bar built for the craft screens keeps the width it was built with
// when the status line redraws it.
TEST_F(RegionMapHudTest, ModeFourRefreshKeepsTheBuiltFuelBarWidth)
{
    Bar* craftScreen = Bar::create();
    craftScreen->setDelegate(map);
    craftScreen->setHudMode(4);
    scene->addChild(craftScreen);
    craftScreen->buildWarnings(300);
    figure->getShip()->setFuelMax(120);
    figure->getShipSummary()->setJumpCost(60);
    craftScreen->setFuelDirty(true);
    craftScreen->buildStatusLine();
    EXPECT_FLOAT_EQ(craftScreen->getJumpMarker()->getPosition().x, 311.0f + 360.0f) << "half of 721";
}

}  // namespace

namespace {

class ConsultHudTest : public RegionMapHudTest {
protected:
    bool entered() const override { return true; }
    void SetUp() override
    {
        KVHudBarkBox::setMaker([this](int kind, KVRegionMap*) -> sg::SGNode* {
            madeKind = kind;
            box = hudtest::RecordingBarkBox::create();
            box->opensOnAdvice = true;
            return box;
        });
        RegionMapHudTest::SetUp();
    }
    void TearDown() override
    {
        KVHudBarkBox::setMaker(nullptr);
        RegionMapHudTest::TearDown();
    }

    // The job kind is the member's character type.
    KVEGameCharacterModel* addOfficer(int id, int crewType, int jobKind)
    {
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setGameCharacterId(id);
        member->setCrewTypeId(crewType);
        KVECharacterTypeModel* kind = KVECharacterTypeModel::create();
        kind->setId(jobKind);
        member->setCharacterType(kind);
        figure->getCrew()->setObject(member, id);
        return member;
    }

    hudtest::RecordingBarkBox* box = nullptr;
    int madeKind = 0;
};

// Consult asks the box for the region map's advice; the map counts as
// covered while the box is open, and not when the advice ended at once.
TEST_F(ConsultHudTest, ConsultOpensTheRegionMapsAdvice)
{
    ASSERT_EQ(hud->getBarkBox(), box);
    EXPECT_EQ(madeKind, 1);
    EXPECT_EQ(box->getParent(), hud);

    const auto consult = sgtest::itemWithIcon("ui_hud_permabtn_consult_normal.png");
    ASSERT_TRUE(pressMatching(hud, "Consult", consult));
    EXPECT_EQ(box->contexts, std::vector<int>{1});
    EXPECT_EQ(hud->getOverlayKind(), KVRegionMapHud::kConsult);
    EXPECT_TRUE(hud->isOverlayOpen());
    EXPECT_TRUE(hud->isOverlayShift());

    hud->overlayDidClose();
    box->opensOnAdvice = false;
    ASSERT_TRUE(pressMatching(hud, "Consult", consult));
    EXPECT_EQ(box->contexts, (std::vector<int>{1, 1}));
    EXPECT_EQ(hud->getOverlayKind(), KVRegionMapHud::kNoOverlay);
    EXPECT_FALSE(hud->isOverlayOpen());
}

TEST_F(ConsultHudTest, BarksComeFromAnOfficerWhoIsNotOfJobKindSeven)
{
    if (figure->getCrew() == nullptr) {
        figure->setCrew(sg::SGDictionary::create());
    }
    figure->getCrew()->removeAllObjects();
    addOfficer(50, 3, 2);   // ordinary crew
    addOfficer(51, 2, 7);   // an officer of job kind 7
    hud->barkFromRandomCrew("Navigation aborted.");
    ASSERT_EQ(box->barks.size(), 1u);
    EXPECT_EQ(box->speakers[0], nullptr) << "nobody qualifies: no speaker";
    KVEGameCharacterModel* pilot = addOfficer(52, 2, 3);
    for (int i = 0; i < 5; ++i) {
        hud->barkFromRandomCrew("Navigation aborted.");
        EXPECT_EQ(box->speakers.back(), pilot);
    }
    hud->barkQuadrantTalk();
    EXPECT_EQ(box->speakers.back(), pilot);
}

// The speaker is the ship's weighted officer roll: ten for each qualifying
// officer in the crew's order, one draw below their sum, so the draw's
// remainder by 30 picks the first, second or third by tens. The seeds are
// ones whose first draw would name another officer by its remainder by 3.
// The map barks when a course is aborted; no control of the HUD does it.
TEST_F(ConsultHudTest, TheBarkingOfficerIsTheShipsWeightedRoll)
{
    if (figure->getCrew() == nullptr) {
        figure->setCrew(sg::SGDictionary::create());
    }
    figure->getCrew()->removeAllObjects();
    const std::vector<KVEGameCharacterModel*> officers = {addOfficer(60, 2, 3), addOfficer(61, 2, 4),
                                                          addOfficer(62, 2, 5)};
    addOfficer(63, 2, 7);
    addOfficer(64, 3, 2);
    int differing = 0;
    for (uint32_t seed = 20000; differing < 3; ++seed) {
        setRandomState(seed);
        const uint32_t value = nextRandomValue();
        const uint32_t after = getRandomState();
        if ((value % 30) / 10 == value % 3) {
            continue;
        }
        ++differing;
        SCOPED_TRACE(seed);
        setRandomState(seed);
        hud->barkFromRandomCrew("Navigation aborted.");
        EXPECT_EQ(box->speakers.back(), officers[(value % 30) / 10]);
        EXPECT_EQ(getRandomState(), after) << "one draw";
    }
}

}  // namespace

namespace {

// The pointer resting on Travel to Waypoint shows its hover, whose text
// reads as whole sentences.
TEST_F(RegionMapHudTest, TheTravelButtonsHoverEndsItsSentence)
{
    hud->showHud();  // as the map shows it once entered
    tick(1.1f);
    restOnNode(hud->getTravelButton());
    tick(1.0f);
    sg::SGNode* hover = hud->getTravelButton()->getHoverNode();
    ASSERT_NE(hover, nullptr);
    ASSERT_TRUE(hover->isVisible());
    const std::string text = sgtest::shownText(hover);
    EXPECT_NE(text.find("Travel to Waypoint "), std::string::npos) << text;
    EXPECT_NE(text.find("Fire up the engines for interstellar travel. Be sure to have enough fuel. "), std::string::npos)
        << text;
    moveOn();
}

// The map as the game makes it, entered: its HUD shown and pressed.
class EnteredMapHudTest : public RegionMapHudTest {
protected:
    bool entered() const override { return true; }
};

// The warning strip opens the alert list under it; pressed again, it closes
// the list.
TEST_F(EnteredMapHudTest, FurniturePlacesAndTheAlertListToggle)
{
    EXPECT_POINT_EQ(hud->getTravelButton()->getParent()->getPosition(), sg::SGPoint(640.0f, 59.0f));
    EXPECT_EQ(hud->getTravelButton()->getParent()->getParent(), bar->getContainer())
        << "the travel button moves and hides with the bar";
    EXPECT_POINT_EQ(hud->getTrioButton(0)->getParent()->getPosition(), sg::SGPoint(1152.0f, 42.0f));
    EXPECT_EQ(hud->getLandButton(), hud->getTrioButton(2));
    EXPECT_POINT_EQ(bar->getHexButton(0)->getParent()->getPosition(), sg::SGPoint(382.0f, 42.0f));
    EXPECT_POINT_EQ(bar->getHexButton(7)->getParent()->getPosition(), sg::SGPoint(892.0f, 42.0f));
    EXPECT_POINT_EQ(bar->getRangeLabel()->getPosition(), sg::SGPoint(640.0f, 1.0f));
    // The names hang from the foot of the corner strips, 36 below the top.
    EXPECT_POINT_EQ(bar->getCaptainNameLabel()->getPosition(), sg::SGPoint(6.0f, 684.0f));
    EXPECT_POINT_EQ(bar->getShipNameLabel()->getPosition(), sg::SGPoint(1274.0f, 684.0f));

    ASSERT_NE(bar->getAlertHover(), nullptr);
    EXPECT_FALSE(bar->getAlertBlocker()->isVisible());
    // The strip's middle is under its warnings: a player presses it where
    // the hyperwarp warning, always shown, stands on it.
    sg::SGSprite* warning = bar->getWarning(Bar::kHyper);
    ASSERT_TRUE(pressDrawn(warning, "the warning strip"));
    EXPECT_TRUE(bar->getAlertHover()->isShown());
    EXPECT_TRUE(bar->getAlertBlocker()->isVisible());
    ASSERT_TRUE(pressDrawn(warning, "the warning strip"));
    EXPECT_FALSE(bar->getAlertHover()->isShown());
    EXPECT_FALSE(bar->getAlertBlocker()->isVisible());
}

}  // namespace

namespace {

// While the ship is in space the landing-zone button does nothing: the
// player sees it off, in its own off face, not the face it acts in.
TEST_F(RegionMapHudTest, TheLandingZoneButtonLooksOffWhileItIsOff)
{
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    sg::SGMenuItemSprite* land = hud->getLandButton();
    ASSERT_NE(land, nullptr);
    hud->setLandButtonEnabled(false);
    auto* off = static_cast<sg::SGSprite*>(land->getDisabledImage());
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(land->getNormalImage()->isVisible());
    EXPECT_TRUE(off->isFrameDisplayed(frames->spriteFrameByName("btn_main_land_disabled.png")))
        << "the button drawn off wears the face it acts in";

    hud->setLandButtonEnabled(true);
    auto* on = static_cast<sg::SGSprite*>(land->getNormalImage());
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_TRUE(on->isFrameDisplayed(frames->spriteFrameByName("btn_main_land_normal.png")));
}

TEST_F(RegionMapHudTest, WhatTheMapAsksOfItsHud)
{
    hud->setLandButtonEnabled(false);
    EXPECT_FALSE(hud->getLandButton()->isEnabled());
    hud->setLandButtonEnabled(true);
    EXPECT_TRUE(hud->getLandButton()->isEnabled());

    figure->getShip()->setDisplayName("Heron");
    hud->refreshStatusLine();
    EXPECT_EQ(text(bar->getShipNameLabel()), "Heron");
    EXPECT_FALSE(bar->isShipNameDirty());
    // A name stands in its corner as it is, however long.
    const std::string longName = "Indomitable Wanderer of the Farthest Korth Expanse";
    figure->getShip()->setDisplayName(longName);
    hud->refreshStatusLine();
    EXPECT_EQ(text(bar->getShipNameLabel()), longName);
    EXPECT_FLOAT_EQ(bar->getShipNameLabel()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(bar->getShipNameLabel()->getScaleY(), 1.0f);

    hud->setOverlayOpen(true);
    hud->setOverlayKind(KVRegionMapHud::kMissions);
    hud->overlayDidClose();
    EXPECT_FALSE(hud->isOverlayOpen());
    EXPECT_EQ(hud->getOverlayKind(), KVRegionMapHud::kNoOverlay);
    EXPECT_TRUE(hud->getContainer()->isVisible());

    KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(200, 7, "Arrived", "");
    map->addLogEntry(entry, true);
    ASSERT_EQ(hud->getEventList()->getEventRows()->count(), 1u);
    hud->resetEventList();
    EXPECT_EQ(hud->getEventList()->getEventRows()->count(), 0u);
    hud->setEventListVisible(false);
    EXPECT_FALSE(hud->getEventList()->isVisible());
}

}  // namespace
