#pragma once

#include "extensions/SGTableViewCell.h"
#include "trade/KVZoneExchangeBase.h"

class KVEResourcesByResourceModel;

// A row of the buy table.
class KVZoneExchangeBuyCell : public sg::extension::SGTableViewCell {
public:
    static KVZoneExchangeBuyCell* create();
};

// The exchange's buy screen: the Purchase Cargo tab lists what the zone
// supplies, the Market Demand tab what it wants; a selected good is
// explained on the right and, when it may be bought, offered with a quantity
// slider and the PURCHASE button.
class KVZoneExchangeBuy : public KVZoneExchangeBase {
public:
    // Null when the screen cannot be made.
    static KVZoneExchangeBuy* create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int blackMarketTier);
    // The screen an opener shows: made, set up and listing the tab's goods.
    static KVZoneExchangeBuy* open(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int blackMarketTier,
                                   int marketMode);

    bool init(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int blackMarketTier);

    int getMarketMode() const { return marketMode; }
    void setMarketMode(int mode) { marketMode = mode; }

    void buildTablePanel() override;
    // Rebuilds the list for the market mode (1 supplied, 0 demanded).
    virtual void refreshTable(int mode);
    void refreshRows() override { refreshTable(marketMode); }

    // How many units of the selected good the captain can pay for, at most
    // the limit.
    virtual int maxAffordableUnits(int limit);
    // The unit price the detail panel quotes: on the Purchase Cargo tab the
    // price of a purchase's first unit, on the Market Demand tab the zone's.
    int listedPrice(KVEResourcesByResourceModel* good);
    virtual void buyCargo(KVEResourcesByResourceModel* good, int units);
    void resetDetailPanel() { resetDetailArea(); }
    virtual void showResourceDetail(int index);

    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;

protected:
    int lastSortMode() const override { return 6; }
    const char* globalHeaderFrame() const override { return "ui_exchange_header_global.png"; }
    const char* emptyText() const override { return "There are no resources under this filter setting."; }
    void fillDetail(int index) override { showResourceDetail(index); }
    void clearSelection() override { resetDetailArea(); }

private:
    void onMarketTab(sg::SGObject* sender) override;
    void onSellTab(sg::SGObject* sender) override;
    void onQuantityChanged(sg::SGObject* sender, unsigned int event);
    virtual void onBuyButton(sg::SGObject* sender);

    KVEResourcesByResourceModel* selectedGood();
    int marketMode = 1;
    sg::SGPoint savedScrollOffset;
};
