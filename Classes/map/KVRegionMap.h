#pragma once

#include <functional>

#include "app/KVActivities.h"

namespace sg {
class SGNode;
class SGScene;
}  // namespace sg
class KVERegionModel;
class KVEGameScoreModel;

// Told by an overlay of the region map (save slots, lore library) when it
// closes, so that the map shows its HUD again.
class KVMapOverlayDelegate {
public:
    virtual ~KVMapOverlayDelegate() = default;
    virtual void overlayDidClose(sg::SGNode* overlay) = 0;
};

// The region map's activity as the shell's in-game screens use it: the
// running game's databases (through its base) and the few operations those
// screens ask of the map.
class KVRegionMap : public KVBaseGameActivity {
public:
    // Opens the options screen over the map's HUD.
    virtual void openOptionsScreen() = 0;
    // Opens the save-slot screen over the map's HUD.
    virtual void openSaveSlotScreen() = 0;
    // Makes everything played since the last checkpoint permanent.
    virtual void runTurnCheckpoint() = 0;
    // Not 0 while a travel hazard or a ship contact is being resolved.
    virtual int getTravelEventState() = 0;
    // The region the ship is in; null when none is loaded.
    virtual KVERegionModel* getRegion() = 0;
    // Redraws the marks of known contacts and places.
    virtual void refreshMapMarks() = 0;
    // Grants what a score earns at its thresholds.
    virtual void applyBlockCode(KVEGameScoreModel* score) = 0;
};

// The scene of the active game's region map. The map registers its maker;
// until it does, or when the map cannot be built, create gives null.
class KVRegionMapScene {
public:
    using Factory = std::function<sg::SGScene*()>;
    static sg::SGScene* create();
    static void setFactory(Factory factory);
};

// The memorial of a dead captain, made by the status screens.
class KVStatusGameOver {
public:
    using Factory = std::function<sg::SGNode*(int gameId)>;
    static sg::SGNode* create(int gameId);
    static void setFactory(Factory factory);
};
