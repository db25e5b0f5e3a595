// The commander strike, the xeno hunts and the Radev supply runs.
#include <gtest/gtest.h>

#include <set>

#include "Classes/missions/MissionFixture.h"

namespace {

using missiontest::MissionFamilyTest;

// Builds commander strikes, hunts and Radev supply runs from fixed seeds and checks where they are
// fought, against whom and for what pay. The strike helper runs one build and keeps both factions
// as the factory holds them afterwards, while the tests read the stored rows by mission id. Both
// sources matter, because some types replace the rival during the build.
class MissionStrikeTest : public MissionFamilyTest {
protected:
    int strike(int type, uint32_t seed)
    {
        return build(seed, [this, type](KVMissionFactory* f) {
            f->buildStrikeMission(type);
            // Both factions are read after the build, since the build may reassign them: 320 ends
            // up working for faction 11, and 340 and 341 end up against faction 50.
            forFaction = f->getForFactionId();
            against = f->getAgainstFactionId();
        });
    }
    int forFaction = 0;
    int against = 0;
};

TEST_F(MissionStrikeTest, ARebelSupplyRunAtAFixedSeed)
{
    // The 19 units appear twice in these rows, as the segment's count and inside the step text, so
    // the comparison also pins that the two agree at this seed.
    const int id = strike(320, 4242);
    const std::vector<std::string> golden = {
        "M|320|Communications Web|A Radev band is moving across Dazed space and setting up listening posts and "
        "communications arrays wherever they go. They need a smuggler to drop a large load of electronics "
        "equipment at their current base camp on Zone 2013 to finish their mission.|0|0|0",
        "S|8|19|Secretive Delivery|Electronic Components|0",
        "T|9|-2|2013|11|2|40718|We must procure the 19 units of Electronic Components, which are supplied by "
        "Pop, Farming, Refinery, Industrial, Orbital, High Tech, Lux Pop Zones with Trade Law 6 or less. We must "
        "find them at a low price to best profit from this mission. Then, we deliver the goods to the Radev "
        "stockpile in the Zone 2013.||-1|26",
    };
    EXPECT_EQ(rowsOf(id, true), golden);
}

TEST_F(MissionStrikeTest, EachStrikeEndsInItsFightWithItsBonus)
{
    // The lists hold one entry per step, the approach first and the fight second. The approach has
    // altCount -1; the fight's altCount is 4 for 300 and 340 and 50 for 341.
    struct Case {
        int type;
        std::vector<std::string> zones;
        std::vector<std::string> againstFactions;
        std::vector<std::string> altCounts;
        int bonusLow;
        int bonusHigh;
        int rivalAfter;
    };
    // 340 withholds both steps' pay, so its fight pays the bonus alone.
    const Case cases[] = {
        {300, {"2010", "2010"}, {"2", "2"}, {"-1", "4"}, 0, 0, 2},
        {340, {"2013", "2013"}, {"50", "50"}, {"-1", "4"}, 35001, 60000, 50},
        {341, {"2011", "2011"}, {"50", "50"}, {"-1", "50"}, 125001, 175000, 50},
    };
    for (const Case& c : cases) {
        // Two seeds per type show that zones, factions and counts do not hang on one lucky draw.
        for (uint32_t seed : {3u, 4u}) {
            SCOPED_TRACE(std::to_string(c.type) + " seed " + std::to_string(seed));
            const int id = strike(c.type, seed);
            EXPECT_EQ(column(id, "GameMissionStep", "mapZoneId"), c.zones);
            EXPECT_EQ(column(id, "GameMissionStep", "againstFactionId"), c.againstFactions);
            EXPECT_EQ(column(id, "GameMissionStep", "altCount"), c.altCounts);
            EXPECT_EQ(against, c.rivalAfter);
            // Row 1 is the second step, the fight, which is where the bonus is paid.
            const int pay = number(id, "GameMissionStep", "payment", 1);
            // With no step pay mixed in, the payment must lie within the bonus range, both ends
            // included.
            if (c.type == 340) {
                EXPECT_TRUE(pay >= c.bonusLow && pay <= c.bonusHigh) << pay;
            } else if (c.type == 341) {
                // For 341 the payment can hold more than the bonus, so just the lower end is
                // tested. Type 300 has no bonus, and its pay is left unchecked.
                EXPECT_GT(pay, c.bonusLow);
            }
        }
    }
    // The commander's own name is the fight's description.
    const int id = strike(300, 8);
    // Entry 1 is the fight in both columns, so the step's bare name is matched with the segment's
    // "Commander" form of it.
    const std::string name = column(id, "GameMissionStep", "stepDesc")[1];
    EXPECT_EQ(column(id, "GameMissionSegment", "segmentDesc")[1], "Commander " + name);
}

TEST_F(MissionStrikeTest, TheSupplyRunWorksForTheRadevAgainstTheQuadrantsHolder)
{
    std::set<std::string> titles;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        const int id = strike(320, seed);
        EXPECT_EQ(forFaction, 11);
        // The wild zone's planet lies in region 2, held by faction 2.
        EXPECT_EQ(against, 2);
        // The bounds take in the whole range across goods; the golden run's 19 falls inside it.
        const int units = number(id, "GameMissionSegment", "counterMax");
        EXPECT_TRUE(units >= 6 && units <= 40) << units;
        EXPECT_NE(column(id, "GameMissionStep", "stepTitle")[0].find("procure the " + std::to_string(units) +
                                                                      " units of"),
                  std::string::npos);
        EXPECT_NE(column(id, "GameMissionStep", "stepTitle")[0].find("which are supplied by"), std::string::npos);
        EXPECT_EQ(column(id, "GameMissionStep", "forFactionId")[0], "11");
        titles.insert(column(id, "GameMission", "missionTitle")[0]);
    }
    // Sixteen seeds must give at least four different titles, which fails if the title choice
    // stops varying.
    EXPECT_GE(titles.size(), 4u);
}

}  // namespace
