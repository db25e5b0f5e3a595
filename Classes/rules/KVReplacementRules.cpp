/*
 * Works out from plain input values which components can take the place of a fitted one, what the
 * swap costs and whether the ship may accept it. On the list side, shownCandidates filters with
 * passes and then orders the surviving indices with comesBefore. On the detail side,
 * judgeReplacement prices the swap and hands one Verdict through the ship, craft and consequence
 * rules; these set its notice and can refuse, so their order decides what the player reads. The
 * last functions compute turns and the crew's weapon group for an installation. No mutable state
 * is kept between calls.
 */
#include "rules/KVReplacementRules.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVNameOrder.h"
#include "rules/KVTextFormat.h"

namespace replacement {

namespace {

// Arguments are forwarded as they are to a printf-style format, so the callers below hand over
// std::string values through c_str().
template <class... Args>
std::string replacementText(const char* format, Args... args)
{
    return formatText(format, args...);
}

// The tie-break of the orders that compare one figure first.
int replacementTieBreak(const Candidate& a, const Candidate& b)
{
    // Lower subType first, then lower level, then lower list price. A result of 0 means all three
    // are equal, and comesBefore then falls back to the id.
    if (a.subType != b.subType) {
        return a.subType < b.subType ? -1 : 1;
    }
    if (a.componentLevel != b.componentLevel) {
        return a.componentLevel < b.componentLevel ? -1 : 1;
    }
    if (a.listPrice() != b.listPrice()) {
        return a.listPrice() < b.listPrice() ? -1 : 1;
    }
    return 0;
}

// Last resort of every order in comesBefore; without it two candidates with equal figures would
// have no defined order between them.
bool replacementIdBefore(const Candidate& a, const Candidate& b) { return a.id < b.id; }

// Type 4 is what the range filters and the range order test for, since weaponRange is 0 on a
// component without a mounted weapon.
bool isWeapon(const Candidate& c) { return c.componentType == 4; }

}  // namespace

// ---- The list ----

bool isExtraProgressionHead(int componentId)
{
    // These are component ids, not types or levels. A level 1 component needs no entry, because
    // passes asks for this list when the level is above 1.
    static const int kHeads[] = {38, 69, 71, 73, 75, 81, 89, 90, 92, 95, 97, 148, 209, 236, 318, 467, 470};
    return std::find(std::begin(kHeads), std::end(kHeads), componentId) != std::end(kHeads);
}

// Checked in passes apart from the level test, so these two ids stay out of the progression view
// even at level 1.
bool isHiddenProgressionHead(int componentId) { return componentId == 255 || componentId == 442; }

// Must accept the same values as the cases of categoryMatches. A value accepted here without a
// case there would mark a category as active that nothing can match, and the list would come out
// empty.
bool isCategoryFilter(int value) { return (value >= 2 && value <= 7) || value == 33 || (value >= 37 && value <= 39); }

bool categoryMatches(int value, const Candidate& c)
{
    // A component can belong to more than one category: type 24 passes both 3 and 7, and a
    // component of another type with officer cabins still passes 2. Likewise craft capacity is
    // enough for 33, whatever the type.
    const int t = c.componentType;
    switch (value) {
    case 2: return t == 5 || c.holdsOfficer > 0;
    case 38: return t == 6;
    case 3: return t == 2 || t == 24;
    case 37: return t == 13;
    case 5: return t == 10 || t == 26;
    case 39: return t == 8 || t == 12;
    case 6: return t == 11 || t == 27 || t == 14;
    case 7: return t >= 15 && t <= 24;
    case 33: return c.holdsCraft > 0 || t == 7 || t == 25;
    case 4: return t == 4;
    default: return false;
    }
}

bool passes(const Candidate& c, const std::set<int>& filters, const ListContext& context)
{
    // Falling short in one rating is enough to drop the candidate; a rating equal to the minimum
    // suffices.
    if (filters.count(kFilterIgnoreMinimums) == 0 &&
        (c.minEcon > context.econRating || c.minZuza > context.starportRating || c.minMil > context.militaryRating)) {
        return false;
    }
    // The progression view shows one entry per progression head, so higher levels are dropped here
    // unless listed as extra heads. With progressionView false this whole test is skipped and
    // every level can appear.
    if (context.progressionView &&
        ((c.componentLevel > 1 && !isExtraProgressionHead(c.id)) || isHiddenProgressionHead(c.id))) {
        return false;
    }
    // Starting as active for a foreign component makes it fail the final test unless some faction
    // filter sets factionMatch. A component with faction 0 or the zone's own faction starts
    // inactive and needs no filter.
    bool factionActive = c.factionId != 0 && c.factionId != context.zoneFactionId;
    bool factionMatch = false;
    bool rangeActive = false;
    bool rangeMatch = false;
    bool categoryActive = false;
    bool categoryMatch = false;
    // Filters that must hold on their own return false at once, while the "or" groups collect an
    // active and a match flag for the test at the end. The outcome therefore doesn't depend on the
    // order of the set. Values without a branch, such as kFilterClear and kFilterProgression,
    // change nothing here.
    for (const int value : filters) {
        if (value == kFilterExactMatch) {
            if (c.componentType != context.replacedType) {
                return false;
            }
        } else if (value == kFilterDrill) {
            if (c.subType != context.drillSubType) {
                return false;
            }
        } else if (value >= 8 && value <= 12) {
            // A range filter excludes non-weapons outright, even if another marked filter would
            // admit them.
            if (!isWeapon(c)) {
                return false;
            }
            rangeActive = true;
            // Values 8 to 12 stand for ranges 1 to 5: with 8 and 10 marked, weapons of range 1 or
            // 3 match.
            rangeMatch = rangeMatch || c.weaponRange == value - 7;
        } else if (value >= 21 && value <= 32) {
            // Values 21 to 32 stand for factions 1 to 12, so 23 admits faction 3. Marking one also
            // makes the group active for components of faction 0 and of the zone's faction, which
            // then drop out unless matched.
            factionActive = true;
            factionMatch = factionMatch || c.factionId == value - 20;
        } else if (value == kFilterAnyFaction) {
            // Sets the match without making the group active: foreign components get in, and
            // components without a faction stay in.
            factionMatch = true;
        } else if (isCategoryFilter(value)) {
            categoryActive = true;
            categoryMatch = categoryMatch || categoryMatches(value, c);
        }
    }
    // A group without a marked filter is inactive and can't reject; an active group needs at least
    // one match.
    return !(factionActive && !factionMatch) && !(rangeActive && !rangeMatch) && !(categoryActive && !categoryMatch);
}

bool comesBefore(const Candidate& a, const Candidate& b, int mode, bool progressionView)
{
    // Negative d puts a first, positive puts b first, and 0 leaves the decision to the id.
    int d = 0;
    switch (mode) {
    case kSortType:
        if (progressionView) {
            d = compareNames(a.progressionName, b.progressionName);
        } else {
            d = a.componentType != b.componentType ? (a.componentType < b.componentType ? -1 : 1)
                                                   : replacementTieBreak(a, b);
        }
        break;
    case kSortNameAZ:
        d = compareNames(a.name, b.name);
        break;
    case kSortNameZA:
        d = progressionView ? compareNames(b.progressionName, a.progressionName) : compareNames(b.name, a.name);
        break;
    case kSortPrice:
        // Cheapest first; at an equal list price the lower install value wins. This order does
        // without replacementTieBreak, which compares the list price itself.
        d = a.listPrice() != b.listPrice()       ? (a.listPrice() < b.listPrice() ? -1 : 1)
            : a.installValue != b.installValue ? (a.installValue < b.installValue ? -1 : 1)
                                               : 0;
        break;
    case kSortMass:
        // Heaviest first, so the signs are reversed against the other figures; the tie-break still
        // runs upwards.
        d = a.mass != b.mass ? (a.mass > b.mass ? -1 : 1) : replacementTieBreak(a, b);
        break;
    case kSortFaction:
        // Highest faction id first, which puts components of faction 0 at the end.
        d = a.factionId != b.factionId ? (a.factionId > b.factionId ? -1 : 1) : replacementTieBreak(a, b);
        break;
    case kSortRange:
        // Weapons come before everything else. Returning here keeps the two halves apart, so each
        // may use its own figure: weapons by rising range, the rest by falling list price.
        if (isWeapon(a) != isWeapon(b)) {
            return isWeapon(a);
        }
        if (isWeapon(a)) {
            d = a.weaponRange != b.weaponRange ? (a.weaponRange < b.weaponRange ? -1 : 1) : replacementTieBreak(a, b);
        } else {
            d = a.listPrice() != b.listPrice() ? (a.listPrice() > b.listPrice() ? -1 : 1) : 0;
        }
        break;
    default:
        // Neither of two candidates comes before the other, so they count as equal and the stable
        // sort in shownCandidates leaves them in input order.
        return false;
    }
    return d != 0 ? d < 0 : replacementIdBefore(a, b);
}

std::vector<int> shownCandidates(const std::vector<Candidate>& all, const std::set<int>& filters,
                                 const ListContext& context, int mode)
{
    // Holds positions in all rather than component ids, so a result is valid just as long as that
    // vector keeps its order.
    std::vector<int> shown;
    shown.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        if (passes(all[i], filters, context)) {
            shown.push_back(static_cast<int>(i));
        }
    }
    // The sort has to be stable for modes without an order of their own and for candidates that
    // share an id; in both cases comesBefore answers false both ways.
    std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
        return comesBefore(all[static_cast<size_t>(a)], all[static_cast<size_t>(b)], mode, context.progressionView);
    });
    return shown;
}

// ---- Prices ----

int talentPercent(int skill) { return std::max(skill, 0) + 10; }

float priceFactor(int allyPercent, int edictPercent, int talentPercent)
{
    // Each percent is clamped before the sum, so a negative one can't raise the price or offset
    // another discount.
    const int ally = std::clamp(allyPercent, 0, 100);
    const int edict = std::clamp(edictPercent, 0, 100);
    const int talent = std::clamp(talentPercent, 0, 100);
    // Tested on whole numbers, so a full discount gives exactly 0 rather than a rounding remainder
    // from the subtractions below.
    if (ally + edict + talent >= 100) {
        return 0.0f;
    }
    // The discounts add up instead of multiplying: 10, 5 and 20 percent give about 0.65.
    // Subtracting them one by one in single precision fixes the rounding, and since the prices
    // truncate, another order or type could shift a price by one.
    float factor = 1.0f;
    factor -= static_cast<float>(ally) / 100.0f;
    factor -= static_cast<float>(edict) / 100.0f;
    factor -= static_cast<float>(talent) / 100.0f;
    return std::max(factor, 0.0f);
}

int priceAt(int listPrice, float factor)
{
    // The cast drops the fraction: 2501 at 0.5 is 1250.5 and shows as 1250.
    return std::max(0, static_cast<int>(static_cast<float>(listPrice) * factor));
}

int tradeInValue(int installValue, int damagePercent)
{
    // Every point of damage takes one percent of the install value off the share. At 10 damage
    // about a quarter remains, or roughly 2500 of 10000; the lower bound keeps heavier damage from
    // turning the trade-in into a charge.
    const float share = std::max(0.35f - static_cast<float>(damagePercent) / 100.0f, 0.0f);
    return std::max(0, static_cast<int>(static_cast<float>(installValue) * share));
}

NetPrice netPrice(int listPrice, float factor, int tradeIn)
{
    // The trade-in is subtracted before truncation, so this isn't always priceAt less the
    // trade-in. A trade-in above the price makes the figure negative, which the minimum below
    // catches.
    const int computed = static_cast<int>(factor * static_cast<float>(listPrice) - static_cast<float>(tradeIn));
    NetPrice net;
    // With a list price of 10000, factor 0.5 and trade-in 3000, the computed 2000 is raised to
    // 2500 and flagged. Exactly 2500 isn't flagged, though the price is the same.
    net.minimumLabour = computed < kMinimumLabour;
    net.price = net.minimumLabour ? kMinimumLabour : computed;
    return net;
}

// Worked out in double precision and truncated: 10 becomes 8, and 1 becomes 0.
int altaMesaInstallTime(int installTime) { return static_cast<int>(installTime * 0.85); }

std::string lackingRatings(int minZuza, int minEcon, int minMil, int starportRating, int econRating,
                           int militaryRating)
{
    // judgeReplacement takes an empty result to mean that the ratings suffice, so nothing may be
    // added when no rating is short.
    std::string list;
    if (minZuza > starportRating) {
        list += replacementText("%d Starport, ", minZuza);
    }
    if (minEcon > econRating) {
        list += replacementText("%d Economy, ", minEcon);
    }
    if (minMil > militaryRating) {
        list += replacementText("%d Military, ", minMil);
    }
    // Each part ends in a comma and a space; the last pair is cut off here.
    if (list.size() > 1) {
        list.resize(list.size() - 2);
    }
    return list;
}

// ---- The detail's rules ----

namespace {

constexpr const char* kRefusalIcon = "icon_event_skill_repair_fail.png";
constexpr const char* kWarningIcon = "icon_event_travel_warning.png";

bool isCargoType(int type) { return type == 2 || type == 24; }
// Types whose replacement is checked for crew beds and officer cabins in replacementConsequences.
bool isRoomType(int type) { return type == 1 || type == 5 || type == 6 || type == 7; }

// The chain that keeps a ship flyable: the first rule that holds sets the
// notice (or a line of its own) and refuses.
void replacementShipRules(const DetailInput& in, Verdict& v)
{
    // The order matters, because one branch at most runs. Rules on removing a vital component come
    // before those on adding a second one, so trading type 1 for type 9 reports the missing
    // Bridge.
    const int o = in.oldType;
    const int n = in.newType;
    const auto refuse = [&v](const char* text) {
        v.notice = text;
        v.allowed = false;
    };
    if (o == 1 && n != 1) {
        refuse("Your ship must have a Bridge. How else, oh how will you fly it?");
    } else if (o == 9 && n != 9) {
        refuse("Your ship must have a Hyperwarp Drive.");
    } else if (o == 3 && n != 3) {
        refuse("A Void Engine is a critical component of any spacing vessel and cannot be removed.");
    } else if (o != 1 && n == 1) {
        refuse("Your ship's bridge is its command center, and there can be only one.");
    } else if (o != 9 && n == 9) {
        // Written as a line of its own and not as the notice, so it appears above the closing
        // refusal that judgeReplacement adds.
        v.lines.push_back({"Your ship can only have one Hyperwarp Drive.", LineStyle::WhiteLabel, ""});
        v.allowed = false;
    } else if (o != 3 && n == 3) {
        v.lines.push_back({"Your ship can only have one Void Engine.", LineStyle::WhiteLabel, ""});
        v.allowed = false;
    } else if (isCargoType(o) && !isCargoType(n)) {
        // A count of 1 means the hold being replaced is the last one. Swapping one cargo type for
        // the other, 2 for 24, doesn't get here.
        if (in.cargoHolds <= 1) {
            refuse("Every Velmorran vessel must have at least one cargo hold.");
        }
    } else if (in.oldLinkedByType && n != o) {
        refuse(o == 4 ? "This ship weapon is built into one of the ship's structural hardpoint and can only be "
                        "replaced by another ship weapon."
                      : "This component is built into the ship's superstructure such that it can only be replaced "
                        "by a component of the same type.");
    }
}

// The craft rules; true when one held.
bool replacementCraftRules(const DetailInput& in, Verdict& v)
{
    // Counts after the swap come from the ship's sum less the old component plus the new. With 2
    // hangars in total, 1 of them in the old component and none in the new, 1 is left. Replacing
    // the only Launch Bay with another type takes baysAfter from 1 to 0.
    const int hangarsLeft = in.summary.craft - in.oldHolds.craft;
    const int newHangars = hangarsLeft + in.newHolds.craft;
    const int baysAfter = in.launchBays - (in.oldType == 7 ? 1 : 0) + (in.newType == 7 ? 1 : 0);
    std::string notice;
    if (newHangars > in.maxCraft) {
        notice = replacementText("This hull can at maximum dock %d craft and this new component would exceed that "
                                 "maximum.",
                                 in.maxCraft);
    } else if (in.newHolds.craft > 0 && in.newType != 7 && in.launchBays == 0) {
        // A new component of type 7 is exempt, since it brings the bay its own hangar needs.
        notice = "Craft cannot launch or operate without a Launch Bay component. This new component would add a "
                 "craft hangar that cannot be used. You must install a Launch Bay component first.";
    } else if (newHangars > 0 && baysAfter <= 0) {
        // Reached when hangars would remain while the swap leaves no Launch Bay.
        notice = replacementText(hangarsLeft == 1 ? "Our ship has %d hangar for craft that require a Launch Bay "
                                                    "component. We cannot remove this component until these hangars "
                                                    "have been decommissioned and removed."
                                                  : "Our ship has %d hangars for craft that require a Launch Bay "
                                                    "component. We cannot remove this component until these hangars "
                                                    "have been decommissioned and removed.",
                                 hangarsLeft);
    } else if (in.dockedCraft && in.newHolds.craft != 1) {
        // A docked craft needs a replacement with exactly one hangar; one with none or with
        // several is refused.
        notice = replacementText("A %s %s is docked in the Craft Hangar provided by this component. We can only "
                                 "replace this component with another hangar or must sell our craft before we can "
                                 "upgrade.",
                                 in.dockedCraftName.c_str(), in.dockedCraftTypeName.c_str());
    } else {
        return false;
    }
    // Replaces any notice an earlier rule has set. When no craft rule holds, the verdict is left
    // untouched.
    v.notice = notice;
    v.allowed = false;
    return true;
}

void replacementConsequences(const DetailInput& in, Verdict& v)
{
    // Called while the verdict is still allowed. The old component's type picks the branch, and a
    // second part looks at what the new one adds. There is a single notice, so a later rule that
    // applies overwrites the text of an earlier one.
    const int o = in.oldType;
    const int n = in.newType;
    if (isCargoType(o)) {
        if (in.newHolds.cargo < in.oldHolds.cargo) {
            const int fewer = in.oldHolds.cargo - in.newHolds.cargo;
            // Free space after the swap; negative means cargo without a place. With 100 in total,
            // an old hold of 40, a new one of 10 and 85 aboard, room is -15: the text names 30
            // fewer units and 15 to discard, and the swap is refused.
            const int room = in.summary.cargo - in.oldHolds.cargo + in.newHolds.cargo - in.cargoAboard;
            if (room < 0) {
                v.notice = replacementText("The new component stores %d fewer units of cargo than the hold it is "
                                           "replacing. To allow this upgrade, the %d least-expensive units of cargo "
                                           "must be discarded.",
                                           fewer, -room);
                v.allowed = false;
            } else {
                v.notice = replacementText("The new component stores %d fewer units of cargo than the hold it is "
                                           "replacing.",
                                           fewer);
            }
        }
    } else if (o == 10) {
        if (n == 10) {
            v.notice = "Crew that are equipping weapons and armor from this weapons locker will automatically begin "
                       "using equipment of the same type from the replacement locker.";
            v.noticeIsWarning = true;
        } else if (in.lockers > 1) {
            // Left without the warning flag, so the line stays blue, unlike the two other locker
            // notices.
            v.notice = "Crew that are equipping weapons and armor from this weapons locker will automatically switch "
                       "to equipment of the same type from the other installed locker.";
        } else {
            v.notice = "Crew that are equipping weapons and armor from this weapons locker will automatically switch "
                       "to the most basic weaponry.";
            v.noticeIsWarning = true;
        }
    } else if (isRoomType(o)) {
        if (in.oldHolds.crew > 0) {
            const int bedsAfter = in.summary.crew - in.oldHolds.crew + in.newHolds.crew;
            // Crew are compared for the active ship alone. With 12 beds in total, 4 old and 2 new,
            // 10 remain, so a crew of 11 must lose 1 first.
            if (in.isActiveShip && in.crew > bedsAfter) {
                v.notice = replacementText("The new component provides fewer beds than the component it is "
                                           "replacing. You would first have to dismiss %d crew before you could "
                                           "proceed.",
                                           in.crew - bedsAfter);
                v.allowed = false;
            }
            if (bedsAfter > in.maxLifeSupport) {
                v.notice = replacementText("The new component will increase your bed count above the maximum crew "
                                           "this ship type can support. Your ship can only support a Max Crew of %d "
                                           "and therefore installing this component will not add crew beyond that "
                                           "count.",
                                           in.maxLifeSupport);
                v.noticeIsWarning = true;
            }
        } else if (in.oldHolds.officer > 0 && in.newHolds.officer < in.oldHolds.officer) {
            const int cabinsAfter = in.summary.officer - in.oldHolds.officer + in.newHolds.officer;
            if (in.isActiveShip && in.officers > cabinsAfter) {
                v.notice = replacementText("The new component provides fewer officer cabins than the component it "
                                           "is replacing. You would first have to dismiss %d officers before you "
                                           "could proceed.",
                                           in.officers - cabinsAfter);
                v.allowed = false;
            }
            if (cabinsAfter > in.maxOfficer) {
                v.notice = replacementText("The new component will increase your officer cabin count above the "
                                           "maximum officers this ship type can support. Your ship can only support "
                                           "a Max Officers of %d and therefore installing this component will not "
                                           "add officer capacity beyond that count.",
                                           in.maxOfficer);
                v.noticeIsWarning = true;
            }
        }
    }
    // Runs whatever the old type was, so a room put in place of something else is checked against
    // the ship's limits too. Going over a limit warns but doesn't refuse: 10 beds plus 4 new ones
    // against a maximum of 12 still installs.
    if (v.allowed && isRoomType(n)) {
        if (in.newHolds.officer > 0 && in.summary.officer - in.oldHolds.officer + in.newHolds.officer > in.maxOfficer) {
            v.notice = replacementText("The new officer quarters will provide more beds than the maximum officer "
                                       "count this ship type can support. Your ship can only support a Max Officer "
                                       "count of %d.",
                                       in.maxOfficer);
            v.noticeIsWarning = true;
        }
        if (in.newHolds.crew > 0 && in.summary.crew - in.oldHolds.crew + in.newHolds.crew > in.maxLifeSupport) {
            v.notice = replacementText("The new component will increase your bed count above the maximum crew this "
                                       "ship type can support. Your ship can only support a Max Crew of %d.",
                                       in.maxLifeSupport);
            v.noticeIsWarning = true;
        }
    }
}

}  // namespace

Verdict judgeReplacement(const DetailInput& in)
{
    Verdict v;
    // Computed before any rule, so each return below hands back a filled price, refusals included.
    v.price = netPrice(in.listPrice, in.factor, in.tradeIn);
    const std::string lacking = lackingRatings(in.minZuza, in.minEcon, in.minMil, in.starportRating, in.econRating,
                                               in.militaryRating);
    // Missing ratings and a foreign faction don't return, so the player can read both reasons
    // together, followed by those found further down.
    if (!lacking.empty()) {
        v.lines.push_back({replacementText("This ship upgrade requires higher ratings: %s.", lacking.c_str()),
                           LineStyle::RedBlock, "icon_event_skill_shipops_fail.png"});
        v.allowed = false;
    }
    if (in.newFactionId != 0 && in.newFactionId != in.zoneFactionId) {
        v.lines.push_back({replacementText("This ship upgrade is only sold by %s starports.",
                                           factionShortName(in.newFactionId)),
                           LineStyle::RedBlock, factionSmallBannerImage(in.newFactionId)});
        v.allowed = false;
    }
    // Money equal to the price is enough. The comparison uses the net price with the minimum
    // labour already applied.
    if (v.price.price > in.money) {
        v.lines.push_back({"We lack the funds to finance this ship upgrade.", LineStyle::RedBlock, kRefusalIcon});
        v.allowed = false;
        return v;
    }
    // freeMass already leaves out the old component. If that one had negative Mass, its relief is
    // gone from the figure, which is why the text differs in that case.
    if (in.newMass > in.freeMass) {
        v.allowed = false;
        v.lines.push_back(
            {in.oldMass < 0
                 ? replacementText("Your ship's hull lacks the %d Mass required for the new component. Replacing a "
                                   "Mass reducing component requires Mass for both the new component but also to "
                                   "compensate for the removal of the reducer.",
                                   in.newMass)
                 : replacementText("Your ship's hull only has %d Mass available and cannot install this %d Mass "
                                   "component.",
                                   in.freeMass, in.newMass),
             LineStyle::RedBlock, kRefusalIcon});
        return v;
    }
    replacementShipRules(in, v);
    // Skipped for a ship parked in the zone and after any earlier refusal, so a notice from the
    // ship rules isn't overwritten here.
    if (v.allowed && !in.parkedInZone && (in.passengers > 0 || in.prisoners > 0)) {
        if (in.summary.guest - in.oldHolds.guest < in.passengers && in.oldHolds.guest > in.newHolds.guest) {
            v.notice = "This upgrade would not support our current passengers.";
            v.allowed = false;
        } else if (in.summary.prisoner - in.oldHolds.prisoner < in.prisoners &&
                   in.oldHolds.prisoner > in.newHolds.prisoner) {
            v.notice = "This upgrade would not safely house our current prisoners.";
            v.allowed = false;
        }
    }
    // Called before the test so that it runs even if something was refused already; its notice
    // then takes precedence in the closing line.
    const bool craftRefused = replacementCraftRules(in, v);
    // Also catches refusals from the ratings and the faction, so neither the consequences nor the
    // installation time are shown for them.
    if (craftRefused || !v.allowed) {
        v.lines.push_back({"Cannot complete this component replacement. " + v.notice, LineStyle::RedBlock,
                           kWarningIcon});
        return v;
    }
    replacementConsequences(in, v);
    const std::string time = formatDuration(in.installTime, false);
    v.lines.push_back({v.price.minimumLabour
                           ? replacementText("Installation requires %s of work in the starport upgrade bay. The "
                                             "minimum labor cost for any replacement is $2,500.",
                                             time.c_str())
                           : replacementText("Installation requires %s of work in the starport upgrade bays.",
                                             time.c_str()),
                       LineStyle::WhiteBlock, "icon_prop_duration.png"});
    // The consequences can still refuse at this point, after the time line was added. Blue marks a
    // plain remark; a warning or a refusal turns the line red.
    if (!v.notice.empty()) {
        v.lines.push_back({v.notice, v.allowed && !v.noticeIsWarning ? LineStyle::BlueBlock : LineStyle::RedBlock,
                           kWarningIcon});
    }
    return v;
}

// ---- Installation ----

int queuedReadyTurn(int readyTurn, int turn, int installTime)
{
    // With the queue running until turn 120 on turn 100, a job of 10 is ready on 130; if the queue
    // ended on 80, it is ready on 110. A negative time counts as 0, so a job can't shorten the
    // queue.
    return std::max(readyTurn, turn) + std::max(installTime, 0);
}

// The bound applies to the sum: turn 20 plus 5 gives 35, while turn 100 plus 5 gives 105.
int turnAfterInstall(int turn, int installTime) { return std::max(kFirstTurn, turn + installTime); }

int lockerGroupAfter(int replacedCompartmentId, bool newIsLocker, int newGroup, const std::vector<Locker>& lockers)
{
    // The highest group wins. A new locker of group 2 beside a kept one of group 5 gives 5, even
    // if the replaced locker had 7. With no lockers left and no new one, the result is 0.
    int group = newIsLocker ? newGroup : 0;
    for (const Locker& locker : lockers) {
        if (locker.compartmentId != replacedCompartmentId) {
            group = std::max(group, locker.group);
        }
    }
    return group;
}

}  // namespace replacement
