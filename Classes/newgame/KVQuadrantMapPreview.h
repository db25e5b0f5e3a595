#pragma once

#include <map>
#include <string>
#include <vector>

#include "services/KVActivities.h"
#include "ui/KVGalaxyMapLayer.h"

namespace sg {
class SGDictionary;
class SGLayer;
class SGScene;
}  // namespace sg
class KVEMapModel;

// A stored galaxy map shown before any game exists: the same quadrants and
// hyperwarp lines as the galactic map, read from the map's own database, with
// each faction's starting quadrant marked, a panel per quadrant and the
// map's star atlas. It opens and owns its profile, data and map databases.
class KVQuadrantMapPreview : public KVGalaxyMapLayer,
                             public KVMapActivity,
                             public KVDataActivity,
                             public KVCoreGameActivity {
public:
    static constexpr int kBackMenuTag = 9972;
    static constexpr int kTitleTag = 2003;
    static constexpr int kSeedTag = 28001;
    static constexpr int kHeaderTag = 2002;

    // The scene of the preview of the profile's Map row; null when the row
    // or its map cannot be opened, why then saying so in the player's words
    // (the file and its reason) when given.
    static sg::SGScene* create(int mapId, std::string* why = nullptr);
    static KVQuadrantMapPreview* createLayer(int mapId, std::string* why = nullptr);
    ~KVQuadrantMapPreview() override;
    bool initWithMap(int mapId, std::string* why = nullptr);

    KVEMapModel* getMapModel() const { return m_mapModel; }
    // Faction id to its starting quadrant, for the factions 1 to 9 that have
    // a safe active one.
    const std::map<int, int>& starters() const { return m_starters; }

    // The bottom panel with the back button, and the header with the map's
    // name and seed.
    void buildPreviewChrome(sg::SGLayer* hudLayer);
    bool selectQuadrant(int quadrantId) override;

private:
    // Button 1 opens the star atlas of the picked quadrant; 2 only closes.
    void menuBoxButtonPressed(int kind, int button) override;
    void onBack(sg::SGObject* sender);

    KVQuadrantMapPreview() = default;
    void buildGalaxy();
    void openInfoPanel() override;
    // The quadrant hover of a resting pointer: no game, so no jumps,
    // contacts or missions, and a standing of nothing with the owner.
    void buildQuadrantHover(KVEMapQuadrantModel* quadrant) override;
    // A pinch zooms the preview much further out than the zoom keys do.
    float pinchMinScale() const override { return 0.05f; }
    // The first safe active quadrant of its owner, whatever the owner: the
    // panel's line asks this, the map's starter marks only factions 1 to 9.
    bool isStartOfItsFaction(KVEMapQuadrantModel* q);

    KVEMapModel* m_mapModel = nullptr;
    std::map<int, int> m_starters;
};
