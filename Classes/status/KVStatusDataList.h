#pragma once

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "status/KVStatusCargoTabs.h"

namespace sg {
class SGArray;
class SGLabelBMFont;
}  // namespace sg
class KV2HoverLayer;
class KVEGameConflictModel;
class KVEGameRecordModel;
class KVEMapPlanetModel;
class KVRegionMap;
class KVRegionMapHudEverywhere;

// A row of the intel records; its parts are found again by tag when reused.
class KVStatusDataListCell : public sg::extension::SGTableViewCell {
public:
    static KVStatusDataListCell* create();
};

// The intel records the captain has gathered, newest first: each record's
// faction, units, price range, date, origin and the faction conflict it
// concerns, and the detail of a selected record with the running conflict's
// panel. One of the cargo group's screens (its tab bar); it reviews the
// save and changes nothing.
class KVStatusDataList : public KVStatusGroupScreen,
                         public sg::extension::SGTableViewDataSource,
                         public sg::extension::SGTableViewDelegate {
public:
    static constexpr int kTitleTag = 662212;
    static constexpr int kRowHeight = 100;
    static constexpr int kPanelHoverTag = 0;
    static constexpr const char* kEmptyText =
        "We have gathered no Intel about faction activity or conflicts that is worth selling.";

    ~KVStatusDataList() override;
    // Null when the screen cannot be built on the map.
    static KVStatusDataList* create(KVRegionMap* host);
    // flag: not read.
    virtual bool init(int flag, KVRegionMap* host);

    // Reads the records with their conflicts and origins and reloads.
    virtual void buildRecordList();
    virtual void showIntelDetail(int index);
    // The running conflict's panel, as wide as the detail.
    virtual sg::SGNode* buildConflictPanel(KVEGameConflictModel* conflict, KVEGameRecordModel* record);

    void keyDown(int keyCode) override;

    // ---- the table ----
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    // Prices a record shows, by its faction and conflict.
    static int averagePrice(KVEGameRecordModel* record);
    static int maximumPrice(KVEGameRecordModel* record);

    // ---- fields ----
    int getRowCount() const { return rowCount; }
    int getSelectedIndex() const { return selectedIndex; }
    sg::extension::SGTableView* getTableView() const { return tableView; }
    int getTableOffsetY() const { return tableOffsetY; }
    sg::SGLabelBMFont* getEmptyLabel() const { return emptyLabel; }
    sg::SGNode* getDetailContent() const { return detailContent; }
    KV2HoverLayer* getHoverLayer() const { return hoverLayer; }
    KVEGameRecordModel* recordAt(int index) const;
    KVEGameConflictModel* conflictAt(int index) const;
    KVEMapPlanetModel* planetAt(int index) const;

private:
    // ---- the tab bar and keys ----
    virtual void onCargoTab(sg::SGObject* sender);
    virtual void onRecordsTab(sg::SGObject* sender) {}
    virtual void onMissionTab(sg::SGObject* sender);
    virtual void onCacheTab(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    void setRecords(sg::SGArray* list);
    void setConflicts(sg::SGArray* list);
    void setPlanets(sg::SGArray* list);
    void buildColumns();
    void fillCell(sg::extension::SGTableViewCell* cell, int index);

    KVRegionMapHudEverywhere* hud = nullptr;
    sg::SGLabelBMFont* emptyLabel = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    sg::SGPoint tablePosition;
    sg::SGSize tableSize;
    sg::SGSize detailSize;
    sg::SGPoint detailPosition;
    sg::SGSize windowSize;
    sg::SGNode* detailContent = nullptr;
    sg::extension::SGTableView* tableView = nullptr;
    int tableOffsetY = 0;
    int rowCount = 0;
    int selectedIndex = -1;
    int cellWidth = 0;
    int cellHeight = kRowHeight;
    sg::SGArray* records = nullptr;
    sg::SGArray* conflicts = nullptr;
    sg::SGArray* planets = nullptr;
    int priceColumnX = 0;
    int originColumnX = 0;
    int conflictColumnX = 0;
    int columnGap = 0;
};
