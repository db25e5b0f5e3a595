#pragma once

#include <map>
#include <string>
#include <vector>

#include "services/KVActivities.h"
#include "ui/KVGalaxyMapGeometry.h"
#include "host/KVMapOverlayDelegate.h"
#include "ui/KVLayer.h"

namespace sg {
class SGDictionary;
class SGLayer;
class SGScene;
}  // namespace sg
class KVEMapModel;
class KVHoverMap;

// A stored galaxy map shown before any game exists: the same quadrants and
// hyperwarp lines as the galactic map, read from the map's own database, with
// each faction's starting quadrant marked, a panel per quadrant and the
// map's star atlas. It opens and owns its profile, data and map databases.
class KVQuadrantMapPreview : public KVLayer,
                             public KVMapActivity,
                             public KVDataActivity,
                             public KVCoreGameActivity,
                             public KVMapOverlayDelegate {
public:
    static constexpr int kInfoBoxKind = 2;
    static constexpr int kOverlayTag = 9992;
    static constexpr int kBackMenuTag = 9972;
    static constexpr int kTitleTag = 2003;
    static constexpr int kSeedTag = 28001;

    // The scene of the preview of the profile's Map row; null when the row
    // or its map cannot be opened.
    static sg::SGScene* create(int mapId);
    static KVQuadrantMapPreview* createLayer(int mapId);
    ~KVQuadrantMapPreview() override;
    bool initWithMap(int mapId);

    KVEMapModel* getMapModel() const { return m_mapModel; }
    sg::SGDictionary* getQuadrants() const { return m_quadrants; }
    const KVGalaxyMapGeometry& geometry() const { return m_geometry; }
    sg::SGLayer* getLinesLayer() const { return m_linesLayer; }
    sg::SGLayer* getHudLayer() const { return m_hudLayer; }
    sg::SGLayer* getOverlayLayer() const { return m_overlayLayer; }
    sg::SGNode* getTileLayer() const { return m_tileLayer; }
    // Faction id to its starting quadrant, for the factions 1 to 9 that have
    // a safe active one.
    const std::map<int, int>& starters() const { return m_starters; }
    int selectedQuadrantId = 0;
    bool overlayOpen = false;
    int overlayWidth = 0;
    bool centred = false;
    bool entered = false;
    float minScale = 0.05f;
    float maxScale = 1.5f;

    // The header and the back button.
    void buildPreviewChrome(sg::SGLayer* hudLayer);
    void centreOnPoint(bool flag, sg::SGPoint position);
    int quadrantAtWindowPoint(sg::SGPoint glPoint);
    bool selectQuadrant(int quadrantId);
    const std::vector<std::string>& infoPanelLines() const { return m_panelLines; }
    // Button 1 opens the star atlas of the picked quadrant; 2 only closes.
    void menuBoxButtonPressed(int kind, int button);
    void modalBoxClosed(int tag, int answer) override { menuBoxButtonPressed(tag, answer); }

    void sgTouchesBegan(sg::SGSet* touches, sg::SGEvent* event) override;
    void sgTouchesMoved(sg::SGSet* touches, sg::SGEvent* event) override;
    void sgTouchesEnded(sg::SGSet* touches, sg::SGEvent* event) override;
    void sgTouchesCancelled(sg::SGSet* touches, sg::SGEvent* event) override;
    // The quadrant hover of a resting pointer: no game, so no jumps,
    // contacts or missions, and a standing of nothing with the owner.
    bool hoverAt(sg::SGPoint glPoint);
    KVHoverMap* getQuadrantHover() const { return m_quadrantHover; }
    void zoomIn();
    void zoomOut();
    void keyPressed(int keyCode) override;
    void keyReleased(int keyCode) override;
    void keyBackClicked() override;
    void onBack(sg::SGObject* sender);
    void onEnterTransitionDidFinish() override;

    // KVMapOverlayDelegate
    void overlayDidClose() override;
    void showPoint(sg::SGPoint tile, int flag) override;
    void showQuadrant(int quadrantId);

private:
    void buildGalaxy();
    void openInfoPanel();

    KVGalaxyMapGeometry m_geometry;
    KVEMapModel* m_mapModel = nullptr;
    sg::SGDictionary* m_quadrants = nullptr;
    sg::SGDictionary* m_gates = nullptr;
    std::map<int, sg::SGPoint> m_quadrantCentres;
    std::map<int, int> m_starters;
    sg::SGNode* m_tileLayer = nullptr;
    sg::SGLayer* m_linesLayer = nullptr;
    sg::SGLayer* m_hudLayer = nullptr;
    sg::SGLayer* m_overlayLayer = nullptr;
    std::vector<std::string> m_panelLines;
    KVHoverMap* m_quadrantHover = nullptr;
    std::vector<sg::SGTouch*> m_activeTouches;
    sg::SGTouch* m_firstTouch = nullptr;
    sg::SGTouch* m_secondTouch = nullptr;
    float m_dragDistance = 0.0f;
    float m_dragThreshold = 7.0f;
};
