// Whole requests: the procedural choice, the story goals, config groups and
// the build that leaves nothing behind when it cannot make a mission.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "Classes/missions/MissionFixture.h"
#include "Classes/missions/MissionFixture.h"
#include "db/datadb/CCGDataDb.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "rules/KVEWeightedRoller.h"

namespace {

using missiontest::MissionTest;

class MissionFactoryTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        zone(2010, 102, 1, 2);
        zone(2011, 102, 1, 1);
        zone(2012, 102, 1, 0);
        zone(2013, 102, 9, 0);
        zone(3010, 103, 1, 3);
    }

    // Static rows of this test's own copy of the data.
    void dataRows(const std::string& sql) { data.getDb()->execDML(sql.c_str()); }

    // A one-step configured mission for each type, so that the type the
    // choice lands on shows as the negated group id.
    void observeTypes(const std::vector<int>& types)
    {
        std::string sql;
        for (int type : types) {
            const std::string g = std::to_string(type);
            sql += "INSERT INTO MissionConfig (groupId, option1, option2, option3, option4, option5, option6, name, "
                   "name2, desc, desc2) VALUES (" + g + ", 2, 0, 0, 0, 0, 0, 'T', 'D', '', ''), (" + g +
                   ", 4, 1, 0, 0, 0, 0, 'S', '', '', ''), (" + g + ", 5, 1, 2, 0, 0, 0, 'Go', '', '', '');";
        }
        dataRows(sql);
    }

    // The type a request lands on, or 0 when it made no mission.
    int chosenType(KVMissionFactory* f)
    {
        const int id = f->generateMission();
        return id > 0 ? -scalar("SELECT missionType FROM GameMission WHERE _id = " + std::to_string(id) + ";") : 0;
    }

    // A contact whose preferences are only those given (family, weight).
    KVMissionFactory* withWeights(const std::map<int, int>& weights, int kind = KVMissionFactory::kKindQuadrantRumor,
                                  int arg = 0)
    {
        KVMissionFactory* f = factory(kind, arg);
        for (int family = 1; family <= 27; ++family) {
            auto found = weights.find(family);
            f->getContact()->setMissionWeight(family, found != weights.end() ? found->second : 0);
        }
        return f;
    }
};

TEST_F(MissionFactoryTest, TierOneDrawsFromItsFixedList)
{
    observeTypes({8, 9, 620, 20, 21});
    setTurn(100);
    for (uint32_t seed = 1; seed < 30; ++seed) {
        setRandomState(seed);
        KVMissionFactory* f = factory();
        // Replays the draws before the roll: the scale (one or two) and the rival.
        const int type = chosenType(f);
        ASSERT_EQ(f->getMissionTier(), 1);
        EXPECT_TRUE(type == 8 || type == 9 || type == 620 || type == 20 || type == 21) << type;
    }
    // The roll's value mod 35 walks the list: 8 below 10, 9 below 20, 620
    // below 25, 20 below 30, 21 after.
    const std::pair<int, int> byValue[] = {{0, 8}, {9, 8}, {10, 9}, {19, 9}, {20, 620}, {24, 620}, {25, 20}, {34, 21}};
    for (const auto& [value, type] : byValue) {
        KVEWeightedRoller* roller = KVEWeightedRoller::create();
        for (const auto& [id, weight] : std::vector<std::pair<int, int>>{{8, 10}, {9, 10}, {620, 5}, {20, 5}, {21, 5}}) {
            roller->setWeight(id, weight);
        }
        for (uint32_t seed = 1;; ++seed) {
            setRandomState(seed);
            if (nextRandomValue() % 35 == value) {
                setRandomState(seed);
                EXPECT_EQ(roller->roll(), type) << value;
                break;
            }
        }
    }
}

TEST_F(MissionFactoryTest, AForcedTypeWinsInEveryTier)
{
    observeTypes({505, 8, 9});
    dataRows("INSERT INTO MissionConfig (groupId, option1, option2) VALUES (77, 3, -1), (505, 3, -1);");
    host.ship->getCaptain()->setLevel(12);
    for (int turn : {100, 1000, 4000}) {
        setTurn(turn);
        setRandomState(static_cast<uint32_t>(turn));
        EXPECT_EQ(chosenType(withWeights({{7, 2}, {4, 1}})), 505) << turn;
    }
}

TEST_F(MissionFactoryTest, PreferencesRequestAndEraWeighTheCandidates)
{
    observeTypes({8, 9, 13, 14, 400, 411, 506, 620, 621, 625, 626, 641, 642, 1});
    struct Case {
        const char* name;
        std::map<int, int> weights;
        int era;
        int conflictType;  // 0: a trait request
        std::set<int> allowed;
        std::set<int> mustSee;
    };
    const Case cases[] = {
        {"cargo and lawful", {{7, 2}, {4, 1}}, 0, 0, {8, 9, 13, 14, 400, 411, 506}, {8, 9, 13}},
        // A spy war bars every lawful type.
        {"a spy war", {{7, 2}, {4, 1}}, 0, 3, {13, 14, 400, 506}, {13, 14}},
        // Medicine is asked for only in era 3.
        {"trade in era 3", {{10, 1}, {18, 1}, {4, 1}}, 3, 0, {620, 621, 625, 626, 641, 642}, {641, 642}},
        {"trade in era 0", {{10, 1}, {18, 1}, {4, 1}}, 0, 0, {620, 621, 625, 626}, {620}},
        // Without any preference the mission is a return shipping.
        {"no preferences", {}, 0, 0, {9}, {9}},
    };
    exec("INSERT INTO GameConflict (_id, factionId, factionId2, conflictType, turnStarted, turnEnding) "
         "VALUES (5, 1, 2, 3, 0, 9999);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameState WHERE stateType = 23;");
        if (c.era != 0) {
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (23, " + std::to_string(c.era) + ");");
        }
        std::set<int> seen;
        for (uint32_t seed = 1; seed < 80; ++seed) {
            setRandomState(seed);
            KVMissionFactory* f = c.conflictType != 0 ? withWeights(c.weights, KVMissionFactory::kKindConflict, 5)
                                                      : withWeights(c.weights);
            const int type = chosenType(f);
            ASSERT_EQ(f->getMissionTier(), 2);
            seen.insert(type);
            EXPECT_EQ(c.allowed.count(type), 1u) << type;
        }
        for (int type : c.mustSee) {
            EXPECT_EQ(seen.count(type), 1u) << type;
        }
    }
}

TEST_F(MissionFactoryTest, AStoryContactOfTheXenoHuntsDrawsOnlyItsFour)
{
    observeTypes({340, 341, 706, 714});
    exec("UPDATE GameContact SET storyContactId = 9037 WHERE _id = " + std::to_string(contactId) + ";");
    std::set<int> seen;
    for (int turn : {100, 1000, 20000}) {
        setTurn(turn);
        for (uint32_t seed = 1; seed < 25; ++seed) {
            setRandomState(seed);
            const int type = chosenType(factory());
            EXPECT_TRUE(type == 340 || type == 341 || type == 706 || type == 714) << type;
            seen.insert(type);
        }
    }
    EXPECT_GE(seen.size(), 3u);
}

TEST_F(MissionFactoryTest, AMissionIsWrittenWholeAsAnOffer)
{
    setRandomState(2024);
    KVMissionFactory* f = withWeights({{7, 2}, {4, 1}});
    const int id = f->generateMission();
    ASSERT_GT(id, 0);
    const std::string where = " WHERE missionId = " + std::to_string(id);
    EXPECT_EQ(scalar("SELECT acceptState FROM GameMission WHERE _id = " + std::to_string(id) + ";"), 1);
    EXPECT_EQ(scalar("SELECT contactId FROM GameMission WHERE _id = " + std::to_string(id) + ";"), contactId);
    EXPECT_EQ(scalar("SELECT mapZoneStartId FROM GameMission WHERE _id = " + std::to_string(id) + ";"), 1010);
    EXPECT_GT(scalar("SELECT endTurn FROM GameMission WHERE _id = " + std::to_string(id) + ";"), 1000);
    EXPECT_GE(scalar("SELECT COUNT(*) FROM GameMissionSegment" + where + ";"), 1);
    // Offered steps are stored with their knowledge negated.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionStep" + where + " AND characterKnows >= 0;"), 0);
    EXPECT_EQ(scalar("SELECT forFactionId FROM GameMissionStep" + where + " LIMIT 1;"), 1);
}

TEST_F(MissionFactoryTest, AFailedBuildLeavesNothingBehind)
{
    struct Case {
        const char* name;
        int kind;
        int arg;
    };
    const Case cases[] = {
        {"a template without a body", KVMissionFactory::kKindTemplate, 632},
        {"a config group without rows", KVMissionFactory::kKindConfig, 99999},
        {"a trait the contact lacks", KVMissionFactory::kKindTrait, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(factory(c.kind, c.arg)->generateMission(), -1);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMission;"), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionSegment;"), 0);
    }
    // A map without any zone of a rival makes no mission and writes nothing.
    exec("DELETE FROM map.MapZone WHERE _id <> 1010;");
    for (uint32_t seed : {5u, 6u, 7u}) {
        setRandomState(seed);
        EXPECT_EQ(withWeights({{7, 1}, {1, 1}})->generateMission(), -1);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMission;"), 0);
}

TEST_F(MissionFactoryTest, StoryGoalsChooseTheirTemplates)
{
    const auto goal = [&](int goalId) {
        exec("UPDATE GameContact SET missionGoalId = " + std::to_string(goalId) +
             ", missionGoalType = 4 WHERE _id = " + std::to_string(contactId) + ";");
    };
    goal(2081);
    std::set<int> seen;
    for (uint32_t seed = 1; seed < 30; ++seed) {
        setRandomState(seed);
        KVMissionFactory* f = factory();
        f->generateMission();
        seen.insert(f->getTemplateId());
    }
    EXPECT_EQ(seen, (std::set<int>{900, 901, 902}));

    // The arbiter's goal offers only the templates whose state is still absent.
    contact(2, 6, 1010, 10, 50, 100, 1, 0, 5004);
    zone(3011, 103, 1, 6);
    goal(5010);
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (5063, 1), (5064, 1), (5066, 1);");
    KVMissionFactory* f = factory();
    f->generateMission();
    EXPECT_EQ(f->getTemplateId(), 5114);
    EXPECT_EQ(f->getAgainstFactionId(), 6);
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (5065, 1);");
    f = factory();
    setRandomState(8);
    EXPECT_GT(f->generateMission(), 0);
    EXPECT_EQ(f->getTemplateId(), -1);
    EXPECT_EQ(f->getContact()->getMissionWeight(16), 10);

    // Past its eighth request the emissary's goal turns procedural.
    goal(6022);
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (6083, 8);");
    f = factory();
    setRandomState(3);
    EXPECT_GT(f->generateMission(), 0);
    EXPECT_EQ(state(6083), 9);
    EXPECT_EQ(stateRows(6085), 1);
    goal(10020);
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (10053, 4);");
    f = factory();
    f->generateMission();
    EXPECT_TRUE(f->getTemplateId() >= 10021 && f->getTemplateId() <= 10023) << f->getTemplateId();
}

TEST_F(MissionFactoryTest, AConfigGroupBecomesAMissionWithItsKeywords)
{
    dataRows(
        "INSERT INTO MissionConfig (groupId, option1, option2, option3, option4, option5, option6, name, name2, desc, "
        "desc2) VALUES "
        "(880, 1, 0, 13, 25, 0, 1, 'Packet for %s', 'From %s to %s, 100% sealed', 'CONTACT_NAME', 'PLANET_NAME'),"
        "(880, 6, 5, 6, 7, 0, 0, '', '', '', ''),"
        "(880, 5, 1, 2, 0, 0, 0, 'Too early', '', '', ''),"
        "(880, 7, 1, 2, -9, 0, 0, '', '', '', ''),"
        "(880, 4, 8, 4, 0, 0, 0, 'Deliver to %s', 'Segment', 'ZONE_NAME', ''),"
        "(880, 5, 1, 2, 0, 0, 0, 'Land at %s (%s)', '100%', 'PLANET_NAME', 'SEGMENT_NAME2'),"
        "(880, 6, 11, 12, 13, 0, 0, '', '', '', ''),"
        "(880, 8, 500, 10, 0, 0, 0, '', '', '', ''),"
        "(880, 11, 1, 0, 0, 0, 0, 'Crate', 'Sealed', '', ''),"
        "(880, 5, 2, 1, 0, 0, -70, 'About %s', '', 'MISSION_ITEM_NAME', '');");
    setRandomState(17);
    KVMissionFactory* f = factory(KVMissionFactory::kKindConfig, 880);
    const int id = f->generateMission();
    ASSERT_GT(id, 0);
    KVEGameMissionModel* mission = db.readGameMission(id);
    EXPECT_EQ(mission->getMissionType(), 880);
    EXPECT_EQ(mission->getMissionTitle(), "Packet for Ilsa Vane");
    EXPECT_EQ(mission->getMissionDesc(), "From Ilsa Vane to Planet 101, 100% sealed");
    EXPECT_EQ(mission->getRequiresEdict(), 1);
    EXPECT_EQ(f->getAgainstFactionId(), 0);
    EXPECT_EQ(intRows("SELECT segmentTypeId, counterMax FROM GameMissionSegment WHERE missionId = " +
                      std::to_string(id) + ";"),
              (std::vector<std::vector<int>>{{8, 4}}));
    const std::string steps = "SELECT stepTitle, stepDesc FROM GameMissionStep WHERE missionId = " + std::to_string(id) +
                              " ORDER BY _id;";
    CppSQLite3Query q = db.getDb()->execQuery(steps.c_str());
    ASSERT_FALSE(q.eof());
    EXPECT_STREQ(q.getStringField(0), "Land at Planet 102 (Segment)");
    EXPECT_STREQ(q.getStringField(1), "100%");
    q.nextRow();
    ASSERT_FALSE(q.eof());
    EXPECT_STREQ(q.getStringField(0), "About Crate");
    q.nextRow();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(intRows("SELECT preBlockId, winBlockId, lossBlockId FROM GameMissionStep WHERE missionId = " +
                      std::to_string(id) + " ORDER BY _id LIMIT 1;"),
              (std::vector<std::vector<int>>{{11, 12, 13}}));
    EXPECT_EQ(db.readGameMissionItemsByMission(id)->count(), 1u);
    EXPECT_EQ(static_cast<KVEGameMissionItemModel*>(db.readGameMissionItemsByMission(id)->objectAtIndex(0))->getItemName(),
              "Sealed Crate");
    EXPECT_EQ(intRows("SELECT itemType FROM GameMissionItem WHERE missionId = " + std::to_string(id) + ";"),
              (std::vector<std::vector<int>>{{1}}));
}


// The groups the game ships build whole missions: the story's bounty and
// ledger (asked for by their group) and the purchase order that the choice
// builds from its rows (a negative type), each with its texts and a priced
// step at a zone of the map.
TEST_F(MissionFactoryTest, TheShippedGroupsBuildWholeMissions)
{
    // A settlement of every faction one jump away, and the fifth faction's capital.
    for (int faction = 0; faction <= 9; ++faction) {
        zone(2100 + faction, 102, 1, faction, faction == 5 ? 5 : 0);
    }
    struct Case {
        int group;
        int headerKind;
        int missionType;
        int segmentType;
        int action;
    };
    for (const Case& c : {Case{2, 1, 2, 1, 7}, Case{3161, 1, 3161, 1, 7}, Case{3, 2, -3, 8, 31}}) {
        SCOPED_TRACE(c.group);
        setRandomState(static_cast<uint32_t>(c.group));
        int id = -1;
        if (c.headerKind == 1) {
            id = factory(KVMissionFactory::kKindConfig, c.group)->generateMission();
        } else {
            KVMissionFactory* f = builder();
            f->replacePlaceholders(c.group, c.headerKind);
            db.updateGameMission(f->getMission());
            id = f->getMission()->getId();
        }
        ASSERT_GT(id, 0);
        KVEGameMissionModel* mission = db.readGameMission(id);
        EXPECT_EQ(mission->getMissionType(), c.missionType);
        EXPECT_FALSE(mission->getMissionTitle().empty());
        EXPECT_EQ(mission->getMissionDesc().find("%"), std::string::npos) << mission->getMissionDesc();
        EXPECT_EQ(intRows("SELECT segmentTypeId FROM GameMissionSegment WHERE missionId = " + std::to_string(id) + ";"),
                  (std::vector<std::vector<int>>{{c.segmentType}}));
        const std::string step = " FROM GameMissionStep WHERE missionId = " + std::to_string(id) + ";";
        EXPECT_EQ(intRows("SELECT missionActionId" + step), (std::vector<std::vector<int>>{{c.action}}));
        EXPECT_GT(scalar("SELECT payment" + step), 0);
        EXPECT_GT(scalar("SELECT mapZoneId" + step), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionStep WHERE instr(stepTitle, '%s') > 0 AND missionId = " +
                         std::to_string(id) + ";"),
                  0);
    }
}

}  // namespace

namespace {

using missiontest::MissionTest;

using missiontest::MissionGoldenTest;

TEST_F(MissionGoldenTest, AReturnShippingAtAFixedSeed)
{
    const int id = build(4242, [](KVMissionFactory* f) { f->buildCargoMission(9); });
    // The pickup's pay is held back and paid with the return.
    const std::vector<std::string> golden = {
        "M|9|Return Shipping|We're headed out to pick up a Data Cube from a friendly Ve Zevivo Syndicate system of "
        "Planet 102 and return it safely to Harbourmaster Ilsa Vane.|1|0",
        "S|2|0|Pickup|Data Cube",
        "S|3|0|Return|Data Cube",
        "T|100|-2|2011|1|1|0|Ve Zevivo Syndicate dignitaries are waiting for us on Planet 102 with the Data Cube.",
        "T|104|-1|1010|1|5|11877|Harbourmaster Ilsa Vane eagerly awaits our return.",
    };
    EXPECT_EQ(rowsOf(id), golden);
}

TEST_F(MissionGoldenTest, ASecretMessageAtAFixedSeed)
{
    const int id = build(777, [](KVMissionFactory* f) { f->buildSecretMessage(); });
    const std::vector<std::string> golden = {
        "M|1|Secret Message|We must transport a small, easy to carry data scroll to one of Harbourmaster Ilsa Vane's "
        "agents across the stars. While we could hide the message against search and seizure, it is time "
        "sensitive.|0|0",
        "S|1|0|Deliver Scroll|",
        "S|1|0|Return Missive|",
        "T|1|-2|2010|1|2|5486|Agents will be waiting for us in the spice hall on Planet 102.",
        "T|1|-1|1010|1|5|5687|After a quick exchange of messages, we must return to Planet 101 and meet with "
        "Harbourmaster Ilsa Vane's agents to complete the private correspondence.",
    };
    EXPECT_EQ(rowsOf(id), golden);
}

}  // namespace
