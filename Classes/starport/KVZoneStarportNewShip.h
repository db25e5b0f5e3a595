#pragma once

#include <set>
#include <string>
#include <vector>

#include "starport/KVStarportListScreen.h"

namespace sg {
class SGArray;
}  // namespace sg
class KVEShipTypeModel;
class KVETalentModel;

// The starport's new ship screen: the hulls this starport builds, filtered
// and sorted, the chosen hull's statistics, default components, price and
// refusals, a preview of its default fit, and the purchase into the
// starport's dry dock. The price factor is fixed when the screen opens.
class KVZoneStarportNewShip : public KVStarportListScreen {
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
    static constexpr int kDetailLayoutTag = 22151;
    static constexpr int kNewShipOffer = 34;
    static constexpr int kNewShipTalentAction = 45;
    static constexpr int kShipsOwnedScore = 6;
    static constexpr int kPurchaseLogType = 17;

    static KVZoneStarportNewShip* create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);
    ~KVZoneStarportNewShip() override;
    virtual bool init(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);

    // ---- Fields ----
    float getPriceFactor() const { return priceFactor; }
    int getTalentPercent() const { return talentPart; }
    const std::vector<KVEShipTypeModel*>& getShownShipTypes() const { return shown; }
    int getAllCount() const;
    int getSelectedIndex() const { return selectedIndex; }
    int getSortMode() const { return sortMode; }
    const std::set<int>& getActiveFilters() const { return activeFilters; }
    sg::extension::SGTableView* getTableView() { return tableView; }
    sg::SGMenuItemSprite* getPurchaseButton() { return purchaseButton; }
    sg::SGLabelBMFont* getNoResultsLabel() { return noResultsLabel; }
    sg::SGNode* getDetailContent() { return detailContent; }
    // The price of a hull at this screen's factor.
    int priceOf(KVEShipTypeModel* type) const;
    // The reasons the chosen hull cannot be bought, in the panel's order;
    // empty when it can.
    std::vector<std::string> refusalsFor(KVEShipTypeModel* type);
    KVEShipTypeModel* selectedType();

    // ---- Building ----
    void refreshShipList();
    void showShipTypeDetail();

    // ---- Table ----
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;

private:
    void selectRow(int index);
    // ---- Handlers ----
    void filterOptionChosen(sg::SGObject* sender);
    void sortOptionChosen(sg::SGObject* sender);
    void previewShip(sg::SGObject* sender);
    void purchaseShip(sg::SGObject* sender);
    void openShipStatus(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    void modalBoxClosed(int tag, int answer) override {}

    KVZoneStarportNewShip() = default;
    void fixPriceFactor();
    void buildFrame();
    void buildFilterControls();
    // The ship figure of a hull's default fit, built under a savepoint that
    // is rolled back, so that no row of it stays in the save.
    KVMapShipSprite* previewFigure(KVEShipTypeModel* type);

    float priceFactor = 1.0f;
    int talentPart = 0;
    sg::SGPoint tableOrigin;
    sg::SGSize tableSize;
    sg::SGSize detailSize;
    sg::SGPoint detailOrigin;
    sg::extension::SGTableView* tableView = nullptr;
    int tableOffsetY = 0;
    sg::SGArray* allTypes = nullptr;  // retained
    std::vector<KVEShipTypeModel*> shown;
    std::set<int> unlocked;
    int selectedIndex = -1;
    std::set<int> activeFilters;
    sg::SGMenuItemSprite* purchaseButton = nullptr;
    int sortMode = 10;
    sg::SGLabelBMFont* noResultsLabel = nullptr;
};
