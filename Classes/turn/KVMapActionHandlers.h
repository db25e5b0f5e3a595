#pragma once

#include "turn/KVTurnProcessing.h"

class KVTurnHost;
class KVTurnScreens;

// Carries out the map actions the region map serves: story blocks come due,
// arrival at a world, gate jumps, mutinies, ship contacts, crew events, new
// contacts, list overlays and banners. Crew operations and the galaxy update
// go to the host; screens, HUD and the block engine to the screens.
class KVMapActionHandlers : public KVTurnProcessing {
public:
    static constexpr int kBannerPriority = 100;

    KVMapActionHandlers(KVTurnHost& host, KVTurnScreens& screens) : m_host(host), m_screens(screens) {}

    void handleStoryEvent(const MapAction& action) override;
    void openShipStatus() override;
    void openGalacticMap(MapAction action) override;
    void openAtlas(const MapAction& action) override;
    void openFactions(const MapAction& action) override;
    void openCrewManifest() override;
    void handleArrival(const MapAction& action) override;
    void handleGateJump(const MapAction& action) override;
    void refreshEventList() override {}
    void refreshDate() override {}
    void handleMutiny() override;
    void routePendingCombat(bool force) override;
    void handleShipContact(const MapAction& action) override;
    void handleGameOver() override;
    bool damageRandomCompartment(int amount) override;
    void injureCrew(int count, int amount, bool random) override;
    int grantCrewExperience(int amount, int count) override;
    void handleSpiritLoss(const MapAction& action) override;
    void handleZoneRoll(const MapAction& action) override;
    void runGalaxyUpdate() override;
    void handleBanner(const MapAction& action) override;

    void addShipsLogEntry(KVEShipsLogModel* entry, bool immediate) override;
    void giveTrait(int gameCharacterId, int eventKind, bool positive) override {}
    bool hasGameState(int kind) override;

    // Shows the HUD's panel again and lifts the curtain.
    void bannerEndCallback();
    // The contact kind a new contact of the faction is drawn from the zone's
    // law, the story phase and the faction (the roller's result).
    int rollNewContactKind(int factionId, int lawType);

private:
    KVTurnHost& m_host;
    KVTurnScreens& m_screens;
};
