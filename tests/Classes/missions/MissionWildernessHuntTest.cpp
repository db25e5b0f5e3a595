// Hunts and rescues in the wilderness: people hunted or carried, the lost
// expedition's fates and the escorted scientist.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Classes/missions/MissionFixture.h"

namespace {

using missiontest::MissionFamilyTest;

// Builds wilderness hunts and rescues from fixed seeds and checks their stored rows and texts.
// Most tests go through one helper that builds a given type directly and returns its mission id,
// then loop over seeds where the outcome is drawn, collecting what was seen to prove that the
// alternatives really occur. The last test empties the map of wilderness and goes through
// generateMission instead, where a refusal can be seen.
class MissionWildernessHuntTest : public MissionFamilyTest {
protected:
    int hunt(int type, uint32_t seed)
    {
        return build(seed, [type](KVMissionFactory* f) { f->buildWildernessHuntMission(type); });
    }
};

TEST_F(MissionWildernessHuntTest, AResearchProtectionAtAFixedSeed)
{
    // Type 414 also writes an item row for the passenger, so this comparison covers the mission,
    // its segments, its steps and the item together.
    const int id = hunt(414, 4242);
    const std::vector<std::string> golden = {
        "M|414|Research Protection|Harbourmaster Ilsa Vane is sponsoring the up-and-coming Scientist Kiarford to "
        "conduct his research on the surface of Planet 102. We must take the Scientist aboard as a passenger and "
        "then travel to the Zone 2013 and explore until his research is complete.|0|1|0",
        "S|8|2|Boots on the Surface|Scientist Kiarford|0",
        "S|7|0|Return Tour|Scientist Kiarford|0",
        "T|17|-2|2013|1|2|0|We must assist and protect Scientist Kiarford wherever his research leads in the "
        "wilderness. We must complete 2 successful exploration expeditions with Kiarford in tow.|Kiarford turns "
        "up a major research victory|-1|-1",
        "T|124|-1|1010|1|5|16643|With the research tour completed, Scientist Kiarford is ready to return home to "
        "report his findings to Harbourmaster Ilsa Vane.||-1|-1",
        "I|2|Scientist Kiarford|A Scientist sponsored by Harbourmaster Ilsa Vane, Kiarford is set to explore "
        "Planet 102.|7|1|2",
    };
    EXPECT_EQ(rowsOf(id, true), golden);
}

TEST_F(MissionWildernessHuntTest, EachTypeKeepsItsRouteSegmentsAndFightOptions)
{
    // The lists hold one entry per step in travel order, while the two flags belong to the whole
    // mission.
    struct Case {
        int type;
        std::vector<std::string> zones;
        std::vector<std::string> segments;
        std::vector<std::string> altCounts;
        int requiresPrisoner;
        int requiresGuest;
    };
    // The flags follow the person carried: 403 brings back a prisoner, 402, 409 and 414 carry a
    // guest, and 407 and 408 carry nobody. In 409 the last stop is 2010 instead of the contact's
    // 1010.
    const Case cases[] = {
        {402, {"2013", "1010"}, {"6", "7"}, {"-1", "-1"}, 0, 1},
        {403, {"2013", "2013", "1010"}, {"9", "4", "5"}, {"-1", "-1", "-1"}, 1, 0},
        {407, {"2013", "2013"}, {"9", "1"}, {"-1", "3"}, 0, 0},
        {408, {"2013", "2013"}, {"9", "1"}, {"-1", "-1"}, 0, 0},
        // The sleeper is planted on a rival world that is not wilderness.
        {409, {"2013", "2010"}, {"6", "7"}, {"-1", "-1"}, 0, 1},
        {414, {"2013", "1010"}, {"8", "7"}, {"-1", "-1"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int id = hunt(c.type, 99);
        EXPECT_EQ(number(id, "GameMission", "missionType"), c.type);
        EXPECT_EQ(column(id, "GameMissionStep", "mapZoneId"), c.zones);
        EXPECT_EQ(column(id, "GameMissionSegment", "segmentTypeId"), c.segments);
        EXPECT_EQ(column(id, "GameMissionStep", "altCount"), c.altCounts);
        EXPECT_EQ(number(id, "GameMission", "requiresPrisoner"), c.requiresPrisoner);
        EXPECT_EQ(number(id, "GameMission", "requiresGuest"), c.requiresGuest);
    }
    // The corsair's chase is fought against the rival whatever the zone.
    const int corsair = hunt(407, 5);
    // Index 1 is the chase itself, the second step; the first step is not covered by this check.
    EXPECT_EQ(number(corsair, "GameMissionStep", "againstFactionId", 1), 2);
}

TEST_F(MissionWildernessHuntTest, OneCoinDecidesEveryGenderedWord)
{
    // Both flags must end up true, so a coin that falls on one side for all twelve seeds is
    // caught.
    bool sawHim = false;
    bool sawHer = false;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const int id = hunt(407, seed);
        // The gendered words are spread over the mission's description and the second step's
        // title, so both are joined and searched as one text.
        const std::string text = column(id, "GameMission", "missionDesc")[0] + " " +
                                 column(id, "GameMissionStep", "stepTitle")[1];
        const bool male = text.find("flush him out") != std::string::npos;
        const bool female = text.find("flush her out") != std::string::npos;
        // Demands exactly one of the two forms. A text with both, or with neither, gives equal
        // flags and stops the test before a branch is chosen.
        ASSERT_NE(male, female);
        if (male) {
            EXPECT_NE(text.find("his landing location"), std::string::npos);
            // The leading comma and space matter: "she is sure to flee" contains "he is sure to
            // flee", so without them the male check would also accept a female text.
            EXPECT_NE(text.find(", he is sure to flee"), std::string::npos);
        } else {
            EXPECT_NE(text.find("her landing location"), std::string::npos);
            EXPECT_NE(text.find(", she is sure to flee"), std::string::npos);
        }
        sawHim = sawHim || male;
        sawHer = sawHer || female;
    }
    EXPECT_TRUE(sawHim && sawHer);
}

TEST_F(MissionWildernessHuntTest, TheLostExpeditionEndsInOneOfThreeFates)
{
    // What one fate must produce, with one list entry per segment or step. The report is the title
    // of the last segment.
    struct Fate {
        std::vector<std::string> segments;
        std::vector<std::string> altCounts;
        std::vector<std::string> against;
        const char* report;
    };
    // Every step but the report stands at the wild zone; the hunts of the
    // pirate and xeno fates are fought against the independents.
    const std::map<std::string, Fate> fates = {
        {"Starvation", {{"1", "1", "1"}, {"-1", "-1", "-1"}, {"2", "2", "5"}, "Unfortunate News"}},
        {"Pirate Reprisal", {{"1", "9", "1", "1"}, {"-1", "-1", "2", "-1"}, {"2", "0", "2", "5"},
                             "Bloodstained Return"}},
        {"Xeno Infestation", {{"1", "9", "1", "1"}, {"-1", "-1", "4", "-1"}, {"2", "0", "2", "5"},
                              "Bloodstained Return"}},
    };
    // Gathers the fates met so far; the seeds are not tied to a particular fate, so the loop looks
    // up whichever one came.
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 15; ++seed) {
        const int id = hunt(413, seed);
        const std::vector<std::string> titles = column(id, "GameMissionSegment", "segmentTitle");
        // Checked before titles[1] is read. Three is the shortest fate, Starvation; the other two
        // have four segments.
        ASSERT_GE(titles.size(), 3u);
        // The second segment's title names the fate and serves as the key. The first cannot,
        // because it comes before the fates part.
        const auto fate = fates.find(titles[1]);
        // An unknown title must stop the test here, as the iterator is used right after.
        ASSERT_NE(fate, fates.end()) << titles[1];
        SCOPED_TRACE(titles[1]);
        seen.insert(titles[1]);
        EXPECT_EQ(column(id, "GameMissionSegment", "segmentTypeId"), fate->second.segments);
        EXPECT_EQ(column(id, "GameMissionStep", "altCount"), fate->second.altCounts);
        EXPECT_EQ(column(id, "GameMissionStep", "againstFactionId"), fate->second.against);
        // The report is taken from the back, since it is third for Starvation and fourth for the
        // others.
        EXPECT_EQ(titles.back(), fate->second.report);
        std::vector<std::string> zones = column(id, "GameMissionStep", "mapZoneId");
        EXPECT_EQ(zones.back(), "1010");
        // The report step is at 1010, so it is dropped before the rest is turned into a set. If
        // all the remaining steps are at the wild zone, the set shrinks to the single entry 2013,
        // whether there were two or three of them.
        zones.pop_back();
        EXPECT_EQ(std::set<std::string>(zones.begin(), zones.end()), std::set<std::string>{"2013"});
    }
    // Fifteen seeds must reach all three fates, or part of the table above would go untested.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(MissionWildernessHuntTest, TheScientistsExpeditionsCountIntoTheRouteAndTheItemNamesTheWilds)
{
    std::set<int> counts;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        const int id = hunt(414, seed);
        const int expeditions = number(id, "GameMissionSegment", "counterMax");
        counts.insert(expeditions);
        const std::string title = column(id, "GameMissionStep", "stepTitle")[0];
        // The number in the text is compared with the stored one: with counterMax 2 the title must
        // contain "complete 2 successful".
        EXPECT_NE(title.find("complete " + std::to_string(expeditions) + " successful"), std::string::npos) << title;
        // The counter starts at 0 and counterMax holds the goal, so the mission does not begin
        // with expeditions already done.
        EXPECT_EQ(number(id, "GameMissionSegment", "counter"), 0);
        const std::string item = column(id, "GameMissionItem", "itemDesc")[0];
        // The item names the planet, Planet 102, whereas the step's text names the zone on it.
        EXPECT_NE(item.find("set to explore Planet 102."), std::string::npos) << item;
        const int legal = number(id, "GameMissionItem", "legal");
        EXPECT_TRUE(legal >= 7 && legal <= 9) << legal;
    }
    // Both 2 and 3 must turn up within ten seeds and nothing else may, which pins the range and
    // the variation together.
    EXPECT_EQ(counts, (std::set<int>{2, 3}));
}

TEST_F(MissionWildernessHuntTest, NoWildernessOnTheMapMeansNoHunt)
{
    // Zone type 9 is the wilderness. Deleting it leaves the other zones in place, so the refusal
    // comes from the missing wilds and not from an empty map.
    exec("DELETE FROM map.MapZone WHERE zoneType = 9;");
    // Forcing the type keeps the factory from choosing a mission that needs no wilderness.
    forceType(408);
    EXPECT_EQ(factory()->generateMission(), -1);
    // Nothing was built earlier in this test, so the table must be empty: the -1 may not leave a
    // half-written mission behind.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMission;"), 0);
}

}  // namespace
