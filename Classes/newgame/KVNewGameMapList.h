#pragma once

#include <memory>
#include <string>

#include "app/KVActivities.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "newgame/KVMapListModel.h"
#include "ui/KVLayer.h"

class KVNewGameProfileDelegate;

// A row of the map list: background, highlight, map name and subtitle.
class KVNewGameMapListCell : public sg::extension::SGTableViewCell {
public:
    static constexpr int kBackgroundTag = 9986;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kNameTag = 202;
    static constexpr int kSubtitleTag = 203;
    static KVNewGameMapListCell* create();
};

// The galaxy-map picker of the new-captain wizard: the stored maps after an
// entry that makes a new one, and a panel for the selected map with its seed,
// description, the captains playing on it and, when none does, delete.
class KVNewGameMapList : public KVLayer,
                         public sg::extension::SGTableViewDataSource,
                         public sg::extension::SGTableViewDelegate,
                         public KVCoreGameActivity,
                         public KVDataActivity {
public:
    static constexpr int kPanelTag = 1000;
    static constexpr int kSelectMenuTag = 1001;
    static constexpr int kSelectBarTag = 1002;
    static constexpr int kCopyMenuTag = 502;
    static constexpr int kDeleteMenuTag = 1006;

    static KVNewGameMapList* create();
    bool init() override;
    void modalBoxClosed(int, int) override {}

    virtual KVNewGameProfileDelegate* getDelegate() { return m_delegate; }
    virtual void setDelegate(KVNewGameProfileDelegate* delegate) { m_delegate = delegate; }
    int getSelectedIndex() const { return m_selectedIndex; }
    KVMapListModel& model() { return *m_model; }
    sg::extension::SGTableView* getTableView() { return m_tableView; }

    // The first call takes a map id, later ones a row index.
    void showMapDetail(int value);
    void scrollToSelected();

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    void onSelectMap(sg::SGObject* sender);
    void onCopySeed(sg::SGObject* sender);
    void onDeleteMap(sg::SGObject* sender);
    void openNewMapDialog();

private:
    void reloadKeepingOffset();

    KVNewGameProfileDelegate* m_delegate = nullptr;
    std::unique_ptr<KVMapListModel> m_model;
    sg::extension::SGTableView* m_tableView = nullptr;
    int m_cellWidth = 293;
    int m_cellHeight = 80;
    int m_selectedIndex = -1;
    float m_topOffset = 0;
};
