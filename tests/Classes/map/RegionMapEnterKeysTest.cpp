#include <gtest/gtest.h>

#include "rules/KVRandom.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "db/coredb/KV2CoreDb.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapHud.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVEOptionModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "particles/SGParticleSystemQuad.h"
#include "services/KVOrbitScreens.h"
#include "skeleton/SkeletonAnimation.h"
#include "state/KVMapShipSprite.h"
#include "support/SGOwnRows.h"

namespace {

using maptest::RegionMapSaveTest;

class RegionMapEnterTest : public RegionMapSaveTest {
protected:
    void dueBlocks(std::vector<int> ids)
    {
        for (int id : ids) {
            exec("INSERT INTO GameBlock (regionId, blockId, turn) VALUES (1, " + std::to_string(id) + ", 30);");
        }
    }
    // The region's stories queued to play, each kept due in the save.
    std::vector<int> queuedStories(KVRegionMapScene* map)
    {
        std::vector<int> blocks;
        for (KVMapActionQueue copy = map->runner().queue(); !copy.empty();) {
            const MapAction a = copy.pop();
            if (a.type == maptype::kStoryEvent) {
                blocks.push_back(a.secondId);
                EXPECT_EQ(sql("SELECT blockId FROM GameBlockDue WHERE mapStory = 1 AND queued = 1 AND _id = " +
                              std::to_string(a.thirdId) + ";"),
                          a.secondId)
                    << "the story is kept due as tested";
            }
            EXPECT_NE(a.type, maptype::kDueBlock) << "a region's story plays by its own story event";
        }
        return blocks;
    }
};

TEST_F(RegionMapEnterTest, TurnThirtyFiveTriesEveryDueBlockOtherTurnsTheFirstThatPasses)
{
    struct Case {
        int turn;
        std::vector<int> passing;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {35, {701, 702, 703}, {701, 702, 703}},
        {36, {701, 702, 703}, {701}},
        {36, {702, 703}, {702}},
        {35, {703}, {703}},
        {200, {}, {}},
    };
    dueBlocks({701, 702, 703});
    for (const Case& c : cases) {
        // Each map is a new start: nothing kept due from the one before.
        exec("DELETE FROM GameBlockDue;");
        setTurn(c.turn);
        turns.passingBlocks = c.passing;
        KVRegionMapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        std::vector<int> got = queuedStories(map);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected) << "turn " << c.turn;
        map->removeFromParentAndCleanup(true);
    }
}

TEST_F(RegionMapEnterTest, FirstTurnWithoutABlockConsultsTheOfficersOnce)
{
    struct Case {
        int turn;
        bool consulted;
        bool blockPasses;
        int consults;
    };
    const std::vector<Case> cases = {
        {35, false, false, 1},
        {35, true, false, 0},
        {35, false, true, 0},
        {36, false, false, 0},
    };
    dueBlocks({701});
    for (const Case& c : cases) {
        setTurn(c.turn);
        exec("DELETE FROM GameState WHERE stateType = 3001;");
        exec("DELETE FROM GameBlockDue;");
        if (c.consulted) {
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (3001, 1);");
        }
        turns.passingBlocks = c.blockPasses ? std::vector<int>{701} : std::vector<int>{};
        hud.calls.clear();
        KVRegionMapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(hud.count("consult"), c.consults) << "turn " << c.turn << " consulted " << c.consulted;
        map->removeFromParentAndCleanup(true);
    }
}

// A region's story is tested once, in the step that keeps it due: a game
// made again before it plays, or the map entered again, tests none of its
// codes again (some of which write) and queues its story event once.
TEST_F(RegionMapEnterTest, ARegionStoryIsTestedOnceAndKeptDueUntilItPlays)
{
    dueBlocks({701});
    setTurn(36);
    turns.passingBlocks = {701};
    KVRegionMapScene* first = openMap();
    ASSERT_NE(first, nullptr);
    // (The region's own story, which does not hold here, is asked at every
    // start.)
    const auto tests701 = [&] { return std::count(turns.tested.begin(), turns.tested.end(), 701); };
    EXPECT_EQ(tests701(), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue WHERE blockId = 701 AND queued = 1;"), 1)
        << "the tested story is kept due in the save";
    EXPECT_EQ(queuedStories(first), std::vector<int>{701});
    first->removeFromParentAndCleanup(true);

    // Made again from the save before the story played.
    turns.tested.clear();
    KVRegionMapScene* again = openMap();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(tests701(), 0) << "its codes are not tested again";
    EXPECT_EQ(queuedStories(again), std::vector<int>{701}) << "it is queued again, as kept";

    // Entered again (a screen over the map closed) before it played.
    again->onExitTransitionDidStart();
    again->onEnterTransitionDidFinish();
    EXPECT_EQ(tests701(), 0);
    EXPECT_EQ(queuedStories(again), std::vector<int>{701}) << "queued once";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue WHERE blockId = 701;"), 1);
    again->removeFromParentAndCleanup(true);

    // Once it has played (its row gone), a later entry asks it afresh.
    exec("DELETE FROM GameBlockDue;");
    turns.tested.clear();
    KVRegionMapScene* later = openMap();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(tests701(), 1);
    later->removeFromParentAndCleanup(true);
}

TEST_F(RegionMapEnterTest, ADeadCaptainQueuesTheGameOverInsteadOfTheCombatCheck)
{
    exec("DELETE FROM Character WHERE _id = 1;");
    exec("INSERT INTO Character (_id, characterId, health, level, status) VALUES (1, 1, 50, 1, 0);");
    exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, displayName) VALUES (1, " +
         std::to_string(ship) + ", 1, 'Captain');");
    KVRegionMapScene* alive = openMap();
    ASSERT_NE(alive, nullptr);
    ASSERT_NE(alive->getShipFigure()->getCaptain(), nullptr);
    alive->removeFromParentAndCleanup(true);
    exec("UPDATE Character SET status = 5 WHERE _id = 1;");
    turns.served.clear();
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.0f);
    const std::vector<int> types = servedTypes();
    EXPECT_NE(std::find(types.begin(), types.end(), maptype::kGameOver), types.end());
    EXPECT_EQ(std::find(types.begin(), types.end(), maptype::kPendingCombat), types.end());
}

TEST_F(RegionMapEnterTest, ReturningRebuildsTheMarksAndRestartsTheQueue)
{
    const int zone = addZone(1, 1, 3, 4, 10, 3);
    exec("INSERT INTO RumorQuadrant (regionId, rumorType, characterKnows) VALUES (1, 4, 0);");
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->quadrantRumorFlag);
    EXPECT_EQ(sql("SELECT characterKnows FROM RumorQuadrant;"), 1) << "the region's rumour becomes known";
    EXPECT_EQ(hud.count("rumor"), 1) << "the rumour is one row of the event list";
    tick(1.0f);
    const size_t servedBefore = turns.served.size();
    EXPECT_EQ(countFrame(map, "mapmark_rumor.png"), 0);

    // Another screen covers the map: the queue holds.
    map->onExitTransitionDidStart();
    map->pushMapAction(MapAction::ofType(maptype::kShipStatus));
    tick(1.0f);
    EXPECT_EQ(turns.served.size(), servedBefore);
    EXPECT_FALSE(map->isKeyboardEnabled());

    // A rumour became known meanwhile; the map comes back.
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, characterKnows) VALUES (" + std::to_string(zone) + ", 3, 1);");
    map->onEnter();
    EXPECT_EQ(countFrame(map, "mapmark_rumor.png"), 1);
    EXPECT_EQ(hud.count("rumor"), 2) << "each entry shows the known rumour once more, not twice";
    map->onEnterTransitionDidFinish();
    EXPECT_TRUE(map->isKeyboardEnabled());
    tick(1.0f);
    const std::vector<int> types = servedTypes();
    EXPECT_NE(std::find(types.begin() + static_cast<long>(servedBefore), types.end(), maptype::kShipStatus),
              types.end());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM RumorQuadrant WHERE characterKnows = 1;"), 1);
}

TEST_F(RegionMapEnterTest, ReEnteringKeepsTheLandedZoneButForgetsItsRow)
{
    const int zone = addZone(1, 1, 4);
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->landedZoneId, zone);
    EXPECT_EQ(map->getCurrentFactionId(), 6) << "the quadrant's faction once the zone row is dropped";
    EXPECT_EQ(hud.count("land on"), 1);
}

class RegionMapKeysTest : public RegionMapSaveTest {};

TEST_F(RegionMapKeysTest, ZoomStepsInAndOutWithoutClamping)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        float scale;
        float minimum;
        int state;
        int key;
        float expected;
    };
    const std::vector<Case> cases = {
        {0.5f, 0.2f, 0, 33, 0.6f},   {0.6f, 0.2f, 0, 33, 0.6f},  {0.55f, 0.2f, 0, 33, 0.65f},
        {0.65f, 0.2f, 0, 33, 0.65f}, {0.5f, 0.2f, 2, 33, 0.6f},  {0.5f, 0.2f, 1, 33, 0.5f},
        {0.5f, 0.2f, 0, 34, 0.44f},  {0.28f, 0.25f, 0, 34, 0.22f}, {0.22f, 0.25f, 0, 34, 0.22f},
        {0.25f, 0.25f, 1, 34, 0.25f},
    };
    for (const Case& c : cases) {
        map->setScale(c.scale);
        map->minimumScale = c.minimum;
        map->interruptionState = c.state;
        ASSERT_TRUE(strikeKey(c.key));
        EXPECT_NEAR(map->getScale(), c.expected, 1e-5f) << "key " << c.key << " from " << c.scale;
    }
    map->interruptionState = 0;
    map->setScale(0.4f);
    map->setPosition(sg::SGPoint(100.0f, 50.0f));
    ASSERT_TRUE(strikeKey(33));
    EXPECT_POINT_EQ(map->getPosition(), sg::SGPoint(125.0f, 62.5f)) << "zoomed about the layer's origin";
}

TEST_F(RegionMapKeysTest, TheWheelArrivesThroughTheKeyboardOnceEntered)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->getScale(), 0.5f) << "the map starts half zoomed";
    wheelUp();
    EXPECT_FLOAT_EQ(map->getScale(), 0.6f);
    wheelDown();
    EXPECT_NEAR(map->getScale(), 0.54f, 1e-5f);
    hud.overlayOpen = true;
    wheelDown();
    EXPECT_NEAR(map->getScale(), 0.54f, 1e-5f) << "a list over the map takes the wheel";
}

TEST_F(RegionMapKeysTest, ArrowsPanOnlyWhenIdleAndNoListIsOpen)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.0f);  // the entry's actions are served
    const sg::SGPoint start = map->getPosition();
    ASSERT_TRUE(strikeKey(37));
    tick(0.2f);
    EXPECT_POINT_EQ(map->getPosition(), sg::SGPoint(start.x + 64.0f, start.y));
    ASSERT_TRUE(strikeKey(97));
    tick(0.2f);
    EXPECT_POINT_EQ(map->getPosition(), sg::SGPoint(start.x + 128.0f, start.y + 64.0f));

    map->runner().paused = true;
    map->pushMapAction(MapAction::ofType(maptype::kShipStatus));
    ASSERT_TRUE(strikeKey(39));
    tick(0.2f);
    EXPECT_POINT_EQ(map->getPosition(), sg::SGPoint(start.x + 128.0f, start.y + 64.0f)) << "not while busy";
    ASSERT_TRUE(strikeKey(33));
    EXPECT_FLOAT_EQ(map->getScale(), 0.6f) << "zoom still works";
}

TEST_F(RegionMapKeysTest, BoundKeysActWhenIdleExceptNavigateWhichAlwaysActs)
{
    // The list keys reach the lists' maker; this one records the kinds and
    // makes nothing, which the map refuses with a notice.
    std::vector<int> lists;
    KVOrbitScreens::setListMaker([&lists](int kind, int, KVRegionMap*, KVMapOverlayDelegate*) -> sg::SGNode* {
        lists.push_back(kind);
        return nullptr;
    });
    struct ListMakerReset {
        ~ListMakerReset() { KVOrbitScreens::setListMaker(nullptr); }
    } reset;
    KVRegionMapHud* mapHud = nullptr;
    KVRegionMapScene* map = openHeldMapWithHud(mapHud);
    ASSERT_NE(map, nullptr);
    map->keyBindings = {{70, 6003}, {71, 6006}, {72, 6007}, {73, 6008}, {74, 6011}, {75, 6002},
                        {76, 6004}, {77, 6005}, {78, 6009}, {79, 6010}, {101, 6008}};
    // One key at a time: an action queued leaves the map busy.
    std::vector<int> queued;
    for (int key : {70, 71, 72, 73, 74, 75, 76, 77, 78, 79}) {
        ASSERT_TRUE(strikeKey(key));
        while (!map->runner().queue().empty()) {
            queued.push_back(map->runner().queue().pop().type);
        }
    }
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(queued, (std::vector<int>{maptype::kShipStatus, maptype::kGalacticMap, maptype::kAtlas,
                                        maptype::kFactions, maptype::kCrewManifest}));
    EXPECT_EQ(lists, (std::vector<int>{KVOrbitScreens::kMissionList, KVOrbitScreens::kContactList,
                                       KVOrbitScreens::kRumorList}));
    EXPECT_FALSE(mapHud->isOverlayOpen()) << "a list that was not made lays nothing over the map";
    auto* notice = dynamic_cast<sg::SGLabelBMFont*>(mapHud->getChildByTag(KVLayer::kNoticeTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(std::string(notice->getString()), "The Known Rumors list is not available.");
    EXPECT_EQ(hud.count("cargo"), 1);

    // Busy: the bound lists stay shut; numeric pad 5 still centres.
    lists.clear();
    map->pushMapAction(MapAction::ofType(maptype::kShipStatus));
    ASSERT_TRUE(strikeKey(75));
    EXPECT_TRUE(lists.empty());
    map->setPosition(sg::SGPoint(0.0f, 0.0f));
    map->mapCentred = false;
    ASSERT_TRUE(strikeKey(101));
    EXPECT_TRUE(map->mapCentred) << "numeric pad 5 centres on the ship";
    EXPECT_NE(map->getPosition().x, 0.0f);

    // While a list is open nothing is taken on release.
    hud.overlayOpen = true;
    map->mapCentred = false;
    ASSERT_TRUE(strikeKey(101));
    EXPECT_FALSE(map->mapCentred);
}

TEST_F(RegionMapKeysTest, NumericPadFiveBringsTheShipUnderWayBackToTheMiddle)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.1f);
    const sg::SGPoint middle(map->getContentSize().width * 0.5f, map->getContentSize().height * 0.5f);
    clickAt(map->convertToWorldSpace(map->positionForTileCoord({17, 29})), 1);
    ASSERT_TRUE(map->getShipFigure()->isMoving());
    map->runner().paused = true;  // the steps' hazards wait
    tick(3.0f);
    // Dragged away, the camera no longer follows the ship.
    dragFrom(sg::SGPoint(600.0f, 400.0f), sg::SGPoint(300.0f, 200.0f));
    tick(0.3f);
    sg::SGNode* figure = map->getShipFigure();
    ASSERT_LT(figure->getPosition().x, map->positionForTileCoord({30, 29}).x) << "the ship is under way";
    releaseKey(101);
    const sg::SGPoint shown = figure->getParent()->convertToWorldSpace(figure->getPosition());
    EXPECT_NEAR(shown.x, middle.x, 1.0f) << "the ship where it flies now, not where it set out";
    EXPECT_NEAR(shown.y, middle.y, 1.0f);
    EXPECT_TRUE(map->mapCentred);
}

TEST_F(RegionMapKeysTest, NavigateKeyStartsTravelEvenWithActionsQueued)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.0f);
    exec("UPDATE GameShip SET destTileX = 36, destTileY = 29 WHERE _id = " + std::to_string(ship) + ";");
    map->getShipFigure()->getShip()->setDestTileX(36);
    map->getShipFigure()->getShip()->setDestTileY(29);
    map->runner().paused = true;
    map->pushMapAction(MapAction::ofType(maptype::kShipStatus));
    map->keyBindings = {{78, 6001}};
    ASSERT_TRUE(strikeKey(78));
    EXPECT_TRUE(map->getShipFigure()->isMoving()) << "the course starts";
}

class RegionMapCourseTest : public RegionMapSaveTest {};

TEST_F(RegionMapCourseTest, TheShipFliesItsCourseCountingAStepEveryOneAndAHalfTiles)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.0f);
    map->runner().paused = true;  // the travel steps stay in the queue to be counted
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_EQ(figure->getParent(), map->getTileMap());
    EXPECT_EQ(map->setCourse({35, 29}), 2);
    EXPECT_TRUE(figure->isMoving());
    EXPECT_FALSE(map->getMarkLayer()->isVisible()) << "names hide while the ship flies";
    EXPECT_FALSE(map->getCourseBar()->isVisible()) << "four tiles: too near for a course line";
    EXPECT_EQ(map->travelStepCount, 0);
    // Normal speed: a 0.4 s turn, then 4 tiles at 1.5 tiles a second.
    tick(1.0f);
    EXPECT_EQ(map->travelStepCount, 1);
    EXPECT_GT(figure->getPosition().x, map->positionForTileCoord({31, 29}).x);
    tick(2.3f);
    EXPECT_FALSE(figure->isMoving());
    EXPECT_EQ(map->travelStepCount, 2);
    EXPECT_EQ(map->runner().queue().size(), 2) << "two travel steps, no arrival in empty space";
    EXPECT_TRUE(map->getMarkLayer()->isVisible());
    EXPECT_EQ(figure->getTileX(), 35);
    EXPECT_EQ(sql("SELECT tileX FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 35);
    EXPECT_EQ(sql("SELECT destTileX FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), -1);
}

TEST_F(RegionMapCourseTest, ACourseToAWorldQueuesItsArrivalBehindTheSteps)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.0f);
    map->runner().paused = true;
    const int steps = map->setCourse({41, 42});
    tick(15.0f);
    ASSERT_FALSE(map->getShipFigure()->isMoving());
    ASSERT_EQ(map->runner().queue().size(), steps + 1);
    std::vector<int> types;
    while (!map->runner().queue().empty()) {
        types.push_back(map->runner().queue().pop().type);
    }
    EXPECT_EQ(types.back(), maptype::kArrival);
}

// Space sets the ship off for its waypoint; a waypoint beyond what the fuel
// reaches is flown all the same, and the captain is told so as the course
// starts, in a line at its place in the window however far the map is
// zoomed out.
TEST_F(RegionMapCourseTest, ACourseBeyondTheFuelsRangeIsToldAsItStarts)
{
    const struct {
        int fuel;
        int destX;
        const char* notice;  // "" for none
    } cases[] = {
        {1, 41, "The waypoint lies 10 AU away, beyond the 1 AU our fuel reaches."},
        {0, 37, "The waypoint lies 6 AU away, beyond the 0 AU our fuel reaches."},
        {30, 35, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fuel);
        exec("UPDATE GameShip SET fuel = " + std::to_string(c.fuel) + ", destTileX = " + std::to_string(c.destX) +
             ", destTileY = 29 WHERE _id = " + std::to_string(ship) + ";");
        KVRegionMapHud* mapHud = nullptr;
        KVRegionMapScene* map = openHeldMapWithHud(mapHud);
        ASSERT_NE(map, nullptr);
        map->keyBindings = {{32, 6001}};  // Space, Travel to Waypoint
        ASSERT_FALSE(map->getShipFigure()->isMoving());
        for (int i = 0; i < 4; ++i) {
            pressKey(34);  // Page Down zooms out
            releaseKey(34);
        }
        ASSERT_LT(map->getScale(), 1.0f);
        typeKey(32);
        tick(0.5f);
        EXPECT_TRUE(map->getShipFigure()->isMoving()) << "the ship sets off";
        EXPECT_EQ(map->getChildByTag(KVLayer::kNoticeTag), nullptr) << "nothing is told in the zoomed map";
        auto* notice = dynamic_cast<sg::SGLabelBMFont*>(mapHud->getChildByTag(KVLayer::kNoticeTag));
        EXPECT_EQ(notice != nullptr ? std::string(notice->getString()) : std::string(), c.notice);
        if (notice != nullptr) {
            const sg::SGPoint at = notice->getParent()->convertToWorldSpace(notice->getPosition());
            EXPECT_FLOAT_EQ(at.x, director->getWinSize().width / 2);
            EXPECT_FLOAT_EQ(at.y, 154.0f);
            const sg::SGPoint foot = notice->convertToWorldSpace(sg::SGPoint(0, 0));
            const sg::SGPoint head = notice->convertToWorldSpace(sg::SGPoint(0, notice->getContentSize().height));
            EXPECT_FLOAT_EQ(head.y - foot.y, notice->getContentSize().height) << "at the notice's own size";
        }
        mapHud->removeFromParentAndCleanup(true);
        map->removeFromParentAndCleanup(true);
    }
}

TEST_F(RegionMapCourseTest, AbortStopsTheShipBetweenTilesWithABark)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.0f);
    map->runner().paused = true;
    map->setCourse({41, 29});
    tick(2.4f);  // 0.4 s turn, then 3 tiles
    map->abortNavigation();
    KVMapShipSprite* figure = map->getShipFigure();
    EXPECT_FALSE(figure->isMoving());
    EXPECT_EQ(hud.count("bark Navigation aborted."), 1);
    EXPECT_GE(figure->getTileX(), 33);
    EXPECT_LE(figure->getTileX(), 35);
    const sg::SGPoint stopped = figure->getPosition();
    tick(1.0f);
    EXPECT_POINT_EQ(figure->getPosition(), stopped) << "no move after the abort";
    EXPECT_EQ(sql("SELECT destTileX FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 41)
        << "the destination stays for Travel to Waypoint";
}

class RegionMapOverlayTest : public RegionMapSaveTest {};

TEST_F(RegionMapOverlayTest, ShowPointCentresAndPulsesAHighlightThatRemovesItself)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    map->showPoint(sg::SGPoint(41, 42), 1);
    EXPECT_TRUE(map->mapCentred);
    const sg::SGPoint p = map->positionForTileCoord({41, 42});
    const float s = map->getScale();
    EXPECT_POINT_EQ(map->getPosition(), sg::SGPoint(s * 640.0f - p.x * s, s * 360.0f - p.y * s));
    auto highlights = [&] { return findAllByTag(map->getTileMap(), KVRegionMapScene::kTileHighlightTag).size(); };
    EXPECT_EQ(highlights(), 1u);
    tick(0.5f);
    map->showPoint(sg::SGPoint(41, 42), 0);
    EXPECT_FALSE(map->mapCentred);
    EXPECT_EQ(highlights(), 2u) << "a second pulse beside the first";
    tick(1.1f);
    EXPECT_EQ(highlights(), 1u) << "the first is gone 1.5 s after its call";
    tick(0.5f);
    EXPECT_EQ(highlights(), 0u);
}

TEST_F(RegionMapOverlayTest, OverlayRefreshRebuildsMarksAndClosingShowsTheHud)
{
    const int zone = addZone(1, 1, 3);
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, characterKnows) VALUES (" + std::to_string(zone) + ", 3, 1);");
    hud.calls.clear();
    map->overlayRefresh();
    EXPECT_EQ(countFrame(map, "mapmark_rumor.png"), 1);
    EXPECT_EQ(hud.count("refreshAll"), 1);
    map->overlayDidClose();
    EXPECT_EQ(hud.count("overlayDidClose"), 1);
}

TEST_F(RegionMapOverlayTest, ReturnToTheLandedZoneOnlyWhenIdleOnAWorld)
{
    const int zone = addZone(1, 1, 3);
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.0f);
    map->runner().paused = true;
    map->interruptionState = 2;
    map->returnToLandedZone();
    EXPECT_TRUE(map->runner().queue().empty()) << "not while a hazard is resolved";
    map->interruptionState = 0;
    map->returnToLandedZone();
    ASSERT_EQ(map->runner().queue().size(), 1);
    const MapAction arrival = map->runner().queue().top();
    EXPECT_EQ(arrival.type, maptype::kArrival);
    EXPECT_EQ(arrival.firstId, 1);
    EXPECT_EQ(arrival.secondId, zone);
    map->returnToLandedZone();
    EXPECT_EQ(map->runner().queue().size(), 1) << "not with an action queued";
}

}  // namespace

namespace {

TEST_F(RegionMapKeysTest, StoredOptionsSetTheSpeedTheRightClickAndTheKeys)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    KV2CoreDb& profile = *databases().profile;
    map->applyStoredOptions(&profile);
    EXPECT_FLOAT_EQ(map->runner().queueInterval, 0.2f);
    EXPECT_FALSE(map->rightClickSetsWaypoint);
    EXPECT_EQ(map->keyBindings[32], 6001) << "the default key of Map - Navigate";

    sgtest::ownRows(
        [&] { profile.insertOption(KVEOptionModel::createWithValues(kOptionGroupGame, kOptionMapSpeed, 1)); });
    sgtest::ownRows(
        [&] { profile.insertOption(KVEOptionModel::createWithValues(kOptionGroupGame, kOptionRightClickMode, 1)); });
    sgtest::ownRows([&] { profile.insertOption(KVEOptionModel::createWithValues(kOptionGroupMap, kKeyMissions, 77)); });
    map->applyStoredOptions(&profile);
    EXPECT_FLOAT_EQ(map->runner().queueInterval, 0.05f);
    EXPECT_TRUE(map->rightClickSetsWaypoint);
    EXPECT_TRUE(map->mapSpeedDouble);
    EXPECT_EQ(map->keyBindings[77], kKeyMissions);
    EXPECT_EQ(map->keyBindings.count(88), 0u) << "the old key of the rebound action is free";
}

}  // namespace

namespace {

// The figures lie in their layers of the tile map: the course line and the
// waypoint under the marks' batch (15), the ship over the tile highlight (19).
TEST_F(RegionMapCourseTest, TheFiguresLieInTheirLayersOfTheTileMap)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    sg::SGNode* tileMap = map->getTileMap();
    ASSERT_NE(tileMap, nullptr);
    ASSERT_NE(map->getShipSkeleton(), nullptr);
    sg::SGNode* ship = map->getShipSkeleton();
    while (ship != nullptr && ship->getParent() != tileMap) {
        ship = ship->getParent();
    }
    ASSERT_NE(ship, nullptr) << "the ship hangs on the tile map";
    EXPECT_EQ(ship->getZOrder(), 21);
    ASSERT_NE(map->getWaypointMarker(), nullptr);
    EXPECT_EQ(map->getWaypointMarker()->getParent(), tileMap);
    EXPECT_EQ(map->getWaypointMarker()->getZOrder(), 13);
    EXPECT_EQ(map->getWaypointMarker()->getTag(), 8783);
    ASSERT_NE(map->getCourseBar(), nullptr);
    EXPECT_EQ(map->getCourseBar()->getParent(), tileMap);
    EXPECT_EQ(map->getCourseBar()->getZOrder(), 13);
    EXPECT_EQ(map->getCourseBar()->getTag(), 3651);
    EXPECT_EQ(map->getCourseBar()->getOpacity(), 96);
    EXPECT_FLOAT_EQ(map->getCourseBar()->getScaleY(), 0.6f);
    EXPECT_EQ(map->getMovementMarker()->getZOrder(), -1);
    EXPECT_EQ(map->getMovementMarker()->getTag(), 999);
}

TEST_F(RegionMapCourseTest, TheWaypointMarkerFollowsTheStoredDestination)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getWaypointMarker(), nullptr);
    ASSERT_NE(map->getShipSkeleton(), nullptr);
    EXPECT_EQ(map->getMovementMarker()->getParent(), map->getShipSkeleton());
    EXPECT_FALSE(map->getWaypointMarker()->isVisible()) << "no destination yet";
    tick(1.0f);
    map->rightClickSetsWaypoint = true;
    map->tapTile({34, 29}, true, 0, 0);
    EXPECT_TRUE(map->getWaypointMarker()->isVisible());
    EXPECT_POINT_EQ(map->getWaypointMarker()->getPosition(), map->positionForTileCoord({34, 29}));
    EXPECT_FALSE(map->getCourseBar()->isVisible()) << "three tiles: too near for a course line";
    // The travel steps roll the hazard table: a fixed draw keeps them quiet.
    setRandomState(7);
    map->travelToWaypoint(true);
    tick(4.0f);
    EXPECT_FALSE(map->getShipFigure()->isMoving());
    EXPECT_FALSE(map->getWaypointMarker()->isVisible()) << "the destination was reached";
    EXPECT_FALSE(map->getCourseBar()->isVisible());
}

// A route step whose world has no tile in this region leaves the marker
// where it stood when the ship arrives; only without any step does it go.
TEST_F(RegionMapCourseTest, ARouteStepWithoutATileLeavesTheMarkerWhereItIs)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.0f);
    map->rightClickSetsWaypoint = true;
    map->tapTile({34, 29}, true, 0, 0);
    ASSERT_TRUE(map->getWaypointMarker()->isVisible());
    exec("INSERT INTO GamePathStep (quadrantId, worldId) VALUES (0, 9999);");
    setRandomState(7);
    map->travelToWaypoint(true);
    tick(4.0f);
    ASSERT_FALSE(map->getShipFigure()->isMoving());
    EXPECT_TRUE(map->getWaypointMarker()->isVisible()) << "the route goes on; its step has no tile here";
    EXPECT_POINT_EQ(map->getWaypointMarker()->getPosition(), map->positionForTileCoord({34, 29}));
}

}  // namespace

namespace {

TEST_F(RegionMapCourseTest, EnteringAnotherQuadrantBuildsItsRegionAndPlacesTheShip)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(1.0f);
    const int other = sql("SELECT _id FROM map.MapQuadrant WHERE _id <> " + std::to_string(quadrantId) +
                          " ORDER BY _id LIMIT 1;");
    ASSERT_NE(other, -1);
    exec("UPDATE map.MapQuadrant SET regionId = 2 WHERE _id = " + std::to_string(other) + ";");
    exec("UPDATE GameData SET regionId = " + std::to_string(other) + ";");
    map->getGameData()->setRegionId(other);
    map->getShipFigure()->getShip()->setTileX(10);
    map->getShipFigure()->getShip()->setTileY(12);
    map->quadrantArrivalFlag = true;
    hud.calls.clear();
    map->enterCurrentQuadrant();
    EXPECT_EQ(map->getRegion()->getId(), 2);
    EXPECT_EQ(map->getShipFigure()->getParent(), map->getTileMap());
    EXPECT_EQ(map->getShipFigure()->getTileX(), 10);
    EXPECT_FLOAT_EQ(map->getScale(), 0.5f);
    EXPECT_EQ(hud.count("refreshAll"), 1);
    EXPECT_EQ(findAllByTag(map, KVRegionMapScene::kTileMapTag).size(), 1u) << "the old map is gone";
    tick(0.5f);
}

// The engine flames are the map's particles: a third of their size, hung
// from their top-left corner behind the carrier, and gone by themselves when
// they have burnt out.
TEST_F(RegionMapCourseTest, TheEngineFlamesRemoveThemselvesWhenTheyFinish)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tick(3.0f);
    auto* carrier =
        dynamic_cast<spine::SkeletonAnimation*>(map->getShipFigure()->getChildByTag(KVRegionMapScene::kShipSkeletonTag));
    ASSERT_NE(carrier, nullptr);
    auto* flame = dynamic_cast<sg::SGParticleSystemQuad*>(carrier->getChildByTag(9000));
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->isAutoRemoveOnFinish());
    EXPECT_FLOAT_EQ(flame->getScale(), 0.3f);
    EXPECT_POINT_EQ(flame->getAnchorPoint(), sg::SGPoint(0, 1));
    EXPECT_EQ(flame->getZOrder(), -1);
}

TEST_F(RegionMapCourseTest, AnArrivalKeepsTheCarrierAsItsSetUpLeftItWithOneSetOfFlames)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // The set-up animation has played out and put the flames on.
    tick(3.0f);
    auto* carrier =
        dynamic_cast<spine::SkeletonAnimation*>(map->getShipFigure()->getChildByTag(KVRegionMapScene::kShipSkeletonTag));
    ASSERT_NE(carrier, nullptr);
    const size_t flames = findAllByTag(carrier, 9000).size() + findAllByTag(carrier, 9001).size();
    ASSERT_GE(flames, 1u);
    for (int arrival = 0; arrival < 2; ++arrival) {
        SCOPED_TRACE(arrival);
        map->quadrantArrivalFlag = true;
        map->enterCurrentQuadrant();
        EXPECT_EQ(map->getShipFigure()->getChildByTag(KVRegionMapScene::kShipSkeletonTag), carrier)
            << "the carrier is not loaded again";
        spine::TrackEntry* track = carrier->getCurrent(0);
        EXPECT_TRUE(track == nullptr || track->time > 0.0f) << "nor is its set-up played again";
        EXPECT_EQ(findAllByTag(carrier, 9000).size() + findAllByTag(carrier, 9001).size(), flames);
        EXPECT_EQ(findAllByTag(carrier, 999).size(), 1u) << "one movement ring";
        tick(3.0f);
        EXPECT_EQ(findAllByTag(carrier, 9000).size() + findAllByTag(carrier, 9001).size(), flames);
    }
}

}  // namespace
