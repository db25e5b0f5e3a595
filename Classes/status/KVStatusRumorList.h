#pragma once

#include <string>

#include "ui/KVLayerHalfTable.h"

class KVELinearLayer;
class KVEMapPlanetModel;
class KVEMapQuadrantModel;
class KVRegionMap;
class KVStatusListRow;

// The Known Rumors list: the current story era and every rumour the captain
// knows, at landing zones, at star systems and about whole quadrants, with
// where it applies and how far away that is; beside it the selected row's
// detail. A rumour's place can be plotted to, travelled to at once or shown
// on the host map. The pin, filters and sort are kept in the save under the
// list's own keys.
class KVStatusRumorList : public KVLayerHalfTable {
public:
    static constexpr int kPinKey = 35;
    static constexpr int kSortKey = 38;
    static constexpr int kFilterKey = 71;
    static constexpr int kRowWidth = 335;
    static constexpr int kRowHeight = 112;
    static constexpr int kRumorsKeyAction = 6005;
    // The story state that holds the era.
    static constexpr int kEraState = 23;

    // Row kinds.
    static constexpr int kZoneRumor = 1;
    static constexpr int kSystemRumor = 2;
    static constexpr int kQuadrantRumor = 3;
    static constexpr int kEraEntry = 4;

    // Sort ids.
    static constexpr int kSortByType = 1;
    static constexpr int kSortByName = 2;
    static constexpr int kSortByTime = 4;
    static constexpr int kSortByDistance = 5;

    // Tags of a row's parts and of the detail's headline.
    static constexpr int kHighlightTag = 9987;
    static constexpr int kIconTag = 124;
    static constexpr int kNameTag = 201;
    static constexpr int kScopeTag = 202;
    static constexpr int kDistanceTag = 203;
    static constexpr int kHeadlineTag = 201;

    static constexpr const char* kTitle = "Known Rumors";
    static constexpr const char* kEmptyText = "No known Rumors match the current filter. Perhaps ask around.";
    static constexpr const char* kNoPlace = "This Rumor's place is not on the map. No course was set.";

    static KVStatusRumorList* create(int hostKind, KVRegionMap* regionMap);
    bool init(int hostKind, KVRegionMap* regionMap);

    void refreshTable(bool keepOffset, bool showDetail) override;
    sg::SGNode* buildDetailPanel(int index) override;
    // Plots the course to the row's place and tells how far it is.
    void plotCourse(int index) override { plotRoute(index); }
    // Points the host map at the row's place.
    void showOnMap(int index) override;
    bool plotBeforeNavigating(int index) override { return plotRoute(index); }
    void keyReleased(int key) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;

    // The icon of a row: the era's for the era entry and the story's
    // quadrant rumours (types 7 to 9), the rumour's for the others.
    static const char* rowIcon(int kind, int type);
    // "%d AU" inside the ship's quadrant, the jumps elsewhere, nothing where
    // the place or the way there is not known.
    static std::string distanceText(const KVStatusListRow* row);

private:
    struct Place {
        bool known = false;
        int quadrantId = -1;
        int regionId = 0;
        int worldId = 0;
        std::string name;
        std::string systemName;
        std::string quadrantName;
    };

    sg::SGNode* buildSortMenu();
    KVStatusListRow* rowAt(int index) const;
    // The row's place: its quadrant, world and names; not known when the map
    // holds no such zone, system or quadrant.
    Place placeOf(const KVStatusListRow* row);
    // Jumps and tiles to a place from the ship.
    void measure(KVStatusListRow* row, const Place& place, int currentQuadrantId, int currentRegionId);
    // The course to the row's place plotted and told; false, with the course
    // as it was, when the row has no place or no way leads there.
    bool plotRoute(int index);
    void addPlaceDetail(KVELinearLayer* layout, KVStatusListRow* row, float width);
    void addEraDetail(KVELinearLayer* layout, KVStatusListRow* row, float width);
    void addEffectLines(KVELinearLayer* layout, sg::SGArray* lines, float width);
};
