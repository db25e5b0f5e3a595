// The flight plans of launched craft: each turn a craft in play follows its
// pilot's plan by its action points left, closing in, making an attack,
// boarding or dogfight run, or falling back and landing, and a craft out of
// points lands.
#include "shipcombat/KVCombatShip.h"

#include "base/SGArray.h"
#include "combat/KVShipCombatRules.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVRandom.h"

namespace {

// A zone holds at most this many craft.
constexpr int kZoneCraft = 8;

int sideOfShip(KVMapShipSprite* ship)
{
    return ship != nullptr && ship->getGameShip() != nullptr ? ship->getGameShip()->getShipPlayerId() : 0;
}

int shipIdOf(KVMapShipSprite* ship)
{
    return ship != nullptr && ship->getGameShip() != nullptr ? ship->getGameShip()->getId() : 0;
}

}  // namespace

void KVCombatShip::queueCraftFlightPlans(KVMapShipSprite* own, KVMapShipSprite* opposing, sg::SGArray* figures)
{
    if (own == nullptr || figures == nullptr) {
        return;
    }
    const int ownSide = sideOfShip(own);
    // The craft of both ships in each zone, launched or launching this turn,
    // counted once before any of them moves.
    int inOwnZone = 0;
    int inOtherZone = 0;
    for (KVMapShipSprite* ship : {own, opposing}) {
        if (ship == nullptr || ship->getSmallCrafts() == nullptr) {
            continue;
        }
        for (sg::SGObject* object : *ship->getSmallCrafts()) {
            auto* row = dynamic_cast<KVEGameSmallCraftModel*>(object);
            if (row == nullptr) {
                continue;
            }
            if (row->getCraftLaunched() == 1) {
                ++(row->getCraftSide() == ownSide ? inOwnZone : inOtherZone);
            } else if (row->getLaunchOrdered() != 0) {
                ++(row->getGameShipId() == shipIdOf(own) ? inOwnZone : inOtherZone);
            }
        }
    }

    // A craft's step on its own ship: a run carries the craft as the one
    // that flies it, the others as the craft they move.
    auto craftStep = [own, opposing](int type, KVCombatCraftSprite* craft, int key, bool run) {
        CombatShipStep step;
        step.type = type;
        step.actingShip = own;
        step.otherShip = opposing;
        (run ? step.actingCraft : step.craft) = craft;
        step.firstValue = craft->getCraftModel()->getId();
        step.key = key;
        return step;
    };
    auto land = [this, &craftStep](KVCombatCraftSprite* craft) {
        CombatShipStep step = craftStep(CRAFT_LANDING, craft, -2, false);
        step.otherShip = nullptr;
        stepQueue.push(std::move(step));
    };
    auto run = [&craftStep](int type, KVCombatCraftSprite* craft) {
        return craftStep(type, craft, nextRandomValue() % 10 + 1, true);
    };

    bool boardingQueued = false;
    for (sg::SGObject* object : *figures) {
        auto* craft = dynamic_cast<KVCombatCraftSprite*>(object);
        KVEGameSmallCraftModel* row = craft != nullptr ? craft->getCraftModel() : nullptr;
        if (row == nullptr) {
            continue;
        }
        craft->setHasIntercepted(false);
        if (craft->isLaunchOrdered()) {
            continue;
        }
        if (row->getCraftLaunched() != 1) {
            continue;
        }
        if (row->getActionPoints() <= 0) {
            land(craft);
            continue;
        }
        const int plan = craft->getCombatTalent() != nullptr ? craft->getCombatTalent()->getTalentType() : 0;
        switch (flightPlanAction(plan, row->getActionPoints())) {
        case kFlightSpent:
            row->setActionPoints(0);
            break;
        case kFlightLand:
            row->setActionPoints(0);
            land(craft);
            break;
        case kFlightCloseIn:
            if (inOtherZone >= kZoneCraft) {
                land(craft);
            } else {
                craft->spendActionPoints(1);
                stepQueue.push(craftStep(CRAFT_CLOSE_IN, craft, -1, false));
            }
            break;
        case kFlightFallBackAndLand:
            craft->spendActionPoints(1);
            if (inOwnZone < kZoneCraft) {
                stepQueue.push(craftStep(CRAFT_FALL_BACK, craft, -1, false));
            }
            land(craft);
            break;
        case kFlightAttackRun:
            craft->spendActionPoints(1);
            stepQueue.push(run(ATTACK_RUN, craft));
            break;
        case kFlightBoardingRun:
            // One boarding run a side and turn; the others wait.
            if (boardingQueued) {
                break;
            }
            boardingQueued = true;
            craft->spendActionPoints(1);
            stepQueue.push(run(BOARDING_RUN, craft));
            break;
        case kFlightDogfight: {
            craft->spendActionPoints(1);
            // An opposing craft in this ship's own zone.
            KVCombatCraftSprite* target = pickCraftTarget(ownSide, ownSide == kEnemySide ? kPlayerSide : kEnemySide);
            if (target != nullptr) {
                CombatShipStep step = run(DOGFIGHT, craft);
                step.craft = target;
                step.secondValue = target->getCraftModel()->getId();
                stepQueue.push(std::move(step));
                if (row->getActionPoints() == 0) {
                    land(craft);
                }
            }
            break;
        }
        default:
            break;
        }
        craft->setFlightOrder(flightPlanAction(plan, row->getActionPoints()));
    }
}
