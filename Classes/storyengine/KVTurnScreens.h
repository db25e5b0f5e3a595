#pragma once

#include <functional>
#include <string>

class KVEBlock2Model;
class KVECharacterRankModel;
class KVEMapZoneModel;
namespace sg {
class SGDictionary;
}

// What the map-action handlers and the story ask of the screens and engines
// that come after the region map: the block engine, the screens pushed over
// the map, its HUD and its timed steps. The region-map scene implements it;
// the tests record the calls.
class KVTurnScreens {
public:
    virtual ~KVTurnScreens() = default;

    // ---- The map scene's place ----
    // 0 (or below) while the ship is in no zone.
    virtual int currentZoneId() = 0;
    // Null while the ship is in no zone.
    virtual KVEMapZoneModel* currentZone() = 0;
    // The planets of the region the map shows (KVEMapPlanetModel values).
    virtual sg::SGDictionary* regionPlanets() = 0;
    // The map's cached standing with the faction; never null.
    virtual KVECharacterRankModel* characterRank(int factionId) = 0;
    // The faction of the ship's zone, else of its quadrant.
    virtual int currentLocationFactionId() = 0;
    virtual bool shipCombatFlag() = 0;
    virtual void refreshMapMarks() = 0;
    // The world tile id under the ship figure on the map's world layer; 0 in
    // open space.
    virtual int worldIdAtShip() = 0;

    // ---- Block engine ----
    // Every precondition of the block (it calls back the requirement test).
    virtual bool checkBlockPreconditions(KVEBlock2Model* block) = 0;
    virtual void applyBlockOutcomes(KVEBlock2Model* block, KVECharacterRankModel* rank) = 0;
    // Pushes the block player over the map (0.18 s fade).
    virtual void pushBlockPlayer(int blockId, KVECharacterRankModel* rank) = 0;
    // The same for a block the save keeps due (the row's id): the row goes in
    // the step that plays the block.
    virtual void pushDueBlockPlayer(int dueId, int blockId, KVECharacterRankModel* rank) = 0;

    // ---- Screens over the map ----
    virtual void pushShipStatus() = 0;
    virtual void pushGalacticMap() = 0;
    virtual void pushCrewList() = 0;
    // False when the gate-jump screen could not be made.
    virtual bool pushGateJump(int gateId) = 0;
    virtual void replaceWithGameOver(int gameId) = 0;
    virtual void openWorldList(int quadrantId) = 0;
    virtual void openRankList(int quadrantId) = 0;
    // The orbit screen of the world, with or without the fade.
    virtual void pushOrbit(int worldId, bool fade) = 0;
    virtual void pushZoneHub(int zoneId) = 0;
    virtual void pushCombatRouter() = 0;
    virtual int activeGameId() = 0;
    // The map's travel step along the course plotted last (see
    // KVTurnStoryHost::startNavigation).
    virtual void startNavigation(bool go) = 0;
    // The mission generator's scripted template for a contact; the new
    // mission's row id, 0 when none was made.
    virtual int generateScriptedMission(int templateId, int contactArg) = 0;

    // ---- The scene, its input and HUD ----
    virtual void setTouchEnabled(bool enabled) = 0;
    virtual void playSoundEffect(int id) = 0;
    virtual void stopTravel() = 0;
    virtual void setVisitingWorld(bool visiting) = 0;
    virtual void setTravelState(int state) = 0;
    virtual void pauseQueue() = 0;
    virtual void resumeQueue() = 0;
    virtual void runAfter(float seconds, std::function<void()> step) = 0;
    virtual void setHudPanelVisible(bool visible) = 0;
    virtual void fadeHudCurtain(bool in, float seconds) = 0;
    virtual void showBanner(int kind, const std::string& first, const std::string& second,
                            const std::string& image) = 0;
    virtual void showQuadrantRemark() = 0;
    // The contact ship's picture flown in over the banner.
    virtual void showContactShipPicture(const std::string& imagePath) = 0;

    // ---- Configured missions ----
    // The mission generator's mission of a configuration group for a
    // contact; the new mission's row id, 0 when none was made.
    virtual int generateConfiguredMission(int configGroupId, int contactArg) = 0;
    // ---- The HUD after the ship changed ----
    // Redraws the HUD's hull, fuel and crew figures from the ship figure.
    virtual void refreshHud() = 0;
};
