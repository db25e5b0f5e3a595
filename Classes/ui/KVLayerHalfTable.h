#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/KVMapGameActivity.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVLayer.h"

namespace sg {
class SGArray;
class SGDictionary;
class SGMenu;
class SGMenuItemSprite;
class SGSprite;
}  // namespace sg
class CCGDropdownWidget;
class CCGGameDb;
class KV2HoverLayer;
class KVMapOverlayDelegate;
class KVELinearLayer;
class KVScrollController;

// The text-input part of a screen whose typed text feeds a search.
class KVETextInputDelegate {
public:
    virtual ~KVETextInputDelegate() = default;
    virtual void setInputText(std::string text) = 0;
    virtual std::string getInputText() = 0;
    virtual void inputFinished() = 0;
    virtual std::string getInputString() { return inputString; }
    virtual void setInputString(std::string text) { inputString = std::move(text); }

private:
    std::string inputString;
};

// The cell of a half table's row; the lists fill it with their own children.
class KVLayerHalfTableCell : public sg::extension::SGTableViewCell {
public:
    static KVLayerHalfTableCell* create();
};

// The base of the filtered list screens laid over a host: a table of rows
// on the left, the detail of the selected row in a frame on the right, three
// drop-downs for row actions, filters and sorting, a close and a pin button
// and an optional search box. The filter, sort and pin choices live in the
// save's GameState rows, one stateType per list and choice, so a list opens
// the way it was left. The lists supply rows, cells, detail and map actions.
class KVLayerHalfTable : public KVLayer,
                         public sg::extension::SGTableViewDataSource,
                         public sg::extension::SGTableViewDelegate,
                         public KVMapGameActivity,
                         public KVETextInputDelegate {
public:
    static constexpr int kSearchLabelTag = 501;
    static constexpr int kSearchMenuTag = 502;
    static constexpr int kFilterBoxTag = 100;
    static constexpr int kTitleTag = 100;
    static constexpr int kSearchTextLimit = 25;
    static constexpr int kHostRegionMap = 1;
    static constexpr int kHostQuadrantMap = 2;
    static constexpr int kHostCrewSelection = 3;
    static constexpr int kHostOther = 4;
    static constexpr const char* kSearchPrompt = "enter search term";
    static constexpr const char* kChoiceNotStored =
        "This list's settings could not be saved. They hold until the list is closed.";

    KVLayerHalfTable();
    ~KVLayerHalfTable() override;

    virtual void initHalfTable(int hostKind, std::string title, std::string emptyText);
    virtual void setDropdownContents(sg::SGNode* actionContent, sg::SGNode* filterContent, sg::SGNode* sortContent);
    virtual void refreshTable(bool keepOffset, bool showDetail);
    // The part of a refresh that shows the rows built: the empty text or the
    // first row selected, the table reloaded, Take Action following the
    // selection. refreshTable adds emptying the detail area when no row is left.
    void showRefreshedRows(bool keepOffset, bool showDetail);
    virtual sg::SGNode* buildDetailPanel(int index) = 0;
    virtual void plotCourse(int index) = 0;
    virtual void showOnMap(int index) = 0;
    virtual void performRowAction(int index) {}
    virtual void performAltRowAction(int index) {}
    virtual void performAction(int code);
    // Shows a built detail node in the detail area's scroll view, the view
    // of viewSize standing at `at` in the panel, scrolled to its top.
    void showInDetailView(KVELinearLayer* node, sg::SGPoint at, sg::SGSize viewSize);
    // The course to the row's place, plotted before "Plot and Navigate Now"
    // sets off; false keeps the ship and the list where they are.
    virtual bool plotBeforeNavigating(int index)
    {
        plotCourse(index);
        return true;
    }

    virtual bool getHasSideNode() { return hasSideNode; }
    virtual void setHasSideNode(bool value) { hasSideNode = value; }
    virtual sg::SGNode* getSideNode() { return sideNode; }
    virtual void setSideNode(sg::SGNode* node) { sideNode = node; }
    virtual KV2HoverLayer* getRowHoverLayer() { return rowHoverLayer; }
    virtual void setRowHoverLayer(KV2HoverLayer* layer) { rowHoverLayer = layer; }
    virtual KV2HoverLayer* getHoverLayer() { return hoverLayer; }
    virtual void setHoverLayer(KV2HoverLayer* layer) { hoverLayer = layer; }
    virtual bool getRaiseDetailPriority() { return raiseDetailPriority; }
    virtual void setRaiseDetailPriority(bool value) { raiseDetailPriority = value; }
    virtual sg::SGLayer* getPanelLayer() { return panelLayer; }
    virtual void setPanelLayer(sg::SGLayer* layer) { panelLayer = layer; }
    virtual sg::extension::SGScale9Sprite* getDetailFrame() { return detailFrame; }
    virtual void setDetailFrame(sg::extension::SGScale9Sprite* frame) { detailFrame = frame; }
    virtual sg::extension::SGTableView* getTableView() { return tableView; }
    virtual void setTableView(sg::extension::SGTableView* view) { tableView = view; }
    virtual int getTableTopOffset() { return tableTopOffset; }
    virtual void setTableTopOffset(int value) { tableTopOffset = value; }
    virtual int getListWidth() { return listWidth; }
    virtual void setListWidth(int value) { listWidth = value; }
    virtual int getRowHeight() { return rowHeight; }
    virtual void setRowHeight(int value) { rowHeight = value; }
    virtual sg::SGArray* getRows() { return rows; }
    virtual void setRows(sg::SGArray* list);
    virtual int getRowCount() { return rowCount; }
    virtual void setRowCount(int value) { rowCount = value; }
    virtual int getSelectedIndex() { return selectedIndex; }
    virtual void setSelectedIndex(int value) { selectedIndex = value; }

    virtual void addFilterOption(sg::SGMenuItemSprite* item, int filterId);

    virtual bool getSpareFlag() { return spareFlag; }
    virtual void setSpareFlag(bool value) { spareFlag = value; }
    virtual sg::SGArray* getFilterItems() { return filterItems; }
    virtual void setFilterItems(sg::SGArray* list);
    virtual sg::SGDictionary* getActiveFilters() { return activeFilters; }
    virtual void setActiveFilters(sg::SGDictionary* filters);
    virtual int getHostKind() { return hostKind; }
    virtual void setHostKind(int value) { hostKind = value; }
    virtual bool getPinned() { return pinned; }
    virtual void setPinned(bool value) { pinned = value; }
    virtual int getPinStateKey() { return pinStateKey; }
    virtual void setPinStateKey(int value) { pinStateKey = value; }
    virtual int getSortStateKey() { return sortStateKey; }
    virtual void setSortStateKey(int value) { sortStateKey = value; }
    virtual int getFilterStateKey1() { return filterStateKey1; }
    virtual void setFilterStateKey1(int value) { filterStateKey1 = value; }
    virtual int getFilterStateKey2() { return filterStateKey2; }
    virtual void setFilterStateKey2(int value) { filterStateKey2 = value; }
    virtual int getFilterStateKey3() { return filterStateKey3; }
    virtual void setFilterStateKey3(int value) { filterStateKey3 = value; }
    virtual int getDefaultFilter() { return defaultFilter; }
    virtual void setDefaultFilter(int value) { defaultFilter = value; }

    virtual KVScrollController* getScrollController() { return scrollController; }
    virtual void setScrollController(KVScrollController* controller);
    virtual sg::SGMenuItemSprite* getCloseButton() { return closeButton; }
    virtual void setCloseButton(sg::SGMenuItemSprite* button) { closeButton = button; }
    virtual sg::SGMenuItemSprite* getPinButton() { return pinButton; }
    virtual void setPinButton(sg::SGMenuItemSprite* button) { pinButton = button; }
    virtual sg::SGLabelBMFont* getTitleLabel() { return titleLabel; }
    virtual void setTitleLabel(sg::SGLabelBMFont* label) { titleLabel = label; }
    virtual sg::SGSprite* getBackgroundTiles() { return backgroundTiles; }
    virtual void setBackgroundTiles(sg::SGSprite* sprite) { backgroundTiles = sprite; }
    virtual CCGDropdownWidget* getActionDropdown() { return actionDropdown; }
    virtual void setActionDropdown(CCGDropdownWidget* dropdown) { actionDropdown = dropdown; }
    virtual CCGDropdownWidget* getFilterDropdown() { return filterDropdown; }
    virtual void setFilterDropdown(CCGDropdownWidget* dropdown) { filterDropdown = dropdown; }
    virtual CCGDropdownWidget* getSortDropdown() { return sortDropdown; }
    virtual void setSortDropdown(CCGDropdownWidget* dropdown) { sortDropdown = dropdown; }

    virtual int getFilterCode() { return filterCode; }
    virtual void setFilterCode(int value) { filterCode = value; }
    virtual int getSortOrder() { return sortOrder; }
    virtual void setSortOrder(int value) { sortOrder = value; }
    virtual sg::SGMenuItemSprite* getFilterButton() { return filterButton; }
    virtual void setFilterButton(sg::SGMenuItemSprite* button) { filterButton = button; }
    virtual sg::SGMenuItemSprite* getSortButton() { return sortButton; }
    virtual void setSortButton(sg::SGMenuItemSprite* button) { sortButton = button; }
    virtual sg::SGMenuItemSprite* getActionButton() { return actionButton; }
    virtual void setActionButton(sg::SGMenuItemSprite* button) { actionButton = button; }
    virtual sg::SGLabelBMFont* getEmptyLabel() { return emptyLabel; }
    virtual void setEmptyLabel(sg::SGLabelBMFont* label) { emptyLabel = label; }
    virtual std::string getEmptyText() { return emptyText; }
    virtual void setEmptyText(std::string text) { emptyText = std::move(text); }
    virtual sg::SGPoint getListOrigin() { return listOrigin; }
    virtual void setListOrigin(sg::SGPoint p) { listOrigin = p; }
    virtual sg::SGPoint getListFrameSize() { return listFrameSize; }
    virtual void setListFrameSize(sg::SGPoint p) { listFrameSize = p; }
    virtual sg::SGPoint getDetailFrameSize() { return detailFrameSize; }
    virtual void setDetailFrameSize(sg::SGPoint p) { detailFrameSize = p; }
    virtual sg::SGPoint getDetailViewSize() { return detailViewSize; }
    // The width a row's detail is laid out in: its blocks' frames end whole
    // inside the detail view.
    int detailLayoutWidth() const { return static_cast<int>(blockWidthIn(detailViewSize.x)); }
    virtual void setDetailViewSize(sg::SGPoint p) { detailViewSize = p; }
    virtual sg::SGPoint getDetailOrigin() { return detailOrigin; }
    virtual void setDetailOrigin(sg::SGPoint p) { detailOrigin = p; }
    virtual sg::SGPoint getPanelSize() { return panelSize; }
    virtual void setPanelSize(sg::SGPoint p) { panelSize = p; }
    virtual bool getDetailRequested() { return detailRequested; }
    virtual void setDetailRequested(bool value) { detailRequested = value; }
    virtual KVMapOverlayDelegate* getOverlayDelegate() { return delegate; }
    virtual void setOverlayDelegate(KVMapOverlayDelegate* host) { delegate = host; }
    virtual bool getInputLocked() { return inputLocked; }
    virtual void setInputLocked(bool value) { inputLocked = value; }
    virtual std::string getSearchText() { return searchText; }
    virtual void setSearchText(std::string text) { searchText = std::move(text); }

    // The screen flag of the base says here that a detail scroll view
    // exists; the base's content node is the detail container.
    bool getScreenFlag() override { return detailShown; }
    void setScreenFlag(bool flag) override { detailShown = flag; }

    // Laid over a host, the list stands over it: the host beneath takes no
    // touch and no key while it is open, and Escape or Back closes it alone.
    void onEnter() override;
    // Whether it stands over its host: not a crew selection, which stands
    // alone in its scene, nor a list of the galactic map, which goes on
    // taking touches and panning beneath its lists.
    virtual bool standsOverHost() { return hostKind != kHostQuadrantMap && hostKind != kHostCrewSelection; }
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void textEntryChanged() override { rebuildSearchButton(); }
    void keyBackClicked() override;
    // The keyboard's key handler: typing, the wheel and the page keys.
    void keyReleased(int key) override;

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void tableCellHoverBegan(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                             const sg::SGPoint& point) override;
    void tableCellHoverEnded(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

    void setInputText(std::string text) override;
    std::string getInputText() override { return searchText; }
    void inputFinished() override { inputLocked = false; }

    void selectCell(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell);
    void reloadRows();
    // Puts a kept scroll offset back, held within the rows the table now has.
    void keepOffsetWithinRows(sg::SGPoint kept);
    void performActionLater(sg::SGNode* node, void* data);
    void forwardTouch(sg::SGPoint point);
    void close();

    void buildSearchBox();
    void confirmSearchEntry();
    void rebuildSearchButton();

    // Horspool's substring search over bytes; texts compare as they are, so
    // both sides come lower-cased.
    static void buildSkipTable(const unsigned char* pattern, std::size_t patternLength, uint32_t skip[256]);
    static std::size_t findText(const unsigned char* text, std::size_t textLength, const uint32_t skip[256],
                                const unsigned char* pattern, std::size_t patternLength);
    // A lower-cased search prepared once for a whole refresh: its skip table
    // is built here, not again for every entry it is tried on. An empty
    // search is found in every text.
    class TextSearch {
    public:
        explicit TextSearch(std::string search);
        // Whether the lower-cased text holds the search.
        bool foundIn(const std::string& text) const;
        // How many skip tables were built so far, of every search.
        static unsigned long tablesBuilt();

    private:
        std::string m_search;
        uint32_t m_skip[256];
    };

    // The save the stored choices live in: the region map's.
    CCGGameDb* gameDb();

    // The tag of the travel bar's menu.
    static constexpr int kTravelMenuTag = 9972;
    // The detail panel's bar of "Plot Course" (action 1) and "Plot and
    // Navigate Now" (action 4) to the place of the row, named by the words
    // after "to this" in their hovers ("system", "Rumor's location"). The
    // buttons' hovers are the hover layer's, of tag 0, so the next panel's
    // build drops them.
    sg::SGNode* createTravelBar(float width, float height, const std::string& place);
    // The "Take Action" menu: "Plot Course" (1) and, where asked for,
    // "Navigate Now" (4).
    sg::SGNode* createActionMenu(bool withNavigate);
    // The filter menu of "Clear Filters" (1) and "Local Quadrant" (2).
    sg::SGNode* createLocalFilterMenu();
    // A row of sort choices: their ids and button frames, left to right.
    using SortChoices = std::vector<std::pair<int, const char*>>;
    // The sort choices, each row a menu at its height within a node of the
    // given size.
    sg::SGNode* createSortPanel(sg::SGSize size, const std::vector<std::pair<SortChoices, float>>& rows);

protected:
    // The table's own answers of the option buttons, for a table that builds
    // its filter, sort or action choices itself.
    enum class TableAction { FilterOption, SortOption, ActionOption };
    using KVLayer::kitAction;
    static sg::SEL_MenuHandler kitAction(TableAction action);
    // After the pin button's toggle: a table whose detail area follows the
    // pin builds or drops what it shows there.
    virtual void pinToggled() {}

private:
    void togglePin(sg::SGObject* sender);
    virtual void onActionButton(sg::SGObject* sender);
    virtual void onFilterButton(sg::SGObject* sender);
    virtual void onSortButton(sg::SGObject* sender);
    virtual void onFilterOption(sg::SGObject* sender);
    virtual void onSortOption(sg::SGObject* sender);
    virtual void onActionOption(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override
    {
        selectCell(table, cell);
    }
    void onCloseButton(sg::SGObject* sender);
    void onSearchButton(sg::SGObject* sender);
    void onClearSearch(sg::SGObject* sender);

    // The empty list's sentence at the list's middle, or under the foot of
    // the drop-downs (in the panel's points) where they reach down to it.
    void keepEmptyLineUnder(float foot);

protected:
    bool hasSideNode = false;
    sg::SGNode* sideNode = nullptr;
    KV2HoverLayer* rowHoverLayer = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    bool raiseDetailPriority = false;
    sg::SGLayer* panelLayer = nullptr;
    sg::extension::SGScale9Sprite* detailFrame = nullptr;
    sg::extension::SGTableView* tableView = nullptr;
    int tableTopOffset = 0;
    int listWidth = 0;
    int rowHeight = 0;
    sg::SGArray* rows = nullptr;
    int rowCount = 0;
    int selectedIndex = -1;
    bool spareFlag = false;
    sg::SGArray* filterItems = nullptr;
    sg::SGDictionary* activeFilters = nullptr;
    int hostKind = 1;
    bool pinned = false;
    int pinStateKey = 0;
    int sortStateKey = 0;
    int filterStateKey1 = 0;
    int filterStateKey2 = 0;
    int filterStateKey3 = 0;
    int defaultFilter = 0;
    KVScrollController* scrollController = nullptr;
    sg::SGMenuItemSprite* closeButton = nullptr;
    sg::SGMenuItemSprite* pinButton = nullptr;
    sg::SGLabelBMFont* titleLabel = nullptr;
    sg::SGSprite* backgroundTiles = nullptr;
    CCGDropdownWidget* actionDropdown = nullptr;
    CCGDropdownWidget* filterDropdown = nullptr;
    CCGDropdownWidget* sortDropdown = nullptr;
    int filterCode = 1;
    int sortOrder = 1;
    sg::SGMenuItemSprite* filterButton = nullptr;
    sg::SGMenuItemSprite* sortButton = nullptr;
    sg::SGMenuItemSprite* actionButton = nullptr;
    sg::SGLabelBMFont* emptyLabel = nullptr;
    std::string emptyText = "There are no records in this scope.";
    sg::SGPoint listOrigin;
    sg::SGPoint listFrameSize;
    sg::SGPoint detailFrameSize;
    sg::SGPoint detailViewSize;
    sg::SGPoint detailOrigin;
    sg::SGPoint panelSize;
    bool detailShown = false;
    bool detailRequested = false;
    KVMapOverlayDelegate* delegate = nullptr;
    bool inputLocked = false;
    std::string searchText;

private:
    void readStoredChoices();
    int readStoredPin();
    void addActiveFilter(int id);
    bool hasActiveFilter(int id) const;
    void storeFilters();
    // Writes a choice under a savepoint of its own; a failure is logged and
    // told, and the list goes on with the choice unsaved.
    bool storeChoice(const char* name, const std::function<void(CCGGameDb*)>& write);
    void showFilterBoxes();
    sg::SGMenu* makeSearchButton(bool framed);
    void hideDropdowns();
    sg::SGNode* pinMenu = nullptr;
    sg::SGNode* closeMenu = nullptr;
};
