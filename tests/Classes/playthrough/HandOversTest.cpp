// What a screen hands over to the screen it opens, played as a player plays
// it with the program's own makers: a landing from the orbit arrives anew in
// the zone, an expedition's Mission Success carries its step on, and a
// hyperwarp jump has arrived before its screen is left.

#include <gtest/gtest.h>

#include <string>

#include "Classes/playthrough/RunningGameFixture.h"
#include "Classes/zone/ZoneHubPresses.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "input/SGTouchDispatcher.h"
#include "cards/KVZoneBaseRoller.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVGateJump.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "missionrun/KVZoneMissionRun.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "orbit/KVWorldOrbit.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusCaptainsLog.h"
#include "status/KVStatusMain.h"
#include "ui/KVLayer.h"
#include "zone/KVZone.h"
#include "zone/explore/KVZoneExplore.h"

namespace {

using playthrough::RunningGameTest;

constexpr int kDockPatchTalent = 401;
constexpr int kGravitySickness = 28;
constexpr int kLandingTraitAction = 15;

class HandOversTest : public RunningGameTest {
protected:
    int shipDamage()
    {
        return sql("SELECT IFNULL(SUM(componentDamage), 0) FROM ShipDeckCompartment WHERE gameShipId = " +
                   std::to_string(ship) + ";");
    }
    // Every compartment of the ship at the damage, in the save and aboard.
    void damageHull(int damage)
    {
        exec("UPDATE ShipDeckCompartment SET componentDamage = " + std::to_string(damage) +
             " WHERE gameShipId = " + std::to_string(ship) + ";");
        sg::SGArray* parts = map != nullptr ? map->getShipFigure()->getCompartments() : nullptr;
        for (unsigned i = 0; parts != nullptr && i < parts->count(); ++i) {
            static_cast<KVEShipDeckCompartmentModel*>(parts->objectAtIndex(i))->setComponentDamage(damage);
        }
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
    bool inputOn() { return director->getTouchDispatcher()->isDispatchEvents(); }
    int health(int member) { return sql("SELECT health FROM Character WHERE _id = " + std::to_string(member) + ";"); }
    int talentUsedTurn()
    {
        return sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = " + std::to_string(kDockPatchTalent) +
                   ";");
    }
    // The only item of a menu of the card screen, pressed where it is drawn.
    ::testing::AssertionResult pressMenu(sg::SGMenu* menu, const std::string& what)
    {
        if (menu == nullptr || menu->getChildrenCount() == 0) {
            return ::testing::AssertionFailure() << what << " has no button";
        }
        return pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)), what);
    }
    // An accepted mission whose one step is a surface expedition in the
    // wilderness, with Mission Success the drawn card almost surely.
    void addExpeditionStep()
    {
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
             "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
             "requiresPrisoner, requiresPackage) VALUES (501, 3, 180, 1400, " + std::to_string(town) +
             ", 120, 1, 0, 'Survey the Barrens', 'Walk the wastes for the Governor.', 0, 0, 0, 0, 0);");
        exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, "
             "forFactionId, againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, "
             "characterKnows, stepTitle, stepDesc) VALUES ((SELECT MAX(_id) FROM GameMission), 0, 501, 0, 3, 4, 17, "
             "2600, " + std::to_string(wilds) + ", 0, 100, -1, 2, 'Survey the surface', '');");
        step = sql("SELECT MAX(_id) FROM GameMissionStep;");
        mission = sql("SELECT MAX(_id) FROM GameMission;");
    }
    // The hub's button of the step, pressed where it is drawn.
    ::testing::AssertionResult pressStepButton(KVZone* hub)
    {
        return pressMatching(hub, "the hub's step button", zonetest::stepCard(step));
    }
    // The expedition's one card drawn, and the screen back at the player's hand.
    ::testing::AssertionResult drawCard(KVZoneExplore* expedition)
    {
        tick(0.5f);
        ::testing::AssertionResult pressed = pressMenu(expedition->getDrawCardMenu(), "Draw Card");
        for (int i = 0; pressed && i < 60 && !inputOn(); ++i) {
            tick(0.1f);
        }
        return pressed;
    }
    // The step's screen, shown in place of any expedition, carries the
    // surveyed step out: it is paid, and its mission, which had no other
    // step, is over.
    void expectStepCarriedOut(int moneyBefore)
    {
        auto* run = shown<KVZoneMissionRun>();
        ASSERT_NE(run, nullptr) << "the step's screen opens";
        EXPECT_EQ(findNode(director->getRunningScene(), [](sg::SGNode* node) {
                      return dynamic_cast<KVZoneExplore*>(node) != nullptr;
                  }),
                  nullptr)
            << "no expedition is shown";
        tick(2.0f);
        EXPECT_TRUE(showsText(run, "We have successfully completed our task of exploring the surface of this world."));
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(step) + ";"), 0)
            << "the step is done";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(mission) + ";"), 0)
            << "its mission is over";
        EXPECT_GT(sql("SELECT money FROM GameData;"), moneyBefore) << "the step is paid";
    }
    int step = 0;
    int mission = 0;
    // Whether a label below the node reads the text.
    static bool showsText(sg::SGNode* root, const std::string& text)
    {
        return findNode(root, [&text](sg::SGNode* node) {
                   auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
                   return label != nullptr && label->isVisible() && label->getString() != nullptr &&
                          text == label->getString();
               }) != nullptr;
    }
};

// The ship lands from the orbit in a town it was not landed in: the hub sees
// a new arrival, so the crew's arrival traits act and a landing talent mends
// the hull. Back in orbit, Return to Landing Zone takes the ship down to the
// same zone again: nothing new, no trait and no talent.
TEST_F(HandOversTest, ALandingFromTheOrbitIsANewArrivalAndAReturnIsNot)
{
    setTurn(400);
    // A hand who takes ill from a world's gravity on every landing, and a
    // mechanic who patches the hull while the port works.
    exec("UPDATE data.Trait SET actionType = " + std::to_string(kLandingTraitAction) +
         " WHERE _id = " + std::to_string(kGravitySickness) + ";");
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (3, " +
         std::to_string(kGravitySickness) + ", 1);");
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (4, " +
         std::to_string(kDockPatchTalent) + ", 1, 0);");
    damageHull(40);
    // A world the crew lands on without fail.
    exec("UPDATE map.MapPlanet SET danger = 0, atmosphere = 0, size = 1 WHERE _id = 9001;");
    ASSERT_NE(openGame(), nullptr);
    ASSERT_EQ(map->getLandedZoneId(), 0);
    arriveAtWorld();
    auto* orbit = shown<KVWorldOrbit>();
    ASSERT_NE(orbit, nullptr);
    tick(0.3f);

    const int healthBefore = health(3);
    const int damageBefore = shipDamage();
    pressLand(town);
    ASSERT_FALSE(HasFatalFailure());
    KVZone* hub = shown<KVZone>();
    ASSERT_NE(hub, nullptr) << "the landing opens the hub";
    EXPECT_EQ(hub->getZoneId(), town);
    EXPECT_TRUE(hub->isNewArrival());
    EXPECT_EQ(map->getLandedZoneId(), town) << "the hub made the zone the landed one";
    EXPECT_EQ(talentUsedTurn(), map->getGameData()->getTurn()) << "the landing talent was used";
    EXPECT_LT(shipDamage(), damageBefore) << "the landing talent patched the hull";
    EXPECT_LT(health(3), healthBefore) << "the arrival trait acted";

    // Back in orbit; the talent ready again and the hull as damaged as before.
    pressBack();
    ASSERT_EQ(shown<KVWorldOrbit>(), orbit);
    tick(0.3f);
    exec("UPDATE GameTalent SET talentUsedTurn = 0;");
    damageHull(40);
    const int healthThen = health(3);
    const int damageThen = shipDamage();
    const int turnThen = map->getGameData()->getTurn();
    ASSERT_TRUE(pressDrawn(orbit->getLandingZoneButton(), "Return to Landing Zone"));
    KVZone* again = shown<KVZone>();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, hub);
    EXPECT_FALSE(again->isNewArrival());
    EXPECT_EQ(map->getGameData()->getTurn(), turnThen) << "a return is free";
    EXPECT_EQ(talentUsedTurn(), 0) << "no landing talent on a return";
    EXPECT_EQ(shipDamage(), damageThen);
    EXPECT_EQ(health(3), healthThen) << "no arrival trait on a return";
}

// A mission whose step is a surface expedition in the wilderness: the hub's
// step button opens the expedition, the drawn card completes the step, and
// its Mission Success opens the step's own screen in the expedition's place,
// where the step is carried out and paid; leaving it returns to the hub.
TEST_F(HandOversTest, AnExpeditionsMissionSuccessCarriesTheStepOn)
{
    addExpeditionStep();
    KVZone* hub = landOn(wilds);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(pressStepButton(hub));
    auto* expedition = shown<KVZoneExplore>();
    ASSERT_NE(expedition, nullptr) << "the step is carried out as an expedition";
    ASSERT_TRUE(drawCard(expedition));
    ASSERT_EQ(expedition->getMissionStepId(), step) << "the drawn card completed the step";
    EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = " + std::to_string(step) + ";"), 18);
    tick(0.5f);
    const int moneyBefore = sql("SELECT money FROM GameData;");
    ASSERT_TRUE(pressMenu(expedition->getMissionSuccessMenu(), "Mission Success"));
    expectStepCarriedOut(moneyBefore);
    ASSERT_FALSE(HasFatalFailure());
    pressBack();
    EXPECT_EQ(shown<KVZone>(), hub) << "leaving the step's screen returns to the hub";
}

// The expedition's card found the step, but the player left the expedition
// without taking its Mission Success: back in the hub, the step is an
// expedition step again, and its button sends the crew out to find it anew.
TEST_F(HandOversTest, AStepLeftUntakenIsSurveyedAgain)
{
    addExpeditionStep();
    KVZone* hub = landOn(wilds);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(pressStepButton(hub));
    auto* expedition = shown<KVZoneExplore>();
    ASSERT_NE(expedition, nullptr);
    ASSERT_TRUE(drawCard(expedition));
    ASSERT_EQ(expedition->getMissionStepId(), step) << "the drawn card completed the step";
    tick(0.5f);
    ASSERT_TRUE(pressIcon(expedition, "btn_main_back_normal.png"));
    tick(0.5f);
    ASSERT_EQ(shown<KVZone>(), hub) << "the expedition was left for the hub";
    const int moneyBefore = sql("SELECT money FROM GameData;");
    ASSERT_TRUE(pressStepButton(hub));
    tick(0.5f);
    EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = " + std::to_string(step) + ";"), 17)
        << "the step is to be surveyed again";
    EXPECT_NE(shown<KVZoneExplore>(), nullptr) << "the step's button opens an expedition";
    EXPECT_EQ(shown<KVZoneMissionRun>(), nullptr) << "not the step's screen";
    EXPECT_EQ(sql("SELECT money FROM GameData;"), moneyBefore) << "nothing is paid yet";
}

// The ship jumps through the quadrant's gate: while the jump's screen still
// shows, the move is committed and the map below is the new quadrant's, so
// the Ship Status opened from the jump's screen is already in the new
// quadrant.
TEST_F(HandOversTest, TheJumpHasArrivedBeforeItsScreenIsLeft)
{
    ASSERT_NE(openGame(), nullptr);
    KVTilePoint gate{-1, -1};
    for (int y = 0; y < 100 && gate.x < 0; ++y) {
        for (int x = 0; x < 200 && gate.x < 0; ++x) {
            if (map->gateDirAt({x, y}) == kGateDirection && map->worldIdAt({x, y}) == 0) {
                gate = {x, y};
            }
        }
    }
    ASSERT_GE(gate.x, 0) << "the quadrant has its gate on the map";
    leaveEverything();
    exec("UPDATE GameShip SET tileX = " + std::to_string(gate.x) + ", tileY = " + std::to_string(gate.y) +
         " WHERE _id = " + std::to_string(ship) + ";");
    ASSERT_NE(openGame(), nullptr);
    map->centerMapOn(map->positionForTileCoord(gate), true, true);
    clickAt(map->convertToWorldSpace(map->positionForTileCoord(gate)));
    auto* jump = shown<KVGateJump>();
    ASSERT_NE(jump, nullptr) << "the ship's gate opens the jump's screen";
    tick(0.5f);
    ASSERT_TRUE(pressMatching(jump, "Jump", sgtest::itemWithIcon("btn_minigameblue3_normal.png")));
    ASSERT_TRUE(jump->isJumpDone());
    EXPECT_EQ(committedInt("SELECT regionId FROM GameData WHERE _id = 1;"), 4243) << "the jump is committed";
    EXPECT_EQ(map->getCurrentQuadrant()->getId(), 4243) << "the map below is the new quadrant's";

    tick(0.5f);
    ASSERT_TRUE(pressMatching(jump, "Ship Status", [](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItem*>(node);
        return item != nullptr && sgtest::itemWithIcon("btn_main_status_normal.png")(item);
    }));
    auto* status = shown<KVStatusMain>();
    ASSERT_NE(status, nullptr) << "the Ship Status opens over the jump's screen";
    EXPECT_EQ(status->getRegionMap()->getCurrentQuadrant()->getId(), 4243)
        << "the Ship Status is in the new quadrant";
}

// Return to Orbit in the screens' corner panel takes the player down the
// scene stack to the orbit: it is offered while a world's orbit lies below,
// whether or not the ship has landed, and not once the ship is back on the
// map, though the zone it landed at is still kept for a return there.
TEST_F(HandOversTest, ReturnToOrbitIsOfferedWhileTheOrbitLiesBelow)
{
    const auto shipStatus = sgtest::itemWithIcon("btn_main_status_normal.png");
    ASSERT_NE(openGame(), nullptr);
    arriveAtWorld();
    auto* orbit = shown<KVWorldOrbit>();
    ASSERT_NE(orbit, nullptr);
    tick(0.3f);
    ASSERT_EQ(map->getLandedZoneId(), 0) << "in orbit, not landed";
    ASSERT_TRUE(pressMatching(orbit, "the orbit's Ship Status", shipStatus));
    auto* status = shown<KVStatusMain>();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    ASSERT_NE(status->getOrbitButton(), nullptr);
    EXPECT_TRUE(status->getOrbitButton()->isEnabled()) << "the orbit lies below the Ship Status";
    ASSERT_TRUE(pressDrawn(status->getOrbitButton(), "Return to Orbit"));
    EXPECT_EQ(shown<KVWorldOrbit>(), orbit) << "Return to Orbit went back to the orbit";
    tick(0.3f);

    // Landed, up to the orbit and back on the map: the landed zone is kept.
    pressLand(town);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(shown<KVZone>(), nullptr);
    tick(0.3f);
    pressBack();
    ASSERT_EQ(shown<KVWorldOrbit>(), orbit);
    tick(0.3f);
    pressBack();
    ASSERT_EQ(shown<KVRegionMapScene>(), map);
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    ASSERT_EQ(map->getLandedZoneId(), town) << "the zone landed at is kept for a return";
    ASSERT_TRUE(pressMatching(map->getMapHud(), "the map's Ship Status", shipStatus));
    status = shown<KVStatusMain>();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    ASSERT_NE(status->getOrbitButton(), nullptr);
    EXPECT_FALSE(status->getOrbitButton()->isEnabled()) << "no orbit lies below the Ship Status opened on the map";
    ASSERT_TRUE(pressMatching(status, "Captain's Log", sgtest::itemWithIcon("ui_table6_tab_clog_normal.png")));
    auto* log = shown<KVStatusCaptainsLog>();
    ASSERT_NE(log, nullptr);
    ASSERT_NE(log->getOrbitButton(), nullptr);
    EXPECT_FALSE(log->getOrbitButton()->isEnabled())
        << "Return to Orbit would only take the Captain's Log back to the Ship Status";
}

}  // namespace
