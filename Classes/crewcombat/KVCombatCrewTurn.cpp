// The turns of a crew fight: the start of a turn with its initiative rolls
// and damage over time, initiative spending and its mark, and the next actor
// with closing ranks, the turn's end, bleeding, stun and morale breaks.

#include <algorithm>
#include <string>
#include <vector>

#include "actions/SGCallFuncND.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGMoveTo.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCrewCombatRules.h"
#include "crewcombat/KVCombatCrew.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Effects.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "rules/KVRandom.h"
#include "services/KVSoundEffects.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "ui/CCGTextWriterWidget.h"
#include "ui/KVEGridView.h"

namespace {

constexpr int kCrewTurnStartSound = 2;
constexpr int kCrewMachineBlastSound = 42;
// A stun and a morale break both spend this cost in nextActor, so a change here shifts both.
constexpr int kCrewStunCost = 12;
constexpr int kCrewPassCost = 10;
constexpr const char* kCrewRedFont = "fonts/font_kv2_numbers_red.fnt";
constexpr const char* kCrewGoldFont = "fonts/font_body_gold.fnt";

// These kinds skip setUpFigureAnimations when the fight's animations start, and a failed morale
// test never takes their turn.
bool crewIsNonHuman(int kind) { return kind == 3 || kind == 4 || kind == 5 || kind == 6; }

// A null array gives an empty list. The list is a copy of plain pointers that owns nothing, which
// lets startTurn and nextActor empty initiativeOrder and fill it again from the sorted copy.
std::vector<KVCombatCharacterSprite*> crewFiguresOf(sg::SGArray* array)
{
    std::vector<KVCombatCharacterSprite*> figures;
    for (unsigned i = 0; array != nullptr && i < array->count(); ++i) {
        figures.push_back(static_cast<KVCombatCharacterSprite*>(array->objectAtIndex(i)));
    }
    return figures;
}

// A turn's end on one combatant's effects: those of kinds 3 to 6 stand,
// the others lose a turn and go at their last. True when one went.
bool countDownEffects(KVEGameCharacterModel* model)
{
    sg::SGArray* effects = model != nullptr ? model->getEffects() : nullptr;
    bool lost = false;
    // Walked from the last index down, so that a removal shifts only effects already looked at. A
    // null or empty array starts at -1 and the loop never runs.
    for (int i = effects != nullptr ? static_cast<int>(effects->count()) - 1 : -1; i >= 0; --i) {
        auto* effect = dynamic_cast<KVEEffectModel*>(effects->objectAtIndex(static_cast<unsigned>(i)));
        if (effect == nullptr || (effect->getEffectType() >= 3 && effect->getEffectType() <= 6)) {
            continue;
        }
        // An effect with 3 active turns goes to 2, then to 1, and is removed on the third
        // countdown. A count already at 0 or below is removed at once.
        if (effect->getActiveTurns() <= 1) {
            effects->removeObjectAtIndex(static_cast<unsigned>(i));
            lost = true;
        } else {
            effect->setActiveTurns(effect->getActiveTurns() - 1);
        }
    }
    return lost;
}

}  // namespace

// The cost is taken from the model first, because showInitiativeMark reads the score that is left.
// The value returned is the cost asked for, not a measure of what the score lost.
int KVCombatCrew::spendInitiative(KVCombatCharacterSprite* figure, int cost)
{
    spendCombatInitiative(figure->getCharacterModel(), cost);
    showInitiativeMark(figure, false);
    return cost;
}

// Picks one of three looks from the model's score: the number while some is left, the penalty when
// the score is used up and capped, or a dimmed zero. A figure without a skeleton node has nothing
// to draw on, and either child may be missing by its tag.
void KVCombatCrew::showInitiativeMark(KVCombatCharacterSprite* figure, bool turnStart)
{
    spine::SkeletonAnimation* node = figure->getSpineNode();
    if (node == nullptr) {
        return;
    }
    KVEGameCharacterModel* model = figure->getCharacterModel();
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(kInitiativeLabelTag));
    auto* icon = dynamic_cast<sg::SGSprite*>(node->getChildByTag(kInitiativeIconTag));
    // The start of a turn comes this way whatever was rolled, so a roll of 0 still shows as a
    // fresh number and not as a spent or penalised figure.
    if (turnStart || model->getInitScore() > 0) {
        if (label != nullptr) {
            label->setCString(std::to_string(model->getInitScore()).c_str());
        }
        // Undoes what the last turn may have left: the opacity of 155 on a spent mark and the
        // penalty picture. Spending within a turn changes only the number, since the mark is
        // already in its full state.
        if (turnStart) {
            if (label != nullptr) {
                label->setOpacity(255);
            }
            if (icon != nullptr) {
                icon->setOpacity(255);
                setSpriteImage(icon, "icon_prop_init.png", true);
            }
        }
        return;
    }
    if (model->getInitiativeCapped()) {
        if (label != nullptr) {
            label->setCString("Penalty!");
        }
        if (icon != nullptr) {
            setSpriteImage(icon, "icon_prop_init_penalty.png", true);
        }
        return;
    }
    if (label != nullptr) {
        label->setCString("0");
        label->setOpacity(155);
    }
    if (icon != nullptr) {
        icon->setOpacity(155);
    }
}

// Rolls come first, then damage over time, then the saved turn count, and only then the sort,
// which needs the new scores. The step ends by queuing STEP_NEXT_ACTOR, which hands control to
// nextActor.
void KVCombatCrew::startTurn(CombatCrewStep&)
{
    for (KVCombatCharacterSprite* figure : crewFiguresOf(initiativeOrder)) {
        KVEGameCharacterModel* model = figure->getCharacterModel();
        model->rollInitiative();
        showInitiativeMark(figure, true);
        writeSlotRow(figure);
        KVEEffectModel* total = model->getEffectTotal();
        if (total == nullptr || model->getCharacterId() == KVEGameCharacterModel::kMachine) {
            continue;
        }
        // Poison and bleeding are rolled apart and each is floored at zero before they are added,
        // so a strong resistance to one never lessens the other. Poison of 6 against a resistance
        // roll of 9 adds 0, bleeding of 8 against 3 adds 5, and the figure takes 5 in one blow.
        int damage = 0;
        if (total->getPoison() > 0) {
            const int resisted = rollDie(total->getPoisonRes());
            const int dealt = rollHalfToFull(total->getPoison()) - resisted;
            damage += std::max(dealt, 0);
        }
        if (total->getBleed() > 0) {
            const int resisted = rollDie(total->getBleedRes());
            const int dealt = rollHalfToFull(total->getBleed()) - resisted;
            damage += std::max(dealt, 0);
        }
        // A true result from applyDamage is treated as the figure going down: only then are the
        // death stance and the check for deaths queued. A figure that lives through the damage
        // needs nothing more here.
        if (damage <= 0 || !applyDamage(figure, damage, false)) {
            continue;
        }
        if (model->getCharacterId() == KVEGameCharacterModel::kMachine) {
            explodeMachine(figure);
        }
        pauseStepsFor(2.0f, 0.2f);
        if (figure->getSpineNode() != nullptr) {
            figure->getSpineNode()->addAnimation(0, "Death Stance2", false, 0.25f);
        }
        // The deaths go into the urgent queue, apart from the ordinary one that gets the next
        // actor at the end of this method.
        CombatCrewStep deaths;
        deaths.type = STEP_CHECK_DEATHS;
        deaths.target = figure;
        deaths.side = model->getCharacterPlayerId();
        pushUrgentStep(deaths);
    }
    playSoundEffect(kCrewTurnStartSound, false);
    KVEGameCombatPendingModel* pending = pendingCombat();
    int turn = 1;
    if (pending != nullptr) {
        // Raised before the row is written, so the save and the banner show the same turn. Without
        // a pending combat the turn reads 1, and a stored count below 1 is shown as 1 too.
        pending->setCombatTurn(pending->getCombatTurn() + 1);
        if (getGameDb() != nullptr) {
            gamedb::updateGameCombatPending(*getGameDb(), pending);
        }
        turn = std::max(1, pending->getCombatTurn());
    }
    if (mapHost != nullptr) {
        mapHost->commitSaveTransaction();
    }
    // Sorted in a copy and put back, as the array itself has no order of its own to keep. The
    // front of the copy is also the figure named in the log as acting first.
    std::vector<KVCombatCharacterSprite*> order = crewFiguresOf(initiativeOrder);
    std::sort(order.begin(), order.end(), compareInitiative);
    initiativeOrder->removeAllObjects();
    for (KVCombatCharacterSprite* figure : order) {
        initiativeOrder->addObject(figure);
    }
    // Made once and kept: setRemovedWhenDone(false) leaves the widget in the scene after its text
    // has run, so later turns only write new text into it.
    if (turnBanner == nullptr) {
        turnBanner = CCGTextWriterWidget::create(
            sg::SGPoint(static_cast<float>(sceneWidth), static_cast<float>(sceneHeight)), 0);
        if (turnBanner != nullptr) {
            turnBanner->setPosition(
                sg::SGPoint(static_cast<float>(sceneWidth / 2), static_cast<float>(sceneHeight) - 19.0f));
            turnBanner->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
            turnBanner->setRemovedWhenDone(false);
            turnBanner->setScale(1.2f);
            addChild(turnBanner);
        }
    }
    if (turnBanner != nullptr) {
        turnBanner->writeText("Turn " + std::to_string(turn));
    }
    addLogLine("** Starting Turn " + std::to_string(turn) + " **", 0);
    if (!order.empty()) {
        KVEGameCharacterModel* first = order.front()->getCharacterModel();
        addLogLine(first->getDisplayName() + " acts first with highest Initiative of " +
                       std::to_string(first->getInitScore()),
                   0);
    }
    pauseStepsFor(2.0f, 0.25f);
    CombatCrewStep next;
    next.type = STEP_NEXT_ACTOR;
    pushStep(next);
}

// Three blasts are drawn at the machine's slot, each picked at random from four animations, so the
// same one can come up twice. A vault blast starts its pictures without the 0.2 delay and spreads
// its sounds out, while the other kind sounds all three together at 0.3.
void KVCombatCrew::explodeMachine(KVCombatCharacterSprite* figure, bool vaultBlast)
{
    KVEGameCharacterModel* model = figure->getCharacterModel();
    const sg::SGPoint at = slotPosition(model->getCharacterPlayerId(), model->getSlot()) - sg::SGPoint(0.0f, 50.0f);
    struct Blast {
        const char* prefix;
        int last;
        float delay;
    };
    // The second value is the number of the last frame, counted from 1, and the third the time of
    // one frame. The plasma's 14 frames at 0.09 seconds run for about 1.26 seconds, the first
    // fragment blast's 7 at 0.12 for about 0.84.
    static const Blast blasts[] = {{"sprite_grenade_frag0", 7, 0.12f},
                                   {"sprite_grenade_eshock0", 7, 0.11f},
                                   {"sprite_grenade_smoke0", 12, 0.09f},
                                   {"sprite_grenade_plasma0", 14, 0.09f}};
    for (int i = 0; i < 3; ++i) {
        const Blast& blast = blasts[randomBelow(4)];
        if (sg::SGSprite* sprite =
                createFrameAnimation(blast.prefix, 1, blast.last, blast.delay, 1, vaultBlast ? 0.0f : 0.2f, 0.05f)) {
            sprite->setPosition(at);
            sprite->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
            sprite->setScale(2.0f);
            if (batchNode != nullptr) {
                batchNode->addChild(sprite, 16);
            }
        }
        // Fast combat keeps the pictures and drops only the sounds. For a vault blast the three
        // sounds come at 0.2, 0.4 and 0.6 seconds.
        if (!isFastCombat()) {
            playDelayedSound(vaultBlast ? 0.2f * static_cast<float>(i) + 0.2f : 0.3f, kCrewMachineBlastSound);
        }
    }
}

// Takes back a half-given order: move mode, the chosen talent, its cost, the combat object and the
// target selectors. It works on activeFigure, so nextActor sets the new actor first and this then
// clears any choice left on him.
void KVCombatCrew::clearOrder()
{
    // Only the value 1 is closed here; any other panel state is left as it is.
    if (panelOpen == 1) {
        panelOpen = 0;
    }
    if (activeFigure != nullptr) {
        activeFigure->setMoveMode(false);
    }
    selectedTalentIndex = -1;
    if (costLabel != nullptr) {
        costLabel->setCString("");
    }
    // The page stays where the player turned it: a reload alone would scroll
    // the grid back to its first page, away from the cell just pressed.
    reloadTalentGrid(true);
    if (activeFigure != nullptr) {
        activeFigure->getCharacterModel()->setCombatObject(nullptr);
    }
    // Both sides' selectors are hidden by opacity and stay in the scene. The two arrays are walked
    // together because a talent may have lit slots on either side.
    for (int slot = 0; slot < 4; ++slot) {
        for (sg::SGMenuItemSprite* selector : {crewSelectors[slot], enemySelectors[slot]}) {
            if (selector != nullptr) {
                selector->setOpacity(0);
            }
        }
    }
}

// Run once in a fight, on the first nextActor, and guarded there by figureAnimationsStarted. Each
// effect has a track of its own above the body's track 0, so the loops play over the stance and
// over one another without replacing it.
void KVCombatCrew::startFigureAnimations()
{
    for (KVCombatCharacterSprite* figure : crewFiguresOf(initiativeOrder)) {
        KVEGameCharacterModel* model = figure->getCharacterModel();
        spine::SkeletonAnimation* node = figure->getSpineNode();
        if (node == nullptr) {
            continue;
        }
        if (!crewIsNonHuman(model->getCharacterId())) {
            setUpFigureAnimations(figure);
        }
        // The empty animation gives the stance something to queue behind. The random delay of 1 to
        // 4 seconds keeps the figures from moving in step.
        node->setAnimation(0, "Empty Animation", false);
        node->addAnimation(0, model->getStandAnimationName(), true, static_cast<float>(randomBelow(4) + 1));
        if (figure->isPinnedShown()) {
            node->setAnimation(5, "Effect Pinned Run", true);
        }
        if (figure->isPoisonShown()) {
            node->setAnimation(6, "Effect Poison Run", true);
        }
        if (figure->isBleedShown()) {
            node->setAnimation(10, "Effect Bleed Run", true);
        }
        if (figure->isStealthShown()) {
            node->setAnimation(7, "Effect Stealth Run", true);
        }
        // A stun uses two tracks: the running loop on 8 and, on 9, the picture of its level, so a
        // level of 2 plays "Effect Stunned 2" once.
        if (figure->getStunLevelShown() > 0) {
            node->setAnimation(8, "Effect Stunned Run", true);
            node->setAnimation(9, "Effect Stunned " + std::to_string(figure->getStunLevelShown()), false);
        }
    }
    figureAnimationsStarted = true;
}

// Moves figures towards slot 0 over the empty slots. With slots 0, 2 and 3 filled, key 1 makes the
// gap -1, so the figure at 2 goes to 1 and the one at 3 goes to 2. Going up from key 0 means the
// slot moved into has already been emptied. The dictionary's key and the model's slot must agree
// on entry, and both are changed together.
void KVCombatCrew::closeRanks(sg::SGDictionary* figures, int side, bool& moved)
{
    int gap = 0;
    for (int key = 0; key < 4; ++key) {
        auto* figure = dynamic_cast<KVCombatCharacterSprite*>(figures->objectForKey(key));
        if (figure == nullptr) {
            --gap;
            continue;
        }
        if (gap >= 0) {
            continue;
        }
        KVEGameCharacterModel* model = figure->getCharacterModel();
        const int slot = model->getSlot() + gap;
        // Leaving the dictionary may drop the last reference to the figure, so it is held until it
        // has been put back under its new key.
        const sg::SGHeld heldFigure(figure);
        figures->removeObjectForKey(key);
        model->setSlot(slot);
        figures->setObject(figure, slot);
        if (figure->getSpineNode() != nullptr) {
            figure->getSpineNode()->runAction(sg::SGMoveTo::create(isFastCombat() ? 0.2f : 0.6f, slotPosition(side, slot)));
        }
        refreshFigureStatus(figure);
        // Set but never cleared here, so nextActor can pass one flag through both sides and pause
        // once if either of them moved.
        moved = true;
    }
}

// Each pass ends the fight, begins a new turn, passes over a figure that cannot act, or makes the
// front figure active. The outcomes that do not wait for an order queue a further step, which
// keeps the fight going without this method calling itself.
void KVCombatCrew::nextActor(CombatCrewStep&)
{
    // The enemies are looked at first, so a fight that empties both sides at once is a victory.
    if (enemyFigures->count() == 0) {
        CombatCrewStep victory;
        victory.type = STEP_VICTORY;
        pushStep(victory);
        return;
    }
    if (playerFigures->count() == 0) {
        CombatCrewStep defeat;
        defeat.type = STEP_DEFEAT;
        pushStep(defeat);
        return;
    }
    if (mapHost != nullptr) {
        mapHost->commitSaveTransaction();
    }
    if (!figureAnimationsStarted) {
        startFigureAnimations();
    }
    bool moved = false;
    closeRanks(playerFigures, -1, moved);
    closeRanks(enemyFigures, 1, moved);
    if (moved) {
        pauseStepsFor(0.4f, 0.15f);
    }
    // The last actor's talents leave the grid before any of the returns below, so none are offered
    // while a turn restarts or a stunned figure is passed over. The new actor's are filled in at
    // the end.
    retainMember(gridTalents, sg::SGArray::create());
    talentCount = 0;
    selectedTalentIndex = -1;
    if (talentGrid != nullptr) {
        talentGrid->setItemCount(0);
        talentGrid->reloadData();
        gridScrollY = static_cast<int>(talentGrid->getContentOffset().y);
    }
    std::vector<KVCombatCharacterSprite*> order = crewFiguresOf(initiativeOrder);
    // Figures spend initiative at different rates, so the order is made again before every action.
    // The stable sort keeps figures that compare equal in the order they already had.
    std::stable_sort(order.begin(), order.end(), compareInitiative);
    initiativeOrder->removeAllObjects();
    for (KVCombatCharacterSprite* figure : order) {
        initiativeOrder->addObject(figure);
    }
    if (order.empty()) {
        return;
    }
    KVCombatCharacterSprite* actor = order.front();
    KVEGameCharacterModel* model = actor->getCharacterModel();
    // The front figure has the highest score, so when it has none left nobody has.
    if (model->getInitScore() <= 0) {
        // Nobody has initiative left: the fight's effects count down a turn,
        // in the save and in the combatants alike, and a new turn begins.
        if (getGameDb() != nullptr) {
            gamedb::purgeCharacterEffects(*getGameDb());
        }
        // The same countdown on the combatants; only a figure that lost an
        // effect is redrawn, so a lasting stun keeps its running loop.
        for (KVCombatCharacterSprite* figure : order) {
            if (countDownEffects(figure->getCharacterModel())) {
                refreshEffectTotals(figure);
            }
        }
        queueRoundTalents();
        CombatCrewStep start;
        start.type = STEP_START_TURN;
        pushStep(start);
        return;
    }
    KVEEffectModel* total = model->getEffectTotal();
    const sg::SGPoint textAt = figureTextPoint(actor);
    // Bleeding is rolled again each time a figure comes up to act, besides the roll in startTurn;
    // poison is rolled only there. A figure that survives goes on to the stun and morale tests
    // below.
    if (total != nullptr && total->getBleed() > 0 && model->getCharacterId() != KVEGameCharacterModel::kMachine) {
        const int dealt = rollHalfToFull(total->getBleed());
        const int resisted = rollDie(total->getBleedRes());
        if (dealt - resisted > 0 && applyDamage(actor, dealt - resisted, false)) {
            showFloatingText(kCrewRedFont, textAt, "Bled Out!", 18.0f);
            pauseStepsFor(2.0f, 0.2f);
            if (actor->getSpineNode() != nullptr) {
                actor->getSpineNode()->addAnimation(0, "Death Stance2", false, 0.25f);
            }
            CombatCrewStep deaths;
            deaths.type = STEP_CHECK_DEATHS;
            deaths.target = actor;
            deaths.side = model->getCharacterPlayerId();
            pushUrgentStep(deaths);
            CombatCrewStep next;
            next.type = STEP_NEXT_ACTOR;
            pushStep(next);
            return;
        }
    }
    // The draw runs from 1 to 100 and must be below the stun value. A value of 30 stuns on draws 1
    // to 29, and a value of 100 still lets a draw of 100 through.
    const int stunDraw = randomBelow(100) + 1;
    if (total != nullptr && total->getStunned() > stunDraw) {
        // A stun costs initiative, not the whole turn: a figure with some left is sorted in again
        // and draws anew when it next comes up.
        spendInitiative(actor, kCrewStunCost);
        writeSlotRow(actor);
        showFloatingText(kCrewRedFont, textAt, "Stunned!", 18.0f);
        pauseStepsFor(0.8f, 0.2f);
        CombatCrewStep next;
        next.type = STEP_NEXT_ACTOR;
        pushStep(next);
        return;
    }
    bool toast = true;
    // A spirit of 40 or more is never put to the test. Below that, a break costs the same as a
    // stun, unless one of the exemptions below is met first.
    if (model->getSpirit() < 40) {
        const int draw = randomBelow(100) + 1;
        if (crewMoraleBreaks(model->getSpirit(), draw)) {
            if (crewIsNonHuman(model->getCharacterId())) {
                showFloatingText(kCrewRedFont, textAt, "Never Breaks!", 18.0f);
                // The toast is held back only for these kinds. The three traits show their own
                // text and still announce the actor below.
                toast = false;
            } else if (model->hasTrait(179)) {
                showFloatingText(kCrewGoldFont, textAt, "Single-Minded!", 18.0f);
            } else if (model->hasTrait(218)) {
                showFloatingText(kCrewGoldFont, textAt, "Battle Proven!", 18.0f);
            } else if (model->hasTrait(40)) {
                showFloatingText(kCrewGoldFont, textAt, "Fearless!", 18.0f);
            } else {
                spendInitiative(actor, kCrewStunCost);
                writeSlotRow(actor);
                showFloatingText(kCrewRedFont, textAt, "Morale Break!", 18.0f);
                pauseSteps();
                pauseStepsFor(0.8f, 0.2f);
                CombatCrewStep next;
                next.type = STEP_NEXT_ACTOR;
                pushStep(next);
                return;
            }
        }
    }
    if (toast) {
        showToast(model->getDisplayName().c_str(),
                  ("Acting on Initiative " + std::to_string(model->getInitScore())).c_str());
    }
    // From here the actor really acts. This must come before clearOrder, which works on
    // activeFigure.
    activeFigure = actor;
    if (activeMarker != nullptr) {
        activeMarker->stopAllActions();
        const sg::SGPoint markAt = slotPosition(model->getCharacterPlayerId(), model->getSlot()) +
                                   sg::SGPoint(0.0f, slotSpacing.y / 3.0f);
        const bool fast = isFastCombat();
        activeMarker->runAction(sg::SGSpawn::create(sg::SGMoveTo::create(fast ? 0.1f : 0.4f, markAt),
                                                    sg::SGFadeIn::create(fast ? 0.1f : 0.5f)));
    }
    clearOrder();
    retainMember(gridTalents, sg::SGArray::create());
    // Player id 1 is the enemy's side: its turn is handed on as a step carrying the actor, and
    // gridTalents stays empty. Any other id gets its talents laid out for the player to choose
    // from.
    if (model->getCharacterPlayerId() == 1) {
        CombatCrewStep enemyTurn;
        enemyTurn.type = STEP_ENEMY_TURN;
        enemyTurn.actor = actor;
        pushStep(enemyTurn);
    } else {
        sg::SGArray* talents = model->getTalents();
        for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
            if (auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i))) {
                gridTalents->addObject(talent);
            }
        }
        // Moving is not among the model's own talents, so an entry for it is built anew for each
        // actor and put at the front. It targets the figure itself and is open from positions 0 to
        // 3.
        KVETalentModel* move = KVETalentModel::create();
        move->setPngPath("talent_move");
        move->setTalentName("Move");
        move->setTalentType(1);
        move->setUseMinPos(0);
        move->setUseMaxPos(3);
        move->setCooldown(8);
        move->setTargetType("TARGET_SELF");
        gridTalents->insertObject(move, 0);
        model->setCombatObject(nullptr);
        actor->setMoveMode(false);
    }
    talentCount = static_cast<int>(gridTalents->count());
    selectedTalentIndex = -1;
    if (talentGrid != nullptr) {
        // The count is set before the reload, which lays the grid out by it. The scroll position
        // is read afterwards, since the reload may have moved it.
        talentGrid->setItemCount(talentCount);
        talentGrid->reloadData();
        gridScrollY = static_cast<int>(talentGrid->getContentOffset().y);
    }
    talentPage = 1;
    if (pageLabel != nullptr) {
        // Counted as the paging counts: an enemy's empty grid has no page.
        pageLabel->setCString(("1/" + std::to_string(talentPageCount())).c_str());
        pageLabel->setVisible(true);
    }
    setInputEnabled(true);
}

// True only when a figure outside the enemy's side is active, nothing is paused and both queues
// are empty. A step still waiting could move or kill figures, so an order must not be taken before
// it has run.
bool KVCombatCrew::isAwaitingOrder() const
{
    return activeFigure != nullptr && activeFigure->getCharacterModel() != nullptr &&
           activeFigure->getCharacterModel()->getCharacterPlayerId() != 1 && paused == 0 && stepQueue.empty() &&
           urgentStepQueue.empty();
}

// Passing spends 10 and does not end the figure's turn: if some initiative is left, nextActor
// sorts it in again and it may act once more. A null figure queues nothing.
void KVCombatCrew::passTurn(KVCombatCharacterSprite* figure)
{
    if (figure == nullptr) {
        return;
    }
    spendInitiative(figure, kCrewPassCost);
    writeSlotRow(figure);
    CombatCrewStep next;
    next.type = STEP_NEXT_ACTOR;
    pushStep(next);
}
