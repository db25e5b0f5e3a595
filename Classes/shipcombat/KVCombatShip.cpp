/*
 * Plays a ship fight as a run of queued steps. When the step clock allows, update() takes one step
 * from the priority queue or else the ordinary one, and runStepGuarded() passes it to runStep(),
 * which sends it to the handler for its type. Save writes go under a savepoint, either the turn's
 * or one made for the single step, and a thrown failure undoes them and empties the queues through
 * haltAfterFault(). stepsPaused holds the steps back during a pause or while the scene is off the
 * top. checkCombatEnd() does not close the fight itself but queues a notice step.
 */
#include "shipcombat/KVCombatShip.h"

#include <exception>
#include <optional>
#include <string>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "base/SGCreate.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/SmallCraft.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "combat/KVShipCombatRules.h"
#include "render/SGTextureCache.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVSpineManager.h"

KVCombatShip* KVCombatShip::create(KVCombatDelegate* delegate, KVRegionMap* mapHost)
{
    return sg::createInitialised(new KVCombatShip(), [&](KVCombatShip* made) { return made->init(delegate, mapHost); });
}

void KVCombatShip::registerCombatScreen()
{
    // The maker's last argument is ignored; the screen reads its fight from the delegate's pending
    // row.
    KVCombatScreens::setMaker(KVCombatScreen::Ship,
                              [](KVCombatDelegate* delegate, KVRegionMap* mapHost, int) -> sg::SGNode* {
                                  return create(delegate, mapHost);
                              });
}

KVCombatShip::KVCombatShip() = default;

KVCombatShip::~KVCombatShip()
{
    // The enemy type's two images leave the texture cache with the fight; an
    // init cut short may have left no enemy at all.
    if (enemyShipSprite != nullptr && enemyShipSprite->getShipType() != nullptr) {
        // Must run before setEnemyShipSprite(nullptr) below, since both paths are read from the
        // sprite's ship type.
        sg::SGTextureCache* cache = sg::SGTextureCache::sharedTextureCache();
        cache->removeTextureForKey(enemyShipSprite->getShipType()->getImagePath().c_str());
        cache->removeTextureForKey(enemyShipSprite->getShipType()->getTopImagePath().c_str());
    }
    // The player's ship outlives the scene: its figure and bars go with it.
    if (playerShipSprite != nullptr) {
        playerShipSprite->setFigure(nullptr);
        playerShipSprite->setBarNode(nullptr);
        playerShipSprite->setSelectedWeapon(nullptr);
        SG_SAFE_RELEASE_NULL(playerShipSprite);
    }
    setEnemyShipSprite(nullptr);
    setEffectNodes(nullptr);
    setPlayerCraft(nullptr);
    setEnemyCraft(nullptr);
    if (destroyedCraft != nullptr) {
        destroyedCraft->release();
        destroyedCraft = nullptr;
    }
    setOrderItems(nullptr);
    setTurnScratchArray(nullptr);
    setEnemyFaction(nullptr);
    setSpineManager(nullptr);
    actionKeyNames.clear();
    keyActions.clear();
    lastTurnWeaponOrders.clear();
    playerWeaponOrders.clear();
    enemyWeaponOrders.clear();
    priorityStepQueue.clear();
    stepQueue.clear();
    // A fight left in the middle of a turn keeps what the turn wrote; the
    // next commit of the map makes it permanent.
    if (m_turnSavepoint) {
        // An exception must not leave a destructor, as that would end the program, so a failed
        // release is only logged.
        try {
            m_turnSavepoint->releaseOrCommitted();
        } catch (const std::exception& failure) {
            sg::SGLog("Ship combat: the turn's savepoint could not be released: %s", failure.what());
        }
        m_turnSavepoint.reset();
    }
}

KVEGameCombatPendingModel* KVCombatShip::pendingCombat() const
{
    return combatDelegate != nullptr ? combatDelegate->getCombatPending() : nullptr;
}

bool KVCombatShip::isFastCombat() const
{
    return regionMap != nullptr && regionMap->fastShipCombat;
}

void KVCombatShip::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    // Also runs on the return from a screen pushed over the fight, so this ends the pause set in
    // onExitTransitionDidStart().
    stepsPaused = 0;
    if (hoverLayer != nullptr) {
        hoverLayer->setVisible(true);
    }
    scheduleUpdate();
}

void KVCombatShip::onExitTransitionDidStart()
{
    sg::SGNode::onExitTransitionDidStart();
    stepsPaused = 1;
    if (hoverLayer != nullptr) {
        hoverLayer->setVisible(false);
    }
    unscheduleUpdate();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

void KVCombatShip::update(float dt)
{
    // The clock is ticked before the pause and queue tests, so it goes on receiving time while the
    // steps wait.
    if (!stepClock.tick(dt)) {
        return;
    }
    if (stepsPaused != 0) {
        return;
    }
    if (priorityStepQueue.empty() && stepQueue.empty()) {
        return;
    }
    // The priority queue goes first whatever the keys: a priority step with key 1 is taken before
    // an ordinary one with key 50. Keys order steps only within their own queue.
    CombatShipStep step = !priorityStepQueue.empty() ? priorityStepQueue.pop() : stepQueue.pop();
    runStepGuarded(step);
}

void KVCombatShip::runStepGuarded(CombatShipStep& step)
{
    // Noted before the step runs, so a step that fails is in the list too.
    m_takenSteps.push_back(step.type);
    try {
        // A step between two turns (the turn's start, the screens of an end)
        // is a step of the save of its own; within a turn it is part of the
        // turn's, which the submitted orders open.
        std::optional<KVESavepoint> own;
        CCGGameDb* db = getGameDb();
        // ORDERS_SUBMITTED is left out because a turn savepoint opened inside a step savepoint
        // would end with it when the step is over.
        if (!m_turnSavepoint && step.type != ORDERS_SUBMITTED && db != nullptr && db->getDb() != nullptr) {
            own.emplace(*db->getDb(), "shipCombatStep");
        }
        runStep(step);
        // Reached only when the step did not throw. Otherwise own is destroyed unreleased on the
        // way to the catch, before haltAfterFault() drops the turn's savepoint.
        if (own.has_value()) {
            own->releaseOrCommitted();
        }
    } catch (const std::exception& failure) {
        // A failing save must not end the program nor leave half a turn in
        // the save: the turn is undone.
        sg::SGLog("Ship combat: step %d failed: %s", step.type, failure.what());
        haltAfterFault(KVESaveRollbackWatch::reasonOf(failure));
    }
}

void KVCombatShip::runStep(CombatShipStep& step)
{
    switch (step.type) {
    case ORDERS_SUBMITTED:
        ordersSubmitted();
        return;
    case TURN_START:
        startTurn(step);
        return;
    case QUEUE_TURN_ORDERS:
        queueTurnOrders();
        return;
    case RESOLVE_MOVEMENT:
        resolveMovement(step);
        return;
    case TURN_END_DAMAGE:
        resolveTurnEndDamage(step);
        return;
    case SHIP_WEAPON_FIRE:
        resolveWeaponFire(step);
        return;
    case SHIP_WEAPON_HIT:
        resolveWeaponHit(step);
        return;
    case VICTORY_NOTICE:
        announceVictory(step);
        return;
    case DEFEAT_NOTICE:
        announceDefeat(step);
        return;
    case DRAW_NOTICE:
        announceDraw(step);
        return;
    case VICTORY_SCREEN:
        showVictoryScreen(step);
        return;
    case DEFEAT_SCREEN:
        showDefeatScreen(step);
        return;
    case DRAW_SCREEN:
        showDrawScreen(step);
        return;
    case ENEMY_ORDERS:
        chooseEnemyOrders(step);
        return;
    case SHIP_FIRE_AT_CRAFT:
        fireAtCraft(step);
        return;
    case CRAFT_HIT_BY_SHIP:
        damageCraftFromShip(step);
        return;
    case DOGFIGHT:
        dogfight(step);
        return;
    case DOGFIGHT_HIT:
        damageCraftFromDogfight(step);
        return;
    case ATTACK_RUN:
        attackRun(step);
        return;
    case ATTACK_RUN_HIT:
        damageHullFromAttackRun(step);
        return;
    case BOARDING_RUN:
        boardingRun(step);
        return;
    case BOARDING_RUN_EFFECT:
        applyBoardingRunTalent(step);
        return;
    case BOARDING_SUCCESS:
        startBoardingCombat(step);
        return;
    case CRAFT_LAUNCH:
        launchCraft(step);
        return;
    case CRAFT_LAUNCHED:
        finishCraftLaunch(step);
        return;
    case CRAFT_LANDING:
        beginCraftLanding(step);
        return;
    case CRAFT_LANDED:
        landCraft(step);
        return;
    case CRAFT_CLOSE_IN:
        closeInCraft(step);
        return;
    case CRAFT_FALL_BACK:
        fallBackCraft(step);
        return;
    case CRAFT_DESTROYED:
        explodeCraft(step);
        return;
    case CRAFT_LOSS:
        resolveCraftLoss(step);
        return;
    case TALENT_BUFF:
        announceTalentBuff(step);
        return;
    case TALENT_BUFF_APPLY:
        applyTalentBuff(step);
        return;
    case TALENT_DEBUFF:
        announceTalentDebuff(step);
        return;
    case TALENT_DEBUFF_APPLY:
        applyTalentDebuff(step);
        return;
    case TALENT_SUPPORT:
        announceTalentSupport(step);
        return;
    case TALENT_SUPPORT_APPLY:
        applyTalentSupport(step);
        return;
    case TALENT_CRIPPLE:
        announceTalentCripple(step);
        return;
    case TALENT_CRIPPLE_APPLY:
        applyTalentCripple(step);
        return;
    case CRAFT_CLOSE_IN_SAVE:
    case CRAFT_FALL_BACK_SAVE:
        // These two steps only write the craft's model to the game database; without a craft, its
        // model or a database they do nothing.
        if (step.craft && step.craft->getCraftModel() != nullptr && getGameDb() != nullptr) {
            gamedb::updateGameSmallCraftCombat(*getGameDb(), step.craft->getCraftModel());
        }
        return;
    // Numbers in the range 1 to 46 that have no name in CombatShipStepType; they are taken from
    // the queue and have no effect.
    case 1:
    case 7:
    case 30:
    case 31:
    case 45:
        return;
    default:
        // A type out of range is dropped without a log line, such as the 0 of a step whose type
        // was never set.
        if (step.type < 1 || step.type > 46) {
            return;
        }
        sg::SGLog("Ship combat: no handler for step %d yet", step.type);
        return;
    }
}

void KVCombatShip::openTurnSavepoint()
{
    CCGGameDb* db = getGameDb();
    // A second call while a turn is open keeps the first savepoint, so the whole turn can still be
    // undone to its beginning. Without a database none is made.
    if (db == nullptr || db->getDb() == nullptr || m_turnSavepoint) {
        return;
    }
    m_turnSavepoint = std::make_unique<KVESavepoint>(*db->getDb(), "shipCombatTurn");
}

void KVCombatShip::keepTurnWrites()
{
    if (m_turnSavepoint) {
        // Moved to a local first, so that m_turnSavepoint is empty even if the release throws, and
        // haltAfterFault() then finds nothing left to reset.
        std::unique_ptr<KVESavepoint> savepoint = std::move(m_turnSavepoint);
        savepoint->releaseOrCommitted();
    }
}

void KVCombatShip::commitTurn()
{
    keepTurnWrites();
    if (regionMap != nullptr) {
        regionMap->commitSaveTransaction();
    }
}

void KVCombatShip::haltAfterFault(const std::string& reason)
{
    // The turn so far is undone with the step (the savepoint's end rolls
    // back to it), and the game is made again from the save, which serves
    // the fight from its row: nothing more of this turn plays here.
    m_turnSavepoint.reset();
    // The rollback is reported after the savepoint is gone, so whoever hears of it finds the turn
    // already undone.
    if (CCGGameDb* db = getGameDb(); db != nullptr && db->getDb() != nullptr) {
        KVESaveRollbackWatch::undone(*db->getDb(), {reason, false});
    }
    // With both queues empty update() has nothing to take, even if a resumeSteps() still waiting
    // from pauseSteps() clears stepsPaused afterwards.
    priorityStepQueue.clear();
    stepQueue.clear();
    playerWeaponOrders.clear();
    enemyWeaponOrders.clear();
    stepsPaused = 1;
    if (hoverLayer != nullptr) {
        hoverLayer->setVisible(false);
    }
}

void KVCombatShip::pauseSteps(float seconds, bool evenWhenFast)
{
    // Fast combat skips the wait altogether, and the next step comes at the clock's usual pace,
    // unless evenWhenFast asks for the pause.
    if (isFastCombat() && !evenWhenFast) {
        return;
    }
    // A flag and not a count: of two pauses of 1.0 s and 0.4 s begun together, the first
    // resumeSteps() after 0.4 s lets the steps go on.
    stepsPaused = 1;
    if (hoverLayer != nullptr) {
        hoverLayer->setVisible(false);
    }
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(seconds),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVCombatShip::resumeSteps))));
}

void KVCombatShip::resumeSteps()
{
    stepsPaused = 0;
    if (hoverLayer != nullptr) {
        hoverLayer->setVisible(true);
    }
}

namespace {

int averageCrewSpirit(KVMapShipSprite* ship) { return ship->getAverageSpirit(); }

}  // namespace

// Puts the enemy through its whole list before the player, so if both hulls are at 0 the result is
// a victory. Returns true when a notice was queued and false when the fight goes on.
bool KVCombatShip::checkCombatEnd()
{
    // The tests of the two sides, enemy first: the first that holds ends the
    // fight with its notice.
    struct Outcome {
        int reason;
        const char* line;
    };
    // The order of the tests decides which reason is given when several hold. The enemy's captain
    // is tested second but the player's only after spirit, so with a captain at 0 health and
    // spirit at 20, all else being sound, the enemy falls for reason 6 and the player for reason
    // 11.
    auto test = [this](KVMapShipSprite* ship, bool enemy) -> Outcome {
        // Reason 0 means no decision, so a side with no ship or no ship record cannot end the
        // fight.
        if (ship == nullptr || ship->getGameShip() == nullptr) {
            return {0, nullptr};
        }
        KVEShipComponentModel* summary = ship->getShipSummary();
        KVEGameCharacterModel* captain = ship->getCaptain();
        const int capacity = ship->getCappedValueA();
        // Crew on board over capacity. A capacity of 0 gives 1.0, which avoids dividing by zero
        // and passes the crew test; a null crew list counts as 0 members.
        const float crewRatio =
            capacity > 0 ? static_cast<float>(ship->getCrew() != nullptr ? ship->getCrew()->count() : 0) / capacity
                         : 1.0f;
        KVEGameCombatPendingModel* pending = pendingCombat();
        // An enemy of these two AI types is exempt from the low spirit test only; the other tests
        // still beat it.
        const bool surrenderAi = pending != nullptr && (pending->getAiType() == 50 || pending->getAiType() == 51);
        if (ship->getGameShip()->getHull() <= 0) {
            return {1, enemy ? "Victory! The enemy's hull ruptures and the super structure comes apart in the void."
                             : "Defeated! Our ship's hull ruptures and the super structure comes apart in the void."};
        }
        if (enemy && (captain == nullptr || captain->getHealth() <= 0)) {
            return {6, "Victory! The enemy Captain suffers a near-fatal wound and is incapacitated. The enemy "
                       "surrenders."};
        }
        // A missing summary skips the piloting, operations and engine tests instead of failing
        // them.
        if (summary != nullptr && summary->getSkPilot() <= 5) {
            return {3, enemy ? "Victory! The enemy's piloting systems fail and they are unable to control their ship."
                             : "Defeated! The piloting systems fail and we are unable to control the ship. It's "
                               "hopeless."};
        }
        if (summary != nullptr && summary->getSkShipOps() <= 5) {
            return {4, enemy ? "Victory! One system after another fails as the enemy's ship operations fail "
                               "completely."
                             : "Defeated! One system after another fails as our ship operations fail us. It's "
                               "hopeless."};
        }
        // With 5 of 20 crew left the ratio is 0.25: the enemy is beaten, while the player fights
        // on until 4 of 20, which is 0.2.
        if (crewRatio <= (enemy ? 0.25f : 0.2f)) {
            return {5, enemy ? "Victory! The enemy is so short-staffed that they cannot man the critical controls and "
                               "systems of their failing ship."
                             : "Defeated! There are simple too few hands to man the critical systems of our ship!"};
        }
        if (averageCrewSpirit(ship) <= 25 && (!enemy || !surrenderAi)) {
            return {11, enemy ? "Victory! Demoralized and staring into the face of defeat, the enemy crew rises "
                                "against their Captain and surrenders."
                              : "Defeated! Morale has fallen so low that the crew rises against the captain and "
                                "surrenders."};
        }
        if (!enemy && (captain == nullptr || captain->getHealth() <= 0)) {
            return {6, "Defeated! The Captain suffers a near-fatal wound and is incapacitated. The crew surrenders."};
        }
        if (summary != nullptr && summary->getShipEngineId() == 0) {
            return {2, enemy ? "Victory! With a final roaring flare, the enemy's void engine stills and they are "
                               "sitting dead in the void."
                             : "Defeated! With a final roaring choke, our void engine stills and we are sitting dead "
                               "in the void."};
        }
        return {0, nullptr};
    };
    for (bool enemy : {true, false}) {
        KVMapShipSprite* ship = enemy ? enemyShipSprite : playerShipSprite;
        const Outcome outcome = test(ship, enemy);
        if (outcome.reason == 0) {
            continue;
        }
        sg::SGLog("Ship combat: decided with reason %d", outcome.reason);
        appendCombatLog(outcome.line);
        if (outcome.reason == 1) {
            explodeShip(ship->getFigure());
        }
        if (outcome.reason == 2 && ship->getFigure() != nullptr) {
            ship->getFigure()->removeChildByTag(kEngineEffectTag, true);
            ship->getFigure()->removeChildByTag(kSecondEngineEffectTag, true);
        }
        CombatShipStep notice;
        notice.type = enemy ? VICTORY_NOTICE : DEFEAT_NOTICE;
        notice.secondValue = outcome.reason;
        // Key 0 in the ordinary queue lets every priority step and each ordinary step with a
        // larger key play before the notice.
        notice.key = 0;
        stepQueue.push(std::move(notice));
        return true;
    }
    return false;
}

