#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Classes/orbitops/OrbitCardsFixture.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "extensions/SGScrollView.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenu.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "state/KVMapShipSprite.h"
#include "orbitops/KVOrbitResolution.h"
#include "support/SGFixedSqlRandom.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"
#include "ui/SGScrollViewHover.h"

namespace {

// What the box of the game made again says of the draw's injected fault:
// the screen hands the game the failure it caught, whose words are the
// reason told.
const std::string kFaultTold = std::string(KVRegionMapScene::kUndoneStepText) + "injected fault";

// ---- Rules of the draw, without the screen ----

TEST(OrbitResolutionRules, PositionDrawsOnlyHeldSlots)
{
    struct Case {
        std::array<int, 5> slots;
        bool missionWaiting;
        int chance;
        std::vector<int> allowed;
    };
    const std::vector<Case> cases = {
        // The only held slot is always drawn, also when the mission roll
        // would have picked another.
        {{0, 0, 7, 0, 0}, false, 0, {3}},
        {{0, 0, 7, 0, 0}, true, 101, {3}},
        // The last Mission Success card wins once the roll succeeds.
        {{39, 4, 5, 39, 6}, true, 101, {4}},
        // A chance of 0 or 1 never fires: the d100 must fall below it.
        {{39, 0, 0, 0, 8}, true, 1, {1, 5}},
        {{1, 2, 0, 4, 0}, false, 0, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        setRandomState(99);
        for (int i = 0; i < 40; ++i) {
            const int p = orbitresolve::pickPosition(c.slots, c.missionWaiting, c.chance);
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), p), c.allowed.end()) << p;
        }
    }
    EXPECT_EQ(orbitresolve::pickPosition({0, 0, 0, 0, 0}, true, 101), 0) << "an empty hand is refused";
}

// Draw Card draws as the other card screens do: a first draw of 1..5, the
// mission roll while a step waits, then draws of 1..5 again for as long as
// they land on an emptied slot; the position follows the generator's draws
// one by one, not a pick among the cards still held.
TEST(OrbitResolutionRules, PositionIsTheFirstDrawThatHoldsACard)
{
    struct Case {
        const char* name;
        std::array<int, 5> slots;
        bool missionWaiting;
        int chance;
    } cases[] = {
        {"cards at 2 and 5", {0, 7, 0, 0, 9}, false, 0},
        {"one slot emptied", {1, 2, 0, 4, 5}, false, 0},
        {"a failed mission roll keeps the first draw", {39, 0, 3, 0, 5}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            setRandomState(seed);
            int expected = rollDie(5);
            if (c.missionWaiting) {
                ASSERT_GE(rollDie(100), c.chance) << "the mission roll fails";
            }
            while (c.slots[static_cast<std::size_t>(expected - 1)] == 0) {
                expected = rollDie(5);
            }
            const uint32_t after = getRandomState();
            setRandomState(seed);
            EXPECT_EQ(orbitresolve::pickPosition(c.slots, c.missionWaiting, c.chance), expected) << seed;
            EXPECT_EQ(getRandomState(), after) << seed;
        }
    }
}

TEST(OrbitResolutionRules, TalentFactorsByResultTypeAndAction)
{
    struct Case {
        int resultType;
        int action;
        int reqCraft;
        bool pilots;
        int skill;
        int d100;
        bool applies;
        int factor;
        float bonus;
        float linePercent;
    };
    const std::vector<Case> cases = {
        {0, 56, 0, false, 5, 0, true, orbitresolve::kCargoTalent, 0.15f, 0.0f},
        {1, 102, 0, false, 5, 0, true, orbitresolve::kSalvageTalent, 0.25f, 0.0f},
        {1, 58, 3, true, 5, 0, true, orbitresolve::kCreditFactor, 0.25f, 0.0f},
        {1, 58, 3, false, 5, 0, false, -1, 0.0f, 0.0f},
        {1, 58, 0, false, 5, 0, false, -1, 0.0f, 0.0f},
        {1, 56, 0, false, 5, 0, true, orbitresolve::kRewardTalent, 0.15f, 0.15f},
        {1, 56, 2, true, 5, 0, true, orbitresolve::kRewardTalent, 0.25f, 0.25f},
        {1, 56, 2, false, 5, 0, false, -1, 0.0f, 0.0f},
        {3, 56, 0, false, 5, 19, true, -1, 0.0f, 0.0f},
        {3, 56, 0, false, 5, 20, false, -1, 0.0f, 0.0f},
        {3, 56, 0, false, 30, 59, true, -1, 0.0f, 0.0f},
        {5, 54, 0, false, 5, 0, true, -1, 0.0f, 0.0f},
        {8, 102, 0, false, 5, 0, true, orbitresolve::kSalvageReward, 0.15f, 0.0f},
        {8, 54, 0, false, 5, 0, true, orbitresolve::kIntelTalent, 0.35f, 0.0f},
        {9, 56, 0, false, 5, 0, true, orbitresolve::kReputationTalent, 0.15f, 0.0f},
        {2, 56, 0, false, 5, 0, false, -1, 0.0f, 0.0f},
        {7, 56, 0, false, 5, 0, false, -1, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const orbitresolve::TalentEffect e =
            orbitresolve::talentEffect(c.resultType, c.action, c.reqCraft, c.pilots, c.skill, c.d100);
        SCOPED_TRACE(testing::Message() << "result " << c.resultType << " action " << c.action);
        EXPECT_EQ(e.applies, c.applies);
        EXPECT_EQ(e.factor, c.factor);
        EXPECT_FLOAT_EQ(e.bonus, c.bonus);
        EXPECT_FLOAT_EQ(e.linePercent, c.linePercent);
        EXPECT_EQ(e.predictsRumour, c.resultType == 5);
    }
    // Percentages truncate in single precision: 1.15 names 14 %.
    EXPECT_EQ(orbitresolve::talentPercent(1.0f + 0.05f + 0.1f), 14);
    EXPECT_EQ(orbitresolve::traitGroupPercent(1.3f), 30);
    EXPECT_EQ(orbitresolve::operationAction(2), 54);
    EXPECT_EQ(orbitresolve::operationAction(3), 58);
    EXPECT_EQ(orbitresolve::operationAction(6), 102);
    EXPECT_EQ(orbitresolve::operationAction(4), 56);
}

// ---- The draw on the screen ----

// A patrol played as a player plays it: orbit, hex menu, Defensive Patrol,
// Draw Card; the cards fade, the lines and Repeat come in on the clock, the
// input comes back, Repeat leads to a new hand; the save, read through a
// connection of its own, holds the costs and no hand.
TEST_F(OrbitResolutionTest, APatrolDrawIsChargedCommittedAndShown)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    storeHand(900, {48, 0, 0, 0, 0});
    const int turnBefore = sql("SELECT turn FROM GameData;");
    const int fuelBefore = sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
    const int scoreBefore = sql("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = 12;");
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    sg::SGNode* factors = ops->getFactorLayer();
    ASSERT_NE(factors, nullptr);
    ASSERT_NE(factors->getParent(), nullptr) << "the hand's factors show before the draw";
    sg::SGNode* factorView = factors->getParent();
    ASSERT_NE(dynamic_cast<sg::extension::SGScrollView*>(factorView), nullptr) << "the factors scroll in a view";
    factors->retain();
    factorView->retain();
    clearPlayedEffects();
    touchDrawCard(ops);
    const auto onScreen = [ops](sg::SGNode* node) {
        while (node != nullptr && node != ops) {
            node = node->getParent();
        }
        return node == ops;
    };
    EXPECT_FALSE(onScreen(factors)) << "the draw takes the factors away";
    // A view left on the screen would still point at the factors once they
    // are freed: a touch or the mouse over it would read freed memory.
    EXPECT_EQ(factorView->getParent(), nullptr) << "the view that scrolled the factors goes with them";
    EXPECT_NE(static_cast<sg::SGNode*>(ops->getScrollView()), factorView) << "the screen lets go of that view";
    factorView->release();
    factors->release();
    EXPECT_FALSE(inputOn()) << "input is off through the animation";
    EXPECT_FALSE(ops->getDrawCardMenu()->isVisible());
    const std::vector<std::string> texts = lines(ops);
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("Our military patrol took "), std::string::npos) << texts.back();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameOrbitalPending;"), 0) << "the hand is gone";
    const int turnCost = sql("SELECT turn FROM GameData;") - turnBefore;
    EXPECT_GE(turnCost, 3) << "1 + a size-3 die + 1";
    EXPECT_LE(turnCost, 5);
    EXPECT_LT(sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), fuelBefore);
    EXPECT_EQ(sql("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = 12;"), scoreBefore + 1);
    // The lines scroll in a view 20 points in from the frame's left edge and
    // 10 up from its foot, a card's height less 20 high.
    sg::SGNode* frame = ops->getResultNode();
    ASSERT_NE(frame, nullptr);
    auto* scroller = dynamic_cast<sg::extension::SGScrollView*>(frame->getChildByTag(KVZoneBaseRoller::kResultScrollTag));
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(static_cast<sg::SGNode*>(ops->getScrollView()), scroller) << "the wheel scrolls the result's lines";
    EXPECT_EQ(scroller->getPosition().x, 20.0f);
    EXPECT_EQ(scroller->getPosition().y, 10.0f);
    EXPECT_EQ(scroller->getViewSize().width, frame->getContentSize().width);
    EXPECT_EQ(scroller->getViewSize().height, frame->getContentSize().height - 20.0f);

    // The timeline: the button fades in with the last line, input comes
    // back n line steps and 3.9 s after.
    const float n = static_cast<float>(texts.size());
    tick(3.6f + n * 0.25f - 0.1f);
    EXPECT_FALSE(shown(ops->getRepeatMenu()));
    tick(0.2f);
    EXPECT_TRUE(ops->getRepeatMenu()->isVisible()) << "no fight and no mission step: Repeat";
    EXPECT_FALSE(ops->getStartFightMenu() != nullptr && ops->getStartFightMenu()->isVisible());
    EXPECT_FALSE(inputOn());
    tick(3.9f - 3.6f);
    EXPECT_TRUE(inputOn()) << "finishDraw gives the input back";
    EXPECT_NE(std::find(playedEffects().begin(), playedEffects().end(), 75), playedEffects().end())
        << "a card of value 0 plays the bad-card sound";

    CCGGameDb reopened;
    reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
    EXPECT_EQ(reopened.getDb()->execScalar("SELECT COUNT(*) FROM GameOrbitalPending;", -1), 0);
    EXPECT_EQ(reopened.getDb()->execScalar("SELECT turn FROM GameData;", -1), turnBefore + turnCost);

    // The result's button leads to a new hand of the same operation.
    auto* repeat = dynamic_cast<sg::SGMenuItem*>(ops->getRepeatMenu()->getChildren()->objectAtIndex(0));
    ASSERT_NE(repeat, nullptr);
    ASSERT_TRUE(pressDrawn(repeat, "the result's button"));
    KVWorldOrbitOps* next = nullptr;
    for (int i = 0; i < 40 && (next == nullptr || next == ops); ++i) {
        tick(0.1f);
        next = dynamic_cast<KVWorldOrbitOps*>(topScreen());
    }
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, ops);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameOrbitalPending WHERE planetId = 9001 AND pendingType = 1;"), 1);
}

// When a draw's result has been shown, the HUD is drawn anew, the crew
// manifest's mark with it: shown while someone waits to take a level.
TEST_F(OrbitResolutionTest, TheEndOfADrawMarksCrewReadyToLevel)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    // A hand of level 8 who has taken none of the jobs and talents due.
    exec("UPDATE Character SET level = 8 WHERE _id = 500;");
    storeHand(900, {48, 0, 0, 0, 0});
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    ASSERT_NE(ops->getHud(), nullptr);
    sg::SGNode* mark = ops->getHud()->getCrewHighlight();
    ASSERT_NE(mark, nullptr);
    KVMapShipSprite* figure = ops->getRegionMap()->getShipFigure();
    ASSERT_NE(figure, nullptr);
    mark->setVisible(false);
    touchDrawCard(ops);
    for (int i = 0; i < 100 && !inputOn(); ++i) {
        tick(0.1f);
    }
    ASSERT_TRUE(inputOn()) << "the draw has ended";
    ASSERT_GT(figure->getLevelReadyCount(), 0);
    EXPECT_TRUE(mark->isVisible());
}

// The costs and the tail's own steps on a fixed seed: the fuel stops at 0
// and the line names what the tank gave, not the whole cost; a mission step that is not drawn
// gains 3 on its chance; a card with experience asked gives crew experience.
TEST_F(OrbitResolutionTest, TheTailChargesFuelToZeroAndRaisesTheMissionStep)
{
    const int zone = addZone(1, 3, 3, 5, 12);
    addCrew(5);
    addDueStep(zone);
    exec("UPDATE GameMissionStep SET altId = -1;");
    exec("UPDATE map.MapPlanet SET size = 2, atmosphere = 6 WHERE _id = 9001;");
    exec("UPDATE GameShip SET fuel = 2;");
    // The due step puts its Mission Success card in the first place.
    storeHand(900, {48, 48, 0, 0, 0});
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    KVOrbitResolution draw(ops, 2);
    ASSERT_TRUE(draw.run());
    const int cost = draw.card()->getRunningCount();
    EXPECT_GE(cost, 3) << "the atmosphere adds 3 to the fuel";
    EXPECT_EQ(sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 0);
    EXPECT_FALSE(hasLine(lines(ops), "consumed " + std::to_string(cost) + " units of Water-Fuel"));
    EXPECT_TRUE(hasLine(lines(ops), "consumed 2 units of Water-Fuel")) << "the two the tank held";
    EXPECT_EQ(sql("SELECT altId FROM GameMissionStep WHERE _id = 1;"), 3) << "-1 becomes 3";
}

// A fuel collector aboard collects during the operation and wears by a
// third of the strain (a die of the world's danger plus the danger): on a
// world of danger 10 the strain is 11 to 20, the wear 3 to 6, written to
// the collector's compartment as the line says.
TEST_F(OrbitResolutionTest, TheFuelCollectorWearsByAThirdOfTheStrain)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    exec("UPDATE map.MapPlanet SET danger = 10, size = 2, atmosphere = 6 WHERE _id = 9001;");
    const int collector = sql("SELECT _id FROM data.ShipComponent WHERE componentType = 19 ORDER BY _id LIMIT 1;");
    ASSERT_GT(collector, 0) << "the data ships a fuel collector";
    // Of grade 1, it collects one unit.
    exec("UPDATE data.ShipComponent SET skExplorer = 1 WHERE _id = " + std::to_string(collector) + ";");
    exec("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
         "VALUES (" + std::to_string(ship) + ", 99, " + std::to_string(collector) + ", 0, 0);");
    const std::string compartment = std::to_string(sql("SELECT MAX(_id) FROM ShipDeckCompartment;"));
    int lowest = 100;
    int highest = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        exec("UPDATE ShipDeckCompartment SET componentDamage = 0 WHERE _id = " + compartment + ";");
        exec("DELETE FROM GameOrbitalPending;");
        storeHand(900, {48, 0, 0, 0, 0});
        KVWorldOrbitOps* ops = openOperation();
        ASSERT_NE(ops, nullptr);
        setRandomState(seed);
        KVOrbitResolution draw(ops, 1);
        ASSERT_TRUE(draw.run());
        int wear = -1;
        for (const std::string& line : lines(ops)) {
            if (line.find("component collected 1 fuel during the orbital operation.") != std::string::npos) {
                std::sscanf(line.c_str() + line.find("suffered "), "suffered %d%%", &wear);
            }
        }
        ASSERT_NE(wear, -1) << "the collector's line is shown";
        EXPECT_EQ(sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + compartment + ";"), wear);
        lowest = std::min(lowest, wear);
        highest = std::max(highest, wear);
        backToMap();
    }
    EXPECT_GE(lowest, 11 / 3);
    EXPECT_EQ(highest, 20 / 3) << "some strain reached 18 or more";
}

// Sly crew members in a spy sweep: three make 1.3, a fourth leaves it
// there; in a patrol the trait does nothing.
TEST_F(OrbitResolutionTest, TraitFactorsStopAtTheirCap)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    struct Case {
        int slyCrew;
        int pendingType;
        float factor;
        int count;
    };
    for (const Case& c : {Case{1, 2, 1.1f, 1}, Case{3, 2, 1.3f, 3}, Case{4, 2, 1.3f, 4}, Case{4, 1, 1.0f, 0}}) {
        exec("DELETE FROM GameCharacterTrait; DELETE FROM GameOrbitalPending;");
        for (int i = 0; i < c.slyCrew; ++i) {
            exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId) VALUES (" + std::to_string(500 + i) +
                 ", 54);");
        }
        storeHand(900, {48, 0, 0, 0, 0});
        KVWorldOrbitOps* ops = openOperation();
        ASSERT_NE(ops, nullptr);
        ops->getPendingHand()->setPendingType(c.pendingType);
        KVOrbitResolution draw(ops, 1);
        ASSERT_TRUE(draw.run(false));
        SCOPED_TRACE(testing::Message() << c.slyCrew << " Sly in operation " << c.pendingType);
        EXPECT_EQ(draw.state().operationAction, c.pendingType == 2 ? 54 : 56);
        EXPECT_FLOAT_EQ(draw.state().intelTraitFactor, c.factor);
        EXPECT_EQ(draw.state().intelTraitCount, c.count);
        EXPECT_EQ(draw.state().appliedTalent, nullptr) << "no talent is ready";
        backToMap();
    }
}

// A write that fails half-way undoes the whole draw: the hand, the turn,
// the fuel and the score stay as the save holds them, the game is made again
// from the save, and the operation opened again deals the whole hand.
TEST_F(OrbitResolutionTest, AFailedDrawIsRolledBackWhole)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    storeHand(900, {48, 1, 3, 4, 5});
    const int turnBefore = sql("SELECT turn FROM GameData;");
    const int fuelBefore = sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
    const int scoreBefore = sql("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = 12;");
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    const KVRegionMap* before = ops->getRegionMap();
    KVOrbitResolution::failAfterCardForTesting(true);
    touchDrawCard(ops);
    KVOrbitResolution::failAfterCardForTesting(false);
    EXPECT_EQ(storedSlots(), (std::vector<int>{48, 1, 3, 4, 5}));
    EXPECT_EQ(sql("SELECT turn FROM GameData;"), turnBefore);
    EXPECT_EQ(sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), fuelBefore);
    EXPECT_EQ(sql("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = 12;"), scoreBefore);
    KVRegionMapScene* again = madeAgain(before, kFaultTold);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(again->getGameData()->getTurn(), turnBefore);
    EXPECT_EQ(again->getShipFigure()->getGameShip()->getFuel(), fuelBefore);

    ops = openOperationOn(again);
    ASSERT_NE(ops, nullptr);
    EXPECT_FALSE(ops->isCardDrawn());
    for (int slot = 1; slot <= 5; ++slot) {
        EXPECT_NE(ops->getPendingHand()->slotId(slot), 0) << "the hand is whole again";
    }
    touchDrawCard(ops);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameOrbitalPending;"), 0);
}

// A loot card the save refuses after it filled the hold leaves the hold it
// counted nowhere: the game is made again from the save, where the figure
// every screen borrows and the HUD's cargo tray show the save's hold, and the
// money stays the save's.
TEST_F(OrbitCardsTest, ARefusedLootCardLeavesTheHoldAsTheSave)
{
    exec("DELETE FROM GameOrbitalPending;");
    storeHand(900, {120, 0, 0, 0, 0});
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    tick(0.5f);
    const KVRegionMap* before = ops->getRegionMap();
    KVMapShipSprite* figure = ops->getRegionMap()->getShipFigure();
    const int shipId = figure->getShipId();
    const int hold = gamedb::sumShipCargoCount(*ops->getGameDb(), shipId);
    ASSERT_EQ(figure->getCargoTotal(), hold);
    const int moneyBefore = money();
    KVOrbitResolution::failAfterCardForTesting(true);
    sg::SGMenu* menu = ops->getDrawCardMenu();
    ASSERT_NE(menu, nullptr);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)), "Draw Card", way));
    KVOrbitResolution::failAfterCardForTesting(false);
    EXPECT_EQ(gamedb::sumShipCargoCount(*databases().save, shipId), hold) << "the save took nothing";
    EXPECT_EQ(money(), moneyBefore);
    KVRegionMapScene* again = madeAgain(before, kFaultTold);
    ASSERT_NE(again, nullptr);
    figure = again->getShipFigure();
    EXPECT_EQ(figure->getCargoTotal(), hold) << "nor does the figure hold it";
    EXPECT_EQ(again->getGameData()->getMoney(), moneyBefore);

    ops = openOperationOn(again);
    ASSERT_NE(ops, nullptr);
    tick(0.5f);
    auto* cargo = dynamic_cast<sg::SGLabelBMFont*>(
        ops->getHud()->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kCargoTag));
    ASSERT_NE(cargo, nullptr);
    const int capacity = figure->getShipSummary()->getHoldsCargo();
    EXPECT_EQ(cargo->getString(), std::to_string(hold) + "/" + std::to_string(capacity));
}

// A card that fails after it has acted leaves nothing of itself shown
// either: the game is made again from the save, where the crew's experience,
// the standing the map holds and the world's rumour (shortened, or lifted and
// replaced) are as the restored save has them.
TEST_F(OrbitCardsTest, AFailedCardLeavesTheHeldStateAsTheSave)
{
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows, "
         "characterIgnored, gameContactId) VALUES (9001, 5, 1, 1000, 1, 0, 0);");
    const int quarantine = sql("SELECT MAX(_id) FROM RumorPlanet;");
    auto heldRumour = [quarantine] {
        KVERumorPlanetModel* held = KVERumorPlanetModel::create();
        held->setId(quarantine);
        held->setRumorType(5);
        held->setTurnEnding(1000);
        return held;
    };
    // 76 shortens the orbit's rumour, 77 lifts it with Rep and experience,
    // 86 shortens the screen's, 80 gives experience alone.
    for (int card : {76, 77, 86, 80}) {
        SCOPED_TRACE(testing::Message() << "card " << card);
        exec("DELETE FROM GameOrbitalPending;");
        storeHand(900, {card, 0, 0, 0, 0});
        KVWorldOrbitOps* ops = openOperation();
        ASSERT_NE(ops, nullptr);
        tick(0.5f);
        KVERumorPlanetModel* orbitRumour = heldRumour();
        ops->getOrbitDelegate()->setPlanetRumor(orbitRumour);
        ops->setPlanetRumor(heldRumour());
        KVRegionMap* map = ops->getRegionMap();
        std::map<int, int> experience;
        SGDICT_FOREACH(map->getShipFigure()->getCrew(), e)
        {
            auto* m = static_cast<KVEGameCharacterModel*>(e->getObject());
            experience[m->getGameCharacterId()] = m->getExperience();
        }
        const int rep = map->getCharacterRank(3)->getRep();

        KVOrbitResolution::failAfterCardForTesting(true);
        KVOrbitResolution draw(ops, 1);
        EXPECT_FALSE(draw.run());
        KVOrbitResolution::failAfterCardForTesting(false);

        EXPECT_EQ(sql("SELECT turnEnding FROM RumorPlanet WHERE _id = " + std::to_string(quarantine) + ";"), 1000);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM RumorPlanet;"), 1);
        EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), rep);
        KVRegionMapScene* again = madeAgain(map, kFaultTold);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getCharacterRank(3)->getRep(), rep);
        ops = openOperationOn(again);
        ASSERT_NE(ops, nullptr);
        tick(0.5f);
        KVERumorPlanetModel* shown = ops->getOrbitDelegate()->getPlanetRumor();
        ASSERT_NE(shown, nullptr) << "the orbit made again reads the save's rumour";
        EXPECT_EQ(shown->getId(), quarantine);
        EXPECT_EQ(shown->getTurnEnding(), 1000);
        SGDICT_FOREACH(again->getShipFigure()->getCrew(), e)
        {
            auto* m = static_cast<KVEGameCharacterModel*>(e->getObject());
            EXPECT_EQ(m->getExperience(), experience[m->getGameCharacterId()]) << m->getDisplayName();
        }
        backToMap();
    }
}

// ---- Card families ----

// Every crew-fight card to its pending rows: the kind, the factions, the
// value of a victory, the scores, the last row held by the screen.
TEST_F(OrbitCardsTest, CrewFightCardsLeavePendingCrewCombats)
{
    struct Case {
        int card;
        std::vector<int> kinds;
        int rowFaction;
        std::vector<int> resAlt;
        int crewScore;
        int xenoScore;
        std::string line;
        int extraTurns;  // most turns the card adds to the frame's time
    };
    const std::vector<Case> cases = {
        {50, {3}, 0, {0}, 1, 0, "running fire fight", 0},
        {92, {3}, 0, {0}, 1, 0, "Plague ridden scavengers", 0},
        {53, {2}, 0, {0}, 1, 0, "lurking pirates", 0},
        {84, {2}, 0, {1001}, 1, 0, "completely loot our cargo hold", 0},
        {97, {2}, 0, {1002}, 1, 0, "pirate loot will be ours", 0},
        {85, {2}, 0, {1003}, 1, 0, "location of the cargo will be ours", 4},
        {55, {2, 2}, 0, {0, 0}, 2, 0, "two back-to-back battles", 0},
        {96, {5}, 0, {0}, 1, 0, "paramilitaries ambush our salvage team", 0},
        {54, {4}, 50, {0}, 1, 1, "xenoforms have breached the airlock", 0},
        {66, {4, 4}, 50, {0, 1004}, 2, 2, "stash of xeno artifacts", 0},
        {203, {10}, 51, {0}, 1, 1, "duvori are writhing", 0},
        {204, {10}, 51, {1005}, 1, 1, "spore pod", 0},
    };
    // Over a world of size 1 the frame's time is exactly 3 turns.
    exec("UPDATE map.MapPlanet SET size = 1 WHERE _id = 9001;");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.card);
        exec("DELETE FROM GameCombatPending;");
        const int crewBefore = score(19);
        const int xenoBefore = score(31);
        KVOrbitResolution* draw = nullptr;
        const std::vector<std::string> texts = play(c.card, &draw);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(draw, nullptr);
        const int extra = draw->card()->getRunningAmount() - 3;
        delete draw;
        EXPECT_GE(extra, c.extraTurns > 0 ? 1 : 0);
        EXPECT_LE(extra, c.extraTurns);
        EXPECT_TRUE(hasLine(texts, c.line));
        ASSERT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), static_cast<int>(c.kinds.size()));
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            const std::string row = "SELECT %s FROM GameCombatPending ORDER BY _id LIMIT 1 OFFSET " + std::to_string(i);
            auto column = [&](const std::string& name) {
                std::string q = row;
                q.replace(q.find("%s"), 2, name);
                return sql(q + ";");
            };
            EXPECT_EQ(column("combatType"), 2);
            EXPECT_EQ(column("aiType"), c.kinds[i]);
            EXPECT_EQ(column("combatFactionId"), c.rowFaction);
            EXPECT_EQ(column("resAltTypeId"), c.resAlt[i]);
            EXPECT_EQ(column("combatState"), 0);
            EXPECT_EQ(column("combatTurn"), 1);
            EXPECT_GT(sql("SELECT COUNT(*) FROM GameCombatCharacter WHERE gameCombatPendingId = " +
                          std::to_string(column("_id")) + ";"),
                      0)
                << "the opponents are generated for each row";
        }
        EXPECT_EQ(screen->getPendingCombatId(), sql("SELECT MAX(_id) FROM GameCombatPending;"));
        EXPECT_EQ(score(19) - crewBefore, c.crewScore);
        EXPECT_EQ(score(31) - xenoBefore, c.xenoScore);
        backToMap();
    }
}

// A fight card's result offers Start Fight, which hands over to the router.
TEST_F(OrbitCardsTest, AFightCardOffersStartFight)
{
    exec("DELETE FROM GameCombatPending;");
    play(53);
    ASSERT_NE(screen, nullptr);
    tick(12.0f);
    EXPECT_TRUE(screen->getStartFightMenu()->isVisible());
    EXPECT_FALSE(screen->getRepeatMenu()->isVisible());
    EXPECT_TRUE(inputOn());
    CCGGameDb reopened;
    reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
    EXPECT_EQ(reopened.getDb()->execScalar("SELECT COUNT(*) FROM GameCombatPending;", -1), 1);
    auto* fight = dynamic_cast<sg::SGMenuItem*>(screen->getStartFightMenu()->getChildren()->objectAtIndex(0));
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(pressDrawn(fight, "Start Fight"));
    EXPECT_EQ(routerOpened, 1);
}

// A fight whose router cannot be made stays on the card screen with its way
// on open: Start Fight and the action key both try it again.
TEST_F(OrbitCardsTest, AFightThatCannotStartLeavesTheWayOnOpenToTheKey)
{
    int tries = 0;
    KVCombatRouterOpener::setMaker([&tries](KVRegionMap*, KVZoneDelegate*) -> sg::SGNode* {
        ++tries;
        return nullptr;
    });
    exec("DELETE FROM GameCombatPending;");
    play(53);
    ASSERT_NE(screen, nullptr);
    tick(12.0f);
    sg::SGMenu* way = screen->getStartFightMenu();
    ASSERT_TRUE(way != nullptr && way->getChildren() != nullptr && way->getChildren()->count() > 0);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(way->getChildren()->objectAtIndex(0)), "Start Fight"));
    tick(0.1f);
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(inputOn());
    auto* map = dynamic_cast<KVRegionMapScene*>(screen->getRegionMap());
    ASSERT_NE(map, nullptr);
    constexpr int kSpace = 32;
    map->keyBindings[kSpace] = 6001;
    typeKey(kSpace);
    tick(0.1f);
    EXPECT_EQ(tries, 2) << "the action key takes the way on again";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 1) << "the fight still waits";
}

// A patrol talent without a craft (Patrol Sweep) at skill 5 adds 0.15 to
// the rewards; a card that reports the talent names that share as 15 %,
// not the single-precision 1.15 less one (14 %), and spends the talent.
TEST_F(OrbitCardsTest, TheGenericTalentLineNamesItsShare)
{
    exec("UPDATE GameCharacter SET skCommand = 5;");
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (500, 3400, 1, "
         "-100);");
    const std::vector<std::string> texts = play(7);
    EXPECT_TRUE(hasLine(texts, "Patrol Sweep Talent increased our ")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(hasLine(texts, " rewards by 15%.")) << ::testing::PrintToString(texts);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), 300);
}

// Credits cards: the amount by the world's economy and the factors, the
// captain's trait, and the conflict side taken.
TEST_F(OrbitCardsTest, CreditsCardsPayAndTakeSides)
{
    struct Case {
        int card;
        int low;
        int high;
        std::string line;
    };
    // E = 12: rollHalfToFull(13) gives 7 to 12.
    const std::vector<Case> cases = {
        {8, 250 * 7, 250 * 12, "paying tithes to the"},
        {44, 150 * 7, 150 * 12, "skim"},
        {45, 350 * 7, 350 * 12, "hijack"},
        {206, 11000, 100000, "No one is the wiser"},
        {207, 101000, 200000, "government funds"},
        {112, 8001, 16000, "Trade Ban"},
        {113, 10001, 20000, "Trade War"},
        {111, 10001, 20000, "Spy War"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.card);
        const int before = money();
        const std::vector<std::string> texts = play(c.card);
        const int paid = money() - before;
        EXPECT_GE(paid, c.low);
        EXPECT_LE(paid, c.high);
        EXPECT_TRUE(hasLine(texts, c.line));
        backToMap();
    }

    // Uncompromising doubles an extortion and says so.
    int before = money();
    std::vector<std::string> texts = play(8, nullptr, {172});
    EXPECT_GE(money() - before, 2 * 250 * 7);
    EXPECT_EQ((money() - before) % 500, 0);
    EXPECT_TRUE(hasLine(texts, "Captain Vale's Uncompromising Trait has doubled the price."));
    backToMap();

    // A conflict of the world's faction: the ally gains score and Rep, the
    // world's faction loses Rep.
    exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2, regionId, gameContactId) VALUES (5, 3, 1, 9000, 2, 0, 0, 1, 0);");
    const int repBefore = sql("SELECT rep FROM CharacterRank WHERE factionId = 3;");
    texts = play(113);
    int added = 0;
    for (const std::string& t : texts) {
        std::sscanf(t.c_str(), "Our actions have added +%d Conflict Score", &added);
    }
    EXPECT_GT(added, 0);
    EXPECT_GE(sql("SELECT factionScore FROM GameConflict;"), added) << "the ally's side scores";
    const int gain = sql("SELECT rep FROM CharacterRank WHERE factionId = 5;");
    EXPECT_GE(gain, 4);
    EXPECT_LE(gain, 6);
    EXPECT_LT(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), repBefore);
    EXPECT_TRUE(hasLine(texts, "we have taken sides in the ongoing"));
    EXPECT_TRUE(hasLine(texts, "We have gained " + std::to_string(gain) + " Rep with"));
}

// Salvage: credits into money, the longer operation, and the bombed site
// that angers the station only in an orbital disaster or construction.
TEST_F(OrbitCardsTest, SalvageCardsPayAndTheBombedSiteReadsTheRumourType)
{
    struct Case {
        int card;
        int low;
        int high;
        std::string line;
    };
    const std::vector<Case> cases = {
        {58, 7600, 10000, "valuable fields of orbital wreckage"},
        {59, 10100, 30000, "valuable sections of drifting"},
        {60, 25100, 50000, "several drifting orbital wrecks"},
        {116, 20100, 40000, "With our bomber hard at work"},
        {202, 10100, 30000, "duvori spore ship"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.card);
        const int before = money();
        KVOrbitResolution* draw = nullptr;
        const std::vector<std::string> texts = play(c.card, &draw);
        ASSERT_NE(draw, nullptr);
        const int paid = money() - before;
        EXPECT_GE(paid, c.low);
        EXPECT_LE(paid, c.high);
        EXPECT_TRUE(hasLine(texts, c.line));
        EXPECT_GE(draw->card()->getRunningAmount(), 1 + 2 + 5) << "5 to 8 more turns";
        delete draw;
        backToMap();
    }
    // The bombed site by the world rumour's type.
    for (const int type : {11, 12, 4}) {
        SCOPED_TRACE(testing::Message() << "rumour type " << type);
        setRep(3, 10);
        exec("DELETE FROM GameOrbitalPending;");
        storeHand(900, {116, 0, 0, 0, 0});
        KVWorldOrbitOps* ops = openOperation();
        ASSERT_NE(ops, nullptr);
        KVERumorPlanetModel* rumor = KVERumorPlanetModel::create();
        rumor->setId(77);
        rumor->setRumorType(type);
        ops->setPlanetRumor(rumor);
        KVOrbitResolution draw(ops, 1);
        ASSERT_TRUE(draw.run());
        const int lost = 10 - sql("SELECT rep FROM CharacterRank WHERE factionId = 3;");
        if (type == 4) {
            EXPECT_EQ(lost, 0);
            EXPECT_FALSE(hasLine(lines(ops), "bombing activity"));
        } else {
            EXPECT_GE(lost, 2);
            EXPECT_LE(lost, 3);
            EXPECT_TRUE(hasLine(lines(ops), "bombing activity so close to their orbital station and we have lost " +
                                                std::to_string(lost) + " Rep"));
        }
        backToMap();
    }
}

// Rumours, contacts and the quarantine: what each card changes in the save
// and the lines it shows, with and without anything left to find.
TEST_F(OrbitCardsTest, KnowledgeCardsLearnIntroduceAndLiftTheQuarantine)
{
    // Rumours to learn lie at another world: the orbit knows its own.
    auto planetRumour = [this](int type, int ending, int known, int world = 9003) {
        exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows, "
             "characterIgnored, gameContactId) VALUES (" + std::to_string(world) + ", " + std::to_string(type) +
             ", 1, " +
             std::to_string(ending) + ", " + std::to_string(known) + ", 0, 0);");
        return sql("SELECT MAX(_id) FROM RumorPlanet;");
    };
    auto allKnown = [this] {
        exec("UPDATE RumorQuadrant SET characterKnows = 1; UPDATE RumorPlanet SET characterKnows = 1; "
             "UPDATE RumorZone SET characterKnows = 1;");
    };

    // Uncover Rumor: one unknown rumour learned; with none, a cold trail.
    allKnown();
    const int unknown = planetRumour(3, 2000, 0);
    std::vector<std::string> texts = play(1);
    EXPECT_TRUE(hasLine(texts, "We learned a Rumor: "));
    EXPECT_EQ(sql("SELECT characterKnows FROM RumorPlanet WHERE _id = " + std::to_string(unknown) + ";"), 1);
    backToMap();
    texts = play(1);
    EXPECT_TRUE(hasLine(texts, "it turned cold."));
    EXPECT_TRUE(hasLine(texts, "Crew members gained +30 experience points."));
    backToMap();

    // Web of Conspiracy with two rumours left: two lines, then quiet.
    planetRumour(3, 2000, 0, 9004);
    planetRumour(4, 2000, 0, 9005);
    texts = play(211);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("has uncovered a related Rumor") != std::string::npos; }),
              2);
    EXPECT_TRUE(hasLine(texts, "Whatever conspiracy we were following has gone quiet."));
    backToMap();

    // A contact is introduced or the signal vanishes; either is a normal end.
    texts = play(2);
    EXPECT_TRUE(hasLine(texts, "We have learned of a new Contact - ") || hasLine(texts, "it vanished."));
    backToMap();

    // Weaken Quarantine: the world's rumour ends 26 weeks sooner.
    const int quarantine = planetRumour(5, 1000, 1, 9001);
    auto withOrbitRumour = [&](int card) {
        exec("DELETE FROM GameOrbitalPending;");
        storeHand(900, {card, 0, 0, 0, 0});
        KVWorldOrbitOps* ops = openOperation();
        EXPECT_NE(ops, nullptr);
        tick(0.5f);
        KVERumorPlanetModel* held = KVERumorPlanetModel::create();
        held->setId(quarantine);
        held->setRumorType(5);
        held->setTurnEnding(sql("SELECT turnEnding FROM RumorPlanet WHERE _id = " + std::to_string(quarantine) + ";"));
        ops->getOrbitDelegate()->setPlanetRumor(held);
        KVOrbitResolution draw(ops, 1);
        EXPECT_TRUE(draw.run());
        return ops;
    };
    KVWorldOrbitOps* ops = withOrbitRumour(76);
    EXPECT_EQ(sql("SELECT turnEnding FROM RumorPlanet WHERE _id = " + std::to_string(quarantine) + ";"), 740);
    EXPECT_TRUE(hasLine(lines(ops), "The Quarantine Rumor's duration has been reduced by 26 weeks."));
    backToMap();

    // Break Quarantine: the rumour is gone, Rep with the world's faction.
    setRep(3, 10);
    ops = withOrbitRumour(77);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM RumorPlanet WHERE _id = " + std::to_string(quarantine) + ";"), 0);
    EXPECT_EQ(ops->getOrbitDelegate()->getPlanetRumor()->getId(), -1);
    const int gained = sql("SELECT rep FROM CharacterRank WHERE factionId = 3;") - 10;
    EXPECT_GE(gained, 4);
    EXPECT_LE(gained, 6);
    EXPECT_TRUE(hasLine(lines(ops), "We have gained " + std::to_string(gained) + " Rep with"));
    EXPECT_TRUE(hasLine(lines(ops), "Crew members gained +50 experience points."));
    backToMap();
}

// Intel: one record per card, of the world's faction without a conflict,
// of a side of the conflict with one; Scientific Intel under faction 50.
TEST_F(OrbitCardsTest, IntelCardsWriteOneRecordEach)
{
    struct Case {
        int card;
        int low;
        int high;
        bool science;
    };
    const std::vector<Case> cases = {
        {24, 2, 5, false}, {25, 4, 8, false}, {26, 6, 12, false}, {56, 3, 6, false},
        {57, 4, 8, false}, {94, 5, 12, false}, {212, 4, 8, true},  {213, 5, 12, true}, {214, 8, 16, true},
    };
    // The draw runs the galaxy's own update, which can start conflicts of its
    // own: each card starts again from the case's conflicts, and the update's
    // draws from SQLite repeat.
    sgtest::fixSqlRandom(databases().save->getDb()->handle(), 29);
    for (const bool withConflict : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "card " << c.card << (withConflict ? " with a conflict" : ""));
            exec("DELETE FROM GameConflict;");
            if (withConflict) {
                exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, "
                     "factionScore, factionScore2, regionId, gameContactId) VALUES (3, 8, 1, 9000, 2, 0, 0, 1, 0);");
            }
            exec("DELETE FROM GameRecord;");
            const std::vector<std::string> texts = play(c.card);
            ASSERT_EQ(sql("SELECT COUNT(*) FROM GameRecord;"), 1);
            const int count = sql("SELECT recordCount FROM GameRecord;");
            EXPECT_GE(count, c.low);
            EXPECT_LE(count, c.high);
            EXPECT_EQ(sql("SELECT planetId FROM GameRecord;"), 9001);
            const int faction = sql("SELECT factionId FROM GameRecord;");
            if (c.science) {
                EXPECT_EQ(faction, 50);
                EXPECT_TRUE(hasLine(texts, "We have gained " + std::to_string(count) + " Scientific Intel."));
            } else if (withConflict) {
                // The record tells of a side of the conflict it names: the
                // world's own for the local cards; the galaxy-wide ones may
                // name one the update started elsewhere.
                const int conflict = sql("SELECT conflictId FROM GameRecord;");
                EXPECT_GT(conflict, 0);
                EXPECT_EQ(sql("SELECT COUNT(*) FROM GameConflict WHERE _id = " + std::to_string(conflict) +
                              " AND (factionId = " + std::to_string(faction) + " OR factionId2 = " +
                              std::to_string(faction) + ");"),
                          1);
                if (c.card < 30) {
                    EXPECT_TRUE(faction == 3 || faction == 8) << faction;
                }
                EXPECT_TRUE(hasLine(texts, "We recovered " + std::to_string(count) + " Records detailing "));
                EXPECT_TRUE(hasLine(texts, "'s engagement in the "));
            } else if (c.card < 30 || sql("SELECT conflictId FROM GameRecord;") == 0) {
                // The galaxy-wide cards may find a conflict elsewhere (the
                // galaxy's own update runs in the draw).
                EXPECT_EQ(faction, 3);
                EXPECT_EQ(sql("SELECT conflictId FROM GameRecord;"), 0);
                EXPECT_TRUE(hasLine(texts, c.card == 94 ? "secrets in this part of the quadrant."
                                                        : "secrets in this part of the Quadrant."));
            }
            backToMap();
        }
    }
}

// Influence Conflict: a patrol helps the world's faction, a blockade its
// enemy; in an alliance a patrol gains with both sides.
TEST_F(OrbitCardsTest, ConflictCardsStrikeABlowForTheSideTheOperationTakes)
{
    struct Case {
        int pendingType;
        int conflictType;
        int helped;
        int other;
        bool bothGain;
    };
    for (const Case& c : {Case{1, 2, 3, 8, false}, Case{3, 2, 8, 3, false}, Case{1, 5, 3, 8, true}}) {
        SCOPED_TRACE(testing::Message() << "operation " << c.pendingType << " in conflict type " << c.conflictType);
        exec("DELETE FROM GameConflict;");
        exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
             "factionScore2, regionId, gameContactId) VALUES (3, 8, 1, 9000, " + std::to_string(c.conflictType) +
             ", 0, 0, 1, 0);");
        setRep(3, 10);
        setRep(8, 10);
        exec("DELETE FROM GameOrbitalPending;");
        storeHand(900, {43, 0, 0, 0, 0});
        KVWorldOrbitOps* ops = openOperation();
        ASSERT_NE(ops, nullptr);
        tick(0.5f);
        ASSERT_NE(ops->getFactionConflict()->getId(), -1);
        ops->getPendingHand()->setPendingType(c.pendingType);
        KVOrbitResolution draw(ops, 1);
        ASSERT_TRUE(draw.run());
        const std::vector<std::string> texts = lines(ops);
        const std::string helpedScore = c.helped == 3 ? "factionScore" : "factionScore2";
        EXPECT_GT(sql("SELECT " + helpedScore + " FROM GameConflict;"), 0);
        const int gained = sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(c.helped) + ";");
        EXPECT_GE(gained - 10, 4);
        const int otherRep = sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(c.other) + ";");
        if (c.bothGain) {
            EXPECT_GT(otherRep, 10);
            EXPECT_TRUE(hasLine(texts, "we have supported one side of the ongoing"));
            EXPECT_TRUE(hasLine(texts, "strengthening their position in the"));
        } else {
            EXPECT_LT(otherRep, 10);
            EXPECT_TRUE(hasLine(texts, "we have taken sides in the ongoing"));
        }
        EXPECT_TRUE(draw.state().reportTalent);
        backToMap();
    }
    // Without a held conflict the card only asks for experience.
    exec("DELETE FROM GameConflict;");
    exec("DELETE FROM GameOrbitalPending;");
    storeHand(900, {5, 0, 0, 0, 0});
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    tick(0.5f);
    KVOrbitResolution draw(ops, 1);
    ASSERT_TRUE(draw.run());
    EXPECT_TRUE(draw.state().crewExperienceMark);
    EXPECT_FALSE(hasLine(lines(ops), "Conflict Score"));
}

}  // namespace
