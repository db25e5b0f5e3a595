/*
 * Plays a crew fight as a queue of steps: each due tick of the clock takes one step, runs it
 * inside a database savepoint and hands it to the handler for its type. The urgent queue is
 * drained before the ordinary one, and the paused flag holds both back and also shuts out key
 * releases. A step that throws empties both queues and leaves the fight paused. The rest turns
 * keys into talent, target, panel and speed actions, and pages the talent grid.
 */
#include "crewcombat/KVCombatCrew.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "base/SGCreate.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "combat/KVCombatSpeed.h"
#include "combat/KVCrewCombatRules.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenuItemSprite.h"
#include "services/KVEOptionsDelegate.h"
#include "services/KVSoundEffects.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "nodes/SGLayer.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "render/SGTextureCache.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVSpineManager.h"

namespace {

constexpr float kCrewResultFade = 0.18f;
// Seconds the queue is held once the screen has finished entering; the fast value is used when the
// map's fast-combat flag is set.
constexpr float kCrewOpeningDelay = 3.0f;
constexpr float kCrewOpeningDelayFast = 0.6f;
// Option number under which the combat speed is stored; a value of 1 means fast, anything else
// reads as normal.
constexpr int kCrewSpeedOption = 19;

}  // namespace

KVCombatCrew* KVCombatCrew::create(KVCombatDelegate* combatDelegate, KVRegionMap* mapHost)
{
    return sg::createInitialised(new KVCombatCrew(),
                                 [&](KVCombatCrew* made) { return made->init(combatDelegate, mapHost); });
}

// Hands the screen table a maker for the crew fight, so it can be built by its KVCombatScreen
// value alone. The maker's int argument is ignored here.
void KVCombatCrew::registerCombatScreen()
{
    KVCombatScreens::setMaker(KVCombatScreen::Crew,
                              [](KVCombatDelegate* delegate, KVRegionMap* mapHost, int) -> sg::SGNode* {
                                  return create(delegate, mapHost);
                              });
}

KVCombatCrew::KVCombatCrew() = default;

KVCombatCrew::~KVCombatCrew()
{
    // The shared cache outlives this screen, so the background has to be dropped from it by key.
    sg::SGTextureCache::sharedTextureCache()->removeTextureForKey("planets/crewcombat_bg_1.jpg");
    retainMember(enemyFigures, static_cast<sg::SGDictionary*>(nullptr));
    retainMember(playerFigures, static_cast<sg::SGDictionary*>(nullptr));
    retainMember(initiativeOrder, static_cast<sg::SGArray*>(nullptr));
    retainMember(particlePool, static_cast<sg::SGDictionary*>(nullptr));
    retainMember(gridTalents, static_cast<sg::SGArray*>(nullptr));
    retainMember(logLines, static_cast<sg::SGArray*>(nullptr));
    retainMember(autoTalents, static_cast<sg::SGArray*>(nullptr));
    retainMember(logLabels, static_cast<sg::SGArray*>(nullptr));
    retainMember(spareLogLines, static_cast<sg::SGDictionary*>(nullptr));
    retainMember(spineManager, static_cast<KVSpineManager*>(nullptr));
    for (auto& mix : animationMixes) {
        mix.reset();
    }
    // Queued steps hold their figures and talent by reference, so emptying the queues lets go of
    // those references too.
    stepQueue = KVCrewStepQueue();
    urgentStepQueue = KVCrewStepQueue();
    keyActions.clear();
    keyNames.clear();
}

void KVCombatCrew::onEnterTransitionDidFinish()
{
    sg::SGLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
    // Updates are already scheduled at this point, but the pause keeps any step from being served
    // until the delay has run out.
    pauseStepsFor(kCrewOpeningDelay, kCrewOpeningDelayFast);
}

// Leaves the fight paused as well as unscheduled; entering again goes through pauseStepsFor, whose
// delayed callback lifts the pause.
void KVCombatCrew::onExitTransitionDidStart()
{
    sg::SGNode::onExitTransitionDidStart();
    pauseSteps();
    unscheduleUpdate();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

// Serves at most one step per due tick. The clock is ticked before the pause is checked, so it
// runs on during a pause; a tick that falls due then serves nothing and the steps stay queued.
void KVCombatCrew::update(float dt)
{
    if (careerOver) {
        return;
    }
    if (!stepClock.tick(dt)) {
        return;
    }
    if (paused != 0) {
        return;
    }
    if (urgentStepQueue.empty() && stepQueue.empty()) {
        return;
    }
    // Priority counts only within a queue: an urgent step of priority 0 still goes before an
    // ordinary one of priority 9.
    KVCrewStepQueue& queue = !urgentStepQueue.empty() ? urgentStepQueue : stepQueue;
    // Copied before the pop, because pop destroys the top element. The copy also keeps the figures
    // and talent referenced while the handler runs, even if it pushes new steps into the same
    // queue.
    CombatCrewStep step = queue.top();
    queue.pop();
    serveStep(step);
}

void KVCombatCrew::serveStep(CombatCrewStep& step)
{
    // Recorded before dispatch, so a step that fails is in the list as well.
    m_servedSteps.push_back(step.type);
    CCGGameDb* db = getGameDb();
    // With no open database there is nothing to guard, so the step runs without a savepoint and an
    // exception from it goes on to the caller.
    if (db == nullptr || db->getDb() == nullptr) {
        dispatchStep(step);
        return;
    }
    try {
        KVESavepoint savepoint(*db->getDb(), "crewCombatStep");
        dispatchStep(step);
        // Reached only when the handler returned normally. On an exception the savepoint object is
        // destroyed during unwinding, before the catch body runs.
        savepoint.releaseOrCommitted();
    } catch (const std::exception& failure) {
        // The step's writes are undone and the game is made again from the
        // save, which serves the fight from its row: nothing of the step
        // plays on here, neither what it queued nor the next actor's turn.
        sg::SGLog("Crew combat: step %d failed: %s", step.type, failure.what());
        // Both queues are emptied as well as paused, so that a delayed resumeSteps still pending
        // finds nothing left to serve.
        stepQueue = KVCrewStepQueue();
        urgentStepQueue = KVCrewStepQueue();
        paused = 1;
    }
}

// Routes a step by type. A type without a case, such as 0, 3 or 4, does nothing, yet the step is
// used up because update has already popped it.
void KVCombatCrew::dispatchStep(CombatCrewStep& step)
{
    switch (step.type) {
    case STEP_NEXT_ACTOR:
        nextActor(step);
        return;
    case STEP_START_TURN:
        startTurn(step);
        return;
    case STEP_ENEMY_TURN:
        runEnemyTurn(step);
        return;
    case STEP_SHOW_VICTORY:
        showVictoryScreen(step);
        return;
    case STEP_SHOW_DEFEAT:
        showDefeatScreen(step);
        return;
    case STEP_MOVE:
        moveStep(step);
        return;
    case STEP_MOVE_DONE:
        moveDoneStep(step);
        return;
    case STEP_ATTACK_BEGIN:
        beginAttackStep(step);
        return;
    case STEP_ATTACK:
        resolveAttackStep(step);
        return;
    case STEP_HEAL_BEGIN:
        beginHealStep(step);
        return;
    case STEP_HEAL:
        resolveHealStep(step);
        return;
    case STEP_MORALE_DAMAGE_BEGIN:
        beginMoraleDamageStep(step);
        return;
    case STEP_MORALE_DAMAGE:
        resolveMoraleDamageStep(step);
        return;
    case STEP_REMOVE_FIGURE:
        removeFigureStep(step);
        return;
    case STEP_CHECK_DEATHS:
        checkDeathsStep(step);
        return;
    case STEP_VICTORY:
        victoryStep();
        return;
    case STEP_DEFEAT:
        defeatStep(step);
        return;
    case STEP_STORY_BLOCK:
        storyBlockStep(step);
        return;
    default:
        return;
    }
}

// The pause is a flag, not a count: one call lifts it however many times pauseSteps was called
// before.
void KVCombatCrew::resumeSteps()
{
    paused = 0;
    if (hoverLayer != nullptr) {
        hoverLayer->setVisible(true);
    }
}

void KVCombatCrew::enableInput() { setInputEnabled(true); }

void KVCombatCrew::pauseSteps()
{
    paused = 1;
    if (hoverLayer != nullptr) {
        hoverLayer->setVisible(false);
    }
}

// Pauses now and resumes through an action on this node. The speed is read once, at the call, so
// switching speed during the wait does not change its length.
void KVCombatCrew::pauseStepsFor(float delay, float fastDelay)
{
    pauseSteps();
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(isFastCombat() ? fastDelay : delay),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVCombatCrew::resumeSteps))));
}

bool KVCombatCrew::isFastCombat() const { return mapHost != nullptr && mapHost->fastCrewCombat; }

// Slot 0 is nearest the centre and higher slots lie further out, the player's to the left and the
// enemy's to the right. With a scene width of 1000 and a spacing of 100, player slots 0 and 1 fall
// at x 425 and 325, enemy slots at 575 and 675. Any other side gives the centre, whatever the
// index.
sg::SGPoint KVCombatCrew::slotPosition(int side, int index) const
{
    const float y = static_cast<float>(rowBaseY + rowOffset());
    const int centre = sceneWidth / 2;
    if (side == -1) {
        return sg::SGPoint(static_cast<float>(centre) - (static_cast<float>(index) + 0.75f) * slotSpacing.x, y);
    }
    if (side == 1) {
        return sg::SGPoint(static_cast<float>(centre) + (static_cast<float>(index) + 0.75f) * slotSpacing.x, y);
    }
    return sg::SGPoint(static_cast<float>(centre), y);
}

KVEGameCombatPendingModel* KVCombatCrew::pendingCombat() const
{
    return combatDelegate != nullptr ? combatDelegate->getCombatPending() : nullptr;
}

// Both figures must be non-null; the order itself is decided on their character models.
bool KVCombatCrew::compareInitiative(KVCombatCharacterSprite* a, KVCombatCharacterSprite* b)
{
    return compareCombatInitiative(a->getCharacterModel(), b->getCharacterModel());
}

// Writes nothing when the database, the figure's model or the delegate is missing. Called from a
// step's handler, the write falls under that step's savepoint and is undone if the step fails.
void KVCombatCrew::writeSlotRow(KVCombatCharacterSprite* figure)
{
    CCGGameDb* db = getGameDb();
    KVEGameCharacterModel* model = figure != nullptr ? figure->getCharacterModel() : nullptr;
    if (db == nullptr || model == nullptr || combatDelegate == nullptr) {
        return;
    }
    gamedb::updateGameCombatCharacterSlot(*db, model, combatDelegate->getCombatPendingId());
}

void KVCombatCrew::showVictoryScreen(CombatCrewStep&) { openResult(KVCombatScreen::CrewVictory); }

void KVCombatCrew::showDefeatScreen(CombatCrewStep&) { openResult(KVCombatScreen::CrewDefeat); }

void KVCombatCrew::openResult(KVCombatScreen screen)
{
    CCGGameDb* db = getGameDb();
    KVCombatScreens::openResult(screen, combatDelegate, mapHost, 0, db != nullptr ? db->getDb() : nullptr,
                                kCrewResultFade);
}

// Back only closes an open panel; without one it does nothing, so it never leaves the fight.
void KVCombatCrew::keyBackClicked()
{
    if (panelOpen != 0) {
        closeOpenPanel(nullptr);
    }
}

void KVCombatCrew::keyReleased(int keyCode)
{
    if (paused != 0) {
        return;
    }
    if (keyCode == kWheelUpKey) {
        pageUp(nullptr);
    } else if (keyCode == kWheelDownKey) {
        pageDown(nullptr);
    }
    // Wheel keys have already paged the grid and still reach this lookup, so one that is also
    // bound here would do both.
    auto found = keyActions.find(keyCode);
    if (found == keyActions.end()) {
        return;
    }
    const int action = found->second;
    // Ten actions pick a talent by position: 6023 gives n = 3, which needs at least three talents
    // and chooses item 2.
    if (action >= 6021 && action <= 6030) {
        const int n = action - 6020;
        if (talentCount >= n) {
            chooseGridItem(n - 1);
        }
        return;
    }
    // Four actions pick a target, and count only once a talent is selected and a figure is active.
    if (action >= 6045 && action <= 6048) {
        if (selectedTalentIndex == -1 || activeFigure == nullptr) {
            return;
        }
        const int k = action - 6045;
        auto* talent = dynamic_cast<KVETalentModel*>(activeFigure->getCharacterModel()->getCombatObject());
        // An active object that is not a talent is treated like a friendly one and aims at the
        // crew selectors.
        const bool friendly = talent == nullptr || talent->getTargetType() == "TARGET_SELF" ||
                              talent->getTargetType() == "FRIEND_CREW";
        // The enemy row is addressed in reverse: action 6045 takes crewSelectors[0] but
        // enemySelectors[3].
        sg::SGMenuItemSprite* selector = friendly ? crewSelectors[k] : enemySelectors[3 - k];
        // Full opacity marks a selector as open to choice; a dimmed one ignores the key.
        if (selector != nullptr && selector->getOpacity() == 255) {
            targetSelected(selector);
        }
        return;
    }
    switch (action) {
    case 6032: openShipStatus(nullptr); return;
    case 6033: toggleCombatLog(nullptr); return;
    case 6049: toggleCombatSpeed(); return;
    default: return;
    }
}

void KVCombatCrew::toggleCombatSpeed()
{
    auto* options = dynamic_cast<KVEOptionsDelegate*>(mapHost);
    KV2CoreDb* profile = getCoreDb();
    // A null map makes the cast null too, so past this check mapHost can be used without a test of
    // its own.
    if (options == nullptr || options->getOptions() == nullptr || profile == nullptr) {
        return;
    }
    const bool fast = options->getOptionValue(kCrewSpeedOption) == 1;
    std::string told;
    // The option is stored before the flag changes, so a refused write never leaves the fight at a
    // speed the profile does not hold. The text in told becomes the body of the message box.
    if (!combatspeed::store(*profile, options->getOptions(), kCrewSpeedOption, fast ? 0 : 1, &told)) {
        // The fight follows the option as the profile holds it.
        mapHost->fastCrewCombat = options->getOptionValue(kCrewSpeedOption) == 1;
        playSoundEffect(24, false);
        showModalBox(kSpeedRefusedTag, {"", "", "btn_continue"}, "Not recorded", told, "", this);
        return;
    }
    if (fast) {
        showToast("Normal Speed Combat", "Combat speed is reduced");
    } else {
        showToast("Fast Speed Combat", "Combat speed is increased");
    }
    // Only the flag the fight reads: applying the map's options anew would
    // start the map's music over the battle's.
    mapHost->fastCrewCombat = !fast;
}

void KVCombatCrew::reloadTalentGrid(bool keepOffset)
{
    if (talentGrid == nullptr) {
        return;
    }
    const sg::SGPoint offset = talentGrid->getContentOffset();
    talentGrid->reloadData();
    // Taken after the reload but before the old offset is restored, so the paging limit is where
    // the reload left the grid, not where the player had scrolled to.
    gridScrollY = static_cast<int>(talentGrid->getContentOffset().y);
    if (keepOffset) {
        talentGrid->setContentOffset(offset, false);
    }
}

// Can be called with nothing open. The pointer is cleared after removal because the parent may
// have held the last reference to the panel.
void KVCombatCrew::closeOpenPanel(sg::SGObject*)
{
    if (overlayLayer != nullptr) {
        overlayLayer->removeChildByTag(5011, true);
        overlayLayer->removeChildByTag(5012, true);
    }
    panelOpen = 0;
    if (openPanel != nullptr) {
        openPanel->removeFromParentAndCleanup(true);
        openPanel = nullptr;
    }
}

void KVCombatCrew::openShipStatus(sg::SGObject*)
{
    if (mapHost != nullptr) {
        mapHost->openShipStatus();
    }
}

void KVCombatCrew::openSurrender(sg::SGObject* sender) { requestSurrender(sender); }

int KVCombatCrew::talentPageCount() const
{
    if (talentGrid == nullptr) {
        return 0;
    }
    // At least one column keeps the division below from dividing by zero.
    const int columns = std::max(1, talentGrid->getColumns());
    // Rounds up so that a part-filled row counts as a page: with 4 columns, 8 items give 2 pages,
    // 9 give 3 and none gives 0.
    return (talentGrid->getItemCount() + columns - 1) / columns;
}

void KVCombatCrew::showTalentPage()
{
    if (pageLabel != nullptr) {
        pageLabel->setCString((std::to_string(talentPage) + "/" + std::to_string(talentPageCount())).c_str());
    }
}

// A page is one row of the grid: a step scrolls by one cell height and never
// back past where the last reload left the grid.
void KVCombatCrew::pageUp(sg::SGObject*)
{
    if (talentGrid == nullptr) {
        return;
    }
    scrollByKey(kWheelUpKey, talentGrid, gridScrollY, static_cast<int>(talentGrid->getCellSize().height));
    // The page number is kept apart from the scroll offset and stops at 1 by itself.
    talentPage = std::max(talentPage - 1, 1);
    showTalentPage();
}

void KVCombatCrew::pageDown(sg::SGObject*)
{
    if (talentGrid == nullptr) {
        return;
    }
    scrollByKey(kWheelDownKey, talentGrid, gridScrollY, static_cast<int>(talentGrid->getCellSize().height));
    // Held at the last page: on 3 of 3 another step down leaves the label at "3/3".
    talentPage = std::min(talentPage + 1, talentPageCount());
    showTalentPage();
}
