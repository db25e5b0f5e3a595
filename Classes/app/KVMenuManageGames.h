#pragma once

#include <set>
#include <string>

#include "services/KVActivities.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVLayer.h"

namespace sg {
class SGArray;
class SGLabelBMFont;
class SGMenuItemSprite;
}  // namespace sg
class KV2HoverLayer;
class KVECoreDataModel;
class KVSpineManager;

class KVMenuManageGamesCell : public sg::extension::SGTableViewCell {
public:
    static KVMenuManageGamesCell* create();
};

// "Load Saved Captain": the saved captains, newest play first, with the
// selected one's record and figure; launches, deletes and restores them.
class KVMenuManageGames : public KVLayer,
                          public KVDataActivity,
                          public sg::extension::SGTableViewDataSource,
                          public sg::extension::SGTableViewDelegate,
                          public KVCoreGameActivity {
public:
    static constexpr int kDeleteTag = 9;
    static constexpr int kRestoreTag = 10;
    // The launch's notices about the captain's galaxy map file.
    static constexpr int kMapRemadeTag = 11;
    static constexpr int kMapDamagedTag = 12;
    static constexpr int kFullDiskTag = 13;
    // A captain another copy of the game on the same folder plays.
    static constexpr int kPlayedElsewhereTag = 14;
    // A launch whose loading screen could not be made.
    static constexpr int kNotOpenedTag = 15;
    // The box of a delete the profile cannot record.
    static constexpr int kNotRecordedTag = 16;
    // A launch the captains' lock file cannot hold the captain for: its
    // Continue launches him.
    static constexpr int kNotHeldTag = 17;
    static constexpr int kRowWidth = 378;
    static constexpr int kRowHeight = 84;
    static constexpr float kRowNameX = 45;
    // Tags of a captain row's parts.
    static constexpr int kRowHighlightTag = 9987;
    static constexpr int kButtonCaptionTag = 1;
    static constexpr int kRowBannerTag = 124;
    static constexpr int kRowDeathTag = 125;
    static constexpr int kRowNameTag = 200;
    static constexpr int kRowSubtitleTag = 202;
    static constexpr int kRowLevelTag = 203;

    static KVMenuManageGames* create();
    ~KVMenuManageGames() override;

    bool init() override;
    virtual void buildCaptainDetail();
    virtual sg::SGNode* createCaptainFigure(const std::string& descriptor);

    sg::SGArray* getGames() { return m_games; }
    int getGameCount() const { return m_gameCount; }
    int getSelectedIndex() const { return m_selectedIndex; }
    int getChosenSlot() const { return m_chosenSlot; }
    bool getSlotPanelShown() const { return m_slotPanelShown; }
    sg::SGMenuItemSprite* getLaunchButton() { return m_launchButton; }
    sg::SGMenuItemSprite* getDeleteButton() { return m_deleteButton; }
    sg::extension::SGTableView* getTableView() { return m_tableView; }
    sg::SGLabelBMFont* getTitleLabel() { return m_titleLabel; }
    sg::SGNode* getDetailPanel() { return m_detailPanel; }
    sg::SGNode* getSlotList() { return m_slotList; }
    sg::SGNode* getFigure() { return m_figure; }
    KV2HoverLayer* getHoverLayer() { return m_hoverLayer; }
    // The selected captain; null when none.
    KVECoreDataModel* selectedGame();
    // Whether the captain's save is on disk without a profile row naming it.
    bool isFoundOnDisk(int gameId) const { return m_foundOnDisk.count(gameId) != 0; }
    // The texts of the detail panel's record lines, top to bottom.
    std::vector<std::string> detailLines() const { return m_detailLines; }

    // Table.
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    void keyBackClicked() override;
    // Back leaves for the main menu even over an open confirmation box; a
    // box that tells something (a refused delete or restore, a captain not
    // opened) it closes first, as it closes any other screen's box, and the
    // list stays.
    void answerBack() override;
    void keyReleased(int keyCode) override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    // The launch's box of a captain not held is closed by its Continue only.
    bool boxClosesOnlyByItsButtons(int tag) const override { return tag == kNotHeldTag; }

    void buildSaveSlotList();
    // Slot n's entry in the list carries kSlotEntryTagBase + n; inside it the
    // portrait (or the empty slot's picture), the text lines from
    // kSlotLineTagBase down the entry, and the restore button's menu.
    static constexpr int kSlotEntryTagBase = 1000;
    static constexpr int kSlotPortraitTag = 20;
    static constexpr int kSlotLineTagBase = 30;
    static constexpr int kSlotRestoreMenuTag = 40;
    bool restoreSaveSlot(int gameId, int slot, std::string* reason = nullptr);

private:
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    void modalBoxClosed(int tag, int answer) override;
    // Actions.
    void onCancel(sg::SGObject* sender);
    void onNewCaptain(sg::SGObject* sender);
    void launchCaptain(sg::SGObject* sender);
    void confirmDeleteCaptain(sg::SGObject* sender);
    void copyMapSeed(sg::SGObject* sender);
    void toggleSaveSlots(sg::SGObject* sender);
    void confirmRestoreSlot(sg::SGObject* sender);

    KVMenuManageGames() = default;
    void deleteSelectedCaptain();
    void reloadKeepingOffset();
    // The face of a captain's name on a row of the list.
    static const char* rowNameFont(const std::string& name);
    void leaveForMainMenu();
    void enterSelectedCaptain();
    // The launch of the selected captain once he is held (or, told, cannot be).
    void launchSelectedCaptain();
    // A write that found the disk full: says so in a box naming the file.
    void refuseOnFullDisk(const char* title, const std::string& what, const std::string& path);
    // Tells that the captain is played by another copy; true when it is.
    bool refusePlayedElsewhere(int gameId, const char* title, const std::string& what);
    void setButtonsEnabled(bool enabled);
    // The selected captain's name under the figure, in the face it takes.
    void showTitle(const std::string& name);
    void inputBackOn();

    int m_screenHeight = 0;
    int m_screenWidth = 0;
    sg::SGNode* m_detailContainer = nullptr;
    sg::SGNode* m_detailPanel = nullptr;
    sg::SGNode* m_slotList = nullptr;
    KV2HoverLayer* m_hoverLayer = nullptr;
    KVSpineManager* m_skeletons = nullptr;
    sg::SGNode* m_figure = nullptr;
    sg::SGLabelBMFont* m_titleLabel = nullptr;
    sg::extension::SGTableView* m_tableView = nullptr;
    int m_tableTop = 0;
    sg::SGArray* m_games = nullptr;
    int m_gameCount = 0;
    int m_selectedIndex = -1;
    int m_chosenSlot = 0;
    sg::SGMenuItemSprite* m_launchButton = nullptr;
    sg::SGMenuItemSprite* m_deleteButton = nullptr;
    bool m_slotPanelShown = false;
    std::vector<std::string> m_detailLines;
    // Captains listed from their saves alone; their rows are written on launch.
    std::set<int> m_foundOnDisk;
};
