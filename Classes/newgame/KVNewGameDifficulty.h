#pragma once

#include <vector>

#include "services/KVActivities.h"
#include "newgame/KVDifficultySettings.h"
#include "newgame/KVNewGamePicker.h"

class KVNewGameProfileDelegate;
namespace sg {
class SGMenu;
}

// A row of the difficulty list: background, highlight, banner, name and
// tagline.
class KVNewGameDifficultyCell : public sg::extension::SGTableViewCell {
public:
    static constexpr int kHighlightTag = 9987;
    static constexpr int kBannerTag = 124;
    static constexpr int kNameTag = 200;
    static constexpr int kTaglineTag = 203;
    static KVNewGameDifficultyCell* create();
};

// The difficulty picker of the captain profile screen: the eight levels on
// the left, the highlighted one on the right (a summary for a preset, the
// step-by-step editor for Custom). Every choice goes to the profile screen at
// once; the profile's current settings are the ones the editor changes.
class KVNewGameDifficulty : public KVNewGamePicker, public KVBaseGameActivity {
public:
    static constexpr int kLevelCount = 8;
    static constexpr int kSelectMenuTag = 1001;
    static constexpr int kSelectBarTag = 1002;
    static constexpr int kStepperValueTag = 500;
    static constexpr int kCustomizeMenuTag = 1003;
    static constexpr int kPageStep = -1;  // the table's page: 190 points

    static KVNewGameDifficulty* create();
    bool init() override;

    virtual KVNewGameProfileDelegate* getProfileDelegate() { return m_profileDelegate; }
    virtual void setProfileDelegate(KVNewGameProfileDelegate* delegate) { m_profileDelegate = delegate; }
    virtual int getRowWidth() { return m_rowWidth; }
    virtual void setRowWidth(int width) { m_rowWidth = width; }
    virtual int getRowHeight() { return m_rowHeight; }
    virtual void setRowHeight(int height) { m_rowHeight = height; }
    virtual sg::extension::SGTableView* getDifficultyTable() { return m_difficultyTable; }
    virtual void setDifficultyTable(sg::extension::SGTableView* table) { m_difficultyTable = table; }
    virtual int getListTopOffset() { return m_listTopOffset; }
    virtual void setListTopOffset(int offset) { m_listTopOffset = offset; }
    virtual int getSelectedLevel() { return m_selectedLevel; }
    virtual void setSelectedLevel(int level) { m_selectedLevel = level; }
    // The layout now shown in the scroll view, top to bottom.
    sg::SGNode* getPanelLayout() { return m_panelLayout; }

    // Rebuilds the panel and its Select button for a level 0..7.
    virtual void buildDifficultyPanel(int level);

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;

    // The wheel (keys 287 and 288) pages the list.
    void keyReleased(int keyCode) override;

private:
    virtual void customizeDifficulty(sg::SGObject* sender = nullptr);
    virtual void selectDifficulty(sg::SGObject* sender = nullptr);
    void increaseDeathMode(sg::SGObject* sender = nullptr);
    void decreaseDeathMode(sg::SGObject* sender = nullptr);
    void increaseDeathSave(sg::SGObject* sender = nullptr);
    void decreaseDeathSave(sg::SGObject* sender = nullptr);
    void increaseShipBoost(sg::SGObject* sender = nullptr);
    void decreaseShipBoost(sg::SGObject* sender = nullptr);
    void increaseCrewBoost(sg::SGObject* sender = nullptr);
    void decreaseCrewBoost(sg::SGObject* sender = nullptr);
    void increaseEnemyLevels(sg::SGObject* sender = nullptr);
    void decreaseEnemyLevels(sg::SGObject* sender = nullptr);
    void increaseRisks(sg::SGObject* sender = nullptr);
    void decreaseRisks(sg::SGObject* sender = nullptr);
    void increaseXpBoost(sg::SGObject* sender = nullptr);
    void decreaseXpBoost(sg::SGObject* sender = nullptr);
    void increaseProfitBoost(sg::SGObject* sender = nullptr);
    void decreaseProfitBoost(sg::SGObject* sender = nullptr);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    void reloadKeepingPlace();
    void stepSetting(KVDifficultySetting setting, bool increase);
    void clearPanel();
    void addPresetSummary(sg::SGNode* layout, int level);
    void addCustomEditor(sg::SGNode* layout);

    KVNewGameProfileDelegate* m_profileDelegate = nullptr;
    int m_rowWidth = 293;
    int m_rowHeight = 80;
    sg::extension::SGTableView* m_difficultyTable = nullptr;
    int m_listTopOffset = 0;
    int m_selectedLevel = -1;
    sg::SGNode* m_panelContent = nullptr;
    sg::SGNode* m_panelLayout = nullptr;
};
