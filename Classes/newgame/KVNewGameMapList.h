#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/KVActivities.h"
#include "newgame/KVMapListModel.h"
#include "newgame/KVNewGamePicker.h"

class KVELinearLayer;
class KVNewGameProfileDelegate;
namespace sg {
class SGMenu;
}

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
class KVNewGameMapList : public KVNewGamePicker,
                         public KVCoreGameActivity,
                         public KVDataActivity {
public:
    static constexpr int kPanelTag = 1000;
    static constexpr int kSelectMenuTag = 1001;
    static constexpr int kSelectBarTag = 1002;
    static constexpr int kCopyMenuTag = 502;
    static constexpr int kDeleteMenuTag = 1006;
    // The header of the panel (name and seed) and the paragraphs of the
    // captains line, the explore line and the faction lines.
    static constexpr int kHeaderTag = 1010;
    static constexpr int kCaptainsTag = 1011;
    static constexpr int kExploreTag = 1012;
    static constexpr int kFactionLineTag = 1013;
    static constexpr int kPreviewMenuTag = 1251255;
    static constexpr int kPageStep = -1;  // the table's page: 190 points
    // The box of a delete the profile refused.
    static constexpr int kDeleteRefusedTag = 1007;

    static KVNewGameMapList* create();
    bool init() override;

    virtual KVNewGameProfileDelegate* getDelegate() { return m_delegate; }
    virtual void setDelegate(KVNewGameProfileDelegate* delegate) { m_delegate = delegate; }
    int getSelectedIndex() const { return m_selectedIndex; }
    KVMapListModel& model() { return *m_model; }
    sg::extension::SGTableView* getTableView() { return m_tableView; }
    int getTopOffset() const { return static_cast<int>(m_topOffset); }
    // The vertical layout of the panel now shown in the layer's scroll view.
    KVELinearLayer* getPanelLayout() { return m_panelLayout; }

    // The first call takes a map id, later ones a row index.
    void showMapDetail(int value);
    void scrollToSelected();

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;

    void openNewMapDialog();

    // The wheel (keys 287 and 288) pages the table.
    void keyReleased(int keyCode) override;

private:
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    void onSelectMap(sg::SGObject* sender);
    void onCopySeed(sg::SGObject* sender);
    // Opens the galaxy preview of the selected map.
    void onPreviewMap(sg::SGObject* sender);
    void onDeleteMap(sg::SGObject* sender);

    void reloadKeepingOffset();
    void clearPanel();
    sg::SGMenu* buttonMenu(const char* frameBase, sg::SEL_MenuHandler selector, const char* title,
                           const char* body, sg::SGPoint position, int tag);

    KVNewGameProfileDelegate* m_delegate = nullptr;
    std::unique_ptr<KVMapListModel> m_model;
    sg::extension::SGTableView* m_tableView = nullptr;
    int m_cellWidth = 293;
    int m_cellHeight = 80;
    int m_selectedIndex = -1;
    float m_topOffset = 0;
    // The scroll view's content node and the layout inside it; the hover
    // boxes of the panel's buttons live on this layer and go with the panel.
    sg::SGNode* m_panelContent = nullptr;
    KVELinearLayer* m_panelLayout = nullptr;
};
