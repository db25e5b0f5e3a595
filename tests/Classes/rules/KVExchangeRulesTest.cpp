/*
 * Checks the trade rules of the exchange: how a zone's economy is rebuilt, who may trade a good,
 * what buying and selling cost, and what a deal does to economy, experience and rep. An economy
 * value is positive for supply and negative for demand, and prices fall as it rises, so purchases
 * push it down and sales push it up. Most rules are pure functions fed from tables of cases. The
 * rep gain is the exception: it draws from the global random generator, so its test sets the state
 * before each call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rules/KVExchangeRules.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"

using namespace exchange;

namespace {

// Zone rumours, planet rumours and resources are numbered separately, so equal numbers do not mean
// the same thing: 1 is kShortage as a zone rumour and kTradeBlockade as a planet rumour. Mind the
// argument order when passing them.
constexpr int kShortage = 1;
constexpr int kSurplus = 2;
constexpr int kTariffs = 4;
constexpr int kFirstInfections = 15;
constexpr int kMedicalShortage = 17;
constexpr int kTradeBlockade = 1;
constexpr int kPirates = 3;
constexpr int kPlagueBlockade = 7;
constexpr int kGrain = 15;
constexpr int kRawSpice = 17;
constexpr int kSpiceExtractors = 50;

// Builds weights that are 0 except for the given ids. Ids start at 1 and the array at 0, hence id
// - 1; an id of 0 would wrap round to a huge index.
EconomyValues weightsWith(std::initializer_list<std::pair<int, double>> values)
{
    EconomyValues w{};
    for (auto [id, v] : values) {
        w[static_cast<size_t>(id - 1)] = v;
    }
    return w;
}

}  // namespace

// A zone's economy built afresh: weights shifted by the rumours, farming
// zones by planet type, and epidemics on the medicines.
TEST(ExchangeRulesTest, EconomyRebuildFollowsRumoursPlanetsAndEpidemics)
{
    // The sign of the weight picks the direction and the limit. A shortage takes supply 3 down to
    // 0 and no further, but moves demand from -2 to -9; a weight of 0 is not shifted by surplus or
    // pirates. Planet type matters for zone type 2 alone. Medicines under an epidemic get a fixed
    // value: a plague blockade gives -10 even where the medical shortage would give 0.
    struct Case {
        const char* name;
        EconomyValues weights;
        int zoneType, planetType, zoneRumor, planetRumor;
        int resource;
        double expected;
    } cases[] = {
        {"no rumour keeps the weight", weightsWith({{1, 3}}), 1, 0, 0, 0, 1, 3},
        {"shortage lowers supply to 0 at least", weightsWith({{1, 3}}), 1, 0, kShortage, 0, 1, 0},
        {"shortage deepens demand", weightsWith({{1, -2}}), 1, 0, kShortage, 0, 1, -9},
        {"surplus and pirates", weightsWith({{1, 3}}), 1, 0, kSurplus, kPirates, 1, 7},
        {"blockade on demand", weightsWith({{2, -1}}), 1, 0, 0, kTradeBlockade, 2, -5},
        {"a zero weight stays 0", weightsWith({{4, 0}}), 1, 0, kSurplus, kPirates, 4, 0},
        {"desert farms grow no grain", weightsWith({{kGrain, 5}}), 2, 2, 0, 0, kGrain, 0},
        {"desert farms grow spice", weightsWith({{kRawSpice, 1}}), 2, 3, 0, 0, kRawSpice, 5},
        {"desert farms want extractors", weightsWith({{kSpiceExtractors, 1}}), 2, 2, 0, 0, kSpiceExtractors, -3},
        {"garden farms grow grain", weightsWith({{kGrain, 1}}), 2, 4, 0, 0, kGrain, 5},
        {"planet type only counts on farms", weightsWith({{kGrain, 5}}), 1, 2, 0, 0, kGrain, 5},
        {"first infections", weightsWith({{kBasicMedicines, 4}}), 1, 0, kFirstInfections, 0, kBasicMedicines, -10},
        {"medical shortage", weightsWith({{kAdvancedMedicines, -4}}), 1, 0, kMedicalShortage, 0, kAdvancedMedicines,
         0},
        {"plague blockade wins over the shortage", weightsWith({{kBasicMedicines, 4}}), 1, 0, kMedicalShortage,
         kPlagueBlockade, kBasicMedicines, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EconomyValues v = rebuildZoneEconomy(c.weights, c.zoneType, c.planetType, c.zoneRumor, c.planetRumor);
        EXPECT_DOUBLE_EQ(v[static_cast<size_t>(c.resource - 1)], c.expected);
    }
    // The limit itself still counts as fresh: 300 - 100 = 200 is kept, and 201 turns trigger a
    // rebuild.
    EXPECT_FALSE(isEconomyStale(100, 300)) << "a row exactly 200 turns old is kept";
    EXPECT_TRUE(isEconomyStale(100, 301));
}

// Trade law, permit in force and the standing of a good.
TEST(ExchangeRulesTest, TradeAccessAsATable)
{
    EXPECT_EQ(tradeLawLevel(0, 6), 6);
    // The black market lowers the law level from 6 to 1. The rows below still pass the zone's own
    // 6, and at tier 2 legality 1 and legality 0 get different standings because of this.
    EXPECT_EQ(tradeLawLevel(2, 6), 1);

    // A permit is met when the rank is at least as high, so 2 against 2 passes. Faction 0 is an
    // independent world, and there PermitIndie comes before the black-market standings, even at
    // tier 2.
    struct Standing {
        const char* name;
        int legal, permit, rank, faction, tier, law;
        TradeStanding expected;
    } standings[] = {
        {"legal at the law", 6, 0, 0, 3, 0, 6, TradeStanding::Legal},
        {"one below the law", 5, 0, 0, 3, 0, 6, TradeStanding::Illegal},
        {"black market legality 1", 1, 0, 0, 3, 2, 6, TradeStanding::IllegalBlackMarket},
        {"black market legality 0", 0, 0, 0, 3, 2, 6, TradeStanding::Illegal},
        {"street legal at a black market", 7, 0, 0, 3, 2, 6, TradeStanding::LegalBlackMarket},
        {"permit equal to rank", 8, 2, 2, 3, 0, 6, TradeStanding::PermitLegal},
        {"permit at the black market", 8, 2, 2, 3, 2, 6, TradeStanding::BlackMarketAccess},
        {"permit above rank", 8, 1, 0, 3, 0, 6, TradeStanding::PermitRestricted},
        {"independent permit", 8, 4, 0, 0, 0, 6, TradeStanding::PermitIndie},
        {"independent black market", 8, 3, 2, 0, 2, 6, TradeStanding::PermitIndie},
        {"black market without clout", 8, 3, 2, 3, 2, 6, TradeStanding::BlackMarketNoAccess},
    };
    for (const Standing& s : standings) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(tradeStanding(s.legal, s.permit, s.rank, s.faction, s.tier, s.law), s.expected);
    }
    // PermitIndie does not mean that the deal goes through: cloutBlocks takes no faction, so
    // permit 3 against rank 2 at tier 2 still blocks, although the table gives PermitIndie for
    // those numbers on an independent world.
    EXPECT_TRUE(cloutBlocks(2, 3, 2)) << "clout blocks even on an independent world";
    EXPECT_FALSE(permitBlocks(0, 4, 0)) << "an independent world waives the permit";
    EXPECT_TRUE(permitBlocks(3, 1, 0));
    EXPECT_TRUE(plagueExportBlocks(16, kAdvancedMedicines));
    EXPECT_FALSE(plagueExportBlocks(16, 1));

    // A partner's permit counts for at most 3 and replaces the captain's when it is higher.
    // raisedBy is the index of the last partner that raised it, or -1 for none, and notices counts
    // the raises: from 0, partners 2 and 3 raise it twice, so the index is 1 and the count 2.
    struct Alliance {
        const char* name;
        int own;
        std::vector<int> partners;
        int rank, raisedBy, notices;
    } alliances[] = {
        {"partner honoured up to 3", 1, {4}, 3, 0, 1},
        {"no raise at 3", 3, {4}, 3, -1, 0},
        {"never lowers", 4, {5}, 4, -1, 0},
        {"the later raise wins", 0, {2, 3}, 3, 1, 2},
        {"no alliance", 2, {}, 2, -1, 0},
    };
    for (const Alliance& a : alliances) {
        SCOPED_TRACE(a.name);
        const PermitInForce p = permitWithAlliances(a.own, a.partners);
        EXPECT_EQ(p.rank, a.rank);
        EXPECT_EQ(p.raisedBy, a.raisedBy);
        EXPECT_EQ(p.notices, a.notices);
    }
}

// Buy prices, the up-front offset, the drift and the greatest affordable
// quantity, which the slider and the purchase share.
TEST(ExchangeRulesTest, BuyPricesAndTheAffordableQuantity)
{
    const int base = resourceBasePrice(20);
    EXPECT_EQ(unitBuyPrice(0, base, 0), base);
    EXPECT_EQ(unitBuyPrice(0, 1000, kSurplus), 850);
    EXPECT_EQ(unitBuyPrice(0, 1000, kTariffs), 1200);
    EXPECT_EQ(unitBuyPrice(-10, 1000, 0), 1750);
    // Grades above 10 are priced as grade 10, so 15 gives 680.
    EXPECT_EQ(unitBuyPrice(15, 1000, 0), 680) << "grades are clamped";

    EXPECT_DOUBLE_EQ(upFrontOffset(20, 20), -0.1);
    EXPECT_DOUBLE_EQ(upFrontOffset(3, 20), 0.0);
    EXPECT_DOUBLE_EQ(upFrontOffset(3, 8), -0.5);
    EXPECT_DOUBLE_EQ(upFrontOffset(30, 4), -1.0);
    EXPECT_DOUBLE_EQ(upFrontOffset(30, 12), -0.2);
    // The drift is the price over 200 x the rating: 1000 / (200 x 20) = 0.25 off the economy value
    // per unit. A surplus switches it off.
    EXPECT_DOUBLE_EQ(purchaseDrift(1000, 20, 0), -0.25);
    EXPECT_DOUBLE_EQ(purchaseDrift(1000, 20, kSurplus), 0.0);

    // A raw good of base price 1000 in a rating-25 zone: drift -p/5000 only.
    // Value 2.9 → grade 2 (900), then 2.72 → 900, 2.54 → 900 ...
    // The slider counts a unit while its price is below the credits and the
    // running total not above them; the purchase pays unit by unit and buys
    // a unit only while its price is below the credits left.
    struct Case {
        const char* name;
        double value;
        int rating, rumor, credits, limit;
        int units, total;  // the slider's count
        int bought;        // the purchase of that count
        bool exhausted;
    } cases[] = {
        {"no limit", 2.9, 25, 0, 100000, 0, 0, 0, 0, false},
        {"a total equal to the credits still counts", 2.9, 25, 0, 1800, 3, 2, 1800, 1, false},
        {"one credit more pays for both", 2.9, 25, 0, 1801, 3, 2, 1800, 2, false},
        {"a unit priced at the credits is not bought", 2.9, 25, 0, 900, 5, 0, 0, 0, false},
        {"one credit short buys nothing", 2.9, 25, 0, 899, 5, 0, 0, 0, false},
        {"one credit over buys one", 2.9, 25, 0, 901, 5, 1, 900, 1, false},
        {"the supply runs out", 0.3, 25, 0, 100000, 10, 2, 2000, 2, true},
        {"surplus has no drift", 2.9, 25, kSurplus, 100000, 4, 4, 3060, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseInput in;
        in.resourceId = 3;
        in.basePrice = 1000;
        in.econValue = c.value;
        in.econRating = c.rating;
        in.zoneRumor = c.rumor;
        in.credits = c.credits;
        in.limit = c.limit;
        const PurchasePlan plan = planPurchase(in);
        EXPECT_EQ(plan.units, c.units);
        EXPECT_EQ(plan.total, c.total);
        EXPECT_EQ(plan.exhausted, c.exhausted);
        EXPECT_LE(plan.total, std::max(0, c.credits)) << "never more than the credits";
        if (c.exhausted) {
            EXPECT_EQ(plan.finalValue, 0.0);
        }
        // The planned count becomes the limit of the payment run, as when the slider's choice is
        // bought. The two can differ: with 1800 credits and a price of 900 the slider shows 2, but
        // after the first unit 900 is not below the 900 left, so 1 is bought. A limit of 0 plans
        // nothing; it does not mean unlimited.
        PurchaseInput paying = in;
        paying.limit = plan.units;
        paying.paying = true;
        const PurchasePlan bought = planPurchase(paying);
        EXPECT_EQ(bought.units, c.bought);
        // The total must stay strictly below the credits. The lower bound of 1 lets a total of 0
        // pass when there are no credits.
        EXPECT_LT(bought.total, std::max(1, c.credits)) << "something is always left";
    }
}

// Sale prices with maker, independent, black-market and rumour factors, and
// the sale's profit, economy shift and experience.
TEST(ExchangeRulesTest, SalePricesAndTheirEffects)
{
    struct Case {
        const char* name;
        int resource, maker, zone, tier, rumor;
        double value, weight;
        int expected;
    } cases[] = {
        {"plain demand", 20, 5, 5, 0, 0, -5, -1, 1400},
        {"another maker on a faction world", 20, 3, 5, 0, 0, -5, -1, 1750},
        {"independent world", 20, 3, 0, 0, 0, -5, -1, 1260},
        {"black market after the maker", 20, 3, 5, 2, 0, -5, -1, 2187},
        {"clan goods at home", 20, 7, 7, 0, 0, -5, -1, static_cast<int>(1400 * 1.15)},
        {"clan goods at a black market", 20, 7, 7, 1, 0, -5, -1, 1750},
        {"raw goods ignore the maker", 3, 3, 5, 0, 0, -5, -1, 1400},
        {"shortage after all", 20, 5, 5, 0, kShortage, -5, -1, 1750},
        {"supplied good at no stock sells at 10", 20, 5, 5, 0, 0, 0, 2, 680},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaleInput in;
        in.resourceId = c.resource;
        in.basePrice = 1000;
        in.econValue = c.value;
        in.econWeight = c.weight;
        in.makerFaction = c.maker;
        in.zoneFaction = c.zone;
        in.tier = c.tier;
        in.zoneRumor = c.rumor;
        EXPECT_EQ(unitSellPrice(in), c.expected);
    }
    // With no stock, the weight decides: a good the zone supplies sells at the worst grade, 10,
    // while a weight of 0 gives grade 0.
    EXPECT_EQ(saleGrade(0, 2), 10);
    EXPECT_EQ(saleGrade(0, 0), 0);

    EXPECT_EQ(costOfUnitsSold(3, 10, 1000), 300);
    // Working from a whole cost per unit would give 10 x 100 = 1000 and lose one credit.
    EXPECT_EQ(costOfUnitsSold(10, 10, 1001), 1001) << "the whole row takes its whole cost";
    EXPECT_DOUBLE_EQ(saleEconomyShift(3, 500, 10), 3.0) << "units x price over rating x 50";
    EXPECT_TRUE(std::isinf(saleEconomyShift(3, 500, 0))) << "a zero rating is guarded";
    // A sale lifts a demanded good towards 0 but never past it: -3 + 5 ends at 0. The limit also
    // absorbs the infinite shift that a zero rating produces.
    EXPECT_DOUBLE_EQ(economyAfterSale(-3.0, -1, 5.0), 0.0);
    EXPECT_DOUBLE_EQ(economyAfterSale(2.0, -1, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(economyAfterSale(-3.0, -1, saleEconomyShift(1, 1, 0)), 0.0);
    EXPECT_DOUBLE_EQ(economyAfterSale(-3.0, 1, 5.0), -3.0) << "a supplied good keeps its value";
    EXPECT_TRUE(saleShiftSuppressed(kShortage, true, 1));
    EXPECT_TRUE(saleShiftSuppressed(kFirstInfections, true, kBasicMedicines));
    EXPECT_FALSE(saleShiftSuppressed(kFirstInfections, true, 1));
    // The thresholds are exclusive: exactly 500 earns no die.
    EXPECT_EQ(saleExperienceDie(500), 0);
    EXPECT_EQ(saleExperienceDie(501), 12);
    EXPECT_EQ(saleExperienceDie(2501), 24);
    EXPECT_EQ(goldExtra(1.5, 100), 50);
    // A loss must not be multiplied, so a negative amount gives no extra.
    EXPECT_EQ(goldExtra(1.5, -100), 0);
}

// The name order is a strict weak ordering: a prefix sorts first, then ids.
TEST(ExchangeRulesTest, NameOrderIsStrictAndTotal)
{
    // The name outranks the id: the shorter name comes first although its id, 5, is higher than 2.
    EXPECT_TRUE(nameBefore("Ore", 5, "Ore Rich", 2));
    EXPECT_FALSE(nameBefore("Ore Rich", 2, "Ore", 5));
    EXPECT_TRUE(nameBefore("Grain", 1, "Grain", 2));
    EXPECT_FALSE(nameBefore("Grain", 2, "Grain", 2)) << "irreflexive";
    std::vector<std::pair<std::string, int>> names;
    for (int id = 1; id <= kResourceCount; ++id) {
        names.emplace_back(resourceName(id), id);
    }
    // std::sort requires a strict weak ordering; with any other comparison its behaviour is
    // undefined. The loop below then checks that no neighbour belongs before the one in front of
    // it.
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return nameBefore(a.first, a.second, b.first, b.second); });
    for (size_t i = 1; i < names.size(); ++i) {
        EXPECT_FALSE(nameBefore(names[i].first, names[i].second, names[i - 1].first, names[i - 1].second));
    }
}

// The captain's trait claims 10 % more of a sale: Exacting at the exchange,
// Exploiter at a black market, each with its own line.
TEST(ExchangeRulesTest, TheCaptainsTraitClaimsATenthMoreOfASale)
{
    EXPECT_EQ(saleBonusTrait(0), 168);
    EXPECT_EQ(saleBonusTrait(2), 174);
    struct Case {
        const char* name;
        int saleTotal;
        int tier;
        bool hasTrait;
        int total;
        const char* line;
    };
    const Case cases[] = {
        {"no trait", 1000, 0, false, 1000, ""},
        {"Exacting at the exchange", 1000, 0, true, 1100,
         "Ana' Exacting Trait claimed an extra 10% in trade profits"},
        {"Exploiter at a black market", 1000, 1, true, 1100,
         "Ana' Exploiter Trait claimed an extra 10% in illegal profits"},
        {"the extra is cut to whole credits", 15, 0, true, 16,
         "Ana' Exacting Trait claimed an extra 10% in trade profits"},
        {"nothing sold, nothing claimed but the line", 0, 0, true, 0,
         "Ana' Exacting Trait claimed an extra 10% in trade profits"},
    };
    // The extra is a tenth cut to whole credits: 15 gives 1.5, so 1 is added and the total is 16.
    // The log line depends on the trait and not on the amount, so it appears even for a total of
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SaleTraitBonus bonus = saleTraitBonus(c.saleTotal, c.tier, c.hasTrait, "Ana");
        EXPECT_EQ(bonus.total, c.total);
        EXPECT_EQ(bonus.logLine, c.line);
    }
}

// A purchase under an embargo or a blockade may raise the captain's rep with
// the world's faction: the zone's draw first, then the planet's.
TEST(ExchangeRulesTest, EmbargoesAndBlockadesLetAPurchaseRaiseTheRep)
{
    struct Case {
        const char* name;
        int zoneRumor;
        int planetRumor;
        std::vector<int> draws;  // the bounds drawn below, in order
    };
    // The zone rumour of an embargo is 3, the same number as kPirates on the planet side, so
    // swapped arguments would change the draws.
    const Case cases[] = {
        {"no rumour", 0, 0, {}},
        {"tariffs and pirates raise nothing", kTariffs, kPirates, {}},
        {"an embargo", 3, 0, {2}},
        {"a trade blockade", 0, kTradeBlockade, {2}},
        {"a plague blockade", kShortage, kPlagueBlockade, {3}},
        {"an embargo and a plague blockade", 3, kPlagueBlockade, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed : {1u, 2u, 3u, 12345u}) {
            // The test makes the expected draws itself, then resets the seed and lets the function
            // make them. With both rumours the bounds must come as 2 and then 3, since each draw
            // uses the next generator state; swapping them could change the sum.
            setRandomState(seed);
            int expected = 0;
            for (int bound : c.draws) {
                expected += randomBelow(bound);
            }
            const uint32_t after = getRandomState();
            setRandomState(seed);
            const PurchaseRepGain gain = rollPurchaseRepGain(c.zoneRumor, c.planetRumor);
            // Applying and gaining are separate: a draw may be 0, so the gain can be 0 although a
            // rumour applies. With both rumours it is at most 1 + 2 = 3.
            EXPECT_EQ(gain.applies, !c.draws.empty());
            EXPECT_EQ(gain.gain, expected);
            EXPECT_EQ(getRandomState(), after) << "one draw per rumour that applies";
        }
    }
}
