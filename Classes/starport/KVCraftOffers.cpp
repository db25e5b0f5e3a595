/*
 * Decides which small craft a starport shows, in what order and at what price. The functions keep
 * no state: the caller passes in the crafts, the active filters and a Context with the ratings,
 * rank, zone faction and docked craft type. shownCrafts runs each craft through passes and then
 * sorts the rest, while neverOffered is a separate test that ignores the Context. priceFactor
 * gives the multiplier that craftAffordable and craftPrice expect.
 */
#include "starport/KVCraftOffers.h"

#include <algorithm>
#include <cstdio>

#include "models/ship/KVESmallCraftModel.h"
#include "rules/KVNameOrder.h"

namespace craftoffers {

namespace {

constexpr int kFirstXenoFaction = 50;
constexpr int kHighestMinimum = 30;

// Must stay a strict order for std::sort, so a full tie returns false both ways round. Cost,
// faction and rank run from high to low, type ids from low to high. Neither pointer may be null;
// passes has removed those beforehand.
bool craftComesFirst(const KVESmallCraftModel* a, const KVESmallCraftModel* b, int mode)
{
    switch (mode) {
    case kSortByType:
        return a->getCraftTypeId() != b->getCraftTypeId() ? a->getCraftTypeId() < b->getCraftTypeId()
                                                          : a->getCost() > b->getCost();
    case kSortNameAZ:
    case kSortNameZA: {
        // Names one of which starts the other go shorter first; equal names
        // by id, so that the order is a strict one.
        const int order = compareNames(a->getCraftName(), b->getCraftName());
        if (order == 0) {
            return a->getId() < b->getId();
        }
        return mode == kSortNameAZ ? order < 0 : order > 0;
    }
    case kSortPrice: return a->getCost() != b->getCost() ? a->getCost() > b->getCost() : a->getId() < b->getId();
    case kSortFaction:
        return a->getFactionId() != b->getFactionId() ? a->getFactionId() > b->getFactionId()
                                                      : a->getCost() > b->getCost();
    case kSortRank:
        return a->getMinRank() != b->getMinRank() ? a->getMinRank() > b->getMinRank() : a->getCost() > b->getCost();
    default: return false;
    }
}

}  // namespace

// The limits differ at their edges: faction 50 is already excluded, while a minimum of exactly 30
// is still allowed.
bool neverOffered(const KVESmallCraftModel* craft)
{
    return craft == nullptr || craft->getFactionId() >= kFirstXenoFaction || craft->getMinEcon() > kHighestMinimum ||
           craft->getMinMil() > kHighestMinimum || craft->getMinZuza() > kHighestMinimum;
}

bool passes(const KVESmallCraftModel* craft, const std::vector<int>& activeFilters, const Context& context)
{
    if (craft == nullptr) {
        return false;
    }
    // Looked up before the loop, so its place among the filters does not matter. It waives the
    // ratings and rank, not the faction or type tests.
    const bool ignoreMinimums =
        std::find(activeFilters.begin(), activeFilters.end(), kIgnoreMinimums) != activeFilters.end();
    if (!ignoreMinimums &&
        (craft->getMinEcon() > context.econRating || craft->getMinZuza() > context.starportRating ||
         craft->getMinMil() > context.militaryRating || craft->getMinRank() > context.captainRank)) {
        return false;
    }
    // A craft of faction 0 or of the zone's own faction needs no filter. One of faction 4 in a
    // zone of faction 2 stays hidden unless kAnyFaction or the filter for faction 4 (24 - 20) is
    // on.
    bool factionLimited = craft->getFactionId() != 0 && craft->getFactionId() != context.zoneFactionId;
    bool factionMatch = false;
    bool typeLimited = false;
    bool typeMatch = false;
    for (int v : activeFilters) {
        if (v == kExactMatch) {
            if (craft->getCraftTypeId() != context.dockedCraftType) {
                return false;
            }
        } else if (v == kAnyFaction) {
            factionMatch = true;
        } else if (v >= kFirstFactionFilter && v <= kLastFactionFilter) {
            // Choosing a faction narrows the list for all crafts, so those of faction 0 or the
            // zone's own now need a match too.
            factionLimited = true;
            factionMatch = factionMatch || craft->getFactionId() == v - 20;
        } else if (v >= kBomberFilter && v <= kShuttleFilter) {
            typeLimited = true;
            const int type = v == kBomberFilter ? 2 : v == kInterdictorFilter ? 1 : 3;
            typeMatch = typeMatch || craft->getCraftTypeId() == type;
        }
    }
    // Filters of one kind widen each other, but faction and type must both be satisfied.
    return !(factionLimited && !factionMatch) && !(typeLimited && !typeMatch);
}

std::vector<KVESmallCraftModel*> shownCrafts(const std::vector<KVESmallCraftModel*>& offered,
                                             const std::vector<int>& activeFilters, int sortMode,
                                             const Context& context)
{
    std::vector<KVESmallCraftModel*> shown = offered;
    // Walks backwards and fills each gap with the last element, which has already been tested.
    // This changes the order: from A, B, C, D with B failing, the result is A, D, C. An unknown
    // sort mode leaves it that way.
    for (size_t i = shown.size(); i-- > 0;) {
        if (!passes(shown[i], activeFilters, context)) {
            shown[i] = shown.back();
            shown.pop_back();
        }
    }
    if (sortMode == kSortByType || sortMode == kSortNameAZ || sortMode == kSortNameZA || sortMode == kSortPrice ||
        sortMode == kSortFaction || sortMode == kSortRank) {
        std::sort(shown.begin(), shown.end(), [sortMode](const KVESmallCraftModel* a, const KVESmallCraftModel* b) {
            return craftComesFirst(a, b, sortMode);
        });
    }
    return shown;
}

float priceFactor(int zoneDiscount, int talentDiscount)
{
    // Negative discounts count as 0 and the sum stops at 100: 15 and 10 give a factor of 0.75,
    // while 30 and 80 give 0.
    const int total = std::clamp(std::max(zoneDiscount, 0) + std::max(talentDiscount, 0), 0, 100);
    return 1.0f - static_cast<float>(total) / 100.0f;
}

bool craftAffordable(int cost, float factor, int money)
{
    // A price equal to the money in hand is affordable: 1000 at 0.75 needs 750.
    return static_cast<float>(std::max(cost, 0)) * std::clamp(factor, 0.0f, 1.0f) <= static_cast<float>(money);
}

int craftPrice(int cost, float factor)
{
    const float price = static_cast<float>(std::max(cost, 0)) * std::clamp(factor, 0.0f, 1.0f);
    // The cast drops the fraction: 999 at 0.75 is 749.25 and becomes 749.
    return static_cast<int>(price);
}

// Uses the same strict comparisons as passes, so the text is empty exactly when all four minimums
// are met.
std::string lackingRatingsText(const KVESmallCraftModel* craft, const Context& context)
{
    if (craft == nullptr) {
        return std::string();
    }
    std::string list;
    char part[48];
    const auto add = [&](bool lacking, const char* format, int value) {
        if (lacking) {
            std::snprintf(part, sizeof part, format, value);
            list += part;
        }
    };
    add(craft->getMinZuza() > context.starportRating, "%d Starport, ", craft->getMinZuza());
    add(craft->getMinEcon() > context.econRating, "%d Economy, ", craft->getMinEcon());
    add(craft->getMinMil() > context.militaryRating, "%d Military, ", craft->getMinMil());
    add(craft->getMinRank() > context.captainRank, "Rank %d, ", craft->getMinRank());
    if (list.empty()) {
        return list;
    }
    // Cuts the last comma and space. The empty test above must come first, since subtracting 2
    // from a size of 0 would wrap round.
    list.resize(list.size() - 2);
    return "Purchasing this craft requires higher ratings: " + list + ".";
}

}  // namespace craftoffers
