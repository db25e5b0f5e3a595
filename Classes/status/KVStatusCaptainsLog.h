/*
 * Declares the log screen and its cell type. The screen is its own table's data source and
 * delegate, so the table calls back into it for the row size, the row count and the cells. Those
 * answers come from the retained entries and the row sizes, which init() has to set before the
 * table loads.
 */
#pragma once

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
}  // namespace sg
class KVRegionMap;
class KVStatusMainDelegate;

// Adds no state to the table cell. Its own type lets the screen check with a cast that a dequeued
// cell is one of its rows.
class KVStatusCaptainsLogCell : public sg::extension::SGTableViewCell {
public:
    static KVStatusCaptainsLogCell* create();
};

// The captain's log: every entry the game wrote, newest first, each with the
// icon of its kind, its text and its date. It only reads; its tabs lead to
// the other records screens.
class KVStatusCaptainsLog : public KVLayer,
                            public sg::extension::SGTableViewDataSource,
                            public sg::extension::SGTableViewDelegate,
                            public KVMapGameActivity {
public:
    // The first three tags find the parts of a reused row; kEmptyTag marks a label on the screen
    // itself.
    static constexpr int kIconTag = 124;
    static constexpr int kDateTag = 202;
    static constexpr int kTextTag = 203;
    static constexpr int kEmptyTag = 500;
    static constexpr const char* kEmptyText = "No log entries yet, Captain. Get busy!";

    static KVStatusCaptainsLog* create(KVRegionMap* regionMap);
    ~KVStatusCaptainsLog() override;
    virtual bool init(int mode, KVRegionMap* regionMap);

    // The delegate is not retained, so it has to stay alive as long as this screen may use it.
    void setStatusDelegate(KVStatusMainDelegate* value) { statusDelegate = value; }
    KVStatusMainDelegate* getStatusDelegate() const { return statusDelegate; }
    sg::extension::SGTableView* getTableView() const { return tableView; }
    sg::SGArray* getEntries() const { return entries; }
    int getEntryCount() const { return entryCount; }

    void keyBackClicked() override;
    void keyReleased(int keyCode) override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

private:
    void onAwardsTab(sg::SGObject* sender);
    void onScoresTab(sg::SGObject* sender);
    void onLeave(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*) override {}

    KVStatusCaptainsLog() = default;

    KVStatusMainDelegate* statusDelegate = nullptr;
    // Set in init() from the layer's width; zero until then.
    int rowWidth = 0;
    int rowHeight = 60;
    sg::extension::SGTableView* tableView = nullptr;
    // The y of the table's container right after loading, from which wheel scrolling works.
    int listStartY = 0;
    sg::SGArray* entries = nullptr;  // retained
    int entryCount = 0;
};
