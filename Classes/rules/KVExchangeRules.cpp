/*
 * Works out what an exchange stocks, what it charges and pays, and who may trade there.
 * rebuildZoneEconomy gives each resource a signed value, positive for supply and negative for
 * demand; truncating that value gives the grade from which unit prices follow. Buying normally
 * wears a supply down through purchaseDrift, and selling lifts a demand toward zero through
 * saleEconomyShift and economyAfterSale. No state is kept, so the caller has to store the new
 * values, and apart from the rolls in rollPurchaseRepGain the results follow from the arguments.
 */
#include "rules/KVExchangeRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rules/KVRandom.h"
#include "rules/KVResources.h"

namespace exchange {

namespace {

constexpr int kFarmingZone = 2;
constexpr int kFrozenFood = 13;
constexpr int kGrain = 15;
constexpr int kRawSpice = 17;
constexpr int kLuxuryRations = 36;
constexpr int kWaterPurifiers = 37;
constexpr int kTerraformingComponents = 48;
constexpr int kSpiceExtractors = 50;

// Resource ids start at 1 and the array at 0. The range isn't checked: id 0 would wrap to a huge
// index.
double& at(EconomyValues& values, int resourceId) { return values[static_cast<size_t>(resourceId - 1)]; }

// Cuts toward zero, so 3.9 gives 3 and -0.5 gives 0. Rounding down would shift the demand grades.
int truncated(double value) { return static_cast<int>(value); }

}  // namespace

// p shifts positive weights and n negative ones; the clamp at 0 keeps a rumour from turning supply
// into demand or back, and a weight of 0 stays 0. With a shortage and a trade blockade, p is -9
// and n is -11: weight 6 becomes 0 and weight -3 becomes -14.
EconomyValues rebuildZoneEconomy(const EconomyValues& weights, int zoneType, int planetType, int zoneRumor,
                                 int planetRumor)
{
    double p = 0.0;
    double n = 0.0;
    if (zoneRumor == zonerumor::kShortage) {
        p = -5;
        n = -7;
    } else if (zoneRumor == zonerumor::kSurplus) {
        p = 7;
        n = 4;
    }
    if (planetRumor == planetrumor::kTradeBlockade) {
        p -= 4;
        n -= 4;
    } else if (planetRumor == planetrumor::kPirates) {
        p -= 3;
        n -= 3;
    } else if (planetRumor == planetrumor::kPlagueBlockade) {
        p -= 2;
        n -= 4;
    }
    EconomyValues values{};
    for (int id = 1; id <= kResourceCount; ++id) {
        const double v = weights[static_cast<size_t>(id - 1)];
        if (v > 0) {
            at(values, id) = std::max(v + p, 0.0);
        } else if (v < 0) {
            at(values, id) = std::min(v + n, 0.0);
        }
    }
    // These changes come after the clamp and can cross zero: raw spice at -2 ends at 2, and at 0
    // it becomes a supply of 4.
    if (zoneType == kFarmingZone) {
        switch (planetType) {
        case 1:
            at(values, kGrain) = 0;
            break;
        case 2:
        case 3:
            at(values, kRawSpice) += 4;
            at(values, kSpiceExtractors) -= 4;
            at(values, kGrain) = 0;
            break;
        case 4:
        case 5:
            at(values, kGrain) += 4;
            at(values, kLuxuryRations) += 4;
            at(values, kWaterPurifiers) -= 4;
            break;
        case 6:
        case 7:
            at(values, kFrozenFood) += 4;
            at(values, kLuxuryRations) += 4;
            at(values, kTerraformingComponents) -= 4;
            at(values, kGrain) = 0;
            break;
        default:
            break;
        }
    }
    if (zoneRumor == zonerumor::kFirstInfections || zoneRumor == zonerumor::kCrimsonPox) {
        at(values, kBasicMedicines) = -10;
        at(values, kAdvancedMedicines) = -10;
    } else if (zoneRumor == zonerumor::kMedicalShortage) {
        at(values, kBasicMedicines) = 0;
        at(values, kAdvancedMedicines) = 0;
    }
    // Has to stay last, so that a plague blockade's demand of -10 overrides the 0 set by a medical
    // shortage in the zone.
    if (planetRumor == planetrumor::kPlagueBlockade) {
        at(values, kBasicMedicines) = -10;
        at(values, kAdvancedMedicines) = -10;
    }
    return values;
}

bool isEconomyStale(int createdTurn, int turn) { return turn - createdTurn > kEconomyLifetime; }

int tradeLawLevel(int blackMarketTier, int zoneTradeLaw) { return blackMarketTier != 0 ? 1 : zoneTradeLaw; }

// Each partner's permit counts for at most 3, and only a strictly higher one raises the rank. Own
// rank 1 with partners {2, 5, 3} gives rank 3, raisedBy 1 and two notices: the last 3 is only a
// tie. An own rank of 4 stays 4.
PermitInForce permitWithAlliances(int ownPermit, const std::vector<int>& partnerPermits)
{
    PermitInForce result;
    result.rank = ownPermit;
    for (size_t i = 0; i < partnerPermits.size(); ++i) {
        const int honoured = std::min(partnerPermits[i], 3);
        if (honoured > result.rank) {
            result.rank = honoured;
            result.raisedBy = static_cast<int>(i);
            ++result.notices;
        }
    }
    return result;
}

// The order of the tests decides: legality comes before permits, and faction 0 shows PermitIndie
// whatever the rank or tier.
TradeStanding tradeStanding(int legal, int permit, int permitRank, int factionId, int tier, int tradeLaw)
{
    if (legal < tradeLawLevel(tier, tradeLaw)) {
        return TradeStanding::Illegal;
    }
    if (permit > permitRank) {
        if (factionId == 0) {
            return TradeStanding::PermitIndie;
        }
        return tier != 0 ? TradeStanding::BlackMarketNoAccess : TradeStanding::PermitRestricted;
    }
    if (permit > 0) {
        if (factionId == 0) {
            return TradeStanding::PermitIndie;
        }
        return tier != 0 ? TradeStanding::BlackMarketAccess : TradeStanding::PermitLegal;
    }
    if (tier != 0) {
        // The first test used level 1 for a black market, so the zone's own law is compared here.
        // Legal 1 under law 3 passes there and is marked IllegalBlackMarket.
        return legal < tradeLaw ? TradeStanding::IllegalBlackMarket : TradeStanding::LegalBlackMarket;
    }
    return TradeStanding::Legal;
}

const char* tradeStandingIcon(TradeStanding standing)
{
    switch (standing) {
    case TradeStanding::Legal:
        return "icon_exchange_legal.png";
    case TradeStanding::Illegal:
        return "icon_exchange_illegal.png";
    case TradeStanding::PermitIndie:
        return "icon_exchange_permitindie.png";
    case TradeStanding::PermitRestricted:
        return "icon_exchange_permitrestricted.png";
    case TradeStanding::PermitLegal:
        return "icon_exchange_permitlegal.png";
    case TradeStanding::BlackMarketNoAccess:
        return "icon_exchange_bm_noaccess.png";
    case TradeStanding::BlackMarketAccess:
        return "icon_exchange_bm_access.png";
    case TradeStanding::IllegalBlackMarket:
        return "icon_exchange_illegal_bm.png";
    case TradeStanding::LegalBlackMarket:
        return "icon_exchange_legal_bm.png";
    }
    return "icon_exchange_legal.png";
}

// Unlike permitBlocks, this has no exemption for faction 0.
bool cloutBlocks(int tier, int permit, int permitRank) { return tier != 0 && permit > permitRank; }

bool legalityBlocks(int legal, int lawLevel) { return legal < lawLevel; }

bool permitBlocks(int factionId, int permit, int permitRank) { return factionId != 0 && permit > permitRank; }

bool plagueExportBlocks(int zoneRumor, int resourceId)
{
    const bool plague = zoneRumor == zonerumor::kFirstInfections || zoneRumor == zonerumor::kCrimsonPox ||
                        zoneRumor == zonerumor::kMedicalShortage;
    return plague && (resourceId == kBasicMedicines || resourceId == kAdvancedMedicines);
}

int gradeBuyPrice(int grade, int basePrice) { return priceForExchangeGrade(grade, basePrice); }

int unitBuyPrice(int grade, int basePrice, int zoneRumor)
{
    const int price = gradeBuyPrice(grade, basePrice);
    if (zoneRumor == zonerumor::kSurplus || zoneRumor == zonerumor::kTradeSuspended) {
        return truncated(price * 0.85);
    }
    if (zoneRumor == zonerumor::kTariffs) {
        return truncated(price * 1.2);
    }
    return price;
}

double upFrontOffset(int resourceId, int econRating)
{
    if (econRating < 5) {
        return -1.0;
    }
    if (econRating < 10) {
        return -0.5;
    }
    if (econRating < 15) {
        return -0.2;
    }
    return resourceId > kLastRawResource ? -0.1 : 0.0;
}

// The offset goes in before the cut and can cost a whole grade: value 6.3 at rating 8 becomes 5.8,
// grade 5 instead of 6.
int firstUnitBuyPrice(int resourceId, int basePrice, double econValue, int econRating, int zoneRumor)
{
    return unitBuyPrice(truncated(econValue + upFrontOffset(resourceId, econRating)), basePrice, zoneRumor);
}

// At rating 15 and price 500 the value moves by -0.1 - 0.1 = -0.2 per unit. Above rating 25 the
// first term turns positive.
double purchaseDrift(int unitPrice, int econRating, int zoneRumor)
{
    if (zoneRumor == zonerumor::kSurplus) {
        return 0.0;
    }
    return -(25 - econRating) / 100.0 - unitPrice / 5000.0;
}

PurchasePlan planPurchase(const PurchaseInput& in)
{
    PurchasePlan plan;
    double e = in.econValue + upFrontOffset(in.resourceId, in.econRating);
    plan.finalValue = e;
    const int credits = std::max(0, in.credits);
    for (int i = 1; i <= in.limit; ++i) {
        // firstUnitBuyPrice adds the offset itself and so gets the raw value; passing e would
        // apply it twice.
        const int p = i == 1 ? firstUnitBuyPrice(in.resourceId, in.basePrice, in.econValue, in.econRating, in.zoneRumor)
                             : unitBuyPrice(truncated(e), in.basePrice, in.zoneRumor);
        // When paying, a unit must cost less than what remains, so at least one credit is left.
        // Otherwise the total may reach the credits exactly: with 100 credits and a steady price
        // of 50, paying buys one unit and not paying plans two.
        const int within = in.paying ? credits - plan.total : credits;
        if (p >= within) {
            break;
        }
        if (!in.paying && plan.total + p > credits) {
            break;
        }
        plan.total += p;
        plan.units = i;
        e += purchaseDrift(p, in.econRating, in.zoneRumor);
        // The unit that empties the supply still counts. The exact 0 matters to saleGrade.
        if (e <= 0) {
            e = 0;
            plan.exhausted = true;
            break;
        }
    }
    plan.finalValue = e;
    return plan;
}

int saleGrade(double econValue, double econWeight)
{
    // A supply at exactly 0, as planPurchase leaves it, sells at grade 10; 0.4 is merely cut to
    // grade 0.
    if (econWeight > 0 && econValue == 0) {
        econValue = 10;
    }
    return truncated(econValue);
}

// Each factor is cut to whole credits before the next, so their order matters: 101 from another
// faction's maker gives 126, then 157 on the black market, then 196 in a shortage.
int unitSellPrice(const SaleInput& in)
{
    int price = sellPriceForExchangeGrade(saleGrade(in.econValue, in.econWeight), in.basePrice);
    const int z = in.zoneFaction;
    const int m = in.makerFaction;
    if (in.resourceId > kLastRawResource) {
        if (m != z && z != 0 && m != 0) {
            price = truncated(price * 1.25);
        } else if (in.tier == 0 && m == 7 && z == 7) {
            price = truncated(price * 1.15);
        }
    }
    if (z == 0 && in.tier == 0) {
        price = static_cast<int>(static_cast<float>(price) * 0.9f);
    }
    if (in.tier != 0) {
        price = static_cast<int>(static_cast<float>(price) * 1.25f);
    }
    if (in.zoneRumor == zonerumor::kShortage || in.zoneRumor == zonerumor::kTradeSuspended) {
        price = truncated(price * 1.25);
    }
    return price;
}

// The division's remainder stays with the row until it is sold out: of 3 units costing 100, one
// costs 33, two 66 and all three 100.
int costOfUnitsSold(int units, int rowCount, int rowCost)
{
    if (units >= rowCount || rowCount <= 0) {
        return rowCost;
    }
    return units * (rowCost / rowCount);
}

double saleEconomyShift(int rowUnits, int unitPrice, int econRating)
{
    // Infinity makes economyAfterSale end at 0, so one sale uses up the whole demand, and the
    // division by zero is avoided.
    if (econRating <= 0) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(rowUnits) * unitPrice / (econRating * 50.0);
}

double economyAfterSale(double value, double weight, double shift)
{
    if (weight >= 0) {
        return value;
    }
    return std::min(value + shift, 0.0);
}

// A shortage holds for all resources even without zoneRumorPresent; the plague rumours need that
// flag and cover the two medicines.
bool saleShiftSuppressed(int zoneRumor, bool zoneRumorPresent, int resourceId)
{
    if (zoneRumor == zonerumor::kShortage) {
        return true;
    }
    return zoneRumorPresent && plagueExportBlocks(zoneRumor, resourceId);
}

// The limits are exclusive: a profit of 500 gives 0, 501 gives 12 and 2501 gives 24.
int saleExperienceDie(int profit)
{
    if (profit > 2500) {
        return 24;
    }
    if (profit > 500) {
        return 12;
    }
    return 0;
}

int goldExtra(double goldScale, int profit)
{
    if (profit <= 0) {
        return 0;
    }
    return static_cast<int>(goldScale * profit - profit);
}

int saleBonusTrait(int blackMarketTier) { return blackMarketTier > 0 ? kExploiterTrait : kExactingTrait; }

// captainHasTrait must refer to the trait saleBonusTrait names for the same tier, since the log
// line is chosen by the same test. A total of 205 becomes 225.
SaleTraitBonus saleTraitBonus(int saleTotal, int blackMarketTier, bool captainHasTrait,
                              const std::string& captainName)
{
    SaleTraitBonus bonus;
    bonus.total = saleTotal;
    if (!captainHasTrait) {
        return bonus;
    }
    bonus.total = static_cast<int>(static_cast<float>(saleTotal) * 1.1f);
    bonus.logLine = captainName + (blackMarketTier > 0 ? "' Exploiter Trait claimed an extra 10% in illegal profits"
                                                       : "' Exacting Trait claimed an extra 10% in trade profits");
    return bonus;
}

// An embargo adds to either planet rumour. applies is set whatever the roll, so a gain of 0 can be
// told from no roll.
PurchaseRepGain rollPurchaseRepGain(int zoneRumor, int planetRumor)
{
    PurchaseRepGain rep;
    if (zoneRumor == zonerumor::kEmbargo) {
        rep.gain += randomBelow(2);
        rep.applies = true;
    }
    if (planetRumor == planetrumor::kTradeBlockade) {
        rep.gain += randomBelow(2);
        rep.applies = true;
    } else if (planetRumor == planetrumor::kPlagueBlockade) {
        rep.gain += randomBelow(3);
        rep.applies = true;
    }
    return rep;
}

// The id breaks ties between equal names, which gives sorting a strict order. The comparison is
// case-sensitive.
bool nameBefore(const std::string& a, int idA, const std::string& b, int idB)
{
    const int order = a.compare(b);
    if (order != 0) {
        return order < 0;
    }
    return idA < idB;
}

// Supply grades give 0 and demand stops at 10: -4 gives 4, -14 gives 10.
int demandOfGrade(int grade) { return std::clamp(-grade, 0, 10); }

}  // namespace exchange
