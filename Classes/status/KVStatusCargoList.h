#pragma once

#include <string>

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "status/KVStatusCargoTabs.h"
#include "ui/KVCargoTable.h"

namespace sg {
class SGArray;
}  // namespace sg
class KVEMapZoneModel;
class KVEResourcesByResourceModel;
class KVEShipCargoModel;
class KVMapOverlayDelegate;
class KVRegionMap;
class KVRegionMapHudEverywhere;

// A row of the cargo table.
using KVStatusCargoListCell = KVCargoTableCell;

// The cargo screen: the ship's hold, or every parcel hidden in zone stashes
// grouped by stash and ordered by jumps, in one table that filters by
// legality and permit and sorts the hold by name or base price. A touched
// line opens its detail beside the table, from which units are dumped; a
// touched stash plots the course to it. With the intel records and the
// mission cargo it forms a group of screens joined by a tab bar: the tabs
// replace the scene, the cargo key, Escape and Back pop it. It borrows the
// region map's databases and keeps none of its own.
class KVStatusCargoList : public KVStatusGroupScreen,
                          public sg::extension::SGTableViewDataSource,
                          public sg::extension::SGTableViewDelegate {
public:
    static constexpr int kHoldMode = 1;
    static constexpr int kStashMode = 2;
    static constexpr int kTitleTag = 662212;
    static constexpr int kSliderTag = 1000;
    static constexpr int kRowHeight = 60;
    static constexpr const char* kHoldTitle = "CARGO HOLD";
    static constexpr const char* kStashTitle = "STASH LOCATIONS";
    static constexpr const char* kCacheTitle = "CACHE LOCATIONS";
    static constexpr const char* kNoStashRoute = "No route leads to that stash, Captain. No course was set.";
    static constexpr const char* kUnknownStashHint = "Its location is unknown: no course can be plotted";
    static constexpr const char* kNoDumpOrders = "No orders were given to dump cargo.";
    static constexpr const char* kCargoGone = "That cargo is no longer where it was, Captain. Nothing was dumped.";

    // Registers the screen as the HUD bar's cargo list (the galactic map's
    // overlay delegate handed on) and as the tabs' cargo screen.
    static void registerMaker();

    ~KVStatusCargoList() override;
    // Null when the screen cannot be built on the map.
    static KVStatusCargoList* create(KVRegionMap* host);
    // flag: not read.
    virtual bool init(int flag, KVRegionMap* host);

    // ---- the list ----
    // Reads the hold or the stashes again, filters, fills the display
    // fields, sorts the hold and reloads the table; empties the detail.
    virtual void rebuildList();
    // Column 1 name, 3 base price: pressing the sorting column again turns
    // its order over, the other column sorts ascending.
    virtual void sortBy(int column);

    // ---- detail and dump ----
    // The detail of a resource row into the panel; -1 only empties it.
    virtual void showCargoDetail(int index);
    virtual void closeCargoDetail();

    void keyDown(int keyCode) override;

    // ---- the table ----
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    // ---- fields ----
    int getListMode() const { return listMode; }
    void setListMode(int mode) { listMode = mode; }
    int getFilterType() const { return filterType; }
    int getSortType() const { return sortType; }
    int getSelectedRow() const { return selectedRow; }
    int getRowCount() const { return rowCount; }
    int getDumpCount() const { return dumpCount; }
    // Dump units as the slider would set them (clamped to the slider's
    // range only by the slider itself).
    void setDumpCount(int units) { dumpCount = units; }
    int getPickMode() const { return pickMode; }
    KVMapOverlayDelegate* getPickTarget() const { return pickTarget; }
    void setPickTarget(KVMapOverlayDelegate* target)
    {
        pickTarget = target;
        pickMode = target != nullptr ? 1 : 0;
    }
    KVEShipCargoModel* rowAt(int index) const;
    sg::SGArray* getStashZones() const { return stashZones; }
    sg::extension::SGTableView* getTableView() const { return tableView; }
    int getTableOffsetY() const { return tableOffsetY; }
    sg::SGLabelBMFont* getEmptyLabel() const { return emptyLabel; }
    sg::SGLabelBMFont* getDumpUnitsLabel() const { return dumpUnitsLabel; }
    sg::SGLabelBMFont* getDumpValueLabel() const { return dumpValueLabel; }
    sg::SGNode* getDetailContent() const { return detailContent; }
    sg::SGMenuItemSprite* getFilterButton() const { return columns.filterButton; }
    sg::SGMenuItemSprite* getSortNameButton() const { return columns.sortName; }
    sg::SGMenuItemSprite* getSortPriceButton() const { return columns.sortPrice; }
    CCGDropdownWidget* getFilterDropdown() const { return columns.filterBox; }
    KVRegionMapHudEverywhere* getHud() const { return hud; }
    // The title the window shows.
    std::string getTitle();
    void setTitle(const char* title);

private:
    virtual void showFilterDropdown(sg::SGObject* sender);
    virtual void chooseFilter(sg::SGObject* sender);
    virtual void onSortButton(sg::SGObject* sender);
    void onDumpSliderChanged(sg::SGObject* sender, unsigned int event);
    // Dumps dumpCount units of the selected row, checked against what the
    // hold or stash holds now; the row goes when none are left.
    virtual void dumpCargo(sg::SGObject* sender);
    // ---- the tab bar ----
    virtual void showCargoHold(sg::SGObject* sender);
    virtual void showStashLocations(sg::SGObject* sender);
    virtual void onRecordsTab(sg::SGObject* sender);
    virtual void onMissionTab(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    void setResources(sg::SGArray* list);
    void setStashZones(sg::SGArray* list);
    void setCargoRows(sg::SGArray* list);
    KVEResourcesByResourceModel* resourceOf(int resourceId) const;
    void collectHold(sg::SGArray* into);
    void collectStashes(sg::SGArray* into);
    void buildDumpBox(sg::SGNode* layout, KVEShipCargoModel* row);
    void fillCell(sg::extension::SGTableViewCell* cell, int index, KVEShipCargoModel* row);
    void plotStashRoute(KVEShipCargoModel* row);
    void refreshCreditTray();
    int activeShipId();
    int currentQuadrantId();
    bool combatPending();

    int listMode = kHoldMode;
    KVRegionMapHudEverywhere* hud = nullptr;
    // The header's column centres, sort buttons and filter drop-down.
    cargotable::Columns columns;
    int filterType = 1;
    sg::SGLabelBMFont* emptyLabel = nullptr;
    sg::SGPoint tablePosition;
    sg::SGSize tableSize;
    sg::SGSize detailSize;
    sg::SGPoint detailPosition;
    sg::SGSize windowSize;
    sg::SGNode* detailContent = nullptr;
    sg::extension::SGTableView* tableView = nullptr;
    int tableOffsetY = 0;
    int sortType = -1;
    sg::SGArray* resources = nullptr;
    sg::SGArray* stashZones = nullptr;
    sg::SGArray* cargoRows = nullptr;
    int rowCount = 0;
    int selectedRow = -1;
    int rowWidth = 0;
    int rowHeight = kRowHeight;
    sg::SGLabelBMFont* dumpUnitsLabel = nullptr;
    sg::SGLabelBMFont* dumpValueLabel = nullptr;
    int dumpCount = 0;
    KVMapOverlayDelegate* pickTarget = nullptr;
    int pickMode = 0;
};
