/*
 * Breaks a fit ship in one or two ways, calls checkCombatEnd, and reads the step it queues and the
 * line it logs. One test walks a table of broken states, one follows the explosion and the engine
 * flares, and one looks for the banner drawn on the scene. The cases reuse an open fight, so
 * makeBothFit has to run before each breakage to undo the last one. The outcome step is queued
 * rather than run by the call, so the banner test has to tick before anything shows.
 */
#include "ShipFightFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "actions/SGActionManager.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSpriteBatchNode.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"

namespace {

// Both ships fit to fight on, then one or two things broken per case.
class CombatEndTest : public ShipFightTest {
protected:
    // Puts each value the end check looks at well on the fit side, so that a case fails only for
    // what it breaks itself. It reads the sprite's captain without a test for null, so the ship
    // must still have one.
    static void makeFit(KVMapShipSprite* ship)
    {
        ship->getGameShip()->setHull(100);
        // A new summary each time throws away whatever an earlier case did to pilot, ship
        // operations, engine or capacity.
        KVEShipComponentModel* summary = KVEShipComponentModel::create();
        summary->setSkPilot(20);
        summary->setSkShipOps(20);
        summary->setShipEngineId(1);
        // Capacity is set to the number aboard, so the ship counts as fully crewed whatever its
        // crew size.
        summary->setHoldsCrew(ship->getCrew()->count());
        ship->setShipSummary(summary);
        ship->getShipType()->setMaxLifeSupport(100);
        ship->setAverageSpirit(80);
        ship->getCaptain()->setHealth(50);
    }

    // Brings a used fight back to a state in which nothing ends it. Both queues and the log are
    // emptied too, so that what a case finds there was put there by its own call.
    void makeBothFit(KVCombatShip* combat)
    {
        makeFit(combat->getPlayerShipSprite());
        makeFit(combat->getEnemyShipSprite());
        // An ordinary raider: with 3 the enemy's low morale ends the fight, while the cases with
        // 50 show that it then does not.
        combat->pendingCombat()->setAiType(3);
        combat->getStepQueue().clear();
        combat->getPriorityStepQueue().clear();
        host->combatLog.clear();
    }
};

// One row of the table: what to break and the outcome expected from it. With stepType 0 the reason
// and the line are not looked at.
struct EndCase {
    const char* name;
    // Gets the pending row besides the two ships because the kind of enemy is kept there, not on
    // the sprite.
    std::function<void(KVMapShipSprite* player, KVMapShipSprite* enemy, KVEGameCombatPendingModel* pending)> breakIt;
    int stepType;  // 0: the fight goes on
    int reason;
    const char* line;
};

// The order of the conditions matters as much as the conditions, since only the first that holds
// is reported. The crew rows sit on either side of each limit: for the enemy 2 of 8 (0.25) ends
// the fight and 2 of 7 (about 0.29) does not; for the player 1 of 5 (0.2) ends it and 1 of 4
// (0.25) does not, so the two sides have different limits. A capacity of 0 ends nothing, although
// 2 are aboard.
TEST_F(CombatEndTest, TheFirstConditionThatHoldsEndsTheFight)
{
    using Ship = KVMapShipSprite*;
    using Pending = KVEGameCombatPendingModel*;
    // The player's ship carries its captain alone, the raider two aboard.
    const std::vector<EndCase> cases = {
        {"both fit", [](Ship, Ship, Pending) {}, 0, 0, ""},
        {"enemy hull", [](Ship, Ship e, Pending) { e->getGameShip()->setHull(0); }, VICTORY_NOTICE, 1,
         "Victory! The enemy's hull ruptures and the super structure comes apart in the void."},
        {"enemy hull and captain",
         [](Ship, Ship e, Pending) {
             // A hull below 0 counts like one at 0, and it goes before the captain: the reason is
             // 1, not 6.
             e->getGameShip()->setHull(-4);
             e->getCaptain()->setHealth(0);
         },
         VICTORY_NOTICE, 1, "Victory! The enemy's hull ruptures and the super structure comes apart in the void."},
        {"both hulls",
         [](Ship p, Ship e, Pending) {
             // With both hulls gone the player still wins, because the enemy's ship is looked at
             // first.
             e->getGameShip()->setHull(0);
             p->getGameShip()->setHull(0);
         },
         VICTORY_NOTICE, 1, "Victory! The enemy's hull ruptures and the super structure comes apart in the void."},
        {"enemy captain", [](Ship, Ship e, Pending) { e->getCaptain()->setHealth(0); }, VICTORY_NOTICE, 6,
         "Victory! The enemy Captain suffers a near-fatal wound and is incapacitated. The enemy surrenders."},
        {"enemy pilot", [](Ship, Ship e, Pending) { e->getShipSummary()->setSkPilot(5); }, VICTORY_NOTICE, 3,
         "Victory! The enemy's piloting systems fail and they are unable to control their ship."},
        {"enemy ship ops", [](Ship, Ship e, Pending) { e->getShipSummary()->setSkShipOps(5); }, VICTORY_NOTICE, 4,
         "Victory! One system after another fails as the enemy's ship operations fail completely."},
        {"enemy crew 2 of 8", [](Ship, Ship e, Pending) { e->getShipSummary()->setHoldsCrew(8); }, VICTORY_NOTICE,
         5,
         "Victory! The enemy is so short-staffed that they cannot man the critical controls and systems of their "
         "failing ship."},
        {"enemy crew 2 of 7", [](Ship, Ship e, Pending) { e->getShipSummary()->setHoldsCrew(7); }, 0, 0, ""},
        {"enemy capacity 0", [](Ship, Ship e, Pending) { e->getShipSummary()->setHoldsCrew(0); }, 0, 0, ""},
        {"enemy morale 25", [](Ship, Ship e, Pending) { e->setAverageSpirit(25); }, VICTORY_NOTICE, 11,
         "Victory! Demoralized and staring into the face of defeat, the enemy crew rises against their Captain and "
         "surrenders."},
        {"xeno morale 25",
         [](Ship, Ship e, Pending pending) {
             // The same 25 that ends the fight for a raider is ignored for this kind of enemy.
             e->setAverageSpirit(25);
             pending->setAiType(50);
         },
         0, 0, ""},
        {"xeno morale 25 without engine",
         [](Ship, Ship e, Pending pending) {
             // Only morale is ignored for such an enemy: with the engine gone as well, the fight
             // ends for reason 2.
             e->setAverageSpirit(25);
             e->getShipSummary()->setShipEngineId(0);
             pending->setAiType(51);
         },
         VICTORY_NOTICE, 2,
         "Victory! With a final roaring flare, the enemy's void engine stills and they are sitting dead in the void."},
        {"player hull", [](Ship p, Ship, Pending) { p->getGameShip()->setHull(0); }, DEFEAT_NOTICE, 1,
         "Defeated! Our ship's hull ruptures and the super structure comes apart in the void."},
        {"player pilot", [](Ship p, Ship, Pending) { p->getShipSummary()->setSkPilot(0); }, DEFEAT_NOTICE, 3,
         "Defeated! The piloting systems fail and we are unable to control the ship. It's hopeless."},
        {"player ship ops", [](Ship p, Ship, Pending) { p->getShipSummary()->setSkShipOps(5); }, DEFEAT_NOTICE, 4,
         "Defeated! One system after another fails as our ship operations fail us. It's hopeless."},
        {"player crew 1 of 5", [](Ship p, Ship, Pending) { p->getShipSummary()->setHoldsCrew(5); }, DEFEAT_NOTICE, 5,
         "Defeated! There are simple too few hands to man the critical systems of our ship!"},
        {"player crew 1 of 4", [](Ship p, Ship, Pending) { p->getShipSummary()->setHoldsCrew(4); }, 0, 0, ""},
        {"player morale 25 against xenos",
         [](Ship p, Ship, Pending pending) {
             // The exemption covers the enemy's crew alone. The player's own morale ends the fight
             // whoever the enemy is.
             p->setAverageSpirit(25);
             pending->setAiType(50);
         },
         DEFEAT_NOTICE, 11, "Defeated! Morale has fallen so low that the crew rises against the captain and surrenders."},
        {"player morale and captain",
         [](Ship p, Ship, Pending) {
             // For the player's ship morale goes before the captain, so the reason is 11 and not
             // 6.
             p->setAverageSpirit(20);
             p->getCaptain()->setHealth(0);
         },
         DEFEAT_NOTICE, 11, "Defeated! Morale has fallen so low that the crew rises against the captain and surrenders."},
        {"player captain", [](Ship p, Ship, Pending) { p->getCaptain()->setHealth(-3); }, DEFEAT_NOTICE, 6,
         "Defeated! The Captain suffers a near-fatal wound and is incapacitated. The crew surrenders."},
        {"player engine", [](Ship p, Ship, Pending) { p->getShipSummary()->setShipEngineId(0); }, DEFEAT_NOTICE, 2,
         "Defeated! With a final roaring choke, our void engine stills and we are sitting dead in the void."},
        {"enemy engine before player hull",
         [](Ship p, Ship e, Pending) {
             // The enemy's engine wins over the player's hull, although between two conditions of
             // one ship the hull could come first. The enemy's whole list is gone through before
             // the player's.
             e->getShipSummary()->setShipEngineId(0);
             p->getGameShip()->setHull(0);
         },
         VICTORY_NOTICE, 2,
         "Victory! With a final roaring flare, the enemy's void engine stills and they are sitting dead in the void."},
        // Last: the captain does not come back for a later case.
        {"player without a captain", [](Ship p, Ship, Pending) { p->setCaptain(nullptr); }, DEFEAT_NOTICE, 6,
         "Defeated! The Captain suffers a near-fatal wound and is incapacitated. The crew surrenders."},
    };
    // One fight serves the whole table; makeBothFit makes it usable again for each row.
    KVCombatShip* combat = open(0, 3, -3, 7);
    ASSERT_NE(combat, nullptr);
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeBothFit(combat);
        c.breakIt(combat->getPlayerShipSprite(), combat->getEnemyShipSprite(), combat->pendingCombat());
        const bool ended =
            sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { return combat->checkCombatEnd(); });
        EXPECT_EQ(ended, c.stepType != 0);
        // A fight that goes on must leave no trace: neither a step nor a log line.
        if (c.stepType == 0) {
            EXPECT_TRUE(combat->getStepQueue().empty());
            EXPECT_TRUE(host->combatLog.empty());
            continue;
        }
        // Stops the test here when the count is wrong, since top() on an empty queue is undefined.
        ASSERT_EQ(combat->getStepQueue().size(), 1u);
        EXPECT_EQ(combat->getStepQueue().top().type, c.stepType);
        // The reason travels in the step's secondValue, while the type only says who won.
        EXPECT_EQ(combat->getStepQueue().top().secondValue, c.reason);
        EXPECT_EQ(combat->getStepQueue().top().key, 0);
        EXPECT_EQ(host->combatLog, std::vector<std::string>{c.line});
    }
}

TEST_F(CombatEndTest, ARupturedHullExplodesOnceAndALostEngineGoesDark)
{
    KVCombatShip* combat = open(0, 3, -3, 7);
    ASSERT_NE(combat, nullptr);
    // Gives the scene time to set up the figures, which the checks below need.
    tick(1.0f);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    ASSERT_NE(enemy->getFigure(), nullptr);
    ASSERT_NE(player->getFigure(), nullptr);
    sg::SGActionManager* actions = director->getActionManager();
    sg::SGSpriteBatchNode* batch = combat->getEffectsBatch();
    // The batch has no child array until something is added, hence the test for null. Later counts
    // are taken relative to this one.
    const unsigned before = batch->getChildren() != nullptr ? batch->getChildren()->count() : 0;

    makeBothFit(combat);
    // Both hulls are broken, yet only the enemy's ship may blow up, as the check stops at the
    // first condition that holds.
    enemy->getGameShip()->setHull(0);
    player->getGameShip()->setHull(0);
    // Kept so that the draws made by the call can be replayed and compared below.
    const uint32_t state = getRandomState();
    ASSERT_TRUE(sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { return combat->checkCombatEnd(); }));
    // The victory step stays out of the way: only the effects play on.
    combat->getStepQueue().clear();
    EXPECT_TRUE(combat->getShipExplosionShown());
    EXPECT_EQ(enemy->getFigure()->getChildByTag(KVCombatShip::kEngineEffectTag), nullptr);
    EXPECT_EQ(enemy->getFigure()->getChildByTag(KVCombatShip::kSecondEngineEffectTag), nullptr);
    EXPECT_GT(actions->numberOfRunningActionsInTarget(enemy->getFigure()), 0u) << "the enemy shakes";
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(player->getFigure()), 0u) << "the player's ship does not";
    EXPECT_EQ(batch->getChildren()->count(), before + 5) << "one explosion at each of five bones";
    // Three draws an explosion, from the fight's own generator.
    const uint32_t drawn = getRandomState();
    // Rewinds the generator and draws 5 explosions times 3 values, 15 in all. Equal states mean
    // the call drew exactly that many. The replay also leaves the generator where the call had
    // left it, so the next comparison starts from the same point.
    setRandomState(state);
    for (int i = 0; i < 15; ++i) {
        nextRandomValue();
    }
    const uint32_t afterFive = getRandomState();
    EXPECT_EQ(drawn, afterFive) << "the blasts draw from the fight's generator";
    // The victory step's own call, or a second hull, shows nothing more.
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->explodeShip(player->getFigure()); });
    // The explosion was already shown, so neither ship's figure gets another: no draws, no new
    // children and no shaking of the player's ship.
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->explodeShip(enemy->getFigure()); });
    EXPECT_EQ(getRandomState(), afterFive);
    EXPECT_EQ(batch->getChildren()->count(), before + 5);
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(player->getFigure()), 0u);
    // The explosions end on their own: 0.9 s of delay at most, 32 frames.
    tick(5.0f);
    // Not an exact match, because effects counted in the first number may have ended meanwhile
    // too.
    EXPECT_LE(batch->getChildren() != nullptr ? batch->getChildren()->count() : 0u, before);
    auto* wreck = dynamic_cast<spine::SkeletonAnimation*>(enemy->getFigure());
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->getOpacity(), 0) << "the wreck stays faded out";

    // A dead engine: its flares go out.
    makeBothFit(combat);
    // makeBothFit has mended both hulls by now. Otherwise the enemy's hull would end the fight
    // before the player's engine was looked at.
    player->getShipSummary()->setShipEngineId(0);
    // The flare must be there first, or its absence after the call would prove nothing.
    ASSERT_NE(player->getFigure()->getChildByTag(KVCombatShip::kEngineEffectTag), nullptr)
        << "the engines burn once the figure is set up";
    ASSERT_TRUE(sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { return combat->checkCombatEnd(); }));
    EXPECT_EQ(player->getFigure()->getChildByTag(KVCombatShip::kEngineEffectTag), nullptr);
}

// The banner of a fight that ends in the turn's resolution, the usual end:
// the orders panel is put away, and the reason line and both strips, which
// stand on the scene under the panel's layer, are seen.
TEST_F(CombatEndTest, TheOutcomeBannerShowsWhenTheFightEndsInTheTurnsResolution)
{
    KVCombatShip* combat = open(0, 3, -3, 7);
    ASSERT_NE(combat, nullptr);
    tick(1.0f);
    makeBothFit(combat);
    endTurn(combat);
    // Waits up to 40 ticks of 0.1 s, 4 s in all, and stops as soon as the panel is hidden.
    for (int i = 0; i < 40 && combat->getUiLayer()->isVisible(); ++i) {
        tick(0.1f);
    }
    ASSERT_FALSE(combat->getUiLayer()->isVisible()) << "the turn's orders are queued";
    struct Case {
        const char* name;
        bool enemyBeaten;
        const char* reason;
        const char* strip;
    };
    const Case cases[] = {
        {"victory", true, "Their hull has ruptured and their ship is collapsing!", "animation_welcome1.png"},
        {"defeat", false, "The hull has ruptured and our ship is collapsing!", "animation_warning1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases end the same fight, so the mark left by an earlier end is taken off first.
        combat->setCombatEnded(false);
        makeBothFit(combat);
        (c.enemyBeaten ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite())->getGameShip()->setHull(0);
        ASSERT_TRUE(sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { return combat->checkCombatEnd(); }));
        // The end step runs, and the first strip is halfway across.
        for (int i = 0; i < 12; ++i) {
            tick(0.1f);
        }
        sgtest::DrawnControl shown;
        EXPECT_TRUE(sgtest::findDrawnCaption(combat, c.reason, &shown));
        // An assertion, as the node found is read next. The search for the strip fills the same
        // variable as the one for the caption, so the parent and the order checked below are the
        // strip's.
        ASSERT_TRUE(sgtest::findDrawnIcon(combat, c.strip, &shown));
        EXPECT_EQ(shown.node->getParent(), combat) << "a strip stands on the scene";
        EXPECT_EQ(shown.node->getZOrder(), 98);
        // No result screen follows: the next case ends the same fight.
        combat->getStepQueue().clear();
        combat->getPriorityStepQueue().clear();
        // Time for this banner to pass before the next case looks for its own.
        tick(4.0f);
    }
}

}  // namespace
