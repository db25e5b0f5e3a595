#pragma once

#include <functional>

#include "cards/KVZoneHandRoller.h"
#include "zone/explore/KVExploreDecks.h"

class KVEExplorerResultModel;

// The surface expedition of a Wilderness zone: the zone's risk and reward
// factors, a hand of five exploration cards dealt from weighted decks and
// kept with the zone (GameExplorerPending, type 1) until it is played or
// expires, and the crew's exploration talents that change a risk card
// before the draw.
class KVZoneExplore : public KVZoneHandRoller {
public:
    static constexpr int kScreenKind = 4;
    static constexpr int kHudContext = 8;
    static constexpr int kPendingType = 1;
    static constexpr int kTalentAction = 51;
    static constexpr int kMissionAction = 17;
    static constexpr int kOverkeenTrait = 166;
    static constexpr int kStashKey = 6019;
    static constexpr int kStashMenuTag = 3004;
    static constexpr int kHandLifeTurns = 400;
    static constexpr int kHandLifeSpread = 300;

    // Plays the drawn card (position 1..5) of the screen's hand. Until the
    // card effects are registered, Draw Card and the talents refuse, and the
    // hand stays as it is.
    using CardResolver = std::function<void(KVZoneExplore* screen, int position)>;
    static void setCardResolver(CardResolver resolver);

    // Null when the zone delegate holds no zone or planet (logged).
    static KVZoneExplore* create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);

    virtual bool buildScreen(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);

    sg::SGArray* rollCardDraw() override;
    sg::SGInteger* rollRewardCard() override;
    sg::SGInteger* rollRiskCard() override;
    void keyReleased(int keyCode) override;

    // The card record of an id for a hand position (the error card for an
    // id outside the deck).
    KVEExplorerResultModel* cardForId(int cardId, int handSlot) override;
    // What shapes the decks now, read afresh.
    exploredecks::Factors deckFactors();

    // After the result display: the HUD shows the new turn, money and crew,
    // input comes back, and a story block the card queued is played.
    void afterCardShown() override;
    // The story an expedition found plays with the standing of faction 0.
    int storyFactionId() override { return 0; }

    sg::SGNode* getStashButton() const { return stashButton; }
    void setStashButton(sg::SGNode* button) { stashButton = button; }

private:
    void openStash(sg::SGObject* sender);
    void resolveCard(sg::SGObject* sender) override;
    void proceedAfterDraw(sg::SGObject* sender) override;
    void useTalentOnCard(sg::SGObject* sender) override;

    void buildFactorPanel();
    void buildStashButton();
    void fillTalents();
    // The mission step that waits in the zone, read again.
    void readWaitingMissionStep();
    sg::SGNode* stashButton = nullptr;
};
