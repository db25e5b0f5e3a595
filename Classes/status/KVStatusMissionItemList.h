#pragma once

#include "status/KVStatusCargoTabs.h"
#include "ui/KVEGridView.h"

namespace sg {
class SGArray;
class SGLabelBMFont;
}  // namespace sg
class KVEGameMissionItemModel;
class KVRegionMap;
class KVRegionMapHudEverywhere;

// The packages, passengers and prisoners carried for accepted missions, as
// a grid of cards; a touched card plots the course to where its mission
// leads now. One of the cargo group's screens (its tab bar); it changes
// nothing in the save but the course.
class KVStatusMissionItemList : public KVStatusGroupScreen,
                                public KVEGridViewDataSource,
                                public KVEGridViewDelegate {
public:
    static constexpr int kTitleTag = 662212;
    static constexpr int kCardWidth = 450;
    static constexpr int kCardHeight = 220;
    static constexpr const char* kEmptyText =
        "We are carrying no mission-related packages, passengers, or prisoners aboard our ship.";
    static constexpr const char* kNoRoute = "No route leads to that mission, Captain. No course was set.";

    ~KVStatusMissionItemList() override;
    // Null when the screen cannot be built on the map.
    static KVStatusMissionItemList* create(KVRegionMap* host);
    // flag: not read.
    virtual bool init(int flag, KVRegionMap* host);

    // ---- the grid ----
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::SGNode* gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    void keyDown(int keyCode) override;

    // ---- fields ----
    KVEGridView* getGridView() const { return gridView; }
    int getGridOffsetY() const { return gridOffsetY; }
    int getItemCount() const { return itemCount; }
    KVEGameMissionItemModel* itemAt(int index) const;
    sg::SGLabelBMFont* getEmptyLabel() const { return emptyLabel; }

private:
    void gridItemTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                         int itemIndex) override;
    // ---- the tab bar and keys ----
    virtual void onCargoTab(sg::SGObject* sender);
    virtual void onRecordsTab(sg::SGObject* sender);
    virtual void onMissionTab(sg::SGObject* sender) {}
    virtual void onCacheTab(sg::SGObject* sender);

    void setItems(sg::SGArray* list);

    KVRegionMapHudEverywhere* hud = nullptr;
    KVEGridView* gridView = nullptr;
    int gridOffsetY = 0;
    int itemCount = 0;
    sg::SGArray* items = nullptr;
    sg::SGLabelBMFont* emptyLabel = nullptr;
};
