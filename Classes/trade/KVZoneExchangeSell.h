#pragma once

#include <string>
#include <vector>

#include "extensions/SGTableViewCell.h"
#include "trade/KVZoneExchangeBase.h"

class KVEShipCargoModel;
class KVEResourcesByResourceModel;

// A row of the sell table.
class KVZoneExchangeSellCell : public sg::extension::SGTableViewCell {
public:
    static KVZoneExchangeSellCell* create();
};

// The exchange's sell screen: the hold's cargo at this exchange's prices. A
// selected row is explained and offered for sale; with none selected the
// Sell All panel sells every row that passes, highest value first, and
// reports each sale or refusal.
class KVZoneExchangeSell : public KVZoneExchangeBase {
public:
    static constexpr int kMinimumDemandState = 20003;
    static constexpr int kExchangeScore = 25;
    static constexpr int kBlackMarketScore = 29;
    static constexpr int kRareGoodsScore = 30;

    static KVZoneExchangeSell* create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int blackMarketTier);
    // The screen an opener shows: made, set up and listing the hold.
    static KVZoneExchangeSell* open(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int blackMarketTier);

    bool init(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int blackMarketTier);

    virtual void refreshTable();
    void refreshRows() override { refreshTable(); }

    // Credits for one unit of the row here; 0 for a row of an unknown good.
    virtual int unitSellPrice(KVEShipCargoModel* row);
    // Sells units of the row: its profit, or (from Sell All) the loss that
    // refused it. A failed write calls the sale off and answers 0.
    virtual int sellCargo(KVEShipCargoModel* row, int units, bool fromSellAll);
    virtual void showResourceDetail(int index);
    virtual void showSellAllPanel();
    // Rebuilds the list after a sale; with bookTurn the trade's turn passes
    // and the save is committed.
    virtual void refreshAfterSale(bool updatePanel, bool bookTurn = true);

    sg::SGArray* getResourceCatalogue() const { return resourceCatalogue; }
    // The report's lines of the last Sell All.
    const std::vector<std::string>& reportLines() const { return saleReport; }

    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;

    ~KVZoneExchangeSell() override;

protected:
    int lastSortMode() const override { return 4; }
    const char* globalHeaderFrame() const override { return "ui_exchange_header_ppu.png"; }
    const char* emptyText() const override { return "Captain, the cargo hold is empty again."; }
    void fillDetail(int index) override { showResourceDetail(index); }
    void clearSelection() override { showSellAllPanel(); }

private:
    void onMarketTab(sg::SGObject* sender) override;
    void onSellTab(sg::SGObject* sender) override {}
    void onQuantityChanged(sg::SGObject* sender, unsigned int event);
    virtual void onSellButton(sg::SGObject* sender);
    virtual void showSaleReport(sg::SGObject* sender);
    virtual void continueAfterReport(sg::SGObject* sender);

    KVEResourcesByResourceModel* catalogueRow(int resourceId);
    void rebuildRows(bool full);
    void setCatalogue(sg::SGArray* list);
    // The refusal line of a row; empty when it may be sold. Sell All also
    // tests the demand against its minimum.
    std::string saleRefusal(KVEShipCargoModel* row, bool demandTest);
    bool tradeWarBlocks(int maker);
    bool tradeBanBlocks(int first, int second);
    bool homeQuadrantBlocks(int resourceId);
    int captainFaction();

    sg::SGArray* resourceCatalogue = nullptr;  // retained
    std::vector<std::string> saleReport;
};
