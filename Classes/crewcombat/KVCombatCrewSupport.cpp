// Talents that are not weapon attacks: support talents aimed at the user's
// own side (heals of health and morale, buffs, purges, shifts and flight in
// a shuttle) and hostile talents that hurt morale.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "crewcombat/KVCombatCrew.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/Effects.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "nodes/SGLayer.h"
#include "skeleton/SkeletonAnimation.h"
#include "ui/KV2HoverLayer.h"

namespace {

// This number is compared with a talent's type, and the next one, though equal, with a talent's
// id. They are separate rules and can change apart.
constexpr int kSupportFadingTalentType = 295;
constexpr int kSupportCappedTalentId = 295;
constexpr int kSupportTemplar = 7;
constexpr int kSupportColossus = 4;
constexpr int kSupportProcAction = 29;
constexpr int kSupportFlightResult = 32;
// Put in the cost field of moves that come from a talent. The talent's own cost is taken from its
// user separately, in the resolving step.
constexpr int kSupportFreeMove = -99;
constexpr const char* kSupportHealFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kSupportRedFont = "fonts/font_kv2_numbers_red.fnt";
constexpr const char* kSupportGoldFont = "fonts/font_body_gold.fnt";

// Gives null for an empty place as well as for a missing dictionary, so callers need a single
// test.
KVCombatCharacterSprite* supportFigureAt(sg::SGDictionary* figures, int slot)
{
    return figures != nullptr ? dynamic_cast<KVCombatCharacterSprite*>(figures->objectForKey(slot)) : nullptr;
}

bool supportPinned(const KVEGameCharacterModel* model)
{
    const KVEEffectModel* total = model->getEffectTotal();
    return total != nullptr && total->getPinned() > 0;
}

// The gesture plays once on track 0, and the stance is queued behind it as a loop. Without the
// queued stance the figure would stay in the gesture's last pose.
void supportPlayBuff(KVCombatCharacterSprite* figure)
{
    spine::SkeletonAnimation* node = figure->getSpineNode();
    if (node == nullptr) {
        return;
    }
    KVEGameCharacterModel* model = figure->getCharacterModel();
    node->setAnimation(0, model->getBuffAnimationName(), false);
    node->addAnimation(0, model->getStandAnimationName(), true, 0.0f);
}

}  // namespace

// First half of a support talent: it announces the talent and then queues the same step again as
// STEP_HEAL, which carries the actual changes. Nothing in the fight's values is altered here.
void KVCombatCrew::beginHealStep(CombatCrewStep& step)
{
    KVCombatCharacterSprite* actor = step.actor.get();
    KVETalentModel* talent = step.talent.get();
    if (actor == nullptr || talent == nullptr) {
        return;
    }
    pauseStepsFor(0.66f, 0.1f);
    showCombatText(talent->getTalentName(), slotPosition(step.side, actor->getCharacterModel()->getSlot()),
                   kSupportGoldFont, this);
    // Fast combat leaves out the gesture and the sound, but the talent's name and the pause
    // remain.
    if (!isFastCombat()) {
        supportPlayBuff(actor);
        playDelayedSound(0.3f, talent->getSfx());
    }
    // Copying the whole step carries the actor, target, talent, side and mode over to the second
    // half; only the type differs.
    CombatCrewStep next = step;
    next.type = STEP_HEAL;
    pushUrgentStep(next);
    for (sg::SGMenuItemSprite* selector : crewSelectors) {
        if (selector != nullptr) {
            // The selectors are made invisible rather than removed, so they can be shown again by
            // raising their opacity.
            selector->setOpacity(0);
        }
    }
}

std::vector<KVCombatCharacterSprite*> KVCombatCrew::gatherTalentTargets(const CombatCrewStep& step,
                                                                        KVETalentModel* talent, int side)
{
    std::vector<KVCombatCharacterSprite*> targets;
    // A talent with one target takes the chosen figure as it is, without looking at the side or
    // the position range. With no chosen figure the list stays empty.
    if (talent->getTargets() <= 1) {
        if (step.target.get() != nullptr) {
            targets.push_back(step.target.get());
        }
        return targets;
    }
    if (side != -1 && side != 1) {
        return targets;
    }
    sg::SGDictionary* figures = side == 1 ? enemyFigures : playerFigures;
    // Positions are checked against the talent's range: a minimum of 1 and a maximum of 2 gather
    // slots 1 and 2. Empty places are passed over, so the list may be shorter than the range.
    for (int slot = 0; slot < 4; ++slot) {
        if (slot < talent->getMinPos() || slot > talent->getMaxPos()) {
            continue;
        }
        if (KVCombatCharacterSprite* figure = supportFigureAt(figures, slot)) {
            targets.push_back(figure);
        }
    }
    return targets;
}

void KVCombatCrew::purgeEffectsByResult(KVETalentModel* talent, KVCombatCharacterSprite* target,
                                        KVCombatCharacterSprite* actor)
{
    CCGGameDb* db = getGameDb();
    std::vector<int> kinds;
    KVCombatCharacterSprite* figure = target;
    // The result type decides which kinds are cleared: 5 takes the debuffs, 6 the kinds 1 and 8,
    // and 7 all three. Other types clear nothing and leave before the figure is refreshed.
    switch (talent->getResultType()) {
    case 5: kinds = {2}; break;
    case 6: kinds = {1, 8}; break;
    case 7: kinds = {2, 1, 8}; break;
    // The one case that acts on the talent's user instead of its target.
    case 10:
        kinds = {8};
        figure = actor;
        break;
    default: return;
    }
    if (figure == nullptr || db == nullptr) {
        return;
    }
    // This deletes rows in the save and does not touch the model. The refresh afterwards is what
    // brings the model's effects and the icons in line, so it must follow the deletions.
    for (int kind : kinds) {
        gamedb::deleteCharacterEffectsOfKind(*db, figure->getCharacterModel()->getGameCharacterId(), kind);
    }
    refreshEffectTotals(figure);
}

// Queues a step of one place and returns true, or returns false with nothing queued. Callers rely
// on the result: after true they leave at once and do not call finishTalentAction themselves.
bool KVCombatCrew::queueTalentMove(KVCombatCharacterSprite* moving, int change, int side, bool ownMove)
{
    if (moving == nullptr) {
        return false;
    }
    KVEGameCharacterModel* model = moving->getCharacterModel();
    const int slot = model->getSlot();
    // Moves go one place at a time and stay within slots 0 to 3. From slot 3 a change of 1 would
    // lead to 4 and is refused, as is -1 from slot 0. A change of 0 or 2 is refused too.
    const bool valid = (change == 1 && slot >= 0 && slot <= 2) || (change == -1 && slot >= 1 && slot <= 3);
    if (!valid) {
        return false;
    }
    // Being pinned holds back a figure's own move. When another figure's talent does the moving,
    // the test below applies instead, and these two characters refuse it.
    if (ownMove && supportPinned(model)) {
        showCombatText("Pinned!", moving->getNodePosition(), kSupportRedFont, this);
        return false;
    }
    if (!ownMove && (model->getCharacterId() == kSupportColossus || model->getCharacterId() == kSupportTemplar)) {
        showCombatText("Immovable!", moving->getNodePosition(), kSupportRedFont, this);
        return false;
    }
    const int destination = slot + change;
    KVCombatCharacterSprite* partner = supportFigureAt(side == 1 ? enemyFigures : playerFigures, destination);
    // The move needs a figure at the destination to act as partner, so an empty place refuses it.
    if (partner == nullptr) {
        return false;
    }
    CombatCrewStep move;
    move.type = STEP_MOVE;
    move.actor = moving;
    move.target = partner;
    move.cost = kSupportFreeMove;
    move.slot = destination;
    move.side = side;
    pushUrgentStep(move);
    return true;
}

// Steps with mode 1 neither pause nor pass the fight on to the next actor. resolveHealStep leaves
// out their initiative cost by the same test.
void KVCombatCrew::finishTalentAction(const CombatCrewStep& step)
{
    if (step.mode == 1) {
        return;
    }
    pauseStepsFor(0.8f, 0.2f);
    CombatCrewStep next;
    next.type = STEP_NEXT_ACTOR;
    pushStep(next);
}

// Second half of a support talent. The targets are healed, purged and given the effect one after
// another, then the user pays once for all of them. After that comes either a move, which ends the
// step early, or the flight and the passing of the turn.
void KVCombatCrew::resolveHealStep(CombatCrewStep& step)
{
    KVCombatCharacterSprite* actor = step.actor.get();
    KVETalentModel* talent = step.talent.get();
    if (actor == nullptr || talent == nullptr) {
        return;
    }
    KVEGameCharacterModel* actorModel = actor->getCharacterModel();
    CCGGameDb* db = getGameDb();
    KVEGameCombatPendingModel* pending = pendingCombat();
    const int skill = actorModel->getSkillForTalent(talent);
    for (KVCombatCharacterSprite* target : gatherTalentTargets(step, talent, step.side)) {
        KVEGameCharacterModel* model = target->getCharacterModel();
        bool marked = false;
        int amount = talent->getHeals() + skill;
        // A Templar's health is not healed: the share of 0 cancels the health part, while morale
        // is restored in full.
        const int healthShare = model->getCharacterId() == kSupportTemplar ? 0 : 1;
        std::string label;
        const std::string& kind = talent->getHealsType();
        if (kind == "HEALS_BOTH") {
            if (talent->getTalentType() == kSupportFadingTalentType && pending != nullptr) {
                // This talent type weakens by one point a turn: an amount of 13 heals 8 on turn 5.
                // The floor of 0 keeps a long fight from turning the healing into harm.
                amount = std::max(0, amount - pending->getCombatTurn());
            }
            const int before = model->getHealth();
            model->setHealth(std::min(model->getMaxHealth(), before + amount * healthShare));
            // The figure shows the real gain after the cap, not the talent's amount. With 95 of
            // 100 health and an amount of 13 it shows 5, while the label still reads 13.
            showHealthChange(target, model->getHealth() - before);
            const int spiritBefore = model->getSpirit();
            model->setSpirit(std::min(model->getMaxSpirit(), spiritBefore + amount));
            showSpiritChange(target, model->getSpirit() - spiritBefore);
            // A Templar's label reads what the morale gained.
            label = "Restores +" + std::to_string(amount);
            marked = true;
        } else if (kind == "HEALS_HP") {
            const int before = model->getHealth();
            model->setHealth(std::min(model->getMaxHealth(), before + amount * healthShare));
            showHealthChange(target, model->getHealth() - before);
            // Uses the share as well, so a Templar's label reads "+0 HP".
            label = "+" + std::to_string(amount * healthShare) + " HP";
            marked = true;
        } else if (kind == "HEALS_MP") {
            const int spiritBefore = model->getSpirit();
            model->setSpirit(std::min(model->getMaxSpirit(), spiritBefore + amount));
            showSpiritChange(target, model->getSpirit() - spiritBefore);
            label = "+" + std::to_string(amount) + " Morale";
            marked = true;
        }
        if (!label.empty()) {
            // The text fades in, stays and fades out within 2 seconds. It starts invisible so that
            // the fade has something to do, and the last action takes it out of the scene.
            if (sg::SGLabelBMFont* text = sg::SGLabelBMFont::create(label.c_str(), kSupportHealFont)) {
                text->setOpacity(0);
                text->setPosition(target->getNodePosition());
                addChild(text, 22);
                text->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(1.5f),
                                                       sg::SGFadeOut::create(0.25f), sg::SGRemoveSelf::create(true)));
            }
        }
        spawnParticleEffect(talent->getPartEffect(),
                            target->getNodePosition() + sg::SGPoint(0.0f, 0.4f * slotSpacing.y), 21, 0.75f, 0.0f);
        // The purge comes before the talent's own effect is applied, or a talent that clears a
        // kind and grants an effect of the same kind would remove its own gift.
        purgeEffectsByResult(talent, target, actor);
        // For this action type the effect's initiative bonus is added straight to the target's
        // score, even when the talent has no duration and the effect itself is not applied.
        if (talent->getActionType() == kSupportProcAction && talent->getEffect() > 0 && getDataDb() != nullptr) {
            KVEEffectModel* effect = getDataDb()->readEffect(talent->getEffect());
            if (effect != nullptr && effect->getInitBonus() != 0) {
                model->setInitScore(model->getInitScore() + effect->getInitBonus());
                marked = true;
            }
        }
        if (talent->getEffect() > 0 && talent->getDuration() > 0) {
            applyEffect(talent->getEffect(), talent->getDuration(), target);
        }
        // One write for each target, made after the health, morale and score changes, and only
        // when one of those branches has run.
        if (marked && db != nullptr) {
            gamedb::updateCharacterHealthSpirit(*db, model);
        }
    }
    if (step.mode != 1) {
        int cost = talent->getInitiativeCost(nullptr);
        // This talent can't cost more than its user has: a cost of 8 with a score of 5 spends 5.
        if (talent->getId() == kSupportCappedTalentId) {
            cost = std::min(cost, actorModel->getInitScore());
        }
        spendInitiative(actor, cost);
        writeSlotRow(actor);
        actorModel->setCombatObject(nullptr);
    }
    bool moved = false;
    // The user's own move goes before the target's. The target is moved only by a talent that has
    // no move for its user.
    if (talent->getPosChange() != 0) {
        moved = queueTalentMove(actor, talent->getPosChange(), step.side, true);
    } else if (talent->getTargetPosChange() != 0) {
        moved = queueTalentMove(step.target.get(), talent->getTargetPosChange(), step.side, false);
    }
    // With a move queued the step ends here, so neither the flight nor finishTalentAction below
    // runs.
    if (moved) {
        return;
    }
    if (talent->getResultType() == kSupportFlightResult && step.target.get() != nullptr) {
        KVCombatCharacterSprite* fleeing = step.target.get();
        // Fleeing reuses the removal step, so the figure's icons, hover and save row are cleared
        // in removeFigureStep and not here.
        CombatCrewStep removal;
        removal.type = STEP_REMOVE_FIGURE;
        removal.target = fleeing;
        // The figure leaves its own side's line, whichever side flees.
        removal.side = fleeing->getCharacterModel()->getCharacterPlayerId() == 1 ? 1 : -1;
        removal.cost = 0;
        pushUrgentStep(removal);
        showCombatText("Ripchord!", fleeing->getNodePosition(), kSupportRedFont, this);
        addLogLine(fleeing->getCharacterModel()->getDisplayName() +
                       " fled combat in a shuttle but survived to fight another day.",
                   0);
    }
    finishTalentAction(step);
    if (autoTalents != nullptr) {
        autoTalents->removeObject(talent);
    }
}

// Rebuilds the tags in the way refreshFigureStatus sets them, from the figure's stored icon count.
// It has to run while that count still matches what is drawn.
void KVCombatCrew::removeEffectIcons(KVCombatCharacterSprite* figure)
{
    if (figure == nullptr || overlayLayer == nullptr) {
        return;
    }
    const int n = figure->getEffectIconCount();
    const int id = figure->getCharacterModel()->getId();
    for (int i = 0; i < n; ++i) {
        overlayLayer->removeChildByTag((id + 600) * 100 + i, true);
    }
    overlayLayer->removeChildByTag(id * 100 + 60001 + n, true);
    overlayLayer->removeChildByTag(id * 100 + 60002 + n, true);
}

void KVCombatCrew::removeFigureStep(CombatCrewStep& step)
{
    // Holds on to the figure for the whole method. Taking it out of the dictionary and the
    // initiative order could otherwise drop the last reference while it is still in use below.
    KVRetained<KVCombatCharacterSprite> figure(step.target.get());
    if (figure.get() == nullptr) {
        return;
    }
    KVEGameCharacterModel* model = figure->getCharacterModel();
    removeEffectIcons(figure.get());
    sg::SGDictionary* figures = step.side == 1 ? enemyFigures : step.side == -1 ? playerFigures : nullptr;
    // The entry is removed only if the slot still holds this very figure, so another one standing
    // there stays on the field.
    if (figures != nullptr && figures->objectForKey(model->getSlot()) == figure.get()) {
        figures->removeObjectForKey(model->getSlot());
    }
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(model->getId());
    }
    if (initiativeOrder != nullptr) {
        initiativeOrder->removeObject(figure.get());
    }
    if (figure->getSpineNode() != nullptr) {
        figure->getSpineNode()->removeFromParentAndCleanup(true);
    }
    if (getGameDb() != nullptr) {
        gamedb::deleteGameCombatCharacter(*getGameDb(), model->getGameCharacterId());
    }
    // Committed after the row is deleted, so a reload does not bring the figure back into the
    // fight.
    if (mapHost != nullptr) {
        mapHost->commitSaveTransaction();
    }
}

// First half of a hostile morale talent, built like beginHealStep: the gesture, the name and a
// pause, then the same step again as STEP_MORALE_DAMAGE.
void KVCombatCrew::beginMoraleDamageStep(CombatCrewStep& step)
{
    KVCombatCharacterSprite* actor = step.actor.get();
    KVETalentModel* talent = step.talent.get();
    if (actor == nullptr || talent == nullptr) {
        return;
    }
    if (!isFastCombat()) {
        supportPlayBuff(actor);
        if (talent->getSfx() > 0) {
            playDelayedSound(0.3f, talent->getSfx());
        }
    }
    // The name shows over the one who uses the talent, as a support
    // talent's does.
    KVEGameCharacterModel* actorModel = actor->getCharacterModel();
    showCombatText(talent->getTalentName(),
                   slotPosition(actorModel->getCharacterPlayerId() == 1 ? 1 : -1, actorModel->getSlot()),
                   kSupportGoldFont, this);
    pauseStepsFor(0.4f, 0.1f);
    CombatCrewStep next = step;
    next.type = STEP_MORALE_DAMAGE;
    pushUrgentStep(next);
}

void KVCombatCrew::resolveMoraleDamageStep(CombatCrewStep& step)
{
    KVCombatCharacterSprite* actor = step.actor.get();
    KVETalentModel* talent = step.talent.get();
    if (actor == nullptr || talent == nullptr) {
        return;
    }
    KVEGameCharacterModel* actorModel = actor->getCharacterModel();
    CCGGameDb* db = getGameDb();
    std::vector<KVCombatCharacterSprite*> targets;
    if (talent->getTargets() == 1) {
        if (step.target.get() != nullptr) {
            targets.push_back(step.target.get());
        }
    } else {
        sg::SGDictionary* figures = step.side == 1 ? enemyFigures : playerFigures;
        // The range is cut to the four places: a talent ranging from -1 to 5 looks at slots 0 to
        // 3. A range that lies wholly outside gives no targets.
        for (int slot = std::max(0, talent->getMinPos()); slot <= std::min(3, talent->getMaxPos()); ++slot) {
            if (KVCombatCharacterSprite* figure = supportFigureAt(figures, slot)) {
                targets.push_back(figure);
            }
        }
    }
    for (KVCombatCharacterSprite* target : targets) {
        spawnParticleEffect(talent->getPartEffect(),
                            target->getNodePosition() + sg::SGPoint(0.0f, 0.4f * slotSpacing.y), 21, 0.75f, 0.0f);
        if (talent->getTargetEffect() > 0 && talent->getTargetDuration() > 0) {
            applyEffect(talent->getTargetEffect(), talent->getTargetDuration(), target);
        }
        if (talent->getHealsType() == "HEALS_MP" && talent->getHeals() < 0) {
            // The stored heal is negative and skill makes it stronger: -6 with a skill of 3 gives
            // 9 points of damage.
            const int amount = std::abs(talent->getHeals() - actorModel->getSkillForTalent(talent));
            // The log shows what applyMoraleDamage reports back, not the amount asked for.
            const int loss = applyMoraleDamage(target, amount);
            queueLogLine("  > " + std::to_string(loss) + " Morale Dmg", 1);
            // Written at once: a reload must not give the morale back.
            if (db != nullptr) {
                gamedb::updateCharacterHealthSpirit(*db, target->getCharacterModel());
            }
        }
        purgeEffectsByResult(talent, target, actor);
    }
    // The cost is taken once, after the targets have been dealt with, however many there were.
    spendInitiative(actor, talent->getInitiativeCost(nullptr));
    actorModel->setCombatObject(nullptr);
    writeSlotRow(actor);
    // The target's move when it stands where the move can start; otherwise
    // the user's own move.
    KVCombatCharacterSprite* target = step.target.get();
    const int targetChange = talent->getTargetPosChange();
    // Without a target the slot is -1, which fails both range tests, and the user's own move is
    // then considered.
    const int from = target != nullptr ? target->getCharacterModel()->getSlot() : -1;
    const bool targetMoves = target != nullptr && ((targetChange == 1 && from >= 0 && from <= 2) ||
                                                   (targetChange == -1 && from >= 1 && from <= 3));
    if (targetMoves) {
        KVCombatCharacterSprite* partner =
            supportFigureAt(step.side == 1 ? enemyFigures : playerFigures, from + targetChange);
        // With nobody at the destination no move is queued, and the action is finished normally
        // below.
        if (partner != nullptr) {
            CombatCrewStep move;
            move.type = STEP_MOVE;
            move.actor = target;
            move.target = partner;
            move.cost = kSupportFreeMove;
            move.slot = from + targetChange;
            move.side = step.side;
            pushUrgentStep(move);
            return;
        }
    } else if (talent->getPosChange() == 1 || talent->getPosChange() == -1) {
        // In this step the side names the line being attacked, so the user stands on the opposite
        // one: side 1 has its user looked up on -1.
        const int ownSide = step.side == 1 ? -1 : 1;
        if (queueTalentMove(actor, talent->getPosChange(), ownSide, true)) {
            return;
        }
    }
    // Reached only when no move was queued.
    finishTalentAction(step);
}
