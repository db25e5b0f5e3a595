#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGLabelBMFont;
class SGMenuItemSprite;
}  // namespace sg
class KV2HoverLayer;
class KVEGameCharacterModel;
class KVELinearLayer;
class KVEZoneCrewResultModel;
class KVMapShipSprite;
class KVRegionMap;
class KVScrollController;
class KVTurnProcessor;
class KVZoneDelegate;

// A crew row of the spice hall's tables; a reused row finds its parts by tag.
class KVZoneSpiceHallBaseCell : public sg::extension::SGTableViewCell {
public:
    static KVZoneSpiceHallBaseCell* create();
};

// What the spice hall's crew services share: the link back to the landed
// zone, the modal frame with its title, table panel, info panel and close
// button, the crew table with one check box a row, key scrolling, and the
// way a service ends (by telling the zone it closed). Each service adds its
// rows, its info panel, its cost line and its action.
class KVZoneSpiceHallBase : public KVLayer,
                            public sg::extension::SGTableViewDataSource,
                            public sg::extension::SGTableViewDelegate,
                            public KVMapGameActivity {
public:
    static constexpr int kTitleTag = 14300;
    static constexpr int kNameHeadTag = 1001;
    static constexpr int kCostHeadTag = 1002;
    static constexpr int kCostLabelTag = 100;
    static constexpr int kCheckedTag = 124;
    static constexpr int kUncheckedTag = 125;
    static constexpr int kJobIconTag = 126;
    static constexpr int kNameTag = 200;
    static constexpr int kValueTag = 201;
    static constexpr int kRankTag = 202;
    static constexpr int kAmountTag = 203;
    static constexpr int kNoteTag = 206;
    static constexpr int kRowHeight = 66;
    static constexpr int kHubZOrder = 22;
    static constexpr int kClickSound = 1;
    static constexpr int kActionSound = 11;
    static constexpr int kRowSound = 20;
    static constexpr int kRefusalSound = 24;
    // Which screen a service is: 1 the hub, 2 recruiting, 3 spice leave,
    // 4 the clinic, 5 wages.
    static constexpr int kHubKind = 1;
    static constexpr int kLeaveKind = 3;
    static constexpr int kClinicKind = 4;
    static constexpr int kWagesKind = 5;

    ~KVZoneSpiceHallBase() override;

    // ---- Fields ----
    virtual KVZoneDelegate* getZoneDelegate() { return zoneDelegate; }
    virtual void setZoneDelegate(KVZoneDelegate* value) { zoneDelegate = value; }
    virtual sg::SGLayer* getFrameLayer() { return frameLayer; }
    virtual sg::SGPoint getTablePosition() { return tablePosition; }
    virtual void setTablePosition(sg::SGPoint value) { tablePosition = value; }
    virtual sg::SGSize getTableSize() { return tableSize; }
    virtual sg::SGSize getInfoSize() { return infoSize; }
    virtual sg::SGPoint getInfoPosition() { return infoPosition; }
    virtual sg::SGSize getFrameSize() { return frameSize; }
    virtual int getCellWidth() { return cellWidth; }
    virtual int getCellHeight() { return cellHeight; }
    virtual sg::SGArray* getCrewList() { return crewList; }
    virtual void setCrewList(sg::SGArray* list);
    virtual int getRowCount() { return rowCount; }
    virtual sg::extension::SGTableView* getTableView() { return tableView; }
    virtual int getTableOffsetY() { return tableOffsetY; }
    virtual KV2HoverLayer* getHoverLayer() { return hoverLayer; }
    virtual KVScrollController* getScrollController() { return scrollController; }
    virtual void setScrollController(KVScrollController* controller);
    virtual int getNameColumnWidth() { return nameColumnWidth; }
    virtual int getColumnX(int column) { return column == 1 ? columnX1 : column == 2 ? columnX2 : columnX3; }
    virtual int getServiceKind() { return serviceKind; }
    virtual bool isInfoBuilt() { return infoBuilt; }
    virtual void setInfoBuilt(bool value) { infoBuilt = value; }
    virtual sg::SGLabelBMFont* getCostLabel() { return costLabel; }
    // The row's crew member; null outside the list.
    KVEGameCharacterModel* crewAt(int index);

    // The one way a service ends: the zone removes it.
    virtual void closeService();

    // ---- Table plumbing ----
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void tableCellHoverBegan(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                             const sg::SGPoint& location) override;
    void tableCellHoverEnded(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

    // ---- Keys ----
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;

    // The last notice shown, for the record whatever shows it.
    const std::string& lastNotice() const { return noticeText; }
    void showNotice(std::string text) override;

protected:
    KVZoneSpiceHallBase();

    // First step of a service's init: the zone, the game's handles from the
    // host map, the screen's size, the hover layer and the scroll controller.
    bool initServiceScreen(KVZoneDelegate* zone, KVRegionMap* host);
    // Second step: the frame and its geometry.
    void buildModalFrame(const std::string& title);
    // The table header with its heads and the column rules, the columns
    // measured by four column icons that are not drawn.
    void buildTableHeader(const char* nameHead, const char* costHead);
    // The table view over the rows, reloaded, and the keys' table target.
    void buildTableView();
    // Reloads the table keeping its place.
    void reloadKeepingOffset();
    // Puts a finished stack into the info panel's scroll view: made on the
    // first build, reset later. The price holder is the stack's last item,
    // scrolled with the text above it.
    void showInfoStack(KVELinearLayer* stack);
    // Empties the info panel for a rebuild and drops its hovers.
    void beginInfoPanel();
    // Resting the pointer on the info panel's frame hands it the keys.
    void scrollInfoUnder();
    // The price holder at the foot of the info panel: the cost label and
    // the pay button (no handler when none is given).
    sg::SGNode* buildPriceHolder(sg::SEL_MenuHandler action, sg::SGMenuItemSprite** button);
    // A crew row: made once, then its texts, marks and icon rewritten.
    sg::extension::SGTableViewCell* crewCell(sg::extension::SGTableView* table, KVEGameCharacterModel* member,
                                             const std::string& value, const std::string& amount,
                                             const std::string& note);
    std::string rankText(KVEGameCharacterModel* member);
    // Recounts the cost line; each service its own.
    virtual void updateCostLine() = 0;
    // Whether a row's mark may flip (the wages keep the captain's).
    virtual bool canToggle(KVEGameCharacterModel* member) { return true; }

    // The running game as the services reach it.
    KVMapShipSprite* shipFigure();
    // The ship's crew in the save's order.
    std::vector<KVEGameCharacterModel*> crewMembers();
    KVTurnProcessor* turnProcessor();
    int currentTurn();
    int currentMoney();
    // Runs an action's crew work and writes as one unit of the save; a
    // failure is undone, logged and told, and the crew and zone state are
    // read back so that the screen and hub show the save. Input is switched
    // off for the run and on again on every path.
    bool runHallAction(const char* name, const std::function<void()>& op);
    // Charges a finished action (money never below 0, turns counted on from
    // at least 35), writes the game data and the zone state; part of the unit.
    void chargeAndWrite(int cost, int turns, bool zoneState);
    // After a committed action: the host's crew counts and the hub's header
    // and service panel follow.
    void refreshAfterAction();
    static void setDispatchTouches(bool on);

    KVZoneDelegate* zoneDelegate = nullptr;
    sg::SGLayer* frameLayer = nullptr;
    sg::SGPoint tablePosition;
    sg::SGSize tableSize;
    sg::SGSize infoSize;
    sg::SGPoint infoPosition;
    sg::SGSize frameSize;
    int cellWidth = 0;
    int cellHeight = kRowHeight;
    sg::SGArray* crewList = nullptr;
    int rowCount = 0;
    int selectedIndex = -1;
    sg::extension::SGTableView* tableView = nullptr;
    int tableOffsetY = 0;
    KV2HoverLayer* hoverLayer = nullptr;
    KVScrollController* scrollController = nullptr;
    sg::SGNode* infoFrame = nullptr;  // a frame piece of this screen
    int columnX1 = 0;
    int columnX2 = 0;
    int columnX3 = 0;
    int nameColumnWidth = 0;
    // Where the three column rules stand, from the table's left edge: a
    // row's texts are written in faces that keep them between the rules.
    std::array<float, 3> ruleX{};
    int serviceKind = kHubKind;
    bool infoBuilt = false;
    sg::SGLabelBMFont* costLabel = nullptr;
    sg::SGNode* infoContent = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
    std::string noticeText;

    // The service's close button, its action the service's own.
    sg::SGMenuItemSprite* createCloseButton();

    // The table's other answer, for the services that answer a row themselves.
    using sg::extension::SGTableViewDelegate::tableCellTouched;

private:
    void onCloseButton(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    // The check marks: a touched row flips, the head button flips every row;
    // both recount the cost and reload the table where it stood.
    void toggleRow(int index);
    void toggleAllMarks(sg::SGObject* sender);
};
