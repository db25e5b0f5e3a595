/*
 * Checks how a launched craft's plan talent and remaining action points become combat steps. The
 * mapping from talent type and points to an action is tested first on its own. The fixture class
 * then launches craft with a plan, sets their points by hand, queues the plans and takes the step
 * queue apart to compare it. The last two tests go further out: one plays a real turn and looks at
 * the steps served, the other writes craft rows to the save before opening the fight and looks at
 * the orders they take up.
 */
#include "ShipFightFixture.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "combat/KVShipCombatRules.h"
#include "db/gamedb/SmallCraft.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "support/SGOwnRows.h"

namespace {

TEST(FlightPlanActionTest, PlansActByTalentKindAndPointsLeft)
{
    struct Case {
        int talentType;
        int points;
        int action;
    };
    // The points decide the stage of a plan and the talent type decides what is done there: type
    // 447 closes in with 3 points, but with 4 it has no stage and does nothing. Zero points means
    // landing whatever the type, so 3901, which has no plan, lands at 0 yet does nothing at 2.
    // Below zero the answer is kFlightSpent rather than landing.
    const std::vector<Case> cases = {
        {447, 3, kFlightCloseIn},   {454, 2, kFlightBoardingRun},     {671, 1, kFlightFallBackAndLand},
        {447, 4, kFlightNothing},   {458, 3, kFlightCloseIn},         {481, 2, kFlightAttackRun},
        {470, 1, kFlightFallBackAndLand}, {471, 1, kFlightDogfight},  {482, 7, kFlightDogfight},
        {471, 0, kFlightLand},      {458, 0, kFlightLand},            {3901, 0, kFlightLand},
        {447, -2, kFlightSpent},    {3901, 2, kFlightNothing},        {0, 3, kFlightNothing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(flightPlanAction(c.talentType, c.points), c.action)
            << "talent type " << c.talentType << " with " << c.points << " points";
    }
}

// Launched craft follow their pilots' plans when the turn is queued.
class CraftFlightPlansTest : public ShipFightTest {
protected:
    // A pilot and craft of the side flying the plan talent, launched.
    KVCombatCraftSprite* launchWithPlan(KVCombatShip* combat, bool enemy, int talentId, const std::string& name,
                                        Flown* flownOut = nullptr)
    {
        // The 3 is the crew type, the same argument the craft loss test varies to tell officers
        // from other crew.
        Flown flown = addPilot(combat, enemy, 3, name);
        // The talent data gives only the type and level here. What the craft flies by is the
        // pilot's own GameTalent row inserted next, with a used turn of -100 that puts its last
        // use far in the past.
        KVRetained<KVETalentModel> plan(data->readTalent(talentId));
        sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
            std::to_string(flown.pilot->getGameCharacterId()) + ", " + std::to_string(plan->getTalentType()) + ", " +
            std::to_string(plan->getTalentLevel()) + ", -100);");
        // The craft keeps the id of the GameTalent row, not the talent id, and the newest row is
        // the one just inserted. It has to be set before the launch, because the sprite is
        // expected to carry the talent as soon as it is launched.
        flown.craft->setCombatTalentId(scalar("SELECT MAX(_id) FROM GameTalent;"));
        KVCombatCraftSprite* craft = launch(combat, enemy, flown.craft);
        EXPECT_EQ(craft->getCombatTalent()->getTalentName(), plan->getTalentName());
        if (flownOut != nullptr) {
            *flownOut = flown;
        }
        return craft;
    }

    // The steps queued, taken out highest key first.
    std::vector<CombatShipStep> drain(KVCombatShip* combat)
    {
        // Popping empties the fight's queue, so tests also call this with the result thrown away,
        // to clear older steps before the ones they want to measure.
        std::vector<CombatShipStep> steps;
        while (!combat->getStepQueue().empty()) {
            steps.push_back(combat->getStepQueue().pop());
        }
        return steps;
    }

    // The player's plans queued for the one craft alone.
    void flyAlone(KVCombatShip* combat, KVCombatCraftSprite* craft)
    {
        // An array of one in place of the fight's own list keeps craft launched earlier in the
        // same test from queueing steps or spending points.
        sg::SGArray* alone = sg::SGArray::create();
        alone->addObject(craft);
        sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] {
            combat->queueCraftFlightPlans(combat->getPlayerShipSprite(), combat->getEnemyShipSprite(), alone);
        });
    }

    static int countOf(const std::vector<CombatShipStep>& steps, int type)
    {
        int n = 0;
        for (const CombatShipStep& step : steps) {
            n += step.type == type ? 1 : 0;
        }
        return n;
    }
};

TEST_F(CraftFlightPlansTest, EachPointLeftGivesItsStepAndTheNextFlightOrder)
{
    struct Case {
        const char* name;
        int talentId;
        int points;
        std::vector<int> steps;  // the step types queued, in key order
        int pointsAfter;
        int flightOrder;
    };
    // A plan that acts spends one point, and the new flight order is the action for what is left:
    // 7117 with 3 points queues CRAFT_CLOSE_IN, drops to 2 and is ordered to make its attack run
    // next. With 1 point it queues both the fall back and the landing and ends at 0. Craft that
    // start at 0 or below land without a change of order, so the -99 set by hand survives in those
    // rows.
    const std::vector<Case> cases = {
        {"strike, 3: close in", 7117, 3, {CRAFT_CLOSE_IN}, 2, kFlightAttackRun},
        {"strike, 2: attack run", 7117, 2, {ATTACK_RUN}, 1, kFlightFallBackAndLand},
        {"strike, 1: fall back and land", 7117, 1, {CRAFT_FALL_BACK, CRAFT_LANDING}, 0, kFlightLand},
        {"boarding, 2: boarding run", 7118, 2, {BOARDING_RUN}, 1, kFlightFallBackAndLand},
        {"no points: lands as it is", 7118, 0, {CRAFT_LANDING}, 0, -99},
        {"below 0: lands as it is", 7117, -1, {CRAFT_LANDING}, -1, -99},
        {"dogfight without a craft in the zone: the point is spent", 7116, 5, {}, 4, kFlightDogfight},
        {"a talent without a plan: nothing", 3901, 2, {}, 2, kFlightNothing},
    };
    KVCombatShip* combat = open(0, 3, -3, 81);
    ASSERT_NE(combat, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drain(combat);
        KVCombatCraftSprite* craft = launchWithPlan(combat, false, c.talentId, c.name);
        // The launch gives no order: the next turn's orders give the first.
        EXPECT_EQ(craft->getFlightOrder(), -1);
        // These three are set after the launch, which fills the points and leaves the order at -1.
        // The -99 shows whether queueing wrote an order, and the interception flag starts true so
        // that the check at the end proves it is cleared, even in rows that queue no step.
        craft->getCraftModel()->setActionPoints(c.points);
        craft->setFlightOrder(-99);
        craft->setHasIntercepted(true);
        // Only this craft flies: the others have landed in the meantime.
        flyAlone(combat, craft);
        std::vector<int> types;
        for (const CombatShipStep& step : drain(combat)) {
            types.push_back(step.type);
            EXPECT_EQ(step.firstValue, craft->getCraftModel()->getId());
            EXPECT_EQ(step.actingShip.get(), combat->getPlayerShipSprite());
            // Runs name the flying craft as actingCraft and have a key from 1 to 10, while moves
            // and landings name it as craft and have a fixed key. A reader of these steps must
            // look in the right field for the type.
            if (step.type == ATTACK_RUN || step.type == BOARDING_RUN) {
                EXPECT_EQ(step.actingCraft.get(), craft);
                EXPECT_GE(step.key, 1);
                EXPECT_LE(step.key, 10);
            } else {
                EXPECT_EQ(step.craft.get(), craft);
                // The higher key is taken first, so a fall back at -1 comes before the landing at
                // -2 queued with it, and both come after runs, whose keys start at 1.
                EXPECT_EQ(step.key, step.type == CRAFT_LANDING ? -2 : -1);
            }
        }
        EXPECT_EQ(types, c.steps);
        EXPECT_EQ(craft->getCraftModel()->getActionPoints(), c.pointsAfter);
        EXPECT_EQ(craft->getFlightOrder(), c.flightOrder);
        EXPECT_FALSE(craft->getHasIntercepted());
    }
}

TEST_F(CraftFlightPlansTest, OneBoardingRunASideDogfightsNeedATargetAndAFullZoneTurnsAClosingCraftHome)
{
    KVCombatShip* combat = open(0, 3, -3, 82);
    ASSERT_NE(combat, nullptr);
    KVCombatCraftSprite* first = launchWithPlan(combat, false, 7118, "Boarder One");
    KVCombatCraftSprite* second = launchWithPlan(combat, false, 7118, "Boarder Two");
    KVCombatCraftSprite* fighter = launchWithPlan(combat, false, 7116, "Fighter");
    // A launch fills a craft's points to its base, so the wanted number has to be set afterwards.
    first->getCraftModel()->setActionPoints(2);
    second->getCraftModel()->setActionPoints(2);
    // No enemy craft in the player's zone: the fighter spends a point for
    // nothing.
    fighter->getCraftModel()->setActionPoints(1);
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] {
        combat->queueCraftFlightPlans(combat->getPlayerShipSprite(), combat->getEnemyShipSprite(),
                                      combat->getPlayerCraft());
    });
    std::vector<CombatShipStep> steps = drain(combat);
    EXPECT_EQ(countOf(steps, BOARDING_RUN), 1);
    // One step in all also proves that neither the second boarder nor the fighter queued anything.
    // The run goes to the craft launched first.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.front().actingCraft.get(), first);
    EXPECT_EQ(second->getCraftModel()->getActionPoints(), 2) << "the second boarder keeps its points";
    EXPECT_EQ(fighter->getCraftModel()->getActionPoints(), 0);

    // An enemy interceptor closes into the player's zone: the player's
    // fighter takes it on and, its points spent, lands after.
    KVCombatCraftSprite* raider = launchWithPlan(combat, true, 7116, "Raider");
    craftStep(combat, CRAFT_CLOSE_IN, true, raider);
    // A side of -1 is the player's zone and 1 the enemy's. The dogfight below needs the raider on
    // the fighter's side, so the test stops here if the move did not happen.
    ASSERT_EQ(raider->getCraftModel()->getCraftSide(), -1);
    drain(combat);
    // With one point the fighter finds a target this time, spends the point and stands at 0, which
    // adds the landing to the same queueing.
    fighter->getCraftModel()->setActionPoints(1);
    flyAlone(combat, fighter);
    steps = drain(combat);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].type, DOGFIGHT);
    EXPECT_EQ(steps[0].actingCraft.get(), fighter);
    EXPECT_EQ(steps[0].craft.get(), raider);
    EXPECT_EQ(steps[0].secondValue, raider->getCraftModel()->getId());
    EXPECT_EQ(steps[1].type, CRAFT_LANDING);

    // Eight craft in the enemy's zone: a strike craft told to close in lands.
    for (int i = 0; i < 8; ++i) {
        // These eight fill the enemy's home zone exactly. The raider launched earlier does not
        // count against it, since it has moved to the player's zone.
        launchWithPlan(combat, true, 7117, "Screen " + std::to_string(i));
    }
    KVCombatCraftSprite* striker = launchWithPlan(combat, false, 7117, "Striker");
    drain(combat);
    // Three points would mean closing in, as in the table above. The full zone turns that into a
    // landing, and no point is taken for the move that was not made.
    striker->getCraftModel()->setActionPoints(3);
    flyAlone(combat, striker);
    steps = drain(combat);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.front().type, CRAFT_LANDING);
    EXPECT_EQ(striker->getCraftModel()->getActionPoints(), 3) << "a craft turned home keeps its points";
}

TEST_F(CraftFlightPlansTest, ARealTurnFliesTheLaunchedCraftsPlans)
{
    KVCombatShip* combat = open(0, 3, -3, 83);
    ASSERT_NE(combat, nullptr);
    Flown flown;
    KVCombatCraftSprite* striker = launchWithPlan(combat, false, 7117, "Striker", &flown);
    ASSERT_EQ(striker->getCraftModel()->getActionPoints(), striker->getCraftModel()->getBaseActionPoints());
    striker->getCraftModel()->setActionPoints(3);
    // The craft's side before the turn, -1 for its own zone. It is read now because the turn
    // changes the same model.
    const int slotBefore = flown.craft->getCraftSide();
    endTurn(combat);
    // Ending the turn queues the plans, and the frame updates then serve them. The ticked time has
    // to be long enough for the closing-in step to be taken and the side changed.
    tick(12.0f);
    const auto& taken = combat->takenStepTypes();
    EXPECT_NE(std::find(taken.begin(), taken.end(), CRAFT_CLOSE_IN), taken.end());
    EXPECT_EQ(slotBefore, -1);
    EXPECT_EQ(flown.craft->getCraftSide(), 1) << "the craft closed in on the enemy";
}

// A fight taken up again with craft out: each craft with its pilot aboard
// goes on with the plan it flies; one whose pilot is gone is back in its bay.
TEST_F(CraftFlightPlansTest, AResumedFightTakesUpTheCraftOutWithTheirPlans)
{
    struct Case {
        const char* name;
        int talentId;
        int points;
        int order;
    };
    // The order expected is the action for the points as saved: 3 points still mean closing in.
    const Case cases[] = {
        {"a dogfighter with points left", 7116, 2, kFlightDogfight},
        {"a striker about to close in", 7117, 3, kFlightCloseIn},
        {"a striker with nothing left", 7117, 0, kFlightLand},
    };
    // Writes a craft straight into the save as already launched, without a fight. This has to
    // happen before the fight is opened, since the opening is what reads these rows.
    auto addCraftOut = [this](int pilotId, int talentRow, int points) {
        KVEGameSmallCraftModel* row = KVEGameSmallCraftModel::create();
        row->setGameShipId(enemyShipId);
        row->setGameCharacterId(pilotId);
        row->setSmallCraftTypeId(1);
        row->setShipWeaponId(3);
        row->setCraftLaunched(1);
        row->setActionPoints(points);
        sgtest::ownRows([&] { gamedb::insertGameSmallCraft(*db, row); });
        // The flight plan is a combat column of the row.
        sql("UPDATE GameSmallCraft SET combatTalentId = " + std::to_string(talentRow) +
            " WHERE _id = (SELECT MAX(_id) FROM GameSmallCraft);");
    };
    // Finds the case by its pilot's id, so the test does not depend on the order in which the
    // craft are read. The pointers stay good because the array outlives the map.
    std::map<int, const Case*> byPilot;
    for (const Case& c : cases) {
        const int pilotId = addMember(enemyShipId, 3, c.name, 80);
        KVRetained<KVETalentModel> plan(data->readTalent(c.talentId));
        sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
            std::to_string(pilotId) + ", " + std::to_string(plan->getTalentType()) + ", " +
            std::to_string(plan->getTalentLevel()) + ", -100);");
        addCraftOut(pilotId, scalar("SELECT MAX(_id) FROM GameTalent;"), c.points);
        byPilot[pilotId] = &c;
    }
    const int gonePilot = 999999;
    // This row borrows the last striker's talent id and has points left, so what sets it apart is
    // a pilot id that belongs to nobody.
    addCraftOut(gonePilot, scalar("SELECT MAX(_id) FROM GameTalent;"), 2);

    // The first argument is the combat turn, so 2 opens a fight already under way. Of the four
    // rows written, three come back as craft in flight.
    KVCombatShip* combat = open(2, 3, -3, 83);
    ASSERT_NE(combat, nullptr);
    ASSERT_EQ(combat->getEnemyCraft()->count(), 3u);
    for (sg::SGObject* object : *combat->getEnemyCraft()) {
        auto* craft = static_cast<KVCombatCraftSprite*>(object);
        ASSERT_NE(craft->getCraftPilot(), nullptr);
        const Case* c = byPilot.at(craft->getCraftPilot()->getGameCharacterId());
        EXPECT_EQ(craft->getFlightOrder(), c->order) << c->name;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameSmallCraft WHERE gameShipId = " + std::to_string(enemyShipId) +
                     " AND craftLaunched = 0 AND gameCharacterId = 0;"),
              1)
        << "the craft without its pilot is back in its bay";
}

}  // namespace
