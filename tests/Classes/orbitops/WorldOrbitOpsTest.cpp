#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/orbitops/OrbitOpsFixture.h"
#include "base/SGInteger.h"
#include "extensions/SGScrollView.h"
#include "labels/SGLabelBMFont.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"

// A captain at world 1 opens the orbit, picks Defensive Patrol in its hex
// menu and gets the patrol's card screen: five cards of the patrol's decks
// laid out, the hand stored with its expiry, both odds lines written, the
// hex menu of what the world allows, and no place to resume in the save.
TEST_F(WorldOrbitOpsTest, DefensivePatrolFromTheOrbitDealsAndStoresAHand)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, 1);");
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr) << "the hex menu opens the operation's card screen";
    EXPECT_EQ(ops->getOperationType(), 1);
    EXPECT_EQ(ops->getOrbitDelegate(), static_cast<KVWorldOrbitDelegate*>(orbit));
    const std::vector<int> ids = handIds(ops);
    ASSERT_EQ(ids.size(), 5u);
    for (int id : ids) {
        EXPECT_TRUE(orbitcards::isCard(id)) << id;
    }
    EXPECT_EQ(storedSlots(), ids) << "the hand is stored slot by slot";
    const int expires = sql("SELECT turnExpires FROM GameOrbitalPending WHERE planetId = 9001 AND pendingType = 1;");
    EXPECT_GE(expires, 700);
    EXPECT_LE(expires, 999);
    for (int position = 1; position <= 5; ++position) {
        EXPECT_NE(ops->getChildByTag(position), nullptr) << "card " << position << " is laid out";
    }
    ASSERT_NE(ops->getRewardOddsLabel(), nullptr);
    ASSERT_NE(ops->getRiskOddsLabel(), nullptr);
    EXPECT_NE(std::string(ops->getRewardOddsLabel()->getString()).find("% Rare Reward"), std::string::npos);
    EXPECT_NE(std::string(ops->getRiskOddsLabel()->getString()).find("% Max Risk"), std::string::npos);
    // Before a card is drawn the factor panel shows in its view, from the
    // top: the operation's description, its first row, stands whole inside
    // the view's rectangle.
    sg::SGNode* view = ops->getRiskOddsLabel();
    while (view != nullptr && dynamic_cast<sg::extension::SGScrollView*>(view) == nullptr) {
        view = view->getParent();
    }
    ASSERT_NE(view, nullptr) << "the factors lie in a scroll view";
    const sg::SGPoint corner = view->convertToWorldSpace(sg::SGPoint(0, 0));
    const sg::SGSize area = static_cast<sg::extension::SGScrollView*>(view)->getViewSize();
    sg::SGNode* column = ops->getRiskOddsLabel()->getParent()->getParent();
    ASSERT_NE(column, nullptr);
    ASSERT_GT(column->getChildrenCount(), 0u);
    // The column stacks its rows with falling z-orders: the first row has
    // the highest.
    sg::SGNode* description = nullptr;
    for (unsigned i = 0; i < column->getChildrenCount(); ++i) {
        auto* row = static_cast<sg::SGNode*>(column->getChildren()->objectAtIndex(i));
        if (description == nullptr || row->getZOrder() > description->getZOrder()) {
            description = row;
        }
    }
    const sg::SGPoint foot = description->convertToWorldSpace(sg::SGPoint(0, 0));
    const sg::SGPoint head = description->convertToWorldSpace(sg::SGPoint(0, description->getContentSize().height));
    EXPECT_GE(foot.y, corner.y);
    EXPECT_LE(head.y, corner.y + area.height);
    EXPECT_GE(foot.x, corner.x);
    EXPECT_EQ(menuTitles(ops->getContentLayer()->getChildByTag(KVWorldOrbitOps::kOpsMenuTag)),
              (std::vector<std::string>{"Defensive Patrol", "Piracy"}));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType IN (48, 60);"), 0);
    EXPECT_EQ(ops->getZoneTotals()->getEconRating(), 12);
    EXPECT_EQ(ops->getFactionConflict()->getId(), -1);
    EXPECT_TRUE(inputOn());

    // The same seeds deal the same hand again.
    backToMap();
    exec("DELETE FROM GameOrbitalPending;");
    seed();
    KVWorldOrbitOps* again = openOperation();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(handIds(again), ids);
}

// The draws weigh the officers' own skills as the ship's refresh tallies
// them: ordinary crew count in none, and what a job grants stays out (the
// job totals carry it).
TEST_F(WorldOrbitOpsTest, DrawsWeighTheOfficersOwnSkills)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    exec("INSERT INTO Character (_id, characterId, health, spirit, level, status) VALUES (520, 1, 90, 90, 1, 0);");
    exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, skPilot, skGunnery, "
         "skCommand) VALUES (520, 520, " + std::to_string(ship) + ", 3, 'Deckhand', 9, 9, 9);");
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    auto* officer = dynamic_cast<KVEGameCharacterModel*>(
        ops->getRegionMap()->getShipFigure()->getCrew()->objectForKey(500));
    ASSERT_NE(officer, nullptr);
    officer->getJobSkills()->setSkCommand(10);
    officer->getJobSkills()->setSkPilot(4);
    const orbitdraws::Inputs in = ops->drawInputs();
    EXPECT_EQ(in.skillCommand, 30);
    EXPECT_EQ(in.skillPilot, 15);
}

// Over a quarantined world the patrol deals its quarantine card once per
// screen, the hand's own draws included: Break Quarantine for a rumour
// with less than 260 turns left.
TEST_F(WorldOrbitOpsTest, APatrolDealsTheQuarantineCardOncePerScreen)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
         "(9001, 5, 1, 500, 1);");
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    ASSERT_EQ(ops->getOrbitDelegate()->getPlanetRumor()->getRumorType(), 5);
    std::vector<int> dealt = handIds(ops);
    for (int draw = 0; draw < 40; ++draw) {
        dealt.push_back(ops->rollRewardCard()->getValue());
    }
    EXPECT_EQ(std::count(dealt.begin(), dealt.end(), 77), 1);
    EXPECT_EQ(std::count(dealt.begin(), dealt.end(), 76), 0);
}

// A stored hand comes back as it was, with the odds written again; the
// mission card follows the step; an expired hand is dealt anew.
TEST_F(WorldOrbitOpsTest, AStoredHandComesBackUntilItExpires)
{
    const int zone = addZone(1, 3, 3, 5, 12);
    addCrew(5);
    storeHand(300, {39, 1, 3, 39, 4});
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    std::vector<int> ids = handIds(ops);
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_NE(ids[0], 39) << "no step is due: the first mission card becomes a reward card";
    EXPECT_EQ((std::vector<int>{ids[1], ids[2], ids[3], ids[4]}), (std::vector<int>{1, 3, 39, 4}));
    EXPECT_EQ(storedSlots(), (std::vector<int>{39, 1, 3, 39, 4})) << "the stored row keeps what was dealt";
    EXPECT_NE(std::string(ops->getRewardOddsLabel()->getString()).find("Common"), std::string::npos);

    // With the step due, a hand without the mission card shows it once.
    backToMap();
    exec("DELETE FROM GameOrbitalPending;");
    storeHand(300, {1, 2, 3, 4, 6});
    addDueStep(zone);
    ops = openOperation();
    ASSERT_NE(ops, nullptr);
    ids = handIds(ops);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 39), 1);
    EXPECT_TRUE(ops->getMissionStepWaiting());
    EXPECT_EQ(ops->getMissionCardChance(), 50);

    // One turn past its last turn the hand is thrown away and dealt anew.
    backToMap();
    exec("DELETE FROM GameMissionStep; DELETE FROM GameMission;");
    setTurn(301);
    ops = openOperation();
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameOrbitalPending;"), 1);
    EXPECT_GE(sql("SELECT turnExpires FROM GameOrbitalPending;"), 701);
}

// A new hand dealt while the step is due holds the mission card once.
TEST_F(WorldOrbitOpsTest, ANewHandHoldsTheMissionCardOfADueStep)
{
    const int zone = addZone(1, 3, 3, 5, 12);
    addCrew(5);
    addDueStep(zone);
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    const std::vector<int> ids = handIds(ops);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 39), 1);
    auto* card = static_cast<KVEExplorerResultModel*>(
        ops->getCardHand()->objectAtIndex(static_cast<unsigned>(std::find(ids.begin(), ids.end(), 39) - ids.begin())));
    EXPECT_EQ(card->getNote(), "60% Success");
}

// The way on after a draw: a fight goes to the router, a mission step to
// its screen, else the operation goes on when the crew allows it; every
// refusal speaks and gives input back.
TEST_F(WorldOrbitOpsTest, TheContinueStepHandsOverOrRefuses)
{
    struct Case {
        const char* name;
        int crew;
        int tired;
        int combat;
        int step;
        bool missionScreen;
        const char* refusal;
        bool nextScreen;
    };
    const Case cases[] = {
        {"a fight wins over a step", 3, 0, 7, 5, true, nullptr, false},
        {"a mission step", 3, 0, -1, 5, true, nullptr, false},
        {"a mission step without its screen", 5, 0, -1, 5, false, nullptr, false},
        {"four crew", 4, 0, -1, -1, true, "We lack the crew required for an orbital operation (min 5).", false},
        {"five crew, one tired", 5, 1, -1, -1, true, nullptr, true},
        {"five crew, two tired", 5, 2, -1, -1, true,
         "The crew is near mutinous and we cannot continue this orbital op.", false},
        {"ten crew, three tired", 10, 3, -1, -1, true, nullptr, true},
        {"ten crew, four tired", 10, 4, -1, -1, true,
         "The crew is near mutinous and we cannot continue this orbital op.", false},
    };
    addZone(1, 3, 3, 5, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameOrbitalPending; "
             "DELETE FROM GameCombatPending;");
        addCrew(10);
        KVWorldOrbitOps* ops = openOperation();
        ASSERT_NE(ops, nullptr);
        // The way on follows a card drawn; a fight the card left pending
        // gives way to the case's own.
        ASSERT_TRUE(drawACard(ops));
        exec("DELETE FROM GameCombatPending;");
        // The crew as it stands when the step is taken: the first members,
        // some of them in low spirits.
        KVMapShipSprite* figure = ops->getRegionMap()->getShipFigure();
        ASSERT_NE(figure, nullptr);
        sg::SGDictionary* crew = sg::SGDictionary::create();
        int kept = 0;
        for (sg::SGDictElement* e = figure->getCrew()->firstElement(); e != nullptr && kept < c.crew; e = e->next()) {
            crew->setObject(e->getObject(), e->getIntKey());
            ++kept;
        }
        figure->setCrew(crew);
        figure->setLowMoraleCount(c.tired);
        if (!c.missionScreen) {
            KVOrbitScreens::setMissionRunMaker(nullptr);
        }
        routerOpened = 0;
        missionRuns.clear();
        box->lines.clear();
        ops->setPendingCombatId(c.combat);
        ops->setMissionStepId(c.step);
        ops->setPendingMissionZoneId(77);
        ASSERT_TRUE(pressWayOn(ops));
        EXPECT_EQ(routerOpened, c.combat != -1 ? 1 : 0);
        if (c.combat != -1) {
            EXPECT_EQ(orbit->getPendingOperation(), 1);
        }
        EXPECT_EQ(missionRuns.size(), c.combat == -1 && c.step != -1 && c.missionScreen ? 1u : 0u);
        if (!missionRuns.empty()) {
            EXPECT_EQ(missionRuns.front(), (std::pair<int, int>{77, 5}));
        }
        if (c.refusal != nullptr) {
            ASSERT_FALSE(box->lines.empty());
            EXPECT_EQ(box->lines.back(), c.refusal);
        } else {
            EXPECT_TRUE(box->lines.empty());
        }
        if (c.refusal != nullptr || !c.missionScreen) {
            EXPECT_TRUE(inputOn());
            EXPECT_EQ(topScreen(), static_cast<sg::SGNode*>(ops));
        }
        if (c.nextScreen) {
            tick(0.5f);
            auto* next = waitFor<KVWorldOrbitOps>();
            ASSERT_NE(next, nullptr);
            EXPECT_NE(next, ops);
            EXPECT_EQ(next->getOperationType(), 1);
        }
        KVOrbitScreens::setMissionRunMaker([this](int zoneId, int stepId, KVRegionMap*) -> sg::SGNode* {
            missionRuns.push_back({zoneId, stepId});
            return orbitopstest::OrbitOpsStandIn::create("mission step");
        });
        backToMap();
    }
}

// A salvage whose rumour has ended is refused on continue.
TEST_F(WorldOrbitOpsTest, AnEndedSalvageRumourStopsTheSalvage)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
         "(9001, 10, 1, 9999, 0);");
    KVWorldOrbitOps* ops = openOperation("Orbital Salvage");
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(ops->getOperationType(), 6);
    EXPECT_NE(ops->getSalvageRumorId(), -1);
    ASSERT_TRUE(drawACard(ops));
    // No fight and no step after the card: the salvage itself goes on.
    exec("DELETE FROM GameCombatPending;");
    ops->setPendingCombatId(-1);
    ops->setMissionStepId(-1);
    exec("DELETE FROM RumorPlanet;");
    ASSERT_TRUE(pressWayOn(ops));
    ASSERT_FALSE(box->lines.empty());
    EXPECT_EQ(box->lines.back(), "The Salvage Rumor has ended.");
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(ops->getPlanetRumor()->getId(), -1);
}

// The captain's traits write their lines; the Protector never turns a loss
// into a gain, and the Junker's repairs reach the save.
TEST_F(WorldOrbitOpsTest, JunkerAndProtectorLines)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    KVMapShipSprite* figure = ops->getRegionMap()->getShipFigure();
    ASSERT_NE(figure, nullptr);
    KVEGameCharacterModel* captain = KVEGameCharacterModel::create();
    captain->setDisplayName("Vale");
    captain->setJobSkills(KVEJobModel::create());
    captain->setOwnSkill(10, 12);
    figure->setCaptain(captain);
    const auto lines = [&]() {
        std::vector<std::string> texts;
        sg::SGArray* labels = ops->getResultLabels();
        for (unsigned i = 0; labels != nullptr && i < labels->count(); ++i) {
            texts.push_back(static_cast<sg::SGLabelBMFont*>(labels->objectAtIndex(i))->getString());
        }
        return texts;
    };
    // Without the traits nothing happens.
    EXPECT_EQ(ops->applyProtectorTrait(5), 5);
    sgtest::inCallersStep(*databases().save->getDb(), [&] { ops->applyJunkerTrait(); });
    EXPECT_TRUE(lines().empty());

    sg::SGArray* traits = sg::SGArray::create();
    for (int id : {KVWorldOrbitOps::kProtectorTrait, KVWorldOrbitOps::kJunkerTrait}) {
        KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
        trait->setTraitId(id);
        traits->addObject(trait);
    }
    captain->setTraits(traits);
    const int gain = ops->applyProtectorTrait(5);
    EXPECT_TRUE(gain == 8 || gain == 9) << gain;
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines().back(), "Vale's Protector Trait has increased our Reputation gain by +" +
                                  std::to_string(gain - 5) + ".");
    EXPECT_EQ(ops->applyProtectorTrait(-1), -1) << "a loss stays a loss";
    EXPECT_EQ(lines().size(), 1u);
    const int fromNothing = ops->applyProtectorTrait(0);
    EXPECT_TRUE(fromNothing == 3 || fromNothing == 4) << fromNothing;
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines().back(), "Vale's Protector Trait has increased our Reputation gain by +" +
                                  std::to_string(fromNothing) + ".");

    // No compartment damaged above 1.
    sg::SGArray* compartments = figure->getCompartments();
    ASSERT_NE(compartments, nullptr);
    ASSERT_GE(compartments->count(), 1u);
    for (unsigned i = 0; i < compartments->count(); ++i) {
        static_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i))->setComponentDamage(1);
    }
    sgtest::inCallersStep(*databases().save->getDb(), [&] { ops->applyJunkerTrait(); });
    EXPECT_EQ(lines().back(), "There are no damaged components for Vale's Junker Trait to repair.");
    auto* first = static_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(0));
    first->setComponentDamage(30);
    sgtest::inCallersStep(*databases().save->getDb(), [&] { ops->applyJunkerTrait(); });
    const int after = sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " +
                          std::to_string(first->getId()) + ";");
    EXPECT_EQ(after, first->getComponentDamage());
    EXPECT_LT(after, 30);
    EXPECT_NE(lines().back().find("'s Junker Trait repaired"), std::string::npos) << lines().back();
}

// The chance of the mission card: the due step's own figure (none below 0),
// and 13 more for a Protector captain on patrol or piracy, or a Junker
// captain salvaging; a spy gets no such help.
TEST_F(WorldOrbitOpsTest, TheCaptainsTraitRaisesTheMissionCardChance)
{
    struct Case {
        const char* operation;
        int stepAction;
        int trait;
        int altId;
        int chance;
    };
    const Case cases[] = {
        {"Defensive Patrol", 10, KVWorldOrbitOps::kProtectorTrait, 0, 13},
        {"Defensive Patrol", 10, KVWorldOrbitOps::kJunkerTrait, -5, 0},
        {"Piracy", 12, KVWorldOrbitOps::kProtectorTrait, 20, 33},
        {"Covert Operations", 11, KVWorldOrbitOps::kProtectorTrait, 20, 20},
        {"Orbital Salvage", 22, KVWorldOrbitOps::kJunkerTrait, 0, 13},
        {"Orbital Salvage", 22, KVWorldOrbitOps::kProtectorTrait, 0, 0},
    };
    const int zone = addZone(1, 3, 3, 5, 12);
    exec("UPDATE map.MapZone SET govRating = 5 WHERE _id = " + std::to_string(zone) + ";");
    exec("DELETE FROM RumorPlanet; INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, "
         "characterKnows) VALUES (9001, 8, 1, 9999, 1);");
    addCrew(5);
    // The captain, whom the ship's crew list keys as character 1.
    exec("INSERT INTO Character (_id, characterId, health, spirit, level, status) VALUES (1, 1, 90, 90, 1, 0);");
    exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName) VALUES (1, 1, " +
         std::to_string(ship) + ", 1, 'Vale');");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " with trait " + std::to_string(c.trait));
        exec("DELETE FROM GameCharacterTrait; DELETE FROM GameMissionStep; DELETE FROM GameMission; "
             "DELETE FROM GameOrbitalPending;");
        exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (1, " +
             std::to_string(c.trait) + ", 1);");
        exec("INSERT INTO GameMission (_id, missionTitle, endTurn) VALUES (1, 'Clear the lanes', 900);");
        exec("INSERT INTO GameMissionStep (_id, missionId, missionActionId, mapZoneId, characterKnows, stepTitle, "
             "altId) VALUES (1, 1, " + std::to_string(c.stepAction) + ", " + std::to_string(zone) + ", 2, 'Step', " +
             std::to_string(c.altId) + ");");
        KVWorldOrbitOps* ops = openOperation(c.operation);
        ASSERT_NE(ops, nullptr);
        ASSERT_NE(ops->getRegionMap()->getShipFigure()->getCaptain(), nullptr);
        EXPECT_TRUE(ops->getMissionStepWaiting());
        EXPECT_EQ(ops->getMissionCardChance(), c.chance);
        backToMap();
    }
}

// The hex menu's switch wants the five hands any operation wants: five
// switch, four are refused with the operation's own line.
TEST_F(WorldOrbitOpsTest, ASwitchNeedsFiveCrew)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    for (const int aboard : {4, 5}) {
        SCOPED_TRACE(testing::Message() << aboard << " crew");
        KVWorldOrbitOps* ops = openOperation();
        ASSERT_NE(ops, nullptr);
        tick(0.5f);
        KVMapShipSprite* figure = ops->getRegionMap()->getShipFigure();
        if (aboard < 5) {
            // One hand leaves once the operation is under way.
            sg::SGDictionary* crew = sg::SGDictionary::create();
            int kept = 0;
            for (sg::SGDictElement* e = figure->getCrew()->firstElement(); e != nullptr && kept < aboard;
                 e = e->next()) {
                crew->setObject(e->getObject(), e->getIntKey());
                ++kept;
            }
            figure->setCrew(crew);
        }
        ASSERT_NE(box, nullptr);
        box->lines.clear();
        sg::SGMenuItem* piracy =
            menuItem(ops->getContentLayer()->getChildByTag(KVWorldOrbitOps::kOpsMenuTag), "Piracy");
        ASSERT_NE(piracy, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(piracy, "Piracy"));
        tick(0.5f);
        if (aboard < 5) {
            ASSERT_FALSE(box->lines.empty());
            EXPECT_EQ(box->lines.back(), "We lack the crew required for an orbital operation (min 5).");
            EXPECT_EQ(topScreen(), static_cast<sg::SGNode*>(ops));
            EXPECT_EQ(ops->getOperationType(), 1);
            EXPECT_TRUE(inputOn());
        } else {
            auto* blockade = waitFor<KVWorldOrbitOps>();
            ASSERT_NE(blockade, nullptr);
            EXPECT_NE(blockade, ops);
            EXPECT_EQ(blockade->getOperationType(), 3);
            EXPECT_TRUE(box->lines.empty());
        }
        backToMap();
    }
}

// A pending fight sends a new card screen back to the orbit; the operation
// keys and the hex menu switch to another operation of the same world.
TEST_F(WorldOrbitOpsTest, PendingFightsAndOperationSwitches)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(6);
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
         "(9001, 10, 1, 9999, 0);");
    KVWorldOrbitOps* ops = openOperation("Orbital Salvage");
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(menuTitles(ops->getContentLayer()->getChildByTag(KVWorldOrbitOps::kOpsMenuTag)),
              (std::vector<std::string>{"Defensive Patrol", "Piracy", "Orbital Salvage"}));

    // The hex menu's Piracy replaces the screen with the blockade's.
    sg::SGMenuItem* piracyItem =
        menuItem(ops->getContentLayer()->getChildByTag(KVWorldOrbitOps::kOpsMenuTag), "Piracy");
    ASSERT_NE(piracyItem, nullptr);
    ASSERT_TRUE(pressDrawn(piracyItem, "Piracy"));
    tick(0.5f);
    auto* piracy = waitFor<KVWorldOrbitOps>();
    ASSERT_NE(piracy, nullptr);
    EXPECT_EQ(piracy->getOperationType(), 3);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameOrbitalPending WHERE planetId = 9001;"), 2)
        << "each operation keeps its own hand";

    // With a fight pending, a switch hands over to the combat router.
    exec("INSERT INTO GameCombatPending (combatType, combatState) VALUES (1, -1);");
    routerOpened = 0;
    ASSERT_TRUE(pressIcon(piracy, "ui_hexmenu_patrol_normal.png"));
    EXPECT_EQ(routerOpened, 1);
    EXPECT_EQ(orbit->getPendingOperation(), 3);
    backToMap();

    // A card screen over a pending fight goes back to the orbit; without one
    // it stays.
    exec("DELETE FROM GameCombatPending;");
    KVWorldOrbitOps* again = openOperation();
    ASSERT_NE(again, nullptr);
    again->leaveForPendingCombat();
    tick(0.5f);
    EXPECT_EQ(topScreen(), static_cast<sg::SGNode*>(again));
    exec("INSERT INTO GameCombatPending (combatType, combatState) VALUES (1, -1);");
    routerOpened = 0;
    const unsigned stacked = director->getSceneStackCount();
    again->leaveForPendingCombat();
    EXPECT_FALSE(inputOn());
    tick(0.5f);
    // Back at the orbit, which serves the fight itself.
    EXPECT_NE(topScreen(), static_cast<sg::SGNode*>(again));
    EXPECT_TRUE(topScreen() == static_cast<sg::SGNode*>(orbit) || routerOpened == 1);
    EXPECT_LE(director->getSceneStackCount(), stacked);
}

// The hex buttons stand in the content layer under the HUD, centred at
// (W/2, 76) over their frame at (W/2, 86), whole above the HUD's footer plate:
// a player resting on one reads its hover, and pressing it where it is drawn
// switches the operation.
TEST_F(WorldOrbitOpsTest, TheHexButtonsAnswerWhereTheyAreDrawn)
{
    addZone(1, 3, 3, 5, 12);
    exec("UPDATE map.MapZone SET govRating = 4;");
    addCrew(6);
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    tick(0.5f);
    sg::SGNode* menu = ops->getContentLayer()->getChildByTag(KVWorldOrbitOps::kOpsMenuTag);
    sg::SGNode* frame = ops->getContentLayer()->getChildByTag(KVWorldOrbitOps::kOpsBackdropTag);
    ASSERT_TRUE(menu != nullptr && frame != nullptr) << "menu and frame in the content layer";
    ASSERT_EQ(menuTitles(menu), (std::vector<std::string>{"Defensive Patrol", "Piracy", "Covert Operations"}));
    const float middle = static_cast<float>(static_cast<int>(ops->getContentSize().width)) / 2;
    EXPECT_FLOAT_EQ(menu->getPositionX(), middle);
    EXPECT_FLOAT_EQ(menu->getPositionY(), 76.0f);
    EXPECT_EQ(menu->getZOrder(), 21);
    EXPECT_FLOAT_EQ(frame->getPositionX(), middle);
    EXPECT_FLOAT_EQ(frame->getPositionY(), 86.0f);
    EXPECT_EQ(frame->getZOrder(), 20);
    ASSERT_NE(ops->getHud(), nullptr);
    EXPECT_GT(ops->getHud()->getZOrder(), menu->getZOrder()) << "the HUD stands over the menu";
    sg::SGNode* plate = ops->getHud()->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kFooterPlateTag);
    ASSERT_NE(plate, nullptr);
    const float plateTop = plate->getParent()->convertToWorldSpace(sg::SGPoint(0, plate->boundingBox().getMaxY())).y;
    for (unsigned i = 0; i < menu->getChildrenCount(); ++i) {
        auto* button = static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(i));
        const sg::SGRect box = button->boundingBox();
        EXPECT_GE(menu->convertToWorldSpace(sg::SGPoint(box.getMidX(), box.getMinY())).y, plateTop)
            << "button " << i << " whole above the footer plate";
        sgtest::DrawnControl drawn;
        EXPECT_TRUE(sgtest::findDrawn(button, "operation button " + std::to_string(i), &drawn));
    }

    sg::SGMenuItem* piracy = menuItem(menu, "Piracy");
    ASSERT_NE(piracy, nullptr);
    ASSERT_NE(piracy->getHoverNode(), nullptr);
    restOnNode(piracy);
    tick(0.05f);
    EXPECT_TRUE(piracy->getHoverNode()->isVisible()) << "resting on Piracy shows its hover";
    moveOn();
    tick(0.05f);

    clearPlayedEffects();
    ASSERT_TRUE(sgtest::pressDrawn(piracy, "Piracy"));
    EXPECT_EQ(std::count(playedEffects().begin(), playedEffects().end(), 1), 0) << "a switch makes no click of its own";
    tick(0.5f);
    auto* blockade = waitFor<KVWorldOrbitOps>();
    ASSERT_NE(blockade, nullptr);
    EXPECT_EQ(blockade->getOperationType(), 3);
}

// Consult Officers on each operation's card screen asks the officers about
// that operation: patrol 11, spying 9, piracy 10, salvage 14.
TEST_F(WorldOrbitOpsTest, ConsultAsksAboutTheOperationAtHand)
{
    addZone(1, 3, 3, 5, 12);
    exec("UPDATE map.MapZone SET govRating = 4;");
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
         "(9001, 10, 1, 9999, 0);");
    addCrew(6);
    struct Case {
        const char* button;
        int topic;
    };
    for (const Case& c : {Case{"Defensive Patrol", 11}, Case{"Covert Operations", 9}, Case{"Piracy", 10},
                          Case{"Orbital Salvage", 14}}) {
        SCOPED_TRACE(c.button);
        KVWorldOrbitOps* ops = openOperation(c.button);
        ASSERT_NE(ops, nullptr);
        tick(0.5f);
        ASSERT_NE(ops->getHud(), nullptr);
        ASSERT_NE(box, nullptr);
        box->contexts.clear();
        ASSERT_TRUE(sgtest::pressDrawn(ops->getHud()->getHexButton(5), "Consult Officers"));
        ASSERT_EQ(box->contexts.size(), 1u);
        EXPECT_EQ(box->contexts.back(), c.topic);
        backToMap();
    }
}

// The factors stand at their own size in the panel's view, inset from the
// panel's frame on every side; the rows under the view's foot come in whole
// as the captain drags the view up.
TEST_F(WorldOrbitOpsTest, TheFactorsScrollInWholeAtTheirOwnSize)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    tick(2.0f);  // the cards dealt and the odds written
    ASSERT_NE(ops->getFactorLayer(), nullptr);
    sg::extension::SGScrollView* view = nullptr;
    for (sg::SGNode* n = ops->getFactorLayer(); view == nullptr && n != nullptr; n = n->getParent()) {
        view = dynamic_cast<sg::extension::SGScrollView*>(n);
    }
    ASSERT_NE(view, nullptr) << "the factors scroll in a view";
    const KVCardLayout& layout = ops->getLayout();
    EXPECT_FLOAT_EQ(view->getPositionX(), layout.leftPanelOrigin.x + layout.panelInset.x);
    EXPECT_FLOAT_EQ(view->getViewSize().width, layout.panelSize.x - 3 * layout.panelInset.x);
    // Its head stands an inset under the panel's top; its foot an inset over
    // the panel's foot, or lower by half an inset at most where it would cut
    // a line there (or higher, over the line).
    EXPECT_FLOAT_EQ(view->getPositionY() + view->getViewSize().height,
                    layout.leftPanelOrigin.y + layout.panelSize.y - layout.panelInset.y);
    EXPECT_GE(view->getPositionY(), layout.leftPanelOrigin.y + layout.panelInset.y / 2);

    std::vector<sg::SGLabelBMFont*> lines;
    std::function<void(sg::SGNode*)> collect = [&](sg::SGNode* node) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
        if (label != nullptr && label->isVisible() && std::string(label->getString()).find_first_not_of(' ') !=
                                                            std::string::npos) {
            lines.push_back(label);
        }
        for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
            collect(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)));
        }
    };
    collect(ops->getFactorLayer());
    ASSERT_GE(lines.size(), 10u) << "description, headings, ten factors and the odds";
    const auto box = [](sg::SGNode* node) {
        const sg::SGPoint a = node->convertToWorldSpace(sg::SGPoint(0, 0));
        const sg::SGPoint b = node->convertToWorldSpace(sg::SGPoint(node->getContentSize().width,
                                                                    node->getContentSize().height));
        return sg::SGRect(a.x, a.y, b.x - a.x, b.y - a.y);
    };
    for (sg::SGLabelBMFont* line : lines) {
        EXPECT_NEAR(box(line).size.height, line->getContentSize().height * line->getScaleY(), 0.01f)
            << "\"" << line->getString() << "\" drawn at its own size";
    }
    const float foot = view->convertToWorldSpace(sg::SGPoint(0, 0)).y;
    const float head = foot + view->getViewSize().height;
    sg::SGLabelBMFont* lowest = *std::min_element(lines.begin(), lines.end(), [&](auto* a, auto* b) {
        return box(a).getMinY() < box(b).getMinY();
    });
    const float overflow = foot - box(lowest).getMinY();
    ASSERT_GT(overflow, 0.0f) << "the panel holds more than its view";
    sgtest::scrollIntoView(lowest, pressWay(), true);
    EXPECT_GE(box(lowest).getMinY(), foot - 0.5f) << "\"" << lowest->getString() << "\" dragged in whole";
    EXPECT_LE(box(lowest).getMaxY(), head + 0.5f) << "\"" << lowest->getString() << "\" dragged in whole";
}

// The cards that put the crew into a fight on foot are salvage cards: the
// patrol, piracy and covert decks never deal one, and over many hands the
// salvage of a derelict military orbital deals them as often as their
// weights in its risk deck say (the seven fights weighed with the low risks,
// the orbital's own two with the medium ones), on its two or three risk
// cards a hand.
TEST_F(WorldOrbitOpsTest, CrewFightCardsAreDealtAsOftenAsTheirWeightsSay)
{
    const int zone = addZone(1, 3, 3, 5, 12);
    exec("UPDATE map.MapZone SET govRating = 5, lawType = 4, militaryRating = 6 WHERE _id = " + std::to_string(zone) +
         ";");
    exec("UPDATE map.MapPlanet SET atmosphere = 3, danger = 4, size = 5 WHERE _id = 9001;");
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
         "(9001, 10, 1, 9999, 1);");
    addCrew(6);
    const std::vector<int> crewFights = {50, 92, 53, 84, 97, 85, 55, 96, 54, 66, 203, 204};
    const auto fightsIn = [&crewFights](const std::vector<int>& hand) {
        return std::count_if(hand.begin(), hand.end(), [&crewFights](int id) {
            return std::find(crewFights.begin(), crewFights.end(), id) != crewFights.end();
        });
    };
    for (const char* operation : {"Defensive Patrol", "Piracy", "Covert Operations"}) {
        SCOPED_TRACE(operation);
        seed();
        KVWorldOrbitOps* ops = openOperation(operation);
        ASSERT_NE(ops, nullptr);
        long dealt = 0;
        for (int hand = 0; hand < 300; ++hand) {
            dealt += fightsIn(ops->dealNewHand());
        }
        EXPECT_EQ(dealt, 0);
        backToMap();
    }

    seed();
    KVWorldOrbitOps* ops = openOperation("Orbital Salvage");
    ASSERT_NE(ops, nullptr);
    const orbitdraws::Inputs in = ops->drawInputs();
    ASSERT_EQ(in.planetRumor, 10);
    ASSERT_EQ(in.quadrantRumor, 0);
    ASSERT_EQ(in.conflictType, 0);
    ASSERT_FALSE(in.era4);
    ASSERT_FALSE(ops->getMissionStepWaiting());
    // The salvage risk row by (2 x size + law + military) / 2, here 10.
    const int level = (2 * in.size + in.law + in.military) / 2;
    ASSERT_EQ(level, 10);
    const int a = 40 + 2 * in.atmosphere;
    const int b = 30 + 2 * in.econ;
    const int c = 20;
    // Every entry of the pool: eighteen low ones (three raised by 10, 20
    // and 10), ten medium (the orbital's 86, 96 and 97 among them), three
    // high.
    const double total = 18.0 * a + 40 + 10.0 * b + 3.0 * c;
    const double fight = 7.0 * a + 2.0 * b;
    const double fifthRisk = std::max(5 * (in.atmosphere + 2 * in.danger), 50);
    const double fifthReward = in.jobTactics + 2 * std::max(in.jobElectronics, 30);
    const double perHand = fight / total * (2.0 + fifthRisk / (fifthRisk + fifthReward));
    constexpr int kHands = 1500;
    long dealt = 0;
    for (int hand = 0; hand < kHands; ++hand) {
        dealt += fightsIn(ops->dealNewHand());
    }
    const double expected = perHand * kHands;
    EXPECT_NEAR(static_cast<double>(dealt), expected, 4.0 * std::sqrt(expected))
        << "a: " << a << ", b: " << b << ", per hand " << perHand;
}
