#pragma once

#include <set>
#include <vector>

class KVEShipTypeModel;

// The new ship list's rules without a screen: the price a starport asks for
// a hull, which hulls the active filters let through, and their order.
namespace newshiplist {

// Sort modes of the list.
constexpr int kSortMassLow = 10;
constexpr int kSortMassHigh = 5;
constexpr int kSortPrice = 4;
constexpr int kSortNameAZ = 2;
constexpr int kSortNameZA = 3;
constexpr int kSortFaction = 7;

// Filter tags: 0 clears; 20 any faction, 21..29 faction tag - 20; 33
// carriers; 40 the active ship's officer and crew counts; 41..46 the mass
// classes 3400..9000 and 47 the 2400 class.
constexpr int kFilterClear = 0;
constexpr int kFilterAnyFaction = 20;
constexpr int kFilterCarriers = 33;
constexpr int kFilterCrewMatch = 40;
// The mass of a mass filter's class; 0 for another tag.
int massClassOfFilter(int tag);

// The discount percent a talent holder's skill grants: half of it, at most 10.
int talentPercent(int skill);
// The factor on every price: 1 less the ally's and the talent's percents,
// each held to 0..100 and together never past a free ship; single precision.
float priceFactor(int allyPercent, int talentPercent);
// A hull's price at the factor, truncated; never below 0.
int shipPrice(int shipCost, float factor);

struct Context {
    int zoneFactionId = 0;
    int activeMaxOfficer = 0;
    int activeMaxLifeSupport = 0;
};
// Whether the active filters let the type through: a hull of another
// faction than the zone's only under a faction filter that admits it; kinds
// of filter (faction, mass) combine by "and", filters of one kind by "or".
bool passes(const KVEShipTypeModel* type, const std::set<int>& filters, const Context& context);
// Whether a comes before b in the mode; names compare byte by byte, a
// prefix before the longer name, then by id, so that the order is strict.
bool comesBefore(const KVEShipTypeModel* a, const KVEShipTypeModel* b, int sortMode);
// The shown list: the types the filters pass, in the mode's order.
std::vector<KVEShipTypeModel*> shownTypes(const std::vector<KVEShipTypeModel*>& all, const std::set<int>& filters,
                                          int sortMode, const Context& context);

}  // namespace newshiplist
