/*
 * Carries what the fight result screens share: opening on the pending fight, recording its
 * consequences once, playing its outcome block and closing it in the save. The pending row,
 * reached through the combat delegate, is the common state and holds the fight's type, mission
 * step and block marks. initResultScreen has to succeed first, because later methods use the
 * databases and game data it stores. finishCombat then removes the fight under a savepoint,
 * commits, refreshes the ship's totals and leaves for the mission step or the scene below.
 */
#include "combatreso/KVCombatResoBase.h"
#include "base/SGHeld.h"
#include "models/story/KVEBlock2Model.h"
#include "storyengine/KVBlockEngine.h"
#include "storyengine/KVBlockTest.h"

#include <cstdio>
#include <memory>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatResoRules.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/ShipEffects.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "menus/SGMenu.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVOrbitScreens.h"
#include "services/NativeInterface.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "turn/KVTurnProcessor.h"
#include "turn/KVTurnStoryProcessor.h"
#include "ui/KV2HoverLayer.h"

namespace {

constexpr int kResoCrewFight = 2;
constexpr int kResoShipFight = 1;
constexpr int kResoCraftAvoidRoll = 50;

}  // namespace

KVCombatResoBase::~KVCombatResoBase() { SG_SAFE_RELEASE(missionStep); }

// Retains the new step before releasing the old one, so passing the step already held cannot free
// it in between.
void KVCombatResoBase::setMissionStep(KVEGameMissionStepModel* step)
{
    SG_SAFE_RETAIN(step);
    SG_SAFE_RELEASE(missionStep);
    missionStep = step;
}

CppSQLite3DB* KVCombatResoBase::commandSave() { return getGameDb() != nullptr ? getGameDb()->getDb() : nullptr; }

// Asks the delegate anew at each call, so the row can change or be null between calls; code that
// needs one row throughout keeps its own reference.
KVEGameCombatPendingModel* KVCombatResoBase::pending()
{
    return combatDelegate != nullptr ? combatDelegate->getCombatPending() : nullptr;
}

KVMapShipSprite* KVCombatResoBase::playerShip()
{
    return getRegionMap() != nullptr ? getRegionMap()->getShipFigure() : nullptr;
}

KVTurnProcessor* KVCombatResoBase::turns()
{
    return getRegionMap() != nullptr ? getRegionMap()->getTurnProcessor() : nullptr;
}

bool KVCombatResoBase::initResultScreen(KVCombatDelegate* delegate, KVRegionMap* mapHost, const char* pageView,
                                        int gameId)
{
    if (!sg::SGLayer::init() || delegate == nullptr || mapHost == nullptr || delegate->getCombatPending() == nullptr) {
        return false;
    }
    // These sources are stored before they are checked because playerShip() below goes through the
    // region map. A false return can therefore leave the screen partly filled, and it should not
    // be used.
    setGameDb(mapHost->getGameDb());
    setCoreDb(mapHost->getCoreDb());
    setDataDb(mapHost->getStaticData());
    setActiveGame(mapHost->getActiveGame());
    setGameData(mapHost->getGameData());
    setRegionMap(mapHost);
    combatDelegate = delegate;
    if (getGameDb() == nullptr || getDataDb() == nullptr || getGameData() == nullptr || playerShip() == nullptr ||
        playerShip()->getShip() == nullptr) {
        return false;
    }
    {
        KVEGameCharacterModel* captain = playerShip()->getCaptain();
        NativeInterface native;
        native.trackPageView(pageView, captain != nullptr ? captain->getLevel() : 0, getGameData()->getDifficult(),
                             gameId, getGameData()->getTurn());
    }
    setTabItems(sg::SGArray::create());
    setTalents(sg::SGArray::create());
    return true;
}

// Needs the array made by initResultScreen. The tab's id travels in value2, the slot that
// resultLine fills with 1.
void KVCombatResoBase::addTab(int tabId, const char* title, const char* text, const char* icon)
{
    KVEGenericTableItem* item = KVEGenericTableItem::create();
    item->setTitle(title);
    item->setBody(text);
    item->setIcon(icon);
    item->setValue2(tabId);
    tabItems->addObject(item);
}

KVEGenericTableItem* KVCombatResoBase::resultLine(const std::string& title, const std::string& text,
                                                  const std::string& icon)
{
    KVEGenericTableItem* line = KVEGenericTableItem::create();
    line->setTitle(title);
    line->setBody(text);
    line->setIcon(icon);
    line->setValue2(1);
    line->setValue1(1);
    line->setStyle(1);
    return line;
}

// Starts as a result line and then overrides two marks: value1 becomes the command's id and the
// style goes from 1 to 0, while value2 stays 1.
KVEGenericTableItem* KVCombatResoBase::orderRow(const std::string& title, const std::string& text,
                                                const std::string& icon, int commandId)
{
    KVEGenericTableItem* row = resultLine(title, text, icon);
    row->setValue1(commandId);
    row->setStyle(0);
    return row;
}

// Moves the fight's mission step on by the outcome. A fight with no step, meaning an id of 0 or
// less, is left alone.
void KVCombatResoBase::markMissionStep(bool won)
{
    KVEGameCombatPendingModel* row = pending();
    if (row == nullptr || row->getMissionStepId() <= 0) {
        return;
    }
    KVEGameMissionStepModel* step = gamedb::readGameMissionStep(*getGameDb(), row->getMissionStepId());
    // Replaces the held step even when the read found nothing, so missionStep may be null or carry
    // the id -1 after this call.
    setMissionStep(step);
    if (step == nullptr || step->getId() == -1) {
        return;
    }
    // The new action is derived from the stored one, so a second run for the same fight would
    // start from the already changed value.
    step->setMissionActionId(missionActionAfterFight(step->getMissionActionId(), won));
    gamedb::updateGameMissionStep(*getGameDb(), step);
}

// Also false when there is no pending row, so false alone does not prove that a fight is waiting
// for its consequences.
bool KVCombatResoBase::consequencesAlreadyWritten()
{
    KVEGameCombatPendingModel* row = pending();
    return row != nullptr && gamedb::isCombatResultApplied(*getGameDb(), row->getId());
}

// The mark is kept in the save under the fight's id, so it outlasts this screen; finishCombat
// clears it together with the fight.
void KVCombatResoBase::markConsequencesWritten()
{
    if (KVEGameCombatPendingModel* row = pending()) {
        gamedb::markCombatResultApplied(*getGameDb(), row->getId());
    }
}

void KVCombatResoBase::driftCrewTrait(int reason, bool flag)
{
    if (KVTurnProcessor* processor = turns()) {
        processor->driftCrewTrait(nullptr, reason, flag);
    }
}

void KVCombatResoBase::applyPostCode(int code, int codeArg)
{
    // Post codes need the story processor; with another kind of processor, or none, the cast gives
    // null and the code is dropped silently.
    if (auto* story = dynamic_cast<KVTurnStoryProcessor*>(turns())) {
        story->applyPostCode(code, codeArg);
    }
}

bool KVCombatResoBase::blockQualifies(int blockId, KVECharacterRankModel* rank)
{
    if (blockId <= 0) {
        return false;
    }
    // The fight's block has its codes tested once (the fight's end, or the
    // first result screen that asks), and what they gave is kept with the
    // fight, as its playing is, for every later ask and the screen made
    // again; its bounds are judged at each ask.
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    // Without a pending row each ask passes kUntested and the answer is kept nowhere. The callback
    // captures locals by reference, so it must run before this call returns.
    return blocktest::once(*db, row != nullptr ? row->getBlockTested() : blocktest::kUntested, blockAsk(blockId, rank),
                           [&](int answer) {
                               if (row != nullptr) {
                                   // The answer goes to both the save and the model: the save
                                   // serves a screen made again, the model serves the next ask on
                                   // this same row.
                                   gamedb::markGameCombatBlockTested(*db, row->getId(), answer);
                                   row->setBlockTested(answer);
                               }
                           });
}

blocktest::Ask KVCombatResoBase::blockAsk(int blockId, KVECharacterRankModel* rank)
{
    KVRegionMap* map = getRegionMap();
    return {blocktest::Ask::read(getDataDb(), blockId), getGameData(), getGameDb(),
            map != nullptr ? map->getBlockEngineDelegate() : nullptr, rank, nullptr};
}

// Adds one point, for example 4 to 5, and saves it before handing the score to the map, so
// whatever the map does with it starts from a save that already holds the new value. An unreadable
// score is skipped.
void KVCombatResoBase::raiseScore(int scoreType)
{
    CCGGameDb* db = getGameDb();
    KVEGameScoreModel* score = gamedb::readGameScore(*db, scoreType);
    if (score == nullptr) {
        return;
    }
    score->setScoreValue(score->getScoreValue() + 1);
    gamedb::saveGameScore(*db, score);
    if (getRegionMap() != nullptr) {
        getRegionMap()->applyBlockCode(score);
    }
}

bool KVCombatResoBase::outcomeBlockPlayed()
{
    KVEGameCombatPendingModel* row = pending();
    return row != nullptr && row->getBlockPlayed() != 0;
}

// Ties the played mark to the block's own settling. Until the callback runs, outcomeBlockPlayed
// still answers false for this row.
void KVCombatResoBase::settleOutcomeBlock(sg::SGNode* player)
{
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    if (row == nullptr || db == nullptr) {
        return;
    }
    // The row, not the screen: the block plays in a scene of its own.
    row->retain();
    // The deleter pairs the retain above with one release when the last copy of the callback goes.
    // The database is captured as a plain pointer and must outlive the callback.
    std::shared_ptr<KVEGameCombatPendingModel> held(row, [](KVEGameCombatPendingModel* r) { r->release(); });
    KVBlockPlayerOpener::settleWithBlock(player, [db, held] {
        held->setBlockPlayed(1);
        gamedb::updateGameCombatPendingSettled(*db, held.get());
    });
}

// Writes the line to the save at once but adds it to the visible list only when the save step
// stands, so a rolled back step leaves no line on screen that the save lacks.
void KVCombatResoBase::tellResultLine(sg::SGArray* lines, KVEGenericTableItem* line)
{
    KVEGameCombatPendingModel* row = pending();
    if (lines == nullptr || line == nullptr || row == nullptr) {
        return;
    }
    gamedb::insertGameCombatResultLine(*getGameDb(), row->getId(), {line->getTitle(), line->getBody(), line->getIcon()});
    lines->retain();
    line->retain();
    // Both objects are held for the callback, which may run after the caller has let go of them.
    std::shared_ptr<sg::SGArray> heldLines(lines, [](sg::SGArray* l) { l->release(); });
    std::shared_ptr<KVEGenericTableItem> heldLine(line, [](KVEGenericTableItem* l) { l->release(); });
    KVESaveRollbackWatch::whenStepStands([heldLines, heldLine] { heldLines->addObject(heldLine.get()); });
}

// Rebuilds the list of a fight whose consequences were recorded earlier: a heading line first,
// then the lines tellResultLine stored. It appends without clearing, so a second call on the same
// array would double them. The lines are already in the save, so they need no waiting.
void KVCombatResoBase::retellResultLines(sg::SGArray* lines, const std::string& recorded, const std::string& icon)
{
    KVEGameCombatPendingModel* row = pending();
    if (lines == nullptr || row == nullptr) {
        return;
    }
    lines->addObject(resultLine("Already Recorded", recorded, icon));
    for (const gamedb::CombatResultLine& told : gamedb::readGameCombatResultLines(*getGameDb(), row->getId())) {
        lines->addObject(resultLine(told.title, told.text, told.icon));
    }
}

void KVCombatResoBase::recordSettled()
{
    if (KVEGameCombatPendingModel* row = pending()) {
        gamedb::updateGameCombatPendingSettled(*getGameDb(), row);
    }
}

// Keeps this screen alive until the callback is dropped, so the passed function may use its
// members even if the scene has gone by then.
void KVCombatResoBase::whenStepStands(std::function<void()> what)
{
    retain();
    std::shared_ptr<KVCombatResoBase> self(this, [](KVCombatResoBase* screen) { screen->release(); });
    KVESaveRollbackWatch::whenStepStands([self, what = std::move(what)] { what(); });
}

void KVCombatResoBase::showPanels(bool shown)
{
    if (ordersPage != nullptr) {
        ordersPage->setVisible(shown);
    }
    if (tabPage != nullptr) {
        // The tab's content is thrown away both when showing and when hiding, so whoever shows a
        // tab has to fill the page again. On the orders tab the page stays hidden even when shown
        // is true.
        tabPage->removeAllChildrenWithCleanup(true);
        tabPage->setVisible(shown && currentTab != kOrdersTab);
    }
    if (tabMenu != nullptr) {
        tabMenu->setVisible(shown);
    }
}

// Decides between the outcome block and the panels each time the screen has been entered. With no
// block it leaves the panels as they are; with one that is not ready or has already started, it
// shows them at once.
void KVCombatResoBase::onEnterTransitionDidFinish()
{
    KVLayerCommandList::onEnterTransitionDidFinish();
    const int blockId = outcomeBlockId();
    if (blockId <= 0) {
        return;
    }
    if (!isOutcomeBlockStarted() && isOutcomeBlockReady()) {
        // Set before the delay, not when the block opens: coming back from the block's scene
        // enters this method again, and the flag then leads to the panels instead of a second
        // playing.
        setOutcomeBlockStarted(true);
        runAction(sg::SGSequence::create(sg::SGDelayTime::create(kOutcomeBlockDelay),
                                         sg::SGCallFunc::create(this, callfunc_selector(KVCombatResoBase::runOutcomeBlock))));
        return;
    }
    showPanels(true);
}

// Closes the fight in two stages. Every change to the save happens inside the try block; the
// commit, the refresh of the map's models and the change of scene follow only when that succeeded.
void KVCombatResoBase::finishCombat()
{
    setInputEnabled(false);
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    if (row == nullptr || db == nullptr) {
        sg::SGDirector::sharedDirector()->popScene();
        return;
    }
    // Held across the deletion: the row's model stays readable for the steps
    // below even though the delegate may be handed another.
    const sg::SGHeld heldRow(row);
    try {
        // An exception before the release below leaves the savepoint unreleased, which undoes the
        // closing days, the deletions and the game data together.
        KVESavepoint savepoint(*db->getDb(), "combat_finish");
        writeClosingDays();
        gamedb::deleteGameCombatPending(*db, combatDelegate->getCombatPendingId());
        gamedb::clearCombatResultApplied(*db, row->getId());
        if (row->getCombatType() == kResoCrewFight) {
            // Only a crew fight lays character effects, one fight at a time:
            // every row is this fight's, its fallen and fled included.
            gamedb::deleteGameCombatCharacterAll(*db, row->getId());
            gamedb::deleteCharacterEffect(*db);
        } else if (row->getCombatType() == kResoShipFight) {
            finishShipFight(row);
        }
        // Written inside the savepoint so that the game data and the fight's removal stand or fall
        // as one.
        db->updateGameData(getGameData());
        savepoint.releaseOrCommitted();
    } catch (const std::exception& error) {
        sg::SGLog("Combat result: the fight could not be closed: %s", error.what());
        // The fight stays open as the save holds it, and the captain is
        // told why.
        tellRefusal("The fight's end could not be recorded and did not happen.", error);
        return;
    }
    if (KVRegionMap* map = getRegionMap()) {
        // Comes before the figure is restored and the next scene is built, so both work from a
        // committed save.
        map->commitSaveTransaction();
        // The ship fight wounded, healed and paid the crew on models of its
        // own: the map's figure takes the values the save now holds.
        if (row->getCombatType() == kResoShipFight) {
            restoreShipFigureRows(*db, map->getShipFigure());
        }
    }
    if (KVTurnProcessor* processor = turns()) {
        // Runs after the figure's rows are restored; totals taken earlier could still rest on the
        // crew's values from before the fight.
        processor->refreshShipState();
        processor->refreshShipCrewTotals();
    }
    leaveAfterFinish(row);
}

// Runs inside finishCombat's savepoint, so an exception here is caught there and the trait drifts
// and deletions written to the save are undone with the rest.
void KVCombatResoBase::finishShipFight(KVEGameCombatPendingModel* row)
{
    for (const KVFinishDrift& drift : finishTraitDrifts(row->getCombatState())) {
        driftCrewTrait(drift.reason, drift.flag);
    }
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = playerShip();
    // An id of -1 stands for no ship of the player's: the effects and the fight's ship are still
    // deleted, but craft wear and the craft reset are skipped.
    const int ownId = own != nullptr && own->getShip() != nullptr ? own->getShip()->getId() : -1;
    // Every ship and craft effect ends with the fight, a claimed prize's too
    // (the claim no longer names it as the fight's ship).
    gamedb::deleteGameShipEffect(*db);
    gamedb::deleteGameSmallCraftEffect(*db);
    gamedb::deleteGameShip(*db, row->getCombatShipId());
    if (ownId != -1) {
        // Wear goes first because it picks the craft by their saved launched mark, which belongs
        // to the combat state reset on the next line.
        wearLaunchedCraft(ownId);
        gamedb::resetGameSmallCraftCombat(*db, ownId);
    }
}

// Expects the player's ship to exist, as it is used without a check; finishShipFight calls this
// only after finding that ship's id.
void KVCombatResoBase::wearLaunchedCraft(int shipId)
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = playerShip();
    sg::SGArray* crafts = gamedb::readGameSmallCrafts(*db, shipId);
    for (unsigned i = 0; crafts != nullptr && i < crafts->count(); ++i) {
        auto* craft = dynamic_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(i));
        // Craft that stayed aboard are passed over before the draw, so they neither wear nor use
        // up a random number.
        if (craft == nullptr || craft->getCraftLaunched() != 1) {
            continue;
        }
        KVEGameCharacterModel* pilot = own->getCrewMember(craft->getGameCharacterId());
        int avoid = 0;
        int draw = 0;
        // A piloted craft draws 1 to 50 to set against the pilot's avoid points, which count as 0
        // without an effect total. An unpiloted craft makes no draw and passes 0, and the flag
        // handed on below tells the two cases apart.
        if (pilot != nullptr) {
            draw = randomBelow(kResoCraftAvoidRoll) + 1;
            avoid = pilot->getEffectTotal() != nullptr ? pilot->getEffectTotal()->getMaintPointAvoid() : 0;
        }
        craft->setCraftMaintenance(wornCraftMaintenance(craft->getCraftMaintenance(), pilot != nullptr, avoid, draw));
        gamedb::updateGameSmallCraftCombat(*db, craft);
    }
}

// Takes the row as an argument because the fight is already deleted and pending() may by now give
// null or another fight; the caller must hold the row until this returns.
void KVCombatResoBase::leaveAfterFinish(KVEGameCombatPendingModel* row)
{
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    const int stepId = row->getMissionStepId();
    if (stepId <= 0) {
        director->popScene();
        return;
    }
    setInputEnabled(false);
    // Read afresh from the save, so the step screen opens only for a step that still exists after
    // the closing; otherwise the result screen simply fades out.
    KVEGameMissionStepModel* step = gamedb::readGameMissionStep(*getGameDb(), stepId);
    if (step == nullptr || step->getId() == -1) {
        director->popSceneWithTransition(kStepGoneFade);
        return;
    }
    int zoneId = step->getMapZoneId();
    // The zone the fight was entered from wins over the step's own: a step in zone 12 fought from
    // zone 15 opens with 15. The step's zone serves when the delegate knows none.
    KVZoneDelegate* zone = combatDelegate != nullptr ? combatDelegate->getZoneDelegate() : nullptr;
    if (zone != nullptr && zone->getMapZone() != nullptr) {
        zoneId = zone->getMapZone()->getId();
    }
    sg::SGNode* stepScreen = KVOrbitScreens::makeMissionRun(zoneId, stepId, getRegionMap());
    if (stepScreen == nullptr) {
        // Without the mission-step screen the router takes over; the step
        // waits on the map.
        director->popSceneWithTransition(kStepGoneFade);
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(stepScreen);
    // Replaces the result screen instead of stacking on it, so leaving the mission step leads to
    // the scene beneath and not back to a closed fight.
    director->replaceScene(sg::SGTransitionFade::create(kMissionStepFade, scene));
}

void KVCombatResoBase::showOrdersTab()
{
    if (ordersPage != nullptr) {
        ordersPage->setVisible(true);
    }
    if (getHoverLayer() != nullptr) {
        getHoverLayer()->setVisible(true);
    }
}

// Copes with a missing ship: the cargo is then summed for ship id -1 and the hold's size is given
// as 0. A ship without a summary keeps its real cargo sum but also shows a hold of 0.
void KVCombatResoBase::refreshCreditTray(int width)
{
    KVMapShipSprite* own = playerShip();
    KVEShipComponentModel* summary = own != nullptr ? own->getShipSummary() : nullptr;
    const int shipId = own != nullptr && own->getShip() != nullptr ? own->getShip()->getId() : -1;
    updateCreditTray(this, width, getGameData()->getMoney(), gamedb::sumShipCargoCount(*getGameDb(), shipId),
                     summary != nullptr ? summary->getHoldsCargo() : 0);
}
