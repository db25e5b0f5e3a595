/*
 * Serves queued map actions one at a time, paced by a timer that the frame update advances. Each
 * action runs inside a savepoint when a save database is available, so a thrown exception undoes
 * its writes before the failure is reported through the hooks. Dispatch then routes by type, to a
 * hook or to the turn processing.
 */
#include "map/KVMapActionRunner.h"

#include <exception>
#include <string>

#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGLog.h"
#include "rules/KVRules.h"
#include "turn/KVTurnProcessing.h"

void KVMapActionRunner::push(const MapAction& action) { m_queue.push(action); }

void KVMapActionRunner::update(float dt)
{
    // The frame that fills the timer still returns; the next one serves. The timer restarts even
    // when serving is blocked, so a blocked queue waits a full interval before it is tried again.
    if (queueTimer < queueInterval) {
        queueTimer += dt;
        return;
    }
    queueTimer = 0.0f;
    if (paused || busy || m_queue.empty() || (m_hooks.mayServe && !m_hooks.mayServe())) {
        return;
    }
    // Taken off the queue before it runs, so a failed action is not tried again from here.
    const MapAction action = m_queue.pop();
    serve(action);
}

// True means that dispatch ended without an exception, which includes types it drops.
bool KVMapActionRunner::serve(const MapAction& action)
{
    CppSQLite3DB* db = m_hooks.saveDb ? m_hooks.saveDb() : nullptr;
    if (db != nullptr && m_hooks.transactionLost && db->isOpen() && db->isAutoCommit()) {
        // A savepoint would open a transaction of its own, and its release
        // (or a checkpoint the action runs) would commit this action on top
        // of a turn the save has already lost.
        sg::SGLog("Map action of type %d not served: the save has lost its transaction", action.type);
        m_hooks.transactionLost();
        return false;
    }
    try {
        if (db == nullptr) {
            dispatch(action);
            return true;
        }
        // Scoped to the try block, so it is already unwound when the handler below asks whether a
        // transaction is still open.
        KVESavepoint savepoint(*db, "map_action");
        dispatch(action);
        savepoint.releaseOrCommitted();
        return true;
    } catch (const std::exception& error) {
        // The savepoint has undone the action's writes on the way out.
        ++failedActions;
        sg::SGLog("Map action of type %d failed and was undone: %s", action.type, error.what());
        // A hook that takes the failure ends the handling: no notice is shown and input is not
        // enabled from here.
        if (m_hooks.takeFailure && m_hooks.takeFailure(error)) {
            return false;
        }
        if (db != nullptr && m_hooks.transactionLost && db->isOpen() && db->isAutoCommit()) {
            // The failure took the whole turn with it, not only this action.
            m_hooks.transactionLost();
            return false;
        }
        if (m_hooks.notifyFailure) {
            m_hooks.notifyFailure(std::string("Something went wrong; the last event was undone."));
        }
        // The action may have thrown after switching input off, which would leave the player
        // unable to act.
        if (m_hooks.enableInput) {
            m_hooks.enableInput();
        }
        return false;
    }
}

void KVMapActionRunner::dispatch(const MapAction& action)
{
    if (action.type == maptype::kTravelStep) {
        if (m_hooks.travelStep) {
            m_hooks.travelStep();
        }
        return;
    }
    if (action.type == maptype::kDueBlock) {
        if (m_hooks.dueBlock) {
            m_hooks.dueBlock();
        }
        return;
    }
    // The two types above need only their hooks; everything below needs the turn processing, even
    // the refreshes that a hook may take over.
    if (m_turns == nullptr) {
        return;
    }
    switch (action.type) {
    case maptype::kStoryEvent: m_turns->handleStoryEvent(action); break;
    case maptype::kShipStatus: m_turns->openShipStatus(); break;
    case maptype::kGalacticMap: m_turns->openGalacticMap(action); break;
    case maptype::kAtlas: m_turns->openAtlas(action); break;
    case maptype::kFactions: m_turns->openFactions(action); break;
    case maptype::kCrewManifest: m_turns->openCrewManifest(); break;
    case maptype::kArrival: m_turns->handleArrival(action); break;
    case maptype::kGateJump: m_turns->handleGateJump(action); break;
    case maptype::kEventListRefresh:
        // Refreshes only on request: the flag starts clear.
        if (eventListRefreshRequested) {
            // Cleared before refreshing, so several queued refreshes collapse into one and a
            // request raised during the refresh is kept for a later action.
            eventListRefreshRequested = false;
            if (m_hooks.refreshEventList) {
                m_hooks.refreshEventList();
            } else {
                m_turns->refreshEventList();
            }
        }
        break;
    case maptype::kDateRefresh:
        if (m_hooks.refreshDate) {
            m_hooks.refreshDate();
        } else {
            m_turns->refreshDate();
        }
        break;
    case maptype::kMutiny: m_turns->handleMutiny(); break;
    case maptype::kPendingCombat: m_turns->routePendingCombat(false); break;
    case maptype::kShipContact: m_turns->handleShipContact(action); break;
    case maptype::kGameOver: m_turns->handleGameOver(); break;
    // firstId carries an amount here, not the id of a record.
    case maptype::kCompartmentDamage: m_turns->damageRandomCompartment(rollHalfToFull(action.firstId)); break;
    case maptype::kInjuries: m_turns->damageRandomCrew(action.firstId, action.secondId, true); break;
    // The draw gives 13 to 24: a random value of 30 leaves 6, hence 19.
    case maptype::kCrewExperience: m_turns->gainCrewExperience(13 + nextRandomValue() % 12, 5); break;
    case maptype::kSpiritLoss: m_turns->handleSpiritLoss(action); break;
    case maptype::kZoneRoll: m_turns->handleZoneRoll(action); break;
    case maptype::kGalaxyUpdate: m_turns->updateGalaxy(); break;
    case maptype::kBanner: m_turns->handleBanner(action); break;
    default: break;  // 0, 1, negative and unknown types are dropped
    }
}
