/*
 * Feeds zone rules a plain input record and checks the number, text or record they return, with no
 * database or scene behind them. The access answers share one table: zone() fills a record that
 * has no need open, with() changes the one or two fields a row is about, and a single loop calls
 * the rule the row names. The supply test sets the shared random generator first, since those
 * rules may roll dice.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/KVRandom.h"
#include "zone/KVZoneRules.h"

namespace {

using Access = int (*)(const KVZoneAccessInput&);

// One row of the access table. The rule is held as a function pointer, so rules of the same
// signature run through one loop; name is what a failure prints.
struct AccessCase {
    const char* name;
    Access test;
    KVZoneAccessInput in;
    int expected;
};

// Builds the common input. Fields not set here keep the defaults of KVZoneAccessInput, and the
// rows count on those meaning no rank, no docked ship and no crew in need.
KVZoneAccessInput zone(int starport, int spice, int econ, int rep, int rumor = 0)
{
    KVZoneAccessInput in;
    in.starportRating = starport;
    in.spiceRating = spice;
    in.econRating = econ;
    in.rep = rep;
    in.zoneRumorType = rumor;
    // A full tank keeps refuel from answering 2. Rows that want a need lower it: 89 of 100 is low
    // enough, 90 is not.
    in.fuel = 100;
    in.fuelMax = 100;
    // Equal and not 0, so the zone has an owner and the rank is held with that owner. The
    // independent rows set both to 0, and a new ship then needs starport 9 instead of 7 but no
    // rank.
    in.zoneFactionId = 3;
    in.rankFactionId = 3;
    return in;
}

// Takes the record by value and returns the changed copy, so a row cannot affect another. The
// change must take its argument by reference, or its edit would be lost.
template <class F>
KVZoneAccessInput with(KVZoneAccessInput in, F change)
{
    change(in);
    return in;
}

// Every access answer (0, -1, -2, 1, 2) of every test, at the edges its
// rule names.
TEST(ZoneAccessRules, EachTestAnswersByFacilityStandingAndNeed)
{
    // Answers read 0 for no facility, -1 for too low a standing, -2 for a missing rank, 1 for open
    // and 2 for open with a need. Order matters: the docked ship with rep -1 has no rank either,
    // yet answers -1, so standing is judged before rank. A docked ship also opens the dry dock at
    // starport 1, where starport 6 without one answers 0.
    const AccessCase cases[] = {
        {"refuel none", zoneRefuelAccess, zone(1, 0, 0, 0), 0},
        {"refuel boom opens", zoneRefuelAccess, zone(1, 0, 0, 0, 9), 1},
        {"refuel rep -30", zoneRefuelAccess, zone(2, 0, 0, -30), 1},
        {"refuel rep -31", zoneRefuelAccess, zone(2, 0, 0, -31), -1},
        {"refuel low tank", zoneRefuelAccess, with(zone(2, 0, 0, 0), [](auto& i) { i.fuel = 89; }), 2},
        {"refuel tank at 90%", zoneRefuelAccess, with(zone(2, 0, 0, 0), [](auto& i) { i.fuel = 90; }), 1},
        {"repair boom", zoneRepairAccess, zone(1, 0, 0, 0, 9), 1},
        {"repair none at 3", zoneRepairAccess, zone(3, 0, 0, 0), 0},
        {"repair rep -20", zoneRepairAccess, zone(4, 0, 0, -20), 1},
        {"repair rep -21", zoneRepairAccess, zone(4, 0, 0, -21), -1},
        {"repair damaged", zoneRepairAccess, with(zone(4, 0, 0, 0), [](auto& i) { i.damagedCompartments = 1; }), 2},
        {"upgrade boom", zoneUpgradeAccess, zone(1, 0, 0, 0, 9), 1},
        {"upgrade rep -11", zoneUpgradeAccess, zone(6, 0, 0, -11), -1},
        {"recruit by rumour", zoneRecruitAccess, zone(0, 0, 0, 0, 8), 1},
        {"recruit festival", zoneRecruitAccess, zone(0, 0, 0, 0, 18), 1},
        {"recruit graduation", zoneRecruitAccess, zone(0, 0, 0, 0, 19), 1},
        {"recruit none", zoneRecruitAccess, zone(2, 0, 0, 0), 0},
        {"recruit places free", zoneRecruitAccess,
         with(zone(3, 0, 0, 0), [](auto& i) { i.crewPlaces = 10; i.ordinaryCrew = 9; }), 2},
        {"recruit rep -31", zoneRecruitAccess, zone(3, 0, 0, -31), -1},
        {"spice none", zoneSpiceLeaveAccess, zone(9, 2, 0, 0), 0},
        {"spice rep -16", zoneSpiceLeaveAccess, zone(0, 3, 0, -16), -1},
        {"spice morale", zoneSpiceLeaveAccess, with(zone(0, 3, 0, 0), [](auto& i) { i.fallingMoraleCrew = 1; }), 2},
        {"doctor none", zoneDoctorAccess, zone(9, 9, 9, 0), 0},
        {"doctor open", zoneDoctorAccess, zone(0, 0, 10, -10), 1},
        {"doctor wounded", zoneDoctorAccess, with(zone(0, 0, 10, 0), [](auto& i) { i.lowHealthCrew = 2; }), 2},
        {"wages", zoneWagesAccess, zone(0, 0, 0, -100), 1},
        {"wages due", zoneWagesAccess, with(zone(0, 0, 0, 0), [](auto& i) { i.unpaidCrew = 6; }), 2},
        {"new ship negative rep", zoneNewShipAccess, zone(10, 0, 0, -1), -1},
        {"new ship small port", zoneNewShipAccess, zone(6, 0, 0, 0), 0},
        {"new ship rank needed", zoneNewShipAccess, zone(7, 0, 0, 0), -2},
        {"new ship ranked", zoneNewShipAccess, with(zone(7, 0, 0, 0), [](auto& i) { i.rank = 1; }), 1},
        {"new ship independent needs 9", zoneNewShipAccess,
         with(zone(8, 0, 0, 0), [](auto& i) { i.zoneFactionId = 0; i.rankFactionId = 0; }), 0},
        {"new ship independent no rank", zoneNewShipAccess,
         with(zone(9, 0, 0, 0), [](auto& i) { i.zoneFactionId = 0; i.rankFactionId = 0; }), 1},
        {"dry dock ship docked, small port", zoneDryDockAccess,
         with(zone(1, 0, 0, 0), [](auto& i) { i.dockedShips = 1; i.rank = 1; }), 2},
        {"dry dock docked without rank", zoneDryDockAccess, with(zone(1, 0, 0, 0), [](auto& i) { i.dockedShips = 1; }),
         -2},
        {"dry dock docked negative rep", zoneDryDockAccess,
         with(zone(1, 0, 0, -1), [](auto& i) { i.dockedShips = 1; }), -1},
        {"dry dock none", zoneDryDockAccess, zone(6, 0, 0, 0), 0},
        {"dry dock empty big port", zoneDryDockAccess, with(zone(7, 0, 0, 0), [](auto& i) { i.rank = 2; }), 1},
        {"exchange rep -20", zoneExchangeAccess, zone(0, 0, 0, -20), 1},
        {"exchange rep -21", zoneExchangeAccess, zone(0, 0, 0, -21), -1},
    };
    for (const AccessCase& c : cases) {
        // All rows fail on this same line, so the name is needed to tell them apart.
        EXPECT_EQ(c.test(c.in), c.expected) << c.name;
    }
}

TEST(ZoneFuelRules, CostAmountAndGauge)
{
    // Contact 15 and talent 20: a full price of 400 costs 260.
    EXPECT_EQ(zoneFuelCost(4, 100, 35), 260);
    EXPECT_EQ(zoneFuelCost(4, 100, 0), 400);
    // Discounts together never make the price negative.
    EXPECT_EQ(zoneFuelCost(4, 100, 150), 0);
    // A negative discount counts as none and cannot raise the price above 400.
    EXPECT_EQ(zoneFuelCost(4, 100, -20), 400);
    EXPECT_EQ(zoneFuelCost(4, 0, 10), 0);

    // A request of -1 fills the tank: 100 - 30 = 70. A request of 500 is cut to the same 70, and a
    // tank at 120 of 100 takes 0 rather than -20.
    struct {
        int requested, fuel, fuelMax, expected;
    } amounts[] = {{-1, 30, 100, 70}, {50, 30, 100, 50}, {500, 30, 100, 70}, {-1, 100, 100, 0}, {5, 120, 100, 0}};
    for (const auto& a : amounts) {
        EXPECT_EQ(zoneFuelAmount(a.requested, a.fuel, a.fuelMax), a.expected) << a.requested << " of " << a.fuel;
    }

    // The index falls as the price rises, in uneven steps: 12 gives 7, 13 gives 5, 16 gives 3. The
    // prices from 27 up all give 0, so a very dear price does not run below the scale.
    struct {
        int price, index;
    } gauges[] = {{1, 10}, {3, 10}, {4, 9}, {12, 7}, {13, 5}, {15, 5}, {16, 3}, {27, 0}, {30, 0}, {99, 0}};
    for (const auto& g : gauges) {
        EXPECT_EQ(zoneFuelGaugeIndex(g.price), g.index) << g.price;
    }
}

// -Z is every zone but Z, and -1 besides never a wilderness; a positive id
// only its own zone.
TEST(ZoneBlockRows, WhichZonesARowReaches)
{
    // Row 0 neither names a zone nor excludes one, so it does not reach zone 4. A positive row
    // reaches its own zone in the wilderness too.
    struct {
        int row, zone;
        bool wild, applies;
    } cases[] = {
        {-1, 1, false, false},  {-1, 5, false, true},  {-1, 5, true, false}, {-7, 7, false, false},
        {-7, 8, true, true},    {-7, 1, false, true},  {4, 4, false, true},  {4, 5, false, false},
        {4, 4, true, true},     {0, 4, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zoneBlockRowApplies(c.row, c.zone, c.wild), c.applies)
            << "row " << c.row << " zone " << c.zone << (c.wild ? " wild" : "");
    }
}

// The first argument is weighed first: 1000 and 1200 are kept whatever follows. For mission 5, a
// second argument of 1 deletes without loss; with 0 the third decides, 14 costing and 15 not.
TEST(ZoneExpiredMissions, StoryMissionsStayOffersGoQuietlyAcceptedOnesCost)
{
    EXPECT_EQ(expiredMissionFate(1000, 0, 1), KVExpiredMissionFate::Kept);
    EXPECT_EQ(expiredMissionFate(5, 1, 1), KVExpiredMissionFate::Deleted);
    EXPECT_EQ(expiredMissionFate(5, 0, 14), KVExpiredMissionFate::DeletedWithLoss);
    EXPECT_EQ(expiredMissionFate(5, 0, 15), KVExpiredMissionFate::Deleted);
    EXPECT_EQ(expiredMissionFate(1200, 0, 40), KVExpiredMissionFate::Kept);
}

// The limit counts the characters kept, not the result: an 18-character name comes back as 17 plus
// three dots, 20 in all.
TEST(ZoneNames, CutAfterTheirLength)
{
    EXPECT_EQ(cutZoneName("12345678901234567", 17), "12345678901234567");
    EXPECT_EQ(cutZoneName("123456789012345678", 17), "12345678901234567...");
    EXPECT_EQ(cutZoneName("", 17), "");
}

// Ratings of 0 or 1 roll no dice, so these supplies follow from the rules
// alone; the others stay within their range.
TEST(ZoneSupplies, RolledFromTheRatingsStandingAndPermit)
{
    setRandomState(12345);
    KVZoneSupplyInput in;
    in.turn = 300;
    in.zoneId = 9;
    in.econRating = 1;
    in.populationRating = 1;
    KVZoneSupply plain = rollZoneSupply(in);
    EXPECT_EQ(plain.createdTurn, 300);
    EXPECT_EQ(plain.mapZoneId, 9);
    // The halves expected in this test fit x / 2 + 1 in whole numbers: 0 and 1 give 1, and 2 gives
    // 2.
    EXPECT_EQ(plain.zoneSpice, 1) << "spice 0, no die, and half of econ 1";
    EXPECT_EQ(plain.zoneDoctor, 2) << "population 1, no die without a government, and half of econ 1";
    EXPECT_EQ(plain.zoneRecruits, 1);
    EXPECT_EQ(plain.explorerRuns, 1) << "half of 0 is 1";

    in.permit = 2;
    EXPECT_EQ(rollZoneSupply(in).zoneSpice, 4) << "a permit of 2 multiplies by 4";

    // The copy still carries the permit of 2 set above, so it is put back to 0 before the bonus is
    // measured.
    KVZoneSupplyInput dazed = in;
    dazed.permit = 0;
    dazed.factionId = 2;
    dazed.econRating = 2;
    dazed.rank = 5;
    KVZoneSupply d = rollZoneSupply(dazed);
    EXPECT_EQ(d.zoneSpice, 2 + 2) << "half of econ 2 is 2, and min(max(5, 3), 2) more";
    EXPECT_EQ(d.zoneDoctor, 1 + 2 + 2);
    // The formula above would still give min(max(0, 3), 2) = 2, so a rank of 0 has to be ruled out
    // before it; spice falls from 4 to 2.
    dazed.rank = 0;
    EXPECT_EQ(rollZoneSupply(dazed).zoneSpice, 2) << "no rank, no Dazed bonus";

    KVZoneSupplyInput explorer;
    explorer.explorerRating = 3;
    // A rating of 3 does roll, so only the bounds are checked; the loop does not demand that 4 or
    // 6 turns up.
    for (int i = 0; i < 50; ++i) {
        const int runs = rollZoneSupply(explorer).explorerRuns;
        EXPECT_GE(runs, 4);
        EXPECT_LE(runs, 6);
    }
}

TEST(ZoneSupplies, RolledAgainOnlyWhenMoreThanAHundredTurnsOld)
{
    // The created turn comes first, the present turn second. An age of exactly 100 keeps the
    // supplies.
    EXPECT_FALSE(zoneSupplyIsStale(100, 200));
    EXPECT_TRUE(zoneSupplyIsStale(100, 201));
}

}  // namespace
