#pragma once

#include "cards/KVZoneHandRoller.h"
#include "zone/market/KVMarketCards.h"

class KVEExplorerResultModel;

// The way into an illegal trading house of the landed zone, sponsored by a
// contact who sells black-market access: the zone's risk and reward factors
// with the contact's service, a hand of five black-market cards dealt from
// weighted decks and kept with the zone (GameExplorerPending, type 2) until
// it is played or expires, and the crew's black-market talents that change a
// risk card before the draw. The granted trading-house tier and the
// standing changes go to the sponsoring contact's screen through its screen
// hook: 1 the tier, 2 the Rep with the zone's faction, 3 the contact's
// Influence, 4 the contact's Personal Rep.
class KVZoneMarketOps : public KVZoneHandRoller {
public:
    static constexpr int kScreenKind = 5;
    static constexpr int kHudContext = 12;
    static constexpr int kPendingType = 2;
    static constexpr int kTalentAction = 79;
    static constexpr int kHandLifeTurns = 400;
    static constexpr int kHandLifeSpread = 200;
    static constexpr int kAccessScore = 27;
    static constexpr int kBackdropTag = 20001;
    // The sponsor's screen-hook codes.
    static constexpr int kTierMessage = 1;
    static constexpr int kFactionRepMessage = 2;
    static constexpr int kInfluenceMessage = 3;
    static constexpr int kPersonalRepMessage = 4;

    // Null when the zone delegate holds no zone or planet, or the map no
    // running game (logged).
    static KVZoneMarketOps* create(KVZoneDelegate* zoneDelegate, int contactId, int serviceLevel,
                                   KVRegionMap* regionMap);

    virtual bool buildScreen(KVZoneDelegate* zoneDelegate, int contactId, int serviceLevel, KVRegionMap* regionMap);

    sg::SGArray* rollCardDraw() override;
    sg::SGInteger* rollRewardCard() override;
    sg::SGInteger* rollRiskCard() override;
    void afterCardShown() override;
    // The story of a card plays against the standing the header shows: the
    // world's faction.
    int storyFactionId() override;

    // The card record of an id for a hand position (the error card for an
    // id outside the deck), its tier raised to the contact's guarantee.
    KVEExplorerResultModel* cardForId(int cardId, int handSlot) override;
    // What shapes the decks now, read afresh.
    marketcards::Factors deckFactors();

    int getServiceLevel() const { return serviceLevel; }
    void setServiceLevel(int value) { serviceLevel = value; }
    int getMinimumTier() const { return minimumTier; }
    void setMinimumTier(int value) { minimumTier = value; }
    int getReducedRisk() const { return reducedRisk; }
    void setReducedRisk(int value) { reducedRisk = value; }
    int getImprovedAccess() const { return improvedAccess; }
    void setImprovedAccess(int value) { improvedAccess = value; }
    int getContactId() const { return contactId; }
    void setContactId(int value) { contactId = value; }
    // The contact's screen that opened this one (not retained).
    KVLayer* getSponsorScreen() const { return sponsorScreen; }
    void setSponsorScreen(KVLayer* screen) { sponsorScreen = screen; }
    int getGrantedTier() const { return grantedTier; }
    void setGrantedTier(int value) { grantedTier = value; }

    // Tells the sponsoring contact's screen; nothing without one.
    void reportToSponsor(int code, int value);

protected:
    // The result lines fade in over a quarter second whatever the speed.
    float resultLineFade(const KVCardResultTiming&) const override { return 0.25f; }

private:
    void buildFactorPanel();

    void resolveCard(sg::SGObject* sender) override;
    void proceedAfterDraw(sg::SGObject* sender) override;
    void useTalentOnCard(sg::SGObject* sender) override;

    int serviceLevel = 1;
    int minimumTier = 1;
    int reducedRisk = 0;
    int improvedAccess = 0;
    int contactId = -1;
    KVLayer* sponsorScreen = nullptr;
    int grantedTier = -1;
};
