#pragma once

#include <string>
#include <vector>

#include "host/KVMapGameActivity.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVLayer.h"

namespace sg {
class SGArray;
class SGMenu;
class SGMenuItemSprite;
}  // namespace sg
class CppSQLite3DB;
class KV2HoverLayer;
class KVELinearLayer;
class KVETalentModel;

// The cell of a command row.
class KVLayerCommandListCell : public sg::extension::SGTableViewCell {
public:
    static KVLayerCommandListCell* create();
};

// The base of the decision screens: a framed panel with a title, a row of
// tabs and, on the orders tab, a table of command and talent rows under the
// prompt "What are your orders, Captain?". Other tabs show pages the screen
// builds, in a plain node or a scroll view over the table area. Back on the
// orders tab leaves the screen through a fade.
class KVLayerCommandList : public KVLayer,
                           public sg::extension::SGTableViewDataSource,
                           public sg::extension::SGTableViewDelegate,
                           public KVMapGameActivity {
public:
    static constexpr int kOrdersTab = 1;
    static constexpr int kTabOverlayTag = 100;
    static constexpr int kTitleTag = 100;
    static constexpr int kIconTag = 124;
    static constexpr int kMarkerTag = 125;
    static constexpr int kTitleOnTag = 201;
    static constexpr int kTextOnTag = 202;
    static constexpr int kNoteTag = 303;
    static constexpr int kTitleOffTag = 301;
    static constexpr int kTextOffTag = 302;
    static constexpr int kCountTag = 401;
    static constexpr int kRowSelectionTag = 9987;
    static constexpr int kRowHeight = 110;
    static constexpr const char* kPrompt = "What are your orders, Captain?";

    KVLayerCommandList();
    ~KVLayerCommandList() override;

    virtual void initCommandList(std::string title);
    virtual KV2HoverLayer* getHoverLayer() { return hoverLayer; }
    virtual void setHoverLayer(KV2HoverLayer* layer) { hoverLayer = layer; }
    virtual void showTab(int tabId) = 0;
    virtual void buildOptionList() = 0;
    // The save the list's commands and talents write: each one touched runs
    // as one step of it. None for a list that writes its steps itself.
    virtual CppSQLite3DB* commandSave() { return nullptr; }

    virtual sg::extension::SGTableView* getTableView() { return tableView; }
    virtual void setTableView(sg::extension::SGTableView* view) { tableView = view; }
    virtual int getTableTopOffset() { return tableTopOffset; }
    virtual void setTableTopOffset(int value) { tableTopOffset = value; }
    virtual int getRowWidth() { return rowWidth; }
    virtual void setRowWidth(int value) { rowWidth = value; }
    virtual int getRowHeight() { return rowHeight; }
    virtual void setRowHeight(int value) { rowHeight = value; }
    virtual sg::SGArray* getRows() { return rows; }
    virtual void setRows(sg::SGArray* list);
    virtual sg::SGArray* getTalents() { return talents; }
    virtual void setTalents(sg::SGArray* list);
    virtual int getRowCount() { return rowCount; }
    virtual void setRowCount(int value) { rowCount = value; }
    virtual int getSelectedRow() { return selectedRow; }
    virtual void setSelectedRow(int value) { selectedRow = value; }
    virtual bool getSpareFlag1() { return spareFlag1; }
    virtual void setSpareFlag1(bool value) { spareFlag1 = value; }
    virtual sg::SGLayer* getScrollContent() { return scrollContent; }
    virtual void setScrollContent(sg::SGLayer* layer) { scrollContent = layer; }
    bool getHasScrollView() override { return hasScrollView; }
    void setHasScrollView(bool has) override { hasScrollView = has; }
    virtual sg::SGLayer* getPanelLayer() { return panelLayer; }
    virtual void setPanelLayer(sg::SGLayer* layer) { panelLayer = layer; }
    virtual int getCurrentTab() { return currentTab; }
    virtual void setCurrentTab(int value) { currentTab = value; }
    virtual sg::SGMenu* getTabMenu() { return tabMenu; }
    virtual void setTabMenu(sg::SGMenu* menu) { tabMenu = menu; }
    virtual sg::SGArray* getTabItems() { return tabItems; }
    virtual void setTabItems(sg::SGArray* list);
    virtual sg::SGMenuItemSprite* getOrdersTabButton() { return ordersTabButton; }
    virtual void setOrdersTabButton(sg::SGMenuItemSprite* button) { ordersTabButton = button; }

    virtual void switchTab(sg::SGObject* sender);
    virtual void showPageInScrollView(KVELinearLayer* page);
    // The lines of the report tab shown last (the tests read them).
    const std::vector<std::string>& getReportLines() const { return reportLines; }

    virtual sg::SGPoint getTableSize() { return tableSize; }
    virtual void setTableSize(sg::SGPoint p) { tableSize = p; }
    virtual sg::SGPoint getPanelSize() { return panelSize; }
    virtual void setPanelSize(sg::SGPoint p) { panelSize = p; }
    virtual sg::SGPoint getTableOrigin() { return tableOrigin; }
    virtual void setTableOrigin(sg::SGPoint p) { tableOrigin = p; }
    virtual sg::SGNode* getOrdersPage() { return ordersPage; }
    virtual void setOrdersPage(sg::SGNode* node) { ordersPage = node; }
    virtual sg::SGNode* getTabPage() { return tabPage; }
    virtual void setTabPage(sg::SGNode* node) { tabPage = node; }
    virtual bool getSpareFlag2() { return spareFlag2; }
    virtual void setSpareFlag2(bool value) { spareFlag2 = value; }
    virtual bool getSpareFlag3() { return spareFlag3; }
    virtual void setSpareFlag3(bool value) { spareFlag3 = value; }

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;
    // The keyboard's key handler: the wheel and the page keys.
    void keyReleased(int key) override;

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

    // Talents by resultType ascending, then talentType descending; the row
    // id settles the rest so that the order is total.
    static bool compareTalents(KVETalentModel* a, KVETalentModel* b);
    // The icon frame of a row: a ".png" name as it stands, else a base name.
    static std::string iconFrameName(const std::string& icon);

protected:
    // Reloads the table with the rows as they now stand and takes the top it
    // opens at as the limit of the wheel and page keys.
    void reloadCommandRows();

    // ---- A report tab: a page of lines over the tab page's background ----
    // Clears the tab page and lays its background; the new page to fill.
    KVELinearLayer* startReport();
    void addReportHeader(KVELinearLayer* page, const std::string& text);
    // A line in the font (the report's body font when null).
    void addReportLine(KVELinearLayer* page, const std::string& text, const char* font = nullptr);
    void finishReport(KVELinearLayer* page);

    std::vector<std::string> reportLines;
    KV2HoverLayer* hoverLayer = nullptr;
    sg::extension::SGTableView* tableView = nullptr;
    int tableTopOffset = 0;
    int rowWidth = 0;
    int rowHeight = kRowHeight;
    sg::SGArray* rows = nullptr;
    sg::SGArray* talents = nullptr;
    int rowCount = 0;
    int selectedRow = -1;
    bool spareFlag1 = false;
    sg::SGLayer* scrollContent = nullptr;
    sg::SGLayer* panelLayer = nullptr;
    int currentTab = kOrdersTab;
    sg::SGMenu* tabMenu = nullptr;
    sg::SGArray* tabItems = nullptr;
    sg::SGMenuItemSprite* ordersTabButton = nullptr;
    sg::SGPoint tableSize;
    sg::SGPoint panelSize;
    sg::SGPoint tableOrigin;
    sg::SGNode* ordersPage = nullptr;
    sg::SGNode* tabPage = nullptr;
    bool spareFlag2 = false;
    bool spareFlag3 = false;

private:
    // A row touched: its command runs, or the talent its row offers.
    virtual void runCommand(int rowIndex) = 0;
    virtual void useTalent(int rowIndex, KVETalentModel* talent) = 0;
    void onTabButton(sg::SGObject* sender) { switchTab(sender); }
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    void fillCell(sg::extension::SGTableViewCell* cell, unsigned int index, bool fresh);
    void showTabOverlay(int tab, bool shown);
};
