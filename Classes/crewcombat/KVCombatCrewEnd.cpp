// How combatants leave a crew fight for good and how the fight ends: the
// death step with its saves and records, victory, defeat and surrender with
// their banner and the pending row, and the fight's opening story block.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCrewCombatRules.h"
#include "crewcombat/KVCombatCrew.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/Scores.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "nodes/SGLayer.h"
#include "nodes/SGScene.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "storyengine/KVBlockTest.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGTextWriterWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVOutcomeStrips.h"

namespace {

// A fallen figure is taken out of the fight and its fate settled in the save, and the fight is
// then closed through queued steps. A confirmed surrender rolls for casualties, queues one death
// check for each and puts the defeat behind them. Victory and defeat set the result on the pending
// model, commit the save, show a banner and pause the queue, leaving a follow-up step that runs
// when a timer resumes it. The figure dictionaries, the initiative order and the pending model are
// shared by these steps, so a figure must leave both collections before its death is settled.
constexpr int kEndRevenantTrait = 93;
// Score types that countScore raises by one, the first when a crew member dies and the second when
// an enemy does.
constexpr int kEndCrewDeadScore = 5;
constexpr int kEndEnemyKilledScore = 35;
constexpr int kEndSurvivorTraitCause = 49;
// Tag of the surrender box. requestSurrender opens the box with it and modalBoxClosed ignores an
// answer that carries another tag.
constexpr int kEndSurrenderBox = 1;
// Travels in the cost field of a STEP_DEFEAT step, where defeatStep reads it to word the banner as
// a surrender.
constexpr int kEndSurrenderMark = 2;
constexpr int kEndMachine = 5;
constexpr int kEndVaultFight = 9;
constexpr const char* kEndTitleFont = "fonts/font_kv2_modal_title.fnt";

// Yields null for a missing dictionary, an empty slot or an object of another class, so callers
// can walk slots 0 to 3 and skip the nulls.
KVCombatCharacterSprite* endFigureAt(sg::SGDictionary* figures, int slot)
{
    return figures != nullptr ? dynamic_cast<KVCombatCharacterSprite*>(figures->objectForKey(slot)) : nullptr;
}

// Fills the first %s, then the first %d, then the first %%, each once, and skips a placeholder
// that is absent. With "%s failed %d%% Death Save", a member called Ana and 70, the text becomes
// "Ana failed 70%% Death Save" and then "Ana failed 70% Death Save".
std::string endFormat(const char* format, const std::string& name, int number)
{
    std::string text(format);
    const size_t s = text.find("%s");
    if (s != std::string::npos) {
        text.replace(s, 2, name);
    }
    const size_t d = text.find("%d");
    if (d != std::string::npos) {
        text.replace(d, 2, std::to_string(number));
    }
    const size_t percent = text.find("%%");
    if (percent != std::string::npos) {
        text.replace(percent, 2, "%");
    }
    return text;
}

}  // namespace

// Settles one fall in a fixed order: leave the side, decide the fate, leave the turn order, write
// logs, delete or restore the character, commit. The records come after the decision because their
// wording and the rows removed depend on whether the member died, survived or spent the trait.
void KVCombatCrew::checkDeathsStep(CombatCrewStep& step)
{
    // Holds a reference for the whole step, since the dictionary and the turn order drop theirs
    // below while the figure and its model are still being read.
    KVRetained<KVCombatCharacterSprite> figure(step.target.get());
    if (figure.get() == nullptr) {
        return;
    }
    KVEGameCharacterModel* model = figure->getCharacterModel();
    {
        // A fall is settled once: a second check of the same figure (a
        // surrender queued behind the blow that felled it) finds it gone
        // from its side and from the turn order, and rolls no second save.
        sg::SGDictionary* side = step.side == 1 ? enemyFigures : playerFigures;
        const bool onItsSide = side != nullptr && side->objectForKey(model->getSlot()) == figure.get();
        const bool inTurnOrder = initiativeOrder != nullptr && initiativeOrder->containsObject(figure.get());
        if (!onItsSide && !inTurnOrder) {
            return;
        }
    }
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* game = getGameData();
    KVTurnProcessor* turns = mapHost != nullptr ? mapHost->getTurnProcessor() : nullptr;
    removeEffectIcons(figure.get());
    // Stays -1 when no roll is made, which later picks the log wording that quotes no percentage.
    int chance = -1;
    bool dead = false;
    bool revenant = false;
    const int gameCharacterId = model->getGameCharacterId();
    const bool enemy = step.side == 1;
    sg::SGDictionary* figures = enemy ? enemyFigures : playerFigures;
    // The slot is cleared only while it still holds this figure, so another figure that has since
    // taken the same slot is not thrown out.
    if (figures->objectForKey(model->getSlot()) == figure.get()) {
        figures->removeObjectForKey(model->getSlot());
    }
    // Enemies get no save: a fallen foe is dead at once, and one with a story character id is also
    // reported to the turn processor.
    if (enemy) {
        dead = true;
        if (model->getStoryCharacterId() > 0 && turns != nullptr) {
            turns->onStoryCrewDeath(model);
        }
    } else if (!crewSparedDeathRoll(game != nullptr ? game->getDefeatMode() : 0, model->getCrewTypeId())) {
        chance = turns != nullptr ? turns->survivalChance(gameCharacterId)
                                  : (game != nullptr ? game->getBaseDeathChance() : 0);
        // The roll runs from 1 to 100 and the save fails when it is above the chance. With a
        // chance of 70, rolls 1 to 70 survive and 71 to 100 fail; 100 cannot fail and 0 cannot
        // succeed.
        const int roll = randomBelow(100) + 1;
        if (chance < roll) {
            // The trait is looked at only after a failed save, so a member who passes keeps it. A
            // trait with id -1 counts as not owned.
            KVEGameCharacterTraitModel* trait = model->getTrait(kEndRevenantTrait);
            if (trait != nullptr && trait->getId() != -1) {
                revenant = true;
            } else {
                dead = true;
            }
        }
    }
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(model->getId());
    }
    // Once out of both its side and this order, the figure is turned away by the check at the top,
    // and findFigureByCharacterId no longer returns it.
    initiativeOrder->removeObject(figure.get());
    if (figure->getSpineNode() != nullptr) {
        figure->getSpineNode()->removeFromParentAndCleanup(true);
    }

    const int turn = game != nullptr ? game->getTurn() : 0;
    int regionId = game != nullptr ? game->getRegionId() : 0;
    // The region on the map, when there is one, overrides the region stored in the game data for
    // the log entries.
    if (mapHost != nullptr && mapHost->getRegion() != nullptr) {
        regionId = mapHost->getRegion()->getId();
    }
    const std::string job =
        getDataDb() != nullptr ? getDataDb()->readJobConfigName(model->getJobType(), false) : std::string();
    auto captainsLog = [&](int type, const std::string& text) {
        if (db == nullptr) {
            return;
        }
        KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
        entry->setGameTurn(turn);
        entry->setLogEntry(text);
        entry->setEntryTypeId(type);
        entry->setRegionId(regionId);
        gamedb::insertCaptainsLog(*db, entry);
    };
    // Expects %s, %d and %s in that order, for name, level and job. The second search for %s finds
    // the job because the first one has already been replaced by the name. A format lacking one of
    // them makes replace throw std::out_of_range, unlike endFormat, which skips what it can't
    // find.
    auto memberText = [&](const char* format) {
        std::string text(format);
        text.replace(text.find("%s"), 2, model->getDisplayName());
        text.replace(text.find("%d"), 2, std::to_string(model->getLevel()));
        text.replace(text.find("%s"), 2, job);
        return text;
    };
    // An officer's death or survival is told as the officer's; the trait's
    // entry is the member's alone.
    auto memberEntry = [&](const char* format) {
        return model->getCrewTypeId() == 2 ? "Officer " + memberText(format) : memberText(format);
    };
    // Officers, crew type 2, get their own log type as well as the "Officer" prefix; the captain
    // and other members share type 2.
    const int memberLogType = model->getCrewTypeId() == 2 ? 3 : 2;
    // Reads the stored score, adds one, saves it and only then tells the turn processor, so the
    // listener is handed a score that is already written.
    auto countScore = [&](int type) {
        if (db == nullptr) {
            return;
        }
        KVEGameScoreModel* score = gamedb::readGameScore(*db, type);
        score->setScoreValue(score->getScoreValue() + 1);
        gamedb::saveGameScore(*db, score);
        if (turns != nullptr) {
            turns->scoreDidChange(score);
        }
    };

    // The trait is used up by this rescue: its row goes from the database and its object from the
    // model's list, so neither can rescue the member again. As dead stays false, the member then
    // passes through the survivor branches below, with their log entries and restored health.
    if (revenant) {
        KVEGameCharacterTraitModel* trait = model->getTrait(kEndRevenantTrait);
        if (db != nullptr) {
            gamedb::deleteGameCharacterTrait(*db, trait->getId());
        }
        if (model->getTraits() != nullptr) {
            model->getTraits()->removeObject(trait);
        }
        captainsLog(15, memberText("%s, a level %d %s, survived a fatal wound because of their Revenant Trait, which "
                                   "has now faded away."));
    }

    if (!enemy && dead) {
        const std::string line =
            chance != -1 ? endFormat("%s failed %d%% Death Save and has died from grievous wounds.",
                                     model->getDisplayName(), chance)
                         : model->getDisplayName() + " has died from grievous wounds.";
        if (model->getCrewTypeId() == 1) {
            // The career ends first; the captain then leaves the fight and
            // the save as any fallen crew member does (the memorial reads
            // the scores, the log and the awards, not the captain's rows).
            if (turns != nullptr) {
                turns->endCaptainCareer("Killed in crew combat.");
            }
            if (mapHost != nullptr) {
                mapHost->commitSaveTransaction();
            }
            // Only a flag for now. The rows below still have to be deleted and committed before
            // the scene is torn down at the end of the step.
            careerOver = true;
        } else if (turns != nullptr) {
            // Gear is recovered while the member's character row still exists; that row is deleted
            // further down.
            turns->recoverCrewGear(gameCharacterId);
            if (model->getStoryCharacterId() > 0) {
                turns->onStoryCrewDeath(model);
            }
        }
        if (db != nullptr) {
            // The same three effect kinds that endClearCombatEffects removes from the figures
            // still standing when the fight ends.
            for (int kind : {2, 1, 8}) {
                gamedb::deleteCharacterEffectsOfKind(*db, gameCharacterId, kind);
            }
        }
        // The ship figure on the map keeps its own crew dictionary, keyed by game character id,
        // and would go on listing the dead member if this entry stayed.
        KVMapShipSprite* ship = mapHost != nullptr ? mapHost->getShipFigure() : nullptr;
        if (ship != nullptr && ship->getCrew() != nullptr) {
            ship->getCrew()->removeObjectForKey(gameCharacterId);
        }
        addLogLine(line, 2);
        captainsLog(memberLogType, memberEntry("%s, a level %d %s, has died during a combat."));
    } else if (!enemy) {
        const std::string line =
            chance != -1 ? endFormat("%s passed %d%% Death Chance and survived to fight another day.",
                                     model->getDisplayName(), chance)
                         : model->getDisplayName() + " was defeated in combat but survived to fight another day.";
        addLogLine(line, 0);
        captainsLog(memberLogType, memberEntry("%s, a level %d %s, was defeated during a combat but survived."));
    }
    // The combat row goes for everyone who falls, survivors and enemies included, so a fight
    // rebuilt from the save does not field them again. The character row goes only for the dead.
    if (db != nullptr) {
        gamedb::deleteGameCombatCharacter(*db, gameCharacterId);
    }
    if (dead) {
        countScore(enemy ? kEndEnemyKilledScore : kEndCrewDeadScore);
        if (db != nullptr) {
            gamedb::deleteGameCharacter(*db, gameCharacterId);
        }
    } else if (!enemy) {
        // Health restarts at fortitude plus 6 to 15, and spirit at resilience plus 26 to 40. The
        // ship's medical rating then adds 3 health a point, up to the maximum. With fortitude 10,
        // a roll of 4 and a rating of 5, health is 20 + 15 = 35, or 30 if that is the maximum.
        model->setHealth(model->getAttFortitude() + 6 + randomBelow(10));
        model->setSpirit(model->getAttResilience() + 26 + randomBelow(15));
        KVMapShipSprite* ship = mapHost != nullptr ? mapHost->getShipFigure() : nullptr;
        const int medical =
            ship != nullptr && ship->getShipSummary() != nullptr ? ship->getShipSummary()->getMedicalRating() : 0;
        model->setHealth(std::min(model->getHealth() + 3 * medical, model->getMaxHealth()));
        if (mapHost != nullptr) {
            mapHost->gainNewTrait(model, kEndSurvivorTraitCause, false);
        }
        if (db != nullptr) {
            gamedb::updateCharacterHealthSpirit(*db, model);
        }
    }
    if (mapHost != nullptr) {
        mapHost->commitSaveTransaction();
    }
    if (careerOver) {
        // Nothing of the fight runs on once its work is written.
        pauseSteps();
        setInputEnabled(false);
        unscheduleUpdate();
        // Unwinds the scene stack to its first level, after the commit above, with the queue, the
        // input and the update already stopped so no further step works on the ended career.
        sg::SGDirector::sharedDirector()->popToSceneStackLevel(1);
    }
}

namespace {

// Reaches the figures still in the dictionary, so those that fell earlier are not touched. The
// rows are deleted before the totals are refreshed, so the refresh follows the removal; without a
// database the refresh still runs.
void endClearCombatEffects(KVCombatCrew* scene, CCGGameDb* db, sg::SGDictionary* players)
{
    for (int slot = 0; slot < 4; ++slot) {
        KVCombatCharacterSprite* figure = endFigureAt(players, slot);
        if (figure == nullptr) {
            continue;
        }
        if (db != nullptr) {
            for (int kind : {2, 1, 8}) {
                gamedb::deleteCharacterEffectsOfKind(*db, figure->getCharacterModel()->getGameCharacterId(), kind);
            }
        }
        scene->refreshEffectTotals(figure);
    }
}

}  // namespace

// Sets the result, commits, then leaves the victory screen to a later step. Input is turned off
// here and not turned back on by this step.
void KVCombatCrew::victoryStep()
{
    KVEGameCombatPendingModel* pending = pendingCombat();
    endClearCombatEffects(this, getGameDb(), playerFigures);
    if (pending != nullptr) {
        // The model alone: the victory screen works from it, and a reload
        // before that screen finds the fight with no foe left and wins again.
        pending->setCombatState(2);
        pending->setResTypeId(3);
    }
    if (mapHost != nullptr) {
        mapHost->commitSaveTransaction();
    }
    showEndBanner(STEP_VICTORY, "Victory!", "Enemy defeated");
    if (overlayLayer != nullptr) {
        overlayLayer->setVisible(false);
    }
    setInputEnabled(false);
    // The queue is paused before the follow-up step is pushed, so the step waits for the
    // two-second timer and the banner is seen first.
    pauseSteps();
    CombatCrewStep show;
    show.type = STEP_SHOW_VICTORY;
    pushStep(show);
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(2.0f),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVCombatCrew::resumeSteps))));
}

// Serves both a lost fight and a surrender. Unlike a victory, the result is written to the pending
// row as well as the model, and before the commit so that it belongs to it.
void KVCombatCrew::defeatStep(CombatCrewStep& step)
{
    KVEGameCombatPendingModel* pending = pendingCombat();
    if (pending != nullptr) {
        pending->setCombatState(1);
        pending->setResTypeId(5);
        // In the vault fight a defeat also blows up the machines on the enemy side, recognised by
        // their character id.
        if (pending->getAiType() == kEndVaultFight) {
            for (int slot = 0; slot < 4; ++slot) {
                KVCombatCharacterSprite* figure = endFigureAt(enemyFigures, slot);
                if (figure == nullptr || figure->getCharacterModel()->getCharacterId() != kEndMachine) {
                    continue;
                }
                explodeMachine(figure, true);
                // Queues the death pose up to three times on the same track, each without looping,
                // and stops at once if the figure has no spine node.
                for (int i = 0; i < 3 && figure->getSpineNode() != nullptr; ++i) {
                    figure->getSpineNode()->addAnimation(0, "Death Stance2", false, 0.25f);
                }
            }
        }
    }
    endClearCombatEffects(this, getGameDb(), playerFigures);
    if (pending != nullptr && getGameDb() != nullptr) {
        gamedb::updateGameCombatPending(*getGameDb(), pending);
    }
    if (mapHost != nullptr) {
        mapHost->commitSaveTransaction();
    }
    if (step.cost == kEndSurrenderMark) {
        showEndBanner(STEP_DEFEAT, "Surrendered!", "Our combat team has laid down their weapons");
    } else {
        showEndBanner(STEP_DEFEAT, "Defeated!", "Our combat crew has fallen");
    }
    if (overlayLayer != nullptr) {
        overlayLayer->setVisible(false);
    }
    setInputEnabled(false);
    pauseSteps();
    // The timer may be started before the show step is pushed because it cannot fire until 2.5
    // seconds later, by when the step is in the queue.
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(2.5f),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVCombatCrew::resumeSteps))));
    CombatCrewStep show;
    show.type = STEP_SHOW_DEFEAT;
    pushStep(show);
}

// Draws the whole banner over the scene: the typed title, the fading subtitle, the strips and two
// particle bursts. Only STEP_DEFEAT gets the warning look; any other kind gets the welcome art.
void KVCombatCrew::showEndBanner(int kind, const std::string& title, const std::string& subtitle)
{
    const bool warning = kind == STEP_DEFEAT;
    const sg::SGSize window = sg::SGDirector::sharedDirector()->getWinSize();
    const float W = window.width;
    const float H = static_cast<float>(sceneHeight);
    if (CCGTextWriterWidget* writer = CCGTextWriterWidget::create(sg::SGPoint(W, window.height), 28)) {
        writer->setPosition(sg::SGPoint(W / 2.0f, H - 246.0f));
        writer->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        writer->setScale(1.5f);
        // The title stays on the scene after it has been written out, while the subtitle removes
        // itself.
        writer->setRemovedWhenDone(false);
        addChild(writer, 100);
        writer->writeText(title);
    }
    if (sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(subtitle.c_str(), kEndTitleFont)) {
        label->setOpacity(0);
        label->setScale(1.3f);
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(W / 2.0f, H - 196.0f));
        addChild(label, 100);
        // The subtitle lives 0.25 + 3.7 + 0.3 = 4.25 seconds, longer than the 2 or 2.5 seconds for
        // which the callers hold the queue.
        label->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(3.7f),
                                                sg::SGFadeOut::create(0.3f), sg::SGRemoveSelf::create(true)));
    }
    addOutcomeStrips(this, warning ? "animation_warning1.png" : "animation_welcome1.png", W, H - 146.0f, H - 111.0f);
    const std::string plist = warning ? "peffs/peffect_combat_welcome.plist" : "peffs/peffect_quad_welcome.plist";
    // The bursts start 100 points outside the left and right edges, and the second is turned by
    // 180 degrees to mirror the first.
    spawnParticleEffect(plist, sg::SGPoint(-100.0f, H - 196.0f), 100, 0.8f, 0.0f);
    spawnParticleEffect(plist, sg::SGPoint(W + 100.0f, H - 196.0f), 100, 0.8f, 180.0f);
}

// The step's mode field carries the block id. A block that doesn't exist, has no engine to run it
// or whose codes don't hold is dropped without effect on the fight.
void KVCombatCrew::storyBlockStep(CombatCrewStep& step)
{
    CCGDataDb* data = getDataDb();
    if (data == nullptr) {
        return;
    }
    KVEBlock2Model* block = data->readBlock2(step.mode);
    if (block == nullptr || block->getId() == -1) {
        return;
    }
    KVECharacterRankModel* rank = nullptr;
    if (mapHost != nullptr) {
        KVEMapQuadrantModel* quadrant = mapHost->getCurrentQuadrant();
        // The rank handed to the block is the one with the faction that holds the current
        // quadrant, or with faction 0 when there is no quadrant.
        rank = mapHost->getCharacterRank(quadrant != nullptr ? quadrant->getFactionId() : 0);
    }
    KV2BlockEngineDelegate* engine = mapHost != nullptr ? mapHost->getBlockEngineDelegate() : nullptr;
    if (engine == nullptr) {
        sg::SGLog("Story block %d skipped: no story engine to run it", block->getId());
        return;
    }
    // The fight's pre-block has its codes tested once for its row, the answer
    // kept with it, and is played once, in the block's own step: the fight
    // made again from the save asks its codes and plays it no more.
    KVEGameCombatPendingModel* row = pendingCombat();
    const bool preBlock = row != nullptr && block->getId() == row->getPreBlockId();
    CCGGameDb* db = getGameDb();
    // An answer already stored on the row is passed in, while any other block starts as untested.
    // The callback stores a new answer in both the row and the model, so the two agree for the
    // rest of the fight.
    const bool holds = blocktest::once(
        *db, preBlock ? row->getPreBlockTested() : blocktest::kUntested,
        blocktest::Ask{block, getGameData(), db, engine, rank, nullptr},
        [&](int answer) {
            if (preBlock) {
                gamedb::markGameCombatPreBlockTested(*db, row->getId(), answer);
                row->setPreBlockTested(answer);
            }
        });
    if (!holds) {
        return;
    }
    // An "Event" block has no scene to show: its outcomes are applied on the spot, so it can be
    // marked as played straight away.
    if (block->getEventType() == "Event") {
        applyBlockOutcomes(block, getGameData(), db, engine, rank, nullptr);
        if (preBlock) {
            row->setPreBlockPlayed(1);
            gamedb::markGameCombatPreBlockPlayed(*db, row->getId());
        }
        return;
    }
    if (sg::SGNode* player = KVBlockPlayerOpener::make(this, block->getId(), rank, nullptr)) {
        if (preBlock) {
            row->setPreBlockPlayed(1);
            // The model is marked now, but the row only when the block settles. The callback keeps
            // the row's id by value, so it doesn't depend on the pending model still being there
            // while the player's scene runs.
            KVBlockPlayerOpener::settleWithBlock(player,
                                                 [db, id = row->getId()] { gamedb::markGameCombatPreBlockPlayed(*db, id); });
        }
        sg::SGScene* scene = sg::SGScene::create();
        scene->addChild(player);
        sg::SGDirector::sharedDirector()->pushScene(scene);
    }
}

// Only asks the question; the surrender itself happens in modalBoxClosed. The two refusals come
// first, so they are shown even when it is not the player's turn.
void KVCombatCrew::requestSurrender(sg::SGObject*)
{
    KVEGameCombatPendingModel* pending = pendingCombat();
    const int aiType = pending != nullptr ? pending->getAiType() : 0;
    if (aiType == 8) {
        showToast("Cannot Surrender", "We must fight this fight to the end and make it look real!");
        return;
    }
    if (aiType == kEndVaultFight) {
        showToast("Cannot Surrender", "There is no chance to escape the vault!");
        return;
    }
    // Surrender is open only while the queue is not paused and the active figure belongs to the
    // player, whose id is -1.
    if (paused != 0 || activeFigure == nullptr || activeFigure->getCharacterModel()->getCharacterPlayerId() != -1) {
        return;
    }
    showModalBox(kEndSurrenderBox, {"btn_yes", "btn_no", ""}, "Surrender to Enemy?",
                 "We may surrender and lay down our weapons. We will be defeated in combat and at their mercy. If we "
                 "have positive Rep with our enemy, some of our surviving combatants may be spared but perhaps not.",
                 "", this);
}

void KVCombatCrew::modalBoxClosed(int tag, int button)
{
    if (tag != kEndSurrenderBox || button != 1) {
        return;
    }
    setInputEnabled(false);
    KVEGameCombatPendingModel* pending = pendingCombat();
    const int factionId = pending != nullptr ? pending->getCombatFactionId() : 0;
    // The chance, in percent, that each standing member falls. It stays at 100 for factions 50 and
    // 51, without a map host and when no rank is found; otherwise standing with the faction
    // decides it.
    int chance = 100;
    if (factionId != 50 && factionId != 51 && mapHost != nullptr) {
        KVECharacterRankModel* rank = mapHost->getCharacterRank(factionId);
        chance = rank != nullptr ? crewSurrenderCasualtyChance(factionId, rank->getRep(), rank->getRank(),
                                                               rank->getEdict())
                                 : 100;
    }
    // The surrender's casualties fall as one step of the save.
    std::optional<KVESavepoint> casualties;
    // Optional because there may be no open database. It spans the whole loop, so the health
    // writes of all the casualties are grouped and released together.
    if (getGameDb() != nullptr && getGameDb()->getDb() != nullptr) {
        casualties.emplace(*getGameDb()->getDb(), "crew_surrender");
    }
    for (int slot = 0; slot < 4; ++slot) {
        KVCombatCharacterSprite* figure = endFigureAt(playerFigures, slot);
        if (figure == nullptr) {
            continue;
        }
        // A draw of 0 to 99 spares the member when it reaches the chance: at 30, draws 0 to 29
        // fall and 30 to 99 are spared, and at 100 no one is.
        if (randomBelow(100) >= chance) {
            continue;
        }
        KVEGameCharacterModel* model = figure->getCharacterModel();
        model->setHealth(0);
        if (getGameDb() != nullptr) {
            gamedb::updateCharacterHealthSpirit(*getGameDb(), model);
        }
        if (model->getCharacterId() == kEndMachine) {
            explodeMachine(figure);
        }
        if (figure->getSpineNode() != nullptr) {
            figure->getSpineNode()->addAnimation(0, "Death Stance2", false, 0.25f);
        }
        // A casualty is not removed here but sent through checkDeathsStep, where the member still
        // gets the usual death save. The side is the player's -1, which selects that branch.
        CombatCrewStep death;
        death.type = STEP_CHECK_DEATHS;
        death.target = figure;
        death.side = model->getCharacterPlayerId();
        pushUrgentStep(death);
    }
    if (casualties.has_value()) {
        casualties->release();
    }
    // Pushed after the death checks, so the falls are settled before the defeat closes the fight.
    CombatCrewStep defeat;
    defeat.type = STEP_DEFEAT;
    defeat.cost = kEndSurrenderMark;
    pushStep(defeat);
    pauseSteps();
    // Gives the death poses 0.4 seconds before the queued checks run. Input comes back after the
    // queue resumes, and defeatStep turns it off again.
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(0.4f),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVCombatCrew::resumeSteps)),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVCombatCrew::enableInput))));
}
