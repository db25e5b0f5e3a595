// Salvage at a planet rumour's orbital site, and the requests that have no
// site to offer.
#include <gtest/gtest.h>

#include <set>

#include "Classes/missions/MissionFixture.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/PlanetRumors.h"

namespace {

using missiontest::MissionFamilyTest;

// Builds salvage missions through the shared fixture and checks the rows they leave in the game
// database. Set-up puts a rumour on planet 102, the salvage helper hands that rumour to a seeded
// factory and builds one type, and the tests read back segments, steps and texts by mission id.
// The last test takes the other way in: it forces a type and calls generateMission, so that a
// request with no site can be refused. The rumour has to be in the database before a build,
// because the site is looked up from it.
class MissionSalvageTest : public MissionFamilyTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the rumour is added to the world it prepares.
        MissionFamilyTest::SetUp();
        rumorId = planetRumor(102, 8);
    }

    // Returns the new mission's id for the row checks. The seed fixes the draws, so the same type
    // and seed can be compared with fixed rows.
    int salvage(int type, uint32_t seed)
    {
        return build(seed, [this, type](KVMissionFactory* f) {
            // The rumour must be set before the build: the site's zone and the planet named in the
            // text come from it.
            f->setPlanetRumor(gamedb::readRumorPlanetByPlanet(db, 102));
            f->buildSalvageMission(type);
            // Read after the build, because the type can change the rival: 444 ends with faction
            // 11, while the steps of 440 face faction 1.
            against = f->getAgainstFactionId();
        });
    }

    int rumorId = 0;
    int against = 0;
};

TEST_F(MissionSalvageTest, AnOutlawWreckageAtAFixedSeed)
{
    // The whole mission is compared, so a change in the number or order of random draws can show
    // up here as another name, title or payment even when the rules are intact.
    const int id = salvage(445, 4242);
    const std::vector<std::string> golden = {
        "M|445|Outlaw Wreckage|The infamous Outlaw Shynded is known to be hiding in the pre-Exodus space hive "
        "that is in a strange gravity well in orbit of the system Planet 102. With a capture warrant in hand, "
        "Harbourmaster Ilsa Vane is sending us to bring him back in chains.|0|0|1",
        "S|9|0|Fugitive Sweep||0",
        "S|4|0|Bodyguard Slay|Outlaw Shynded|0",
        "S|5|0|Long Gallows Walk|Outlaw Shynded|0",
        "T|22|-2|2011|1|1|0|We must pick over the pre-Exodus space hive, checking every bolthole and hideaway "
        "until we find the Outlaw.|Our salvage team picks up Shynded's trail|-1|-1",
        "T|8|0|2011|1|1|22876|Outlaw Shynded is smart enough not to go to ground without serious protection. A "
        "band of deadly assassins and fighters are surrounding him and there is only one way to bring criminal "
        "in.||5|-1",
        "T|200|0|1010|1|5|8818|The Outlaw can only look forward to an execution on Planet 101. Harbourmaster "
        "Ilsa Vane will turn Shynded over to the Ve Zevivo authorities who will be very pleased with the chance "
        "to enact vengeance for his crimes. ||-1|-1",
    };
    EXPECT_EQ(rowsOf(id, true), golden);
}

TEST_F(MissionSalvageTest, EachTypeKeepsItsSegmentsFightsAndReturn)
{
    // The four lists run in parallel, one entry per segment and its step. For 445 the third
    // entries read together: segment type 5 at zone 1010, altCount -1, against faction 5, which is
    // the return leg after two steps at the site.
    struct Case {
        int type;
        std::vector<std::string> segments;
        std::vector<std::string> zones;
        std::vector<std::string> altCounts;
        std::vector<std::string> againstFactions;
    };
    // The site's zone is the rumour planet's owned zone, 2011 (faction 1).
    const Case cases[] = {
        {440, {"9", "1"}, {"2011", "2011"}, {"-1", "3"}, {"1", "1"}},
        {441, {"8"}, {"2011"}, {"-1"}, {"1"}},
        {442, {"2", "3"}, {"2011", "1010"}, {"-1", "-1"}, {"1", "5"}},
        {443, {"9", "1", "9", "1"}, {"2011", "2011", "2011", "2011"}, {"-1", "1", "-1", "5"}, {"1", "1", "1", "1"}},
        {444, {"9", "1", "9", "1"}, {"2011", "2011", "2011", "2011"}, {"-1", "6", "-1", "5"}, {"11", "11", "11", "11"}},
        {445, {"9", "4", "5"}, {"2011", "2011", "1010"}, {"-1", "5", "-1"}, {"1", "1", "5"}},
        {446, {"8", "1"}, {"2011", "1010"}, {"-1", "-1"}, {"1", "5"}},
    };
    // One seed is enough here, as the columns compared are fixed by the type and not by the draw.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int id = salvage(c.type, 31);
        EXPECT_EQ(column(id, "GameMissionSegment", "segmentTypeId"), c.segments);
        EXPECT_EQ(column(id, "GameMissionStep", "mapZoneId"), c.zones);
        EXPECT_EQ(column(id, "GameMissionStep", "altCount"), c.altCounts);
        EXPECT_EQ(column(id, "GameMissionStep", "againstFactionId"), c.againstFactions);
        // The site's name and state come from the rumour alone.
        EXPECT_NE(column(id, "GameMission", "missionDesc")[0].find("Planet 102"), std::string::npos);
    }
    // The rows above show the rival written to the steps; this checks that the factory itself
    // holds the same faction once 444 is built.
    salvage(444, 3);
    EXPECT_EQ(against, 11);
}

TEST_F(MissionSalvageTest, TheRunsAreCountedAfterTheStepAndShownInItsText)
{
    // Collects the counts over all seeds, so the final check can tell a varying draw from a
    // constant one.
    std::set<int> runs;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        // 441 has a fixed count and 446 a drawn one, so together they cover both ways the number
        // reaches the text.
        for (int type : {441, 446}) {
            const int id = salvage(type, seed);
            const int count = number(id, "GameMissionSegment", "counterMax");
            runs.insert(count);
            if (type == 441) {
                EXPECT_EQ(count, 2);
            } else {
                EXPECT_TRUE(count == 3 || count == 4) << count;
            }
            // The text must carry the stored number. With counterMax 3 the title has to contain
            // "complete 3 salvage runs"; a count drawn again for the text would differ for some
            // seeds.
            EXPECT_NE(column(id, "GameMissionStep", "stepTitle")[0].find("complete " + std::to_string(count) +
                                                                          " salvage runs"),
                      std::string::npos);
        }
    }
    // Type 441 supplies the 2, so 446 must have drawn both 3 and 4 within the ten seeds. A draw
    // stuck on one value passes the range check above but fails here.
    EXPECT_EQ(runs, (std::set<int>{2, 3, 4}));
}

TEST_F(MissionSalvageTest, ASalvageWithoutASiteIsNotOffered)
{
    struct Case {
        const char* name;
        int kind;
        int arg;
        bool made;
    };
    planetRumor(104, 9);
    // Planet 105 gets a rumour but no zone, which separates a missing site from a missing rumour.
    planet(105, 3, 3);
    planetRumor(105, 9);
    zone(4010, 104, 1, 4);
    const Case cases[] = {
        {"the rumour's site", KVMissionFactory::kKindPlanetRumor, 102, true},
        {"no planet rumour held", KVMissionFactory::kKindQuadrantRumor, 0, false},
        {"a rumour planet without a zone", KVMissionFactory::kKindPlanetRumor, 105, false},
    };
    // The first and last salvage types stand for the family; both must refuse in the same way.
    for (int type : {440, 446}) {
        forceType(type);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(type));
            // Counted before each request because a mission made for an earlier case stays in the
            // table. The check is on the difference: one more row if made, none if refused.
            const int missions = scalar("SELECT COUNT(*) FROM GameMission;");
            const int segments = scalar("SELECT COUNT(*) FROM GameMissionSegment;");
            const int id = factory(c.kind, c.arg)->generateMission();
            EXPECT_EQ(id > 0, c.made);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMission;") - missions, c.made ? 1 : 0);
            if (!c.made) {
                // A refusal must leave no segments behind either, or they would belong to no
                // mission.
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionSegment;"), segments);
            }
        }
    }
}

}  // namespace
