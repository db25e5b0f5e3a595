/*
 * Brings up the card hand kept for a landed zone, either the stored row or a newly dealt one, and
 * settles it by a draw or by a talent. restoreOrDealHand leaves its result in pendingHand, which
 * takeDrawPosition and throwHandAway then read, so a hand must be set before either of them runs.
 * Paired writes to the save share a savepoint, and the save transaction is committed after it.
 */
#include "cards/KVZoneHandRoller.h"

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CardHands.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Talents.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "models/crew/KVEGameExplorerPendingModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/world/KVEMapZoneModel.h"

KVZoneHandRoller::~KVZoneHandRoller()
{
    retainMember(pendingHand, static_cast<KVEGameExplorerPendingModel*>(nullptr));
}

void KVZoneHandRoller::setPendingHand(KVEGameExplorerPendingModel* hand)
{
    retainMember(pendingHand, hand);
}

// Gives -1 when there is no delegate or the delegate has no map zone.
int KVZoneHandRoller::zoneId() const
{
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    return zone != nullptr ? zone->getId() : -1;
}

void KVZoneHandRoller::restoreOrDealHand(const HandKeeping& keeping)
{
    CCGGameDb* db = getGameDb();
    const int zone = zoneId();
    const int turn = currentTurn();
    const auto fresh = []() {
        KVEGameExplorerPendingModel* row = KVEGameExplorerPendingModel::create();
        // An id of -1 marks a row that is not in the save yet; the checks below rely on it to tell
        // a new hand from a stored one.
        row->setId(-1);
        return row;
    };
    KVEGameExplorerPendingModel* hand = gamedb::readGameExplorerPending(*db, zone, keeping.pendingType);
    if (hand == nullptr) {
        hand = fresh();
    }
    // The hand given up and the one dealt in its place are one step.
    KVESavepoint dealing(*db->getDb(), "zone_hand");
    // The expiry turn itself still counts: a hand expiring on turn 40 is kept on turn 40 and
    // replaced on turn 41.
    if (hand->getId() != -1 && hand->getTurnExpires() < turn) {
        gamedb::deleteGameExplorerPending(*db, zone, keeping.pendingType);
        hand = fresh();
    }
    if (hand->getId() != -1) {
        // A stored hand that names no card of the deck, or none at all, is
        // dealt again rather than shown broken.
        const int ids[5] = {hand->getSlot1Id(), hand->getSlot2Id(), hand->getSlot3Id(), hand->getSlot4Id(),
                            hand->getSlot5Id()};
        if (!keeping.playable(ids)) {
            sg::SGLog("The stored %s hand of zone %d is damaged (cards %d %d %d %d %d): a new hand is dealt",
                      keeping.name, zone, ids[0], ids[1], ids[2], ids[3], ids[4]);
            gamedb::deleteGameExplorerPending(*db, zone, keeping.pendingType);
            hand = fresh();
        }
    }
    // No stored hand, an expired one and a damaged one all arrive here with id -1, so a single
    // branch deals for the three cases.
    if (hand->getId() == -1) {
        hand->setMapZoneId(zone);
        hand->setPendingType(keeping.pendingType);
        dealInto(hand, turn, keeping.lifeTurns, keeping.lifeSpread);
        // The row takes the id the insert returns, which throwHandAway later needs to delete it.
        hand->setId(gamedb::insertGameExplorerPending(*db, hand));
        dealing.release();
        regionMap->commitSaveTransaction();
    } else {
        dealing.release();
        rollRewardCard();
        rollRiskCard();
        if (keeping.missionCardId != -1) {
            keepMissionCard(hand, keeping.missionCardId);
        }
    }
    setPendingHand(hand);
    showStoredHand(hand);
}

int KVZoneHandRoller::takeDrawPosition(int missionCardId, const char* emptyLog, const std::string& refusal)
{
    const int position = carddraw::pickDrawPosition(storedHandIds(pendingHand), missionStepWaiting,
                                                    missionCardChance, missionCardId);
    // Position 0 means no card can be drawn, so the method leaves before markCardDrawn and the
    // hand stays undrawn.
    if (position == 0) {
        sg::SGLog("%s", emptyLog);
        refuse(refusal);
        return 0;
    }
    markCardDrawn();
    return position;
}

void KVZoneHandRoller::throwHandAway(KVETalentModel* talent)
{
    CCGGameDb* db = getGameDb();
    // The talent's use and the hand thrown away are one step: a write the
    // save refuses undoes both, and the game is made again from it.
    gamedb::runUnderSavepoint(*db->getDb(), "hand_thrown", [&] {
        gamedb::updateGameTalentUsedTurn(*db, currentTurn(), talent->getGameTalentId());
        gamedb::deleteGameExplorerPending(*db, pendingHand->getId());
    });
    regionMap->commitSaveTransaction();
    proceedAfterDraw(this);
}
