// The star atlas rules: the service marks and their thresholds, the farming
// weights, the filters (jump radius, groups) and the sort orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "models/world/KVEMapPlanetModelAlt.h"
#include "models/world/KVEMapZoneModel.h"
#include "ui/KVAtlasRules.h"

namespace {

using kvatlas::ZoneMarks;

// One row of the marks table. The numbers stand in the order zoneMarks takes them, and a mark that
// expected leaves off must come out false.
struct MarkCase {
    const char* what;
    int zoneType, starport, econ, spice, rumour, rep, contacts, missions, stash;
    ZoneMarks expected;
};

// Builds the expected marks from pointers to members, so a row names just the marks it wants set.
// It relies on a fresh ZoneMarks having every mark off.
ZoneMarks marksOf(std::initializer_list<bool ZoneMarks::*> on)
{
    ZoneMarks marks;
    for (bool ZoneMarks::*field : on) {
        marks.*field = true;
    }
    return marks;
}

TEST(AtlasZoneMarks, ServicesAndThresholds)
{
    using M = ZoneMarks;
    // Rows sit on both sides of the limits. Economy 9 and spice 2 offer nothing, while 10 brings a
    // doctor and 3 a hall. Poor reputation swaps a service for its denied mark: refuel survives
    // -30 and is denied at -31, and at -21 repair is already denied while refuel holds. Zone type
    // 9 offers none of these services, even with high ratings and rumour 9, and it is where a
    // stash counts.
    const std::vector<MarkCase> cases = {
        {"nothing offered", 1, 1, 9, 2, 0, 0, 0, 0, 0, marksOf({})},
        {"starport 2 refuels only", 1, 2, 0, 0, 0, 0, 0, 0, 0, marksOf({&M::refuel})},
        {"starport 3 refuels only", 1, 3, 0, 0, 0, 0, 0, 0, 0, marksOf({&M::refuel})},
        {"starport 4 repairs too", 1, 4, 0, 0, 0, 0, 0, 0, 0, marksOf({&M::refuel, &M::repair})},
        {"a boom offers both", 1, 0, 0, 0, 9, 0, 0, 0, 0, marksOf({&M::refuel, &M::repair})},
        {"economy 10 has a doctor", 1, 0, 10, 0, 0, 0, 0, 0, 0, marksOf({&M::doctor})},
        {"spice 3 has a hall", 1, 0, 0, 3, 0, 0, 0, 0, 0, marksOf({&M::spice})},
        {"rep -30 keeps refuel", 1, 2, 0, 0, 0, -30, 0, 0, 0, marksOf({&M::refuel})},
        {"rep -31 denies refuel", 1, 2, 0, 0, 0, -31, 0, 0, 0, marksOf({&M::refuelDenied})},
        {"rep -21 denies repair, keeps refuel", 1, 4, 0, 0, 0, -21, 0, 0, 0, marksOf({&M::refuel, &M::repairDenied})},
        {"rep -11 denies the doctor", 1, 0, 10, 0, 0, -11, 0, 0, 0, marksOf({&M::doctorDenied})},
        {"rep -16 denies the hall", 1, 0, 0, 3, 0, -16, 0, 0, 0, marksOf({&M::spiceDenied})},
        {"wilderness explores", 9, 9, 20, 9, 9, 0, 0, 0, 0, marksOf({&M::explore})},
        {"wilderness with stash", 9, 0, 0, 0, 0, 0, 0, 0, 2, marksOf({&M::explore, &M::stash})},
        {"contacts and missions", 9, 0, 0, 0, 0, 0, 1, 1, 0,
         marksOf({&M::explore, &M::contacts, &M::missions})},
        {"stash ignored in settled zones", 1, 0, 0, 0, 0, 0, 0, 0, 3, marksOf({})},
    };
    for (const MarkCase& c : cases) {
        const ZoneMarks m = kvatlas::zoneMarks(c.zoneType, c.starport, c.econ, c.spice, c.rumour, c.rep, c.contacts,
                                               c.missions, c.stash);
        // Comparing mark by mark makes a failure name both the mark and the row; the plain and the
        // denied mark of a service are checked apart, so having both set would fail.
        const ZoneMarks& e = c.expected;
        EXPECT_EQ(m.explore, e.explore) << c.what;
        EXPECT_EQ(m.stash, e.stash) << c.what;
        EXPECT_EQ(m.refuel, e.refuel) << c.what;
        EXPECT_EQ(m.refuelDenied, e.refuelDenied) << c.what;
        EXPECT_EQ(m.repair, e.repair) << c.what;
        EXPECT_EQ(m.repairDenied, e.repairDenied) << c.what;
        EXPECT_EQ(m.doctor, e.doctor) << c.what;
        EXPECT_EQ(m.doctorDenied, e.doctorDenied) << c.what;
        EXPECT_EQ(m.spice, e.spice) << c.what;
        EXPECT_EQ(m.spiceDenied, e.spiceDenied) << c.what;
        EXPECT_EQ(m.contacts, e.contacts) << c.what;
        EXPECT_EQ(m.missions, e.missions) << c.what;
    }
}

TEST(AtlasFarming, WeightsByPlanetType)
{
    // The arguments are zone type, planet type, resource and base weight. Resource 15 on planet
    // type 1 loses its weight entirely, while the other adjusted rows shift by 4: for resource 13
    // the base 1.0 becomes 5.0, and for resource 50 on planet type 3 it becomes -3.0.
    EXPECT_EQ(kvatlas::farmingWeight(2, 1, 15, 5.0), 0.0);
    EXPECT_EQ(kvatlas::farmingWeight(2, 1, 13, 1.0), 5.0);
    EXPECT_EQ(kvatlas::farmingWeight(2, 2, 17, -2.0), 2.0);
    EXPECT_EQ(kvatlas::farmingWeight(2, 3, 50, 1.0), -3.0);
    EXPECT_EQ(kvatlas::farmingWeight(2, 5, 36, 0.0), 4.0);
    EXPECT_EQ(kvatlas::farmingWeight(2, 4, 37, 0.0), -4.0);
    EXPECT_EQ(kvatlas::farmingWeight(2, 7, 48, 0.0), -4.0);
    // Planet type 8 leaves the base weight alone, and so does zone type 3, even for the planet and
    // resource that give 0.0 in zone type 2.
    EXPECT_EQ(kvatlas::farmingWeight(2, 8, 15, 3.0), 3.0);
    EXPECT_EQ(kvatlas::farmingWeight(3, 1, 15, 3.0), 3.0);
}

// The system's detail box has its own farming table: no frozen food boost
// on type 1, no luxury rations boost on types 6 and 7.
TEST(AtlasFarming, TheDetailBoxTableByPlanetType)
{
    struct Case {
        int zoneType, planetType, resource;
        double weight, expected;
    };
    // Resource 13 on planet type 1 keeps its 1.0 here, where farmingWeight gives 5.0. Resource 15
    // depends on the planet: it drops to 0.0 on types 1, 3 and 6, rises from 0.0 to 4.0 on type 4,
    // and keeps its base weight on type 8.
    const Case cases[] = {
        {2, 1, 15, 5.0, 0.0},  {2, 1, 13, 1.0, 1.0},  {2, 2, 17, -2.0, 2.0}, {2, 3, 50, 1.0, -3.0},
        {2, 3, 15, 2.0, 0.0},  {2, 4, 15, 0.0, 4.0},  {2, 5, 36, 0.0, 4.0},  {2, 4, 37, 0.0, -4.0},
        {2, 6, 13, 0.0, 4.0},  {2, 7, 36, -2.0, -2.0}, {2, 7, 48, 0.0, -4.0}, {2, 6, 15, 3.0, 0.0},
        {2, 8, 15, 3.0, 3.0},  {3, 1, 15, 3.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoneType << "/" << c.planetType << "/" << c.resource);
        // Exact comparison of doubles works here because these small whole numbers and their sums
        // have exact double values.
        EXPECT_EQ(kvatlas::farmingTradeWeight(c.zoneType, c.planetType, c.resource, c.weight), c.expected);
    }
}

// Builds star systems whose zones lie one after another in a single shared array. A record carries
// only its span in that array, so it has to be filtered together with the zones of the same test.
class AtlasFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sg::SGPoolManager::sharedPoolManager()->push();
        zones = sg::SGArray::create();
    }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    KVEMapPlanetModelAlt* system(int quadrant, int jumpcount, std::vector<int> factions)
    {
        KVEMapPlanetModelAlt* record = KVEMapPlanetModelAlt::create();
        record->setMapQuadId(quadrant);
        record->setJumpcount(jumpcount);
        record->setVisited(true);
        // The span is set before the zones are added, while the array's count is still the index
        // where the first of them will land. With one zone already present and two factions given,
        // the span is 2 zones from index 1. Set after the loop, it would start behind the system's
        // own zones.
        kvatlas::setZoneSpan(*record, static_cast<int>(factions.size()), static_cast<int>(zones->count()));
        for (int faction : factions) {
            KVEMapZoneModel* zone = KVEMapZoneModel::create();
            zone->setFactionId(faction);
            // Bookmark type 0 means no bookmark, which the star filters below depend on.
            zone->setBookmarkTypeId(0);
            zones->addObject(zone);
        }
        return record;
    }

    // Runs one record through the filters. The number 1 handed to rowPasses equals the quadrant
    // the tests give their local systems. The flag is gathered in a local variable because
    // rowPasses needs a reference, and it is copied out only for callers that ask.
    bool passes(KVEMapPlanetModelAlt* record, std::vector<int> chosen, bool* multi = nullptr)
    {
        bool flag = false;
        const bool result = kvatlas::rowPasses(*record, zones, chosen, 1, flag);
        if (multi != nullptr) {
            *multi = flag;
        }
        return result;
    }

    sg::SGArray* zones = nullptr;
};

TEST_F(AtlasFilterTest, JumpRadiusFilters)
{
    KVEMapPlanetModelAlt* local = system(1, 0, {1});
    KVEMapPlanetModelAlt* neighbour = system(2, 2, {1});
    KVEMapPlanetModelAlt* twoAway = system(3, 3, {1});
    KVEMapPlanetModelAlt* farthest = system(4, 5, {1});
    struct Case {
        int filter;
        bool local, neighbour, twoAway, farthest, multi;
    };
    // Each wider filter keeps what the narrower ones admit: 46 reaches the system with jump count
    // 2, 47 and 48 both reach 3, and 49 reaches 5. The multi flag stays false for filter 2 alone.
    const std::vector<Case> cases = {
        {2, true, false, false, false, false},  {46, true, true, false, false, true},
        {47, true, true, true, false, true},    {48, true, true, true, false, true},
        {49, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        bool multi = false;
        EXPECT_EQ(passes(local, {c.filter}, &multi), c.local) << c.filter;
        EXPECT_EQ(multi, c.multi) << c.filter;
        EXPECT_EQ(passes(neighbour, {c.filter}), c.neighbour) << c.filter;
        EXPECT_EQ(passes(twoAway, {c.filter}), c.twoAway) << c.filter;
        EXPECT_EQ(passes(farthest, {c.filter}), c.farthest) << c.filter;
    }
}

TEST_F(AtlasFilterTest, GroupsAreAlternativesWithinAndAllMustHold)
{
    KVEMapPlanetModelAlt* mixed = system(1, 0, {3, 5});
    KVEMapPlanetModelAlt* far = system(2, 2, {3});
    KVEMapPlanetModelAlt* bare = system(1, 0, {});
    // Filter 33 matches faction 3 and 35 matches faction 5, so 34 alone finds nothing in mixed.
    // Beside 35 it does no harm, since one match within the faction group is enough, but filter 2
    // belongs to another group and must hold as well.
    EXPECT_TRUE(passes(mixed, {2, 33}));
    EXPECT_TRUE(passes(mixed, {2, 35}));
    EXPECT_FALSE(passes(mixed, {2, 34}));
    EXPECT_TRUE(passes(mixed, {2, 34, 35}));
    // The local filter still holds beside a faction filter.
    EXPECT_FALSE(passes(far, {2, 33}));
    // Filter 46 does reach jump count 2, so with faction 3 present both groups hold.
    EXPECT_TRUE(passes(far, {46, 33}));
    // A system without zones reads no zone: no faction or bookmark matches.
    EXPECT_FALSE(passes(bare, {2, 30}));
    EXPECT_FALSE(passes(bare, {14}));
    // Having no zones is no obstacle by itself; the system fails only when a chosen group has to
    // look at a zone.
    EXPECT_TRUE(passes(bare, {2}));
    // Grey star: every zone without a bookmark; the coloured stars none.
    EXPECT_TRUE(passes(mixed, {14}));
    EXPECT_FALSE(passes(mixed, {10}));
    // Exclusion filters outside a game.
    EXPECT_TRUE(passes(mixed, {4}));
    EXPECT_FALSE(passes(mixed, {8}));
    EXPECT_FALSE(passes(mixed, {5}));
    EXPECT_FALSE(passes(mixed, {3}));
    // Filter 3 reads the record's own refuel flag: the same choice that failed just above passes
    // once the flag is set.
    mixed->setHasRefuel(true);
    EXPECT_TRUE(passes(mixed, {3}));
}

TEST_F(AtlasFilterTest, SortsAreStrictWeakOrderings)
{
    std::vector<KVEMapPlanetModelAlt*> rows;
    // Four of the names begin alike, so the order depends on a shorter name going before a longer
    // one that starts with it, as with "Alpha" and "Alphard". The input is out of order on
    // purpose.
    for (const char* name : {"Bravo", "Alphard", "Al", "Alpha", "Alb"}) {
        KVEMapPlanetModelAlt* record = system(1, 0, {});
        record->setName(name);
        rows.push_back(record);
    }
    kvatlas::sortRows(rows, kvatlas::kSortName);
    std::vector<std::string> names;
    for (auto* r : rows) {
        names.push_back(r->getName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Al", "Alb", "Alpha", "Alphard", "Bravo"}));

    std::vector<KVEMapPlanetModelAlt*> byDistance;
    // Each pair is a distance and a jump count, with two rows at distance -1 to test how ties and
    // negative values are placed.
    const std::vector<std::pair<int, int>> distances = {{-1, 3}, {4, 0}, {-1, 2}, {0, 0}};
    for (const auto& [tile, jumps] : distances) {
        KVEMapPlanetModelAlt* record = system(1, 0, {});
        record->setDistance(tile);
        record->setJumps(jumps);
        byDistance.push_back(record);
    }
    kvatlas::sortRows(byDistance, kvatlas::kSortDistance);
    std::vector<std::pair<int, int>> order;
    for (auto* r : byDistance) {
        order.emplace_back(r->getDistance(), r->getJumps());
    }
    // Distance -1 goes behind the real distances, although it is the smallest number. Rows that
    // share it are ordered by jumps, so 2 comes before 3.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {4, 0}, {-1, 2}, {-1, 3}}));
}

}  // namespace
