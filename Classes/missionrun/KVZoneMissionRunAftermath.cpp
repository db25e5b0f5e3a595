// What follows every resolved option: the story block, the crew fight it
// leads to, items and segments, pay, influence, conflict, talents,
// completion, reputation, turns and the ship's log.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "actions/SGActionInstant.h"
#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGMoveBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionResults.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "storyengine/KVBlockTest.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "missionrun/KVZoneMissionRun.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRuleTables.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"
#include "services/NativeInterface.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "turn/KVTurnProcessor.h"
#include "turn/KVTurnStoryProcessor.h"
#include "ui/KVHover.h"

namespace {

// The format attribute makes the compiler check every call's arguments against its format text,
// which is argument 1, with the values starting at argument 2. A std::string can't pass through
// the variable arguments, so callers hand over c_str().
std::string afterFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string afterFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

constexpr const char* kGold = KVZoneMissionRun::kGainFont;
constexpr const char* kRed = KVZoneMissionRun::kLossFont;
constexpr const char* kItalic = KVZoneMissionRun::kAsideFont;
constexpr const char* kBlue = KVZoneMissionRun::kInfluenceFont;

// The reputation variants.
constexpr int kAfterFight = 0;
// reputation() branches on these three values. The failure variant skips the forFaction part
// altogether, and the fight variant takes shorter exits than the other two, so a new variant needs
// a look at every comparison in that method.
constexpr int kAfterFailure = 1;
constexpr int kAfterSuccess = 2;

// Trait and talent ids the pay and the talents name.
constexpr int kScrupulousTrait = 199;
constexpr int kRelentlessTrait = 164;
constexpr int kHonorableTrait = 188;
constexpr int kWarhawkTrait = 178;
constexpr int kBroodEraEvent = 9035;
constexpr int kProtectedContactTrait = 42;

// True for a faction whose reputation change may be told to the player. Faction 0 and the xeno
// factions are left out of the result lines, though reputation() still tries to apply the change
// to their rank.
bool reportedFaction(int factionId) { return factionId != 0 && !isXenoFaction(factionId); }

// A null member or a member without a trait list simply has no trait, so callers can pass a
// captain that may be missing. A true result therefore also proves that the member is not null,
// which conflictScore() relies on when it uses the captain afterwards.
bool characterHasTrait(KVEGameCharacterModel* member, int traitId)
{
    sg::SGArray* traits = member != nullptr ? member->getTraits() : nullptr;
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* t = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (t != nullptr && t->getTraitId() == traitId) {
            return true;
        }
    }
    return false;
}

// Analytics hits leave the touch handler at once and go out a frame later,
// one at a time, so that a slow network never holds the screen.
struct MissionRunHit {
    std::string page;
    int values[4];
};

// The queue is a function-local static, so it is built on first use and shared by all instances of
// the screen. A hit queued by one run may be sent by the callback of another.
std::deque<MissionRunHit>& missionRunHits()
{
    static std::deque<MissionRunHit> hits;
    return hits;
}

}  // namespace

void KVZoneMissionRun::queueAnalytics(const char* page)
{
    // The page view tells of the resolution: it is queued once the step
    // stands, never for one the save undid.
    MissionRunHit hit{page,
                      {step->getMissionActionId(), step->getPayment(), step->getMissionType(),
                       step->getForFactionId()}};
    // The retain is balanced by the release in the shared pointer's deleter, so each copy of the
    // lambda keeps this object alive. When the last copy is dropped, whether the callback ran or
    // was thrown away, the reference goes with it. Capturing a bare this would leave a dangling
    // pointer if the screen closed first.
    retain();
    std::shared_ptr<KVZoneMissionRun> self(this, [](KVZoneMissionRun* run) { run->release(); });
    KVESaveRollbackWatch::whenStepStands([self, hit] {
        missionRunHits().push_back(hit);
        self->runAction(sg::SGCallFunc::create(self.get(), callfunc_selector(KVZoneMissionRun::sendQueuedAnalytics)));
    });
}

void KVZoneMissionRun::sendQueuedAnalytics()
{
    // The first callback to run empties the whole queue, so callbacks scheduled for later hits may
    // find nothing left to do. The front hit is copied before pop_front() because a reference to
    // it would dangle after the pop.
    while (!missionRunHits().empty()) {
        const MissionRunHit hit = missionRunHits().front();
        missionRunHits().pop_front();
        NativeInterface().trackPageView(hit.page.c_str(), hit.values[0], hit.values[1], hit.values[2], hit.values[3]);
    }
}

size_t KVZoneMissionRun::queuedAnalyticsCount() { return missionRunHits().size(); }

// ---- Order ----

void KVZoneMissionRun::runAftermath()
{
    // The count is rebuilt for each resolution: 5 here when a save passed, and 10 more in
    // completionAndNextStep() when the mission ends, so a passed save on a final step logs 15.
    // postStepLog() writes the total into the ship's log.
    rewardedCrewCount = 0;
    KVTurnProcessor* turns = regionMap->getTurnProcessor();
    if (outcomeApplies && anySavePassed && turns != nullptr) {
        turns->gainCrewExperience(rollHalfToFull(6), 5);
        rewardedCrewCount = 5;
    }
    const int segmentType = segment != nullptr ? segment->getSegmentTypeId() : 0;
    // Segment type 13 can't fail. The flag has to be cleared before runStepBlock(), which picks
    // the loss or the win block by it, and before the choice between failedAttempt() and
    // successBranch() below.
    if (segmentType == 13) {
        stepFailed = false;
    }
    runStepBlock();
    if (crewCombatStarted) {
        queueTailCrewCombat();
    }
    // A fight cuts the aftermath short. If the scene is to be popped, nothing more happens here:
    // no turns, reputation or panel. Otherwise a step that did not fail ends in fightEnding(),
    // which pays nothing and leaves the segment as it is, while a failed step goes on to
    // failedAttempt().
    if (crewCombatStarted || blockCombatStarted) {
        if (popSceneNow) {
            sg::SGDirector::sharedDirector()->popScene();
            return;
        }
        if (!stepFailed) {
            fightEnding();
            return;
        }
    } else {
        crimsonPoxCheck();
    }
    // This pairs with the else branch above so that the pox check runs once on each path that
    // reaches this point: there for a step without a fight, here for a failed step with one. The
    // paths that return early inside the fight branch skip it.
    if (crewCombatStarted || blockCombatStarted) {
        crimsonPoxCheck();
    }
    if (stepFailed) {
        failedAttempt();
        return;
    }
    successBranch();
}

// The order matters. segmentProgress() may change outcomeApplies, which decides nearly everything
// after it. The influence, conflict and talent steps then adjust the reputation and influence
// changes that reputation() finally applies. completionAndNextStep() counts the segments left, so
// it has to follow the deletion in segmentProgress(), and the log entry comes after it to include
// its experience count.
void KVZoneMissionRun::successBranch()
{
    queueAnalytics("qv_event_mission_success");
    KVMapShipSprite* figure = shipFigure();
    if (figure != nullptr) {
        regionMap->gainNewTrait(nullptr, 11, true);
    }
    segmentProgress();
    int pay = 0;
    payStep(pay);
    if (outcomeApplies) {
        contactInfluence();
        conflictScore();
        // Action 17 earns no talent bonuses, but the contact influence and the conflict score
        // above still count for it.
        if (step->getMissionActionId() != 17) {
            missionTalents(pay);
        }
    }
    completionAndNextStep();
    if (outcomeApplies) {
        reputation(kAfterSuccess);
    }

    spendTurns();
    const bool paid = step->getPayment() != 0;
    if (outcomeApplies) {
        postStepLog("We completed this step of our mission",
                    paid ? afterFormat("Paid %s", formatMoney(pay)) : std::string("Payment deferred until later"));
    } else {
        postStepLog("We have more work to do to complete this mission step", "Payment deferred until later");
    }
    const int segmentType = segment != nullptr ? segment->getSegmentTypeId() : 0;
    if (!outcomeApplies && segmentType == 8) {
        // The two arrays are read in pairs: a step of a still unfinished type 8 segment with
        // action 18, for example, goes on as action 17. The loop's bound of 7 has to match the
        // length of both arrays, and an action that isn't listed keeps its id. The step is written
        // back in either case.
        const int from[] = {13, 14, 18, 19, 20, 21, 23};
        const int to[] = {7, 8, 17, 10, 12, 11, 22};
        for (int k = 0; k < 7; ++k) {
            if (step->getMissionActionId() == from[k]) {
                step->setMissionActionId(to[k]);
                break;
            }
        }
        gamedb::updateGameMissionStep(*getGameDb(), step);
    }
    // One required action done: only its own step goes, the segment's
    // other steps still wait.
    if (!outcomeApplies && segmentType == 12) {
        gamedb::deleteGameMissionStep(*getGameDb(), step->getId());
    }
    finishWithPanel();
    regionMap->refreshMapMarks();
}

// Adds the turns this step cost and saves the game data. That save also stores any money added
// earlier without a write of its own, as failedAttempt() does with moneyChange.
void KVZoneMissionRun::spendTurns()
{
    KV2GameDataModel* data = getGameData();
    if (data != nullptr) {
        data->addTurns(stepTurns);
        getGameDb()->updateGameData(data);
    }
    showElapsedTime();
}

void KVZoneMissionRun::finishWithPanel()
{
    // runStepBlock() sets this flag when a story block is to play next. The result panel must then
    // wait until the player comes back, so it is stored instead of shown. Without such a block the
    // panel appears now, or is marked as due while the step is still being resolved, and the save
    // is committed here.
    if (!showResultOnReturn) {
        if (resolving) {
            panelDue = true;
        } else {
            showResultPanel();
        }
        commitSave();
    } else {
        keepResultPanel();
    }
}

// Stores the panel's contents so that it can be shown after the block has played. The lines are
// written as they stand at this moment, so every addResultLine() call has to come before
// finishWithPanel(). Without a mission the step supplies the mission id and the title stays empty;
// a missing zone is kept as 0 and a missing contact as -1.
void KVZoneMissionRun::keepResultPanel()
{
    CCGGameDb* db = getGameDb();
    gamedb::MissionResult kept;
    kept.missionId = mission != nullptr ? mission->getId() : step->getMissionId();
    kept.missionTitle = mission != nullptr ? mission->getMissionTitle() : "";
    kept.mapZoneId = zone != nullptr ? zone->getId() : 0;
    kept.contactId = contact != nullptr ? contact->getId() : -1;
    // Plot Course only where the panel would offer it; the mission's steps
    // left are counted when it is shown.
    kept.nextStepId = !missionComplete && !crewCombatStarted ? nextStepId : -1;
    kept.blockDueId = resultBlockDue;
    // The result row goes in first because each line row needs its id. The lines follow in the
    // order in which they were added to the panel.
    keptResult = gamedb::insertGameMissionResult(*db, kept);
    for (const ResultLine& line : lines) {
        gamedb::insertGameMissionResultLine(*db, keptResult, {line.text, line.icon, line.font});
    }
}

void KVZoneMissionRun::postStepLog(const std::string& first, const std::string& second)
{
    KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(currentTurn(), 3, first, second);
    if (entry != nullptr) {
        entry->setCrewGainedXp(rewardedCrewCount);
        regionMap->addLogEntry(entry, true);
    }
    // The second text is remembered even when no log entry could be created.
    stepLogSecond = second;
}

// ---- Story block and the crew fight ----

void KVZoneMissionRun::runStepBlock()
{
    // A type 8 or 12 segment that still lacks actions, or a crew fight that has already started,
    // gets no result block. This runs before segmentProgress(), so outcomeApplies still has the
    // value it had when the aftermath began.
    if (!outcomeApplies || crewCombatStarted) {
        return;
    }
    CCGDataDb* data = getDataDb();
    if (data == nullptr) {
        return;
    }
    // The result block's one test: a block the player plays is kept due as
    // tested in the test's step, and the player asks only its bounds again.
    if (stepFailed) {
        // A block id of 0 or less means that the step has no loss block. If settleResultBlock()
        // finds that the block doesn't hold, no flag is set and the result panel appears in the
        // normal way.
        if (step->getLossBlockId() > 0 && settleResultBlock(step->getLossBlockId())) {
            showResultOnReturn = true;
            resultBlockRun = true;
            runAction(sg::SGCallFunc::create(this, callfunc_selector(KVZoneMissionRun::runLossBlock)));
        }
        return;
    }
    if (step->getWinBlockId() <= 0) {
        return;
    }
    KVEBlock2Model* block = data->readBlock2(step->getWinBlockId());
    const std::string type = block->getEventType();
    // These four event types have no scene of their own here: their outcomes are applied directly
    // at the end of this method. Other types go to the block player, except the recruits and
    // contacts that join at once.
    const bool plain = type == "Event" || type == "StartingEvent" || type == "EraEvent" || type == "VignetteEvent";
    // A recruit or a new contact without a dialogue of its own joins at once,
    // where the ship stands, and the block's outcomes follow.
    const bool joinsNow = (type == "RecruitEvent" || type == "ContactEvent") && block->getPreDialogId() == 0;
    KVTurnProcessor* turns = regionMap->getTurnProcessor();
    if (!plain && !(joinsNow && turns != nullptr)) {
        // Recruits and contact events with their own dialogue, and every
        // other kind, play in the block player when the screen has settled.
        if (settleResultBlock(step->getWinBlockId())) {
            showResultOnReturn = true;
            resultBlockRun = true;
            runAction(sg::SGCallFunc::create(this, callfunc_selector(KVZoneMissionRun::runWinBlock)));
        }
        return;
    }
    // Blocks that are applied on the spot are tested here, before anybody is recruited or any
    // outcome is applied. Blocks meant for the block player have left the method above and were
    // tested in settleResultBlock() instead.
    if (!blocktest::now(*getGameDb(), [&] { return blockHolds(step->getWinBlockId()); })) {
        return;
    }
    if (joinsNow && turns != nullptr) {
        int location = regionMap->getCurrentZoneId();
        // A ship that is in no zone reports -1. The step's own zone then serves as the place where
        // the recruit or contact is created, and only without a zone does -1 remain.
        if (location == -1 && zone != nullptr) {
            location = zone->getId();
        }
        if (type == "RecruitEvent") {
            turns->recruitCrewMember(block->getEventId(), location);
        } else {
            turns->createScriptedContact(block->getEventId(), location);
        }
    }
    applyBlockOutcomes(block, getGameData(), getGameDb(), regionMap->getBlockEngineDelegate(), factionRank, nullptr);
}

// Tests the block and records it as due in one go, and returns whether there is something to play.
// The id of the record stays in resultBlockDue, which keepResultPanel() stores with the panel, so
// this call has to come before the panel is kept. A missing contact or mission is stored as 0.
bool KVZoneMissionRun::settleResultBlock(int blockId)
{
    // Due in the save from the step that resolved the mission's step, kept
    // as tested: a game made again before the block plays has the map ask
    // only its bounds again.
    gamedb::DueBlock due;
    due.blockId = blockId;
    due.contactId = contact != nullptr ? contact->getId() : 0;
    due.missionId = mission != nullptr ? mission->getId() : 0;
    due.factionId = storyFactionId();
    resultBlockDue = blocktest::keepDueIfHolds(*getGameDb(), due, blockAsk(blockId));
    return resultBlockDue > 0;
}

void KVZoneMissionRun::queueTailCrewCombat()
{
    // Only one fight may come out of a step. If a block has started one, or one is already queued
    // or pending, a second pending row would give the player two fights for the same step.
    if (blockCombatStarted || combatAlreadyQueued || combatPending) {
        return;
    }
    CCGGameDb* db = getGameDb();
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(2);
    pending->setCombatTurn(1);
    pending->setAiType(combatCrewKind);
    pending->setCombatFactionId(combatEnemyFaction);
    // Only a step that did not fail is tied to the pending fight, and its action becomes 8 in the
    // save. A failed step stays unlinked, because failedAttempt() goes on to delete it or to
    // prepare it for another try.
    if (!stepFailed) {
        pending->setMissionStepId(step->getId());
        step->setMissionActionId(8);
        gamedb::updateGameMissionStep(*db, step);
    }
    // The pending row has to be inserted before the enemy crew is created, since the crew is
    // attached through the id this insert returns.
    const int pendingId = gamedb::insertGameCombatPending(*db, pending);
    db->createCombatCrew(getDataDb(), combatCrewKind, combatEnemyFaction, enemyCrewLevel() + combatModifier,
                         pendingId, 0, true, combatLeaderName);
    raiseScore(19);
    if (isXenoFaction(combatEnemyFaction)) {
        raiseScore(31);
    }
}

// Ends a step that did not fail but led to a fight. Both reputation changes are halved before
// reputation() applies them. Integer division rounds toward zero, so -5 becomes -2 and a change of
// 1 or -1 disappears. Nothing here pays the step, advances the segment or removes the step from
// the save.
void KVZoneMissionRun::fightEnding()
{
    repChangeFor = repChangeFor / 2;
    repChangeAgainst = repChangeAgainst / 2;
    reputation(kAfterFight);
    spendTurns();
    finishWithPanel();
}

// ---- Failure ----

void KVZoneMissionRun::failedAttempt()
{
    CCGGameDb* db = getGameDb();
    queueAnalytics("qv_event_mission_fail");
    KV2GameDataModel* data = getGameData();
    if (data != nullptr) {
        data->addMoney(moneyChange);
    }
    const int segmentType = segment != nullptr ? segment->getSegmentTypeId() : 0;
    // Without a mission object the id comes from the step, so the items and the mission row can
    // still be found and removed.
    const int missionId = mission != nullptr ? mission->getId() : step->getMissionId();
    if (segmentType != 10) {
        raiseScore(9);
        sg::SGArray* items = gamedb::readGameMissionItemsByMission(*db, missionId);
        for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
            auto* item = dynamic_cast<KVEGameMissionItemModel*>(items->objectAtIndex(i));
            if (item == nullptr) {
                continue;
            }
            const std::string name = item->getItemName();
            switch (item->getItemType()) {
                case 1:
                    addResultLine(afterFormat("The %s we have been carrying has been taken from us.", name.c_str()),
                                  "", kItalic);
                    break;
                case 2: addResultLine(afterFormat("Our passenger, %s, has been seized.", name.c_str()), "", kItalic); break;
                case 3: addResultLine(afterFormat("Our prisoner, %s, has been seized.", name.c_str()), "", kItalic); break;
                default: break;
            }
            // The item's own mission id is compared again before the delete, so an item that
            // belongs to another mission stays in the save.
            if (item->getMissionId() == missionId) {
                gamedb::deleteGameMissionItem(*db, item->getId());
            }
        }
    }
    reputation(kAfterFailure);
    spendTurns();
    if (segmentType == 10) {
        addResultLine("While we have failed in our attempt at this mission, all is not lost. If we can regroup and try "
                      "again, we still may succeed.",
                      "icon_prop_fail.png", kItalic);
        // Before the step is saved for another try, action 15 goes back to 7 and action 16 to 8.
        // Any other action stays as it is.
        if (step->getMissionActionId() == 15) {
            step->setMissionActionId(7);
        } else if (step->getMissionActionId() == 16) {
            step->setMissionActionId(8);
        }
        gamedb::updateGameMissionStep(*db, step);
    } else {
        gamedb::deleteGameMissionStep(*db, step->getMissionId(), step->getMissionSegmentId());
        if (segment != nullptr && segment->getId() != -1) {
            gamedb::deleteGameMissionSegment(*db, segment->getId());
        }
        gamedb::deleteGameMission(*db, missionId);
        // Both values have to be reset before finishWithPanel(). The mission and its steps are
        // gone from the save, and a leftover nextStepId would have the panel offer a course to a
        // step that no longer exists.
        missionComplete = false;
        nextStepId = -1;
    }
    regionMap->refreshMapMarks();
    finishWithPanel();
    regionMap->refreshMapMarks();
}

// ---- Crimson pox and the campaign scores ----

void KVZoneMissionRun::crimsonPoxCheck()
{
    const int type = mission != nullptr ? mission->getMissionType() : 0;
    // Only these five mission types carry the risk of infection. It is a smaller set than the one
    // that raises the plague score in campaignScores(): 646, 647, 648 and 651 add to the score
    // without this check.
    if (type != 643 && type != 644 && type != 645 && type != 649 && type != 650) {
        return;
    }
    KVMapShipSprite* figure = shipFigure();
    if (figure == nullptr) {
        return;
    }
    // The rating is the ship's medical rating plus skill 13 from the crew's jobs and from the
    // bonus jobs. A part that is missing counts as 0 instead of ending the check.
    const int medical = (figure->getShipSummary() != nullptr ? figure->getShipSummary()->getMedicalRating() : 0) +
                        (figure->getCrewJobSkills() != nullptr ? figure->getCrewJobSkills()->getSkill(13) : 0) +
                        (figure->getBonusJobSkills() != nullptr ? figure->getBonusJobSkills()->getSkill(13) : 0);
    const int crew = figure->getCrewCount();
    // Equal is enough: a rating of 12 protects a crew of 12, while 11 does not. On a failed check
    // trait 100 is handed out once for certain and a second time on a coin flip.
    if (medical < crew) {
        addResultLine(afterFormat("Without adequate medical equipment or expertise, it is likely that some of our crew "
                                  "have become infected with the crimson pox during this mission. To avoid this risk, "
                                  "our Medical Rating + Doctor Skill must equal or exceed our crew count of %d.",
                                  crew),
                      "icon_prop_pox.png", kRed);
        regionMap->gainNewTrait(nullptr, 100, false);
        if (coinFlip()) {
            regionMap->gainNewTrait(nullptr, 100, false);
        }
    } else {
        addResultLine(afterFormat("Our medical equipment and expertise has protected the crew from the crimson pox "
                                  "during this mission. To stay safe, our Medical Rating + Doctor Skill must equal or "
                                  "exceed our crew count of %d.",
                                  crew),
                      "icon_prop_pox.png", kGold);
    }
}

// Called when a mission is completed. Each listed mission type raises either the plague score or
// the brood score, not both, and any other type leaves through the default case with nothing
// changed. The scores live in the save as game states, 8020 for plague and 9012 for brood.
void KVZoneMissionRun::campaignScores()
{
    const int type = mission != nullptr ? mission->getMissionType() : 0;
    int plague = 0;
    int brood = 0;
    switch (type) {
        case 643: case 644: case 645: plague = rollDie(3) + 8; break;
        case 646: case 651: plague = rollDie(3) + 6; break;
        case 647: plague = rollDie(3) + 2; break;
        case 648: plague = rollDie(3) + 5; break;
        case 649: plague = rollDie(6) + 14; break;
        case 650: plague = rollDie(3) + 10; break;
        case 701: brood = rollDie(3) + 4; break;
        case 702: brood = rollDie(3) + 5; break;
        case 703: case 704: brood = rollDie(3) + 2; break;
        case 705: case 706: brood = rollDie(2) + 1; break;
        case 9031: case 13025: case 13026: brood = rollDie(16) + 12; break;
        default: return;
    }
    CCGGameDb* db = getGameDb();
    // Gives -1 for a state that is not in the save, which absent() below uses as its test. The two
    // scores pass through max(0, ...), so a score that was not stored before starts at 0.
    auto stateOf = [db](int stateType) {
        KVEGameStateModel* s = db->readGameState(stateType);
        return s != nullptr && s->getId() != -1 ? s->getStateStatus() : -1;
    };
    auto captainsLog = [this, db](const std::string& text) {
        KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
        entry->setGameTurn(currentTurn());
        entry->setLogEntry(text);
        entry->setEntryTypeId(10);
        entry->setRegionId(regionMap->getRegion() != nullptr ? regionMap->getRegion()->getId() : 0);
        gamedb::insertCaptainsLog(*db, entry);
    };
    if (plague > 0) {
        const int old = std::max(0, stateOf(8020));
        const int now = old + plague;
        const std::string text = afterFormat("Our efforts to help in the fight against the crimson pox are paying off. "
                                             "The plague score has advanced by %d to %d/100.",
                                             plague, now);
        addResultLine(text, "icon_prop_pox.png", kGold);
        // The score is replaced by deleting the old state and then inserting the new one. In the
        // opposite order the delete would take the new score with it. The brood score below is
        // stored the same way.
        db->deleteGameState(8020);
        db->insertGameState(8020, now);
        captainsLog(text);
        return;
    }
    // The brood score is stored as progress that rises toward 100, but the player sees what is
    // left of it. A stored 30 reads as 70/100, which is why the texts below print 100 minus the
    // score, or a fixed remainder at a gate.
    const int old = std::max(0, stateOf(9012));
    int now = old + brood;
    auto absent = [&stateOf](int stateType) { return stateOf(stateType) == -1; };
    const char* stymied = "Our efforts to help against the duvori are stymied -- we must return to the command center "
                          "to receive new orders. The duvori brood score has been reduced by %d to %d/100.";
    // State 9082 without state 9053 overrides the gates: whatever this mission added, the score is
    // set to 99 and the player reads 1/100.
    if (!absent(9082) && absent(9053)) {
        now = 99;
        addResultLine(afterFormat("All eyes are now turned to the fate of the lost Templar ship, the Duridozo. The "
                                  "duvori brood score is %d/100.",
                                  1),
                      "icon_event_warning.png", kRed);
    } else if (now >= 25 && absent(9050)) {
        now = 25;
        addResultLine(afterFormat(stymied, brood, 75), "icon_event_warning.png", kRed);
    } else if (now >= 50 && absent(9051)) {
        now = 50;
        db->deleteQuestState(9004);
        db->insertQuestState(9004);
        addResultLine(afterFormat(stymied, brood, 50), "icon_event_warning.png", kRed);
    } else if (now >= 75 && absent(9052)) {
        now = 75;
        addResultLine(afterFormat(stymied, brood, 25), "icon_event_warning.png", kRed);
    } else if (now >= 99 && absent(9053)) {
        db->deleteQuestState(9005);
        db->insertQuestState(9005);
        now = 99;
        addResultLine(afterFormat(stymied, brood, 1), "icon_event_warning.png", kRed);
    } else {
        addResultLine(afterFormat("Our efforts to help stem the tide of duvori are paying off. The duvori brood score "
                                  "has been reduced by %d to %d/100.",
                                  brood, 100 - now),
                      "icon_prop_xeno.png", kGold);
    }
    // Integer division compares the tens of both scores, so going from 19 to 21 counts and going
    // from 21 to 28 does not. The comparison uses the score after the gates: a sum of 30 held back
    // at 25 has not reached a new ten when the old score was 25.
    if (now / 10 != old / 10 && coinFlip()) {
        // A new tenth of the score may push the brood's next rising back.
        if (auto* story = dynamic_cast<KVTurnStoryProcessor*>(regionMap->getTurnProcessor())) {
            story->applyPostCode(kBroodEraEvent, 0);
        }
    }
    db->deleteGameState(9012);
    db->insertGameState(9012, now);
    captainsLog(afterFormat("Our efforts to help stem the tide of duvori are paying off. The duvori brood score has "
                            "been reduced by %d to %d/100.",
                            brood, 100 - now));
}

// ---- Segment progress and items ----

int KVZoneMissionRun::segmentProgress()
{
    CCGGameDb* db = getGameDb();
    if (segment == nullptr || segment->getId() == -1) {
        return 0;
    }
    // The hand-over segment before this one goes once this step succeeds,
    // and only when it is this mission's.
    KVEGameMissionSegmentModel* previous = gamedb::readGameMissionSegment(*db, step->getMissionSegmentId() - 1);
    if (outcomeApplies && previous != nullptr && previous->getId() != -1 && previous->getSegmentTypeId() == 9 &&
        previous->getMissionId() == step->getMissionId()) {
        gamedb::deleteGameMissionStep(*db, previous->getMissionId(), previous->getId());
        gamedb::deleteGameMissionSegment(*db, previous->getId());
    }
    const int type = segment->getSegmentTypeId();
    const int missionId = step->getMissionId();
    const std::string desc = segment->getSegmentDesc();
    KVMapShipSprite* figure = shipFigure();
    const int shipId = figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : -1;
    // Adds one item for this mission, named after the segment's description. The prisoner and
    // passenger cases count the stored items right after this, so their counts already include the
    // newcomer.
    auto newItem = [&](int itemType, const std::string& itemDesc, int legal) {
        KVEGameMissionItemModel* item = KVEGameMissionItemModel::create();
        item->setMissionId(missionId);
        item->setItemType(itemType);
        item->setItemName(desc);
        item->setItemDesc(itemDesc);
        item->setFactionId(step->getForFactionId());
        item->setAgainstFactionId(step->getAgainstFactionId());
        item->setLegal(legal);
        gamedb::insertGameMissionItem(*db, item);
    };
    // Removes every item of the given type that this mission holds and adds a result line for
    // each. A format without %s is used as plain text, as with the prisoner's farewell, which has
    // no name in it.
    auto handOver = [&](int itemType, const char* format, const char* icon, const char* font) {
        sg::SGArray* items = gamedb::readGameMissionItemsByMission(*db, missionId);
        for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
            auto* item = dynamic_cast<KVEGameMissionItemModel*>(items->objectAtIndex(i));
            if (item != nullptr && item->getItemType() == itemType) {
                gamedb::deleteGameMissionItem(*db, item->getId());
                addResultLine(std::string(format).find("%s") != std::string::npos
                                  ? afterFormat(format, item->getItemName().c_str())
                                  : std::string(format),
                              icon, font);
            }
        }
    };
    // Adds up the places in the ship's rooms for guests or for prisoners. Luxury places are the
    // guest rooms of faction 1, so they are also part of the full guest total. Without a ship the
    // id is -1.
    auto capacity = [&](bool guests, bool luxuryOnly) {
        int total = 0;
        sg::SGArray* rooms = gamedb::readShipComponentsForExplorer(*db, shipId, 60, 13);
        for (unsigned i = 0; rooms != nullptr && i < rooms->count(); ++i) {
            auto* room = dynamic_cast<KVEShipComponentModel*>(rooms->objectAtIndex(i));
            if (room == nullptr || (guests ? room->getHoldsGuest() : room->getHoldsPrisoner()) <= 0) {
                continue;
            }
            if (luxuryOnly && room->getFactionId() != 1) {
                continue;
            }
            total += room->getSkExplorer();
        }
        return total;
    };
    switch (type) {
        case 8:
        case 12:
            // The counter goes up only if it was not already set for this resolution; otherwise
            // the same action would count twice. With a maximum of 3, the second action leaves
            // outcomeApplies false, and the third makes it true and closes the segment below.
            if (!segmentCounterSet) {
                segment->setCounter(segment->getCounter() + 1);
                gamedb::updateGameMissionSegment(*db, segment);
            }
            outcomeApplies = segment->getCounter() >= segment->getCounterMax();
            break;
        case 2:
            newItem(1, afterFormat("The %s is thoroughly sealed with coded markings.", desc.c_str()),
                    mission != nullptr && mission->getMissionType() > 1000 ? 11 : 4 + randomBelow(4));
            addResultLine(afterFormat("The %s has been added to our cargo.", desc.c_str()),
                          "icon_prop_mission_package.png", kGold);
            break;
        case 3:
            handOver(1, "The %s we have been carrying has been handed over.", "icon_prop_mission_package.png", kItalic);
            break;
        case 6: {
            newItem(2, "", 0);
            addResultLine(afterFormat("A passenger, %s, has taken a cabin on the ship.", desc.c_str()),
                          "icon_prop_mission_passenger.png", kGold);
            const int guestRoom = capacity(true, false);
            const int luxury = capacity(true, true);
            if (guestRoom > 0) {
                const int n = gamedb::countGameMissionItemsByType(*db, 2);
                float factor = 0.0f;
                // The count covers the passengers of all missions, the new one included. With 2
                // luxury places among 4 guest places, the second passenger still earns the 22%
                // raise. The third does not fit into the luxury rooms, since 2 - 3 is below 0, but
                // 4 - 3 is not, so 15% applies. A fifth passenger brings no raise.
                if (luxury - n >= 0) {
                    factor = 1.22f;
                    addResultLine("Boarding our passenger in the grandeur of the Ve Zevivo luxury accommodations has "
                                  "increased our payment for the entire mission by 22%.",
                                  "icon_prop_unlock.png", kGold);
                } else if (guestRoom - n >= 0) {
                    factor = 1.15f;
                    addResultLine("Boarding our passenger in the available luxury accommodations has increased our "
                                  "payment for the entire mission by 15%.",
                                  "icon_prop_unlock.png", kGold);
                }
                if (factor > 0.0f) {
                    gamedb::updateGameMissionStepIncreasePrice(*db, missionId, factor);
                    // The step held here pays what the save now holds for it.
                    KVEGameMissionStepModel* raised = gamedb::readGameMissionStep(*db, step->getId());
                    if (raised != nullptr && raised->getId() != -1) {
                        step->setPayment(raised->getPayment());
                    }
                }
            }
            break;
        }
        case 7:
            handOver(2, "Our passenger, %s, has departed our ship permanently.", "icon_prop_mission_passenger.png",
                     kGold);
            break;
        case 4: {
            newItem(3, "A chained prisoner with nowhere left to run.", 0);
            addResultLine("We have taken command of the prisoner we are to transport.", "icon_prop_mission_prisoner.png",
                          kGold);
            const int cells = capacity(false, false);
            // The count already includes the new prisoner, so zero places left over still means
            // that this one has a cell. Only then is there any intel, which is stored as a record
            // against the step's againstFaction.
            if (cells > 0 && cells - gamedb::countGameMissionItemsByType(*db, 3) >= 0) {
                const int intel = rollHalfToFull(10);
                addResultLine(afterFormat("A visit to the interrogation cells has squeezed %d Intel about %s out of our "
                                          "new prisoner.",
                                          intel, factionShortName(step->getAgainstFactionId())),
                              "icon_prop_intel.png", kGold);
                KVEGameRecordModel* record = KVEGameRecordModel::create();
                record->setFactionId(step->getAgainstFactionId());
                record->setPlanetId(zone != nullptr ? zone->getPlanetId() : 0);
                record->setConflictId(0);
                record->setRecordCount(intel);
                record->setTurnCreated(currentTurn());
                gamedb::insertGameRecord(*db, record);
            }
            break;
        }
        case 5:
            handOver(3, "It is good to be finally rid of the prisoner we have been transporting.",
                     "icon_prop_mission_prisoner.png", kGold);
            break;
        default:
            break;
    }
    // Closing the segment removes its steps and the segment itself from the save.
    // completionAndNextStep() depends on this, because a mission is complete once it has no
    // segments left. The step and segment objects stay in memory and are still read by the later
    // methods.
    if (outcomeApplies) {
        gamedb::deleteGameMissionStep(*db, step->getMissionId(), step->getMissionSegmentId());
        gamedb::deleteGameMissionSegment(*db, segment->getId());
    } else {
        // For actions 9 and 31 the player reads what is missing: a maximum of 5 with 3 delivered
        // shows 2 cargo left. For any other action the text shows the progress itself, as 3 of 5.
        const int left = segment->getCounterMax() - segment->getCounter();
        std::string text;
        if (step->getMissionActionId() == 9) {
            text = afterFormat("We still must deliver %d cargo to this location to complete this step of our mission "
                               "assignment.",
                               left);
        } else if (step->getMissionActionId() == 31) {
            text = afterFormat("We still must deliver %d cargo to this faction holding to complete this step of our "
                               "mission assignment.",
                               left);
        } else {
            text = afterFormat("We have completed %d of %d required actions to complete this step of our mission "
                               "assignment.",
                               segment->getCounter(), segment->getCounterMax());
        }
        addResultLine(text, "icon_event_good.png", kGold);
    }
    return 0;
}

// ---- Pay ----

void KVZoneMissionRun::payStep(int& pay)
{
    CCGGameDb* db = getGameDb();
    const int segmentType = segment != nullptr ? segment->getSegmentTypeId() : 0;
    pay = moneyChange;
    // The step's payment is due when the outcome applies. Type 12 also pays for each single action
    // while the segment is still open. In any other case only moneyChange is paid, without the
    // payment factor.
    if (outcomeApplies || segmentType == 12) {
        pay = KVEGameMissionModel::scaledPayment(pay + step->getPayment(), paymentFactor);
    }
    KVMapShipSprite* figure = shipFigure();
    const int shipId = figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : -1;
    sg::SGArray* traits = gamedb::readShipCrewTraitsByAction(*db, 11, shipId);
    int counted = 0;
    std::string names;
    // At most three holders of the trait count, and only while there is something to pay. The
    // raises build on each other and drop fractions: 510 becomes 535, then 561, then 589, while
    // the result line names 15%.
    for (unsigned i = 0; traits != nullptr && i < traits->count() && counted < 3 && pay > 0; ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (trait == nullptr || trait->getTraitId() != kScrupulousTrait) {
            continue;
        }
        pay = static_cast<int>(static_cast<float>(pay) * 1.05f);
        ++counted;
        KVEGameCharacterModel* holder = figure != nullptr ? figure->getCrewMember(trait->getGameCharacterId()) : nullptr;
        names += (holder != nullptr ? holder->getDisplayName() : std::string()) + ", ";
    }
    if (counted > 0) {
        // Each holder adds a name followed by a comma and a space, and this cuts off the last
        // pair. It is only valid with at least one holder counted, since an empty text has no two
        // characters to lose.
        names.resize(names.size() - 2);
        addResultLine(afterFormat(counted == 1 ? "%s's Scrupulous Trait has increased our mission payment by %d%%."
                                               : "%s's Scrupulous Traits have increased our mission payment by %d%%.",
                                  names.c_str(), 5 * counted),
                      "icon_prop_trait.png", kGold);
    }
    KV2GameDataModel* data = getGameData();
    if (data != nullptr) {
        data->addMoney(pay);
        db->updateGameData(data);
    }
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    const std::string captainName = captain != nullptr ? captain->getDisplayName() : std::string();
    KVTurnProcessor* turns = regionMap->getTurnProcessor();
    const double xpScale = data != nullptr ? data->getXpScale() : 1.0;
    // The captain's traits exclude each other here. Relentless needs a mission that requires an
    // edict, and when it applies, Honorable is not looked at. A captain without Relentless can
    // still use Honorable on such a mission.
    if (mission != nullptr && mission->getRequiresEdict() > 0 && characterHasTrait(captain, kRelentlessTrait)) {
        const int bonus = 2;
        repChangeFor += bonus;
        const int xp = static_cast<int>(rollHalfToFull(12) * xpScale);
        if (turns != nullptr && captain != nullptr) {
            turns->giveCrewMemberExperience(captain->getId(), xp);
        }
        if (step->getPayment() == 0) {
            addResultLine(afterFormat("%s's Relentless Trait has increased our Reputation bonus by +%d and gained %d "
                                      "additional personal XP.",
                                      captainName.c_str(), bonus, xp),
                          "icon_prop_captain.png", kGold);
        } else {
            addResultLine(afterFormat("%s's Relentless Trait has increased our payment by %s, our Reputation bonus by "
                                      "+%d and gained %d additional personal XP.",
                                      captainName.c_str(), formatMoney(static_cast<int>(step->getPayment() * 0.1)),
                                      bonus, xp),
                          "icon_prop_captain.png", kGold);
            step->setPayment(static_cast<int>(step->getPayment() * 1.1));
        }
    } else if (characterHasTrait(captain, kHonorableTrait)) {
        const int bonus = rollDie(100) > 75 ? 2 : 1;
        repChangeFor += bonus;
        contactRepBonus += bonus;
        // The loss is softened only when it is -2 or worse and the two factions differ. A change
        // of -2 becomes -1, so the trait can shrink a loss but not wipe it out.
        if (step->getAgainstFactionId() != step->getForFactionId() && repChangeAgainst < -1) {
            repChangeAgainst += 1;
            addResultLine(afterFormat("%s's Honorable Trait has increased our Personal and faction Reputation bonuses "
                                      "by +%d and mitigated %d Reputation loss.",
                                      captainName.c_str(), bonus, 1),
                          "icon_prop_captain.png", kGold);
        } else {
            addResultLine(afterFormat("%s's Honorable Trait has increased our Personal and faction Reputation bonuses "
                                      "by +%d.",
                                      captainName.c_str(), bonus),
                          "icon_prop_captain.png", kGold);
        }
    }
    if (step->getPayment() > 0 && (outcomeApplies || segmentType == 12)) {
        addResultLine(afterFormat("We have been paid %s for our part.", formatMoney(pay)), "icon_prop_credits.png",
                      kGold);
    } else if (mission == nullptr || mission->getMissionType() <= 1000) {
        addResultLine("Our payment is due to us at a later time.", "", kGold);
    }
}

// ---- Influence and conflict ----

void KVZoneMissionRun::contactInfluence()
{
    CCGGameDb* db = getGameDb();
    if (step->getAgainstContactId() <= 0 || contact == nullptr) {
        return;
    }
    KVEGameContactModel* other = gamedb::readGameContact(*db, step->getAgainstContactId());
    if (other == nullptr || other->getId() == -1) {
        return;
    }
    other->computeModifiers(gamedb::readGameContactTraits(*db, other->getId()));
    KVEGameContactLinkModel* link = gamedb::readGameContactLink(*db, contact->getId(), other->getId());
    // A link score above 0 means that the two contacts are on good terms, so helping one
    // strengthens both the link and the other. A missing link, or a score of 0 or less, is treated
    // as enmity, and the score drops by one more if the link exists.
    if (link != nullptr && link->getLinkScore() > 0) {
        link->setLinkScore(link->getLinkScore() + 1);
        gamedb::updateGameContactLink(*db, link);
        const int inf = other->addInfluence(influenceChange);
        gamedb::updateGameContact(*db, other);
        addResultLine(afterFormat("Our actions have strengthened the bond between %s and %s. %s has gained +%d "
                                  "Influence and now commands %d Influence.",
                                  contact->getFullName().c_str(), other->getFullName().c_str(),
                                  other->getFullName().c_str(), inf, other->getInfluenceScore()),
                      "icon_prop_influence.png", kBlue);
    } else {
        if (link != nullptr && link->getId() != -1) {
            link->setLinkScore(link->getLinkScore() - 1);
            gamedb::updateGameContactLink(*db, link);
        }
        if (other->hasTrait42()) {
            addResultLine(afterFormat("%s is protected by the respect of %s peers, causing her Influence loss to be "
                                      "greatly blunted.",
                                      other->getFullName().c_str(), other->isMalePortrait() ? "his" : "her"),
                          "icon_prop_influence.png", kBlue);
        }
        const int inf = other->addInfluence(-influenceChange);
        // The contact's regard falls by at least 2. A repChangeAgainst of -5 costs 5, while -1, or
        // even a positive value, costs 2.
        other->addContactRep(std::min(-2, repChangeAgainst));
        gamedb::updateGameContact(*db, other);
        addResultLine(afterFormat("Our actions have harmed %s and only deepened the mutual enmity the %s has with %s. "
                                  "%s has lost %d Influence but still commands %d Influence.",
                                  other->getDisplayName().c_str(), other->getTitle().c_str(),
                                  contact->getFullName().c_str(), other->getFullName().c_str(), std::abs(inf),
                                  other->getInfluenceScore()),
                      "icon_prop_influence_bad.png", kBlue);
    }
    influenceChange = 1;
}

// Adds this step's impact to the conflict the mission belongs to, for the side of the mission's
// contact. It also changes influenceChange and both reputation changes, which missionTalents() and
// reputation() read later. If the conflict is gone from the save, the player is told so and
// nothing else changes.
void KVZoneMissionRun::conflictScore()
{
    CCGGameDb* db = getGameDb();
    if (mission == nullptr || mission->getGameConflictId() <= 0) {
        return;
    }
    KVEGameConflictModel* conflict = gamedb::readGameConflict(*db, mission->getGameConflictId());
    if (conflict == nullptr || conflict->getId() == -1) {
        addResultLine("This mission was related to a Conflict, but it has ended.", "", kGold);
        return;
    }
    const float factor = contact != nullptr ? contact->getTraitFactor6() : 1.0f;
    int impact = static_cast<int>(static_cast<float>(rollDie(8) + 2) * factor);
    KVMapShipSprite* figure = shipFigure();
    const int shipId = figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : -1;
    const int ownFaction = contact != nullptr ? contact->getFactionId() : 0;
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*db, currentTurn(), 88, shipId);
    if (talent != nullptr && talent->getId() != -1 && talent->getResultType() == 1) {
        KVECharacterRankModel* rank = rankForFaction(ownFaction);
        // The bonus is 10% plus the rank with the contact's faction, and at least one point. At
        // rank 4 that is 14%: an impact of 5 gives 70 / 100, which integer division makes 0, so 1
        // is added.
        const int pct = (rank != nullptr ? rank->getRank() : 0) + 10;
        impact += std::max(1, pct * impact / 100);
        KVEGameCharacterModel* holder = figure != nullptr ? figure->getCrewMember(talent->getGameCharacterId()) : nullptr;
        addResultLine(afterFormat("%s's %s Talent has increased our impact to the Conflict Score by %d%%.",
                                  holder != nullptr ? holder->getDisplayName().c_str() : "", talent->getTalentName().c_str(),
                                  pct),
                      talent->getButtonImageName(), kGold);
        gamedb::updateGameTalentUsedTurn(*db, currentTurn(), talent->getGameTalentId());
    }
    influenceChange += rollDie(3);
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    if (characterHasTrait(captain, kWarhawkTrait)) {
        KV2GameDataModel* data = getGameData();
        const int xp = static_cast<int>(rollHalfToFull(12) * (data != nullptr ? data->getXpScale() : 1.0));
        if (KVTurnProcessor* turns = regionMap->getTurnProcessor()) {
            turns->giveCrewMemberExperience(captain->getId(), xp);
        }
        const int bonus = rollDie(2) + 2;
        impact += bonus;
        addResultLine(afterFormat("%s's Warhawk Trait has increased our impact to the Conflict Score by +%d and earned "
                                  "%d personal XP.",
                                  captain->getDisplayName().c_str(), bonus, xp),
                      "icon_prop_captain.png", kGold);
    }
    conflict->addScore(ownFaction, impact);
    gamedb::updateGameConflict(*db, conflict);
    const int type = conflict->getConflictType();
    const int other = conflict->getOtherFaction(ownFaction);
    // In these two conflict types the other faction is a partner, so the gain is shared and any
    // change computed before for the other side is overwritten. repChangeAgainst has to be set
    // first, while repChangeFor still has its full value: a gain of 9 becomes 4 for each side. In
    // the other types the opponent's regard falls further.
    if (type == 5 || type == 6) {
        allianceStrengthened = true;
        repChangeAgainst = repChangeFor / 2;
        repChangeFor = repChangeFor / 2;
        addResultLine(afterFormat("Our actions have strengthened the %s between %s and %s by +%d Conflict Score.",
                                  conflictName(type), factionName(ownFaction), factionName(other), impact),
                      conflictIcon(type), kBlue);
    } else {
        repChangeAgainst -= rollHalfToFull(6);
        addResultLine(afterFormat("We have struck a blow against %s, and our actions have added +%d to the Conflict "
                                  "Score for %s in the ongoing %s.",
                                  factionName(other), impact, factionName(ownFaction), conflictName(type)),
                      conflictIcon(type), kBlue);
    }
}

// ---- Talents ----

void KVZoneMissionRun::missionTalents(int pay)
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* figure = shipFigure();
    if (figure == nullptr || figure->getShip() == nullptr) {
        return;
    }
    const int shipId = figure->getShip()->getId();
    const int turn = currentTurn();
    const int forFaction = step->getForFactionId();
    const int againstFaction = step->getAgainstFactionId();
    // A step is opposed when it works against a real faction that is neither xeno nor the faction
    // it works for. The talents read for action 93 and the craft bonus below both depend on it.
    const bool opposed = againstFaction != 0 && !isXenoFaction(againstFaction) && againstFaction != forFaction;
    std::vector<KVETalentModel*> candidates;
    auto take = [&candidates](sg::SGArray* list) {
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            if (auto* t = dynamic_cast<KVETalentModel*>(list->objectAtIndex(i))) {
                candidates.push_back(t);
            }
        }
    };
    // Talents of action 93 are taken only with an edict from the faction and an opposed step. They
    // go into the list first, so they get the first chance at the single reduction of a loss.
    KVECharacterRankModel* forRank = rankForFaction(forFaction);
    if (forRank != nullptr && forRank->getEdict() > 0 && opposed) {
        take(gamedb::readShipTalentsRandomByAction(*db, turn, 93, shipId));
    }
    take(gamedb::readShipTalentsRandomByAction(*db, turn, 11, shipId));
    const int zoneType = zone != nullptr ? zone->getZoneType() : 0;
    const int segmentType = segment != nullptr ? segment->getSegmentTypeId() : 0;
    // These flags limit the talents to one bonus and one reduced loss per step. The exception is a
    // craft talent of result type 8, which needs bonusUsed to be unset but leaves it so, letting a
    // later talent still give its bonus.
    bool bonusUsed = false;
    bool lossUsed = false;
    for (KVETalentModel* talent : candidates) {
        KVEGameCharacterModel* holder = figure->getCrewMember(talent->getGameCharacterId());
        if (holder == nullptr) {
            continue;
        }
        const int skill = holder->getSkillForTalent(talent);
        const std::string who = holder->getDisplayName();
        const std::string name = talent->getTalentName();
        std::string logText;
        std::string line;
        const bool craft = talent->getReqCraftType() != 0;
        const bool pilots =
            craft && gamedb::readGameSmallCraftTypeByPilot(*db, shipId, holder->getId()) == talent->getReqCraftType();
        // A reputation bonus needs a gain to build on. A step that brings no reputation, or that
        // has no forFaction, can't be turned into one by a talent.
        const bool repGain = !bonusUsed && repChangeFor > 0 && forFaction != 0;
        switch (talent->getResultType()) {
            case 1:
            case 8: {
                if (!repGain) {
                    break;
                }
                // A talent tied to a craft counts only if its holder pilots that type of craft on
                // this ship, the step is opposed and the zone is not of type 9.
                if (talent->getResultType() == 8 && craft && !(pilots && opposed && zoneType != 9)) {
                    break;
                }
                const float base = talent->getResultType() == 1 ? static_cast<float>(holder->getAttribute(6))
                                                                : static_cast<float>(skill + (craft ? 20 : 10));
                // The base is a percentage of the gain, with a minimum of 2. For result type 8
                // with a skill of 30 and a gain of 8, a craft talent gives 50% and adds 4; without
                // a craft it is 40%, and 3.2 is cut to 3.
                const int extra = std::max(2, static_cast<int>(base / 100.0f * static_cast<float>(repChangeFor)));
                repChangeFor += extra;
                logText = afterFormat("Extra +%d Rep gain for mission", extra);
                line = afterFormat("%s's %s Talent increased our Reputation gain by %d.", who.c_str(), name.c_str(),
                                   extra);
                if (talent->getResultType() == 8 && craft) {
                    if (coinFlip()) {
                        repChangeAgainst -= 1;
                        line = afterFormat("%s's %s Talent increased our Reputation gain by %d but cost an additional "
                                           "-1 Rep with %s.",
                                           who.c_str(), name.c_str(), extra, factionShortName(againstFaction));
                    }
                } else {
                    bonusUsed = true;
                }
                break;
            }
            case 9: {
                if (!(!bonusUsed && repChangeFor > 0)) {
                    break;
                }
                const int extra = std::max(
                    2, static_cast<int>(static_cast<float>(holder->getAttribute(5)) / 100.0f * repChangeFor));
                // This bonus goes to the contact alone. It is added to contactRepBonus, which
                // reputation() adds to the contact's share after scaling, so the faction's rank
                // does not see it.
                contactRepBonus += extra;
                bonusUsed = true;
                const std::string contactName = contact != nullptr ? contact->getDisplayName() : std::string();
                logText = afterFormat("Gained extra %d Rep with %s", extra, contactName.c_str());
                line = afterFormat("%s's %s Talent increased our Reputation gain with %s by %d.", who.c_str(),
                                   name.c_str(), contactName.c_str(), extra);
                break;
            }
            case 18:
            case 19:
            case 31: {
                if (bonusUsed || pay <= 0 || zoneType == 9) {
                    break;
                }
                const int type = talent->getResultType();
                // The money talents depend on the segment's type: 18 works only for 6 and 7, while
                // 19 and 31 work for 4 through 7. Type 31 also needs the holder to be the pilot of
                // the required craft.
                if (type == 18 && segmentType != 6 && segmentType != 7) {
                    break;
                }
                if ((type == 19 || type == 31) && (segmentType < 4 || segmentType > 7)) {
                    break;
                }
                if (type == 31 && !pilots) {
                    break;
                }
                // The roll is a percentage of what payStep() paid: a roll of 30 on a pay of 1000
                // adds 300. Since that pay is already booked, only the extra is added here.
                const int bonus = static_cast<int>(static_cast<float>(rollHalfToFull(skill + 20)) * pay / 100.0f);
                if (KV2GameDataModel* data = getGameData()) {
                    data->addMoney(bonus);
                    db->updateGameData(data);
                }
                bonusUsed = true;
                logText = afterFormat("Extra %s for mission", formatMoney(bonus));
                line = afterFormat("%s's %s Talent increased our payment by %s.", who.c_str(), name.c_str(),
                                   formatMoney(bonus));
                break;
            }
            case 0: {
                // There must be a loss to reduce, against a reported faction other than the one
                // the step works for, and no crew fight. After an alliance conflict
                // repChangeAgainst can be positive, and then this talent has nothing to do.
                if (lossUsed || forFaction == againstFaction || repChangeAgainst >= 0 || crewCombatStarted ||
                    againstFaction == 0 || isXenoFaction(againstFaction)) {
                    break;
                }
                const std::string key = talent->getSkillType();
                // Outside action 93, the talent's skill must match the approach used in this step:
                // stealth, negotiation or intimidation.
                const bool keyed = talent->getActionType() == 93 || (key == "SKILLS_STEALTH" && usedStealth) ||
                                   (key == "SKILLS_NEGOTIATE" && usedNegotiate) ||
                                   (key == "SKILLS_INTIMIDATE" && usedIntimidate);
                if (!keyed) {
                    break;
                }
                lossUsed = true;
                const int cut = rollDie(skill);
                int reported = cut;
                // A loss is reduced but kept at 1 or more. With a loss of 6, a cut of 4 leaves -2.
                // A cut of 7 would go past zero, so the loss becomes -1 and the line reports 5,
                // the part that was really taken off.
                if (cut < std::abs(repChangeAgainst)) {
                    repChangeAgainst += cut;
                } else {
                    reported = std::abs(repChangeAgainst) - 1;
                    repChangeAgainst = -1;
                }
                logText = afterFormat("Reduced our Reputation loss to %d", std::abs(repChangeAgainst));
                line = afterFormat("%s's %s Talent reduced our Reputation loss by %d.", who.c_str(), name.c_str(),
                                   reported);
                break;
            }
            default:
                break;
        }
        // An empty line means that the talent did not apply. It is then not marked as used for
        // this turn and gets no log entry, so the player can still benefit from it elsewhere.
        if (line.empty()) {
            continue;
        }
        gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
        CCGDataDb* data = getDataDb();
        KVEShipsLogModel* entry = KVEShipsLogModel::createTalentEntry(
            turn, talent, data != nullptr ? data->readJobConfigName(talent->getJobType(), false) : std::string(),
            logText);
        if (entry != nullptr) {
            regionMap->addLogEntry(entry, true);
        }
        addResultLine(line, talent->getButtonImageName(), kItalic);
    }
}

// ---- Completion ----

void KVZoneMissionRun::completionAndNextStep()
{
    CCGGameDb* db = getGameDb();
    const int missionId = step->getMissionId();
    // segmentProgress() has already deleted the finished segment, so a count of 0 means that this
    // was the last one. While required actions are missing, outcomeApplies is false and the
    // mission stays open whatever the count.
    if (outcomeApplies && gamedb::countGameMissionSegment(*db, missionId) == 0) {
        missionComplete = true;
        campaignScores();
        gamedb::deleteGameMission(*db, missionId);
        addResultLine("We have completed our mission!", "icon_prop_checkmark.png", kGold);
        raiseScore(8);
        rewardedCrewCount += 10;
        if (KVTurnProcessor* turns = regionMap->getTurnProcessor()) {
            turns->gainCrewExperience(rollHalfToFull(24), 10);
        }
        return;
    }
    missionComplete = false;
    if (!outcomeApplies) {
        nextStepId = -1;
        return;
    }
    // The next segment is found by its id, the current one plus 1. The segments of a mission
    // therefore need consecutive ids in playing order, as segmentProgress() also assumes when it
    // looks back at the id minus 1.
    sg::SGArray* next = gamedb::readGameMissionStepSegment(*db, missionId, step->getMissionSegmentId() + 1);
    KVEGameMissionSegmentModel* nextSegment = gamedb::readGameMissionSegment(*db, step->getMissionSegmentId() + 1);
    const int type = nextSegment != nullptr && nextSegment->getId() != -1 ? nextSegment->getSegmentTypeId() : 0;
    const char* phrase = "do the next step (WARNING, not described)";
    switch (type) {
        case 1: phrase = "move on to our next step."; break;
        case 2: phrase = "retrieve a package."; break;
        case 3: phrase = "deliver a package."; break;
        case 4: phrase = "pick up a prisoner."; break;
        case 5: phrase = "drop off a prisoner."; break;
        case 6: phrase = "pick up a passenger."; break;
        case 7: phrase = "drop off our passenger."; break;
        case 8: case 9: case 10: case 11: case 12: case 13: phrase = "move on to our next step."; break;
        default: break;
    }
    // Every step of the next segment is marked as known and saved, but the result line is added
    // only once, for the first. nextStepId ends up with the last step of the list, and that is the
    // one the panel offers.
    for (unsigned i = 0; next != nullptr && i < next->count(); ++i) {
        auto* s = dynamic_cast<KVEGameMissionStepModel*>(next->objectAtIndex(i));
        if (s == nullptr) {
            continue;
        }
        nextStepId = s->getId();
        if (i == 0) {
            addResultLine(afterFormat("Our mission is not yet complete, now we must %s", phrase),
                          "icon_prop_missions.png", kItalic);
        }
        s->setCharacterKnows(2);
        gamedb::updateGameMissionStep(*db, s);
    }
}

// ---- Reputation ----

void KVZoneMissionRun::reputation(int variant)
{
    CCGGameDb* db = getGameDb();
    const int forFaction = step->getForFactionId();
    const int againstFaction = step->getAgainstFactionId();
    auto apply = [&](int faction, int change) {
        KVECharacterRankModel* rank = rankForFaction(faction);
        if (rank == nullptr) {
            return;
        }
        rank->addRep(change);
        gamedb::updateCharacterRank(*db, rank);
    };
    if (variant == kAfterFight) {
        // After a fight the change is applied whatever its sign, but only a loss is told to the
        // player. A gain changes the rank without a line.
        apply(forFaction, repChangeFor);
        if (repChangeFor < 0 && reportedFaction(forFaction)) {
            addResultLine(afterFormat("We lost %d Rep with %s.", -repChangeFor, factionName(forFaction)),
                          "icon_prop_rep_bad.png", kRed);
        }
    } else if (variant == kAfterSuccess) {
        apply(forFaction, repChangeFor);
        if (reportedFaction(forFaction) && repChangeFor > 0) {
            addResultLine(afterFormat("We gained +%d Rep with %s.", repChangeFor, factionName(forFaction)),
                          "icon_prop_rep.png", kItalic);
        } else if (reportedFaction(forFaction) && repChangeFor < 0) {
            addResultLine(afterFormat("We lost %d Rep with %s.", -repChangeFor, factionName(forFaction)),
                          "icon_prop_rep_bad.png", kRed);
        }
        KVEGameContactModel* own = gamedb::readGameContact(*db, step->getForContactId());
        if (own != nullptr && own->getId() != -1) {
            // The step's own contact gets a quarter more than the faction, plus the bonus from
            // traits and talents, with fractions cut: a change of 4 with a bonus of 2 gives 7, and
            // a change of 3 without a bonus gives 3.
            const int delta = static_cast<int>(static_cast<float>(repChangeFor) * 1.25f +
                                               static_cast<float>(contactRepBonus));
            own->addContactRep(delta);
            // Influence grows only together with a reputation gain. A result of 0 from
            // addInfluence() leads to the text about influence that is too high, and a delta of 0
            // saves the contact without any line.
            const int inf = repChangeFor > 0 ? own->addInfluence(influenceChange) : 0;
            gamedb::updateGameContact(*db, own);
            if (delta > 0 && inf > 0) {
                addResultLine(afterFormat("We gained +%d Rep with %s, who has gained +%d Influence through our actions "
                                          "and now commands %d Influence.",
                                          delta, own->getDisplayName().c_str(), inf, own->getInfluenceScore()),
                              "icon_prop_influence.png", kItalic);
            } else if (delta > 0) {
                addResultLine(afterFormat("We gained +%d Rep with %s, whose Influence is too high to be changed by "
                                          "this action.",
                                          delta, own->getDisplayName().c_str()),
                              "icon_prop_influence.png", kItalic);
            } else if (delta < 0) {
                addResultLine(afterFormat("We lost %d Rep with %s.", -delta, own->getDisplayName().c_str()),
                              "icon_prop_rep_bad.png", kRed);
            }
        }
    }

    // After a fight the opposing side is left alone if the step works for no faction or if the
    // opponent is faction 0 or xeno. The other variants go on and check this only before the final
    // line.
    if (variant == kAfterFight && (forFaction == 0 || !reportedFaction(againstFaction))) {
        return;
    }
    // When both sides are the same faction, its change has already been handled through
    // repChangeFor. Setting the other one to 0 keeps the rank from changing twice and ends the
    // method below without a line.
    if (againstFaction == forFaction) {
        repChangeAgainst = 0;
    } else {
        apply(againstFaction, repChangeAgainst);
    }
    std::string ending;
    // The local contacts of the opposing faction react to a failure with either sign, but to a
    // success only when it cost reputation. Fights don't reach them.
    if (variant != kAfterFight && repChangeAgainst != 0 && (variant == kAfterFailure || repChangeAgainst < 0)) {
        int touched = 0;
        sg::SGArray* locals = gamedb::readGameContactsByZone(*db, zone != nullptr ? zone->getId() : -1);
        for (unsigned i = 0; locals != nullptr && i < locals->count(); ++i) {
            auto* c = dynamic_cast<KVEGameContactModel*>(locals->objectAtIndex(i));
            if (c != nullptr && c->getFactionId() == againstFaction) {
                c->addContactRep(repChangeAgainst);
                gamedb::updateGameContact(*db, c);
                ++touched;
            }
        }
        // After a failure the remark about the locals is appended to the final reputation line.
        // After a success it becomes a line of its own, so ending stays empty there.
        if (touched > 0 && variant == kAfterFailure) {
            ending = "Some local Faction operatives have taken disapproving notice of our activities.";
        } else if (touched > 0) {
            addResultLine(afterFormat("Some local %s Contacts and power players have taken disapproving notice of our "
                                      "activities.",
                                      factionName(againstFaction)),
                          "icon_prop_rep_bad.png", kRed);
        }
    }
    if (repChangeAgainst == 0) {
        return;
    }
    if (variant == kAfterFight) {
        addResultLine(afterFormat(repChangeAgainst > 0 ? "We gained %d Rep with %s." : "We lost %d Rep with %s.",
                                  std::abs(repChangeAgainst), factionName(againstFaction)),
                      repChangeAgainst > 0 ? "icon_prop_rep.png" : "icon_prop_rep_bad.png",
                      repChangeAgainst > 0 ? kItalic : kRed);
        return;
    }
    // The change has been applied by now; this only keeps faction 0 and the xeno factions from
    // being named in the final line.
    if (!reportedFaction(againstFaction)) {
        return;
    }
    addResultLine(afterFormat(repChangeAgainst > 0 ? "We gained %d Rep with %s. %s" : "We lost %d Rep with %s. %s",
                              std::abs(repChangeAgainst), factionName(againstFaction), ending.c_str()),
                  repChangeAgainst > 0 ? "icon_prop_rep.png" : "icon_prop_rep_bad.png",
                  repChangeAgainst > 0 ? kItalic : kRed);
}
