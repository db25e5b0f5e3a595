#pragma once

#include <string>
#include <vector>

#include "services/KVActivities.h"
#include "newgame/KVNewGamePicker.h"

class CCGMapDb;
class KVNewGameProfileDelegate;
namespace sg {
class SGArray;
class SGMenu;
}  // namespace sg

// A row of the faction list: background, highlight, banner, name and motto.
class KVNewGameFactionListCell : public sg::extension::SGTableViewCell {
public:
    static constexpr int kHighlightTag = 9987;
    static constexpr int kBannerTag = 124;
    static constexpr int kNameTag = 202;
    static constexpr int kMottoTag = 203;
    static KVNewGameFactionListCell* create();
};

// What a faction's zones gain, as the faction picker shows it: icon, text
// and whether the text is blue.
struct KVFactionBonusItem {
    const char* icon;
    const char* text;
    bool blue;
};
std::vector<KVFactionBonusItem> factionZoneBonusItems(int factionId);
// The faction's special rules, in order; none for an unknown faction.
std::vector<const char*> factionSpecialRules(int factionId);

// The starting-faction picker of the captain profile screen: the factions of
// the chosen galaxy map on the left, the selected one's description, holdings,
// zone bonuses, special rules and recruit affinities on the right. A choice
// goes to the profile screen, which then closes the picker.
class KVNewGameFactionList : public KVNewGamePicker,
                             public KVDataActivity,
                             public KVBaseGameActivity {
public:
    static constexpr int kSelectMenuTag = 1001;
    static constexpr int kBottomBarTag = 1002;
    // Nodes of the detail panel, found again by tag.
    static constexpr int kHoldingsTag = 1010;
    static constexpr int kBonusRowTag = 1011;
    static constexpr int kRuleTag = 1012;
    static constexpr int kAffinityTag = 1013;
    static constexpr int kPageStep = -1;  // the table's page: 190 points

    // The factions 1 to 9 of a galaxy map, each with its active quadrants,
    // planets and zones counted, as the picker wants them.
    static sg::SGArray* readStartingFactions(CCGMapDb& map);

    static KVNewGameFactionList* create(sg::SGArray* factions);
    ~KVNewGameFactionList() override;
    virtual bool init(sg::SGArray* factions);

    virtual int getCellWidth() { return m_cellWidth; }
    virtual void setCellWidth(int width) { m_cellWidth = width; }
    virtual int getCellHeight() { return m_cellHeight; }
    virtual void setCellHeight(int height) { m_cellHeight = height; }
    virtual sg::extension::SGTableView* getFactionTable() { return m_factionTable; }
    virtual void setFactionTable(sg::extension::SGTableView* table) { m_factionTable = table; }
    virtual int getListTopOffset() { return m_listTopOffset; }
    virtual void setListTopOffset(int offset) { m_listTopOffset = offset; }
    virtual KVNewGameProfileDelegate* getDelegate() { return m_delegate; }
    virtual void setDelegate(KVNewGameProfileDelegate* delegate) { m_delegate = delegate; }
    virtual sg::SGArray* getFactions() { return m_factions; }
    virtual void setFactions(sg::SGArray* factions);
    virtual int getFactionCount() { return m_factionCount; }
    virtual void setFactionCount(int count) { m_factionCount = count; }
    virtual int getSelectedIndex() { return m_selectedIndex; }
    virtual void setSelectedIndex(int index) { m_selectedIndex = index; }
    // The layout now shown in the scroll view; null before any detail.
    sg::SGNode* getPanelLayout() { return m_panelLayout; }

    // Builds the detail of the row at the index; an index that names no row
    // (the profile has no faction yet) leaves the panel empty.
    virtual void showFactionDetail(int index);

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;

    void keyReleased(int keyCode) override;

private:
    virtual void onSelectButton(sg::SGObject* sender = nullptr);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    void clearDetail();
    int factionIdAt(int index);

    int m_cellWidth = 293;
    int m_cellHeight = 80;
    sg::extension::SGTableView* m_factionTable = nullptr;
    int m_listTopOffset = 0;
    KVNewGameProfileDelegate* m_delegate = nullptr;
    sg::SGArray* m_factions = nullptr;
    int m_factionCount = 0;
    int m_selectedIndex = -1;
    sg::SGNode* m_panelContent = nullptr;
    sg::SGNode* m_panelLayout = nullptr;
};
