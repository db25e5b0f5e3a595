// The enemy's own choices: every talent it could use now, each with one
// target picked by its kind, drawn at random; else a shuffle towards its
// preferred slot, a self talent or a pass. And the talents that act by
// themselves at a fight's start and at each turn's end.

#include <algorithm>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCrewCombatRules.h"
#include "crewcombat/KVCombatCrew.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/TalentPicks.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "rules/KVRandom.h"

namespace {

// Picks and queues the next action of a computer-led figure, and separately the talents that fire
// without a turn. A turn gathers each usable talent with one target in two parallel lists and
// draws one pair; if there is none it tries to swap places, then the fallback talent, then passes.
// No damage or healing is worked out here: every choice becomes a step for the fight's queue, and
// each turn ends in exactly one pushed step. The automatic talents are read from the database and
// queue at most one step per side, marked by their mode.
constexpr int kEnemyFallbackTalentType = 295;
constexpr int kEnemyPassCost = 10;
constexpr int kEnemySniperRifle = 4;
constexpr int kEnemySnubber = 5;
// The action that both proc queries filter on, for the player's side and the enemy's.
constexpr int kEnemyProcAction = 29;

// Hidden either by the stealth flag or by a stealth bonus of exactly 10; another bonus alone does
// not count. A figure without effect totals is not stealthed.
bool enemyStealthed(const KVEGameCharacterModel* model)
{
    const KVEEffectModel* total = model->getEffectTotal();
    return total != nullptr && (total->getHasStealthMode() || total->getStealthBonus() == 10);
}

bool enemyPinned(const KVEGameCharacterModel* model)
{
    const KVEEffectModel* total = model->getEffectTotal();
    return total != nullptr && total->getPinned() > 0;
}

// Talents with these two result types can be used only by a stealthed figure. Both the turn choice
// and the automatic talents ask this.
bool enemyNeedsStealth(const KVETalentModel* talent)
{
    return talent->getResultType() == 10 || talent->getResultType() == 25;
}

KVCombatCharacterSprite* enemyFigureAt(sg::SGDictionary* figures, int slot)
{
    return figures != nullptr ? dynamic_cast<KVCombatCharacterSprite*>(figures->objectForKey(slot)) : nullptr;
}

// A target by the engine's random pick, which leaves the rules' generator
// alone.
KVCombatCharacterSprite* enemyRandomFigure(const std::vector<KVCombatCharacterSprite*>& figures)
{
    // The list must not be empty, as there would be nothing to draw; callers test for that first.
    sg::SGArray* list = sg::SGArray::createWithCapacity(static_cast<unsigned>(figures.size()));
    for (KVCombatCharacterSprite* figure : figures) {
        list->addObject(figure);
    }
    return static_cast<KVCombatCharacterSprite*>(list->randomObject());
}

// These four skills lead to an attack step. A hostile talent with any other skill becomes a morale
// attack.
bool enemyIsWeaponSkill(const std::string& skill)
{
    return skill == "SKILLS_MELEE" || skill == "SKILLS_LIGHT_FIREARMS" || skill == "SKILLS_GRENADES" ||
           skill == "SKILLS_HEAVY_FIREARMS";
}

}  // namespace

// Orders by share of health left, not by points, so 30 of 100 counts as worse off than 20 of 25.
// The maximum is raised to at least 1 to keep the division valid.
bool KVCombatCrew::compareHealthFraction(KVCombatCharacterSprite* a, KVCombatCharacterSprite* b)
{
    const KVEGameCharacterModel* ma = a->getCharacterModel();
    const KVEGameCharacterModel* mb = b->getCharacterModel();
    const float fa = static_cast<float>(ma->getHealth()) / static_cast<float>(std::max(1, ma->getMaxHealth()));
    const float fb = static_cast<float>(mb->getHealth()) / static_cast<float>(std::max(1, mb->getMaxHealth()));
    return fa < fb;
}

// Compares raw spirit points, without regard to a maximum.
bool KVCombatCrew::compareSpirit(KVCombatCharacterSprite* a, KVCombatCharacterSprite* b)
{
    return a->getCharacterModel()->getSpirit() < b->getCharacterModel()->getSpirit();
}

void KVCombatCrew::runEnemyTurn(CombatCrewStep& step)
{
    KVCombatCharacterSprite* actor = step.actor.get();
    if (actor == nullptr) {
        CombatCrewStep next;
        next.type = STEP_NEXT_ACTOR;
        pushStep(next);
        return;
    }
    KVEGameCharacterModel* model = actor->getCharacterModel();
    // The sides are taken from the actor, so own and other stay right for whichever side it stands
    // on.
    const int ownSide = model->getCharacterPlayerId() == 1 ? 1 : -1;
    sg::SGDictionary* own = ownSide == 1 ? enemyFigures : playerFigures;
    sg::SGDictionary* other = ownSide == 1 ? playerFigures : enemyFigures;
    const int ownCount = static_cast<int>(own->count());
    const int otherCount = static_cast<int>(other->count());
    const int slot = model->getSlot();

    std::vector<KVETalentModel*> candidates;
    std::vector<KVCombatCharacterSprite*> targets;
    KVETalentModel* fallback = nullptr;
    bool jobAccepted = false;
    sg::SGArray* talents = model->getTalents();
    for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
        auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
        if (talent == nullptr) {
            continue;
        }
        // The figure must stand where the talent may be used from. The range is clipped with the
        // size of its own side, because a thinned side no longer fills all four slots.
        if (!crewClippedRange(talent->getUseMinPos(), talent->getUseMaxPos(), ownCount).contains(slot)) {
            continue;
        }
        const std::string& kind = talent->getTargetType();
        if (kind == "TARGET_SELF") {
            // Set aside rather than added to the draw, so it is used only when no candidate is
            // found and no move is made. If there are several, the last one is kept.
            if (talent->getTalentType() == kEnemyFallbackTalentType) {
                fallback = talent;
                continue;
            }
            // A self talent is dropped while its effect is already on the actor, which would
            // otherwise waste the turn on a repeat.
            if (!crewClippedRange(talent->getMinPos(), talent->getMaxPos(), ownCount).contains(slot) ||
                actor->hasEffect(talent->getEffect())) {
                continue;
            }
            candidates.push_back(talent);
            targets.push_back(actor);
            continue;
        }
        if (kind == "FRIEND_CREW") {
            const CrewSlotRange reach = crewClippedRange(talent->getMinPos(), talent->getMaxPos(), ownCount);
            std::vector<KVCombatCharacterSprite*> friends;
            // The actor's own slot is within this search, so it can be picked as its own friend if
            // the range reaches it.
            for (int s = std::max(0, reach.lo); s <= std::min(3, reach.hi); ++s) {
                KVCombatCharacterSprite* friendFigure = enemyFigureAt(own, s);
                if (friendFigure != nullptr && !friendFigure->hasEffect(talent->getEffect())) {
                    friends.push_back(friendFigure);
                }
            }
            if (friends.empty()) {
                continue;
            }
            KVCombatCharacterSprite* chosen = nullptr;
            // Healing goes to the neediest friend, by spirit for HEALS_MP and by health share
            // otherwise. The stable sort leaves equals in slot order, so the lower slot wins a
            // tie. Other help goes to a random friend.
            if (talent->getHeals() > 0) {
                std::stable_sort(friends.begin(), friends.end(),
                                 talent->getHealsType() == "HEALS_MP" ? compareSpirit : compareHealthFraction);
                chosen = friends.front();
            } else {
                chosen = enemyRandomFigure(friends);
            }
            candidates.push_back(talent);
            targets.push_back(chosen);
            continue;
        }
        const std::string& skill = talent->getSkillType();
        // Limits from the weapon behind the talent: a sniper rifle is ruled out for talents with a
        // targets value of 2 and from slot 0 unless the figure is alone, and a snubber from slot
        // 3.
        if (skill == "SKILLS_HEAVY_FIREARMS") {
            KVEWeaponModel* weapon = weaponForTalent(actor, talent);
            const int weaponType = weapon != nullptr ? weapon->getWeaponType() : 0;
            if (weaponType == kEnemySniperRifle && talent->getTargets() == 2) {
                continue;
            }
            if (slot == 0 && weaponType == kEnemySniperRifle && ownCount != 1) {
                continue;
            }
            if (slot == 3 && weaponType == kEnemySnubber) {
                continue;
            }
        }
        if (enemyNeedsStealth(talent) && !enemyStealthed(model)) {
            continue;
        }
        const CrewSlotRange reach = crewClippedRange(talent->getMinPos(), talent->getMaxPos(), otherCount);
        std::vector<KVCombatCharacterSprite*> foes;
        for (int s = std::max(0, reach.lo); s <= std::min(3, reach.hi); ++s) {
            if (KVCombatCharacterSprite* foe = enemyFigureAt(other, s)) {
                foes.push_back(foe);
            }
        }
        if (foes.empty()) {
            continue;
        }
        // Depends on list order. Once a talent with a job has a foe in reach, later jobless ones
        // are skipped, but those already added stay. With job types 0, 5, 0 the first two become
        // candidates and the third does not. Self and friend talents have left the loop before
        // this and are not affected.
        if (talent->getJobType() != 0) {
            jobAccepted = true;
        } else if (jobAccepted) {
            continue;
        }
        KVCombatCharacterSprite* chosen = nullptr;
        // One side of the coin takes the foe with the lowest health share, the other draws from
        // all in reach, which may hit the same one. With a fair coin and three foes, the weakest
        // is chosen 1/2 + 1/6 = 2/3 of the time.
        if (coinFlip()) {
            std::stable_sort(foes.begin(), foes.end(), compareHealthFraction);
            chosen = foes.front();
        } else {
            chosen = enemyRandomFigure(foes);
        }
        candidates.push_back(talent);
        targets.push_back(chosen);
    }

    if (!candidates.empty()) {
        // One index serves both lists, so each push to candidates above must be matched by a push
        // to targets.
        const size_t i = static_cast<size_t>(randomBelow(static_cast<int>(candidates.size())));
        KVETalentModel* talent = candidates[i];
        CombatCrewStep order;
        order.actor = actor;
        order.target = targets[i];
        order.talent = talent;
        // The side is the target's, not the actor's: a heal on a friend and an attack on a foe by
        // the same figure carry opposite values.
        order.side = targets[i]->getCharacterModel()->getCharacterPlayerId() == 1 ? 1 : -1;
        const std::string& kind = talent->getTargetType();
        if (kind == "TARGET_SELF" || kind == "FRIEND_CREW") {
            order.type = STEP_HEAL_BEGIN;
        } else if (enemyIsWeaponSkill(talent->getSkillType())) {
            order.type = STEP_ATTACK_BEGIN;
        } else {
            order.type = STEP_MORALE_DAMAGE_BEGIN;
        }
        model->setCombatObject(talent);
        pushStep(order);
        return;
    }

    // Reached only without a usable talent. The figure moves one slot at a time: from slot 1 with
    // slot 3 preferred, it tries to swap with whoever stands in slot 2.
    const int preferred = model->choosePreferredSlot();
    if (preferred != slot) {
        const bool back = preferred > slot;
        const int destination = back ? slot + 1 : slot - 1;
        KVCombatCharacterSprite* partner =
            destination >= 0 && destination <= 3 ? enemyFigureAt(own, destination) : nullptr;
        if (partner != nullptr) {
            KVEGameCharacterModel* partnerModel = partner->getCharacterModel();
            const int partnerPreferred = partnerModel->choosePreferredSlot();
            // The partner agrees if it wants to go the other way or has at least one vote for the
            // actor's slot. For a swap from 1 to 2, that is a preference below 2 or a vote for
            // slot 1. A pinned figure on either end blocks the swap.
            const bool agrees = (back ? partnerPreferred < partnerModel->getSlot()
                                      : partnerPreferred > partnerModel->getSlot()) ||
                                partnerModel->getPositionVotes(slot) >= 1;
            if (agrees && !enemyPinned(model) && !enemyPinned(partnerModel)) {
                CombatCrewStep move;
                move.type = STEP_MOVE;
                move.actor = actor;
                move.target = partner;
                move.slot = destination;
                move.side = 1;
                pushStep(move);
                return;
            }
        }
    }
    if (fallback != nullptr) {
        CombatCrewStep self;
        self.type = STEP_HEAL_BEGIN;
        self.actor = actor;
        self.target = actor;
        self.talent = fallback;
        self.side = 1;
        pushStep(self);
        return;
    }
    // A pass still costs initiative and is written to the figure's row before the next actor is
    // sought, so the skipped turn counts in the order.
    spendInitiative(actor, kEnemyPassCost);
    writeSlotRow(actor);
    CombatCrewStep next;
    next.type = STEP_NEXT_ACTOR;
    pushStep(next);
}

// Searches the turn order, which holds both sides. Fallen figures have been removed from it, so
// their id yields null and callers skip their talents.
KVCombatCharacterSprite* KVCombatCrew::findFigureByCharacterId(int gameCharacterId)
{
    for (unsigned i = 0; initiativeOrder != nullptr && i < initiativeOrder->count(); ++i) {
        auto* figure = static_cast<KVCombatCharacterSprite*>(initiativeOrder->objectAtIndex(i));
        if (figure->getCharacterModel()->getGameCharacterId() == gameCharacterId) {
            return figure;
        }
    }
    return nullptr;
}

// Goes through the player's procs and then the enemy's, leaving each loop at the first talent that
// fires. Talents whose conditions fail are passed over without using up that one chance.
void KVCombatCrew::queueRoundTalents()
{
    CCGGameDb* db = getGameDb();
    KVEGameCombatPendingModel* pending = pendingCombat();
    if (db == nullptr || pending == nullptr || combatDelegate == nullptr) {
        return;
    }
    const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    // Accepts a null receiver and refuses it, which lets callers pass on a target that was not
    // found. A receiver already under the effect or without health is refused too.
    auto fires = [](KVCombatCharacterSprite* receiver, KVETalentModel* talent) {
        return receiver != nullptr && !receiver->hasEffect(talent->getEffect()) &&
               receiver->getCharacterModel()->getHealth() > 0;
    };
    auto push = [this](KVCombatCharacterSprite* owner, KVCombatCharacterSprite* target, KVETalentModel* talent,
                       int side, int type) {
        // The talent comes from a query result local to this call, so autoTalents holds on to it
        // while the queued step waits. Mode 1 on the step tells it apart from a talent chosen in a
        // turn, which leaves mode unset here.
        autoTalents->addObject(talent);
        CombatCrewStep step;
        step.actor = owner;
        step.target = target;
        step.talent = talent;
        step.mode = 1;
        step.side = side;
        step.type = type;
        pushUrgentStep(step);
    };
    // The figure an enemy-directed proc aims at on the given side.
    auto aimed = [](sg::SGDictionary* figures, const KVETalentModel* talent) -> KVCombatCharacterSprite* {
        // A reach that starts at 0 aims at the front figure, even if it also extends to 3. One
        // that ends at 3 aims at the last: with three figures that is slot 2. A reach touching
        // neither end has no target.
        if (talent->getMinPos() == 0) {
            return enemyFigureAt(figures, 0);
        }
        if (talent->getMaxPos() == 3) {
            return enemyFigureAt(figures, static_cast<int>(figures->count()) - 1);
        }
        return nullptr;
    };

    sg::SGArray* playerProcs =
        gamedb::readTalentProcCombat(*db, turn, kEnemyProcAction, -1, combatDelegate->getCombatPendingId());
    for (unsigned i = 0; playerProcs != nullptr && i < playerProcs->count(); ++i) {
        auto* talent = dynamic_cast<KVETalentModel*>(playerProcs->objectAtIndex(i));
        if (talent == nullptr || talent->getId() <= 0) {
            continue;
        }
        const std::string& kind = talent->getTargetType();
        KVCombatCharacterSprite* owner = findFigureByCharacterId(talent->getGameCharacterId());
        if (owner == nullptr) {
            continue;
        }
        if (kind == "TARGET_SELF") {
            if (enemyNeedsStealth(talent) && !enemyStealthed(owner->getCharacterModel())) {
                continue;
            }
            if (fires(owner, talent)) {
                push(owner, owner, talent, -1, STEP_HEAL_BEGIN);
                break;
            }
        } else if (kind == "FRIEND_CREW") {
            // A talent that needs a craft fires only in a fight with a compartment and when the
            // owner pilots a craft of that very type. Without that need, it takes result type 26
            // and an enemy of faction 50 or 51. Either way the owner is its own target.
            if (talent->getReqCraftType() > 0) {
                KVEGameCharacterModel* ownerModel = owner->getCharacterModel();
                if (fires(owner, talent) && pending->getCompartmentId() > 0 &&
                    gamedb::readGameSmallCraftTypeByPilot(*db, ownerModel->getGameShipId(),
                                                          ownerModel->getGameCharacterId()) ==
                        talent->getReqCraftType()) {
                    push(owner, owner, talent, -1, STEP_HEAL_BEGIN);
                    break;
                }
            } else if (talent->getResultType() == 26 &&
                       (pending->getCombatFactionId() == 50 || pending->getCombatFactionId() == 51) &&
                       fires(owner, talent)) {
                push(owner, owner, talent, -1, STEP_HEAL_BEGIN);
                break;
            }
        } else if (kind == "ENEMY_CREW") {
            if (enemyNeedsStealth(talent) && !enemyStealthed(owner->getCharacterModel())) {
                continue;
            }
            KVCombatCharacterSprite* target = aimed(enemyFigures, talent);
            if (fires(target, talent)) {
                push(owner, target, talent, 1, STEP_MORALE_DAMAGE_BEGIN);
                break;
            }
        }
    }

    sg::SGArray* enemyProcs =
        gamedb::readTalentProcCombat(*db, turn, kEnemyProcAction, 1, combatDelegate->getCombatPendingId());
    for (unsigned i = 0; enemyProcs != nullptr && i < enemyProcs->count(); ++i) {
        auto* talent = dynamic_cast<KVETalentModel*>(enemyProcs->objectAtIndex(i));
        // The enemy's side has a narrower set than the player's: talents that need a craft are
        // skipped, and of the target kinds only self and foe are handled.
        if (talent == nullptr || talent->getReqCraftType() > 0 || talent->getId() <= 0) {
            continue;
        }
        const std::string& kind = talent->getTargetType();
        if (kind != "TARGET_SELF" && kind != "ENEMY_CREW") {
            continue;
        }
        KVCombatCharacterSprite* owner = findFigureByCharacterId(talent->getGameCharacterId());
        if (owner == nullptr) {
            continue;
        }
        if (enemyNeedsStealth(talent) && !enemyStealthed(owner->getCharacterModel())) {
            continue;
        }
        if (kind == "TARGET_SELF") {
            if (fires(owner, talent)) {
                push(owner, owner, talent, 1, STEP_HEAL_BEGIN);
                break;
            }
            continue;
        }
        // Aimed at the player's figures, so the step carries side -1, the reverse of the player's
        // own procs above.
        KVCombatCharacterSprite* target = aimed(playerFigures, talent);
        if (fires(target, talent)) {
            push(owner, target, talent, -1, STEP_MORALE_DAMAGE_BEGIN);
            break;
        }
    }
}
