#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/KVMapGameActivity.h"
#include "map/KVQuadrantCourse.h"
#include "ui/KVGalaxyMapLayer.h"

namespace sg {
class SGDictionary;
class SGLayer;
class SGScene;
}  // namespace sg
class KVHudBarkBox;
class KVEMapQuadrantModel;
class KVTurnProcessing;

// Opens the galactic map for a screen of the running game: back to the one
// already on the stack (its own scene popped through a 0.17 s fade), else a
// new one pushed through a 0.18 s fade. False when none could be made.
bool openGalacticMap(KVRegionMap* regionMap, CCGDataDb* data, KVTurnProcessing* turns);

// The galactic map of a running game: every active quadrant of the galaxy on
// the galaxy's world tile map with its hyperwarp lines, the quadrant under a click picked
// and described, and Navigate, which plots a course over the gates and hands
// its first leg to the region map as the waypoint.
class KVQuadrantMap : public KVGalaxyMapLayer, public KVMapGameActivity {
public:
    // The HUD bar of the map screens, made by its own screen code; until one
    // is registered the galactic map goes without it.
    using HudBarFactory = std::function<sg::SGNode*(KVQuadrantMap* map, KVRegionMap* regionMap)>;
    static void setHudBarFactory(HudBarFactory factory);

    // The scene with the map, its HUD layer and its overlay layer; null when
    // either cannot be made.
    // turns opens the ship status screen for the navigation panel.
    static sg::SGScene* createScene(KVRegionMap* regionMap, CCGDataDb* data = nullptr,
                                    KVTurnProcessing* turns = nullptr);
    static KVQuadrantMap* create(KVRegionMap* regionMap, CCGDataDb* data = nullptr);
    ~KVQuadrantMap() override;

    bool initWithRegionMap(KVRegionMap* regionMap, CCGDataDb* data);

    sg::SGNode* getWaypointMarker() const { return m_waypointMarker; }
    // The ring on the ship's quadrant.
    sg::SGNode* getCurrentMarker() const { return m_currentMarker; }
    int selectedTileX = -1;
    int selectedTileY = -1;
    int currentTileX = 0;
    int currentTileY = 0;
    int searchLimit = 100;

    // The mission mark of a quadrant after one more of its steps: 1 known
    // steps (characterKnows 2), 2 new offers (-2), 3 both; 0 none yet.
    static int missionMarkState(int state, int characterKnows);

    // Stores the selection, its tile and the lines of its info panel; false
    // for an id that names no active quadrant.
    bool selectQuadrant(int quadrantId) override;

    // The search and the writing of the course; the result of the search.
    KVCourseResult plotCourse();
    void clearPlannedPath();
    void highlightPlannedPath();
    // The waypoint marker fades in (true) or out over 0.1 s.
    void fadeWaypointMarker(bool in);
    static constexpr int kWaypointFadeTag = 8784;

    // Besides the zoom, the map screens' keys: back to the region map and
    // the ship status.
    void keyReleased(int keyCode) override;
    // The hex menu's lists (the status screens' missions and contacts) laid
    // over the map; nothing when no list could be made.
    void openList(int kind, int quadrantId = 0);
    KVHudBarkBox* getBarkBox() const { return m_barkBox; }
    void onEnterTransitionDidFinish() override;

    // KVMapOverlayDelegate
    void overlayDidClose() override;
    // A list over the map changed the game: the bar's marks and figures.
    void overlayRefresh() override;
    // Centres on an active quadrant and redraws the course; a notice for any
    // other id.
    void showQuadrant(int quadrantId) override;

private:
    // The answer of the info panel: 1 navigate, 2 star atlas, -1 cancel.
    void menuBoxButtonPressed(int kind, int button) override;
    void onBackButton(sg::SGObject* sender);
    void onStatusButton(sg::SGObject* sender);
    // The officers' advice on the galactic map, in its box over the map.
    void onConsult(sg::SGObject* sender);
    // The hex menu's buttons of the HUD bar.
    void onContactsButton(sg::SGObject* sender);
    void onMissionsButton(sg::SGObject* sender);
    void onFactionsButton(sg::SGObject* sender);
    void onRumorsButton(sg::SGObject* sender);
    void onZuzaAtlasButton(sg::SGObject* sender);
    void onCrewButton(sg::SGObject* sender);

    void buildGalaxy();
    void showCourseLine(int gateId, bool towardsQuadrant2);
    void openInfoPanel() override;
    void buildQuadrantHover(KVEMapQuadrantModel* quadrant) override;
    // The gate's jump between its two quadrants, the second end named first.
    bool buildGateHover(KVHoverMap* hover, int gateId) override;
    void buildNavigationPanel(sg::SGLayer* hudLayer);
    // The HUD bar of the map screens, titled "Galactic Map", with its hex
    // menu; null when it cannot be made.
    sg::SGNode* buildHudBar(KVRegionMap* regionMap);
    void placeMarks(KVEMapQuadrantModel* quadrant, sg::SGPoint position, int missionState,
                    const std::map<int, int>& rumours);
    void refreshHudFuel();

    std::map<int, int> m_contactCounts;
    KVHudBarkBox* m_barkBox = nullptr;  // its node is a child of the scene
    sg::SGNode* m_hudBar = nullptr;
    sg::SGNode* m_waypointMarker = nullptr;
    sg::SGNode* m_currentMarker = nullptr;
    KVTurnProcessing* m_turns = nullptr;
    sg::SGObject* m_regionMapObject = nullptr;
};
