#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ui/KVAtlasRow.h"
#include "ui/KVLayerHalfTable.h"

namespace sg {
class SGArray;
class SGMenu;
}  // namespace sg
class KVEGameContactModel;
class KVELinearLayerColumns;
class KVEMapPlanetModelAlt;
class KVEMapQuadrantModel;
class KVEMapZoneModel;
class KVERegionModel;
class KVERumorZoneModel;
class KVRegionMap;
struct KVRumorSlot;

// The Zuza Atlas of the running game: every star system of a quadrant and
// of the quadrants up to four jumps around it, each a row with its one or
// two landing zones, their services, bookmark stars, what the captain knows
// there and how far it is from the ship. The list is filtered, searched and
// sorted (the choice is kept in the save), a course is plotted to a system
// or the ship sets off at once, and the detail of a system shows its zones,
// services, trade, ratings, missions, contacts and dry-docked ships, which
// can be moved to one of its starports for a fee.
class KVWorldList : public KVLayerHalfTable {
public:
    static constexpr int kTag = 9992;
    static constexpr int kPinKey = 44;
    static constexpr int kSortKey = 45;
    static constexpr int kFilterKey1 = 46;
    static constexpr int kFilterKey2 = 66;
    static constexpr int kFilterKey3 = 76;
    static constexpr int kLocalFilter = 2;
    static constexpr int kRowWidth = 560;
    static constexpr int kRowHeight = 160;
    static constexpr int kAtlasKeyAction = 6006;

    // Tags of a row's parts: the atlas rows' own (ui/KVAtlasRow.h) and these.
    static constexpr int kHighlightTag = kvatlas::kRowHighlightTag;
    static constexpr int kSeenTag = 999;
    static constexpr int kTitleTag = kvatlas::kRowTitleTag;
    static constexpr int kDistanceTag = 205;
    static constexpr int kSeparatorTag = kvatlas::kRowSeparatorTag;
    static constexpr int kLeftStarTag = 1002;
    static constexpr int kRightStarTag = 2002;
    static constexpr int kBannerTag = kvatlas::kRowBannerTag;
    static constexpr int kZoneNameTag = kvatlas::kRowZoneNameTag;
    static constexpr int kZoneLineTag = kvatlas::kRowZoneLineTag;
    static constexpr int kRefuelMark = kvatlas::kRowRefuelMark;
    static constexpr int kExploreMark = kvatlas::kRowExploreMark;
    static constexpr int kContactMark = kvatlas::kRowContactMark;
    static constexpr int kMissionMark = kvatlas::kRowMissionMark;
    static constexpr int kRepairMark = kvatlas::kRowRepairMark;
    static constexpr int kDoctorMark = kvatlas::kRowDoctorMark;
    static constexpr int kSpiceMark = kvatlas::kRowSpiceMark;
    static constexpr int kStashMark = kvatlas::kRowStashMark;
    static constexpr int kDeniedOffset = kvatlas::kRowDeniedOffset;
    static constexpr int kRightOffset = kvatlas::kRowRightOffset;
    static constexpr int kLeftSlotTag = kvatlas::kRowLeftSlotTag;
    static constexpr int kRightSlotTag = kvatlas::kRowRightSlotTag;

    static constexpr const char* kEmptyText = "No systems match the current filter. You've got some exploring to do.";
    static constexpr const char* kNoRoute = "No route to that system was found. No course was set.";
    static constexpr const char* kTransferRefused = "We cannot afford that transfer, Captain.";
    static constexpr const char* kTransferFailed = "The transfer could not be recorded. Nothing was changed.";

    // The atlas of the quadrant over a host of the kind (1 region map, 2
    // galactic map, 4 any other screen); null without a running game.
    static KVWorldList* create(int hostKind, int quadrantId, KVRegionMap* regionMap);
    KVWorldList();
    ~KVWorldList() override;
    virtual bool init(int hostKind, int quadrantId, KVRegionMap* regionMap);

    void refreshTable(bool keepOffset, bool showDetail) override;
    sg::SGNode* buildDetailPanel(int index) override;
    // The course to the row's system, told in one line; a system without a
    // way there leaves the course as it was.
    void plotCourse(int index) override { plotRoute(index); }
    bool plotBeforeNavigating(int index) override { return plotRoute(index); }
    // A pinned atlas over the region map shows the touched system there.
    void showOnMap(int index) override { showOnHostMap(index); }
    void showOnHostMap(int index);
    void keyReleased(int key) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;

    // The fee to move a ship of the mass over the route's quadrant count.
    static int computeTransferFee(int routeJumpCount, int baseMass);
    // Whether a ship may be moved to the zone: a good starport, not the
    // current zone, not the wilds, and an own rank with the zone's faction.
    bool transferQualifies(const KVEMapZoneModel* zone);

    sg::SGArray* getAllEntries() { return allEntries; }
    sg::SGArray* getZones() { return zones; }
    sg::SGArray* getDryDockShips() { return dryDockShips; }
    bool getMultipleQuadrants() const { return multipleQuadrants; }
    sg::SGMenu* getRareTradeGoodMark() { return rareTradeGoodMark; }
    KVEMapQuadrantModel* getAtlasQuadrant() { return atlasQuadrant; }
    KVEMapPlanetModelAlt* entryAt(int index) const;

private:
    // A zone's star: the bookmark colour goes round none, gold, red, blue,
    // green and is stored.
    void onBookmarkButton(sg::SGObject* sender);
    // Moves a dry-docked ship of the current starport to the zone of the
    // button, for the fee.
    void onTransferButton(sg::SGObject* sender);

    void loadEntries(int quadrantId);
    // Fills the entry's zones, services, counts and search words; false when
    // the system's planet row cannot be placed.
    void loadZones(KVEMapPlanetModelAlt* entry, const std::vector<KVEMapZoneModel*>& read, std::string& search,
                   int& count, int& first);
    std::string tradeText(KVEMapPlanetModelAlt* entry, KVEMapZoneModel* zone, const KVRumorSlot& planetRumor);
    void buildRareTradeGoodMark(int quadrantId);
    sg::SGNode* buildFilterPanel();
    sg::SGNode* buildSortPanel();
    void applyFilters(std::vector<KVEMapPlanetModelAlt*>& shown);
    bool plotRoute(int index);
    void addSystemHeader(KVELinearLayerColumns* layout, KVEMapPlanetModelAlt* entry);
    // The n-th marker of a zone's box with its hover; n moves on.
    void placeMarker(sg::SGNode* box, int& n, const char* frame, const std::string& title, const std::string& body);
    // The markers of what the captain knows at a zone: contacts, its
    // rumour (as read for the panel), mission steps.
    void addKnownMarkers(sg::SGNode* box, KVEMapZoneModel* zone, const KVERumorZoneModel* rumour, int& n);
    // A zone's box: its faction and kind, and the faction's banner.
    sg::SGNode* zoneBox(KVEMapZoneModel* zone, float width);
    void addWildZone(KVELinearLayerColumns* layout, KVEMapPlanetModelAlt* entry, KVEMapZoneModel* zone);
    void addSettledZone(KVELinearLayerColumns* layout, KVEMapPlanetModelAlt* entry, KVEMapZoneModel* zone);
    void addMissionsAndContacts(KVELinearLayerColumns* layout, KVEMapPlanetModelAlt* entry);
    void addContactServices(sg::SGNode* box, KVEGameContactModel* contact, float width);
    void addDryDock(KVELinearLayerColumns* layout, KVEMapPlanetModelAlt* entry, int shipCount);
    int factionRep(int factionId);

    sg::SGArray* allEntries = nullptr;
    sg::SGArray* zones = nullptr;
    sg::SGArray* dryDockShips = nullptr;
    bool multipleQuadrants = false;
    sg::SGMenu* rareTradeGoodMark = nullptr;
    KVERegionModel* atlasRegion = nullptr;
    KVEMapQuadrantModel* atlasQuadrant = nullptr;
    // While the entries load: the trade goods.
    sg::SGArray* tradeGoods = nullptr;
    // While the entries load: the trade words of each zone type, planet
    // type and trade law met.
    std::map<std::tuple<int, int, int>, std::string> tradeWords;
};
