// A boarding that succeeded: the ship fight is suspended and a crew fight
// written in its place, four defenders of the enemy ship already at their
// stations, before the scene hands back to the combat router.
#include "shipcombat/KVCombatShip.h"

#include <exception>
#include <utility>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVBoardingMuster.h"
#include "combat/KVShipCombatRules.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ShipEffects.h"
#include "db/gamedb/SmallCraft.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEGameCombatCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"

namespace {

// Turns a won boarding into a crew fight inside one database savepoint: hostility drops, a pending
// fight row is inserted, the defenders are written under its id and the ship fight's turn moves
// on. Once the savepoint is released, the scene commits the turn, stops its step queues and pops
// itself. An enemy crew that is too small leads to a queued victory step instead, and an exception
// goes to haltAfterFault; in both cases this code leaves the scene in place.
constexpr int kCrewCombat = 2;
constexpr int kDefenderSide = 1;
constexpr int kFewestDefenders = 8;
constexpr int kTooFewCrewReason = 5;
constexpr int kBoardingsScore = 19;
constexpr int kXenoBoardingsScore = 31;
constexpr float kHandOverFade = 0.17f;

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
    // The defenders come from the enemy ship whichever side boards: the boarding ship if its
    // player id is kEnemySide, otherwise the boarded one.
    KVMapShipSprite* enemy = boarding->getGameShip() != nullptr &&
                                     boarding->getGameShip()->getShipPlayerId() == kEnemySide
                                 ? boarding
                                 : boarded;
    sg::SGDictionary* crew = enemy->getCrew();
    const int hostility = pending->getHostilityIndex();
    // Read up front and written back as turn + 1 only when the crew fight goes ahead, so 4 becomes
    // 5 there and stays 4 on the victory path.
    const int turn = pending->getCombatTurn();

    // The muster is written whole or not at all.
    KVESavepoint muster(*db->getDb(), "boardingMuster");
    try {
        pending->setHostilityIndex(clampHostility(hostility - 2));
        gamedb::updateGameCombatPending(*db, pending);

        KVEGameCombatPendingModel* fight = KVEGameCombatPendingModel::create();
        fight->setCombatType(kCrewCombat);
        // The fight takes place on the boarded ship, while each defender row below names the enemy
        // ship as its origin; the two ids can differ.
        fight->setCombatShipId(boarded->getGameShip()->getId());
        fight->setCombatTurn(1);
        sg::SGArray* compartments = boarded->getCompartments();
        auto* compartment = compartments != nullptr && compartments->count() > 0
                                ? dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->randomObject())
                                : nullptr;
        // A ship without compartments, or an entry of another type, gives compartment 0.
        fight->setCompartmentId(compartment != nullptr ? compartment->getId() : 0);
        fight->setCombatRange(pending->getCombatRange());
        fight->setCombatFactionId(enemyShipSprite != nullptr && enemyShipSprite->getGameShip() != nullptr
                                      ? enemyShipSprite->getGameShip()->getFactionId()
                                      : 0);
        // The row goes in first because every defender row needs its id.
        const int fightId = gamedb::insertGameCombatPending(*db, fight);

        // Seven crew members end here, eight go on to the muster. The fight row just inserted is
        // deleted again, but the lowered hostility is kept by the release.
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

        for (const KVBoardingDefender& defender : musterBoardingDefenders(*db, crew)) {
            KVEGameCombatCharacterModel* row = KVEGameCombatCharacterModel::create();
            row->setGameCombatPendingId(fightId);
            row->setCombatType(kCrewCombat);
            row->setGameCharacterId(defender.member->getGameCharacterId());
            row->setSlot(defender.slot);
            row->setCharacterPlayerId(kDefenderSide);
            row->setFromCombatShipId(enemy->getGameShip() != nullptr ? enemy->getGameShip()->getId() : 0);
            row->setInitScore(-1);
            gamedb::insertGameCombatCharacter(*db, row);
        }

        countGameScore(kBoardingsScore);
        KVEGameCharacterModel* captain = enemyShipSprite != nullptr ? enemyShipSprite->getCaptain() : nullptr;
        // Both scores count for these two factions: this one is added to the boarding score above,
        // not put in its place.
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

    // Reached only with the savepoint released. Both queues are emptied so that no leftover step
    // of the ship fight plays while the scene fades out.
    commitTurn();
    setInputEnabled(false);
    stepsPaused = 1;
    priorityStepQueue.clear();
    stepQueue.clear();
    // With no scene below, the director ends instead.
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kHandOverFade);
}
