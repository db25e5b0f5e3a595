#pragma once

#include <map>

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

class KVStatusScoreListCell : public sg::extension::SGTableViewCell {
public:
    static KVStatusScoreListCell* create();
};

// Scores and stats: the captain's career statistics under ten categories,
// each statistic a sentence with its count. It only reads, once, when it
// opens; its tabs lead to the other records screens.
class KVStatusScoreList : public KVLayer,
                          public sg::extension::SGTableViewDataSource,
                          public sg::extension::SGTableViewDelegate,
                          public KVMapGameActivity {
public:
    static constexpr int kStripTag = 100;
    static constexpr int kTitleTag = 201;
    static constexpr int kSentenceTag = 202;
    static constexpr int kIconTag = 124;
    static constexpr int kRowHeight = 80;

    static KVStatusScoreList* create(KVRegionMap* regionMap);
    ~KVStatusScoreList() override;
    virtual bool init(int mode, KVRegionMap* regionMap);

    void setStatusDelegate(KVStatusMainDelegate* value) { statusDelegate = value; }
    KVStatusMainDelegate* getStatusDelegate() const { return statusDelegate; }
    sg::extension::SGTableView* getTableView() const { return tableView; }
    sg::SGArray* getItems() const { return items; }
    int getItemCount() const { return itemCount; }
    int getTopOffset() const { return topOffset; }

    // The row's text: a category's title, or a statistic's sentence with its
    // count (the count alone for a statistic without a sentence).
    static std::string statisticText(int scoreType, int count);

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
    void onCaptainsLogTab(sg::SGObject* sender);
    void onLeave(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*) override {}

    KVStatusScoreList() = default;
    void placeIcon(sg::SGNode* cell, const std::string& frame, bool header);

    KVStatusMainDelegate* statusDelegate = nullptr;
    int rowWidth = 0;
    int rowHeight = kRowHeight;
    sg::extension::SGTableView* tableView = nullptr;
    int topOffset = 0;
    std::map<int, int> scores;
    sg::SGArray* items = nullptr;  // retained
    int itemCount = 0;
};
