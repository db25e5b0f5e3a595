#pragma once

#include <array>
#include <string>
#include <vector>

// The exchange's rules as plain values: the rebuilt zone economy, the trade
// law and permit in force, the standing of a good, prices, the purchase's
// rising price and the sale's factors. The screens feed them the zone's rows
// and show what they answer; nothing here reads a database.
namespace exchange {

constexpr int kResourceCount = 61;
constexpr int kLastRawResource = 17;
constexpr int kFirstRareResource = 51;
constexpr int kBasicMedicines = 27;
constexpr int kAdvancedMedicines = 43;

// Zone rumour types the exchange looks at.
namespace zonerumor {
constexpr int kShortage = 1;
constexpr int kSurplus = 2;
constexpr int kEmbargo = 3;
constexpr int kTariffs = 4;
constexpr int kTradeSuspended = 6;
constexpr int kFirstInfections = 15;
constexpr int kCrimsonPox = 16;
constexpr int kMedicalShortage = 17;
}  // namespace zonerumor
// Planet rumour types the exchange looks at.
namespace planetrumor {
constexpr int kTradeBlockade = 1;
constexpr int kPirates = 3;
constexpr int kPlagueBlockade = 7;
}  // namespace planetrumor

using EconomyValues = std::array<double, kResourceCount>;

// A fresh economy row of a zone: the static weights of its zone type (index
// resource id - 1), shifted by the rumours (type 0 for none), the farming
// zones' planet type and epidemics.
EconomyValues rebuildZoneEconomy(const EconomyValues& weights, int zoneType, int planetType, int zoneRumor,
                                 int planetRumor);
// A row older than this many turns is rebuilt.
constexpr int kEconomyLifetime = 200;
bool isEconomyStale(int createdTurn, int turn);

// 1 at a black market, else the zone's trade law.
int tradeLawLevel(int blackMarketTier, int zoneTradeLaw);

// The permit rank raised by the captain's permits with Trade Alliance
// partners of the world's faction (each honoured up to 3): the rank and the
// index of the partner that raised it last (-1 when none did); one entry of
// `notices` per raise.
struct PermitInForce {
    int rank = 0;
    int raisedBy = -1;
    int notices = 0;
};
PermitInForce permitWithAlliances(int ownPermit, const std::vector<int>& partnerPermits);

enum class TradeStanding {
    Legal,
    Illegal,
    PermitIndie,
    PermitRestricted,
    PermitLegal,
    BlackMarketNoAccess,
    BlackMarketAccess,
    IllegalBlackMarket,
    LegalBlackMarket,
};
// The standing of a good of legality L and permit P at an exchange of tier B
// on a world of faction F and trade law T, with the permit rank R in force.
TradeStanding tradeStanding(int legal, int permit, int permitRank, int factionId, int tier, int tradeLaw);
const char* tradeStandingIcon(TradeStanding standing);

// The block tests: true when the trade is refused.
bool cloutBlocks(int tier, int permit, int permitRank);
bool legalityBlocks(int legal, int lawLevel);
bool permitBlocks(int factionId, int permit, int permitRank);
bool plagueExportBlocks(int zoneRumor, int resourceId);

// The price of one unit bought at a grade (the economy value truncated).
int unitBuyPrice(int grade, int basePrice, int zoneRumor);
// The same without the rumour's factor, as a row's stored exchange price.
int gradeBuyPrice(int grade, int basePrice);
// Taken off the economy value before a purchase's first unit.
double upFrontOffset(int resourceId, int econRating);
// The price of a purchase's first unit: the value less the up-front offset,
// at its grade, with the rumour's factor. The row lists it and the purchase
// charges it for the first unit.
int firstUnitBuyPrice(int resourceId, int basePrice, double econValue, int econRating, int zoneRumor);
// The change of the economy value after one unit at that price.
double purchaseDrift(int unitPrice, int econRating, int zoneRumor);

// How many units a purchase gets and what they cost, unit by unit at rising
// prices, starting from the zone's economy value; it stops when the zone's
// supply is used up (the value then ends at exactly 0) or at the limit.
// The slider's count stops at a unit priced at the captain's credits or
// more, or at a running total above them (a total equal to them still
// counts). The purchase itself pays unit by unit and stops at a unit priced
// at the credits left or more, so it may buy one unit fewer than the slider
// offered.
struct PurchasePlan {
    int units = 0;
    int total = 0;
    double finalValue = 0.0;
    bool exhausted = false;
};
struct PurchaseInput {
    int resourceId = 0;
    int basePrice = 0;
    double econValue = 0.0;
    int econRating = 0;
    int zoneRumor = 0;
    int credits = 0;
    int limit = 0;
    bool paying = false;  // the purchase itself, not the slider's count
};
PurchasePlan planPurchase(const PurchaseInput& in);

// The price of one unit sold.
struct SaleInput {
    int resourceId = 0;
    int basePrice = 0;
    double econValue = 0.0;
    double econWeight = 0.0;
    int makerFaction = 0;
    int zoneFaction = 0;
    int tier = 0;
    int zoneRumor = 0;
};
int unitSellPrice(const SaleInput& in);
// The grade a sale is priced at (a supplied good with no stock sells at 10).
int saleGrade(double econValue, double econWeight);

// What the units sold cost: the whole cost when the whole row goes.
int costOfUnitsSold(int units, int rowCount, int rowCost);
// How far a sale lifts a demanded good's value: unbounded at rating 0.
double saleEconomyShift(int rowUnits, int unitPrice, int econRating);
// The economy value after a sale of a good of that weight.
double economyAfterSale(double value, double weight, double shift);
// Whether the rumours stop a sale from moving the economy.
bool saleShiftSuppressed(int zoneRumor, bool zoneRumorPresent, int resourceId);
// The crew experience a profit earns: 0, or the range of the roll.
int saleExperienceDie(int profit);
// The gold scale's extra on a profit.
int goldExtra(double goldScale, int profit);

// The captain's trait that claims an extra 10 % of a sale: Exploiter at a
// black market, Exacting at the open exchange.
constexpr int kExactingTrait = 168;
constexpr int kExploiterTrait = 174;
int saleBonusTrait(int blackMarketTier);
// A sale's total with the trait's claim, and the line the ship's log tells
// it in ("" without a claim).
struct SaleTraitBonus {
    int total = 0;
    std::string logLine;
};
SaleTraitBonus saleTraitBonus(int saleTotal, int blackMarketTier, bool captainHasTrait,
                              const std::string& captainName);

// The rep a purchase earns with the world's faction while the zone's
// embargo or the planet's trade or plague blockade lasts: 0..1 for an
// embargo, then 0..1 for a trade blockade or 0..2 for a plague blockade,
// drawn in that order. `applies` when any of them lasts, whatever the draws.
struct PurchaseRepGain {
    int gain = 0;
    bool applies = false;
};
PurchaseRepGain rollPurchaseRepGain(int zoneRumor, int planetRumor);

// Name order for the tables: character codes, then length, then id; a strict
// weak ordering.
bool nameBefore(const std::string& a, int idA, const std::string& b, int idB);

// The Sell All minimum demand: a row qualifies when its demand (0..10) is at
// least the minimum.
int demandOfGrade(int grade);

}  // namespace exchange
