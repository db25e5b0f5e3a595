#pragma once

#include <memory>

#include "turn/KVTurnProcessor.h"

class KV2BlockEngineDelegate;
class KVBlockEffects;
class KVBlockRequirements;
class KVEBlock2Model;
class KVEGameConflictModel;
class KVEMapPlanetModel;
class KVEMapZoneModel;
class KVMapActionHandlers;
class KVPostCodes;
class KVStoryArcs;
class KVTurnScreens;
class KVTurnStoryHost;

// The turn processing with the galaxy's story on top: the handlers of the
// queued map actions, the four galaxy-update steps of rumours, conflicts,
// warrants and contacts, the story blocks' requirement tests and effects,
// the post codes, the zone pick and the story characters. The story parts
// reach the rest of the turn processing and the map scene through one
// bridge.
class KVTurnStoryProcessor : public KVTurnProcessor {
public:
    KVTurnStoryProcessor(KVTurnHost& host, KVTurnScreens& screens);
    ~KVTurnStoryProcessor() override;

    // ---- What the block engine asks of the map ----
    // The requirements of a block that need the map's view of the ship.
    KVBlockRequirements requirements();
    // Every precondition of the block, with the standing given and no contact.
    bool blockPreconditionsHold(int blockId, KVECharacterRankModel* rank) override;
    void applyBlockEffects(KVEBlock2Model* block);

    // ---- The story ----
    void applyPostCode(int code, int codeArg);
    KVEMapZoneModel* pickRandomZone(int factionId, int zoneType, int distance, int contactKind);
    int recruitStoryCharacter(int storyCharacterId, int level, int factionId, bool officer, KVEMapPlanetModel* planet,
                              KVEMapZoneModel* zone);
    void resolveConflict(KVEGameConflictModel* conflict);

    // ---- Galaxy update steps ----
    void updatePlanetRumors() override;
    void updateQuadrantRumors() override;
    void updateFactionConflicts() override;
    void updateWarrants() override;
    void updateContactLife() override;

    // ---- Handlers of the map actions ----
    void handleStoryEvent(const MapAction& action) override;
    void openShipStatus() override;
    void openGalacticMap(MapAction action) override;
    void openAtlas(const MapAction& action) override;
    void openFactions(const MapAction& action) override;
    void openCrewManifest() override;
    void handleArrival(const MapAction& action) override;
    void handleGateJump(const MapAction& action) override;
    void handleMutiny() override;
    void routePendingCombat(bool force) override;
    void handleShipContact(const MapAction& action) override;
    void handleGameOver() override;
    void handleSpiritLoss(const MapAction& action) override;
    void handleZoneRoll(const MapAction& action) override;
    void handleBanner(const MapAction& action) override;

    KVTurnStoryHost& storyHost();
    // The map's side of the block engine, for the screens that run blocks.
    KV2BlockEngineDelegate& blockEngineDelegate();

private:
    class Bridge;
    class BlockDelegate;
    std::unique_ptr<Bridge> m_bridge;
    std::unique_ptr<BlockDelegate> m_blockDelegate;
    std::unique_ptr<KVPostCodes> m_postCodes;
    std::unique_ptr<KVMapActionHandlers> m_handlers;
    std::unique_ptr<KVStoryArcs> m_arcs;
};
