#pragma once

#include <vector>

class KVEShipsLogModel;
class KVZoneExchangeBase;

enum class TradeDealKind { Buying, Selling };

// What one crew talent did for a trade of more than 5000 credits: the price
// effect's amount (a discount when buying, extra credits when selling) and
// the log entries to post once the trade is kept.
struct TradeDealOutcome {
    int discount = 0;
    std::vector<KVEShipsLogModel*> logEntries;  // autoreleased; post before the frame ends
};

// The amount of the price talent: never more than the trade itself, never
// below 0.
int tradeDealAmount(int skill, int tier, int tradeTotal);

// Lets the first ready trade-deal talent of the crew act on the trade; its
// rows are written inside the caller's unit of the save.
TradeDealOutcome runTradeDeal(KVZoneExchangeBase& screen, TradeDealKind kind, int tradeTotal);
