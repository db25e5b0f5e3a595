/*
 * Checks ship fights in two ways: some tests play turns through the buttons and let the director
 * run them, others call a single step of the fight directly. Results are compared both in memory
 * and in the save, since the pending row is what remains once the fight has left the stage. Steps
 * called directly that write to the save mostly run inside inCallersStep on its database. Tests
 * that go through a table of cases open one fight per case and must pop the scene, delete the
 * pending row and release the figure and game data before the next one.
 */
#include "ShipFightFixture.h"

#include "support/SGPressDrawn.h"
#include "db/gamedb/KVESavepoint.h"
#include "ui/KVHover.h"

#include <algorithm>
#include <string>
#include <vector>
#include "support/SGOwnRows.h"
#include "support/SGPressGrid.h"

namespace {

// Opened at turn 0 and settled, the fight must have taken its TURN_START and nothing after it: it
// waits until the player ends the turn.
TEST_F(ShipFightTest, TheFirstTurnOpensWithTheCaptainsOrders)
{
    KVCombatShip* combat = open(0, 3, -3, 7);
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(combat->takenStepTypes(), (std::vector<int>{TURN_START}));
    EXPECT_EQ(combat->getActiveShipSprite(), combat->getPlayerShipSprite());
    EXPECT_TRUE(combat->getUiLayer()->isVisible());
    EXPECT_EQ(pendingColumn("combatTurn"), 0) << "the first turn is not counted";
    EXPECT_EQ(host->commits, 0) << "the first turn commits nothing";
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    EXPECT_EQ(player->getActionPointsLeft(), player->getEngine()->getActionPoints());
    EXPECT_NE(movementButton(combat, 0), nullptr) << "retreat and advance stand at range 3";
    EXPECT_NE(movementButton(combat, 1), nullptr);
    ASSERT_NE(player->getWeapons(), nullptr);
    EXPECT_EQ(player->getWeapons()->count(), 1u);
    EXPECT_NE(combat->getOrderGrid(), nullptr);
    EXPECT_EQ(combat->getOrderItemCount(), 1) << "the weapons tab lists the ship's weapons";
    auto* laser = static_cast<KVEShipWeaponModel*>(player->getWeapons()->objectAtIndex(0));
    // Points are compared with the value before the touch, so the test does not depend on how many
    // the engine gives.
    const int points = player->getActionPointsLeft();
    orderEveryWeapon(combat);
    EXPECT_TRUE(laser->getOrdered()) << "a touch on its cell orders the weapon fired";
    EXPECT_EQ(player->getActionPointsLeft(), points - laser->getAp());
    EXPECT_EQ(combat->getPlayerWeaponOrders().size(), 1u);
    // The same touches once more: flag, points and order list must all return to where they began,
    // as a leftover in one of them would let a cancelled weapon cost points or fire.
    orderEveryWeapon(combat);
    EXPECT_FALSE(laser->getOrdered()) << "a second touch takes the order back";
    EXPECT_EQ(player->getActionPointsLeft(), points);
    EXPECT_TRUE(combat->getPlayerWeaponOrders().empty());
}

// The movement menu answers the right button as the scene's other menus do:
// a right click on Retreat orders the withdrawal, one on its held-down
// cancel button takes it back.
TEST_F(ShipFightTest, TheRightButtonGivesAndTakesBackTheRetreat)
{
    KVCombatShip* combat = open(0, 3, -3, 7);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    const int points = player->getActionPointsLeft();
    const int cost = player->getEngine()->getMoveCost();
    // With a cost of 0 the comparisons of points below would hold even if no order had been given.
    ASSERT_GT(cost, 0);
    sgtest::PressWay right;
    right.kind = sg::kSGTouchKindRight;
    // The drawn icon tells the state: the normal image gives the order, and once it stands the
    // same place shows the pressed image, which cancels it.
    ASSERT_TRUE(sgtest::pressIcon(combat, "talent_movelarge_retreat_normal.png", right));
    EXPECT_EQ(player->combatTurn().orders.moveOrder, 1) << "the right click withdraws";
    EXPECT_EQ(player->getActionPointsLeft(), points - cost);
    ASSERT_TRUE(sgtest::pressIcon(combat, "talent_movelarge_retreat_pressed.png", right));
    EXPECT_EQ(player->combatTurn().orders.moveOrder, 0) << "the cancel button answers the right button too";
    EXPECT_EQ(player->getActionPointsLeft(), points);
}

// An engine whose range change costs one Reactor Point says so, one point
// and not "points", on the movement buttons' hovers and on the toast of the
// order given.
TEST_F(ShipFightTest, AMoveOfOneReactorPointIsToldInTheSingular)
{
    KVCombatShip* combat = open(0, 3, -3, 7);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    // Changed after the screen was built, so the hovers are read only after a press, which brings
    // the new cost into their texts.
    player->getEngine()->setMoveCost(1);
    // Fetches the button anew for each call, and answers with a readable text when the button or
    // its hover is missing, so a failure shows what was absent.
    auto hoverBody = [&](int index) {
        sg::SGMenuItemSprite* button = movementButton(combat, index);
        auto* hover = button != nullptr ? dynamic_cast<KVHover*>(button->getHoverNode()) : nullptr;
        return hover != nullptr ? hover->getBody() : std::string("(none)");
    };
    ASSERT_TRUE(sgtest::pressIcon(combat, "talent_movelarge_retreat_normal.png"));
    auto* toast = dynamic_cast<sg::SGLabelBMFont*>(findByTag(combat, KVCombatShip::kToastLineTag));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(std::string(toast->getString()), "1 Reactor Pt Spent");
    // While the order stands, the first button's hover speaks of cancelling and of the point that
    // comes back.
    EXPECT_EQ(hoverBody(0), "Cancel the current command to attempt to retreat and recoup 1 Reactor Point.");
    ASSERT_TRUE(sgtest::pressIcon(combat, "talent_movelarge_retreat_pressed.png"));
    // The fight was opened at range 3, so a retreat is offered to 4 and an advance to 2.
    EXPECT_EQ(hoverBody(0), "Retreat to increase range to 4 for 1 Reactor Point.");
    EXPECT_EQ(hoverBody(1), "Close range to 2 for 1 Reactor Point.");
}

// A later turn counts itself, announces its number and takes a turn off
// every timed ship and craft effect of the save, not only those of the two
// ships fighting: a prize claimed under ship id 0 sheds its effects too.
TEST_F(ShipFightTest, ALaterTurnAgesEveryTimedEffectOfTheSave)
{
    // Opened at turn 2, so the turn started by hand below is the third to be counted.
    KVCombatShip* combat = open(2, 3, -3, 7);
    ASSERT_NE(combat, nullptr);
    const std::string player = std::to_string(playerShipId);
    const std::string enemy = std::to_string(enemyShipId);
    // Cleared after open(), so the counts below concern nothing but the rows inserted here.
    sql("DELETE FROM GameShipEffect; DELETE FROM GameSmallCraftEffect;");
    // Five rows with 3, 1, 2, 1 and 4 turns left. One turn later they stand at 2, gone, 1, gone
    // and 3. Ship 777 takes no part in the fight and must age as well.
    sql("INSERT INTO GameShipEffect (gameShipId, effectType, activeTurns, ext1, ext2, ext3) VALUES (" + player +
        ", 2, 3, 0, 0, 0), (" + enemy + ", 2, 1, 0, 0, 0), (0, 2, 2, 0, 0, 0), (0, 16, 1, 0, 0, 0), (777, 2, 4, 0, 0, 0);");
    sql("INSERT INTO GameSmallCraft (_id, smallCraftTypeId, gameShipId) VALUES (9001, 1, 0), (9002, 1, " + player +
        ");");
    // Craft effects with 2, 1 and 2 turns left: one runs out and two go down to 1, which makes the
    // count of 2 and the sum of 2 checked at the end.
    sql("INSERT INTO GameSmallCraftEffect (gameSmallCraftId, effectType, activeTurns, ext1, ext2, ext3) VALUES "
        "(9001, 2, 2, 0, 0, 0), (9001, 3, 1, 0, 0, 0), (9002, 2, 2, 0, 0, 0);");
    // A baseline, so that a commit made while the fight was opened is not charged to the turn
    // under test.
    const int commits = host->commits;

    CombatShipStep later;
    later.type = TURN_START;
    later.firstValue = 1;
    // Called directly and not queued, so the effects age exactly once between the inserts and the
    // checks.
    sgtest::inCallersStep(*databases().save->getDb(), [&] { combat->startTurn(later); });

    EXPECT_EQ(pendingColumn("combatTurn"), 3);
    EXPECT_EQ(host->commits - commits, 1);
    auto* title = dynamic_cast<sg::SGLabelBMFont*>(combat->getChildByTag(KVCombatShip::kToastTitleTag));
    ASSERT_NE(title, nullptr);
    // The title counts from one while the row counts from zero: row 3 is shown as TURN 4.
    EXPECT_EQ(std::string(title->getString()), "TURN 4");
    std::vector<std::vector<int>> ships;
    for (CppSQLite3Query q =
             db->getDb()->execQuery("SELECT gameShipId, effectType, activeTurns FROM GameShipEffect ORDER BY gameShipId;");
         !q.eof(); q.nextRow()) {
        ships.push_back({q.getIntField(0), q.getIntField(1), q.getIntField(2)});
    }
    EXPECT_EQ(ships, (std::vector<std::vector<int>>{{0, 2, 1}, {playerShipId, 2, 2}, {777, 2, 3}}))
        << "every row a turn shorter, those at one turn gone";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameSmallCraftEffect;"), 2);
    EXPECT_EQ(scalar("SELECT SUM(activeTurns) FROM GameSmallCraftEffect;"), 2);
}

TEST_F(ShipFightTest, AHullVictoryWritesTheOutcomeAndLeavesForTheRouter)
{
    // Written before open(), which loads the hull. With 3 points left, the fight can end well
    // inside the turns allowed.
    sql("UPDATE GameShip SET hull = 3 WHERE _id = " + std::to_string(enemyShipId) + ";");
    // A raider without guns and with an untrained crew: the captain's laser
    // decides the fight.
    sql("DELETE FROM ShipDeckCompartment WHERE tmxObjectId = 20;");
    sql("UPDATE GameCharacter SET skPilot = 0, skGunnery = 0 WHERE gameShipId = " + std::to_string(enemyShipId) + ";");
    KVCombatShip* combat = open(0, 3, -3, 11);
    ASSERT_NE(combat, nullptr);
    // Kept for comparing addresses alone. The scene may be gone by the time of that check, so it
    // must not be dereferenced there.
    const sg::SGNode* fightScene = combat->getParent();
    const int turns = fight(combat, 12, true);

    // Asserted, since the columns below mean something else after another outcome; the message
    // gives the turns played, the reason and the player's hull.
    ASSERT_EQ(combat->getEndNotice(), VICTORY_NOTICE)
        << "after " << turns << " turns, reason " << pendingColumn("resAltTypeId") << ", hull "
        << scalar("SELECT hull FROM GameShip WHERE _id = " + std::to_string(playerShipId) + ";");
    // In these tests combatState reads 0 while the fight runs, 1 after a defeat, 2 after a victory
    // and 3 after a draw.
    EXPECT_EQ(pendingColumn("combatState"), 2);
    EXPECT_EQ(pendingColumn("resTypeId"), 1) << "the enemy's hull is gone";
    EXPECT_EQ(pendingColumn("resAltTypeId"), 1);
    EXPECT_GT(host->commits, 0);
    // The outcome is written before the scene goes, so leaving needs this further time.
    tick(4.0f);
    EXPECT_NE(director->getRunningScene(), fightScene) << "no result screen yet: back to the router";
}

TEST_F(ShipFightTest, ADemoralizedEnemySurrenders)
{
    // Panic aboard the enemy: every turn's end costs its crew spirit.
    sql("UPDATE data.ShipEffect SET dotMorale = 60 WHERE _id = 16;");
    // Spirit is kept on the Character rows, so the crew is reached through its GameCharacter rows.
    // A loss of 60 a turn is more than the 30 set here.
    sql("UPDATE Character SET spirit = 30 WHERE _id IN (SELECT gameCharacterId FROM GameCharacter WHERE gameShipId = " +
        std::to_string(enemyShipId) + ");");
    // Effect type 16 is the row changed above. Its 20 turns outlast the 12 that may be played, so
    // the panic cannot run out first.
    sql("INSERT INTO GameShipEffect (gameShipId, effectType, activeTurns, ext1, ext2, ext3) VALUES (" +
        std::to_string(enemyShipId) + ", 16, 20, 0, 0, 0);");
    KVCombatShip* combat = open(2, 5, -3, 5);
    ASSERT_NE(combat, nullptr);
    // The player never fires, so the enemy's hull is not what decides the fight.
    fight(combat, 12, false);
    ASSERT_EQ(combat->getEndNotice(), VICTORY_NOTICE);
    EXPECT_EQ(pendingColumn("combatState"), 2);
    // Reason 11 is the surrender, where a destroyed hull gives 1. The result type differs too: 2
    // here against 1 for a ship that is gone.
    EXPECT_EQ(pendingColumn("resAltTypeId"), 11);
    EXPECT_EQ(pendingColumn("resTypeId"), 2) << "the enemy ship still stands";
}

TEST_F(ShipFightTest, ALostHullIsADefeat)
{
    // Two points of hull, set before open() loads the ship, leave the raider little to shoot away.
    sql("UPDATE GameShip SET hull = 2 WHERE _id = " + std::to_string(playerShipId) + ";");
    KVCombatShip* combat = open(0, 3, -4, 3);
    ASSERT_NE(combat, nullptr);
    // The player ends turns without firing, so he cannot win by his laser before his own hull is
    // lost.
    fight(combat, 12, false);
    ASSERT_EQ(combat->getEndNotice(), DEFEAT_NOTICE);
    EXPECT_EQ(pendingColumn("combatState"), 1);
    EXPECT_EQ(pendingColumn("resAltTypeId"), 1);
    EXPECT_EQ(pendingColumn("resTypeId"), 7) << "the captain stands, the hull is gone";
}

TEST_F(ShipFightTest, EscapingFromTheFarthestRangeIsADraw)
{
    // An enemy that is not hostile withdraws too: both leave the battle.
    KVCombatShip* combat = open(0, 5, 0, 9);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    const int points = player->getActionPointsLeft();
    sg::SGMenuItemSprite* escape = movementButton(combat, 0);
    ASSERT_NE(escape, nullptr);
    clickNode(escape);
    EXPECT_EQ(player->combatTurn().orders.moveOrder, 1);
    // The move is paid for when it is ordered, before the turn is ended.
    EXPECT_EQ(player->getActionPointsLeft(), points - player->getEngine()->getMoveCost());
    // The draw takes the scene off the stage, so the fight is held until its end notice has been
    // read.
    combat->retain();
    endTurn(combat);
    tick(12.0f);
    combat->autorelease();
    ASSERT_EQ(combat->getEndNotice(), DRAW_NOTICE);
    // One step beyond 5, although both ships withdraw.
    EXPECT_EQ(pendingColumn("combatRange"), 6);
    EXPECT_EQ(pendingColumn("combatState"), 3);
    EXPECT_EQ(pendingColumn("resAltTypeId"), 9);
    EXPECT_EQ(pendingColumn("resTypeId"), 3);
}

// A turn the save refuses is undone whole, and the fight stands still for
// the game to be made again from the save: the turn's writes are rolled
// back, the fight's row is the save's (nothing of a draw is written in its
// place), no outcome is told and nothing of the turn waits to play.
class RefusedShipTurnTest : public ShipFightTest {
protected:
    // The trigger passed in makes one write of the turn fail. It has to be named failing_turn,
    // because it is dropped by that name below, and it is created before the turn begins, so
    // undoing the turn does not remove it.
    void expectTheRefusedTurnUndoneWhole(KVCombatShip* combat, const char* trigger, bool escape)
    {
        ASSERT_NE(combat, nullptr);
        // Read before any order, as these are the values the row must show again afterwards.
        const int range = pendingColumn("combatRange");
        const int turn = pendingColumn("combatTurn");
        sql(trigger);
        if (escape) {
            sg::SGMenuItemSprite* button = movementButton(combat, 0);
            ASSERT_NE(button, nullptr);
            clickNode(button);
        }
        combat->retain();
        endTurn(combat);
        // Short on purpose: the resolution has to be under way, with the failing write still
        // ahead, when the money is changed below.
        tick(0.3f);
        ASSERT_GE(combat->takenStepTypes().size(), 2u);
        // Entry 0 is the opening TURN_START, so the first step of the ended turn is entry 1.
        EXPECT_EQ(combat->takenStepTypes()[1], ORDERS_SUBMITTED) << "the turn's resolution has begun";
        // Written inside the turn's step: it goes with the turn.
        sql("UPDATE GameData SET money = 1;");
        tick(12.0f);
        // The trigger must go before the checks, and nothing may be left that could refuse later
        // writes to the save.
        sql("DROP TRIGGER failing_turn;");
        EXPECT_EQ(scalar("SELECT money FROM GameData;"), 10000) << "the turn's writes are rolled back";
        EXPECT_EQ(pendingColumn("combatState"), 0) << "no draw is written in the refused turn's place";
        EXPECT_EQ(pendingColumn("combatTurn"), turn);
        EXPECT_EQ(pendingColumn("combatRange"), range);
        EXPECT_EQ(combat->getEndNotice(), 0) << "no outcome is told";
        // Steps stay paused, which keeps the fight from playing on with models that no longer
        // match the save.
        EXPECT_EQ(combat->getStepsPaused(), 1) << "the fight stands still";
        combat->autorelease();
    }
};

// The refusal comes at the very end of a turn: its last step starts the next one and raises
// combatTurn from 0 to 1, so all that the turn wrote before it has to be undone.
TEST_F(RefusedShipTurnTest, ATurnStartThatCannotCountItsTurn)
{
    expectTheRefusedTurnUndoneWhole(
        open(0, 3, -3, 13),
        "CREATE TRIGGER failing_turn BEFORE UPDATE OF combatTurn ON GameCombatPending WHEN NEW.combatTurn = 1 AND "
        "NEW.combatState = 0 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;",
        false);
}

// Here the outcome itself is refused. The escape would leave range 6 and state 3 in the row; after
// the rollback it must read 5 and 0 again.
TEST_F(RefusedShipTurnTest, AnEscapesDrawTheSaveRefuses)
{
    expectTheRefusedTurnUndoneWhole(open(0, 5, 0, 9),
                                    "CREATE TRIGGER failing_turn BEFORE UPDATE OF combatState ON GameCombatPending "
                                    "WHEN NEW.combatState = 3 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;",
                                    true);
}

}  // namespace

namespace {

// Fills both sides with one order of each sort, queues the turn without playing it and empties the
// queues by hand. A higher key comes out first.
TEST_F(ShipFightTest, AQueuedTurnPlaysInKeyOrder)
{
    KVCombatShip* combat = open(0, 3, -3, 21);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    auto* laser = static_cast<KVEShipWeaponModel*>(player->getWeapons()->objectAtIndex(0));
    ASSERT_TRUE(sgtest::pressGridItem(combat->getOrderGrid(), 0, "the first weapon", pressWay()));
    ASSERT_TRUE(laser->getOrdered());
    KVETalentModel* cripple = KVETalentModel::create();
    // The target type decides how the talent is queued: one aimed at the enemy ship becomes
    // TALENT_CRIPPLE after the shots, one for the own ship TALENT_SUPPORT before them.
    cripple->setTargetType("ENEMY_SHIP");
    player->combatTurn().setTurnTalent(cripple);
    KVETalentModel* support = KVETalentModel::create();
    support->setTargetType("SELF_SHIP");
    enemy->combatTurn().setTurnTalent(support);
    KVEGameSmallCraftModel* shuttle = KVEGameSmallCraftModel::create();
    shuttle->setLaunchOrdered(1);
    player->getSmallCrafts()->addObject(shuttle);
    CombatShipStep enemyOrders;
    enemyOrders.type = ENEMY_ORDERS;
    // Lets the enemy order its laser by its own choice, so that both sides have a shot in the
    // queue.
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->chooseEnemyOrders(enemyOrders); });
    // Set again because choosing the orders may have changed the enemy's talent for the turn.
    enemy->combatTurn().setTurnTalent(support);
    ASSERT_EQ(combat->getEnemyWeaponOrders().size(), 1u) << "the raider's laser is in its band";
    // Choosing the orders queued a step that hands the turn on; left in, it would be counted among
    // those checked below.
    combat->getStepQueue().clear();

    sgtest::inCallersStep(*db->getDb(), [&] { combat->queueTurnOrders(); });
    EXPECT_TRUE(combat->getPlayerWeaponOrders().empty());
    EXPECT_TRUE(combat->getEnemyWeaponOrders().empty());
    // The order lists are emptied by the queueing, but the ids of the player's weapons are kept as
    // last turn's orders.
    EXPECT_EQ(combat->getLastTurnWeaponOrders(), (std::vector<int>{laser->getId()}));
    std::vector<std::pair<int, int>> order;
    // The priority queue is emptied ahead of the ordinary one, and the two are joined into a
    // single list.
    while (!combat->getPriorityStepQueue().empty()) {
        const CombatShipStep step = combat->getPriorityStepQueue().pop();
        order.emplace_back(step.type, step.key);
    }
    while (!combat->getStepQueue().empty()) {
        const CombatShipStep step = combat->getStepQueue().pop();
        order.emplace_back(step.type, step.key);
    }
    // One launch, one support talent, two shots, one crippling talent, and the three closing steps
    // for damage, movement and the next turn.
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(order[0], std::make_pair(static_cast<int>(CRAFT_LAUNCH), 1001));
    EXPECT_EQ(order[1], std::make_pair(static_cast<int>(TALENT_SUPPORT), 1000));
    // Whose shot comes first depends on the draw, so the test checks the range of both keys and
    // their falling order but not the ships.
    for (int i : {2, 3}) {
        EXPECT_EQ(order[static_cast<size_t>(i)].first, SHIP_WEAPON_FIRE);
        EXPECT_GE(order[static_cast<size_t>(i)].second, 1);
        EXPECT_LE(order[static_cast<size_t>(i)].second, 10) << "initiative: no bonus plus a draw of 1..10";
    }
    EXPECT_GE(order[2].second, order[3].second);
    // Shots have keys of at least 1, so the negative keys place these steps behind them however
    // the draws fall. Damage at -97 precedes movement at -98, and the next turn's start at -99
    // comes last.
    EXPECT_EQ(order[4], std::make_pair(static_cast<int>(TALENT_CRIPPLE), -50));
    EXPECT_EQ(order[5], std::make_pair(static_cast<int>(TURN_END_DAMAGE), -97));
    EXPECT_EQ(order[6], std::make_pair(static_cast<int>(RESOLVE_MOVEMENT), -98));
    EXPECT_EQ(order[7], std::make_pair(static_cast<int>(TURN_START), -99));
    EXPECT_FALSE(combat->getUiLayer()->isVisible()) << "the order panels are away while the turn plays";
}

TEST_F(ShipFightTest, TheEnemyChoosesByItsKindAndItsHostility)
{
    // One enemy and what it should choose. paysMove is separate from moveOrder because an enemy
    // that is not hostile withdraws without spending points.
    struct Case {
        const char* name;
        int hostility;
        int aiType;
        int hull;
        int moveOrder;
        size_t weaponOrders;
        bool paysMove;
    };
    // The last two cases bracket the limit for the fighter: with a hull of 100 at most, 24 makes
    // it flee and 25, exactly a quarter, does not.
    const Case cases[] = {
        {"not hostile: it only withdraws", 0, 0, 100, 1, 0, false},
        {"a hostile raider fires its laser", -3, 0, 100, 0, 1, false},
        {"a runner flees from the first turn", -3, 2, 100, 1, 1, true},
        {"a wrecked fighter flees", -3, 1, 24, 1, 1, true},
        {"a quarter hull is not yet wrecked", -3, 1, 25, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVCombatShip* combat = open(0, 3, c.hostility, 31);
        ASSERT_NE(combat, nullptr);
        // Set on the model the fight reads, since the row was already inserted by open() without
        // it.
        delegate.getCombatPending()->setAiType(c.aiType);
        KVMapShipSprite* enemy = combat->getEnemyShipSprite();
        enemy->getGameShip()->setHullMax(100);
        enemy->getGameShip()->setHull(c.hull);
        const int points = enemy->getActionPointsLeft();
        CombatShipStep step;
        step.type = ENEMY_ORDERS;
        // Emptied so that the step popped below is one queued by the choice itself.
        combat->getStepQueue().clear();
        sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->chooseEnemyOrders(step); });
        EXPECT_EQ(enemy->combatTurn().orders.moveOrder, c.moveOrder);
        EXPECT_EQ(combat->getEnemyWeaponOrders().size(), c.weaponOrders);
        // The laser costs one point a shot, so the number of weapon orders is also their price.
        // The runner, for example, spends its move cost plus 1.
        const int spent = (c.paysMove ? enemy->getEngine()->getMoveCost() : 0) +
                          (c.weaponOrders > 0 ? static_cast<int>(c.weaponOrders) : 0);
        EXPECT_EQ(enemy->getActionPointsLeft(), points - spent);
        ASSERT_FALSE(combat->getStepQueue().empty());
        EXPECT_EQ(combat->getStepQueue().pop().type, ORDERS_SUBMITTED) << "the enemy hands the turn on";
        // Makes room for the next case: the scene is popped and given time to go before the figure
        // and the game data it uses are released.
        director->popScene();
        tick(0.5f);
        sql("DELETE FROM GameCombatPending;");
        figure->release();
        // Cleared so that TearDown does not release the same figure again after the last case.
        figure = nullptr;
        gameData->release();
        gameData = nullptr;
    }
}

TEST_F(ShipFightTest, TwoEndNoticesInOneTurnKeepTheFirst)
{
    KVCombatShip* combat = open(0, 3, -3, 41);
    ASSERT_NE(combat, nullptr);
    combat->retain();
    CombatShipStep defeat;
    defeat.type = DEFEAT_NOTICE;
    // The second value of an end notice carries the reason for the outcome.
    defeat.secondValue = 1;
    combat->pushStep(defeat);
    // The steps are at rest while the player gives orders, so the pushed notice would not be taken
    // without this.
    combat->resumeSteps();
    tick(0.5f);
    EXPECT_EQ(combat->getEndNotice(), DEFEAT_NOTICE);
    const int commits = host->commits;
    // A shot still queued in the same turn destroys the enemy after all.
    combat->getEnemyShipSprite()->getGameShip()->setHull(0);
    CombatShipStep victory;
    victory.type = VICTORY_NOTICE;
    victory.secondValue = 1;
    combat->announceVictory(victory);
    EXPECT_EQ(combat->getEndNotice(), DEFEAT_NOTICE) << "the later notice changes nothing";
    EXPECT_EQ(pendingColumn("combatState"), 1) << "the saved outcome is the shown one";
    EXPECT_EQ(pendingColumn("resTypeId"), 1) << "a defeat by an enemy of no kind";
    // The model in memory has to agree with the row, as it too is read for the outcome.
    EXPECT_EQ(delegate.getCombatPending()->getCombatState(), 1);
    EXPECT_EQ(host->commits, commits);
    combat->release();
}

TEST_F(ShipFightTest, AFallenMemberIsSavedOnlyByALifeSavingTalent)
{
    // The cases differ in the result kind of the talent held; ship, damage and seed are the same.
    struct Case {
        const char* name;
        int talentResult;  // 0: no saving talent held
        bool survives;
    };
    const Case cases[] = {
        {"no talent: the member dies", 0, false},
        {"a life-saving talent restores him", 19, true},
        {"a saving talent of another kind saves no one", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVCombatShip* combat = open(2, 3, -3, 51);
        ASSERT_NE(combat, nullptr);
        KVMapShipSprite* enemy = combat->getEnemyShipSprite();
        // Looked up anew for each case by name, because a gunner who died is replaced by a new
        // member with another id.
        const int gunner = scalar("SELECT gameCharacterId FROM GameCharacter WHERE displayName = 'Gunner Ott';");
        const int captain = scalar("SELECT gameCharacterId FROM GameCharacter WHERE displayName = 'Captain Rask';");
        // Only the gunner stands in the line of fire.
        enemy->getCrew()->removeObjectForKey(captain);
        auto* member = static_cast<KVEGameCharacterModel*>(enemy->getCrew()->objectForKey(gunner));
        ASSERT_NE(member, nullptr);
        // With 1 point of health left, the crew damage of 30 set below is bound to bring him down.
        member->setHealth(1);
        if (c.talentResult != 0) {
            sql("UPDATE data.Talent SET resultType = " + std::to_string(c.talentResult) + " WHERE _id = 443;");
            // GameTalent refers to the _id of the GameCharacter row, not to the character id, so
            // the insert selects that _id.
            sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn, ext1, ext2, ext3) "
                "SELECT _id, 151, 1, 0, 0, 0, 0 FROM GameCharacter WHERE gameCharacterId = " +
                std::to_string(gunner) + ";");
        }
        enemy->getEffectTotals()->setDotCrew(30);
        sgtest::inCallersStep(*databases().save->getDb(), [&] { combat->applyComponentDamage(enemy, 0); });
        const int rows = scalar("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = " + std::to_string(gunner) + ";");
        if (c.survives) {
            EXPECT_GT(member->getHealth(), 0);
            EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " + std::to_string(gunner) + ";"),
                      member->getHealth());
            // The stamp is the save's turn from SetUp, 300, and not the fight's turn, which is 2
            // here. It was inserted as 0, so the change shows that the talent was spent.
            EXPECT_EQ(scalar("SELECT talentUsedTurn FROM GameTalent;"), 300) << "the talent is used up";
            EXPECT_EQ(rows, 1);
        } else {
            EXPECT_EQ(rows, 0) << "the fallen member is gone from the save";
            EXPECT_EQ(enemy->getCrew()->objectForKey(gunner), nullptr);
        }
        director->popScene();
        tick(0.5f);
        // The talent goes too; a leftover would add a second row to the check on the used turn or
        // save a gunner who should die.
        sql("DELETE FROM GameCombatPending; DELETE FROM GameTalent;");
        if (c.talentResult == 0 || !c.survives) {
            // The next case needs its gunner back.
            addMember(enemyShipId, 3, "Gunner Ott", 80);
        }
        figure->release();
        figure = nullptr;
        gameData->release();
        gameData = nullptr;
    }
}

}  // namespace

namespace {

// Opens the log before and after a turn. In between it follows the blocker, the node that swallows
// the first click after the panel was closed.
TEST_F(ShipFightTest, TheCombatLogShowsTheFightsLines)
{
    KVCombatShip* combat = open(0, 3, -3, 61);
    ASSERT_NE(combat, nullptr);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Combat Log", sgtest::itemWithIcon("btn_combatlog_normal.png"), pressWay()));
    EXPECT_EQ(combat->getPopupOpen(), KVCombatShip::kLogPanelOpen);
    std::vector<std::string> lines;
    collectLabels(combat->getLogLayer(), lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"No log entries to report, Captain!"})) << "an empty log says so";
    // Closed with its own drawn button, the panel leaves its blocker in
    // play: the next click, on a weapon, is the blocker's and orders
    // nothing; the one after orders the weapon.
    ASSERT_TRUE(sgtest::pressIcon(combat, "btn_combatlog_normal.png"));
    EXPECT_EQ(combat->getPopupOpen(), 0);
    sg::SGNode* blocker = findByTag(combat->getUiLayer(), 5012);
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->isVisible()) << "the blocker waits for the next click";
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    ASSERT_NE(player->getWeapons(), nullptr);
    auto* laser = static_cast<KVEShipWeaponModel*>(player->getWeapons()->objectAtIndex(0));
    KVEGridView* grid = combat->getOrderGrid();
    ASSERT_NE(grid, nullptr);
    sg::extension::SGTableViewCell* firstRow = grid->cellAtIndex(0);
    ASSERT_NE(firstRow, nullptr);
    // The same spot that orderEveryWeapon touches for the first weapon, so the blocker is the one
    // reason for the order not being given.
    clickAt(firstRow->convertToWorldSpace(sg::SGPoint(0.0f, grid->getCellSize().height / 2.0f)) +
            sg::SGPoint(grid->getCellSize().width * 0.5f, 0.0f));
    EXPECT_FALSE(laser->getOrdered()) << "the blocker took the click";
    EXPECT_EQ(findByTag(combat->getUiLayer(), 5012), nullptr) << "and went";
    orderEveryWeapon(combat);
    EXPECT_TRUE(laser->getOrdered()) << "the first click after the log reaches the weapon";
    // Taken back so that the turn is played without a shot from the player.
    orderEveryWeapon(combat);
    ASSERT_FALSE(laser->getOrdered());
    endTurn(combat);
    tick(12.0f);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Combat Log", sgtest::itemWithIcon("btn_combatlog_normal.png"), pressWay()));
    EXPECT_EQ(combat->getPopupOpen(), KVCombatShip::kLogPanelOpen);
    ASSERT_NE(combat->getScrollView(), nullptr);
    EXPECT_TRUE(combat->getScrollView()->isVisible());
    // collectLabels appends, so the lines of the first look have to go before the second.
    lines.clear();
    collectLabels(combat->getLogLayer(), lines);
    // The heading counts turns from one: the fight was opened at turn 0 and this is its first.
    const auto heading = std::find(lines.begin(), lines.end(), "== Processing Orders for Turn 1 ==");
    ASSERT_NE(heading, lines.end());
    // The line before the heading is read next, so the heading must not be the first entry.
    ASSERT_NE(heading, lines.begin());
    EXPECT_EQ(*(heading - 1), " ") << "a blank line opens each turn";
    // One label for each line the host has logged, so none is dropped or split on the panel.
    EXPECT_EQ(lines.size(), host->combatLog.size());
    ASSERT_TRUE(sgtest::pressMatching(combat, "Combat Log", sgtest::itemWithIcon("btn_combatlog_normal.png"), pressWay()));
    EXPECT_EQ(combat->getPopupOpen(), 0);
    EXPECT_FALSE(combat->getScrollView()->isVisible());
}

}  // namespace

namespace {

// The pending row may name a win block, and the result written then depends on that block and no
// longer just on the reason the victory was announced with.
TEST_F(ShipFightTest, AWinBlockTurnsTheVictorysOutcome)
{
    struct Case {
        const char* name;
        int block;
        int reason;
        int resType;
        int resAlt;
        bool breaksUp;
    };
    // Without a block the reason 5 is written unchanged, with result 2. Block 10200 turns reason
    // 11 into 1, and block 10201 turns 5 into 10; both make the result 1, the same as for a
    // destroyed hull.
    const Case cases[] = {
        {"a surrender becomes a destroyed ship", 10200, 11, 1, 1, true},
        {"the block's own reason", 10201, 5, 1, 10, true},
        {"no block", 0, 5, 2, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVCombatShip* combat = open(1, 3, -3, 71);
        ASSERT_NE(combat, nullptr);
        // Set after open() on the model that the fight reads; the inserted row does not have it.
        delegate.getCombatPending()->setWinBlockId(c.block);
        CombatShipStep victory;
        victory.type = VICTORY_NOTICE;
        victory.secondValue = c.reason;
        // Called directly, so the outcome can be read at once without playing a turn.
        combat->announceVictory(victory);
        EXPECT_EQ(pendingColumn("combatState"), 2);
        EXPECT_EQ(pendingColumn("resTypeId"), c.resType);
        EXPECT_EQ(pendingColumn("resAltTypeId"), c.resAlt);
        EXPECT_EQ(combat->getShipExplosionShown(), c.breaksUp) << "the enemy ship breaks up as a ruptured hull does";
        director->popScene();
        tick(0.5f);
        sql("DELETE FROM GameCombatPending;");
        figure->release();
        figure = nullptr;
        gameData->release();
        gameData = nullptr;
    }
}

}  // namespace
