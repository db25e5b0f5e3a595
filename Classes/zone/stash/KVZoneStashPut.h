#pragma once

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVCargoTable.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
}  // namespace sg
class KVEResourcesByResourceModel;
class KVEShipCargoModel;
class KVRegionMap;
class KVZoneDelegate;

// A row of the stash table.
using KVZoneStashPutCell = KVCargoTableCell;

// The hidden stash of a Wilderness zone: the ship's hold (deposit tab) or
// the zone's stash (claim tab) in a table that filters and sorts, a detail
// area for the selected row with a quantity slider, and the moves of one
// row or of every listed row, each written and committed at once. A
// service panel of the zone hub.
class KVZoneStashPut : public KVLayer,
                       public sg::extension::SGTableViewDataSource,
                       public sg::extension::SGTableViewDelegate,
                       public KVMapGameActivity {
public:
    static constexpr int kHoldMode = 0;
    static constexpr int kStashMode = 1;
    static constexpr int kTitleTag = 14300;
    static constexpr int kSliderTag = 1000;
    static constexpr int kMoveSound = 77;

    // Null when the layer cannot be made.
    static KVZoneStashPut* create(KVZoneDelegate* zoneDelegate, KVRegionMap* host, int startMode);
    KVZoneStashPut();
    ~KVZoneStashPut() override;

    virtual bool buildScreen(KVZoneDelegate* zoneDelegate, KVRegionMap* host, int startMode);
    // Reads the listed cargo again, filters, sorts and reloads the table.
    virtual void refreshTable();
    // key 1 name ascending, 2 descending, 3 base price ascending, 4
    // descending; a toggle turns the column's direction over.
    virtual void sortTable(int key, bool toggle);
    virtual void closeScreen();
    void showMoveAllPanel();
    void showCargoDetail(int index);
    // The static row of a resource id; null when the table lacks it.
    KVEResourcesByResourceModel* resourceRow(int resourceId) const;

    // ---- Table ----
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    void keyBackClicked() override;
    sg::extension::SGTableView* getTableView() const { return tableView; }
    // The wheel keys page the table.
    void keyReleased(int keyCode) override;
    void onEnterTransitionDidFinish() override;

    // ---- State ----
    int getStashMode() const { return stashMode; }
    int getFilterKind() const { return filterKind; }
    int getSortKey() const { return sortKey; }
    int getSelectedRow() const { return selectedRow; }
    void setSelectedRow(int row) { selectedRow = row; }
    int getMoveQuantity() const { return moveQuantity; }
    void setMoveQuantity(int units) { moveQuantity = units; }
    int getRowCount() const { return rowCount; }
    sg::SGArray* getRows() const { return rows; }
    sg::SGLabelBMFont* getEmptyLabel() const { return emptyLabel; }
    sg::SGMenuItemSprite* getDepositTabButton() const { return depositTabButton; }
    sg::SGMenuItemSprite* getClaimTabButton() const { return claimTabButton; }
    sg::SGMenuItemSprite* getFilterButton() const { return filterButton; }
    const sg::SGSize& getPanelSize() const { return panelSize; }
    const sg::SGSize& getTableSize() const { return tableSize; }
    const sg::SGPoint& getTableOrigin() const { return tableOrigin; }
    // The last notice shown (for the tests and the officers).
    const std::string& lastNotice() const { return notice; }

protected:
    void showNotice(std::string text) override;

private:
    virtual void onModeTab(sg::SGObject* sender);
    void onCloseButton(sg::SGObject* sender);
    virtual void openFilterList(sg::SGObject* sender);
    virtual void onFilterPicked(sg::SGObject* sender);
    virtual void onSortButton(sg::SGObject* sender);
    // Moves the chosen units of the selected row.
    virtual void moveCargo(sg::SGObject* sender);
    // Hides every listed hold row.
    virtual void stashAllCargo(sg::SGObject* sender);
    // Loads listed stash rows while the hold has room.
    virtual void claimAllCargo(sg::SGObject* sender);
    void onQuantityChanged(sg::SGObject* sender, unsigned int event);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    using sg::extension::SGTableViewDelegate::tableCellTouched;

    void afterMove();
    void setRows(sg::SGArray* list);
    void placeDetail(KVELinearLayer* layout);
    void clearDetail();
    int zoneId();
    int turn();
    KVMapShipSprite* figure();
    void setSortArt(sg::SGMenuItemSprite* button, const char* frame);

    KVZoneDelegate* zoneDelegate = nullptr;
    bool enteredOnce = false;
    sg::SGLabelBMFont* unitsLabel = nullptr;
    sg::SGLabelBMFont* valueLabel = nullptr;
    int moveQuantity = 0;
    sg::SGMenuItemSprite* depositTabButton = nullptr;
    sg::SGMenuItemSprite* claimTabButton = nullptr;
    sg::SGLabelBMFont* emptyLabel = nullptr;
    sg::SGMenuItemSprite* filterButton = nullptr;
    sg::SGNode* contentLayer = nullptr;
    sg::SGNode* detailContent = nullptr;
    sg::SGPoint tableOrigin;
    sg::SGSize tableSize;
    sg::SGSize detailSize;
    sg::SGPoint detailOrigin;
    sg::SGSize panelSize;
    int priceColumnX = 0;
    int demandColumnX = 0;
    int legalColumnX = 0;
    CCGDropdownWidget* filterDropdown = nullptr;
    int filterKind = 1;
    sg::SGMenuItemSprite* nameSortButton = nullptr;
    sg::SGMenuItemSprite* priceSortButton = nullptr;
    int sortKey = -1;
    int cellWidth = 0;
    int cellHeight = 60;
    sg::extension::SGTableView* tableView = nullptr;
    int tableScrollY = 0;
    sg::SGArray* resources = nullptr;  // retained
    sg::SGArray* rows = nullptr;       // retained
    int rowCount = 0;
    int selectedRow = -1;
    int stashMode = 0;
    std::string notice;
};
