#pragma once

#include <functional>
#include <string>

#include "cards/KVZoneBaseRoller.h"
#include "orbitops/KVOrbitCardTable.h"
#include "orbitops/KVOrbitDraws.h"

class KVEExplorerResultModel;
class KVEGameConflictModel;
class KVEGameOrbitalPendingModel;
class KVEMapPlanetModel;
class KVEMapZoneModel;
class KVERumorPlanetModel;
class KVETalentModel;
class KVWorldOrbitDelegate;

// The card screen of one orbital operation over a world: Defensive Patrol
// (1), Covert Operations (2), Piracy (3) or Orbital Salvage (6). It shows
// the world's risk and reward factors, the hex menu of the operations the
// world allows and the crew's ready talents, and keeps the world's hand of
// five face-down cards for the operation (GameOrbitalPending) until it is
// played or expires. The operation type is the base's screenMode and the
// salvage rumour's id its operationContext.
class KVWorldOrbitOps : public KVZoneBaseRoller {
public:
    static constexpr int kHandLifeTurns = 400;
    static constexpr int kHandLifeSpread = 300;
    static constexpr int kOpsMenuTag = 3004;
    static constexpr int kOpsBackdropTag = 3005;
    // The hex menu's place in the content layer, its frame one below.
    static constexpr int kOpsMenuZ = 21;
    static constexpr int kBackdropTag = 3010;
    static constexpr int kWorldTag = 3011;
    static constexpr int kMinimumCrew = 5;
    // A running operation stops sooner than a new one starts.
    static constexpr float kMutinyShare = 0.3f;
    static constexpr int kProtectorTrait = 170;
    static constexpr int kJunkerTrait = 186;
    static constexpr int kCerebralSeekerTrait = 216;
    static constexpr int kLifeSavingAction = 49;
    static constexpr int kWilderness = 9;
    static constexpr float kFade = 0.18f;
    static constexpr int kPatrolKey = 6013;
    static constexpr int kBlockadeKey = 6014;
    static constexpr int kSpyKey = 6015;

    // Null (destroyed) when the screen cannot be built: no orbit, no world
    // or no running game (logged).
    static KVWorldOrbitOps* create(KVWorldOrbitDelegate* orbit, KVRegionMap* regionMap, int operationType,
                                   int rumorId);
    // The orbit's hex menu makes the screen through this.
    static void registerOpener();

    ~KVWorldOrbitOps() override;

    virtual bool buildScreen(KVWorldOrbitDelegate* orbit, KVRegionMap* regionMap, int operationType, int rumorId);

    sg::SGArray* rollCardDraw() override;
    sg::SGInteger* rollRewardCard() override;
    sg::SGInteger* rollRiskCard() override;
    void keyReleased(int keyCode) override;
    void onEnterTransitionDidFinish() override;

    // The card a talent turns a risk card into, by its result type and the
    // operation: kCardUnchanged, kHandThrownAway or a card id (0 removes it).
    static constexpr int kCardUnchanged = -2;
    static constexpr int kHandThrownAway = -3;
    int talentCardFor(KVETalentModel* talent);

    // The face of a card id at hand position 1..5.
    KVEExplorerResultModel* cardForId(int cardId, int position) override;
    // What the draws read now.
    orbitdraws::Inputs drawInputs();

    // ---- Flow ----
    // With pending combats: input off, the operation kept with the orbit and
    // the combat router opened; false otherwise.
    bool enterPendingCombat();
    // Run shortly after the screen appears: pending combats send it back to
    // the orbit.
    void leaveForPendingCombat();
    // The end of a card's resolution: the HUD rebuilt, input back, a queued
    // story block played.
    void finishResolution();
    // The result panel has run its course.
    void afterCardShown() override { finishResolution(); }
    // The story of a card plays against the standing the header shows: the
    // world's faction.
    int storyFactionId() override;

    // ---- Helpers of the card resolution ----
    int randomPlanetResourceId();
    int randomCardResourceId();
    int randomRareResourceId();
    // The world's first Wilderness zone, else the nearest one of no faction;
    // its _id is -1 when there is none anywhere.
    KVEMapZoneModel* findWildZone();
    void applyJunkerTrait();
    int applyProtectorTrait(int gain);
    void applyComponentBonus(KVEExplorerResultModel* card);

    // ---- Fields ----
    int getOperationType() const { return screenMode; }
    int getSalvageRumorId() const { return operationContext; }
    KVWorldOrbitDelegate* getOrbitDelegate() const { return orbitDelegate; }
    void setOrbitDelegate(KVWorldOrbitDelegate* delegate) { orbitDelegate = delegate; }
    KVEGameOrbitalPendingModel* getPendingHand() const { return pendingHand; }
    void setPendingHand(KVEGameOrbitalPendingModel* hand);
    KVEMapZoneModel* getZoneTotals() const { return zoneTotals; }
    void setZoneTotals(KVEMapZoneModel* totals);
    sg::SGArray* getPlanetZones() const { return planetZones; }
    void setPlanetZones(sg::SGArray* zones);
    KVEGameConflictModel* getFactionConflict() const { return factionConflict; }
    void setFactionConflict(KVEGameConflictModel* conflict);
    KVERumorPlanetModel* getPlanetRumor() const { return planetRumor; }
    void setPlanetRumor(KVERumorPlanetModel* rumor);
    int getPendingMissionZoneId() const { return pendingMissionZoneId; }
    void setPendingMissionZoneId(int value) { pendingMissionZoneId = value; }
    bool isQuarantineCardDealt() const { return quarantineCardDealt; }
    bool hasStoryState99() const { return storyState99; }

private:
    void resolveCard(sg::SGObject* sender) override;
    // Repeat, Start Fight, Mission Success and the continue key.
    void proceedAfterDraw(sg::SGObject* sender) override;
    void useTalentOnCard(sg::SGObject* sender) override;

    // ---- Operation switches (the hex menu and its keys) ----
    void switchToPatrol(sg::SGObject* sender);
    void switchToBlockade(sg::SGObject* sender);
    void switchToSpy(sg::SGObject* sender);
    void switchToSalvage(sg::SGObject* sender);

    KVEMapPlanetModel* world() const;
    void clearResumeMarkers();
    void readDueMissionStep();
    void buildZoneTotals();
    void buildFactorPanel();
    void buildOperationMenu();
    void loadOrDealHand();
    void collectTalents();
    void buildBackdrop();
    void switchTo(int operationType);
    orbitcards::CardContext cardContext();

    KVWorldOrbitDelegate* orbitDelegate = nullptr;
    KVEGameOrbitalPendingModel* pendingHand = nullptr;  // retained
    KVEMapZoneModel* zoneTotals = nullptr;              // retained
    sg::SGArray* planetZones = nullptr;                 // retained
    KVEGameConflictModel* factionConflict = nullptr;    // retained
    KVERumorPlanetModel* planetRumor = nullptr;         // retained
    int pendingMissionZoneId = -1;
    bool quarantineCardDealt = false;
    bool storyState99 = false;
};
