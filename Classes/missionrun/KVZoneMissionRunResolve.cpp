// The resolution of a chosen option: its working state, the skill save, the
// fights a step queues, the result lines and the result panel.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "actions/SGActionInterval.h"
#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGMoveBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "combat/KVEnemyGeneration.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "missionrun/KVZoneMissionRun.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEBlockCrewCombatModel.h"
#include "models/story/KVEBlockShipCombatModel.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVButtonCaption.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHover.h"

namespace {

// The static sits inside the function, so it is built on first use and no other file's start-up
// order matters. It starts out empty, and runOutcome tests for that before calling it.
std::function<void()>& missionRunResolutionFault()
{
    static std::function<void()> fault;
    return fault;
}

// A separate declaration carries the format attribute, which has the compiler check each call's
// arguments against the format text, as printf calls are checked.
std::string resolveFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string resolveFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// The draws of the working state, each one step of the game's generator.
int drawBelow(int n) { return nextRandomValue() % n; }
// The remainder of 3 gives 0, 1 or 2, so adding 3 gives 3, 4 or 5.
int randomThreeToFive() { return drawBelow(3) + 3; }
int randomTwoToFour() { return drawBelow(3) + 2; }
// The same three-way draw with the sign turned: 0 gives -4, 1 gives -5 and 2 gives -6.
int randomMinusFourToMinusSix() { return -((drawBelow(3) + 1) + 3); }
int randomFiveToNine() { return drawBelow(5) + 5; }

// Names the talent action that may rescue a failed save with this skill. A result of 0 means there
// is none, and rollSkillSave then skips the talent lookup.
int talentActionOfSkill(int skillId)
{
    switch (skillId) {
        case 5: return 5;
        case 6: return 25;
        case 11: return 3;
        case 13: return 8;
        case 14: return 7;
        case 15: return 24;
        case 16: return 9;
        case 17: return 26;
        default: return 0;
    }
}

}  // namespace

// Passing an empty function takes the hook away again, because runOutcome calls it only when it
// holds something.
void KVZoneMissionRun::setResolutionFault(std::function<void()> fault) { missionRunResolutionFault() = std::move(fault); }

// ---- Frame ----

void KVZoneMissionRun::resetWorkingState()
{
    // onContinue and onPlotCourse ignore presses while this is false. It turns true at the end of
    // showResultPanel, once the buttons belong to the new result.
    resultShown = false;
    optionResolved = true;
    resultBlockDue = 0;
    resultBlockRun = false;
    keptResult = 0;
    usedNegotiate = usedIntimidate = usedStealth = false;
    segmentCounterSet = popSceneNow = blockCombatStarted = false;
    // Fresh arrays rather than emptied ones. addResultLine fills labels, icons and lines in step,
    // so all three must start empty together.
    setResultLabels(sg::SGArray::create());
    setResultIcons(sg::SGArray::create());
    lines.clear();
    // The draws from here to stepTurns take values from the shared generator in this order. Moving
    // one changes what the others receive for the same generator state.
    influenceChange = randomThreeToFive();
    repChangeFor = randomTwoToFour();
    // A friendly locale costs no standing and also makes no draw. stepTurns below then takes the
    // third value of the sequence instead of the fourth.
    repChangeAgainst = friendlyLocale ? 0 : randomMinusFourToMinusSix();
    contactRepBonus = 0;
    stepFailed = false;
    // The defaults are a step that succeeds and whose outcome counts. The outcome methods change
    // these fields where their case differs, so this must run before them.
    outcomeApplies = true;
    stepTurns = randomFiveToNine();
    moneyChange = 0;
    crewCombatStarted = false;
    combatAlreadyQueued = false;
    combatCrewKind = 0;
    combatEnemyFaction = 0;
    allianceStrengthened = false;
    saveRolled = saveSucceeded = false;
    saveSkillId = saveStandardDice = saveSkillValue = 0;
    std::fill(std::begin(saveDice), std::end(saveDice), 0);
    rewardedCrewCount = 0;
    combatLeaderName.clear();
    // Read afresh for each resolution, so the outcome works on the stored item and not on one held
    // from an earlier option. Without a mission the lookup uses id -1.
    retainMember(missionItem, gamedb::readGameMissionItem(*getGameDb(), mission != nullptr ? mission->getId() : -1));
}

// Runs a chosen option in three stages: the outcome under a savepoint, then the result panel, then
// the commit. An exception from a stage skips those after it and lands in the catch below.
void KVZoneMissionRun::resolveOption(int actionId)
{
    CCGGameDb* db = getGameDb();
    // Held until the end: an outcome may pop this screen's scene.
    retain();
    try {
        // While this is set, commitSave merely notes the request. A real commit inside the
        // savepoint would end the transaction that the savepoint needs for undoing the step.
        resolving = true;
        commitDue = false;
        panelDue = false;
        gamedb::runUnderSavepoint(*db->getDb(), "mission_step", [&]() {
            resetWorkingState();
            runOutcome(actionId);
        });
        resolving = false;
        // The result is laid once the resolution stands, then the whole of
        // it is made permanent.
        if (panelDue) {
            // Cleared before the call, so the request is used up even if building the panel
            // throws.
            panelDue = false;
            showResultPanel();
        }
        // Coming after the panel means an exception while laying it out leaves the save
        // uncommitted.
        if (commitDue) {
            commitDue = false;
            regionMap->commitSaveTransaction();
        }
    } catch (const std::exception& error) {
        // All three flags are put back, so that a later commitSave acts at once again and no stale
        // request for a panel or commit reaches the next resolution.
        resolving = false;
        commitDue = false;
        panelDue = false;
        sg::SGLog("The mission step %d could not be resolved and was undone: %s", step->getId(), error.what());
        tellRefusal("That could not be done.", error);
        // The screen stays open after a refusal, so input must come back or the player could
        // neither choose again nor leave.
        setInputEnabled(true);
    }
    release();
}

// Sends the action to the method that handles it. A case that ends in break goes on to the
// aftermath; one that returns has already left the screen or queued a fight, and skips it.
void KVZoneMissionRun::runOutcome(int actionId)
{
    switch (actionId) {
        case kTryAgainLater: {
            CCGGameDb* db = getGameDb();
            // The segment just before this one is found by id minus one. That neighbour may belong
            // to another mission or be missing, hence the checks on id, type 9 and mission before
            // its steps are touched.
            KVEGameMissionSegmentModel* previous = gamedb::readGameMissionSegment(*db, step->getMissionSegmentId() - 1);
            if (previous != nullptr && previous->getId() != -1 && previous->getSegmentTypeId() == 9 &&
                previous->getMissionId() == step->getMissionId()) {
                sg::SGArray* steps =
                    gamedb::readGameMissionStepSegment(*db, previous->getMissionId(), previous->getId());
                for (unsigned i = 0; steps != nullptr && i < steps->count(); ++i) {
                    auto* s = dynamic_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(i));
                    // The two arrays are read in pairs: 18 becomes 17, 19 becomes 10, 20 becomes
                    // 12, 21 becomes 11 and 23 becomes 22. No new value is also an old one, so
                    // running this again leaves changed steps alone.
                    const int from[] = {18, 19, 20, 21, 23};
                    const int to[] = {17, 10, 12, 11, 22};
                    for (int k = 0; s != nullptr && k < 5; ++k) {
                        if (s->getMissionActionId() == from[k]) {
                            s->setMissionActionId(to[k]);
                            gamedb::updateGameMissionStep(*db, s);
                            break;
                        }
                    }
                }
                // Under resolveOption this is a deferred request, carried out after the savepoint
                // has closed even though the screen is popped just below.
                commitSave();
            }
            leaveScreen();
            return;
        }
        case 2026:
        case 2030:
        case 2032:
        case 2033:
        case 2034:
        case 2035:
        case 2036:
        case 2037:
        case 2038:
        case 2039: runBunkerOutcome(actionId); break;
        case 2215:
        case 2216:
        case 2217:
        case 2218:
        case 3105:
        case 3213:
        case 3214:
        case 4053: runFestivalOutcome(actionId); break;
        case 720:
        case 721:
        case 722:
        case 723:
        case 724:
        case 725: runTrailOutcome(actionId); break;
        // The trail searches of a step: each the skill test its row shows.
        case 726: runTrailSearch(12, 6); break;
        case 727: runTrailSearch(14, 5); break;
        case 728: runTrailSearch(15, 4); break;
        case 729: runTrailSearch(11, 4); break;
        case 703:
        case 704:
        case 705: deliverIntel(actionId); break;
        case 500:
        case 501:
        case 503:
            // False means a fight took over and the screen is gone. Breaking out instead would run
            // the aftermath for a step whose fight is still to come.
            if (!runConfrontationOutcome(actionId)) {
                // The fight is queued and the screen has gone: nothing follows.
                return;
            }
            break;
        default: {
            // Passed on to the quest and combat methods, which can set it to say that a fight is
            // under way although the screen stays. The remaining handlers are then skipped, but
            // the aftermath still runs.
            bool combat = false;
            if (!runQuestOutcome(actionId, combat)) {
                // The quest's fights are queued and the screen has gone.
                return;
            }
            if (!combat && !runCombatOutcome(actionId, combat)) {
                // The fight is queued and the screen has gone: nothing follows.
                return;
            }
            // The handlers are tried from left to right, and the first to return true claims the
            // action and stops the chain. Their order therefore decides who gets an action that
            // two of them would accept.
            if (!combat && !runMeetingOutcome(actionId) && !runCheckpointOutcome(actionId) &&
                !runNegotiationOutcome(actionId) && !runHandOverOutcome(actionId)) {
                // Ways without an outcome of their own resolve with the defaults.
                runGoodsOutcome(actionId);
            }
            break;
        }
    }
    // Placed after the outcome's writes and before the aftermath, still inside the savepoint, so
    // an exception thrown by the hook takes the same undo path as a real failure.
    if (missionRunResolutionFault()) {
        missionRunResolutionFault()();
    }
    runAftermath();
}

void KVZoneMissionRun::runTrailSearch(int skillId, int attributeId)
{
    // Records which approach was used, judged by the skill id. Of the four trail cases in
    // runOutcome, 728 passes 15 and sets the first flag; 12, 14 and 11 set none.
    usedNegotiate = skillId == 15;
    usedIntimidate = skillId == 16;
    usedStealth = skillId == 6;
    // With no added difficulty the opposition's standard dice come from the threat alone, less the
    // reduction in a friendly locale.
    if (!rollSkillSave(skillId, attributeId, 0, 0)) {
        stepFailed = true;
    }
}

void KVZoneMissionRun::commitSave()
{
    // Callers need not know whether a resolution is running: inside one the request waits for
    // resolveOption, outside one the save is committed at once.
    if (resolving) {
        commitDue = true;
    } else {
        regionMap->commitSaveTransaction();
    }
}

void KVZoneMissionRun::leaveScreen()
{
    playSoundEffect(1, false);
    // Input goes off first, so a second press during the fade cannot pop another scene.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
}

// ---- Skill save ----

bool KVZoneMissionRun::rollSkillSave(int skillId, int attributeId, int difficulty, int bonus)
{
    KV2GameDataModel* data = getGameData();
    // Without game data the save is still rolled, against a threat of 1 and a difficulty level of
    // 0.
    const int threat = data != nullptr ? KVBaseGameActivity::hostilityFor(data->getTurn(), data->getHostileIndex()) : 1;
    const int difficultyLevel = data != nullptr ? data->getDifficult() : 0;
    KVMapShipSprite* figure = shipFigure();
    // A skillId of -1 marks an Influence test, where the bonus itself supplies our strong dice.
    // For a real skill it is replaced by the crew's value below.
    int skillValue = bonus;
    int strongBonus = 0;
    if (skillId != -1) {
        skillValue = 0;
        if (figure != nullptr) {
            skillValue = (figure->getCrewJobSkills() != nullptr ? figure->getCrewJobSkills()->getSkill(skillId) : 0) +
                         (figure->getBonusJobSkills() != nullptr ? figure->getBonusJobSkills()->getSkill(skillId) : 0);
        }
        // The bonus is kept apart from the skill value so that saveSkillValue records the skill
        // alone, while the throw uses both: skill 4 with bonus 2 records 4 and throws 6 strong
        // dice.
        strongBonus = bonus;
    }
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    const int attribute = captain != nullptr ? captain->getAttribute(attributeId) : 0;
    // With difficulty 2, threat 6 and difficulty level 1, the opposition gets 2 + 6 = 8 standard
    // dice and 6 / 2 + 1 = 4 strong dice.
    int theirStandard = difficulty + threat;
    // Whole-number division drops the odd point, so an attribute of 7 gives 3 dice. Without a
    // captain it gives none.
    const int ourStandard = attribute / 2;
    int theirStrong = threat / 2 + difficultyLevel;
    if (friendlyLocale) {
        addResultLine("[Skill Save: the friendly locale has reduced difficulty of Save]", "", kNarrationFont);
        // Both cuts round down: 8 standard dice become 6.4 and then 6, and 4 strong dice become 2.
        // This must come before the line that tells the player the dice.
        theirStandard = static_cast<int>(static_cast<float>(theirStandard) * 0.8f);
        theirStrong = theirStrong / 2;
    }
    const int ourStrong = strongBonus + skillValue;
    if (skillId != -1) {
        addResultLine(resolveFormat("[Skill Save] Rolled our Skill (%d Strong Dice) and 1/2 our Attribute (%d Standard "
                                    "Dice) versus opposition's %d Strong and %d Standard Dice.",
                                    ourStrong, ourStandard, theirStrong, theirStandard),
                      "", kNarrationFont);
    } else {
        addResultLine(resolveFormat("[Skill Save] Rolled %s' Influence (%d Strong Dice) and 1/2 our Attribute (%d "
                                    "Standard Dice) versus opposition's %d Strong and %d Standard Dice.",
                                    findBestKnownZoneContact()->getFullName().c_str(), ourStrong, ourStandard,
                                    theirStrong, theirStandard),
                      "", kNarrationFont);
    }
    saveRolled = true;
    saveSkillId = skillId;
    saveStandardDice = ourStandard;
    saveSkillValue = skillValue;
    // The record lists strong before standard for each side, ours first. The throws below go the
    // other way round, standard before strong.
    saveDice[0] = ourStrong;
    saveDice[1] = ourStandard;
    saveDice[2] = theirStrong;
    saveDice[3] = theirStandard;
    // One statement per throw: the order of the dice is part of the rule.
    const int ourStandardHits = countStandardDiceSuccesses(ourStandard);
    // C++ does not fix which of two calls in one sum runs first. Storing the standard hits
    // beforehand settles which dice take the earlier random values.
    const int ours = ourStandardHits + countStrongDiceSuccesses(ourStrong);
    const int theirStandardHits = countStandardDiceSuccesses(theirStandard);
    const int theirs = theirStandardHits + countStrongDiceSuccesses(theirStrong);
    // A tie goes to us: 3 hits against 3 pass, and so do 0 against 0.
    saveSucceeded = theirs <= ours;
    if (saveSucceeded) {
        // Set here for a save won on the dice; the talent rescue further down does not set it.
        // resetWorkingState does not clear it, so it outlasts this option.
        anySavePassed = true;
        if (skillId != -1) {
            addResultLine(resolveFormat("We successfully passed a %s + %s test.", skillName(skillId),
                                        attributeName(attributeId)),
                          "icon_prop_checkmark.png", kGainFont);
        } else {
            addResultLine(resolveFormat("We successfully passed an Influence + %s test.", attributeName(attributeId)),
                          "icon_prop_influence.png", kGainFont);
        }
        return true;
    }
    // A failed roll gets a second chance through a talent aboard the ship. Influence tests, and
    // skills that map to 0, go straight to the failure line.
    const int talentAction = skillId != -1 ? talentActionOfSkill(skillId) : 0;
    if (talentAction != 0 && figure != nullptr && figure->getShip() != nullptr) {
        const int turn = currentTurn();
        KVETalentModel* talent =
            gamedb::readShipTalentRandomByAction(*getGameDb(), turn, talentAction, figure->getShip()->getId());
        // Both a null result and an id of -1 count as no talent found.
        if (talent != nullptr && talent->getId() != -1) {
            saveSucceeded = true;
            addResultLine(resolveFormat("%s Talent allows us to pass a %s + %s test.", talent->getTalentName().c_str(),
                                        skillName(skillId), attributeName(attributeId)),
                          talent->getButtonImageName(), kGainFont);
            // The use is stored with the current turn. When called during a resolution this write
            // lies inside its savepoint, so undoing the step also gives the talent back.
            gamedb::updateGameTalentUsedTurn(*getGameDb(), turn, talent->getGameTalentId());
            // The talent's owner earns 1 to 5 experience. The draw is made before the turn
            // processor is looked for, so the generator moves on equally with or without one.
            const int amount = nextRandomValue() % 5 + 1;
            if (KVTurnProcessor* turns = regionMap->getTurnProcessor()) {
                turns->giveCrewMemberExperience(talent->getGameCharacterId(), amount);
            }
            return true;
        }
    }
    if (skillId != -1) {
        addResultLine(resolveFormat("We failed a %s + %s test.", skillName(skillId), attributeName(attributeId)),
                      "icon_event_warning.png", kLossFont);
    } else {
        addResultLine(resolveFormat("We failed an Influence + %s test.", attributeName(attributeId)),
                      "icon_prop_influence_bad.png", kGainFont);
    }
    return false;
}

// ---- Fights ----

int KVZoneMissionRun::enemyCrewLevel()
{
    KVTurnProcessor* turns = regionMap->getTurnProcessor();
    // Without a turn processor the fights are made at level 1.
    return turns != nullptr ? turns->combatBaseLevel() : 1;
}

bool KVZoneMissionRun::enemyFlag() { return regionMap != nullptr && regionMap->shipCombatFlag; }

void KVZoneMissionRun::raiseScore(int scoreType)
{
    raiseBlockScore(getGameDb(), regionMap->getBlockEngineDelegate(), scoreType);
}

// Stores the waiting fight and then its enemy crew, without touching the step or the screen.
// queueBlockCrewCombat adds those parts.
void KVZoneMissionRun::insertBlockCrewFight(int rowId, bool linkToStep)
{
    CCGGameDb* db = getGameDb();
    KVEBlockCrewCombatModel* row = getDataDb() != nullptr ? getDataDb()->readBlockCrewCombat(rowId) : nullptr;
    // A row missing from the data is fought as a blank one (every column 0),
    // so the step's fight still waits for the router.
    if (row == nullptr) {
        row = KVEBlockCrewCombatModel::create();
    }
    if (row->getId() <= 0) {
        sg::SGLog("The crew combat row %d is missing: a blank fight is queued", rowId);
    }
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(2);
    pending->setCombatState(0);
    // A fight that is not linked stores step id 0, so its record does not point back to this step.
    pending->setMissionStepId(linkToStep ? step->getId() : 0);
    pending->setCombatTurn(1);
    pending->setCombatFactionId(row->getFactionId());
    pending->setAiType(row->getCrewTypeId());
    pending->setPreBlockId(row->getPreBlockId());
    pending->setWinBlockId(row->getWinBlockId());
    pending->setLossBlockId(row->getLossBlockId());
    // The record goes in first because the crew created below is tied to it by this id.
    const int pendingId = gamedb::insertGameCombatPending(*db, pending);
    combatPending = true;
    // The bonus is a percentage here and the result is cut to a whole level: base 10 with bonus 25
    // gives 12.5, so 12. The ship version adds its bonus as plain levels.
    const int level = static_cast<int>(static_cast<float>(enemyCrewLevel()) *
                                       (1.0f + static_cast<float>(row->getChallengeLevelBonus()) / 100.0f));
    db->createCombatCrew(getDataDb(), row->getCrewTypeId(), row->getFactionId(), level, pendingId, row->getStoryId(),
                         false, "");
    raiseScore(19);
    // Factions 50 and 51 raise a second score on top of the one for every crew fight.
    if (row->getFactionId() == 50 || row->getFactionId() == 51) {
        raiseScore(31);
    }
}

void KVZoneMissionRun::queueBlockCrewCombat(int rowId, bool leaveScreen, bool linkToStep)
{
    insertBlockCrewFight(rowId, linkToStep);
    // The step is turned into action 8 and stored, so its record shows that a crew fight now
    // stands in its place. The ship version stores 7.
    step->setMissionActionId(8);
    gamedb::updateGameMissionStep(*getGameDb(), step);
    // Besides recording the fight, this makes showResultPanel offer a single Continue button,
    // since a course to the next step would bypass the fight.
    crewCombatStarted = true;
    blockCombatStarted = true;
    if (leaveScreen) {
        // No commit is requested in this method, whether or not the screen is left;
        // queueBlockShipCombat makes its own request.
        sg::SGDirector::sharedDirector()->popScene();
    }
}

void KVZoneMissionRun::queueBlockShipCombat(int rowId, bool /*flag*/, int rangeOffset)
{
    CCGGameDb* db = getGameDb();
    KVEBlockShipCombatModel* row = getDataDb() != nullptr ? getDataDb()->readBlockShipCombat(rowId) : nullptr;
    // A row missing from the data is fought as a blank one (every column 0,
    // empty names): the fight is queued and the screen left as always.
    if (row == nullptr) {
        row = KVEBlockShipCombatModel::create();
    }
    if (row->getId() <= 0) {
        sg::SGLog("The ship combat row %d is missing: a blank fight is queued", rowId);
    }
    step->setMissionActionId(7);
    gamedb::updateGameMissionStep(*db, step);
    // The ship must exist before the fight is stored, because the record below carries its id. The
    // bonus is added directly, so base 10 with bonus 5 makes level 15.
    const int shipId = createCombatShip(*db, row->getShipAiType(), row->getFactionId(),
                                            enemyCrewLevel() + row->getChallengeLevelBonus(), enemyFlag(),
                                            row->getStoryId(), row->getShipName(), row->getCaptainName());
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(1);
    pending->setCombatState(0);
    pending->setCombatShipId(shipId);
    pending->setMissionStepId(step->getId());
    pending->setCombatTurn(0);
    // The starting range is 5 moved by the offset. Unlike in queueShipCombat, the hostility index
    // below is fixed at -5 and does not follow the offset.
    pending->setCombatRange(5 + rangeOffset);
    pending->setCombatFactionId(row->getFactionId());
    pending->setHostilityIndex(-5);
    pending->setAiType(row->getShipAiType());
    pending->setPreBlockId(row->getPreBlockId());
    pending->setWinBlockId(row->getWinBlockId());
    pending->setLossBlockId(row->getLossBlockId());
    pending->setDrawBlockId(row->getDrawBlockId());
    gamedb::insertGameCombatPending(*db, pending);
    raiseScore(15);
    if (row->getShipAiType() == 50) {
        raiseScore(34);
    }
    blockCombatStarted = true;
    // Requested before the scene is popped. During a resolution it takes effect after the
    // savepoint, when resolveOption still holds this object.
    commitSave();
    sg::SGDirector::sharedDirector()->popScene();
}

// Queues a ship fight described by the step itself instead of a data row, so the record gets no
// story blocks. Callers may keep the screen open, in which case the commit is left to them as
// well.
void KVZoneMissionRun::queueShipCombat(bool leaveScreen, int rangeOffset)
{
    CCGGameDb* db = getGameDb();
    int aiType = step->getAltCount();
    // A step that names no kind of ship has one drawn: 0 is "none" too (a
    // confrontation's unnamed captain), and no ship can be made of kind 0.
    if (aiType <= 0) {
        KVEWeightedRoller* roller = KVEWeightedRoller::create();
        // Four equal weights of 20 give each of these kinds one chance in four.
        for (int type : {1, 3, 4, 8}) {
            roller->setWeight(type, 20);
        }
        aiType = roller->roll();
    }
    // Kinds 50 and 51 fight under the faction of the same number. This must precede the ship and
    // the record, as both read the faction from the step.
    if (aiType == 50 || aiType == 51) {
        step->setAgainstFactionId(aiType);
    }
    // The ship name is left empty and the step's description goes in where the block version
    // passes the captain's name.
    const int shipId = createCombatShip(*db, aiType, step->getAgainstFactionId(), enemyCrewLevel() + combatModifier,
                                            enemyFlag(), 0, "", step->getStepDesc());
    combatPending = true;
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(1);
    pending->setCombatState(0);
    pending->setCombatShipId(shipId);
    pending->setMissionStepId(step->getId());
    pending->setCombatTurn(0);
    pending->setCombatRange(5 + rangeOffset);
    pending->setCombatFactionId(step->getAgainstFactionId());
    // Range and hostility move together: offset 0 gives range 5 and index -4, offset 2 gives range
    // 7 and index -2.
    pending->setHostilityIndex(rangeOffset - 4);
    pending->setAiType(aiType);
    gamedb::insertGameCombatPending(*db, pending);
    raiseScore(15);
    if (aiType == 50 || aiType == 51) {
        raiseScore(34);
    }
    if (leaveScreen) {
        commitSave();
        sg::SGDirector::sharedDirector()->popScene();
    }
}

// ---- Result lines and panel ----

void KVZoneMissionRun::addResultLine(const std::string& text, const std::string& icon, const std::string& font)
{
    // The text is kept beside the finished label and sprite. One entry goes into each of the three
    // lists per call, and showResultPanel relies on labels and icons sharing an index.
    lines.push_back({text, icon, font});
    const std::string frame = icon.empty() ? std::string("icon_prop_dot.png") : icon;
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    if (sprite == nullptr) {
        // An unknown frame name yields an empty sprite rather than no entry, which would pair
        // every later line with the wrong icon.
        sprite = sg::SGSprite::create();
    }
    const float height = sprite->getContentSize().height;
    if (height > 0.0f) {
        // Tall icons shrink to 50 and small ones keep their size: a height of 100 gets scale 0.5,
        // a height of 25 stays at 1. The check above avoids dividing by the zero height of an
        // empty sprite.
        sprite->setScale(std::min(1.0f, 50.0f / height));
    }
    if (resultIcons == nullptr) {
        setResultIcons(sg::SGArray::create());
    }
    if (resultLabels == nullptr) {
        setResultLabels(sg::SGArray::create());
    }
    resultIcons->addObject(sprite);
    // The text wraps 55 short of the column width because the icon occupies the left edge of the
    // row.
    resultLabels->addObject(createLabel(text.c_str(), static_cast<float>(columnWidth - 55), -1, font.c_str()));
}

void KVZoneMissionRun::showElapsedTime()
{
    // Steps that resolve by themselves tell no duration.
    if (autoResolveStep) {
        return;
    }
    if (stepTurns == 0) {
        addResultLine("Only mere hours have passed.", "icon_prop_duration.png", kNarrationFont);
    } else {
        addResultLine(resolveFormat("Our mission has taken %s.", formatDuration(stepTurns, false)),
                      "icon_prop_duration.png", kNarrationFont);
    }
}

void KVZoneMissionRun::showResultPanel()
{
    if (tableView != nullptr) {
        tableView->setVisible(false);
    }
    ordersPage->removeAllChildrenWithCleanup(true);
    // The option table went with the page: nothing may reach it when the
    // screen is entered again (back from the cargo list over it).
    tableView = nullptr;
    ordersPage->setVisible(false);
    tabMenu->setVisible(false);
    sg::extension::SGScale9Sprite* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_textarea_1.png");
    back->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
    back->setPosition(sg::SGPoint(0.0f, 0.0f));
    back->setContentSize(sg::SGSize(tableSize.x, tableSize.y - 8.0f));
    ordersPage->addChild(back);
    ordersPage->setVisible(true);

    KVELinearLayer* layout = KVELinearLayer::create();
    const int steps = mission != nullptr ? gamedb::countGameMissionStep(*getGameDb(), mission->getId()) : 0;
    // Labels and icons are replaced as a pair, so the count taken from one also holds for the
    // other.
    if (resultLabels == nullptr) {
        setResultLabels(sg::SGArray::create());
        setResultIcons(sg::SGArray::create());
    }
    const unsigned n = resultLabels->count();
    // The buttons appear together with the last line: four lines give 4 * 0.25 - 0.1 = 0.9
    // seconds, the delay of the fourth row below. With no lines the sum is negative and is raised
    // to 0.
    const float wait = std::max(0.0f, static_cast<float>(n) * 0.25f - 0.1f);

    sg::SGNode* strip = sg::SGNode::create();
    strip->setContentSize(sg::SGSize(tableSize.x, 70.0f));
    // A course is offered only when the mission goes on, a next step is known and no crew fight
    // has started. Otherwise a single Continue button is built.
    const bool two = steps > 0 && !missionComplete && nextStepId != -1 && !crewCombatStarted;
    sg::SGArray* items = sg::SGArray::create();
    // The opacity drops to 0 before the delay starts; without that the node would show at once and
    // then fade in a second time.
    auto fadeIn = [wait](sg::SGNode* node) {
        if (auto* rgba = dynamic_cast<sg::SGNodeRGBA*>(node)) {
            rgba->setOpacity(0);
        }
        node->runAction(sg::SGSequence::create(sg::SGDelayTime::create(wait), sg::SGFadeIn::create(0.25f), nullptr));
    };
    if (two) {
        sg::SGMenuItemSprite* left = captionedButton(
            createButton("btn_minigameblue2_left", this, menu_selector(KVZoneMissionRun::onContinue)),
            "btn_text_continue", sg::SGPoint(148.0f, 40.0f), 1);
        sg::SGMenuItemSprite* right = captionedButton(
            createButton("btn_minigameblue2_right", this, menu_selector(KVZoneMissionRun::onPlotCourse)),
            "btn_text_waypoint", sg::SGPoint(72.0f, 40.0f), 1);
        if (right != nullptr) {
            right->attachHover(createHover("Plot Course", "Immediately prepare a course to the next mission step", ""),
                               this);
        }
        for (sg::SGMenuItemSprite* item : {left, right}) {
            if (item != nullptr) {
                items->addObject(item);
            }
        }
    } else {
        sg::SGMenuItemSprite* single = captionedButton(
            createButton("btn_minigameblue2", this, menu_selector(KVZoneMissionRun::onContinue)), "btn_text_continue",
            sg::SGPoint(148.0f, 40.0f), 1);
        if (single != nullptr) {
            items->addObject(single);
        }
    }
    sg::extension::SGScale9Sprite* bar =
        sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table9_menubar.png");
    // The bar is wider when it has to carry two buttons.
    bar->setContentSize(sg::SGSize(two ? 456.0f : 312.0f, 58.0f));
    bar->setPosition(sg::SGPoint(tableSize.x * 0.5f, 26.0f));
    strip->addChild(bar, 0);
    fadeIn(bar);
    sg::SGMenu* menu = sg::SGMenu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(0.0f);
    menu->setPosition(sg::SGPoint(tableSize.x * 0.5f, 20.0f));
    menu->setTag(kButtonMenuTag);
    // Ahead of the panel's scroll view and the command list's menus.
    menu->setTouchPriority(kButtonMenuPriority);
    for (unsigned i = 0; i < items->count(); ++i) {
        auto* item = static_cast<sg::SGMenuItemSprite*>(items->objectAtIndex(i));
        fadeIn(item);
        // The captions sit on the button's images, which pass no fade on:
        // they fade in with their button.
        for (sg::SGNode* image : {item->getNormalImage(), item->getSelectedImage()}) {
            if (sg::SGNode* caption = image != nullptr ? image->getChildByTag(1) : nullptr) {
                fadeIn(caption);
            }
        }
    }
    strip->addChild(menu, 1);

    for (unsigned i = 0; i < n; ++i) {
        auto* label = static_cast<sg::SGLabelBMFont*>(resultLabels->objectAtIndex(i));
        auto* icon = static_cast<sg::SGSprite*>(resultIcons->objectAtIndex(i));
        label->setOpacity(0);
        icon->setOpacity(0);
        sg::SGNode* row = sg::SGNode::create();
        label->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        label->setPosition(sg::SGPoint(60.0f, 0.0f));
        icon->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        icon->setPosition(sg::SGPoint(30.0f, label->getContentSize().height * 0.5f));
        // The size read from an icon ignores its scale, so its height is capped at 50 to match the
        // shrinking in addResultLine. A label of 32 beside an icon of 80 gives a row of 50.
        const int height = std::max(static_cast<int>(label->getContentSize().height),
                                    static_cast<int>(std::min(icon->getContentSize().height, 50.0f)));
        row->setContentSize(sg::SGSize(static_cast<float>(columnWidth), static_cast<float>(height)));
        row->addChild(label);
        row->addChild(icon);
        layout->addNode(row);
        // Lines follow each other a quarter second apart: the first waits 0.15 seconds, the second
        // 0.4, the third 0.65.
        const float d = static_cast<float>(i + 1) * 0.25f - 0.1f;
        for (sg::SGNode* node : {static_cast<sg::SGNode*>(label), static_cast<sg::SGNode*>(icon)}) {
            // The fade and the slide run side by side. The node drops 25 almost at once while
            // still invisible, waits, then rises 25, so it ends exactly where the layout put it.
            node->runAction(sg::SGSpawn::create(
                sg::SGSequence::create(sg::SGDelayTime::create(d), sg::SGFadeIn::create(0.25f), nullptr),
                sg::SGSequence::create(sg::SGMoveBy::create(0.01f, sg::SGPoint(0.0f, -25.0f)),
                                       sg::SGDelayTime::create(d),
                                       sg::SGMoveBy::create(0.2f, sg::SGPoint(0.0f, 25.0f)), nullptr),
                nullptr));
        }
    }
    // Added after all the rows so that the buttons follow the text and scroll with it.
    layout->addNode(strip);
    showPageInScrollView(layout);
    // Set once the page is in place, which unlocks the two button handlers.
    resultShown = true;
    if (hud != nullptr) {
        KV2GameDataModel* data = getGameData();
        // The cargo list still opens over the screen, which stays beneath it.
        hud->buildFooter(KVRegionMapHudEverywhere::kHostPushes, data != nullptr ? data->getMoney() : 0);
    }
}

void KVZoneMissionRun::onContinue(sg::SGObject* /*sender*/)
{
    // A press counts only when an option has been resolved and its panel is up, so the screen
    // cannot be left halfway through.
    if (!resultShown || !optionResolved) {
        return;
    }
    playSoundEffect(1, false);
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.2f);
}

void KVZoneMissionRun::onPlotCourse(sg::SGObject* /*sender*/)
{
    if (!resultShown || !optionResolved) {
        return;
    }
    CCGGameDb* db = getGameDb();
    KVEGameMissionStepModel* next = gamedb::readGameMissionStep(*db, nextStepId);
    // A course is plotted only if the next step can be read and its character-knows value is 2. In
    // other cases the button just leaves, like Continue.
    if (next != nullptr && next->getId() != -1 && next->getCharacterKnows() == 2) {
        KVTurnProcessor* turns = regionMap->getTurnProcessor();
        // The course is one step: a search that finds no way takes back the
        // clearing of the old course, nothing is plotted, and the screen is
        // left all the same.
        bool plotted = false;
        if (turns != nullptr) {
            // Inside this block the name step means the savepoint and hides the mission step of
            // the same name. Leaving the block without release undoes what the search wrote.
            KVESavepoint step(*db->getDb(), "mission_plot_course");
            // The search must return more than 0 to count as a way found; 0 or less leaves the
            // savepoint unreleased.
            plotted = turns->buildPathToZone(next->getMapZoneId()) > 0;
            if (plotted) {
                step.release();
            }
        }
        // Travel starts after the block has ended, so the savepoint is already closed and the new
        // course stands before the map acts on it.
        if (plotted) {
            regionMap->travelToWaypoint(true);
        }
    }
    playSoundEffect(1, false);
    // Reached whether or not a course was plotted. Input goes off so that a further press during
    // the fade cannot plot or pop twice.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.2f);
}
