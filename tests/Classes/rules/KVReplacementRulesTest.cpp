/*
 * Checks the rules for replacing a ship component by running tables of inputs through functions of
 * the replacement namespace and comparing exact results. The tests cover the price and trade-in,
 * the filtered and sorted list of candidates, the verdict on one chosen component, and finally the
 * turn it is ready and the locker group the ship ends up with. One helper builds a bare candidate,
 * and another turns the positions returned by the list function into ids. The verdict table starts
 * from a ship that passes, and a small function per case changes the fields that case is about.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "rules/KVReplacementRules.h"

namespace {

using replacement::Candidate;
using replacement::DetailInput;
using replacement::LineStyle;
using replacement::ListContext;

// Fields not set here keep Candidate's own defaults, and the tables build on them: a candidate
// with no factionId set has to pass as a general one in a zone of faction 2, and one with no
// minZuza set has to pass at a Starport rating of 4.
Candidate candidate(int id, int type, int subType = 0, int level = 1)
{
    Candidate c;
    c.id = id;
    c.componentType = type;
    c.subType = subType;
    c.componentLevel = level;
    c.name = "C" + std::to_string(id);
    return c;
}

// shownCandidates answers with positions in the vector it was given, so they must be read against
// that same vector. The order it returns is kept: the sorting test compares it directly, while the
// filter test sorts the ids first because only membership matters there.
std::vector<int> idsShown(const std::vector<Candidate>& all, const std::set<int>& filters, const ListContext& context,
                          int mode)
{
    std::vector<int> ids;
    for (int i : replacement::shownCandidates(all, filters, context, mode)) {
        ids.push_back(all[static_cast<size_t>(i)].id);
    }
    return ids;
}

// The discounts make one factor, held so that no price falls below 0; the
// trade-in in single precision; the net price with its 2500 minimum; Alta
// Mesa's shorter work.
TEST(KVReplacementRules, PricesTradeInAndMinimumLabour)
{
    // The three percentages add up before they are taken off: 10 + 3 + 15 = 28 leaves 0.72. A sum
    // of 110 stops at 0 instead of going to -0.1, and an ally value of -20 leaves the factor at 1,
    // so it never becomes a surcharge.
    struct FactorCase {
        int ally, edict, talent;
        float factor;
    } factors[] = {
        {0, 0, 0, 1.0f}, {10, 3, 15, 0.72f}, {10, 3, 0, 0.87f}, {60, 0, 50, 0.0f}, {-20, 0, 0, 1.0f}, {0, 0, 100, 0.0f},
    };
    for (const FactorCase& f : factors) {
        SCOPED_TRACE(std::to_string(f.ally) + "/" + std::to_string(f.edict) + "/" + std::to_string(f.talent));
        // The factor is a float, and 0.72 has no exact binary form, so it is compared within a
        // tolerance.
        EXPECT_NEAR(replacement::priceFactor(f.ally, f.edict, f.talent), f.factor, 1e-6);
        EXPECT_GE(replacement::priceAt(12000, replacement::priceFactor(f.ally, f.edict, f.talent)), 0);
    }
    EXPECT_EQ(replacement::talentPercent(5), 15);

    // The trade-in is 35 percent of the value less the damage percentage: undamaged, 1000 gives
    // 350. At 34 damage the exact answer would be 10, but 0.35f - 0.34f is slightly under 0.01, so
    // the product is cut to 9; computing in double or rounding would change this result. From 35
    // damage on it stays at 0 and does not turn negative.
    struct TradeCase {
        int value, damage, trade;
    } trades[] = {{1000, 0, 350}, {1000, 34, 9}, {1000, 35, 0}, {1000, 90, 0}, {0, 0, 0}};
    for (const TradeCase& t : trades) {
        EXPECT_EQ(replacement::tradeInValue(t.value, t.damage), t.trade) << t.value << " at " << t.damage;
    }

    // The net price is list times factor less trade-in, raised to 2500 when it is lower: 12000 *
    // 0.72 - 2000 = 6640, while 1000 - 5000 = -4000 becomes 2500. The flag tells whether the price
    // was raised, not whether it equals the minimum, so 4500 - 2000 = 2500 leaves it false.
    struct NetCase {
        const char* name;
        int list;
        float factor;
        int trade;
        int price;
        bool minimum;
    } nets[] = {
        {"discounts of a faction-6 zone", 12000, replacement::priceFactor(10, 3, 15), 2000, 6640, false},
        {"2499 costs 2500", 4499, 1.0f, 2000, 2500, true},
        {"exactly 2500", 4500, 1.0f, 2000, 2500, false},
        {"a trade-in above the price", 1000, 1.0f, 5000, 2500, true},
        {"a free factor", 90000, 0.0f, 0, 2500, true},
    };
    for (const NetCase& n : nets) {
        SCOPED_TRACE(n.name);
        const replacement::NetPrice net = replacement::netPrice(n.list, n.factor, n.trade);
        EXPECT_EQ(net.price, n.price);
        EXPECT_EQ(net.minimumLabour, n.minimum);
    }
    EXPECT_EQ(replacement::altaMesaInstallTime(7), 5);
    EXPECT_EQ(replacement::altaMesaInstallTime(10), 8);
    // The first three arguments are the required ratings and the last three are the zone's, in the
    // same order. The text names the rating required, not the shortfall: Starport needs 5 against
    // 4 and Military 3 against 2, while the middle rating is met with 2 against 9 and is left out.
    EXPECT_EQ(replacement::lackingRatings(5, 2, 3, 4, 9, 2), "5 Starport, 3 Military");
    // With nothing lacking the text is empty, so a caller can tell from it that the ratings are
    // met.
    EXPECT_EQ(replacement::lackingRatings(1, 1, 1, 4, 4, 4), "");
}

// Categories, ranges and factions each by "or", together by "and"; the zone's
// minimums unless ignored; the heads of the progressions; Exact Match and the
// drill-down.
TEST(KVReplacementRules, FiltersAsTable)
{
    // Positions are one less than ids, so all[5] below is candidate 6. Ids 1 to 4 have the types
    // that the offensive and defensive filters pick, 5, 10 and 11 share type 2, and 6 to 8 share
    // type 4 and differ by range.
    std::vector<Candidate> all = {candidate(1, 8),  candidate(2, 10), candidate(3, 12), candidate(4, 26),
                                  candidate(5, 2),  candidate(6, 4),  candidate(7, 4),  candidate(8, 4),
                                  candidate(9, 5),  candidate(10, 2), candidate(11, 2), candidate(12, 6)};
    all[5].weaponRange = 2;
    all[6].weaponRange = 4;
    all[7].weaponRange = 5;
    all[9].factionId = 2;
    all[10].factionId = 3;
    // Starport 6 is above the zone's 4, so candidate 12 stays hidden until the minimums are
    // ignored or the rating rises.
    all[11].minZuza = 6;
    ListContext zone;
    zone.zoneFactionId = 2;
    zone.starportRating = 4;
    zone.econRating = 9;
    zone.militaryRating = 9;
    // With the progression view off, a candidate's level does not decide whether it is listed, so
    // this table tests the filters alone.
    zone.progressionView = false;
    // The exact match filter compares with this type. It would pick 5, 10 and 11, but 11 belongs
    // to faction 3 and the zone's faction rule still drops it.
    zone.replacedType = 2;
    ListContext boom = zone;
    // A rating equal to the minimum is enough: 6 against 6 lets candidate 12 in.
    boom.starportRating = 6;
    // Filter 20 lifts the faction rule but not the minimums, so 11 appears and 12 does not; filter
    // 13 does the reverse. Filter 22 is stricter than no filter, since it also drops the general
    // candidates. With 3 and 23 together a candidate must satisfy both groups, which leaves only
    // 11 of the three with type 2.
    struct Case {
        const char* name;
        std::set<int> filters;
        ListContext context;
        std::vector<int> ids;
    } cases[] = {
        {"no filter: the zone's faction and general ones", {}, zone, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"offensive or defensive", {5, 39}, zone, {1, 2, 3, 4}},
        {"range 2", {9}, zone, {6}},
        {"range 2 or 4", {9, 11}, zone, {6, 7}},
        {"any faction", {20}, zone, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"Dazed only", {22}, zone, {10}},
        {"cargo and Razizad", {3, 23}, zone, {11}},
        {"ignore minimums", {13}, zone, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}},
        {"a Starport Boom", {}, boom, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}},
        {"exact match", {1}, zone, {5, 10}},
        {"crew category", {2}, zone, {9}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<int> ids = idsShown(all, k.filters, k.context, 0);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, k.ids);
    }

    // Heads of the progressions, the extra and the hidden ones, and a drill.
    std::vector<Candidate> levels = {candidate(100, 2, 5, 1), candidate(101, 2, 5, 2), candidate(38, 3, 38, 3),
                                     candidate(255, 2, 5, 1), candidate(102, 4, 10, 0), candidate(103, 4, 10, 2)};
    // Level alone does not make a head. Candidates 100 at level 1 and 102 at level 0 are shown as
    // expected, but 38 is shown at level 3, and 255 is hidden although it has the same type,
    // subtype and level as 100.
    ListContext heads = zone;
    heads.progressionView = true;
    std::vector<int> ids = idsShown(levels, {}, heads, 0);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{38, 100, 102}));
    // The drill-down starts from the zone with the progression view off and lists subtype 5 at
    // whatever level, so 101 appears, and so does 255, which the list of heads hides.
    ListContext drilled = zone;
    drilled.drillSubType = 5;
    ids = idsShown(levels, {48}, drilled, 0);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{100, 101, 255}));
}

// The seven orders; names of which one starts the other order consistently.
TEST(KVReplacementRules, SortsAsTable)
{
    // Types 2 and 4 occur twice, so sorting by type has ties to settle. Mass 20 and factions 0 and
    // 3 repeat below for the same reason.
    std::vector<Candidate> all = {candidate(1, 4), candidate(2, 2), candidate(3, 8), candidate(4, 4), candidate(5, 2)};
    const char* names[] = {"Laser", "Laser Mk II", "Armour", "Cannon", "Hold"};
    const int prices[] = {500, 900, 300, 700, 100};
    const int masses[] = {10, 20, 30, 20, 5};
    const int factions[] = {0, 3, 1, 3, 0};
    const int ranges[] = {3, 0, 0, 1, 0};
    for (size_t i = 0; i < all.size(); ++i) {
        all[i].name = names[i];
        // Both name fields get the same text, so the name orders come out alike whichever of the
        // two a comparison reads.
        all[i].progressionName = names[i];
        all[i].installCost = prices[i];
        all[i].mass = masses[i];
        all[i].factionId = factions[i];
        all[i].weaponRange = ranges[i];
    }
    ListContext context;
    context.progressionView = false;
    // The any-faction filter keeps the candidates of factions 1 and 3 in the list; without it the
    // faction rule could drop them and the orders would be compared on fewer entries.
    const std::set<int> any = {20};
    // Ties in type, mass and faction come out cheaper first: by type, 5 at 100 precedes 2 at 900,
    // and 1 at 500 precedes 4 at 700, although Cannon would come before Laser by name. Mass and
    // faction run from high to low. Range runs from low to high, but range 0 goes last and those
    // entries keep their list order 2, 3, 5. Mode 6 is no sort order, so the list stays as given.
    struct Case {
        int mode;
        std::vector<int> ids;
    } cases[] = {
        {replacement::kSortType, {5, 2, 1, 4, 3}},   {replacement::kSortNameAZ, {3, 4, 5, 1, 2}},
        {replacement::kSortNameZA, {2, 1, 5, 4, 3}}, {replacement::kSortPrice, {5, 3, 1, 4, 2}},
        {replacement::kSortMass, {3, 4, 2, 1, 5}},   {replacement::kSortFaction, {4, 2, 3, 5, 1}},
        {replacement::kSortRange, {4, 1, 2, 3, 5}},  {6, {1, 2, 3, 4, 5}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(idsShown(all, any, context, k.mode), k.ids) << "mode " << k.mode;
    }
    // Strict orders: a name never comes before itself, a prefix before the
    // longer name from A to Z and after it from Z to A.
    for (int mode : {1, 2, 3, 4, 5, 7, 8}) {
        // Standard sorting needs a comparison that is false for equal elements; one that answers
        // true for an element against itself makes std::sort undefined. Both values of the last
        // argument are tried because the flag may change which field is compared.
        for (const Candidate& c : all) {
            EXPECT_FALSE(replacement::comesBefore(c, c, mode, false)) << mode;
            EXPECT_FALSE(replacement::comesBefore(c, c, mode, true)) << mode;
        }
    }
    // "Laser" is a prefix of "Laser Mk II", the case where comparing only the shared letters would
    // find no difference. The length has to decide, and in opposite directions for the two name
    // orders.
    EXPECT_TRUE(replacement::comesBefore(all[0], all[1], replacement::kSortNameAZ, false));
    EXPECT_FALSE(replacement::comesBefore(all[1], all[0], replacement::kSortNameAZ, false));
    EXPECT_TRUE(replacement::comesBefore(all[1], all[0], replacement::kSortNameZA, true));
}

// A replacement that passes the whole chain: like for like in type and mass, 10000 money against a
// price of 5000, and ratings, beds and cargo in order. The cases rely on these numbers, so
// changing one here can move the result of a case that never mentions it.
DetailInput soundShip()
{
    DetailInput in;
    in.oldType = 5;
    in.oldMass = 12;
    in.oldHolds.crew = 4;
    in.newType = 5;
    in.newMass = 12;
    // Beds after the swap are the ship's total less the old component's plus the new one's: 8 - 4
    // + 6 = 10, which covers the crew of 3 and stays under the hull's 12.
    in.newHolds.crew = 6;
    in.installTime = 3;
    in.zoneFactionId = 2;
    in.starportRating = 4;
    in.econRating = 4;
    in.militaryRating = 2;
    in.money = 10000;
    in.listPrice = 5000;
    // The new component's mass is held directly against this figure: 101 is refused with 100
    // available, and the old component's 12 is not added on top.
    in.freeMass = 100;
    in.summary.crew = 8;
    in.summary.cargo = 40;
    // A second hold lets one case give up a cargo hold; the case about the only hold lowers this
    // to 1.
    in.cargoHolds = 2;
    in.launchBays = 0;
    in.maxCraft = 0;
    in.maxLifeSupport = 12;
    in.maxOfficer = 4;
    in.crew = 3;
    return in;
}

// The detail's chain: every refusal as a table, the price's minimum and the
// warnings that leave a replacement allowed.
TEST(KVReplacementRules, DetailRuleChainAsTable)
{
    sg::SGPoolManager::sharedPoolManager()->push();
    struct Case {
        const char* name;
        std::function<void(DetailInput&)> change;
        bool allowed;
        std::string lastLine;
        LineStyle lastStyle;
    };
    // Cases name the last line expected, in whole or in part, because the chain puts its deciding
    // message at the end. Red does not mean refused: the only locker and the beds above the
    // maximum both end in a red line and are still allowed. Money needs only to equal the price,
    // so 5000 passes and 4999 fails. The same link flag refuses a weapon but lets one of two cargo
    // holds go.
    const std::vector<Case> cases = {
        {"sound", [](DetailInput&) {}, true, "Installation requires", LineStyle::WhiteBlock},
        {"2499 costs the minimum", [](DetailInput& in) { in.listPrice = 2499; }, true,
         "The minimum labor cost for any replacement is $2,500.", LineStyle::WhiteBlock},
        {"ratings only", [](DetailInput& in) { in.minZuza = 5; in.minMil = 3; }, false,
         "Cannot complete this component replacement. ", LineStyle::RedBlock},
        {"another faction", [](DetailInput& in) { in.newFactionId = 3; }, false, "Cannot complete",
         LineStyle::RedBlock},
        {"money equal to the price", [](DetailInput& in) { in.money = 5000; }, true, "Installation requires",
         LineStyle::WhiteBlock},
        {"one credit short", [](DetailInput& in) { in.money = 4999; }, false,
         "We lack the funds to finance this ship upgrade.", LineStyle::RedBlock},
        {"too heavy", [](DetailInput& in) { in.newMass = 101; }, false,
         "Your ship's hull only has 100 Mass available and cannot install this 101 Mass component.",
         LineStyle::RedBlock},
        {"a mass reducer replaced", [](DetailInput& in) { in.oldMass = -20; in.freeMass = -5; in.newMass = 1; }, false,
         "Your ship's hull lacks the 1 Mass required", LineStyle::RedBlock},
        {"bridge for quarters", [](DetailInput& in) { in.oldType = 1; }, false,
         "Cannot complete this component replacement. Your ship must have a Bridge.", LineStyle::RedBlock},
        {"bridge by bridge", [](DetailInput& in) { in.oldType = 1; in.newType = 1; }, true, "Installation requires",
         LineStyle::WhiteBlock},
        {"a second hyperwarp drive", [](DetailInput& in) { in.newType = 9; }, false, "Cannot complete",
         LineStyle::RedBlock},
        {"the only cargo hold", [](DetailInput& in) { in.oldType = 2; in.oldHolds = {}; in.cargoHolds = 1; }, false,
         "Cannot complete this component replacement. Every Velmorran vessel must have at least one cargo hold.",
         LineStyle::RedBlock},
        {"one of two cargo holds", [](DetailInput& in) { in.oldType = 2; in.oldHolds = {}; in.oldLinkedByType = true; in.newType = 8; in.newHolds = {}; },
         true, "Installation requires", LineStyle::WhiteBlock},
        {"linked weapon", [](DetailInput& in) { in.oldType = 4; in.oldHolds = {}; in.oldLinkedByType = true; }, false,
         "Cannot complete this component replacement. This ship weapon is built into", LineStyle::RedBlock},
        {"a hangar without a launch bay",
         [](DetailInput& in) { in.newHolds.craft = 1; in.newType = 25; in.oldType = 8; in.oldHolds = {}; in.maxCraft = 2; },
         false, "Cannot complete this component replacement. Craft cannot launch", LineStyle::RedBlock},
        {"the last launch bay under one hangar",
         [](DetailInput& in) {
             // Type 7 takes the only launch bay with it, leaving 0 bays for the 1 hangar still
             // aboard, and that is refused even though the new component has nothing to do with
             // craft.
             in.oldType = 7; in.oldHolds = {}; in.newType = 8; in.newHolds = {}; in.launchBays = 1; in.summary.craft = 1;
             in.maxCraft = 2;
         },
         false, "Cannot complete this component replacement. Our ship has 1 hangar for craft", LineStyle::RedBlock},
        {"a docked craft",
         [](DetailInput& in) {
             // The new hangar holds 2 craft against the old 1, within the maximum of 3, so
             // capacity is not the obstacle: the docked craft alone causes the refusal.
             in.oldType = 25; in.oldHolds = {}; in.oldHolds.craft = 1; in.summary.craft = 1; in.launchBays = 1;
             in.newType = 25; in.newHolds = {}; in.newHolds.craft = 2; in.maxCraft = 3; in.dockedCraft = true;
             in.dockedCraftName = "Wasp"; in.dockedCraftTypeName = "Interdictor";
         },
         false, "Cannot complete this component replacement. A Wasp Interdictor is docked", LineStyle::RedBlock},
        {"passengers without cabins",
         [](DetailInput& in) { in.oldType = 13; in.oldHolds = {}; in.oldHolds.guest = 4; in.summary.guest = 4;
             // Guest room falls to 4 - 4 + 0 = 0 with 2 passengers aboard. The next case has the
             // same numbers and passes only because parkedInZone is set.
             in.newType = 13; in.newHolds = {}; in.passengers = 2; },
         false, "Cannot complete this component replacement. This upgrade would not support our current passengers.",
         LineStyle::RedBlock},
        {"a dry-docked ship ignores passengers",
         [](DetailInput& in) { in.oldType = 13; in.oldHolds = {}; in.oldHolds.guest = 4; in.summary.guest = 4;
             in.newType = 13; in.newHolds = {}; in.passengers = 2; in.parkedInZone = true; },
         true, "Installation requires", LineStyle::WhiteBlock},
        {"fewer cargo with room", [](DetailInput& in) {
             // Room after the swap is 40 - 20 + 10 = 30, enough for the 10 units aboard, so the
             // loss of 10 units is only reported.
             in.oldType = 2; in.oldHolds = {}; in.oldHolds.cargo = 20; in.newType = 2; in.newHolds = {};
             in.newHolds.cargo = 10; in.cargoAboard = 10; },
         true, "The new component stores 10 fewer units of cargo than the hold it is replacing.", LineStyle::BlueBlock},
        {"fewer cargo without room", [](DetailInput& in) {
             // The same swap with 35 units aboard is 5 over the 30 that fit, and that difference
             // is the number in the refusal.
             in.oldType = 2; in.oldHolds = {}; in.oldHolds.cargo = 20; in.newType = 2; in.newHolds = {};
             in.newHolds.cargo = 10; in.cargoAboard = 35; },
         false, "To allow this upgrade, the 5 least-expensive units", LineStyle::RedBlock},
        {"the only locker", [](DetailInput& in) { in.oldType = 10; in.oldHolds = {}; in.newType = 8; in.newHolds = {};
             // Losing the last locker changes the crew's weapons but does not block the swap; with
             // 2 lockers the next case gets a milder blue line naming the other one.
             in.lockers = 1; },
         true, "automatically switch to the most basic weaponry.", LineStyle::RedBlock},
        {"one of two lockers", [](DetailInput& in) { in.oldType = 10; in.oldHolds = {}; in.newType = 8;
             in.newHolds = {}; in.lockers = 2; },
         true, "from the other installed locker.", LineStyle::BlueBlock},
        {"too few beds for the crew", [](DetailInput& in) { in.newHolds.crew = 0; in.crew = 6; }, false,
         "You would first have to dismiss 2 crew", LineStyle::RedBlock},
        {"beds above the hull's maximum", [](DetailInput& in) { in.newHolds.crew = 10; }, true,
         "Your ship can only support a Max Crew of 12.", LineStyle::RedBlock},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts from a fresh ship, so changes do not pile up from one case to the next.
        DetailInput in = soundShip();
        k.change(in);
        const replacement::Verdict v = replacement::judgeReplacement(in);
        EXPECT_EQ(v.allowed, k.allowed);
        // back() on an empty vector is undefined, so the test has to stop here if no line came.
        ASSERT_FALSE(v.lines.empty());
        EXPECT_NE(v.lines.back().text.find(k.lastLine), std::string::npos) << v.lines.back().text;
        EXPECT_EQ(v.lines.back().style, k.lastStyle);
        // Refused verdicts carry a price as well, and it too respects the minimum.
        EXPECT_GE(v.price.price, replacement::kMinimumLabour);
    }
    // Ratings refused alone: their line, then the refusal with no notice.
    DetailInput ratings = soundShip();
    ratings.minZuza = 5;
    ratings.minMil = 3;
    const replacement::Verdict v = replacement::judgeReplacement(ratings);
    // The exact count proves that no further notice is added between or after the two lines; the
    // table above looks only at the last one.
    ASSERT_EQ(v.lines.size(), 2u);
    EXPECT_EQ(v.lines[0].text, "This ship upgrade requires higher ratings: 5 Starport, 3 Military.");
    EXPECT_EQ(v.lines[1].text, "Cannot complete this component replacement. ");
    sg::SGPoolManager::sharedPoolManager()->pop();
}

// The queue and the turn; the locker group after a replacement, the replaced
// compartment left out by its id even when another locker shares its group.
TEST(KVReplacementRules, QueueTurnsAndLockerGroups)
{
    // Work starts at the later of the first two turns: 120 + 30 = 150 when the queue ended at 100,
    // and 150 + 20 = 170 when it runs on past the current turn.
    EXPECT_EQ(replacement::queuedReadyTurn(100, 120, 30), 150);
    EXPECT_EQ(replacement::queuedReadyTurn(150, 120, 20), 170);
    EXPECT_EQ(replacement::turnAfterInstall(120, 7), 127);
    // 20 + 3 would be 23, but an early result is lifted to 35.
    EXPECT_EQ(replacement::turnAfterInstall(20, 3), 35);
    // Lockers are given as id and group. In the third case 7 goes and 8 remains, so group 4
    // survives; leaving out by group instead of id would drop both and give 0. In the second,
    // group 2 leaves with 7, and the new group 5 counts over the 3 still aboard.
    struct Case {
        const char* name;
        int replaced;
        bool newIsLocker;
        int newGroup;
        std::vector<replacement::Locker> lockers;
        int group;
    } cases[] = {
        {"the only locker by a non-locker", 7, false, 0, {{7, 4}}, 0},
        {"group 2 by group 5 beside group 3", 7, true, 5, {{7, 2}, {8, 3}}, 5},
        {"one of two group-4 lockers", 7, false, 0, {{7, 4}, {8, 4}}, 4},
        {"a locker for a better one", 7, true, 6, {{7, 4}}, 6},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(replacement::lockerGroupAfter(k.replaced, k.newIsLocker, k.newGroup, k.lockers), k.group) << k.name;
    }
}

}  // namespace
