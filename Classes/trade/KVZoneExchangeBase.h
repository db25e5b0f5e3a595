#pragma once

#include <functional>
#include <string>

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGLabelBMFont;
class SGMenuItemSprite;
namespace extension {
class SGControlSlider;
}
}  // namespace sg
class CCGDropdownWidget;
class KVELinearLayer;
class KVMapShipSprite;
class KVRegionMap;
class KVZoneDelegate;

// What the buy and the sell screen of an exchange share: the frame with its
// title and tabs, the table of goods with its headers, filter and sort
// buttons, the detail area on the right, the trade law and permit in force,
// closing, the wheel, and the running of a trade as one unit of the save.
// The exchange keeps no copy of the zone: it asks the zone's delegate each
// time.
class KVZoneExchangeBase : public KVLayer,
                           public sg::extension::SGTableViewDataSource,
                           public sg::extension::SGTableViewDelegate,
                           public KVMapGameActivity {
public:
    static constexpr int kTitleTag = 14300;
    static constexpr int kSliderTag = 1000;
    static constexpr int kLabelTag = 100;
    static constexpr int kFilterDotTag = 1;
    static constexpr int kRowHeight = 60;
    static constexpr int kHubZOrder = 22;
    // The kinds the hub opens the exchange as, and remakes it as.
    static constexpr int kHubBuyKind = 9;
    static constexpr int kHubSellKind = 10;
    static constexpr int kContactZOrder = 102;
    static constexpr int kContactCloseEvent = 12;
    static constexpr int kClickSound = 1;
    static constexpr int kRefusalSound = 24;
    static constexpr int kPurchaseSound = 11;
    static constexpr int kSaleSound = 12;
    static constexpr int kRowSound = 20;
    static constexpr int kTableSound = 78;
    // The backgrounds of the detail panel's notes.
    static constexpr int kMarketNoteStyle = 1;
    static constexpr int kDescriptionStyle = 2;
    static constexpr int kPlainNoteStyle = 3;
    static constexpr int kConflictNoteStyle = 10;

    // The contact screen's side of a black market: told the event code and
    // value when the exchange closes.
    using ContactEvent = std::function<void(int code, int value)>;

    ~KVZoneExchangeBase() override;

    virtual bool initExchange(KVZoneDelegate* delegate, KVRegionMap* map, int tier, bool sellScreen);

    // ---- Fields ----
    KVZoneDelegate* getZoneDelegate() const { return zoneDelegate; }
    sg::SGNode* getContactScreen() const { return contactScreen; }
    void setContactScreen(sg::SGNode* screen, ContactEvent event);
    int getBlackMarketTier() const { return blackMarketTier; }
    int getPermitRank() const { return permitRank; }
    int getAllianceFactionId() const { return allianceFactionId; }
    int getFilterMode() const { return filterMode; }
    virtual void setFilterMode(int mode) { filterMode = mode; }
    int getSortMode() const { return sortMode; }
    int getSelectedRow() const { return selectedRow; }
    int getRowCount() const { return rowCount; }
    sg::SGArray* getRows() const { return rows; }
    int getQuantity() const { return quantity; }
    void setQuantity(int value) { quantity = value; }
    bool isDetailBuilt() const { return detailBuilt; }
    sg::SGLabelBMFont* getUnitsLabel() const { return unitsLabel; }
    sg::SGLabelBMFont* getPriceLabel() const { return priceLabel; }
    sg::SGLabelBMFont* getEmptyLabel() const { return emptyLabel; }
    sg::extension::SGTableView* getTableView() const { return tableView; }
    sg::SGMenuItemSprite* getBuyTab() const { return buyTab; }
    sg::SGMenuItemSprite* getDemandTab() const { return demandTab; }
    sg::SGMenuItemSprite* getSellTab() const { return sellTab; }
    CCGDropdownWidget* getFilterDropdown() const { return filterDropdown; }
    sg::SGMenuItemSprite* getSortNameButton() const { return sortNameButton; }
    sg::SGMenuItemSprite* getSortGradeButton() const { return sortGradeButton; }
    sg::SGPoint getFrameSize() const { return frameSize; }
    // The frame's pieces, from the foot of the table to the top of the header.
    sg::SGLayer* getFrameLayer() const { return frameLayer; }
    sg::SGPoint getTableSize() const { return tableSize; }
    sg::SGPoint getDetailSize() const { return detailSize; }
    sg::SGNode* getDetailContent() const { return detailContent; }
    sg::extension::SGControlSlider* getSlider() const { return slider; }
    // The last notice shown, for the record whatever shows it.
    const std::string& lastNotice() const { return noticeText; }

    // 1 at a black market, else the zone's trade law.
    int tradeLawLevel();
    // The ship and its figure as the trade's rules reach them.
    int tradeShipId() { return shipId(); }
    KVMapShipSprite* tradeShipFigure() { return shipFigure(); }
    // Tells the contact screen of a black market an event; false without one.
    bool tellContactScreen(int code, int value)
    {
        if (!contactEvent) {
            return false;
        }
        contactEvent(code, value);
        return true;
    }

    // ---- Table plumbing ----
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

    virtual void buildTablePanel();
    virtual void sortBy(int column, bool toggle);
    // Rebuilds the rows from the save and reloads the table.
    virtual void refreshRows() = 0;

    virtual void close();
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;
    void showNotice(std::string text) override;

protected:
    KVZoneExchangeBase();

    // The highest sort mode the screen has and its price column flag.
    virtual int lastSortMode() const = 0;
    virtual const char* globalHeaderFrame() const = 0;
    virtual const char* emptyText() const = 0;
    virtual void fillDetail(int index) = 0;
    virtual void clearSelection() = 0;

    KVMapShipSprite* shipFigure();
    int shipId();
    int currentTurn();
    // Units the hold still takes, counted from the save's cargo rows; the
    // slider, the panel and the purchase all use this one count.
    int freeHold();
    int holdCapacity();
    // Empties the detail area and forgets its labels and quantity.
    void resetDetailArea();
    // A note of the detail panel: the text beside its icon (none when empty)
    // on the background of the style.
    void addNote(KVELinearLayer* stack, const std::string& text, const char* font, int style, const std::string& icon);
    // A line of a verdict: wrapped text in its font, or, with a caption, the
    // caption beside its value.
    void addVerdictLine(KVELinearLayer* stack, const std::string& caption, const std::string& text, const char* font);
    // The clear spacer that parts the quantity controls from the price holder.
    void addControlsSpacer(KVELinearLayer* stack);
    // Shows a built stack in the detail area (the scroll view is made once).
    void showInDetailArea(KVELinearLayer* stack);
    // Runs one trade's writes as a unit of the save and commits once the unit
    // is released; a failure is undone, logged and told, and answers false.
    bool runTrade(const char* name, const std::function<void()>& op);
    // The same unit without the commit, for a choice the screen keeps that
    // is no trade: it waits in the save's open transaction like any step.
    bool recordChoice(const char* name, const std::function<void()>& op);
    void commitSave();
    void refreshCreditTray();
    // The screen of the other kind (the hub's kind for it) in this one's
    // place, carrying the filter and sort over.
    void replaceWith(KVZoneExchangeBase* next, int hubKind);
    void reloadTableKeepingPlace();
    void setFilterDot();
    void sortButtonImages();

    sg::SGLabelBMFont* unitsLabel = nullptr;
    sg::SGLabelBMFont* priceLabel = nullptr;
    KVZoneDelegate* zoneDelegate = nullptr;
    sg::SGNode* contactScreen = nullptr;
    ContactEvent contactEvent;
    sg::SGLayer* frameLayer = nullptr;
    sg::SGPoint tablePosition;
    sg::SGPoint tableSize;
    sg::SGPoint detailSize;
    sg::SGPoint detailPosition;
    sg::SGPoint frameSize;
    sg::SGMenuItemSprite* buyTab = nullptr;
    sg::SGMenuItemSprite* demandTab = nullptr;
    sg::SGMenuItemSprite* sellTab = nullptr;
    sg::SGLabelBMFont* emptyLabel = nullptr;
    int priceColumnX = 0;
    int globalColumnX = 0;
    int legalColumnX = 0;
    int nameColumnWidth = 0;
    CCGDropdownWidget* filterDropdown = nullptr;
    int filterMode = 1;
    int allianceFactionId = -1;
    sg::SGMenuItemSprite* sortNameButton = nullptr;
    sg::SGMenuItemSprite* sortGradeButton = nullptr;
    sg::SGMenuItemSprite* sortPriceButton = nullptr;
    sg::SGMenuItemSprite* filterButton = nullptr;
    int sortMode = -1;
    int permitRank = 0;
    bool detailBuilt = false;
    int tableWidth = 0;
    int rowHeight = kRowHeight;
    sg::extension::SGTableView* tableView = nullptr;
    int tableTopOffset = 0;
    int quantity = 0;
    sg::SGArray* rows = nullptr;  // retained
    int rowCount = 0;
    int selectedRow = -1;
    int blackMarketTier = 0;
    sg::SGNode* detailContent = nullptr;
    sg::extension::SGControlSlider* slider = nullptr;
    bool sellScreen = false;
    std::string noticeText;

    void setRows(sg::SGArray* list);

private:
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    using sg::extension::SGTableViewDelegate::tableCellTouched;
    virtual void openFilterMenu(sg::SGObject* sender);
    virtual void chooseFilter(sg::SGObject* sender);
    virtual void onSortButton(sg::SGObject* sender);
    // A row touched: selected, or deselected when touched again.
    virtual void selectRow(int index);
    // ---- Tabs, closing and keys ----
    virtual void onMarketTab(sg::SGObject* sender) = 0;
    virtual void onSellTab(sg::SGObject* sender) = 0;
    void onCloseButton(sg::SGObject* sender);
    void onShipStatus(sg::SGObject* sender);

    void workOutPermitRank();
    void buildFrame();
    void addContactExtras();
};
