/*
 * Works out which levels of a contact's offers can be taken, what they cost and how they are
 * worded. The four requirement methods scale a table value by one of the contact's factors;
 * offerAvailability holds the results against contact, captain and zone, and currentOfferLevel
 * climbs the levels with it for kinds that have no held grade. The text methods turn those answers
 * into words. Captain and zone are copied at construction, so a later change of money or
 * reputation needs a new object. The free functions at the end work out discounts and pardon
 * prices without that object.
 */
#include "contacts/KVContactOfferLevels.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

#include "models/world/KVEGameContactModel.h"
#include "rules/KVContactOffers.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRankTitles.h"
#include "rules/KVTextFormat.h"

namespace {

// The holding kinds: the captain holds a grade of them.
constexpr int kEdict = 2;
constexpr int kRank = 3;
constexpr int kPermit = 4;

}  // namespace

int KVContactOfferLevels::influenceRequired(int kind, int level) const
{
    // Level 0 means nothing is taken, so it needs nothing, and the offer table is not asked for
    // it.
    if (level == 0) {
        return 0;
    }
    return contact->scaleByPercentFactor(contactOfferInfluenceRequired(kind, level));
}

int KVContactOfferLevels::repRequired(int kind, int level) const
{
    return level == 0 ? 0 : contact->scaleByDiscountFactor(contactOfferRepRequired(kind, level));
}

int KVContactOfferLevels::personalRepCost(int kind, int level) const
{
    return level == 0 ? 0 : contact->scaleByDiscountFactor(contactOfferRepCost(kind, level));
}

int KVContactOfferLevels::creditCost(int kind, int level) const
{
    return level == 0 ? 0 : contact->scaleByPriceFactor(contactOfferCreditCost(kind, level));
}

int KVContactOfferLevels::currentOfferLevel(int kind) const
{
    switch (kind) {
    case kEdict:
        return captain.edict;
    case kRank:
        return captain.rank;
    case kPermit:
        return captain.permit;
    default:
        break;
    }
    const int top = contactOfferMaxLevel(kind);
    if (top < 1) {
        return top;
    }
    // The first level that cannot be taken ends the climb. If levels 1 to 3 are open and level 4
    // lacks credits, the result is 3; if level 1 is already closed, it is 0. Money and reputation
    // are part of the test, so a poorer captain can get a lower result from the same contact.
    for (int level = 1; level <= top; ++level) {
        if (offerAvailability(kind, level) != kAvailable) {
            return level - 1;
        }
    }
    return top;
}

int KVContactOfferLevels::offerAvailability(int kind, int level) const
{
    // The top level is checked first, so the requirement lookups further down are not made for a
    // level beyond it.
    if (level > contactOfferMaxLevel(kind)) {
        return kAboveMax;
    }
    switch (kind) {
    case kRank:
        if (contact->getOfferRank() < level) {
            return kAboveContact;
        }
        // Three ranks open per point of the zone's military rating, so a rating of 2 allows rank 6
        // and refuses rank 7. Permits and edicts get two levels per point.
        if (level > 3 * zone.militaryRating) {
            return kAboveZone;
        }
        break;
    case kPermit:
        if (contact->getOfferPermit() < level) {
            return kAboveContact;
        }
        if (level > 2 * zone.econRating) {
            return kAboveZone;
        }
        break;
    case kEdict:
        if (contact->getOfferEdict() < level) {
            return kAboveContact;
        }
        if (level > 2 * zone.militaryRating) {
            return kAboveZone;
        }
        break;
    // These two kinds are bound by the zone's military rating but have no level limit from the
    // contact here.
    case 21:
    case 23:
        if (level > 2 * zone.militaryRating) {
            return kAboveZone;
        }
        break;
    default:
        break;
    }
    if (influenceRequired(kind, level) > contact->getInfluenceScore()) {
        return kLacksInfluence;
    }
    if (repRequired(kind, level) > captain.effectiveRep) {
        return kLacksEffectiveRep;
    }
    const int burn = personalRepCost(kind, level);
    // A level that burns nothing passes even with negative Personal Reputation: at -5 a plain 0 >
    // -5 would refuse it. The price test below treats a free level and negative money the same
    // way.
    if (burn != 0 && burn > contact->getContactRep()) {
        return kLacksPersonalRep;
    }
    const int price = creditCost(kind, level);
    if (price != 0 && price > captain.money) {
        return kLacksCredits;
    }
    return kAvailable;
}

std::string KVContactOfferLevels::offerStateText(int kind, int level, int state) const
{
    // The level in force is named before state is looked at, so state matters only for the other
    // levels.
    if (level == currentOfferLevel(kind)) {
        switch (kind) {
        case kEdict:
            return "Current Warrant";
        case kRank:
            return "Current Rank";
        case kPermit:
            return "Current Permit";
        case 6:
            return "Ready to Visit";
        case 7: case 19: case 21: case 22: case 23: case 24: case 25: case 26: case 28: case 29: case 41: case 44:
            return "Available Now";
        default:
            return "Not Available";
        }
    }
    switch (state) {
    case kAvailable:
        switch (kind) {
        case kRank:
            return "Ready to Promote";
        case 6:
            return "Ready to Visit";
        case 7:
            return "Ready to Recruit";
        case 19:
            return "Ready to Use";
        case 25:
            return "Ready to Meet";
        default:
            return "Ready to Purchase";
        }
    case kLacksEffectiveRep:
        return formatText("Lack E. Rep (%d)", repRequired(kind, level));
    case kLacksInfluence:
        return formatText("Lack Influence (%d)", influenceRequired(kind, level));
    case kLacksCredits:
        return formatText("Lack Credits (%s)", formatMoney(creditCost(kind, level)));
    case kAboveMax:
        return "Max Level";
    case kAboveZone:
        return "Beyond Zone Max";
    case kAboveContact:
        return "Beyond Contact Max";
    case kLacksPersonalRep:
        return formatText("Lack P. Rep (%d)", personalRepCost(kind, level));
    default:
        return "Not Available";
    }
}

std::string KVContactOfferLevels::offerLevelText(int kind, int level) const
{
    static const char* const access[] = {"Access", "Reduced Risk", "Improved Access", "Safeguarded Access",
                                         "Ironclad Access"};
    static const char* const intros[] = {"Bare Bones",  "Recommended",  "Well Recommended", "Highly Recommended",
                                         "High Favor",  "Prized Favor", "Esteemed Intro",   "Heroic Intro"};
    static const char* const supply[] = {"Trickle Supply (3 yrs)",   "Drip Supply (2.6 yrs)",
                                         "Minimal Stock (2.3 yrs)",  "Uncut Stock (2 yrs)",
                                         "Trusted Trader (1.5 yrs)", "Prime Trader (1 yr)",
                                         "Cartel Supply (38 wks)",   "Cartel Exalted (26 wks)"};
    static const char* const salvage[] = {"Vapors", "Whispers", "Rumors", "First Alert", "Salvage Network"};
    static const char* const economic[] = {"Gossip", "Chatter", "Rumors", "First Alert", "Economic Network"};
    static const char* const recruits[] = {"Gossip", "Advance Notice", "Rumors", "First Pick", "Talent Network"};
    auto pick = [level](const char* const* names, int count) -> std::string {
        // Levels count from 1 and the names from 0. Level 0, or a level past the end of the list,
        // gives an empty string instead of a read outside the array.
        return level >= 1 && level <= count ? names[level - 1] : "";
    };
    switch (kind) {
    case kEdict:
        return hunterRankTitle(level, contact->getFactionId());
    case kRank:
        // The military title follows the captain's standing faction, while the edict title above
        // follows the contact's own faction.
        return militaryRankTitle(level, factionRankTitleSet(captain.standingFaction));
    case kPermit:
        return traderRankTitle(level);
    case 6:
        return pick(access, 5);
    case 7:
        return formatText("Level %d", level);
    case 19: {
        // At level 4 this gives 20, 8 or 12 percent, depending on which discount offer the contact
        // carries.
        const int step = contact->getOfferDiscount() == 32 ? 5 : contact->getOfferDiscount() == 34 ? 2 : 3;
        return formatText("Save %d%%", step * level);
    }
    case 21:
        return formatText("Level %d Weaponry", level + 3);
    case 22:
    case 24:
    case 41:
        return formatText("Level %d Gear", level);
    case 23:
        return formatText("Level %d Armor", level + 3);
    case 25:
        return pick(intros, 8);
    case 26:
        return pick(supply, 8);
    case 28:
        return pick(salvage, 5);
    case 29:
        return pick(economic, 5);
    case 44:
        return pick(recruits, 5);
    default:
        return "";
    }
}

std::string KVContactOfferLevels::currentStandingText(int kind) const
{
    const char* faction = factionName(captain.standingFaction);
    const int grade = currentOfferLevel(kind);
    std::string text;
    switch (kind) {
    case kEdict:
        if (grade == 0) {
            text = formatText("I currently hold no Edict with %s.", faction);
        } else {
            text = formatText("I am currently carrying an %s Edict and am known as a %s (%d Rank).",
                              faction, hunterRankTitle(grade, contact->getFactionId()), grade);
        }
        return text;
    case kRank:
        if (grade == 0) {
            text = formatText("I currently hold no Rank in the %s military.", faction);
        } else {
            text = formatText("I am known as a %s (Rank %d) within the %s military.",
                              militaryRankTitle(grade, factionRankTitleSet(captain.standingFaction)), grade, faction);
        }
        return text;
    case kPermit:
        if (grade == 0) {
            text = formatText("We currently hold no Permit with %s.", faction);
        } else {
            text = formatText("We currently hold a %s Permit (Rank %d) with %s.",
                              traderRankTitle(grade), grade, faction);
        }
        return text;
    default:
        return "";
    }
}

std::string formatContactText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The text is kept in a variable because va_end has to run before the function returns.
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

const char* standingServiceIcon(int kind)
{
    return kind == kEdict ? "icon_contact_edict.png" : kind == kRank ? "icon_contact_rank.png"
                                                                     : "icon_contact_permit.png";
}

const char* standingServiceTitle(int kind)
{
    return kind == kEdict ? "Carry Faction Edict" : kind == kRank ? "Military Promotion" : "License Trade Permit";
}

int reduceByPercent(int value, int percent)
{
    if (percent <= 0) {
        return value;
    }
    const float v = static_cast<float>(value);
    // The remainder is cut here, not the discount: 99 less 10 percent is 89.1 and gives 89.
    return static_cast<int>(v - v * static_cast<float>(percent) / 100.0f);
}

int reduceBurnByPercent(int burn, int percent)
{
    if (percent <= 0) {
        return burn;
    }
    // Here the discount is cut before it is taken off: 10 percent of 99 is 9.9, cut to 9, which
    // leaves 90 where reduceByPercent gives 89. Swapping the two functions would shift figures by
    // a point.
    return burn - static_cast<int>(static_cast<float>(burn) * static_cast<float>(percent) / 100.0f);
}

int contactPardonPrice(const KVEGameContactModel* contact, int rep, int govRating, int talentDiscount)
{
    if (rep >= 0) {
        return 0;
    }
    float base = 1000.0f;
    const float government = 1.0f + static_cast<float>(govRating) / 50.0f;
    // The debt is walked down in blocks of 5, and a started block counts in full. With a
    // government rating of 0 a debt of 12 takes three steps (12, 7, 2) and gives 1000 + 3 * 5000 =
    // 16000; a rating of 50 doubles the steps and gives 31000. Deeper debts also pass through the
    // dearer steps above 25 and above 50.
    for (int n = -rep; n > 0; n -= 5) {
        const float step = n > 50 ? 15000.0f : n > 25 ? 10000.0f : 5000.0f;
        base = static_cast<float>(static_cast<int>(base + government * step));
    }
    // The pardon factor is the seventh of the contact's trait factors, the
    // one the faction-bound trait lowers; factors 1, 2, 5 and 6 belong to the
    // payment, time and conflict rules.
    int price = static_cast<int>(contact->getTraitFactor7() * base);
    // Each factor works on a figure already cut to whole credits, so changing their order can
    // change the price.
    price = contact->scaleByPriceFactor(price);
    if (talentDiscount > 0) {
        price = static_cast<int>(static_cast<float>(price) * (1.0f - static_cast<float>(talentDiscount) / 100.0f));
    }
    return price;
}
