#pragma once

#include <string>

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "rules/KVZoneServiceRules.h"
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
class KVEGameShipModel;
class KVELinearLayer;
class KVEShipDeckCompartmentModel;
class KVETalentModel;
class KVMapShipSprite;
class KVRegionMap;
class KVZoneDelegate;

// A row of the repair bay's damage table; a reused row finds its parts by tag.
class KVZoneStarportRepairCell : public sg::extension::SGTableViewCell {
public:
    static KVZoneStarportRepairCell* create();
};

// The starport's repair bay over the landed zone's hub. Mode 2 lists the
// damaged hull, compartments and small craft of the active ship or of a
// ship dry-docked here, prices them and repairs the ticked rows, at once or
// (for a dry-docked ship) queued; mode 1 sells water-fuel by a slider and
// switches refuelling on landing. The hub's repair and refuel actions do
// the repairing and pumping; the bay charges, writes and commits them as
// one unit of the save.
class KVZoneStarportRepair : public KVLayer,
                             public sg::extension::SGTableViewDataSource,
                             public sg::extension::SGTableViewDelegate,
                             public KVMapGameActivity {
public:
    static constexpr int kFuelMode = 1;
    static constexpr int kRepairMode = 2;
    static constexpr int kTitleTag = 14300;
    static constexpr int kCheckedTag = 124;
    static constexpr int kUncheckedTag = 125;
    static constexpr int kNameTag = 201;
    static constexpr int kDetailTag = 202;
    static constexpr int kTypeTag = 203;
    static constexpr int kCostTag = 204;
    static constexpr int kDurationTag = 10000;
    static constexpr int kSliderTag = 1000;
    static constexpr int kReserveTag = 3003;
    static constexpr int kRowHeight = 66;
    // Modal boxes: 1 asks about auto-refuel, 3 about dry-dock timing.
    static constexpr int kAutoRefuelBox = 1;
    static constexpr int kTimingBox = 3;
    static constexpr int kAutoRefuelState = 34;
    static constexpr int kRepairTalentAction = 43;
    static constexpr int kFuelTalentAction = 117;
    static constexpr int kRepairOffer = 31;
    static constexpr int kFuelOffer = 32;

    static KVZoneStarportRepair* create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);
    ~KVZoneStarportRepair() override;
    virtual bool init(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);

    // ---- Fields ----
    sg::SGLayer* getFrameLayer() { return frameLayer; }
    sg::SGLayer* getSecondLayer() { return secondLayer; }
    sg::SGLayer* getTableLayer() { return tableLayer; }
    int getMode() const { return mode; }
    void setMode(int value) { mode = value; }
    int getDiscount() const { return discount; }
    KVETalentModel* getTalentInUse() { return talentInUse; }
    void setTalentInUse(KVETalentModel* talent);
    sg::SGArray* getDockedShips() { return dockedShips; }
    void setDockedShips(sg::SGArray* ships);
    sg::SGArray* getDamageList() { return damageList; }
    void setDamageList(sg::SGArray* list);
    int getDamageCount() const { return damageCount; }
    KVEGameShipModel* getRepairTarget() { return repairTarget; }
    int getRepairDuration() const { return repairDuration; }
    int getFuelAmount() const { return fuelAmount; }
    int getFuelUnitPrice() const { return fuelUnitPrice; }
    sg::SGMenuItemSprite* getPayButton() { return payButton; }
    sg::SGMenuItemSprite* getAutoRefuelToggle() { return autoRefuelToggle; }
    sg::SGLabelBMFont* getTotalLabel() { return totalLabel; }
    sg::SGLabelBMFont* getDurationLabel() { return durationLabel; }
    sg::extension::SGTableView* getTableView() { return tableView; }
    sg::extension::SGControlSlider* getFuelSlider() { return fuelSlider; }
    // The side panel's content, for whoever reads what it says.
    sg::SGNode* getPanelContent() { return panelContent; }

    // ---- Building ----
    void buildDamageList();
    // Rebuilds the side panel for the mode: 2 repairs, 1 water-fuel.
    void showRepairModal();
    void updateTotals();
    // The figures of the ticked rows as the action will charge them.
    KVRepairQuote currentQuote();
    int fuelNeeded();
    // The price of the chosen water-fuel at the panel's discount.
    int fuelTotal();

    // Makes the dry-docked ship of that id (or the active ship) the target.
    void repairShip(int gameShipId);
    void performRepair(bool queued);
    void toggleRow(int index);
    void setFuelAmount(int amount);
    void showNotice(std::string text) override;
    const std::string& lastNotice() const { return noticeText; }

    // ---- Table ----
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;

    // The name a component type goes by in the table; "ERROR" for none.
    static const char* componentTypeName(int componentType);

private:
    // ---- Handlers ----
    void switchRepairTarget(sg::SGObject* sender);
    void askRepairTiming(sg::SGObject* sender = nullptr);
    void invertSelection(sg::SGObject* sender);
    void fuelAmountChanged(sg::SGObject* sender, unsigned int event);
    void toggleAutoRefuel(sg::SGObject* sender);
    void closeBay(sg::SGObject* sender = nullptr);
    void modalBoxClosed(int tag, int answer) override;
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    using sg::extension::SGTableViewDelegate::tableCellTouched;

    KVZoneStarportRepair() = default;
    void buildFrame();
    void buildTableHeader();
    void buildRepairPanel(KVELinearLayer* stack, float width);
    void buildFuelPanel(KVELinearLayer* stack, float width);
    sg::SGNode* buildPriceBox(float width);
    void showStack(KVELinearLayer* stack);
    void reloadKeepingOffset();
    KVMapShipSprite* shipFigure();
    KVEGameShipModel* activeShip();
    KVEGameShipModel* repairedShip();
    int currentTurn();
    int currentMoney();
    // The repair rows in the order they are charged.
    sg::SGArray* selectedRows();

    sg::SGLayer* frameLayer = nullptr;
    sg::SGLayer* secondLayer = nullptr;
    sg::SGLayer* tableLayer = nullptr;
    sg::SGPoint tablePosition;
    sg::SGSize tableSize;
    sg::SGPoint panelPosition;
    sg::SGSize panelSize;
    sg::SGMenuItemSprite* autoRefuelToggle = nullptr;
    int mode = kFuelMode;
    KVETalentModel* talentInUse = nullptr;  // retained
    int discount = 0;
    int allyPart = 0;
    int talentPart = 0;
    bool panelBuilt = false;
    sg::SGLabelBMFont* totalLabel = nullptr;
    sg::SGLabelBMFont* durationLabel = nullptr;
    sg::SGMenuItemSprite* payButton = nullptr;
    sg::SGArray* dockedShips = nullptr;  // retained
    KVEGameShipModel* repairTarget = nullptr;
    int fuelUnitPrice = 0;
    int repairDuration = 0;
    int fuelAmount = 0;
    sg::SGLabelBMFont* fuelAmountLabel = nullptr;
    sg::extension::SGControlSlider* fuelSlider = nullptr;
    int rowWidth = 0;
    int rowHeight = kRowHeight;
    sg::extension::SGTableView* tableView = nullptr;
    int tableScrollY = 0;
    KVZoneDelegate* zoneDelegate = nullptr;
    sg::SGArray* damageList = nullptr;  // retained
    int damageCount = 0;
    sg::SGNode* panelContent = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
    std::string noticeText;
};
