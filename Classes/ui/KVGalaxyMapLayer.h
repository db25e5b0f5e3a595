#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/KVMapOverlayDelegate.h"
#include "ui/KVGalaxyMapGeometry.h"
#include "ui/KVHoverMap.h"
#include "ui/KVLayer.h"

namespace sg {
class SGArray;
class SGDictionary;
class SGLayer;
class SGScene;
class SGSpriteBatchNode;
class SGTMXLayer;
class SGTMXObjectGroup;
class SGTMXTiledMap;
}  // namespace sg
class KVEMapGateModel;
class KVEMapModel;
class KVEMapQuadrantModel;
class KVEMapResourceQuadrantModel;

// What the galactic map and the galaxy preview draw and answer alike: the
// active quadrants on their slots of the galaxy's world tile map with the
// gates' lines,
// the quadrant under a click or a resting pointer, the info panel of a
// picked quadrant, and the pan, zoom, pinch and back keys. Each screen reads
// the quadrants and gates from its own database and says what its panel,
// hover and buttons hold.
class KVGalaxyMapLayer : public KVLayer, public KVMapOverlayDelegate {
public:
    static constexpr int kLineTagBase = 60000;
    static constexpr int kPlainLineTag = 1000;
    static constexpr int kHighlightTag = 1001;
    static constexpr int kArrowToQuadrant1Tag = 1002;
    static constexpr int kArrowToQuadrant2Tag = 1003;
    static constexpr int kInfoBoxKind = 2;
    static constexpr int kOverlayTag = 9992;
    // The pulse showPoint leaves on the shown tile.
    static constexpr int kTileHighlightTag = 3652;

    // The world tile map of a galaxy and the picture behind it.
    struct World {
        const char* tileMap;
        const char* picture;
    };
    // A galaxy of a version-2 seed has its own world; any other seed, or no
    // Map row at all, the first one.
    static World worldFor(KVEMapModel* map);

    ~KVGalaxyMapLayer() override;

    const KVGalaxyMapGeometry& geometry() const { return m_geometry; }
    // The world tile map with its two hidden data layers and its slots; null
    // when the file could not be read.
    sg::SGTMXTiledMap* getTileMap() const { return m_tileMap; }
    sg::SGTMXLayer* getGateTilesLayer() const { return m_gateTilesLayer; }
    sg::SGTMXLayer* getQuadrantTilesLayer() const { return m_quadrantTilesLayer; }
    sg::SGTMXObjectGroup* getQuadrantObjects() const { return m_quadrantObjects; }
    sg::SGDictionary* getQuadrants() const { return m_quadrants; }
    sg::SGDictionary* getGates() const { return m_gates; }
    sg::SGLayer* getLinesLayer() const { return m_linesLayer; }
    sg::SGSpriteBatchNode* getMarkBatch() const { return m_markBatch; }
    sg::SGLayer* getHudLayer() const { return m_hudLayer; }
    sg::SGLayer* getOverlayLayer() const { return m_overlayLayer; }
    sg::SGNode* getTileLayer() const { return m_tileLayer; }
    // The info panel's lines as they read, in order.
    std::vector<std::string> infoPanelLines() const;
    // The frames of the marks placed around a quadrant, in placing order.
    const std::vector<std::string>& markFrames(int quadrantId) const;
    // The hover of a resting pointer over a quadrant; null while none shows.
    KVHoverMap* getQuadrantHover() const { return m_quadrantHover; }
    // The hover of a resting pointer over an open gate's tiles; null until
    // one has shown.
    KVHoverMap* getGateHover() const { return m_gateHover; }
    int selectedQuadrantId = 0;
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
    // The planets of a region counted by their faction (0 to 10); others
    // are not counted.
    static std::array<int, KVHoverMap::kFactionCount> planetsPerFaction(sg::SGArray* planets);

    // Scrolls the layer so that the map position lies at the window centre.
    void centreOnPoint(bool flag, sg::SGPoint position);
    // The active quadrant under a window (GL) point; 0 under the HUD, off the
    // grid or on empty space.
    int quadrantAtWindowPoint(sg::SGPoint glPoint);
    // The gate, open or not, whose tiles lie under a window point where no
    // quadrant is; 0 elsewhere.
    int gateAtWindowPoint(sg::SGPoint glPoint);
    // Stores the selection and the lines of its info panel; false for an id
    // that names no active quadrant.
    virtual bool selectQuadrant(int quadrantId) = 0;
    // Fills and shows the quadrant hover for a window point, or the gate
    // hover on an open gate's tiles; false when neither shows (both are
    // hidden then).
    bool hoverAt(sg::SGPoint glPoint);

    // Touch: a click (no drag, one touch) on a quadrant selects it and opens
    // its panel; one finger pans, two pinch.
    void sgTouchesBegan(sg::SGSet* touches, sg::SGEvent* event) override;
    void sgTouchesMoved(sg::SGSet* touches, sg::SGEvent* event) override;
    void sgTouchesEnded(sg::SGSet* touches, sg::SGEvent* event) override;
    void sgTouchesCancelled(sg::SGSet* touches, sg::SGEvent* event) override;
    // One move of a two-finger pinch, in window (GL) points: the scale
    // follows the change of the fingers' distance, at most 0.15 a move,
    // within pinchMinScale() to 1.5.
    void pinchStep(sg::SGPoint a, sg::SGPoint b, sg::SGPoint previousA, sg::SGPoint previousB);
    void zoomIn();
    void zoomOut();
    void keyWentDown(int keyCode) override;
    // Page Up, Page Down and the panning keys move the view whatever stands
    // over it.
    bool takesKeyBeneath(int keyCode) const override;
    // The wheel and Page keys zoom, except under an overlay.
    void keyReleased(int keyCode) override;
    // Back first ends an open overlay, else leaves the screen.
    void keyBackClicked() override;
    void onEnterTransitionDidFinish() override;

    // KVMapOverlayDelegate
    void overlayDidClose() override;
    void showPoint(sg::SGPoint tile, int flag) override;
    int overlayHostKind() const override { return kGalacticMapHost; }
    // Centres on an active quadrant; a notice for any other id.
    void showQuadrant(int quadrantId) override;

protected:
    KVGalaxyMapLayer() = default;

    // The scene of a galaxy layer with its HUD layer above it and the
    // overlay layer on top; null without a layer.
    static sg::SGScene* sceneWithLayers(KVGalaxyMapLayer* layer);
    // Reads the world tile map, keeps its "GateTiles" and "QuadrantTiles"
    // layers hidden and its "Quadrants" group, and takes its grid and the
    // HUD regions of the window. A file that cannot be read leaves an empty
    // map: no quadrant has a slot then.
    void loadWorld(const char* tileMapFile);
    // Keeps the active quadrants and gates read from the screen's database
    // and adds the tile map with the lines layer in it.
    void startGalaxy(sg::SGDictionary* quadrants, sg::SGDictionary* gates);
    // Puts every active quadrant on its slot, in the order of the map's
    // "Quadrants" group: it claims the 3 x 3 block of "QuadrantTiles" that a
    // click on it hits and keeps its tile, then placed runs for it. A slot
    // whose quadrant is not active is passed over. The tile of the slot of
    // currentId, active or not, goes to currentTile, which stays as it was
    // when no slot holds it.
    void placeQuadrants(int currentId, sg::SGPoint& currentTile,
                        const std::function<void(KVEMapQuadrantModel*, sg::SGPoint)>& placed);
    // A line for every gate read, between the centres of its quadrants'
    // "Quadrants" rectangles (an end without one stays at the origin).
    void drawGateLines();
    // The marks every galaxy map puts on a placed quadrant at p: its mark,
    // the economy mark of its region's profile (respawnDice; none outside 1
    // to 7), its name under it and its owner's banner.
    void addQuadrantMarks(KVEMapQuadrantModel* quadrant, sg::SGPoint p, int respawnDice);
    // A mark of the sheet's frame, recorded for the quadrant; a sheet
    // without the frame draws nothing.
    void addMark(int quadrantId, const std::string& frame, sg::SGPoint position, float scale, int z);
    // The galaxy's picture behind the quadrants, centred on the given map
    // point at its own size, with the drifting stars over the window; the
    // smallest scale is the one that fits the whole picture to the window.
    void addBackdrop(const char* picture, sg::SGPoint centre);
    bool tileOfQuadrant(int quadrantId, sg::SGPoint& tile) const;

    // One line of the info panel: its text, the icon at its left, and
    // whether it is one of the systems lines that stand two to a row.
    struct PanelLine {
        std::string text;
        std::string icon;
        bool systems = false;
    };
    // The panel's first line (name, owner and the region's kind) after the
    // earlier panel is cleared.
    void startPanelLines(KVEMapQuadrantModel* quadrant, int regionKind);
    // A line in one column of the panel's width.
    void addPanelLine(const std::string& text, const std::string& icon = "");
    // A line per faction that owns planets of the region.
    void addSystemsLines(sg::SGArray* planets);
    // The rare resource the quadrant's contacts supply, if any.
    void addRareResourceLine(KVEMapResourceQuadrantModel* resource);
    // The info panel of the selected quadrant with the screen's buttons.
    void openInfoPanelWith(KVBoxButtons buttons);
    virtual void openInfoPanel() = 0;
    // Builds the shown hover for a quadrant from the screen's database.
    virtual void buildQuadrantHover(KVEMapQuadrantModel* quadrant) = 0;
    // Fills the gate hover for a gate of the galaxy; false when the screen
    // shows none for it.
    virtual bool buildGateHover(KVHoverMap*, int /*gateId*/) { return false; }
    // The smallest scale a pinch reaches, a fixed floor wherever the zoom
    // keys stop (minScale, the fit of the picture).
    virtual float pinchMinScale() const { return 0.25f; }

    KVGalaxyMapGeometry m_geometry;
    sg::SGTMXTiledMap* m_tileMap = nullptr;
    sg::SGTMXLayer* m_gateTilesLayer = nullptr;
    sg::SGTMXLayer* m_quadrantTilesLayer = nullptr;
    sg::SGTMXObjectGroup* m_quadrantObjects = nullptr;
    sg::SGDictionary* m_quadrants = nullptr;
    sg::SGDictionary* m_gates = nullptr;
    std::map<int, sg::SGPoint> m_quadrantCentres;
    sg::SGNode* m_tileLayer = nullptr;
    // The quadrants' marks and banners, above the lines: one batch of the
    // map sheet.
    sg::SGSpriteBatchNode* m_markBatch = nullptr;
    std::map<int, std::vector<std::string>> m_markFrames;
    sg::SGLayer* m_linesLayer = nullptr;
    sg::SGLayer* m_hudLayer = nullptr;
    sg::SGLayer* m_overlayLayer = nullptr;
    std::vector<PanelLine> m_panelLines;
    KVHoverMap* m_quadrantHover = nullptr;
    KVHoverMap* m_gateHover = nullptr;
    std::vector<sg::SGTouch*> m_activeTouches;
    sg::SGTouch* m_firstTouch = nullptr;
    sg::SGTouch* m_secondTouch = nullptr;
    float m_dragDistance = 0.0f;
    float m_dragThreshold = 7.0f;

private:
    // The answer of the info panel's buttons (-1 cancel).
    virtual void menuBoxButtonPressed(int kind, int button) = 0;
    void modalBoxClosed(int tag, int answer) override { menuBoxButtonPressed(tag, answer); }
};
