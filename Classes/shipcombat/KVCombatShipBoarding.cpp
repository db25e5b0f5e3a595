// A boarding that succeeded: the ship fight is suspended and a crew fight
// written in its place, four defenders of the enemy ship already at their
// stations, before the scene hands back to the combat router.
#include "shipcombat/KVCombatShip.h"

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVShipCombatRules.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ShipEffects.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEGameCombatCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"

namespace {

constexpr int kCrewCombat = 2;
constexpr int kOnDuty = 2;
constexpr int kDefenderSide = 1;
constexpr int kFewestDefenders = 8;
constexpr int kTooFewCrewReason = 5;
constexpr int kBoardingsScore = 19;
constexpr int kXenoBoardingsScore = 31;
constexpr float kHandOverFade = 0.17f;

struct Candidate {
    KVEGameCharacterModel* member;
    int preferred;
};

// Takes the candidate out of the list, the last one moving into its place.
void takeOut(std::vector<Candidate>& list, size_t index)
{
    list[index] = list.back();
    list.pop_back();
}

}  // namespace

void KVCombatShip::startBoardingCombat(CombatShipStep& step)
{
    KVMapShipSprite* boarding = step.actingShip.get();
    KVMapShipSprite* boarded = step.otherShip.get();
    KVEGameCombatPendingModel* pending = pendingCombat();
    CCGGameDb* db = getGameDb();
    if (boarding == nullptr || boarded == nullptr || boarded->getGameShip() == nullptr || pending == nullptr ||
        db == nullptr || db->getDb() == nullptr) {
        return;
    }
    KVMapShipSprite* enemy = boarding->getGameShip() != nullptr &&
                                     boarding->getGameShip()->getShipPlayerId() == kEnemySide
                                 ? boarding
                                 : boarded;
    sg::SGDictionary* crew = enemy->getCrew();
    const int hostility = pending->getHostilityIndex();
    const int turn = pending->getCombatTurn();

    // The muster is written whole or not at all.
    KVESavepoint muster(*db->getDb(), "boardingMuster");
    try {
        pending->setHostilityIndex(clampHostility(hostility - 2));
        gamedb::updateGameCombatPending(*db, pending);

        KVEGameCombatPendingModel* fight = KVEGameCombatPendingModel::create();
        fight->setCombatType(kCrewCombat);
        fight->setCombatShipId(boarded->getGameShip()->getId());
        fight->setCombatTurn(1);
        sg::SGArray* compartments = boarded->getCompartments();
        auto* compartment = compartments != nullptr && compartments->count() > 0
                                ? dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->randomObject())
                                : nullptr;
        fight->setCompartmentId(compartment != nullptr ? compartment->getId() : 0);
        fight->setCombatRange(pending->getCombatRange());
        fight->setCombatFactionId(enemyShipSprite != nullptr && enemyShipSprite->getGameShip() != nullptr
                                      ? enemyShipSprite->getGameShip()->getFactionId()
                                      : 0);
        const int fightId = gamedb::insertGameCombatPending(*db, fight);

        if (crew == nullptr || static_cast<int>(crew->count()) < kFewestDefenders) {
            gamedb::deleteGameCombatPending(*db, fightId);
            muster.release();
            CombatShipStep victory;
            victory.type = VICTORY_NOTICE;
            victory.secondValue = kTooFewCrewReason;
            victory.key = 0;
            stepQueue.push(std::move(victory));
            return;
        }

        std::vector<Candidate> candidates;
        SGDICT_FOREACH(crew, element)
        {
            auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
            if (member == nullptr || member->getStatus() != kOnDuty) {
                continue;
            }
            // The preferred station comes from the member's combat talents;
            // the talents the fight holds are kept.
            KVRetained<sg::SGArray> held(member->getTalents());
            member->setTalents(gamedb::readTalentsCombat(*db, member->getGameCharacterId()));
            const int preferred = std::clamp(member->computePreferredPosition(), 0, 3);
            member->setTalents(held.get());
            candidates.push_back({member, preferred});
        }
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return crewCombatSlotOrder(a.member, b.member);
        });

        std::array<bool, 4> taken{};
        std::vector<KVEGameCharacterModel*> chosen;
        auto freeSlots = [&taken]() { return std::count(taken.begin(), taken.end(), false); };
        auto place = [&](KVEGameCharacterModel* member, int slot) {
            taken[static_cast<size_t>(slot)] = true;
            chosen.push_back(member);
            KVEGameCombatCharacterModel* row = KVEGameCombatCharacterModel::create();
            row->setGameCombatPendingId(fightId);
            row->setCombatType(kCrewCombat);
            row->setGameCharacterId(member->getGameCharacterId());
            row->setSlot(slot);
            row->setCharacterPlayerId(kDefenderSide);
            row->setFromCombatShipId(enemy->getGameShip() != nullptr ? enemy->getGameShip()->getId() : 0);
            row->setInitScore(-1);
            gamedb::insertGameCombatCharacter(*db, row);
        };
        // Own station first, then a station of the same half.
        for (size_t i = candidates.size(); i-- > 0 && freeSlots() > 0;) {
            if (!taken[static_cast<size_t>(candidates[i].preferred)]) {
                place(candidates[i].member, candidates[i].preferred);
                takeOut(candidates, i);
            }
        }
        for (size_t i = candidates.size(); i-- > 0 && freeSlots() > 0;) {
            const bool front = candidates[i].preferred <= 1;
            const int near = front ? 1 : 3;
            const int far = front ? 0 : 2;
            if (!taken[static_cast<size_t>(near)] || !taken[static_cast<size_t>(far)]) {
                place(candidates[i].member, !taken[static_cast<size_t>(near)] ? near : far);
                takeOut(candidates, i);
            }
        }
        // Then the nearest from behind for each station left.
        for (int slot = 0; slot < 4 && !candidates.empty(); ++slot) {
            if (taken[static_cast<size_t>(slot)]) {
                continue;
            }
            size_t best = candidates.size() - 1;
            for (size_t i = candidates.size(); i-- > 0;) {
                if (slot - candidates[i].preferred < slot - candidates[best].preferred) {
                    best = i;
                }
            }
            place(candidates[best].member, slot);
            takeOut(candidates, best);
        }
        // Anyone aboard fills what is left.
        static const std::array<int, 4> kFillOrder = {1, 2, 3, 0};
        // Eight or more aboard: four distinct draws come soon; the bound
        // only guards a crew that is not made of crew members.
        for (int draws = 0; freeSlots() > 0 && draws < 10000; ++draws) {
            auto* member = dynamic_cast<KVEGameCharacterModel*>(crew->randomObject());
            if (member == nullptr || std::find(chosen.begin(), chosen.end(), member) != chosen.end()) {
                continue;
            }
            for (int slot : kFillOrder) {
                if (!taken[static_cast<size_t>(slot)]) {
                    place(member, slot);
                    break;
                }
            }
        }

        countGameScore(kBoardingsScore);
        KVEGameCharacterModel* captain = enemyShipSprite != nullptr ? enemyShipSprite->getCaptain() : nullptr;
        if (captain != nullptr && (captain->getFactionId() == 50 || captain->getFactionId() == 51)) {
            countGameScore(kXenoBoardingsScore);
        }
        pending->setCombatTurn(turn + 1);
        gamedb::updateGameCombatPending(*db, pending);
        gamedb::purgeShipEffects(*db);
        gamedb::purgeSmallCraftEffects(*db, 1);
        muster.release();
    } catch (const std::exception& failure) {
        sg::SGLog("Ship combat: the boarding could not be recorded: %s", failure.what());
        haltAfterFault(KVESaveRollbackWatch::reasonOf(failure));
        return;
    }

    commitTurn();
    setInputEnabled(false);
    stepsPaused = 1;
    priorityStepQueue.clear();
    stepQueue.clear();
    // With no scene below, the director ends instead.
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kHandOverFade);
}
