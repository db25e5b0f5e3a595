// Scientific and intelligence gathering, sized by the captain's level, with
// the guests, prisoners and spying runs some types add.
#include <gtest/gtest.h>

#include <set>

#include "Classes/missions/MissionFixture.h"
#include "db/gamedb/Conflicts.h"

namespace {

using missiontest::MissionFamilyTest;

// Builds intelligence missions of types 700 to 718 straight through two factory branches and
// checks the rows they leave in the database. Each build starts from a fixed seed and the rival
// set to faction 2, so the same seed gives the same dice and texts. The results come back two
// ways: the returned mission id, through which the fixture's readers fetch rows, and the rival the
// factory ended with, kept in a member that the next build overwrites. The last test goes through
// the public mission request instead, to cover a refusal.
class MissionIntelTest : public MissionFamilyTest {
protected:
    void SetUp() override
    {
        MissionFamilyTest::SetUp();
        // Both conflicts involve faction 1 and run from turn 0 to 9999. They differ in what
        // matters to the texts: conflict 5 has type 4, which has wording of its own, and conflict
        // 6 has type 9, which has none.
        exec("INSERT INTO GameConflict (_id, factionId, factionId2, conflictType, turnStarted, turnEnding) "
             "VALUES (5, 1, 2, 4, 0, 9999), (6, 1, 3, 9, 0, 9999);");
    }
    // Returns the id of a new mission row, so repeated calls never share rows. The conflict is set
    // for every type, not just 712, which lets one helper serve all cases.
    int intel(int type, uint32_t seed, int conflictId = 5)
    {
        return build(seed, [this, type, conflictId](KVMissionFactory* f) {
            f->setConflict(gamedb::readGameConflict(db, conflictId));
            // The split is by number: 704 goes to the science branch, while 710 and 716 go to the
            // gathering branch.
            if (type < 710) {
                f->buildScienceIntelMission(type);
            } else {
                f->buildIntelGatheringMission(type);
            }
            // Read after the branch has run, because the branch may replace the rival that build()
            // set: 706 and 714 end with faction 1 instead of 2.
            against = f->getAgainstFactionId();
        });
    }
    // Collects the distinct amounts over 60 seeds. The set is ordered, so its first element is the
    // smallest amount and its last the largest. The level stays on the shared captain afterwards.
    std::set<int> amounts(int type, int level)
    {
        host.ship->getCaptain()->setLevel(level);
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            seen.insert(number(intel(type, seed), "GameMissionSegment", "counterMax"));
        }
        return seen;
    }
    int against = 0;
};

// The first step pays on delivery at the start zone 1010; the guest is then fetched at 2011 and
// brought back. The amount 10 must agree between the first segment's counterMax and the step's
// title. The last step's against faction is 5 because the fixture gave zone 1010 to that faction.
TEST_F(MissionIntelTest, ADataHoneytrapAtAFixedSeed)
{
    const int id = intel(704, 4242);
    const std::vector<std::string> golden = {
        "M|704|Data Honeytrap|Harbourmaster Ilsa Vane believes that Dazed is making technological inroads that "
        "may threaten the her position. We must gather enough Scientific Intel for the Harbourmaster to be able "
        "to invite a famed and xenologist to come and work at her research facilities. As is said at the "
        "academy, technology is power.|0|1|0",
        "S|8|10|Theoretical Possibilities||0",
        "S|6|0|Knowledgeable Guest|Xenologist Gulmore|0",
        "S|7|0|Waiting Data|Xenologist Gulmore|0",
        "T|704|-2|1010|1|2|93000|We must obtain 10 Scientific Intel by any means necessary. Our most direct "
        "route will be Salvaging or Exploration. The Harbourmaster Ilsa Vane's agents will be waiting here on "
        "Zone 1010 to receive the data transmission.||-1|-1",
        "T|120|-1|2011|1|1|7527|The new trove of Scientific Intel will Harbourmaster Ilsa Vane the clout to "
        "invite the well-known researcher and Xenologist Gulmore to come and study the data. We must shuttle "
        "Xenologist safely across the void to Planet 101.||-1|-1",
        "T|124|-1|1010|1|5|7736|Harbourmaster Ilsa Vane will be waiting with open arms to welcome the Xenologist "
        "to the waiting research lab and data set we gathered. What they may discover can only be dreamed.||-1|-1",
    };
    EXPECT_EQ(rowsOf(id, true), golden);
}

// Here the extra legs carry a prisoner, so the mission's last flag is 1 where the honeytrap sets
// the guest flag. The first step ends in altId 2, the rival whose intel counts, and the later
// steps keep -1.
TEST_F(MissionIntelTest, APoliticalRetributionAtAFixedSeed)
{
    const int id = intel(716, 4242);
    const std::vector<std::string> golden = {
        "M|716|Political Retribution|All of Harbourmaster Ilsa Vane's attention is turning toward Dazed as "
        "tensions grow. The Harbourmaster is gathering forces for a possible showdown. In preparation, we must "
        "gather Intel about Dazed political and military movements within the quadrants.|0|0|1",
        "S|8|8|Targeted Intel||0",
        "S|4|0|Political Prisoner|Convict Grikov|0",
        "S|5|0|Deliver to Execution|Convict Grikov|0",
        "T|703|-2|1010|1|2|30666|We must obtain 8 Intel from Dazed by any means necessary. Our most direct route "
        "will be Spying. Harbourmaster Ilsa Vane is not picky about the Intel's point of origin or relation to "
        "Conflicts and will pay for any Dazed Intel record. The Harbourmaster's agents will be waiting here on "
        "Zone 1010 to receive the intelligence transmission.||-1|2",
        "T|206|0|2010|1|2|9114|Caught in the middle of a political struggle and exposed by the Intel in "
        "Harbourmaster Ilsa Vane's hands, the Convict Grikov has been cast aside by Dazed and will now face the "
        "ultimate penalty. In order to avoid further political damage, he is being abandoned to execution.||-1|-1",
        "T|200|0|1010|1|2|8916|There is no question that Grikov is headed to a swift judgment and execution on "
        "Zone 1010. The Intel we gathered reveals stark evidence of wrong-doing.||-1|-1",
    };
    EXPECT_EQ(rowsOf(id, true), golden);
}

// For type 700 the level 2 range is 6 to 10. A three-sided die at level 10 widens it to 7 to 13,
// and at level 20 a six- and a four-sided die together add 2 to 10, giving 8 to 20.
TEST_F(MissionIntelTest, TheAmountGrowsWithTheCaptainsLevel)
{
    struct Case {
        int type;
        int level;
        int low;
        int high;
    };
    const Case cases[] = {
        {700, 2, 6, 10},    // no sides on the level die
        {700, 10, 7, 13},   // rollDie(3), no level bonus
        {700, 20, 8, 20},   // rollDie(6) + rollDie(4)
        {700, 31, 8, 33},   // rollDie(10) + rollDie(8)
        {710, 0, 6, 10},
        {710, 1, 7, 11},
        {711, 10, 5, 14},   // rollDie(5), nothing more
        {711, 11, 6, 19},   // rollDie(5) + rollDie(5)
        {712, 21, 6, 24},   // rollDie(10) + rollDie(6)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at level " + std::to_string(c.level));
        const std::set<int> seen = amounts(c.type, c.level);
        EXPECT_GE(*seen.begin(), c.low);
        EXPECT_LE(*seen.rbegin(), c.high);
        // The bounds alone would also accept a constant amount. Four distinct values prove that
        // the dice are rolled; at level 2 that is four of the five possible amounts.
        EXPECT_GE(seen.size(), 4u);
    }
}

// Zones and segments are listed in step order, one of each per step. Type 701 thus gathers at
// 1010, picks up at 2011, a zone of faction 1, and ends at 2010, a zone of the rival.
TEST_F(MissionIntelTest, EachTypeGathersAtTheStartZoneAndAddsItsLegs)
{
    struct Case {
        int type;
        const char* title;
        std::vector<std::string> zones;
        std::vector<std::string> segments;
        std::size_t routeZones;
        // Compared as text, for the first step only: -1 for the science types and 714, the rival's
        // faction id 2 for intel about that rival, and 5, the id of the default conflict, for 712.
        std::string altId;
        // The factory's against faction once the build is done. A 1 means the branch turned away
        // from the rival 2 it was given.
        int rivalAfter;
    };
    const Case cases[] = {
        {702, "Competitive Research Inquiry", {"1010"}, {"8"}, 1, "-1", 2},
        {701, "Inquiry to Sabotage", {"1010", "2011", "2010"}, {"8", "6", "7"}, 3, "-1", 2},
        {704, "Data Honeytrap", {"1010", "2011", "1010"}, {"8", "6", "7"}, 3, "-1", 2},
        {706, "Quest for Knowledge", {"1010"}, {"8"}, 1, "-1", 1},
        {714, "Ear to the Void", {"1010"}, {"8"}, 1, "-1", 1},
        {711, "Dazed Secrets", {"1010"}, {"8"}, 1, "2", 2},
        // Two route zones for one step, under the title of the rival's
        // secrets that they only take further.
        {715, "Dazed Secrets", {"1010"}, {"8"}, 2, "2", 2},
        {717, "Dazed Secrets", {"1010"}, {"8"}, 2, "2", 2},
        {716, "Political Retribution", {"1010", "2010", "1010"}, {"8", "4", "5"}, 3, "2", 2},
        {718, "Threat Seeker", {"1010", "2010", "1010"}, {"8", "1", "1"}, 3, "2", 2},
        {712, "Solar War Recon", {"1010"}, {"8"}, 1, "5", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int id = intel(c.type, 13);
        EXPECT_EQ(column(id, "GameMission", "missionTitle")[0], c.title);
        EXPECT_EQ(column(id, "GameMissionStep", "mapZoneId"), c.zones);
        EXPECT_EQ(column(id, "GameMissionSegment", "segmentTypeId"), c.segments);
        EXPECT_EQ(column(id, "GameMissionStep", "altId")[0], c.altId);
        EXPECT_EQ(against, c.rivalAfter);
        EXPECT_EQ(number(id, "GameMission", "missionType"), c.type);
        const int amount = number(id, "GameMissionSegment", "counterMax");
        // The player reads the amount in the title while the counter enforces it, so both must
        // come from the same roll. With counterMax 8 the title has to contain "obtain 8".
        EXPECT_NE(column(id, "GameMissionStep", "stepTitle")[0].find("obtain " + std::to_string(amount)),
                  std::string::npos);
    }
}

TEST_F(MissionIntelTest, ConflictIntelFollowsTheConflictsType)
{
    const int known = intel(712, 3, 5);
    EXPECT_EQ(column(known, "GameMissionSegment", "segmentTitle")[0], "Battlefield Intel");
    // rfind with position 0 can match only at the very start, so this is a prefix check that
    // leaves the generated names out of it.
    EXPECT_EQ(column(known, "GameMission", "missionDesc")[0].rfind("Solar Wars are won", 0), 0u);
    // A type without its own texts falls back to the plain ones.
    const int unknown = intel(712, 3, 6);
    EXPECT_EQ(column(unknown, "GameMissionSegment", "segmentTitle")[0], "Conflict Intel");
    EXPECT_EQ(column(unknown, "GameMission", "missionDesc")[0].rfind("Conflict Intel Harbourmaster", 0), 0u);
    // Without the request's conflict there is no conflict intel to offer.
    forceType(712);
    // factory() sets no conflict, unlike intel(), so the forced type 712 cannot be built and the
    // request returns -1 rather than a mission id.
    EXPECT_EQ(factory()->generateMission(), -1);
}

}  // namespace
