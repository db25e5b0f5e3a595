#pragma once

#include <set>
#include <string>
#include <vector>

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGLabelBMFont;
class SGMenuItemSprite;
}  // namespace sg
class CCGDropdownWidget;
class KV2HoverLayer;
class KVELinearLayer;
class KVEShipTypeModel;
class KVETalentModel;
class KVMapShipSprite;
class KVRegionMap;
class KVZoneDelegate;

// A row of the new ship list; a reused row finds its parts by tag.
class KVZoneStarportNewShipCell : public sg::extension::SGTableViewCell {
public:
    static KVZoneStarportNewShipCell* create();
};

// The starport's new ship screen: the hulls this starport builds, filtered
// and sorted, the chosen hull's statistics, default components, price and
// refusals, a preview of its default fit, and the purchase into the
// starport's dry dock. The price factor is fixed when the screen opens.
class KVZoneStarportNewShip : public KVLayer,
                              public sg::extension::SGTableViewDataSource,
                              public sg::extension::SGTableViewDelegate,
                              public KVMapGameActivity {
public:
    static constexpr int kRowHeight = 200;
    static constexpr int kShownCountTag = 8992;
    static constexpr int kTitleTag = 200;
    static constexpr int kPriceTag = 203;
    static constexpr int kImageTag = 124;
    static constexpr int kCrownTag = 400;
    static constexpr int kBannerTag = 401;
    static constexpr int kHullTag = 500;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kFilterMarkTag = 100;
    static constexpr int kNewShipOffer = 34;
    static constexpr int kNewShipTalentAction = 45;
    static constexpr int kShipsOwnedScore = 6;
    static constexpr int kPurchaseLogType = 17;

    static KVZoneStarportNewShip* create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);
    ~KVZoneStarportNewShip() override;
    virtual bool init(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);

    // ---- Fields ----
    KVETalentModel* getDiscountTalent() { return discountTalent; }
    void setDiscountTalent(KVETalentModel* talent);
    float getPriceFactor() const { return priceFactor; }
    int getTalentPercent() const { return talentPart; }
    KVZoneDelegate* getZoneDelegate() { return zoneDelegate; }
    void setZoneDelegate(KVZoneDelegate* value) { zoneDelegate = value; }
    const std::vector<KVEShipTypeModel*>& getShownShipTypes() const { return shown; }
    int getAllCount() const;
    int getSelectedIndex() const { return selectedIndex; }
    int getSortMode() const { return sortMode; }
    const std::set<int>& getActiveFilters() const { return activeFilters; }
    sg::extension::SGTableView* getTableView() { return tableView; }
    sg::SGMenuItemSprite* getPurchaseButton() { return purchaseButton; }
    sg::SGMenuItemSprite* getFilterButton() { return filterButton; }
    sg::SGLabelBMFont* getNoResultsLabel() { return noResultsLabel; }
    sg::SGNode* getDetailContent() { return detailContent; }
    CCGDropdownWidget* getFilterDropdown() { return filterDropdown; }
    CCGDropdownWidget* getSortDropdown() { return sortDropdown; }
    // The filter button of a tag, or the sort button of a mode; null when none.
    sg::SGMenuItemSprite* filterOption(int tag);
    sg::SGMenuItemSprite* sortOption(int mode);
    // The price of a hull at this screen's factor.
    int priceOf(KVEShipTypeModel* type) const;
    // The reasons the chosen hull cannot be bought, in the panel's order;
    // empty when it can.
    std::vector<std::string> refusalsFor(KVEShipTypeModel* type);
    KVEShipTypeModel* selectedType();

    // ---- Building ----
    void refreshShipList();
    void showShipTypeDetail();
    void selectRow(int index);

    // ---- Handlers ----
    void toggleFilterDropdown(sg::SGObject* sender);
    void toggleSortDropdown(sg::SGObject* sender);
    void filterOptionChosen(sg::SGObject* sender);
    void sortOptionChosen(sg::SGObject* sender);
    void previewShip(sg::SGObject* sender);
    void purchaseShip(sg::SGObject* sender);
    void onBackButton(sg::SGObject* sender);
    void openShipStatus(sg::SGObject* sender);
    void showNotice(std::string text) override;
    const std::string& lastNotice() const { return noticeText; }

    // ---- Table ----
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    using sg::extension::SGTableViewDelegate::tableCellTouched;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;
    void modalBoxClosed(int tag, int answer) override {}

private:
    KVZoneStarportNewShip() = default;
    void fixPriceFactor();
    void buildFrame();
    void buildFilterControls();
    void showDetailStack(KVELinearLayer* stack);
    KVMapShipSprite* shipFigure();
    // The ship figure of a hull's default fit, built under a savepoint that
    // is rolled back, so that no row of it stays in the save.
    KVMapShipSprite* previewFigure(KVEShipTypeModel* type);

    KVETalentModel* discountTalent = nullptr;  // retained
    float priceFactor = 1.0f;
    int talentPart = 0;
    int cellWidth = 0;
    int cellHeight = kRowHeight;
    sg::SGPoint tableOrigin;
    sg::SGSize tableSize;
    sg::SGSize detailSize;
    sg::SGPoint detailOrigin;
    sg::extension::SGTableView* tableView = nullptr;
    int tableOffsetY = 0;
    KVZoneDelegate* zoneDelegate = nullptr;
    bool detailBuilt = false;
    sg::SGNode* detailContent = nullptr;
    sg::SGArray* allTypes = nullptr;  // retained
    std::vector<KVEShipTypeModel*> shown;
    std::set<int> unlocked;
    int selectedIndex = -1;
    KV2HoverLayer* hoverLayer = nullptr;
    std::vector<sg::SGMenuItemSprite*> filterButtons;
    std::vector<sg::SGMenuItemSprite*> sortButtons;
    std::set<int> activeFilters;
    CCGDropdownWidget* filterDropdown = nullptr;
    CCGDropdownWidget* sortDropdown = nullptr;
    sg::SGMenuItemSprite* filterButton = nullptr;
    sg::SGMenuItemSprite* purchaseButton = nullptr;
    int sortMode = 10;
    sg::SGLabelBMFont* noResultsLabel = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
    std::string noticeText;
};
