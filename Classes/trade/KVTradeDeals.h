#pragma once

#include <vector>

class KVEShipsLogModel;
class KVZoneExchangeBase;

enum class TradeDealKind { Buying, Selling };

// What one crew talent did for a trade of more than 5000 credits: the price
// effect's amount (a discount when buying, extra credits when selling) and
// the log entries to post once the trade is kept.
struct TradeDealOutcome {
    bool fired = false;
    int discount = 0;
    std::vector<KVEShipsLogModel*> logEntries;  // autoreleased; post before the frame ends
};

// The amount of the price talent, never below 0. A purchase's discount is
// never more than its price, which would pay the captain for buying; a sale's
// extra profit has no such bound.
int tradeDealAmount(int skill, int tier, int tradeTotal, TradeDealKind kind);

// The extra of the xeno-artifact talent: a quarter of the sale and the
// holder's skill in percent more.
int xenoArtifactExtra(int skill, int saleTotal);

// Lets one ready xeno-artifact talent act on a sale of Rideze or Duvori
// artifacts; when it fires, no trade-deal talent acts on the same sale.
TradeDealOutcome runXenoArtifactDeal(KVZoneExchangeBase& screen, int resourceId, int saleTotal);

// Lets the first ready trade-deal talent of the crew act on the trade; its
// rows are written inside the caller's unit of the save.
TradeDealOutcome runTradeDeal(KVZoneExchangeBase& screen, TradeDealKind kind, int tradeTotal);
