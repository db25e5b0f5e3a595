#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/KVMapGameActivity.h"
#include "ui/KVGalaxyMapGeometry.h"
#include "host/KVMapOverlayDelegate.h"
#include "map/KVQuadrantCourse.h"
#include "ui/KVLayer.h"

namespace sg {
class SGDictionary;
class SGLayer;
class SGScene;
}  // namespace sg
class KVHudBarkBox;
class KVEMapGateModel;
class KVEMapQuadrantModel;
class KVHoverMap;
class KVTurnProcessing;

// Opens the galactic map for a screen of the running game: back to the one
// already on the stack (its own scene popped through a 0.17 s fade), else a
// new one pushed through a 0.18 s fade. False when none could be made.
bool openGalacticMap(KVRegionMap* regionMap, CCGDataDb* data, KVTurnProcessing* turns);

// The galactic map of a running game: every active quadrant of the galaxy on
// the world grid with its hyperwarp lines, the quadrant under a click picked
// and described, and Navigate, which plots a course over the gates and hands
// its first leg to the region map as the waypoint.
class KVQuadrantMap : public KVLayer, public KVMapGameActivity, public KVMapOverlayDelegate {
public:
    static constexpr int kLineTagBase = 60000;
    static constexpr int kPlainLineTag = 1000;
    static constexpr int kHighlightTag = 1001;
    static constexpr int kArrowToQuadrant1Tag = 1002;
    static constexpr int kArrowToQuadrant2Tag = 1003;
    static constexpr int kInfoBoxKind = 2;
    static constexpr int kOverlayTag = 9992;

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

    const KVGalaxyMapGeometry& geometry() const { return m_geometry; }
    sg::SGDictionary* getQuadrants() const { return m_quadrants; }
    sg::SGDictionary* getGates() const { return m_gates; }
    sg::SGLayer* getLinesLayer() const { return m_linesLayer; }
    sg::SGLayer* getHudLayer() const { return m_hudLayer; }
    sg::SGLayer* getOverlayLayer() const { return m_overlayLayer; }
    sg::SGNode* getTileLayer() const { return m_tileLayer; }
    sg::SGNode* getWaypointMarker() const { return m_waypointMarker; }
    int selectedQuadrantId = 0;
    int selectedTileX = -1;
    int selectedTileY = -1;
    int currentTileX = 0;
    int currentTileY = 0;
    int searchLimit = 100;
    bool overlayOpen = false;
    int overlayWidth = 0;
    bool centred = false;
    bool entered = false;
    float minScale = 0.25f;
    float maxScale = 1.5f;

    // The line of a gate between the centres of its two quadrants (a missing
    // end stays at the origin), with its hidden highlight and arrows, tagged
    // 60000 + the gate's id in the lines layer.
    static void addHyperwarpLine(sg::SGNode* linesLayer, KVEMapGateModel* gate,
                                 const std::map<int, sg::SGPoint>& quadrantCentres);

    // The mission mark of a quadrant after one more of its steps: 1 known
    // steps (characterKnows 2), 2 new offers (-2), 3 both; 0 none yet.
    static int missionMarkState(int state, int characterKnows);
    // The frames of the marks placed around a quadrant, in placing order.
    const std::vector<std::string>& markFrames(int quadrantId) const;

    // Scrolls the layer so that the map position lies at the window centre.
    void centreOnPoint(bool flag, sg::SGPoint position);
    // The active quadrant under a window (GL) point; 0 under the HUD, off the
    // grid, on a gate or on empty space.
    int quadrantAtWindowPoint(sg::SGPoint glPoint);
    // Stores the selection and the lines of its info panel; false for an id
    // that names no active quadrant.
    bool selectQuadrant(int quadrantId);
    const std::vector<std::string>& infoPanelLines() const { return m_panelLines; }

    // The answer of the info panel: 1 navigate, 2 star atlas, -1 cancel.
    void menuBoxButtonPressed(int kind, int button);
    void modalBoxClosed(int tag, int answer) override { menuBoxButtonPressed(tag, answer); }
    // The search and the writing of the course; the result of the search.
    KVCourseResult plotCourse();
    void clearPlannedPath();
    void highlightPlannedPath();

    // Touch: a click (no drag, one touch) on a quadrant selects it and opens
    // its panel.
    void sgTouchesBegan(sg::SGSet* touches, sg::SGEvent* event) override;
    void sgTouchesMoved(sg::SGSet* touches, sg::SGEvent* event) override;
    void sgTouchesEnded(sg::SGSet* touches, sg::SGEvent* event) override;
    void sgTouchesCancelled(sg::SGSet* touches, sg::SGEvent* event) override;
    // One move of a two-finger pinch, in window (GL) points: the scale
    // follows the change of the fingers' distance, at most 0.15 a move,
    // within 0.25 to 1.5.
    void pinchStep(sg::SGPoint a, sg::SGPoint b, sg::SGPoint previousA, sg::SGPoint previousB);
    void zoomIn();
    void zoomOut();
    void keyPressed(int keyCode) override;
    void keyReleased(int keyCode) override;
    void keyBackClicked() override;
    void onBackButton(sg::SGObject* sender);
    void onStatusButton(sg::SGObject* sender);
    // The officers' advice on the galactic map, in its box over the map.
    void onConsult(sg::SGObject* sender);
    KVHudBarkBox* getBarkBox() const { return m_barkBox; }
    // The hover of a resting pointer over a quadrant; null while none shows.
    KVHoverMap* getQuadrantHover() const { return m_quadrantHover; }
    // Fills and shows the quadrant hover for a window point; false when no
    // quadrant lies there (the hover is hidden then).
    bool hoverAt(sg::SGPoint glPoint);
    void onEnterTransitionDidFinish() override;

    // KVMapOverlayDelegate
    void overlayDidClose() override;
    void showPoint(sg::SGPoint tile, int flag) override;
    // Centres on an active quadrant and redraws the course; a notice for any
    // other id.
    void showQuadrant(int quadrantId);

private:
    void buildGalaxy();
    void showCourseLine(int gateId, bool towardsQuadrant2);
    void openInfoPanel();
    void buildNavigationPanel(sg::SGLayer* hudLayer);
    void placeMarks(KVEMapQuadrantModel* quadrant, sg::SGPoint position, int missionState,
                    const std::map<int, int>& rumours);
    void addMark(int quadrantId, const std::string& frame, sg::SGPoint position, float scale, int z);
    void refreshHudFuel();
    bool tileOfQuadrant(int quadrantId, sg::SGPoint& tile) const;

    KVGalaxyMapGeometry m_geometry;
    sg::SGDictionary* m_quadrants = nullptr;
    sg::SGDictionary* m_gates = nullptr;
    std::map<int, sg::SGPoint> m_quadrantCentres;
    std::map<int, int> m_contactCounts;
    sg::SGNode* m_tileLayer = nullptr;
    sg::SGLayer* m_linesLayer = nullptr;
    sg::SGLayer* m_hudLayer = nullptr;
    KVHudBarkBox* m_barkBox = nullptr;  // its node is a child of the overlay layer
    sg::SGLayer* m_overlayLayer = nullptr;
    sg::SGNode* m_hudBar = nullptr;
    sg::SGNode* m_waypointMarker = nullptr;
    std::vector<std::string> m_panelLines;
    std::map<int, std::vector<std::string>> m_markFrames;
    sg::SGNode* m_markBatch = nullptr;
    KVHoverMap* m_quadrantHover = nullptr;
    KVTurnProcessing* m_turns = nullptr;
    sg::SGObject* m_regionMapObject = nullptr;
    std::vector<sg::SGTouch*> m_activeTouches;
    sg::SGTouch* m_firstTouch = nullptr;
    sg::SGTouch* m_secondTouch = nullptr;
    float m_dragDistance = 0.0f;
    float m_dragThreshold = 7.0f;
};
