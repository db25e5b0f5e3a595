// Attacks and moves of a crew fight: the opposed attack roll, the damage
// lines of the log, walking to another place, the wind-up of an attack, the
// attack against each target and what follows it for the attacker.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGMoveTo.h"
#include "actions/SGScaleTo.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCrewCombatRules.h"
#include "crewcombat/KVCombatCrew.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Effects.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEModelText.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "rules/KVRandom.h"
#include "services/KVSoundEffects.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "ui/KV2HoverLayer.h"

namespace {

// An attack runs as two queued steps. beginAttackStep settles the weapon, rolls against the main
// target and starts the animation; after a pause resolveAttackStep reuses that roll, rolls for
// further targets, deals the damage and calls finishAttackStep. That last part queues one
// continuation: a free move, a counter attack or the next actor. A move is also two steps,
// moveStep for the walk and moveDoneStep for the change of slots. The steps share the weapon and
// the merged attack effect kept on the talent, so the roll has to come before the damage code that
// reads them.
constexpr const char* kAttackRedFont = "fonts/font_kv2_numbers_red.fnt";
// A step cost of -99 marks an action that is not paid for: moveStep and finishAttackStep compare
// with it before they spend initiative. Shoves, follow-up moves and counters are queued with it.
constexpr int kAttackNoCost = -99;
// A paid move costs this fixed amount; moveStep looks at step.cost just to tell free from paid and
// ignores its size.
constexpr int kAttackMoveCost = 10;

// Asked of attackers and defenders alike: it decides the weapon name and wind-up sound of the one,
// and the hurt and miss sounds of the other.
bool attackIsXeno(const KVEGameCharacterModel* model)
{
    return model->getCharacterId() == 3 || model->getCharacterId() == 6;
}

// The name of what strikes: a xeno's natural weapon, else the talent's.
std::string attackWeaponName(const KVEGameCharacterModel* attacker, const KVETalentModel* talent)
{
    if (attackIsXeno(attacker)) {
        return attacker->getNaturalAttackName();
    }
    // The weapon is read from the talent, not looked up, so weaponForTalent has to have run for
    // this talent first. With no weapon the name is empty and the log line simply has a gap there.
    const KVEWeaponModel* weapon = talent->getCombatWeapon();
    return weapon != nullptr ? weapon->getWeaponName() : std::string();
}

// The kind follows the side of the attacker, also for a line about the defender's block: 2 for the
// enemy (player id 1), 0 otherwise. The dice lines in this file use kind 1 instead.
int attackLogKind(const KVEGameCharacterModel* attacker) { return attacker->getCharacterPlayerId() == 1 ? 2 : 0; }

// An attack without a weapon counts as ranged, so it takes the ranged damage bonus, meets the
// armour's protection instead of its absorption, and shows the miss marker.
bool attackIsRanged(const KVEWeaponModel* weapon) { return weapon == nullptr || weapon->isRanged(); }

// A zero-filled effect stands in for a missing total, so the rules read 0.
const KVEEffectModel& attackTotals(const KVEGameCharacterModel* model)
{
    // Made once, on the first call that needs it, and retained so that the reference handed out
    // stays valid for the rest of the run. It is shared by all combatants without totals and must
    // not be changed.
    static KVEEffectModel* none = [] {
        KVEEffectModel* empty = KVEEffectModel::create();
        empty->retain();
        return empty;
    }();
    return model->getEffectTotal() != nullptr ? *model->getEffectTotal() : *none;
}

// Either the mode flag or a stealth bonus of exactly 10 is enough. resolveAttackStep turns this
// into extra critical chance.
bool attackStealthed(const KVEEffectModel& totals) { return totals.getHasStealthMode() || totals.getStealthBonus() == 10; }

// The size a figure has when its walk in moveStep ends. Later rules override earlier ones: skin
// 1150 leaves 150 after the modulo and gives 0.46, skin 1100 leaves 100 and stays at 0.5, but a
// character id of 3, 4, 5 or 7 replaces either value. The result is multiplied by the scene's
// scale.
float attackWalkScale(const KVEGameCharacterModel* model, float combatScale)
{
    float scale = 0.5f;
    if (model->getCrewSkinId() % 1000 > 100) {
        scale = 0.46f;
    }
    const int kind = model->getCharacterId();
    if (kind == 3 || kind == 4 || kind == 7) {
        scale = 0.32f;
    }
    if (kind == 5) {
        scale = 0.42f;
    }
    return scale * combatScale;
}

// Copies bare pointers without retaining them, so the list is for use at once, not for keeping. A
// null array gives an empty list, and the unchecked cast relies on the array holding nothing but
// figures.
std::vector<KVCombatCharacterSprite*> attackFiguresOf(sg::SGArray* array)
{
    std::vector<KVCombatCharacterSprite*> figures;
    for (unsigned i = 0; array != nullptr && i < array->count(); ++i) {
        figures.push_back(static_cast<KVCombatCharacterSprite*>(array->objectAtIndex(i)));
    }
    return figures;
}

}  // namespace

// ---- the attack roll ----

int KVCombatCrew::rollAttack(KVCombatCharacterSprite* attacker, KVETalentModel* talent,
                             KVCombatCharacterSprite* defender)
{
    KVEWeaponModel* weapon = talent->getCombatWeapon();
    // The talent's effect with the weapon's own effect added is built on the first roll and kept
    // on the talent. Later rolls and resolveAttackStep read the same object, so the weapon's share
    // is merged during that first build and not again. A missing database or effect row leaves an
    // empty effect rather than a null one.
    auto* attackEffect = dynamic_cast<KVEEffectModel*>(talent->getCombatObject());
    if (attackEffect == nullptr) {
        attackEffect = getDataDb() != nullptr ? getDataDb()->readEffect(talent->getEffect()) : nullptr;
        if (attackEffect == nullptr) {
            attackEffect = KVEEffectModel::create();
        }
        if (weapon != nullptr && weapon->getEffectId() != 0 && getDataDb() != nullptr) {
            if (KVEEffectModel* own = getDataDb()->readEffect(weapon->getEffectId())) {
                attackEffect->addEffect(own);
            }
        }
        talent->setCombatObject(attackEffect);
    }
    KVEGameCharacterModel* ours = attacker->getCharacterModel();
    KVEGameCharacterModel* theirs = defender->getCharacterModel();
    const CrewAttackPools pools = crewAttackPools(ours, talent, weapon, attackEffect, theirs);
    int attack = crewRollSuccesses(pools.attackStrong, pools.attackStandard, pools.attackBonus);
    int defence = crewRollSuccesses(pools.defendStrong, pools.defendStandard, pools.defendBonus);
    // The scale works on the enemy's successes in both directions: on its defence when the player
    // attacks, on its attack otherwise. The result is cut to a whole number, so 5 successes at a
    // scale of 1.5 become 7. This happens before the dice line is written, so the log shows the
    // numbers that are compared.
    const double scale = getGameData() != nullptr ? getGameData()->getCrewCombatScale() : 1.0;
    if (ours->getCharacterPlayerId() == -1) {
        defence = static_cast<int>(static_cast<double>(defence) * scale);
    } else {
        attack = static_cast<int>(static_cast<double>(attack) * scale);
    }
    queueLogLine(kveFormatText("  >Attack [%ds+%d]%s=%d vs. Defend [%ds+%d]%s=%d", pools.attackStrong,
                               pools.attackStandard, crewBonusText(pools.attackBonus).c_str(), attack,
                               pools.defendStrong, pools.defendStandard, crewBonusText(pools.defendBonus).c_str(),
                               defence),
                 1);
    const std::string weaponName = attackWeaponName(ours, talent);
    // A block is tried when the attack would otherwise land or tie; a losing attack falls through
    // to the plain miss below. Draws of 26 to 99 pass, 74 in 100. It returns -1 like a miss, so
    // the caller plays the miss animation and counts no hit.
    if (attackTotals(theirs).getHasAutoBlock() && attack >= defence && randomBelow(100) > 25) {
        addLogLine(theirs->getDisplayName() + " blocks " + ours->getDisplayName() + "'s attack with " +
                       (weapon != nullptr ? weapon->getWeaponName() : weaponName),
                   attackLogKind(ours));
        showFloatingText("fonts/font_body_gold.fnt",
                         defender->getNodePosition() + sg::SGPoint(0.0f, 0.78f * slotSpacing.y), "Blocked!", 18.0f);
        // Half of the blocks use up effects 1172 and 1218. The rows are deleted before the totals
        // are refreshed, so that the defender's totals no longer count them.
        if (coinFlip()) {
            if (getGameDb() != nullptr) {
                gamedb::deleteCharacterEffectByEffectId(*getGameDb(), theirs->getGameCharacterId(), 1172);
                gamedb::deleteCharacterEffectByEffectId(*getGameDb(), theirs->getGameCharacterId(), 1218);
            }
            refreshEffectTotals(defender);
        }
        return -1;
    }
    if (attack > defence) {
        return 1;
    }
    // A tie writes no line of its own. resolveAttackStep treats just negative outcomes as misses,
    // so a tie goes on to damage as a hit does.
    if (attack == defence) {
        return 0;
    }
    addLogLine(ours->getDisplayName() + " misses " + theirs->getDisplayName() + " with " + weaponName,
               attackLogKind(ours));
    return -1;
}

// ---- the damage lines ----

void KVCombatCrew::logPhysicalDamage(KVCombatCharacterSprite* attacker, KVCombatCharacterSprite* target,
                                     KVETalentModel*, bool melee, int weaponDamage, int weaponDamageDice, float mult,
                                     int damage, int soakPercent, bool pierced, float critical, int pierce,
                                     const std::string& kind)
{
    KVEGameCharacterModel* theirs = target->getCharacterModel();
    const KVEArmorModel* armor = theirs->getArmor();
    if (kind == "Phys") {
        const int deflection = (armor != nullptr ? armor->getHardness() : 0) + attackTotals(theirs).getHardBonus();
        // The caller passes the pierce of talent and weapon without the attacker's effect totals,
        // because they are added here; passing the full sum would count them twice. Hardness 30
        // with a bonus of 10 against 5 from totals and 15 from pierce prints 40% - 20% = 20%.
        const int piercing = attackTotals(attacker->getCharacterModel()).getPenBonus() + pierce;
        queueLogLine(kveFormatText("  >[%d%% Deflect]-[%d%% Pierce]=%d%% to Deflect", deflection, piercing,
                                   deflection - piercing),
                     1);
    }
    // This is the soak printed in brackets, built from fortitude and armour. The dealt amount
    // below is worked out from soakPercent, the value the caller rolled.
    const int shownSoak = theirs->getAttFortitude() / 2 +
                          (armor != nullptr ? (melee ? armor->getAbsorption() : armor->getProtection()) : 0);
    const std::string bonus = mult != 1.0f ? kveFormatText("x[%d%%]", static_cast<int>(mult * 100.0f)) : "";
    // Repeats the subtraction resolveAttackStep makes after this call, since damage arrives here
    // before soak but after any critical. 37 damage at 25% soak is 27.75, printed as 27.
    const int dealt = static_cast<int>(static_cast<float>(damage) -
                                       static_cast<float>(damage) * static_cast<float>(soakPercent) / 100.0f);
    // The range is the weapon's own, before the multiplier, which is printed beside it when it is
    // not 1. Damage 10 with 6 damage dice shows as 11-16.
    const int low = weaponDamage + 1;
    const int high = weaponDamage + weaponDamageDice;
    std::string line;
    // Zero stands for no critical; a real one is a factor above 1 and gets its own bracket.
    if (critical != 0.0f) {
        line = kveFormatText(pierced ? "  >%s Dmg [%.2f Crit]x[%d-%d]%s=%dp -Soak [%d%%]=%d "
                                     : "  >%s Dmg [%.2f Crit]x[%d-%d]%s=%d - Soak [%d%%]=%d ",
                             kind.c_str(), static_cast<double>(critical), low, high, bonus.c_str(), damage, shownSoak,
                             dealt);
    } else {
        line = kveFormatText(pierced ? "  >%s Dmg [%d-%d]%s=%dp - Soak [%d%%]=%d " : "  >%s Dmg [%d-%d]%s=%d - Soak [%d%%]=%d ",
                             kind.c_str(), low, high, bonus.c_str(), damage, shownSoak, dealt);
    }
    queueLogLine(line, 1);
}

// Writes text and changes nothing; the caller has already rolled dealt. The lower ends are halves
// cut to whole numbers: an amount of 9 prints as 4-9, a soak of 7 as 4-7.
void KVCombatCrew::logElementalDamage(int amount, int soak, int dealt, const std::string& kind)
{
    queueLogLine(kveFormatText("  >%s Dmg [%d-%d] - Soak [%d-%d]=%d Dmg", kind.c_str(),
                               static_cast<int>(static_cast<float>(amount) * 0.5f), amount, soak / 2 + 1, soak, dealt),
                 1);
}

// Has to run after applyDamage, because the choice between "hits" and "hits and KILLs" reads the
// health the target has left. Negative damage is logged as 0.
void KVCombatCrew::logHit(KVCombatCharacterSprite* attacker, KVCombatCharacterSprite* target, KVETalentModel* talent,
                          int damage, bool pierced)
{
    damage = std::max(damage, 0);
    KVEGameCharacterModel* ours = attacker->getCharacterModel();
    KVEGameCharacterModel* theirs = target->getCharacterModel();
    const std::string weapon = attackWeaponName(ours, talent);
    std::string line;
    if (damage == 0) {
        line = kveFormatText("%s hits %s with %s but causes 0 Dmg", ours->getDisplayName().c_str(),
                             theirs->getDisplayName().c_str(), weapon.c_str());
    } else {
        line = kveFormatText(theirs->getHealth() > 0 ? "%s hits %s with %s for %d%s Dmg"
                                                     : "%s hits and KILLs %s with %s for %d%s Dmg",
                             ours->getDisplayName().c_str(), theirs->getDisplayName().c_str(), weapon.c_str(), damage,
                             pierced ? "p" : "");
    }
    addLogLine(line, attackLogKind(ours));
}

// ---- moves ----

void KVCombatCrew::moveStep(CombatCrewStep& step)
{
    KVCombatCharacterSprite* actor = step.actor.get();
    if (actor == nullptr) {
        return;
    }
    KVCombatCharacterSprite* partner = step.target.get();
    KVEGameCharacterModel* model = actor->getCharacterModel();
    spine::SkeletonAnimation* node = actor->getSpineNode();
    const float sA = attackWalkScale(model, combatScale);
    // The sign of the horizontal scale is the way the figure faces. It is multiplied into each
    // scale action, or a mirrored figure would turn round while walking. The partner stands on the
    // same side, so it uses the same sign.
    const float d = node != nullptr && node->getScaleX() < 0.0f ? -1.0f : 1.0f;
    const sg::SGPoint destination = slotPosition(step.side, step.slot);
    // The model still holds the old slot here, which makes it the place a partner walks to. The
    // slots themselves change in moveDoneStep.
    const sg::SGPoint vacated = slotPosition(step.side, model->getSlot());
    spine::SkeletonAnimation* partnerNode = partner != nullptr ? partner->getSpineNode() : nullptr;
    if (isFastCombat()) {
        if (partnerNode != nullptr) {
            partnerNode->runAction(sg::SGMoveTo::create(0.2f, vacated));
        }
        if (node != nullptr) {
            node->runAction(sg::SGMoveTo::create(0.2f, destination));
        }
    } else {
        // Both figures cross in 0.6 s. The partner shrinks by 0.01 for the first half and the
        // actor grows by 0.01, so one seems to pass behind the other, and each returns to its
        // walking scale in the second half.
        if (partnerNode != nullptr) {
            const float sB = attackWalkScale(partner->getCharacterModel(), combatScale);
            partnerNode->runAction(sg::SGSpawn::create(
                sg::SGMoveTo::create(0.6f, vacated),
                sg::SGSequence::create(sg::SGScaleTo::create(0.3f, d * (sB - 0.01f), sB - 0.01f),
                                       sg::SGScaleTo::create(0.3f, d * sB, sB))));
        }
        if (node != nullptr) {
            node->runAction(sg::SGSpawn::create(
                sg::SGMoveTo::create(0.6f, destination),
                sg::SGSequence::create(sg::SGScaleTo::create(0.3f, d * (sA + 0.01f), sA + 0.01f),
                                       sg::SGScaleTo::create(0.3f, d * sA, sA))));
        }
    }
    actor->setMoveMode(false);
    if (step.cost != kAttackNoCost) {
        spendInitiative(actor, kAttackMoveCost);
    }
    // The copy keeps actor, partner, side and slot for moveDoneStep, which must know the same
    // places the walk was started with.
    CombatCrewStep done = step;
    done.type = STEP_MOVE_DONE;
    pushStep(done);
}

void KVCombatCrew::moveDoneStep(CombatCrewStep& step)
{
    KVCombatCharacterSprite* actor = step.actor.get();
    KVCombatCharacterSprite* partner = step.target.get();
    sg::SGDictionary* side = step.side == -1 ? playerFigures : step.side == 1 ? enemyFigures : nullptr;
    if (actor != nullptr && side != nullptr) {
        KVEGameCharacterModel* model = actor->getCharacterModel();
        // The old slot is read before anything is overwritten, as the partner inherits it. Both
        // entries are removed before either is set: for a swap of 1 and 2, keys 1 and 2 are
        // cleared, the partner goes to 1, then the actor to 2. Removing the partner's key later
        // would throw out the actor just put there.
        const int oldSlot = model->getSlot();
        side->removeObjectForKey(oldSlot);
        if (partner != nullptr) {
            KVEGameCharacterModel* other = partner->getCharacterModel();
            side->removeObjectForKey(other->getSlot());
            other->setSlot(oldSlot);
            side->setObject(partner, oldSlot);
            if (partner->getSpineNode() != nullptr) {
                partner->getSpineNode()->setZOrder(oldSlot + 13);
            }
        }
        side->setObject(actor, step.slot);
        model->setSlot(step.slot);
        if (actor->getSpineNode() != nullptr) {
            actor->getSpineNode()->setZOrder(step.slot + 13);
        }
        // The rows are written and the displays refreshed once both models hold their new slots,
        // so the save never gets one half of a swap from here. The partner is null when the place
        // was empty.
        for (KVCombatCharacterSprite* figure : {actor, partner}) {
            if (figure != nullptr) {
                writeSlotRow(figure);
                refreshFigureStatus(figure);
            }
        }
    }
    // Queued whether or not anything moved. This is why code that queues a move does not queue a
    // next actor as well.
    CombatCrewStep next;
    next.type = STEP_NEXT_ACTOR;
    pushStep(next);
}

// ---- the wind-up ----

void KVCombatCrew::beginAttackStep(CombatCrewStep& step)
{
    KVCombatCharacterSprite* attacker = step.actor.get();
    KVCombatCharacterSprite* target = step.target.get();
    KVETalentModel* talent = step.talent.get();
    if (attacker == nullptr || target == nullptr || talent == nullptr) {
        CombatCrewStep next;
        next.type = STEP_NEXT_ACTOR;
        pushStep(next);
        return;
    }
    // Slots 0 to 3 give the orders 13 to 16. All figures are put back to their own order first,
    // then the attacker gets 17 and stands in front of everyone; resolveAttackStep lowers it
    // again.
    for (KVCombatCharacterSprite* figure : attackFiguresOf(initiativeOrder)) {
        if (figure->getSpineNode() != nullptr) {
            figure->getSpineNode()->setZOrder(figure->getCharacterModel()->getSlot() + 13);
        }
    }
    if (attacker->getSpineNode() != nullptr) {
        attacker->getSpineNode()->setZOrder(17);
    }
    aimPoint = target->getNodePosition();
    // The weapon must be settled before the roll, because rollAttack reads it from the talent. The
    // roll is stored in the step at once, so the copy queued below carries it to
    // resolveAttackStep.
    KVEWeaponModel* weapon = weaponForTalent(attacker, talent);
    step.mode = rollAttack(attacker, talent, target);
    KVEGameCharacterModel* model = attacker->getCharacterModel();
    const bool fast = isFastCombat();
    // The pending attack is filled in before the animation starts, since the animation's
    // weapon-fire events are served from it. Fast combat plays no attack animation and leaves the
    // pending attack as it was.
    if (!fast) {
        pendingAttack.attacker = attacker;
        pendingAttack.target = target;
        pendingAttack.talent = talent;
        pendingAttack.mode = step.mode;
        pendingAttack.cost = step.cost;
        if (spine::SkeletonAnimation* node = attacker->getSpineNode()) {
            const std::string animation = model->getAttackAnimationName(weapon);
            if (!animation.empty()) {
                node->setAnimation(0, animation, false);
            }
            node->addAnimation(0, model->getStandAnimationName(), true, 0.0f);
        }
        if (attackIsXeno(model)) {
            playDelayedSound(0.18f, 54);
        }
    }
    if (!talent->getPartEffect().empty()) {
        const sg::SGPoint from = attacker->getNodePosition();
        const sg::SGPoint to = target->getNodePosition();
        // The angle from attacker to target is negated and turned by a quarter: a target straight
        // to the right is at 0 degrees and gives -90, one straight to the left is at 180 and gives
        // -270.
        const float degrees = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / 3.14159265f;
        spawnParticleEffect(talent->getPartEffect(), from, 13, 0.5f, -degrees - 90.0f);
    }
    CombatCrewStep attack = step;
    attack.type = STEP_ATTACK;
    pushStep(attack);
    for (sg::SGMenuItemSprite* selector : enemySelectors) {
        if (selector != nullptr) {
            selector->setOpacity(0);
        }
    }
    const int weaponType = weapon != nullptr ? weapon->getWeaponType() : 0;
    // The time the queue is held before the strike resolves, by weapon type; no weapon counts as
    // type 0 and takes 0.66 s. The pause is set after the attack step is queued, and fast combat
    // shortens it to 0.2 s in all cases.
    float delay = 0.66f;
    if (weaponType == 1 || weaponType == 6) {
        delay = 0.4f;
    } else if (weaponType == 7) {
        delay = 1.5f;
        // Type 7 aims at a place in the target's line instead of at the target: slot 0 when the
        // talent reaches the first slot, otherwise slot 2. This replaces the aim point set above.
        aimPoint = slotPosition(target->getCharacterModel()->getCharacterPlayerId(), talent->getMinPos() == 0 ? 0 : 2);
    }
    pauseStepsFor(delay, 0.2f);
}

// ---- the attack against each target ----

void KVCombatCrew::resolveAttackStep(CombatCrewStep& step)
{
    KVCombatCharacterSprite* attacker = step.actor.get();
    KVETalentModel* talent = step.talent.get();
    if (attacker == nullptr || talent == nullptr) {
        CombatCrewStep next;
        next.type = STEP_NEXT_ACTOR;
        pushStep(next);
        return;
    }
    KVEGameCharacterModel* ours = attacker->getCharacterModel();
    if (attacker->getSpineNode() != nullptr) {
        attacker->getSpineNode()->setZOrder(ours->getSlot() + 13);
    }
    std::vector<KVCombatCharacterSprite*> targets;
    // A single-target talent strikes the step's target alone. Other talents take whoever stands on
    // the attacked side between the talent's lowest and highest slot, and empty slots are passed
    // over. A reach of 1 to 2 therefore gives at most two targets.
    if (talent->getTargets() == 1) {
        targets.push_back(step.target.get());
    } else {
        sg::SGDictionary* side = step.side == -1 ? playerFigures : step.side == 1 ? enemyFigures : nullptr;
        for (int p = 0; p < 4 && side != nullptr; ++p) {
            if (p >= talent->getMinPos() && p <= talent->getMaxPos()) {
                if (auto* figure = dynamic_cast<KVCombatCharacterSprite*>(side->objectForKey(p))) {
                    targets.push_back(figure);
                }
            }
        }
    }
    KVEWeaponModel* weapon = weaponForTalent(attacker, talent);
    const bool ranged = attackIsRanged(weapon);
    const bool fast = isFastCombat();
    int hitCount = 0;
    bool someoneDied = false;
    for (KVCombatCharacterSprite* target : targets) {
        if (target == nullptr) {
            continue;
        }
        KVEGameCharacterModel* theirs = target->getCharacterModel();
        spine::SkeletonAnimation* node = target->getSpineNode();
        // The main target was already rolled for in beginAttackStep and must not be rolled again,
        // or the shown wind-up and the result would come from different dice. Further targets get
        // their roll here.
        const int outcome = target == step.target.get() ? step.mode : rollAttack(attacker, talent, target);
        auto* attackEffect = dynamic_cast<KVEEffectModel*>(talent->getCombatObject());
        if (attackEffect == nullptr) {
            attackEffect = KVEEffectModel::create();
        }
        const KVEEffectModel& totals = attackTotals(ours);
        const KVEEffectModel& targetTotals = attackTotals(theirs);
        // A miss or a block ends this target's share: no damage, no effect and no increase of
        // hitCount, which finishAttackStep needs for the attacker's own effects.
        if (outcome < 0) {
            if (ranged && batchNode != nullptr) {
                if (sg::SGSprite* marker = createFrameAnimation("sprite_miss0", 1, 7, 0.05f, 1, 0.3f, 0.05f)) {
                    const sg::SGPoint at = target->getNodePosition();
                    marker->setPosition(sg::SGPoint(at.x, at.y + 0.5f * slotSpacing.y));
                    marker->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                    marker->setScale(1.2f);
                    marker->setFlipX(activeFigure != nullptr &&
                                     activeFigure->getCharacterModel()->getCharacterPlayerId() == -1);
                    batchNode->addChild(marker, 16);
                }
            }
            if (!fast) {
                playDelayedSound(0.15f, attackIsXeno(theirs) ? 55 : 52);
            }
            showCombatText("Miss", target->getNodePosition(), kAttackRedFont, this);
            if (node != nullptr) {
                node->setAnimation(0, theirs->getMissAnimationName(), false);
                node->addAnimation(0, theirs->getStandAnimationName(), true, 0.0f);
            }
            continue;
        }
        if (node != nullptr) {
            node->setAnimation(0, theirs->getHitAnimationName(), false);
        }
        int hurtSound = 55;
        if (!attackIsXeno(theirs)) {
            // Seven equally likely draws pick one of six sounds in a row or a single extra one.
            // With a face id up to 100, a draw of 3 plays sound 85 and a draw of 6 plays 66;
            // higher face ids use 88 to 93 and 64.
            const int d = randomBelow(7);
            if (theirs->getFaceId() <= 100) {
                hurtSound = d < 6 ? 82 + d : 66;
            } else {
                hurtSound = d < 6 ? 88 + d : 64;
            }
        }
        if (!fast) {
            playDelayedSound(0.15f, hurtSound);
        }
        bool moraleDealt = false;
        // A negative HEALS_MP value takes spirit from the target. The random part is drawn up to
        // the attacker's skill, or up to the weapon's damage dice when the skill is 0, and is
        // added to the loss: a value of -10 with a draw of 3 takes 13.
        if (talent->getHealsType() == "HEALS_MP" && talent->getHeals() < 0) {
            int n = ours->getSkillForTalent(talent);
            if (n == 0 && weapon != nullptr) {
                n = weapon->getDamageDice();
            }
            const int x = n > 0 ? randomBelow(n) + 1 : 0;
            const int lost = applyMoraleDamage(target, std::abs(talent->getHeals() - x));
            queueLogLine(kveFormatText("  > %d Morale Dmg", lost), 1);
            moraleDealt = true;
        }
        ++hitCount;
        // The bonuses are percentages, so 15 from the talent and 10 from the attacker's totals
        // give a factor of 1.25. It scales the fixed damage and the size of the die separately:
        // damage 10 with dice 8 draws from 1 to 10, and a draw of 7 makes 12.5 + 7, cut to 19. A
        // die of 0 or less is not drawn at all.
        const int bonus = ranged ? attackEffect->getDamageBonus() + totals.getDamageBonus()
                                 : attackEffect->getDamageMelee() + totals.getDamageMelee();
        const float mult = static_cast<float>(bonus) / 100.0f + 1.0f;
        const int weaponDamage = weapon != nullptr ? weapon->getDamage() : 0;
        const int weaponDice = weapon != nullptr ? weapon->getDamageDice() : 0;
        const int dice = static_cast<int>(static_cast<float>(weaponDice) * mult);
        const int x = dice > 0 ? randomBelow(dice) + 1 : 0;
        int damage = static_cast<int>(static_cast<float>(weaponDamage) * mult + static_cast<float>(x));
        const KVEArmorModel* armor = theirs->getArmor();
        const int deflection = (armor != nullptr ? armor->getHardness() : 0) + targetTotals.getHardBonus();
        // Kept apart from the attacker's totals because logPhysicalDamage takes this part and adds
        // the totals itself; the pierce roll below uses the full sum.
        const int weaponPierce = attackEffect->getPenBonus() + (weapon != nullptr ? weapon->getPenetration() : 0);
        const int pierce = weaponPierce + totals.getPenBonus();
        const bool pierced = randomBelow(100) + 1 >= crewPierceThreshold(deflection, pierce);
        const int stealthCrit = attackStealthed(totals) ? ours->getSkillByKey("SKILLS_STEALTH") + 10 : 0;
        // The chance is compared with a draw from 1 to 100, so 0 or less cannot succeed and 100 or
        // more cannot fail.
        const int chance = ours->getSkill(5) + attackEffect->getCritBonus() + totals.getCritBonus() + stealthCrit;
        float critical = 0.0f;
        if (randomBelow(100) + 1 <= chance) {
            showCombatText("Critical!", attacker->getNodePosition(), kAttackRedFont, this);
            // The factor is 1.21 to 1.40 plus a hundredth for each point of skill. Skill 4 with a
            // draw of 9 gives 1.34, which turns 19 damage into 25. It is applied before soak and
            // does not touch the elemental damage added later.
            const int y = randomBelow(20);
            critical = static_cast<float>(ours->getSkillForTalent(talent) + 21 + y) / 100.0f + 1.0f;
            damage = static_cast<int>(static_cast<float>(damage) * critical);
        }
        // Soak is rolled once and the same value goes to the log line and to the subtraction, so
        // both tell the same result. The log call has to stay before the subtraction, as it
        // expects the damage before soak.
        const int soak = rollCrewDamageReduction(theirs->getAttFortitude() / 2,
                                       armor != nullptr ? (ranged ? armor->getProtection() : armor->getAbsorption()) : 0,
                                       targetTotals.getArmorBonus(), pierced);
        logPhysicalDamage(attacker, target, talent, !ranged, weaponDamage, weaponDice, mult, damage, soak, pierced,
                          critical, weaponPierce, "Phys");
        if (damage < 1) {
            damage = 0;
        } else {
            damage = static_cast<int>(static_cast<float>(damage) -
                                      static_cast<float>(soak) / 100.0f * static_cast<float>(damage));
        }
        // Fire meets the target's fire resistance, plasma and radiation its
        // energy resistance.
        const struct {
            int amount;
            int resistance;
            const char* name;
        } elements[] = {
            {attackEffect->getFire() + totals.getFire(), targetTotals.getFireRes(), "Fire"},
            {attackEffect->getPlasma() + totals.getPlasma(), targetTotals.getPlasmaRes(), "Plasma"},
            {attackEffect->getRad() + totals.getRad(), targetTotals.getPlasmaRes(), "Radiation"},
        };
        // Elemental damage is added after the physical soak, so armour does not reduce it here;
        // each element is rolled against resilience and its own resistance. A hit whose physical
        // part was soaked to 0 can still hurt this way.
        for (const auto& element : elements) {
            if (element.amount <= 0) {
                continue;
            }
            const int resilience = theirs->getAttResilience();
            const int dealt = rollCrewElementDamage(element.amount, resilience, element.resistance);
            damage += dealt;
            logElementalDamage(element.amount, resilience + element.resistance, dealt, element.name);
        }
        if (damage < 1) {
            damage = 0;
        } else {
            sg::SGPoint spot = target->getNodePosition();
            spot.x += static_cast<float>(randomBelow(30) - 5);
            spot.y += static_cast<float>(randomBelow(30) - 5);
            spawnParticleEffect(talent->getPartEffect2(), spot, 21, 0.25f, 0.0f);
            if (ours->getCharacterId() == 6 && ours->getJobType() == 2014) {
                sg::SGPoint at = target->getNodePosition();
                at.x += static_cast<float>(randomBelow(30) - 5);
                at.y += static_cast<float>(randomBelow(30) - 5);
                if (sg::SGSprite* frames = createFrameAnimation("jy_sh_elo_", 1, 7, 0.2f, 1, 0.2f, 0.05f)) {
                    frames->setPosition(sg::SGPoint(at.x, at.y + 25.0f));
                    frames->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
                    if (batchNode != nullptr) {
                        batchNode->addChild(frames, 16);
                    }
                }
            }
        }
        // Called for 0 damage too, since its answer decides between the living and the dead
        // branch. A survivor is sent back to its standing animation, a dead target goes on to the
        // death stance instead.
        const bool died = applyDamage(target, damage, pierced);
        if (!died) {
            if (node != nullptr) {
                node->addAnimation(0, theirs->getStandAnimationName(), true, 0.0f);
            }
            // A positive effect id goes to a surviving target, and needs damage to health or an
            // earlier morale hit. Negative ids mean the attacker and are handled in
            // finishAttackStep.
            if ((damage > 0 || moraleDealt) && talent->getTargetEffect() > 0 && talent->getTargetDuration() > 0) {
                applyEffect(talent->getTargetEffect(), talent->getTargetDuration(), target);
            }
            // Result type 6 removes the target's effects of kinds 1 and 8 and needs the hit alone,
            // not damage. Totals are refreshed just when rows were deleted.
            if (talent->getResultType() == 6 && getGameDb() != nullptr) {
                const int removed =
                    gamedb::deleteCharacterEffectsOfKind(*getGameDb(), theirs->getGameCharacterId(), 1) +
                    gamedb::deleteCharacterEffectsOfKind(*getGameDb(), theirs->getGameCharacterId(), 8);
                if (removed > 0) {
                    refreshEffectTotals(target);
                    showCombatText(kveFormatText("Debuffed x%d", removed), target->getNodePosition(),
                                   kAttackRedFont, this);
                }
            }
        } else {
            if (theirs->getCharacterId() == KVEGameCharacterModel::kMachine) {
                explodeMachine(target);
            }
            pauseStepsFor(2.0f, 0.2f);
            if (node != nullptr) {
                node->addAnimation(0, "Death Stance2", false, 0.25f);
            }
            // The death check goes on the urgent queue, which is served first, so the dead are
            // dealt with before the next actor that finishAttackStep puts on the ordinary queue.
            CombatCrewStep deaths;
            deaths.type = STEP_CHECK_DEATHS;
            deaths.target = target;
            deaths.side = theirs->getCharacterPlayerId();
            pushUrgentStep(deaths);
            someoneDied = true;
        }
        logHit(attacker, target, talent, damage, pierced);
    }
    finishAttackStep(step, weapon, hitCount, someoneDied);
}

// ---- what follows the attack ----

void KVCombatCrew::finishAttackStep(CombatCrewStep& step, KVEWeaponModel* weapon, int hitCount, bool someoneDied)
{
    KVCombatCharacterSprite* attacker = step.actor.get();
    KVETalentModel* talent = step.talent.get();
    KVEGameCharacterModel* ours = attacker->getCharacterModel();
    CCGGameDb* db = getGameDb();
    // A positive HEALS_MP value gives spirit to the attacker, even when every target was missed,
    // unlike the effects below that need a hit. The new spirit is capped at the maximum.
    if (talent->getHealsType() == "HEALS_MP" && talent->getHeals() > 0) {
        const int n = ours->getSkillForTalent(talent);
        const int amount = (n > 0 ? randomBelow(n) + 1 : 0) + talent->getHeals();
        ours->setSpirit(std::min(ours->getMaxSpirit(), ours->getSpirit() + amount));
        showSpiritChange(attacker, amount);
    }
    // A negative effect id is stored for the attacker: -205 applies effect 205 to it once, however
    // many targets were hit. Talent type 348 gives effect 205 for 2 turns, but not when the talent
    // already carries such a negative effect.
    if (talent->getTargetEffect() < 0 && talent->getTargetDuration() != 0) {
        if (hitCount > 0) {
            applyEffect(std::abs(talent->getTargetEffect()), talent->getTargetDuration(), attacker);
        }
    } else if (talent->getTalentType() == 348 && hitCount > 0) {
        applyEffect(205, 2, attacker);
    }
    // Runs after the target loop, so the attacker's kind 8 effects still counted for the rolls and
    // damage of this attack and are gone for the next.
    if (talent->getResultType() == 10 || (talent->getTargets() > 1 && talent->isWeaponBased())) {
        if (db != nullptr) {
            gamedb::deleteCharacterEffectsOfKind(*db, ours->getGameCharacterId(), 8);
        }
        refreshEffectTotals(attacker);
    }
    if (step.cost != kAttackNoCost) {
        const int cost = talent->isWeaponBased() && weapon == nullptr ? talent->getCooldown()
                                                                      : talent->getInitiativeCost(weapon);
        spendInitiative(attacker, cost);
    }
    // Comes after the initiative is spent, because the row stores initiative along with the slot.
    writeSlotRow(attacker);

    // The other side's line of the step and the attacker's own.
    auto sideFigures = [this](int side) -> sg::SGDictionary* {
        return side == -1 ? playerFigures : side == 1 ? enemyFigures : nullptr;
    };
    // Uses the urgent queue and the free cost, so the attacker or target pays nothing for it.
    // Callers return right afterwards: moveDoneStep queues the next actor, and queuing another
    // here would advance the turn twice.
    auto queueMove = [this](KVCombatCharacterSprite* mover, KVCombatCharacterSprite* partner, int slot, int side) {
        CombatCrewStep move;
        move.type = STEP_MOVE;
        move.actor = mover;
        move.target = partner;
        move.cost = kAttackNoCost;
        move.slot = slot;
        move.side = side;
        pushUrgentStep(move);
    };
    KVCombatCharacterSprite* target = step.target.get();
    const int shove = talent->getTargetPosChange();
    // A shove moves the surviving main target by one slot and needs a figure in the neighbouring
    // place to swap with: slot 1 with a shove of 1 trades places with slot 2. Slots 0 and 3 are
    // the ends of the line. Once a shove is queued, the attacker's own move and any counter are
    // passed over.
    if (shove != 0 && !someoneDied && target != nullptr) {
        KVEGameCharacterModel* theirs = target->getCharacterModel();
        const int slot = theirs->getSlot();
        if ((shove == 1 && slot != 3) || (shove == -1 && slot != 0)) {
            const int kind = theirs->getCharacterId();
            if (kind == 4 || kind == 7 || attackTotals(theirs).getPinned() < 0) {
                showCombatText("Immovable!", target->getNodePosition(), kAttackRedFont, this);
            } else if (sg::SGDictionary* side = sideFigures(step.side)) {
                if (auto* partner = dynamic_cast<KVCombatCharacterSprite*>(side->objectForKey(slot + shove))) {
                    queueMove(target, partner, slot + shove, step.side);
                    return;
                }
            }
        }
    }
    const int ownMove = talent->getPosChange();
    if (ownMove != 0) {
        const int slot = ours->getSlot();
        if ((ownMove == 1 && slot != 3) || (ownMove == -1 && slot != 0)) {
            if (attackTotals(ours).getPinned() > 0) {
                showCombatText("Pinned!", attacker->getNodePosition(), kAttackRedFont, this);
            } else {
                // step.side is the side under attack, so the attacker's own line is the opposite
                // one.
                const int ownSide = step.side == 1 ? -1 : step.side == -1 ? 1 : 0;
                if (sg::SGDictionary* side = sideFigures(ownSide)) {
                    if (auto* partner = dynamic_cast<KVCombatCharacterSprite*>(side->objectForKey(slot + ownMove))) {
                        queueMove(attacker, partner, slot + ownMove, ownSide);
                        return;
                    }
                }
            }
        }
    }
    const float endPause = weapon != nullptr && weapon->getWeaponType() == 7 ? 1.5f : 0.8f;
    if (!someoneDied && target != nullptr) {
        KVEGameCharacterModel* theirs = target->getCharacterModel();
        const KVEEffectModel& stance = attackTotals(theirs);
        // A counter comes from the main target alone, whether the attack hit or missed, and needs
        // both fighters in the two front slots 0 and 1.
        if (stance.isCounterEffect() && ours->getSlot() < 2 &&
            theirs->getSlot() < 2) {
            pauseStepsFor(endPause, 0.1f);
            KVETalentModel* counter = nullptr;
            KVETalentModel* fallback = nullptr;
            // Type 238 is taken as soon as it is found. Failing that, the last talent in the list
            // among the four other types is used, as each match replaces the one before.
            sg::SGArray* talents = theirs->getTalents();
            for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
                auto* candidate = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
                if (candidate == nullptr) {
                    continue;
                }
                const int type = candidate->getTalentType();
                if (type == 238) {
                    counter = candidate;
                    break;
                }
                if (type == 18 || type == 308 || type == 692 || type == 415) {
                    fallback = candidate;
                }
            }
            if (counter == nullptr) {
                counter = fallback;
            }
            if (counter != nullptr) {
                // The counter strikes back at the attacker's line.
                CombatCrewStep strike;
                strike.type = STEP_ATTACK_BEGIN;
                strike.actor = target;
                strike.target = attacker;
                strike.talent = counter;
                strike.cost = kAttackNoCost;
                // The side of a strike is the side it hits, here the original attacker's.
                strike.side = ours->getCharacterPlayerId() == 1 ? 1 : -1;
                pushStep(strike);
                showToast("COUNTER!", "");
            }
            // Half of the time the six listed effects are taken from the target, whether or not a
            // counter talent was found. The stance has already been read by then, so this affects
            // later attacks, not the counter just queued.
            if (nextRandomValue() % 2 == 0) {
                for (int effectId : {40, 1116, 1134, 1173, 1220, 1249}) {
                    if (db != nullptr) {
                        gamedb::deleteCharacterEffectByEffectId(*db, theirs->getGameCharacterId(), effectId);
                    }
                }
                refreshEffectTotals(target);
            }
            // The queued counter runs through its own finishAttackStep, which moves the fight on.
            // Without a counter nothing else would, so the next actor is queued here.
            if (counter != nullptr) {
                return;
            }
            CombatCrewStep next;
            next.type = STEP_NEXT_ACTOR;
            pushStep(next);
            return;
        }
    }
    pauseStepsFor(endPause, 0.1f);
    CombatCrewStep next;
    next.type = STEP_NEXT_ACTOR;
    pushStep(next);
}
