#pragma once

struct MapAction;

class KVTurnStoryHost;
class KVTurnScreens;

// Carries out the map actions the region map serves: story blocks come due,
// arrival at a world, gate jumps, mutinies, ship contacts, crew events, new
// contacts, list overlays and banners. Crew operations go to the host;
// screens, HUD and the block engine to the screens.
class KVMapActionHandlers {
public:
    static constexpr int kBannerPriority = 100;

    KVMapActionHandlers(KVTurnStoryHost& host, KVTurnScreens& screens) : m_host(host), m_screens(screens) {}

    void handleStoryEvent(const MapAction& action);
    void openShipStatus();
    void openGalacticMap(MapAction action);
    void openAtlas(const MapAction& action);
    void openFactions(const MapAction& action);
    void openCrewManifest();
    void handleArrival(const MapAction& action);
    void handleGateJump(const MapAction& action);
    void handleMutiny();
    void routePendingCombat(bool force);
    void handleShipContact(const MapAction& action);
    void handleGameOver();
    void handleSpiritLoss(const MapAction& action);
    void handleZoneRoll(const MapAction& action);
    void handleBanner(const MapAction& action);

    // Shows the HUD's panel again and lifts the curtain.
    void bannerEndCallback();
    // The contact kind a new contact of the faction is drawn from the zone's
    // law, the story phase and the faction (the roller's result).
    int rollNewContactKind(int factionId, int lawType);

private:
    KVTurnStoryHost& m_host;
    KVTurnScreens& m_screens;
};
