// Medicine deliveries and secret stockpiles: goods bought cheaply and
// brought where the contact wants them.
#include <gtest/gtest.h>

#include <set>

#include "Classes/missions/MissionFixture.h"
#include "rules/KVResources.h"
#include "support/SGFixedSqlRandom.h"

namespace {

using missiontest::MissionFamilyTest;

// Builds medicine and stockpile missions and checks the goods, amounts, destinations, route and
// pay that result. One helper picks the family from the type number and copies the route and rival
// out of the factory, and the tests compare these with the stored rows. Several tests change the
// map before building, because a medicine's destination depends on which zones already make it.
class MissionSupplyTest : public MissionFamilyTest {
protected:
    int supply(int type, uint32_t seed)
    {
        return build(seed, [this, type](KVMissionFactory* f) {
            // The type number picks the builder: 600 to 611 as used here are stockpiles, 640 to
            // 642 medicine.
            if (type >= 640) {
                f->buildMedicineMission(type);
            } else {
                f->buildStockpileMission(type);
            }
            // Tests call this helper several times on one fixture, so the previous route must go
            // first, or its zones would be counted again in the size checks.
            route.clear();
            for (unsigned int i = 0; i < f->getRouteZones()->count(); ++i) {
                // Ids are kept instead of pointers, so the later checks do not depend on how long
                // the factory's list lives. The order is kept too: the first entry is the start
                // and the last the destination.
                route.push_back(static_cast<KVEMapZoneModel*>(f->getRouteZones()->objectAtIndex(i))->getId());
            }
            against = f->getAgainstFactionId();
        });
    }
    std::vector<int> route;
    int against = 0;
};

TEST_F(MissionSupplyTest, ABasePrepAtAFixedSeed)
{
    // Both steps carry good 13, but the amounts are separate draws, 34 and 39, and each step's
    // text must name its own.
    const int id = supply(602, 4242);
    const std::vector<std::string> golden = {
        "M|602|Base Prep|In preparation for a smuggling run, Harbourmaster Ilsa Vane needs us to stock hidden "
        "camp with Frozen Food at a number of distant locations.|0|0|0",
        "S|8|34|First Payload|Frozen Food|0",
        "S|8|39|Ready to Stash|Frozen Food|0",
        "T|9|-2|2013|1|1|12256|We must procure the 34 units of Frozen Food, which are supplied by Pop, Farming, "
        "Refinery, Industrial, Orbital, High Tech, Lux Pop Zones with Trade Law 3 or less. We must find them at "
        "a low price to best profit from this mission. Then, we must travel to the coordinates of the first "
        "hidden camp and stash the cargo in the Zone 2013.||-1|13",
        "T|9|-1|2013|1|1|10671|We must procure the 39 units of Frozen Food, which are supplied by Pop, Farming, "
        "Refinery, Industrial, Orbital, High Tech, Lux Pop Zones with Trade Law 3 or less. We must find them at "
        "a low price to best profit from this mission. Then, we must travel to the coordinates of the second "
        "hidden camp and stash the cargo in the Zone 2013.||-1|13",
    };
    EXPECT_EQ(rowsOf(id, true), golden);
}

TEST_F(MissionSupplyTest, ATreatmentTransportAtAFixedSeed)
{
    // Makes the start zone a mine before the build. Mines do not make basic medicines, so the
    // delivery can stay in 1010 and the golden rows need no search for another zone.
    exec("UPDATE map.MapZone SET zoneType = 3 WHERE _id = 1010;");
    const int id = supply(641, 4242);
    const std::vector<std::string> golden = {
        "M|641|Treatment Transport|With the threat of the crimson pox looming over every system, basic medical "
        "stockpiles are running low. Harbourmaster Ilsa Vane needs us to replenish the stock of Basic Medicines "
        "in Zone 1010.|0|0|0",
        "S|8|34|Promised Delivery|Basic Medicines|0",
        "T|31|-2|1010|1|5|16311|We must procure the 34 units of Basic Medicines, which are supplied by Pop, "
        "Farming, Refinery, Industrial, Orbital, High Tech, Lux Pop, Tradeway Zones with Trade Law 2 or less. We "
        "must find them at a low price to best profit from this mission. Harbourmaster Ilsa Vane's agents will "
        "be waiting here on Zone 1010 to receive the scheduled delivery.||-1|27",
    };
    EXPECT_EQ(rowsOf(id, true), golden);
}

TEST_F(MissionSupplyTest, MedicineGoesWhereItIsNotMade)
{
    // The database's own random function is fixed as well, in addition to the seed given to the
    // build, so that picks made inside SQL repeat.
    sgtest::fixSqlRandom(db.getDb()->handle(), 17);
    struct Case {
        const char* name;
        int startType;     // the start zone's zone type
        bool farMine;      // a mining zone of the contact's faction three jumps out
        int stepZone;
        std::size_t routeMin;
        std::size_t routeMax;
    };
    // Basic medicines are made in population zones (type 1), not in mines.
    const Case cases[] = {
        {"a start zone that lacks them", 3, false, 1010, 1, 1},
        {"a faction zone farther out lacks them", 1, true, 3012, 2, 11},
        {"every faction zone makes them", 1, false, 1010, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for every case, since the rows of the map outlast the loop's turn.
        exec("UPDATE map.MapZone SET zoneType = " + std::to_string(c.startType) + " WHERE _id = 1010;");
        // Removes the mine that an earlier case may have added. Without this the last case would
        // still find zone 3012 and would not show what happens when no zone qualifies.
        exec("DELETE FROM map.MapZone WHERE _id = 3012;");
        if (c.farMine) {
            zone(3012, 103, 3, 1);
        }
        const int id = supply(641, 17);
        EXPECT_EQ(number(id, "GameMissionStep", "mapZoneId"), c.stepZone);
        // The route's length tells the three outcomes apart. A start that qualifies gives one
        // entry, a mine farther out gives 2 to 11, and a search that finds nothing gives exactly
        // 12 entries and ends back at 1010.
        EXPECT_GE(route.size(), c.routeMin);
        EXPECT_LE(route.size(), c.routeMax);
        EXPECT_EQ(route.front(), 1010);
        EXPECT_EQ(route.back(), c.stepZone);
        const std::string title = column(id, "GameMissionStep", "stepTitle")[0];
        EXPECT_NE(title.find("which are supplied by"), std::string::npos) << title;
        const int units = number(id, "GameMissionSegment", "counterMax");
        // The unit range is narrower than the supply runs'; the same number must then stand in the
        // step's text.
        EXPECT_TRUE(units >= 31 && units <= 40) << units;
        EXPECT_NE(title.find("procure the " + std::to_string(units) + " units"), std::string::npos);
        EXPECT_EQ(number(id, "GameMissionStep", "altId"), 27);
    }
    // The cache is stashed in the independent wilderness.
    for (uint32_t seed : {1u, 2u, 3u}) {
        // No map change is needed here: the cache goes to the wilderness zone whatever the start
        // zone makes.
        const int id = supply(640, seed);
        EXPECT_EQ(number(id, "GameMissionStep", "mapZoneId"), 2013);
        const int good = number(id, "GameMissionStep", "altId");
        // The good is drawn from two for 640, so either id is accepted; 641 above is fixed to 27.
        EXPECT_TRUE(good == 27 || good == 43) << good;
    }
}

TEST_F(MissionSupplyTest, AStockpileIsPaidItsPriceAndBonusOverTheStepsOwnPay)
{
    // A stockpile's payment is made of three parts: the goods' price times factor, the flat bonus,
    // and the step's own pay. The low and high fields bound the unit count, not the money.
    struct Case {
        int type;
        int good;
        float factor;
        int bonus;
        int low;
        int high;
    };
    // The rows cover the three pay levels: 0.95 with no bonus, double with 10000, and 3.75 with
    // 25000.
    const Case cases[] = {
        {600, 38, 0.95f, 0, 16, 20},
        {603, 21, 0.95f, 0, 23, 29},
        {609, 21, 2.0f, 10000, 91, 120},
        {610, 17, 2.0f, 10000, 91, 120},
        {611, 51, 3.75f, 25000, 31, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int id = supply(c.type, 7);
        const int units = number(id, "GameMissionSegment", "counterMax");
        EXPECT_TRUE(units >= c.low && units <= c.high) << units;
        EXPECT_EQ(number(id, "GameMissionStep", "altId"), c.good);
        EXPECT_EQ(number(id, "GameMissionStep", "mapZoneId"), 2013);
        // What is left over the price and bonus is the step's own pay for a
        // one-jump leg, whatever the count.
        const int price = static_cast<int>(static_cast<float>(resourceBasePrice(c.good) * units) * c.factor);
        // The price is truncated once for the whole load, not per unit. With a base price of 7, 19
        // units and factor 0.95, 133 becomes 126.35 and then 126, whereas truncating each unit
        // would give 114. Taking the price and bonus off the payment leaves the step's own pay.
        const int own = number(id, "GameMissionStep", "payment") - price - c.bonus;
        // The range is wide because the own pay is drawn, yet a 10000 or 25000 bonus counted twice
        // or left out would push most results outside it.
        EXPECT_TRUE(own > 5000 && own < 20000) << own;
    }
}

TEST_F(MissionSupplyTest, TwoStockpilesShareTheFirstPriceAndFaceTheContactsFaction)
{
    for (int type : {602, 608}) {
        for (uint32_t seed : {2u, 9u}) {
            SCOPED_TRACE(std::to_string(type) + " " + std::to_string(seed));
            const int id = supply(type, seed);
            // Both steps must face faction 1 for both types, even though the factory's rival
            // differs between them at the end.
            EXPECT_EQ(column(id, "GameMissionStep", "againstFactionId"), (std::vector<std::string>{"1", "1"}));
            // The first step is written with -2 and the later one with -1, the same pattern as in
            // the golden rows.
            EXPECT_EQ(column(id, "GameMissionStep", "characterKnows"), (std::vector<std::string>{"-2", "-1"}));
            // Row 0 and row 1 are the two payloads. Their amounts may differ, so each title is
            // matched with the count of its own segment.
            const int first = number(id, "GameMissionSegment", "counterMax", 0);
            const int second = number(id, "GameMissionSegment", "counterMax", 1);
            const std::vector<std::string> titles = column(id, "GameMissionStep", "stepTitle");
            EXPECT_NE(titles[0].find("procure the " + std::to_string(first) + " units"), std::string::npos);
            EXPECT_NE(titles[1].find("procure the " + std::to_string(second) + " units"), std::string::npos);
            // The ordinal shows that the texts were not swapped or written twice from the same
            // step.
            EXPECT_NE(titles[0].find("the first "), std::string::npos);
            EXPECT_NE(titles[1].find("the second "), std::string::npos);
            // 602 turns the rival into the contact's own faction; 608 keeps it.
            EXPECT_EQ(against, type == 602 ? 1 : 2);
        }
    }
}

}  // namespace
