#pragma once

#include <string>

#include "host/KVMapOverlayDelegate.h"
#include "host/KVWorldOrbitDelegate.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGLayer;
class SGMenuItemSprite;
class SGSprite;
}  // namespace sg
class KV2HoverLayer;
class KVECharacterRankModel;
class KVEGameCharacterModel;
class KVEMapZoneModel;
class KVEShipsLogModel;
class KVETalentModel;
class KVHudBarkBox;
class KVHudEventList;
class KVRegionMapHudEverywhere;
class KVSpineManager;
class KVTurnProcessor;

// The screen of the world the ship orbits: the world's picture over a star
// field, the map's HUD bar and event list, one block per landing zone with
// its ratings, service marks and land button, and the hex menu of the
// orbital operations the world allows. Arriving applies the world's hazards
// once; every return to the screen serves, in order, a pending combat, the
// world's due story block, an operation a combat interrupted and, once, a
// crew member's remark.
class KVWorldOrbit : public KVLayer,
                     public KVMapGameActivity,
                     public KVWorldOrbitDelegate,
                     public KVMapOverlayDelegate {
public:
    // Operation types the card screen is given, and the pending operation
    // a combat leaves to resume.
    static constexpr int kPatrol = 1;
    static constexpr int kCovertOps = 2;
    static constexpr int kPiracy = 3;
    static constexpr int kSalvage = 6;
    // An operation needs at least this crew to start, and is refused while
    // more than this share of the crew is at Morale 50 or below.
    static constexpr int kMinimumOperationCrew = 5;
    static constexpr float kStartMutinyShare = 0.7f;

    static constexpr int kOpsMenuTag = 3004;
    static constexpr int kOpsBackdropTag = 3005;
    static constexpr int kOverlayTag = 9992;
    static constexpr int kShipPictureTag = 7701;
    static constexpr int kBannerTitleTag = 7702;
    static constexpr int kBarkBoxContext = 3;
    static constexpr float kPushFade = 0.18f;
    static constexpr float kPopFade = 0.17f;
    static constexpr float kCombatHandOverDelay = 3.0f;
    // Game state of the world last orbited.
    static constexpr int kOrbitState = 60;

    // Null when the layer cannot be made or the world is not on the map.
    static KVWorldOrbit* create(int worldId, KVRegionMap* regionMap);
    // Registers the screen as the one the region map's arrival pushes.
    static void registerOpener();

    KVWorldOrbit() = default;
    ~KVWorldOrbit() override;
    virtual bool init(int worldId, KVRegionMap* regionMap);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;
    void keyDown(int keyCode);

    // ---- Events ----
    virtual void addHudEvent(KVEShipsLogModel* entry);

    // ---- Landing ----
    void landOnPlanet(int zoneId);
    void showInterruptionBanner(const std::string& subtitle, const std::string& title, const std::string& image);

    // ---- Orbital operations ----
    void showOrbitalOpsMenu();
    virtual void startRequestedPatrol(sg::SGObject* sender);
    void beginPiracy();
    void beginCovertOperations();
    void beginDefensivePatrol();
    void beginOrbitalSalvage();

    // ---- Entry events and returns ----
    void playPlanetEvents();
    bool startPendingCombatIfAny();
    void startPendingCombatCallback();
    void overlayDidClose() override;
    void showPoint(sg::SGPoint, int) override {}
    void overlayRefresh() override;

    // ---- State ----
    bool isOverlayOpen() const { return overlayOpen; }
    bool isOpsMenuOpen() const { return opsMenuOpen; }
    bool isArrivalRemarkShown() const { return arrivalRemarkShown; }
    bool isPatrolOffered() const { return patrolOffered; }
    bool isPiracyOffered() const { return piracyOffered; }
    bool isCovertOpsOffered() const { return covertOpsOffered; }
    bool isSalvageOffered() const { return salvageOffered; }
    int getFirstZoneId() const { return firstZoneId; }
    int getSecondZoneId() const { return secondZoneId; }
    sg::SGLayer* getContentLayer() const { return contentLayer; }
    sg::SGLayer* getOpsMenuLayer() const { return opsMenuLayer; }
    sg::SGLayer* getPlanetInfoLayer() const { return planetInfoLayer; }
    sg::SGLayer* getTopLayer() const { return topLayer; }
    sg::SGSprite* getPlanetSprite() const { return planetSprite; }
    KVHudEventList* getHudEventList() const { return hudEventList; }
    KV2HoverLayer* getHoverLayer() const { return hoverLayer; }
    KVRegionMapHudEverywhere* getMapHud() const { return mapHud; }
    KVHudBarkBox* getBarkBox() const { return barkBox; }
    sg::SGMenuItemSprite* getLandingZoneButton() const { return landingZoneButton; }

    // The scale of a world picture of the given height by world size, on a
    // screen of the given height.
    static float planetScale(int size, float screenHeight, float pictureHeight);
    // What the Pilot test of a landing is made of, before the dice.
    struct LandingOdds {
        int fuel = 0;
        int turns = 1;
        bool test = true;
        bool freeLanding = false;
        bool wilderness = false;
        int strong = 0;
        int standard = 0;
        int theirStrong = 0;
        int theirStandard = 0;
        int extraDamage = 0;
        int aiType = 4;
        int enemyFaction = 0;
        int hostility = -2;
        bool forced = false;
    };

private:
    void onLandingZoneButton(sg::SGObject* sender);
    void onZoneButton(sg::SGObject* sender);
    // ---- Planet panel ----
    void onBookmarkZuza(sg::SGObject* sender);
    virtual void startDefensivePatrol(sg::SGObject* sender);
    virtual void startPiracy(sg::SGObject* sender);
    virtual void startCovertOperations(sg::SGObject* sender);
    virtual void startOrbitalSalvage(sg::SGObject* sender);
    void onMissionMarkClicked(sg::SGObject* sender);
    // ---- Lists, officers and leaving ----
    void showMissionList(sg::SGObject* sender);
    void showZuzaAtlas(sg::SGObject* sender);
    void showFactionList(sg::SGObject* sender);
    void showRumorList(sg::SGObject* sender);
    void showContactList(sg::SGObject* sender);
    void consultOfficers(sg::SGObject* sender);
    void onGalacticMapButton(sg::SGObject* sender);
    void onCrewButton(sg::SGObject* sender);
    void onStatusButton(sg::SGObject* sender);
    void onBackButton(sg::SGObject* sender);

    // ---- init ----
    void recordVisit();
    void buildBackdrop();
    void buildTrio();
    void buildHud();
    // ---- hazards ----
    void applyArrivalHazards();
    bool applyMeteorStorm();
    bool applyIonStorm();
    void applySpores();
    void learnRumorByTalent();
    // ---- panel ----
    void buildZoneBlock(KVEMapZoneModel* zone, int index, bool& landedHere);
    // The world's zones with their marks, and what drifts in its orbit, drawn
    // again from the save.
    void buildPlanetPanel();
    // A turning orbit marker of the selector skeleton over the panel.
    void addOrbitalSelector(const char* skin, const char* animation, float scale, sg::SGPoint position);
    void addServiceMarks(sg::SGNode* block, KVEMapZoneModel* zone, KVECharacterRankModel* rank, int zoneRumorId,
                         int zoneRumorType);
    // ---- landing ----
    void rollLandingTest(LandingOdds& odds, KVEShipsLogModel* entry, bool& failed, bool& interrupted);
    // The ambush's fight queued (the turn checkpoint keeps it); the enemy
    // ship's _id.
    int interruptLanding(const LandingOdds& odds);
    // The banner and the enemy's picture, once the landing stands.
    void showLandingInterruption(const LandingOdds& odds, int enemyShip);
    void pushZoneHub(int zoneId);
    // ---- operations ----
    // One start: the pending combat, the due step or offer, the crew and
    // morale checks, then the card or mission-step screen. Every refusal
    // gives input back.
    void startOperation(int stepAction, bool offered, int missionAction, int operationType);
    void refuseOperation(const char* text);
    // ---- helpers ----
    int currentTurn();
    KVTurnProcessor* turns();
    KVMapShipSprite* shipFigure();
    int activeShipId();
    void useTalent(KVETalentModel* talent);
    void barkFromRandomCrew(const std::string& text);
    void showListOverlay(int kind, int quadrantId);
    int worldRumorType() const;
    int eventZoneId();

    bool overlayOpen = false;
    sg::SGLayer* opsMenuLayer = nullptr;
    sg::SGLayer* planetInfoLayer = nullptr;
    sg::SGSprite* planetSprite = nullptr;
    bool opsMenuOpen = false;
    KVHudEventList* hudEventList = nullptr;
    sg::SGLayer* contentLayer = nullptr;
    sg::SGLayer* topLayer = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    KVRegionMapHudEverywhere* mapHud = nullptr;
    KVHudBarkBox* barkBox = nullptr;
    sg::SGNode* barkBoxNode = nullptr;
    bool arrivalRemarkShown = false;
    bool covertOpsOffered = false;
    bool piracyOffered = false;
    bool patrolOffered = false;
    bool salvageOffered = false;
    int firstZoneId = -1;
    int secondZoneId = -1;
    sg::SGMenuItemSprite* landingZoneButton = nullptr;
    KVSpineManager* spineManager = nullptr;
    std::string planetPicturePath;
};
