#pragma once

#include <string>

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVCargoTable.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
}  // namespace sg
class KVCombatDelegate;
class KVCombatResoVicDel;
class KVELinearLayer;
class KVEResourcesByResourceModel;
class KVEShipCargoModel;
class KVEShipComponentModel;
class KVRegionMap;

// A row of the loot table.
using KVCombatResolutionVictoryCargoCell = KVCargoTableCell;

// The beaten ship's hold and ours after a won ship fight, one at a time in a
// table that filters and sorts, with a detail panel for the selected row:
// loot enemy cargo into our hold, move ours into theirs, claim all the shown
// rows by value or dump a row. Every change is written at once and the
// victory screen below hears of the stolen units through its link.
class KVCombatResolutionVictoryCargo : public KVLayer,
                                       public sg::extension::SGTableViewDataSource,
                                       public sg::extension::SGTableViewDelegate,
                                       public KVMapGameActivity {
public:
    static constexpr int kOurHold = 0;
    static constexpr int kEnemyHold = 1;
    static constexpr int kTitleTag = 662212;
    static constexpr int kSliderTag = 1000;
    static constexpr float kCloseFade = 0.17f;

    static KVCombatResolutionVictoryCargo* create(KVCombatDelegate* delegate, KVRegionMap* host,
                                                  KVCombatResoVicDel* link);
    ~KVCombatResolutionVictoryCargo() override;
    virtual bool init(KVCombatDelegate* delegate, KVRegionMap* host, KVCombatResoVicDel* link);

    // Reads the shown hold again, filters, sorts and reloads the table.
    virtual void refreshTable();
    // Column 1 name, 3 value; pressing a column again turns its order over.
    virtual void applySort(int column);
    // The panel of the row, or with -1 the claim-all prompt (enemy hold).
    void showCargoDetail(int rowIndex);
    // The economy row of a resource as read with the list; null when none.
    KVEResourcesByResourceModel* resourceAt(int resourceId) const;

    // ---- Table ----
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;

    // ---- State ----
    int getShowEnemyHold() const { return showEnemyHold; }
    int getFilterKind() const { return filterKind; }
    int getSortKind() const { return sortKind; }
    int getSelectedRow() const { return selectedRow; }
    void setSelectedRow(int row) { selectedRow = row; }
    int getMoveUnits() const { return moveUnits; }
    void setMoveUnits(int units) { moveUnits = units; }
    int getDumpUnits() const { return dumpUnits; }
    void setDumpUnits(int units) { dumpUnits = units; }
    int getCargoRowCount() const { return cargoRowCount; }
    sg::SGArray* getCargoRows() const { return cargoRows; }
    sg::extension::SGTableView* getCargoTable() const { return cargoTable; }
    sg::SGMenuItemSprite* getOurHoldTab() const { return ourHoldTab; }
    sg::SGMenuItemSprite* getEnemyHoldTab() const { return enemyHoldTab; }
    sg::SGMenuItemSprite* getNameSortButton() const { return nameSortButton; }
    sg::SGMenuItemSprite* getValueSortButton() const { return valueSortButton; }
    sg::SGLabelBMFont* getEmptyLabel() const { return emptyLabel; }
    sg::SGLabelBMFont* getOurHoldLabel() const { return ourHoldLabel; }
    sg::SGLabelBMFont* getEnemyHoldLabel() const { return enemyHoldLabel; }
    // The last notice shown (for the tests and the officers).
    const std::string& lastNotice() const { return notice; }
    // The buttons of the filter box: 1 all, 2 permit, 3 illegal.
    sg::SGMenuItemSprite* filterChoice(int kind) const;

protected:
    void showNotice(std::string text) override;

private:
    virtual void onHoldTab(sg::SGObject* sender);
    virtual void openFilterBox(sg::SGObject* sender);
    virtual void onFilterChosen(sg::SGObject* sender);
    virtual void onSortButton(sg::SGObject* sender);
    // Loots (enemy hold) or moves (our hold) the chosen units of the row.
    virtual void transferCargo(sg::SGObject* sender);
    virtual void dumpCargo(sg::SGObject* sender);
    void onClaimAll(sg::SGObject* sender);
    void onMoveUnitsChanged(sg::SGObject* sender, unsigned int event);
    void onDumpUnitsChanged(sg::SGObject* sender, unsigned int event);
    void onShipStatusButton(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    using sg::extension::SGTableViewDelegate::tableCellTouched;
    // Back: sound 1, then the same pop as the back key.
    void onBackPressed(sg::SGObject* sender);

    void setCargoRows(sg::SGArray* list);
    void setResourceRows(sg::SGArray* list);
    void clearDetailPanel();
    void placeDetail(KVELinearLayer* layout);
    void afterAction(bool creditTray);
    void lootBookkeeping(KVEShipCargoModel* row, int units);
    void updateHoldCounters();
    KVEShipCargoModel* rowAt(int index) const;
    int ourShipId();
    int enemyShipId();
    int ourCapacity();
    int enemyCapacity();

    KVCombatDelegate* combatDelegate = nullptr;
    KVCombatResoVicDel* victoryLink = nullptr;
    sg::SGNode* detailContent = nullptr;
    sg::SGLabelBMFont* moveUnitsLabel = nullptr;
    sg::SGLabelBMFont* dumpUnitsLabel = nullptr;
    sg::SGLabelBMFont* moveValueLabel = nullptr;
    sg::SGLabelBMFont* dumpValueLabel = nullptr;
    int moveUnits = 0;
    int dumpUnits = 0;
    sg::SGMenuItemSprite* ourHoldTab = nullptr;
    sg::SGMenuItemSprite* enemyHoldTab = nullptr;
    sg::SGLabelBMFont* emptyLabel = nullptr;
    sg::SGLabelBMFont* ourHoldLabel = nullptr;
    sg::SGLabelBMFont* enemyHoldLabel = nullptr;
    sg::SGMenuItemSprite* filterButton = nullptr;
    sg::SGMenuItemSprite* filterChoices[3] = {nullptr, nullptr, nullptr};
    sg::SGPoint tablePosition;
    sg::SGSize tableSize;
    sg::SGSize detailSize;
    sg::SGPoint detailPosition;
    sg::SGSize windowSize;
    int priceColumnX = 0;
    int zoneColumnX = 0;
    int legalColumnX = 0;
    int nameColumnWidth = 0;
    CCGDropdownWidget* filterBox = nullptr;
    int filterKind = 1;
    sg::SGMenuItemSprite* nameSortButton = nullptr;
    sg::SGMenuItemSprite* valueSortButton = nullptr;
    int sortKind = -1;
    int rowWidth = 0;
    int rowHeight = 60;
    sg::extension::SGTableView* cargoTable = nullptr;
    int tableScrollY = 0;
    sg::SGArray* resourceRows = nullptr;
    sg::SGArray* cargoRows = nullptr;
    KVEShipComponentModel* enemySummary = nullptr;
    int cargoRowCount = 0;
    int selectedRow = -1;
    int showEnemyHold = kEnemyHold;
    std::string notice;
};
