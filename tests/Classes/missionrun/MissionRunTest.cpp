#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Classes/missionrun/MissionRunFixture.h"
#include "base/SGArray.h"
#include "nodes/SGLayer.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "extensions/SGTableView.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "input/SGKeyboardDelegate.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "missionrun/KVZoneMissionRun.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETraitModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "status/KVStatusMissionStepList.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVOrbitScreens.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "story/KVBlockPlayer.h"
#include "story/KVESelectBlockBox.h"
#include "zone/KVZone.h"

namespace {

using missionruntest::MissionRunTest;
using missionruntest::kFaction;
using missionruntest::kRival;

// The captain lands where an accepted cargo mission's pick-up waits, picks
// the step in the hub, reads the step's description and pay, touches its
// way of doing it, watches the result lines come in, and continues back to
// the hub; the save keeps the step done, the crate aboard, the next step
// revealed, the pay and the turns, committed.
TEST_F(MissionRunTest, LandOpenFromTheHubResolveContinueAndReadTheSave)
{
    setTurn(300);
    cargoMission(40, 1000);
    KVZone* hub = landAndOpenHub();
    ASSERT_NE(hub, nullptr);
    tick(1.0f);
    sg::SGMenuItem* button = stepButton(hub, firstStep);
    ASSERT_NE(button, nullptr) << "the hub lists the step due here";
    clickNode(button);
    auto* run = waitFor<KVZoneMissionRun>();
    ASSERT_NE(run, nullptr) << "the step's screen is pushed over the hub; " << hub->lastSpokenLine() << " at "
                            << centreOf(button).x << "," << centreOf(button).y << " shown "
                            << hub->getContactsLayer()->isVisible();
    EXPECT_EQ(run->getStep()->getId(), firstStep);
    EXPECT_EQ(run->getZone()->getId(), zone);
    EXPECT_EQ(rowTitles(run), (std::vector<std::string>{"Decisive Action", "Try Again Later"}));
    EXPECT_TRUE(showsText(run, "If successful, we are due"));
    EXPECT_TRUE(showsText(run, "We are here to retrieve the crate of spice."));
    ASSERT_NE(run->getHud(), nullptr);
    // The footer plate runs from the credit trays, 250 points in, to the
    // right edge of the window.
    sg::SGNode* plate =
        run->getHud()->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kFooterPlateTag);
    ASSERT_NE(plate, nullptr);
    const float windowWidth = run->getContentSize().width;
    const sg::SGPoint plateLeft = plate->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f));
    const sg::SGPoint plateRight =
        plate->convertToWorldSpace(sg::SGPoint(plate->getContentSize().width, 0.0f));
    EXPECT_FLOAT_EQ(plateLeft.x, 250.0f);
    EXPECT_FLOAT_EQ(plateRight.x, windowWidth);
    EXPECT_FLOAT_EQ(plateLeft.y, 0.0f);

    const int turnBefore = sql("SELECT turn FROM GameData;");
    touchRow(run, 0);
    EXPECT_FALSE(run->isOptionResolved() && !run->isResultShown()) << "the panel is built in the same touch";
    ASSERT_TRUE(run->isResultShown());
    EXPECT_TRUE(hasLine(run, "The crate of spice has been added to our cargo."));
    EXPECT_TRUE(hasLine(run, "We have been paid"));
    EXPECT_TRUE(hasLine(run, "Our mission is not yet complete, now we must deliver a package."));
    EXPECT_TRUE(hasLine(run, "Our mission has taken"));
    EXPECT_EQ(run->getNextStepId(), secondStep);
    sg::SGMenu* buttons = resultButtons(run);
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->getChildren()->count(), 2u) << "Continue and Plot Course";
    // The buttons' captions come in with their buttons, after the lines.
    const auto captionOpacities = [buttons]() {
        std::vector<int> out;
        for (unsigned i = 0; i < buttons->getChildren()->count(); ++i) {
            auto* item = static_cast<sg::SGMenuItemSprite*>(buttons->getChildren()->objectAtIndex(i));
            auto* caption = dynamic_cast<sg::SGSprite*>(item->getNormalImage()->getChildByTag(1));
            out.push_back(caption != nullptr ? caption->getDisplayedOpacity() : -1);
        }
        return out;
    };
    EXPECT_EQ(captionOpacities(), (std::vector<int>{0, 0}));
    tick(3.0f);
    EXPECT_EQ(captionOpacities(), (std::vector<int>{255, 255}));

    // Continue returns to the hub.
    clickNode(static_cast<sg::SGNode*>(buttons->getChildren()->objectAtIndex(0)));
    EXPECT_EQ(waitFor<KVZone>(20), hub);

    dropUncommitted();
    const std::string m = std::to_string(mission);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionSegment WHERE missionId = " + m + ";"), 1);
    EXPECT_EQ(sql("SELECT characterKnows FROM GameMissionStep WHERE _id = " + std::to_string(secondStep) + ";"), 2);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionItem WHERE missionId = " + m + " AND itemType = 1;"), 1);
    EXPECT_EQ(money(), 1500);
    const int turnAfter = sql("SELECT turn FROM GameData;");
    EXPECT_GE(turnAfter - turnBefore, 5);
    EXPECT_LE(turnAfter - turnBefore, 9);
    EXPECT_GT(sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kFaction) + ";"), 10);
    EXPECT_LT(sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kRival) + ";"), 0);
    EXPECT_GT(sql("SELECT contactRep FROM GameContact WHERE _id = " + std::to_string(contact) + ";"), 5);
    EXPECT_EQ(KVZoneMissionRun::queuedAnalyticsCount(), 0u) << "the hit went out a frame later";
}

// The last step of a mission completes it: the mission goes, the count of
// completed missions rises, and only Continue is offered.
TEST_F(MissionRunTest, TheLastStepCompletesTheMission)
{
    setTurn(300);
    cargoMission(40, 400, 900, false, 3, 1);
    KVZoneMissionRun* run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    run->resolveOption(40);
    EXPECT_TRUE(run->isMissionComplete());
    EXPECT_TRUE(hasLine(run, "We have completed our mission!"));
    ASSERT_NE(resultButtons(run), nullptr);
    EXPECT_EQ(resultButtons(run)->getChildren()->count(), 1u);
    dropUncommitted();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(mission) + ";"), 0);
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 8;"), 1);
    EXPECT_EQ(money(), 900);
}

// Late pay: half from the first turn late, a point less each week, a quarter
// at most; a story mission (type above 1000) three quarters, a point less
// each 25 turns, half at most; in the description, in the Missions list's
// step row and in the pay itself, all one figure: the payment times the
// mission's single-precision factor, truncated (0.7 is a shade below, so
// 100 at 70% pays 69).
TEST_F(MissionRunTest, LatePayScalesWithTheWeeksOverdue)
{
    struct Case {
        int turn;
        double factor;
        int paid;
        bool story = false;
        int payment = 1000;
    };
    // A week is ten turns: 9 turns late is still the first week, 30 is the
    // fourth, and the 25-point cap is reached at 250 turns late.
    for (const Case& c : {Case{300, 1.0, 1000}, Case{301, 0.5, 500}, Case{309, 0.5, 500}, Case{310, 0.49, 490},
                          Case{330, 0.47, 470}, Case{549, 0.26, 259}, Case{550, 0.25, 250}, Case{900, 0.25, 250},
                          Case{301, 0.75, 750, true}, Case{324, 0.75, 750, true}, Case{325, 0.74, 740, true},
                          Case{560, 0.65, 649, true}, Case{925, 0.5, 500, true}, Case{2000, 0.5, 500, true},
                          Case{425, 0.7, 489, true, 700}, Case{425, 0.7, 69, true, 100},
                          Case{310, 0.49, 147, false, 300}, Case{549, 0.26, 181, false, 700}}) {
        SCOPED_TRACE(std::to_string(c.turn) + (c.story ? " story " : " ") + std::to_string(c.payment));
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM GameMissionStep;");
        setTurn(c.turn);
        openOwnMap();
        map->getGameData()->setMoney(0);
        map->getGameData()->setTurn(c.turn);
        cargoMission(40, c.payment, 300, false, 3, 1);
        if (c.story) {
            exec("UPDATE GameMission SET missionType = 2001;");
        }
        KVStatusMissionStepList* list = KVStatusMissionStepList::create(
            sql("SELECT missionId FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";"), map, nullptr,
            600);
        ASSERT_NE(list, nullptr);
        scene->addChild(list);
        std::string shown;
        for (const std::string& t : texts(list)) {
            shown += t + " | ";
        }
        EXPECT_TRUE(showsText(list, "Pays " + std::string(formatMoney(c.paid)))) << "the list shows what is paid: "
                                                                                  << shown;
        list->removeFromParentAndCleanup(true);
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        EXPECT_NEAR(run->getPaymentFactor(), c.factor, 1e-6);
        EXPECT_EQ(showsText(run, "as we have missed the mission's deadline"), c.factor != 1.0);
        if (c.factor != 1.0) {
            EXPECT_TRUE(showsText(run, "we are only due " + std::string(formatMoney(c.paid))));
        }
        run->resolveOption(40);
        EXPECT_EQ(money(), c.paid);
        run->removeFromParentAndCleanup(true);
    }
}

// What a step offers follows its action id and the room aboard.
TEST_F(MissionRunTest, TheOptionListFollowsTheActionIdAndTheRoomAboard)
{
    struct Case {
        int action;
        int missionType;
        int segmentType;
        int rep;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases = {
        {1, 3, 1, 26, {"Meeting over Spice Plate", "Try Again Later"}},
        {2, 3, 1, 0, {"Public Meeting", "Try Again Later"}},
        {7, 3, 1, 0, {"To Battle!", "Try Again Later"}},
        {17, 3, 1, 0, {"Decisive Action", "Try Again Later"}},
        {100, 3, 1, 0, {"In a Smoky Spice Den", "Try Again Later"}},
        {40, 3, 1, 0, {"Decisive Action", "Try Again Later"}},
        {701, 3, 1, 0, {"Dockmaster Bribe", "Unchallenged Authority", "Stellar Charting", "Ship's Manifest",
                        "Try Again Later"}},
        {7, 30, 1, 0, {"Try Again Later"}},
        {8, 30, 1, 0, {"Direct Attack", "Try Again Later"}},
        {14, 3, 1, 0, {}},
        {120, 3, 6, 0, {"Try Again Later"}},
        {200, 3, 4, 0, {"Try Again Later"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM GameMissionStep;");
        setRep(kFaction, c.rep);
        if (map != nullptr) {
            map->getCharacterRank(kFaction)->setRep(c.rep);
        }
        cargoMission(c.action, 100, 900, false, c.missionType, c.segmentType);
        if (c.segmentType == 6 || c.segmentType == 4) {
            // Every cabin or cell already taken.
            openOwnMap();
            KVEShipComponentModel* summary = map->getShipFigure()->getShipSummary();
            const int room = c.segmentType == 6 ? summary->getHoldsGuest() : summary->getHoldsPrisoner();
            for (int i = 0; i < room; ++i) {
                exec("INSERT INTO GameMissionItem (missionId, itemType, itemName) VALUES (" + std::to_string(mission) +
                     ", " + (c.segmentType == 6 ? "2" : "3") + ", 'Aboard');");
            }
        }
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(rowTitles(run), c.titles);
        EXPECT_EQ(run->isAutoResolveStep(), c.action == 14);
        if (c.segmentType == 6) {
            EXPECT_TRUE(showsText(run, "We lack the passenger cabins to bring a guest aboard."));
        }
        if (c.segmentType == 4) {
            EXPECT_TRUE(showsText(run, "We lack the secured cells to bring a prisoner aboard."));
        }
        run->removeFromParentAndCleanup(true);
    }
}

// The skill save rolls the crew's skill as strong dice and half the
// captain's attribute as standard dice against the threat and difficulty;
// a friendly locale eases the opposition.
TEST_F(MissionRunTest, SkillSaveDicePools)
{
    struct Case {
        int turn;
        int difficulty;
        bool friendly;
        int skill;
        int charisma;
        int dice[4];
    };
    exec("UPDATE GameData SET difficult = 2;");
    const Case cases[] = {
        {1000, 4, false, 6, 7, {6, 3, 3, 6}},
        {1000, 4, true, 6, 7, {6, 3, 1, 4}},
        {100, 0, false, 0, 1, {0, 0, 2, 1}},
    };
    cargoMission(40, 100, 5000, false, 3, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn * 10 + (c.friendly ? 1 : 0));
        setTurn(c.turn);
        exec("UPDATE GameData SET difficult = 2;");
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        run->getGameData()->setTurn(c.turn);
        run->getGameData()->setDifficult(2);
        KVMapShipSprite* figure = map->getShipFigure();
        ASSERT_NE(figure, nullptr);
        KVEJobModel* jobs = KVEJobModel::create();
        jobs->setSkNegotiate(c.skill / 2);
        KVEJobModel* own = KVEJobModel::create();
        own->setSkNegotiate(c.skill - c.skill / 2);
        figure->setCrewJobSkills(jobs);
        figure->setBonusJobSkills(own);
        if (figure->getCaptain() == nullptr) {
            figure->setCaptain(KVEGameCharacterModel::create());
        }
        figure->getCaptain()->setAttCharisma(c.charisma);
        run->setFriendlyLocale(c.friendly);
        sgtest::inCallersStep(*databases().save->getDb(), [&] { run->rollSkillSave(15, 5, c.difficulty, 0); });
        EXPECT_EQ(std::vector<int>(run->lastSaveDice(), run->lastSaveDice() + 4),
                  std::vector<int>(c.dice, c.dice + 4));
        EXPECT_TRUE(hasLine(run, "[Skill Save] Rolled our Skill"));
        EXPECT_EQ(hasLine(run, "friendly locale"), c.friendly);
        EXPECT_TRUE(run->isSaveRolled());
        run->removeFromParentAndCleanup(true);
    }
}

// A failure in the middle of a resolution undoes it whole: the step, the
// money and the turn stand as before in the save, the game is made again
// from it, and the step's screen opened again there offers the options, with
// the captain's input on.
TEST_F(MissionRunTest, AFailureMidResolutionIsRolledBackWithInputOn)
{
    setTurn(300);
    cargoMission(40, 1000);
    KVZoneMissionRun* run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    KVRegionMapScene* before = map;
    KVZoneMissionRun::setResolutionFault([this]() {
        exec("UPDATE GameData SET money = 99999;");
        throw std::runtime_error("disk full");
    });
    run->setInputEnabled(false);
    run->resolveOption(40);
    KVZoneMissionRun::setResolutionFault(nullptr);
    EXPECT_EQ(money(), 500);
    EXPECT_EQ(sql("SELECT turn FROM GameData;"), 300);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionItem;"), 0);
    KVRegionMapScene* again = madeAgainAfter(before, "disk full");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getGameData()->getMoney(), 500);
    EXPECT_EQ(again->getGameData()->getTurn(), 300);

    run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->isOptionResolved());
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(resultButtons(run), nullptr) << "no result panel";
    run->resolveOption(40);
    EXPECT_EQ(money(), 1500) << "the step can be done after all";
}

// A trail search is the skill test its row shows; a failure fails the step
// and the mission goes with it.
TEST_F(MissionRunTest, TrailSearchesAreSkillTests)
{
    setTurn(5000);
    exec("UPDATE GameConfig SET hostileIndex = 50.0;");
    cargoMission(701, 1000, 9000, false, 3, 1);
    KVZoneMissionRun* run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    run->getGameData()->setTurn(5000);
    setRandomState(12345);
    run->resolveOption(726);
    EXPECT_TRUE(run->isSaveRolled());
    EXPECT_TRUE(hasLine(run, "Navigation + Resilience test"));
    EXPECT_EQ(run->isStepFailed(), !run->isSaveSucceeded());
    if (run->isStepFailed()) {
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(mission) + ";"), 0);
        EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 9;"), 1);
    }
}

// A ship fight queued from the step writes its pending row: the range and
// the hostility follow the offset as they are (-2 gives 3 and -6, 0 gives 5
// and -4); the kind of ship is drawn for a step that names none (-1, 0).
TEST_F(MissionRunTest, ShipCombatPendingRow)
{
    setTurn(300);
    cargoMission(7, 1000, 900, false, 3, 1);
    struct Case {
        int altCount;
        int offset;
        int range;
        int hostility;
    };
    for (const Case& c : {Case{3, -2, 3, -6}, Case{3, 0, 5, -4}, Case{0, 0, 5, -4}, Case{-1, -2, 3, -6}}) {
        SCOPED_TRACE(std::to_string(c.altCount) + " at " + std::to_string(c.offset));
        exec("DELETE FROM GameCombatPending; DELETE FROM GameScore;");
        exec("UPDATE GameMissionStep SET altCount = " + std::to_string(c.altCount) + ";");
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        sgtest::inCallersStep(*databases().save->getDb(), [&] { run->queueShipCombat(false, c.offset); });
        EXPECT_EQ(sql("SELECT combatRange FROM GameCombatPending;"), c.range);
        EXPECT_EQ(sql("SELECT hostilityIndex FROM GameCombatPending;"), c.hostility);
        EXPECT_EQ(sql("SELECT missionStepId FROM GameCombatPending;"), firstStep);
        const int aiType = sql("SELECT aiType FROM GameCombatPending;");
        if (c.altCount <= 0) {
            EXPECT_TRUE(aiType == 1 || aiType == 3 || aiType == 4 || aiType == 8) << aiType;
        } else {
            EXPECT_EQ(aiType, c.altCount) << "the step's own kind, not a drawn one";
        }
        EXPECT_EQ(sql("SELECT combatFactionId FROM GameCombatPending;"), kRival);
        EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 15;"), 1);
        EXPECT_TRUE(run->isCombatPending());
        run->removeFromParentAndCleanup(true);
    }
}

// The enemy ship of a step's fight is generated with the map's rich-hold
// flag: on the same draws a rich hold carries more.
TEST_F(MissionRunTest, TheStepsEnemyShipFollowsTheMapsRichHoldFlag)
{
    setTurn(300);
    cargoMission(7, 1000, 900, false, 3, 1);
    exec("UPDATE GameMissionStep SET altCount = 2;");
    std::vector<int> carried;
    for (const bool rich : {false, true}) {
        SCOPED_TRACE(rich);
        exec("DELETE FROM GameCombatPending;");
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        map->shipCombatFlag = rich;
        setRandomState(4711);
        sgtest::inCallersStep(*databases().save->getDb(), [&] { run->queueShipCombat(false, 0); });
        carried.push_back(sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = (SELECT "
                              "combatShipId FROM GameCombatPending);"));
        run->removeFromParentAndCleanup(true);
    }
    map->shipCombatFlag = false;
    EXPECT_GT(carried[1], carried[0]);
}

// A step id that does not exist makes no screen; the hub stays as it is.
TEST_F(MissionRunTest, AMissingStepMakesNoScreen)
{
    openOwnMap();
    EXPECT_EQ(KVZoneMissionRun::create(zone, 424242, map), nullptr);
    EXPECT_EQ(KVOrbitScreens::makeMissionRun(zone, 424242, map), nullptr);
}

// Try Again Later leaves the screen without resolving anything.
TEST_F(MissionRunTest, TryAgainLaterLeaves)
{
    setTurn(300);
    cargoMission(40, 1000);
    KVZone* hub = landAndOpenHub();
    ASSERT_NE(hub, nullptr);
    tick(1.0f);
    clickNode(stepButton(hub, firstStep));
    auto* run = waitFor<KVZoneMissionRun>();
    ASSERT_NE(run, nullptr);
    touchRow(run, 1);
    EXPECT_EQ(waitFor<KVZone>(20), hub);
    EXPECT_EQ(money(), 500);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";"), 1);
}

// A touched option sounds as the table takes the touch and again as the
// screen takes the option.
TEST_F(MissionRunTest, ATouchedOptionSoundsTwice)
{
    setTurn(300);
    cargoMission(40, 1000);
    KVZone* hub = landAndOpenHub();
    ASSERT_NE(hub, nullptr);
    tick(1.0f);
    clickNode(stepButton(hub, firstStep));
    auto* run = waitFor<KVZoneMissionRun>();
    ASSERT_NE(run, nullptr);
    clearPlayedEffects();
    touchRow(run, 0);
    ASSERT_TRUE(run->isOptionResolved());
    ASSERT_GE(playedEffects().size(), 2u);
    EXPECT_EQ(std::vector<int>(playedEffects().begin(), playedEffects().begin() + 2), (std::vector<int>{1, 1}));
}

// Plot Course, pressed on a result that leads on to the next step, writes
// the course to that step's world as a step of its own (the save refuses a
// write outside one) and leaves the screen: the save's course ends at the
// world.
TEST_F(MissionRunTest, PlotCourseWritesTheCourseToTheNextStepsWorldAsAStep)
{
    setTurn(300);
    cargoMission(40, 1000);
    exec("DELETE FROM GamePathStep;");
    KVZone* hub = landAndOpenHub();
    ASSERT_NE(hub, nullptr);
    tick(1.0f);
    clickNode(stepButton(hub, firstStep));
    auto* run = waitFor<KVZoneMissionRun>();
    ASSERT_NE(run, nullptr);
    touchRow(run, 0);
    ASSERT_TRUE(run->isResultShown());
    sg::SGMenu* buttons = resultButtons(run);
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->getChildren()->count(), 2u);
    tick(3.0f);
    clickNode(static_cast<sg::SGNode*>(buttons->getChildren()->objectAtIndex(1)));
    EXPECT_EQ(waitFor<KVZone>(20), hub);
    const int world =
        sql("SELECT worldId FROM map.MapPlanet WHERE _id = (SELECT planetId FROM map.MapZone WHERE "
            "_id = " +
            std::to_string(otherZone) + ");");
    EXPECT_GT(sql("SELECT COUNT(*) FROM GamePathStep;"), 0) << "a course is plotted";
    EXPECT_EQ(sql("SELECT worldId FROM GamePathStep ORDER BY _id DESC LIMIT 1;"), world)
        << "it ends at the next step's world";
}

// Plot Course to a next step whose world no route reaches plots nothing but
// still leaves the screen, as Continue does.
TEST_F(MissionRunTest, PlotCourseWithoutARouteStillLeaves)
{
    setTurn(300);
    cargoMission(40, 1000);
    // The other world lies in a quadrant of its own that no gate joins.
    exec("INSERT INTO map.MapQuadrant (name, regionId, active, factionId) VALUES ('Lone Reach', 4242, 1, 3);");
    exec("UPDATE map.MapPlanet SET regionId = 4242 WHERE _id = (SELECT planetId FROM map.MapZone WHERE _id = " +
         std::to_string(otherZone) + ");");
    KVZone* hub = landAndOpenHub();
    ASSERT_NE(hub, nullptr);
    tick(1.0f);
    clickNode(stepButton(hub, firstStep));
    auto* run = waitFor<KVZoneMissionRun>();
    ASSERT_NE(run, nullptr);
    touchRow(run, 0);
    ASSERT_TRUE(run->isResultShown());
    sg::SGMenu* buttons = resultButtons(run);
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->getChildren()->count(), 2u);
    tick(3.0f);
    clickNode(static_cast<sg::SGNode*>(buttons->getChildren()->objectAtIndex(1)));
    EXPECT_EQ(waitFor<KVZone>(20), hub);
}

// The briefing's cargo tray pushes the cargo list over the briefing, which
// stays beneath it; so it does after a result, when the footer is rebuilt.
TEST_F(MissionRunTest, TheCargoTrayPushesTheCargoListOverTheBriefing)
{
    setTurn(300);
    cargoMission(40, 1000);
    KVZone* hub = landAndOpenHub();
    ASSERT_NE(hub, nullptr);
    tick(1.0f);
    clickNode(stepButton(hub, firstStep));
    auto* run = waitFor<KVZoneMissionRun>();
    ASSERT_NE(run, nullptr);
    int made = 0;
    KVRegionMapHudEverywhere::setCargoListMaker([&made](KVRegionMap*, bool, KVMapOverlayDelegate*) -> sg::SGNode* {
        ++made;
        return sg::SGLayer::create();
    });
    for (const bool resolved : {false, true}) {
        SCOPED_TRACE(resolved ? "after the result" : "at the briefing");
        if (resolved) {
            run->resolveOption(40);
            ASSERT_TRUE(run->isOptionResolved());
            tick(1.0f);
        }
        const unsigned int depth = director->getSceneStackCount();
        sg::SGScene* briefing = director->getRunningScene();
        made = 0;
        EXPECT_TRUE(sgtest::pressIcon(run, "main_hud_cargo_tray_normal.png"));
        tick(0.5f);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(director->getSceneStackCount(), depth + 1) << "pushed over the briefing, not in its place";
        director->popScene();
        tick(0.2f);
        EXPECT_EQ(director->getRunningScene(), briefing);
        EXPECT_NE(run->getParent(), nullptr);
    }
    KVRegionMapHudEverywhere::setCargoListMaker(nullptr);
}

// A key bound to the wheel works on a mission run as any bound key: a notch
// bound to the cargo key pushes the cargo list over the briefing.
TEST_F(MissionRunTest, TheCargoKeyBoundToTheWheelPushesTheCargoList)
{
    setTurn(300);
    cargoMission(40, 1000);
    KVZone* hub = landAndOpenHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(map, nullptr);
    map->keyBindings[sg::kSGKeyWheelUp] = 6009;
    tick(1.0f);
    clickNode(stepButton(hub, firstStep));
    ASSERT_NE(waitFor<KVZoneMissionRun>(), nullptr);
    tick(0.5f);
    int made = 0;
    KVRegionMapHudEverywhere::setCargoListMaker([&made](KVRegionMap*, bool, KVMapOverlayDelegate*) -> sg::SGNode* {
        ++made;
        return sg::SGLayer::create();
    });
    const unsigned int depth = director->getSceneStackCount();
    wheelUp();
    tick(0.5f);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(director->getSceneStackCount(), depth + 1);
    KVRegionMapHudEverywhere::setCargoListMaker(nullptr);
}

}  // namespace

namespace {

// The aftermath as the save keeps it: a success, a partial counter step, a
// counter step that fills, a failure that loses the mission and its goods,
// and a failure of a segment that may be tried again.
TEST_F(MissionRunTest, AftermathCases)
{
    struct Case {
        const char* name;
        int action;  // the way touched (726 fails against an overwhelming opposition)
        int segmentType;
        int counter;
        int counterMax;
        bool stepKept;
        bool missionKept;
        int paid;
        const char* line;
    };
    const Case cases[] = {
        {"success", 40, 1, 0, 0, false, false, 1000, "We have completed our mission!"},
        {"partial counter", 40, 8, 0, 2, true, true, 0, "We have completed 1 of 2 required actions"},
        {"counter fills", 40, 8, 1, 2, false, false, 1000, "We have completed our mission!"},
        {"partial required action", 40, 12, 0, 2, false, true, 1000, "We have completed 1 of 2 required actions"},
        {"failure", 726, 1, 0, 0, false, false, 0, "The crate of spice we have been carrying has been taken from us."},
        {"retry segment", 726, 10, 0, 0, true, true, 0, "all is not lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM GameMissionStep; "
             "DELETE FROM GameMissionItem; DELETE FROM GameScore;");
        openOwnMap();
        map->getGameData()->setMoney(0);
        // Many turns at a high hostility: the opposition's dice overwhelm a
        // crew without the skill.
        map->getGameData()->setTurn(c.action == 726 ? 200000 : 300);
        map->getGameData()->setHostileIndex(50.0);
        cargoMission(c.action, 1000, 900000, false, 3, c.segmentType);
        exec("UPDATE GameMissionSegment SET counter = " + std::to_string(c.counter) +
             ", counterMax = " + std::to_string(c.counterMax) + ";");
        exec("INSERT INTO GameMissionItem (missionId, itemType, itemName) VALUES (" + std::to_string(mission) +
             ", 1, 'crate of spice');");
        // A segment of required actions has a step for each; the one done
        // goes, the others wait.
        const int otherStep =
            c.segmentType == 12 ? addSegmentWithStepIn(sql("SELECT MAX(_id) FROM GameMissionSegment;")) : -1;
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        run->resolveOption(c.action);
        EXPECT_TRUE(run->isResultShown());
        EXPECT_TRUE(hasLine(run, c.line));
        if (otherStep != -1) {
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(otherStep) + ";"), 1);
        }
        const std::string m = std::to_string(mission);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";"),
                  c.stepKept ? 1 : 0);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + m + ";"), c.missionKept ? 1 : 0);
        EXPECT_EQ(money(), c.paid);
        if (c.action == 726) {
            EXPECT_TRUE(run->isStepFailed());
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameScore WHERE scoreType = 9;"), c.segmentType == 10 ? 0 : 1);
        }
        if (std::string(c.name) == "partial counter") {
            EXPECT_EQ(sql("SELECT counter FROM GameMissionSegment WHERE missionId = " + m + ";"), 1);
            EXPECT_TRUE(hasLine(run, "Our payment is due to us at a later time."));
            EXPECT_EQ(run->getNextStepId(), -1);
        }
        run->removeFromParentAndCleanup(true);
    }
}

// The captain's Honorable trait adds to the reputation gained.
TEST_F(MissionRunTest, HonorableCaptain)
{
    setTurn(300);
    cargoMission(40, 0, 900, true, 3, 1);
    openOwnMap();
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_NE(figure, nullptr);
    if (figure->getCaptain() == nullptr) {
        figure->setCaptain(KVEGameCharacterModel::create());
    }
    sg::SGArray* traits = sg::SGArray::create();
    KVEGameCharacterTraitModel* honorable = KVEGameCharacterTraitModel::create();
    honorable->setTraitId(188);
    traits->addObject(honorable);
    figure->getCaptain()->setTraits(traits);
    KVZoneMissionRun* run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    run->resolveOption(40);
    EXPECT_TRUE(hasLine(run, "Honorable Trait has increased our Personal and faction Reputation bonuses"));
    EXPECT_TRUE(hasLine(run, "Our payment is due to us at a later time.")) << "a step without pay";
    EXPECT_GE(run->getRepChangeFor(), 3);
}

}  // namespace

namespace {

// A step with a story before it: the options wait while the story plays,
// the story plays once, and the screen's panels come back afterwards.
TEST_F(MissionRunTest, APreBlockPlaysOnceBeforeTheOptions)
{
    KVBlockPlayer::registerOpener();
    setTurn(300);
    cargoMission(40, 1000);
    exec("UPDATE GameMissionStep SET preBlockId = 7860 WHERE _id = " + std::to_string(firstStep) + ";");
    KVZone* hub = landAndOpenHub();
    ASSERT_NE(hub, nullptr);
    tick(1.0f);
    clickNode(stepButton(hub, firstStep));
    KVBlockPlayer* player = waitFor<KVBlockPlayer>();
    ASSERT_NE(player, nullptr) << "the story before the step plays first";
    tick(0.9f);
    clickAt(sg::SGPoint(640, 360));
    pressKey(32);
    releaseKey(32);
    ASSERT_NE(waitFor<KVESelectBlockBox>(20), nullptr);
    typeKey(67);
    auto* run = waitFor<KVZoneMissionRun>(30);
    ASSERT_NE(run, nullptr) << "the player gives the step's screen back";
    EXPECT_TRUE(run->getSpareFlag3()) << "the story is marked as played";
    EXPECT_TRUE(run->getOrdersPage()->isVisible());
    EXPECT_TRUE(run->getTabMenu()->isVisible());
    run->onEnterTransitionDidFinish();
    tick(0.5f);
    EXPECT_EQ(dynamic_cast<KVZoneMissionRun*>(topScreen()), run) << "a later entry plays nothing";
    KVBlockPlayerOpener::setMaker(nullptr);
}

}  // namespace

namespace {

// The hand-over segment just before a finished step's goes with it, but
// only when it is this mission's own.
TEST_F(MissionRunTest, OnlyThisMissionsHandOverSegmentGoes)
{
    setTurn(300);
    for (bool own : {true, false}) {
        SCOPED_TRACE(own);
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM GameMissionStep;");
        openOwnMap();
        cargoMission(40, 100, 900, false, 3, 9);
        const int handOverMission = mission;
        const int handOver = sql("SELECT MAX(_id) FROM GameMissionSegment;");
        if (!own) {
            cargoMission(40, 100, 900, false, 3, 1);
            exec("DELETE FROM GameMissionSegment WHERE missionId = " + std::to_string(mission) + ";");
            exec("INSERT INTO GameMissionSegment (_id, missionId, counter, counterMax, segmentTypeId, segmentDesc) "
                 "VALUES (" + std::to_string(handOver + 1) + ", " + std::to_string(mission) + ", 0, 0, 1, 'x');");
        } else {
            exec("INSERT INTO GameMissionSegment (_id, missionId, counter, counterMax, segmentTypeId, segmentDesc) "
                 "VALUES (" + std::to_string(handOver + 1) + ", " + std::to_string(mission) + ", 0, 0, 1, 'x');");
            exec("INSERT INTO GameMissionSegment (missionId, counter, counterMax, segmentTypeId, segmentDesc) VALUES (" +
                 std::to_string(mission) + ", 0, 0, 1, 'later');");
        }
        const int stepId = addSegmentWithStepIn(handOver + 1);
        KVZoneMissionRun* run = screenFor(stepId);
        ASSERT_NE(run, nullptr);
        run->resolveOption(40);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionSegment WHERE _id = " + std::to_string(handOver) + ";"),
                  own ? 0 : 1)
            << "mission " << handOverMission;
        run->removeFromParentAndCleanup(true);
    }
}

}  // namespace

namespace {

// The traits the step's pay and conflict name stand in the static data.
TEST_F(MissionRunTest, TheTraitsThePayNamesAreInTheData)
{
    struct Case {
        int id;
        const char* name;
        int actionType;
    };
    for (const Case& c : {Case{199, "Scrupulous", 11}, Case{164, "Relentless", -1}, Case{188, "Honorable", -1},
                          Case{178, "Warhawk", -1}}) {
        SCOPED_TRACE(c.name);
        KVETraitModel* trait = databases().data->readTrait(c.id);
        ASSERT_NE(trait, nullptr);
        EXPECT_EQ(trait->getTraitName(), c.name);
        if (c.actionType != -1) {
            EXPECT_EQ(trait->getActionType(), c.actionType);
        }
    }
}

}  // namespace
