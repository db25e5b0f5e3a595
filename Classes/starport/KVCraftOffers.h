#pragma once

#include <string>
#include <vector>

class KVESmallCraftModel;

// The small craft a starport offers for a hangar: which are never sold,
// which the zone's ratings, the captain's rank and the filters let through,
// their order, and their price after the discounts.
namespace craftoffers {

// Filter ids of the hangar's filter buttons.
constexpr int kClearFilters = 0;
constexpr int kExactMatch = 1;
constexpr int kIgnoreMinimums = 13;
constexpr int kAnyFaction = 20;
constexpr int kFirstFactionFilter = 21;
constexpr int kLastFactionFilter = 32;
constexpr int kBomberFilter = 34;
constexpr int kInterdictorFilter = 35;
constexpr int kShuttleFilter = 36;

// Sort modes.
constexpr int kSortByType = 1;
constexpr int kSortNameAZ = 2;
constexpr int kSortNameZA = 3;
constexpr int kSortPrice = 4;
constexpr int kSortFaction = 7;
constexpr int kSortRank = 9;

// Craft of the xeno factions and craft whose minimums no zone reaches are
// never offered.
bool neverOffered(const KVESmallCraftModel* craft);

struct Context {
    int econRating = 0;
    int starportRating = 0;
    int militaryRating = 0;
    int captainRank = 0;
    int zoneFactionId = 0;
    int dockedCraftType = 0;
};

// Whether the craft passes the zone's minimums and the active filters, in
// the order they were switched on.
bool passes(const KVESmallCraftModel* craft, const std::vector<int>& activeFilters, const Context& context);

// The offered craft that pass, in the order of the sort mode (another mode
// keeps the order the filtering leaves: the last craft takes a removed
// one's place).
std::vector<KVESmallCraftModel*> shownCrafts(const std::vector<KVESmallCraftModel*>& offered,
                                             const std::vector<int>& activeFilters, int sortMode,
                                             const Context& context);

// The price factor after a zone discount and a talent discount, in
// percent. The total discount is held between 0 and 100, so no price is
// ever negative or above the list price.
float priceFactor(int zoneDiscount, int talentDiscount);
// The one price shown and charged: cost times the factor, truncated.
int craftPrice(int cost, float factor);
// Whether the money reaches the craft: the cost times the factor before it
// is truncated, so a price of 1000.5 is out of reach of 1000 credits.
bool craftAffordable(int cost, float factor, int money);

// "Purchasing this craft requires higher ratings: ..." for the lacking
// ratings; empty when none lacks.
std::string lackingRatingsText(const KVESmallCraftModel* craft, const Context& context);

}  // namespace craftoffers
