#pragma once

#include <string>
#include <vector>

#include "starport/KVCraftOffers.h"
#include "starport/KVStarportListScreen.h"

namespace sg {
class SGArray;
}  // namespace sg
class KVDeckCompsDelegate;
class KVEGameSmallCraftModel;
class KVESmallCraftModel;
class KVEShipDeckCompartmentModel;
class KVETalentModel;

// The craft hangar of one craft bay: the craft this starport offers for the
// bay at their discounted prices, filtered and sorted, and beside them the
// craft docked in the bay, which can be sold; an empty bay takes a bought
// craft. The filters and the sort order live as long as the screen.
class KVZoneStarportNewCraft : public KVStarportListScreen {
public:
    static constexpr int kCellWidth = 800;
    static constexpr int kCellHeight = 345;
    static constexpr int kShownCountTag = 8992;
    // The picture of a listed craft, faded while the craft is out of reach.
    static constexpr int kCraftContentTag = 124;
    static constexpr int kMassTag = 8991;
    static constexpr int kSellBox = 11;
    static constexpr int kAllyKey = 40;
    static constexpr int kTalentAction = 111;
    static constexpr int kCraftsBoughtScore = 46;
    static constexpr int kPanelHoverTag = 2;

    static KVZoneStarportNewCraft* create(KVZoneDelegate* zoneDelegate, KVRegionMap* host, KVMapShipSprite* ship,
                                          int compartmentId);
    ~KVZoneStarportNewCraft() override;
    virtual bool init(KVZoneDelegate* zoneDelegate, KVRegionMap* host, KVMapShipSprite* ship, int compartmentId);

    // ---- Fields ----
    float getPriceFactor() const { return priceFactor; }
    int getTalentDiscount() const { return talentDiscount; }
    const std::vector<KVESmallCraftModel*>& getShownCrafts() const { return shown; }
    int getOfferedCount() const;
    KVEGameSmallCraftModel* getDockedCraft() { return dockedCraft; }
    int getSelectedIndex() const { return selectedIndex; }
    int getSortMode() const { return sortMode; }
    int getSortStateKey() const { return sortStateKey; }
    void setSortStateKey(int value) { sortStateKey = value; }
    const std::vector<int>& getActiveFilters() const { return activeFilters; }
    KVDeckCompsDelegate* getDeckCompsDelegate() { return deckCompsDelegate; }
    void setDeckCompsDelegate(KVDeckCompsDelegate* value) { deckCompsDelegate = value; }
    sg::extension::SGTableView* getTableView() { return tableView; }
    sg::SGLabelBMFont* getEmptyListLabel() { return emptyListLabel; }
    sg::SGNode* getDockedPanel() { return dockedPanel; }
    const starportfilters::Menus& getMenus() const { return menus; }
    // The panel's sell or purchase button; null when the panel has none.
    sg::SGMenuItemSprite* getHolderButton() { return holderButton; }
    const std::string& lastNotice() const { return noticeText; }
    // The price of an offered craft at this screen's factor, as shown and
    // as charged.
    int priceOf(const KVESmallCraftModel* craft) const;
    craftoffers::Context offerContext();

    // ---- Building ----
    void computeDiscounts();
    void refreshCraftList();
    void buildDockedPanel(sg::SGObject* sender);

    // ---- Table ----
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;

private:
    void selectRow(int index);
    // ---- Actions ----
    void sellCraft(sg::SGObject* sender);
    void buyCraft(sg::SGObject* sender);
    void modalBoxClosed(int tag, int answer) override;
    void openShipStatus(sg::SGObject* sender);
    void openCraftCrews(sg::SGObject* sender);
    void onFilterButton(sg::SGObject* sender);
    void onSortButton(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    KVZoneStarportNewCraft() = default;
    void buildFrame();
    void reloadKeepingPlace();
    void rereadShipCraft();
    KVESmallCraftModel* pickedOffer();
    // The pieces stacked and centred on a framed background between two hex
    // bands, at least `width` wide.
    sg::SGNode* framedSection(const std::vector<sg::SGNode*>& pieces, float width);

    float priceFactor = 1.0f;
    int talentDiscount = 0;
    sg::SGPoint craftPanelPosition;
    sg::SGSize craftPanelSize;
    sg::SGSize listSize;
    sg::SGPoint listPosition;
    sg::SGSize panelSize;
    sg::extension::SGTableView* tableView = nullptr;
    int tableOffsetX = 0;
    sg::SGArray* offeredCrafts = nullptr;  // retained
    std::vector<KVESmallCraftModel*> shown;
    KVEGameSmallCraftModel* dockedCraft = nullptr;  // retained
    int selectedIndex = -1;
    int compartmentId = 0;
    KVMapShipSprite* shipSprite = nullptr;
    KVDeckCompsDelegate* deckCompsDelegate = nullptr;
    KVEShipDeckCompartmentModel* compartment = nullptr;  // retained
    sg::SGNode* dockedPanel = nullptr;
    std::vector<int> activeFilters;
    int sortMode = craftoffers::kSortByType;
    // The GameState row under which the last chosen sort mode is kept; the
    // screen writes it and every opening still starts by type.
    int sortStateKey = 70;
    sg::SGLabelBMFont* emptyListLabel = nullptr;
    sg::SGMenuItemSprite* holderButton = nullptr;
};
