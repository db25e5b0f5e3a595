#pragma once

#include <string>

#include "cards/KVZoneBaseRoller.h"

class KVEGameExplorerPendingModel;
class KVZoneDelegate;

// The card screens of a landed zone (the surface expedition, black-market
// access): the frame with the zone's delegate and the hand kept with the
// zone (a GameExplorerPending row of the screen's pending type) until it is
// played or expires.
class KVZoneHandRoller : public KVZoneBaseRoller {
public:
    ~KVZoneHandRoller() override;

    KVZoneDelegate* getZoneDelegate() const { return zoneDelegate; }
    void setZoneDelegate(KVZoneDelegate* delegate) { zoneDelegate = delegate; }
    KVEGameExplorerPendingModel* getPendingHand() const { return pendingHand; }
    void setPendingHand(KVEGameExplorerPendingModel* hand);

protected:
    // How the screen's hand is kept.
    struct HandKeeping {
        int pendingType;
        int lifeTurns;
        int lifeSpread;
        // Whether stored ids make a hand that can be shown and played.
        bool (*playable)(const int (&ids)[5]);
        // The hand's name in the log.
        const char* name;
        // The mission card a stored hand follows the step with; -1 for none.
        int missionCardId;
    };
    // The zone's stored hand, or a new one dealt and saved when there is
    // none, it has expired or it is damaged; a stored hand still writes
    // both odds lines from today's factors. It becomes the hand on show.
    void restoreOrDealHand(const HandKeeping& keeping);
    // Draw Card's position in the stored hand, the card marked drawn; 0
    // after refusing with `refusal` when no position holds a card.
    int takeDrawPosition(int missionCardId, const char* emptyLog, const std::string& refusal);
    // A talent that throws the hand away: the talent is used, the hand
    // deleted and the way on taken.
    void throwHandAway(KVETalentModel* talent);
    int zoneId() const;

    KVZoneDelegate* zoneDelegate = nullptr;
    KVEGameExplorerPendingModel* pendingHand = nullptr;  // retained
};
