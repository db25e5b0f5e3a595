// Prisoner transports and fugitive hunts: who is carried where, in chains or
// to the grave.
#include <gtest/gtest.h>

#include <set>

#include "Classes/missions/MissionFixture.h"
#include "db/datadb/CCGDataDb.h"
#include "support/SGOwnRows.h"

namespace {

using missiontest::MissionFamilyTest;

// Builds prisoner transports (550 to 553) and fugitive hunts (580, 581) directly through their
// factory branches, then compares the route, segments and flags read back from the database. The
// fixture's map gives each faction few zones, so a zone id tells whose ground a step is on: 2010
// and 3011 are the rival's, 2011 is faction 1's, 2013 is independent and 1010 is the start. The
// last test instead sends forced types through the public mission request, after editing the
// configuration rows they depend on.
class MissionPrisonerTest : public MissionFamilyTest {
protected:
    void SetUp() override
    {
        MissionFamilyTest::SetUp();
        // A second holding of the rival for the fugitive's trail.
        zone(3011, 103, 1, 2);
    }
    int prisoner(int type, uint32_t seed)
    {
        return build(seed, [type](KVMissionFactory* f) { f->buildPrisonerMission(type); });
    }
    int fugitive(int type, uint32_t seed)
    {
        return build(seed, [type](KVMissionFactory* f) { f->buildFugitiveMission(type); });
    }
};

// The prisoner is taken over at the rival's zone 2010 and delivered to 1010. The second step's
// against faction is 5, the holder of zone 1010, and not the rival 2. Both segments must name the
// same outlaw.
TEST_F(MissionPrisonerTest, AFetteredPrisonerAtAFixedSeed)
{
    const int id = prisoner(553, 4242);
    const std::vector<std::string> golden = {
        "M|553|Fettered Outlaw|Harbourmaster Ilsa Vane's covert agents working at Planet 102 have captured a "
        "Dazed Syndicate Outlaw who was snooping around their operation. In a cat and mouse dance, Ilsa Vane "
        "wants us to sneak the captive Outlaw out of the controlled district and drag her back in chains.|0|0|1",
        "S|4|0|Cat or Mouse?|Outlaw Ve Fiasira|0",
        "S|5|0|Hushed Return|Outlaw Ve Fiasira|0",
        "T|207|-2|2010|1|2|10190|Spies outside of the controlled district are holding Outlaw Ve Fiasira and will "
        "be ready to attempt a hand off of the prisoner. Dazed Syndicate security may be on alert looking for "
        "the missing operative and will not make this easy.||-1|-1",
        "T|201|-1|1010|1|5|10892|Cloaked in secrecy, the affair must end as it started. Ilsa Vane needs the "
        "Outlaw snuck out of the controlled district in complete secrecy.||-1|-1",
    };
    EXPECT_EQ(rowsOf(id, true), golden);
}

// Where there is a single step, the prisoner is only delivered (segment 5) and the mission has one
// item; with two steps the prisoner is first picked up (segment 4) and there is no item. Type 553
// is the one transport here that needs no edict.
TEST_F(MissionPrisonerTest, EachTransportCarriesItsPrisonerToItsPlace)
{
    struct Case {
        int type;
        std::vector<std::string> zones;
        std::vector<std::string> segments;
        int edict;
        int items;
    };
    // 550 and 551 start among the contact's own faction (1), 552 and 553
    // among the rival's (2); every step's against faction is its zone's.
    const Case cases[] = {
        {550, {"2011"}, {"5"}, 1, 1},
        {551, {"2011", "1010"}, {"4", "5"}, 1, 0},
        {552, {"2010"}, {"5"}, 1, 1},
        {553, {"2010", "1010"}, {"4", "5"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int id = prisoner(c.type, 21);
        EXPECT_EQ(column(id, "GameMissionStep", "mapZoneId"), c.zones);
        EXPECT_EQ(column(id, "GameMissionSegment", "segmentTypeId"), c.segments);
        EXPECT_EQ(number(id, "GameMission", "requiresEdict"), c.edict);
        EXPECT_EQ(number(id, "GameMission", "requiresPrisoner"), 1);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionItem WHERE missionId = " + std::to_string(id) + ";"),
                  c.items);
        // The exact value may differ between steps, such as -2 and -1 in the fixed-seed build, so
        // only the sign is checked.
        for (const std::string& knows : column(id, "GameMissionStep", "characterKnows")) {
            EXPECT_LT(std::stoi(knows), 0);
        }
        if (c.items == 1) {
            EXPECT_EQ(number(id, "GameMissionItem", "factionId"), 1);
            EXPECT_EQ(number(id, "GameMissionItem", "againstFactionId"), 2);
            const int legal = number(id, "GameMissionItem", "legal");
            // The allowed range of legal depends on the type: 4 to 7 for 550, but 2 to 7 for 552.
            // The value is printed on failure because the condition alone would not show it.
            EXPECT_TRUE(c.type == 550 ? legal >= 4 && legal <= 7 : legal >= 2 && legal <= 7) << legal;
        }
    }
}

// The seed decides between capture and execution, and the mission title reveals which was chosen.
// A capture has one step more than an execution, the return to 1010: three against two for 580,
// five against four for 581.
TEST_F(MissionPrisonerTest, AFugitiveIsCapturedAndBroughtBackOrExecutedWhereFound)
{
    struct Shape {
        std::vector<std::string> zones;
        std::vector<std::string> segments;
    };
    // Keyed by type and title: the capture returns to the start zone with
    // its prisoner, the execution ends where the fugitive is found.
    const std::map<std::string, Shape> shapes = {
        {"580 Urban Catch", {{"2010", "2010", "1010"}, {"1", "4", "5"}}},
        {"580 Urban Tombstone", {{"2010", "2010"}, {"1", "1"}}},
        {"581 Wilds Bolthole", {{"2010", "3011", "2013", "2013", "1010"}, {"1", "1", "1", "4", "5"}}},
        {"581 Wilderness Tombstone", {{"2010", "3011", "2013", "2013"}, {"1", "1", "1", "1"}}},
    };
    std::set<std::string> seen;
    for (int type : {580, 581}) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            const int id = fugitive(type, seed);
            const std::string key = std::to_string(type) + " " + column(id, "GameMission", "missionTitle")[0];
            SCOPED_TRACE(key);
            const auto shape = shapes.find(key);
            // An unknown title has to stop the test here, since the checks below dereference the
            // iterator.
            ASSERT_NE(shape, shapes.end());
            seen.insert(key);
            std::vector<std::string> zones = column(id, "GameMissionStep", "mapZoneId");
            // The trail's second holding is any zone of the rival.
            if (type == 581 && zones.size() > 1) {
                EXPECT_TRUE(zones[1] == "2010" || zones[1] == "3011") << zones[1];
                zones[1] = "3011";
            }
            EXPECT_EQ(zones, shape->second.zones);
            EXPECT_EQ(column(id, "GameMissionSegment", "segmentTypeId"), shape->second.segments);
            EXPECT_EQ(number(id, "GameMission", "requiresEdict"), 1);
            // A shape that ends in segment 5 delivers someone alive, so it must require a
            // prisoner. An execution ends in segment 1 and must not.
            const bool capture = shape->second.segments.back() == "5";
            EXPECT_EQ(number(id, "GameMission", "requiresPrisoner"), capture ? 1 : 0);
            // One label and name throughout.
            const std::string fugitive = column(id, "GameMissionSegment", "segmentDesc")[0];
            for (const std::string& desc : column(id, "GameMissionSegment", "segmentDesc")) {
                EXPECT_EQ(desc, fugitive);
            }
            EXPECT_NE(column(id, "GameMission", "missionDesc")[0].find(fugitive), std::string::npos);
        }
    }
    // Eight seeds per type have to produce both outcomes; otherwise a shape that never came up
    // would go unchecked.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MissionPrisonerTest, AFugitiveTypeOfTheConfigurationGroupsNeedsItsGroup)
{
    // Clears the groups first, so that the refusals below do not depend on what the static data
    // holds for them.
    sgtest::ownSql(*data.getDb(), "DELETE FROM MissionConfig WHERE groupId BETWEEN 582 AND 585;");
    for (int type : {582, 585}) {
        SCOPED_TRACE(type);
        // This adds a row with option1 = 3 for the type and nothing else, so the type can be
        // chosen while its group still has no content to build from.
        forceType(type);
        EXPECT_EQ(factory()->generateMission(), -1);
        // No build ran before in this test, so a count of 0 shows that a refused request leaves no
        // mission row behind.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMission;"), 0);
    }
    const std::string g = "583";
    // The smallest group used here has rows with option1 2, 4 and 5. The forceType call that
    // follows deletes only rows with option1 = 3, so these survive it.
    sgtest::ownSql(*data.getDb(),
                   ("INSERT INTO MissionConfig (groupId, option1, option2, option3, option4, option5, option6, "
                    "name, name2, desc, desc2) VALUES (" +
                    g + ", 2, 0, 0, 0, 0, 0, 'T', 'D', '', ''), (" + g + ", 4, 1, 0, 0, 0, 0, 'S', '', '', ''), (" + g +
                    ", 5, 1, 2, 0, 0, 0, 'Go', '', '', '');")
                       .c_str());
    forceType(583);
    const int id = factory()->generateMission();
    ASSERT_GT(id, 0);
    // A mission built from a configuration group is stored under the negated type, so group 583
    // reads back as -583.
    EXPECT_EQ(number(id, "GameMission", "missionType"), -583);
}

}  // namespace
