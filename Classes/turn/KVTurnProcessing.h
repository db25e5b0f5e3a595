#pragma once

#include <string>

#include "director/SGLog.h"

struct MapAction;
class KVEGameCharacterModel;
class KVEGameScoreModel;
class KVEShipsLogModel;
class KVECharacterRankModel;

// What the region map asks of the turn processing: the handlers of the map
// actions it serves and the few turn operations its travel calls. The turn
// processing implements them; the map only calls.
class KVTurnProcessing {
public:
    virtual ~KVTurnProcessing() = default;

    // Handlers of the map actions, by type.
    virtual void handleStoryEvent(const MapAction& action) = 0;              // 2
    virtual void openShipStatus() = 0;                                       // 3
    virtual void openGalacticMap(MapAction action) = 0;                      // 4
    virtual void openAtlas(const MapAction& action) = 0;                     // 5
    virtual void openFactions(const MapAction& action) = 0;                  // 6
    virtual void openCrewManifest() = 0;                                     // 7
    virtual void handleArrival(const MapAction& action) = 0;                 // 8
    virtual void handleGateJump(const MapAction& action) = 0;                // 9
    virtual void refreshEventList() = 0;                                     // 10
    virtual void refreshDate() = 0;                                          // 11
    virtual void handleMutiny() = 0;                                         // 12
    virtual void routePendingCombat(bool force) = 0;                         // 13
    virtual void handleShipContact(const MapAction& action) = 0;             // 14
    virtual void handleGameOver() = 0;                                       // 16
    virtual bool damageRandomCompartment(int amount) = 0;                    // 17
    virtual void damageRandomCrew(int count, int damage, bool rollDamage) = 0; // 18
    virtual int gainCrewExperience(int amount, int picks) = 0;               // 19
    virtual void handleSpiritLoss(const MapAction& action) = 0;              // 20
    virtual void handleZoneRoll(const MapAction& action) = 0;                // 21
    virtual void updateGalaxy() = 0;                                         // 22
    virtual void handleBanner(const MapAction& action) = 0;                  // 23

    // Turn operations the travel hazards call.
    virtual void postShipsLogEntry(KVEShipsLogModel* entry, bool flag) = 0;
    // A null member: a random crew member. True when a trait was gained.
    virtual bool driftCrewTrait(KVEGameCharacterModel* member, int cause, bool positive) = 0;
    // Whether the story phase has been reached (phases 1, 2, 3, 4, 9, 11, 12).
    virtual bool hasReachedStoryPhase(int phase) = 0;
    // Count times a random crew member loses the amount of spirit (the picks
    // come from the game's generator); the spirit lost in all.
    virtual int lowerSpiritOfCrewMembers(int amount, int count) = 0;

    // What the gate jump calls once the jump is paid: the ship comes out of
    // the gate into the quadrant at the far gate's tile; the move is stored
    // and committed and the map of the new region built.
    virtual void arriveInQuadrant(int quadrantId, int tileX, int tileY) = 0;

    // What the map's own interface hands on: the checkpoint that makes the
    // turn permanent (false when it found the save lost: the play may not go
    // on), and the milestones of a raised score.
    [[nodiscard]] virtual bool runTurnCheckpoint() { return true; }
    virtual bool scoreDidChange(KVEGameScoreModel* score) { return false; }

    // What the map's entry asks of the story processor; a turn processing
    // without one qualifies no block.
    // Whether the story block's pre-conditions hold now, with the captain's
    // standing with the quadrant's faction.
    virtual bool blockPreconditionsHold(int blockId, KVECharacterRankModel* rank) { return false; }
};
