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
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "rules/KVEWeightedRoller.h"
#include "support/SGOwnRows.h"

namespace {

using missiontest::MissionTest;

// Runs whole mission requests against a small map and reads the outcome back from the database.
// SetUp adds zones to the base world, the helpers prepare configured missions or a contact's
// preferences, and a factory then turns one request into rows through generateMission. The factory
// draws from a shared random state, so tests seed it before the draws they care about. Game rows
// are changed through exec and static rows through dataRows, and both must be in place before the
// factory that should see them is created.
class MissionFactoryTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        // The arguments are the zone's row id, its planet, the zone type and the owning faction.
        // Planet 102 gets zones of factions 2, 1 and 0 and planet 103 one of faction 3, while the
        // contact belongs to faction 1. Tests below count on these owners when they name the
        // expected opponents.
        zone(2010, 102, 1, 2);
        zone(2011, 102, 1, 1);
        zone(2012, 102, 1, 0);
        zone(2013, 102, 9, 0);
        zone(3010, 103, 1, 3);
    }

    // Static rows of this test's own copy of the data.
    void dataRows(const std::string& sql) { sgtest::ownSql(*data.getDb(), sql.c_str()); }

    // A one-step configured mission for each type, so that the type the
    // choice lands on shows as the negated group id.
    void observeTypes(const std::vector<int>& types)
    {
        std::string sql;
        for (int type : types) {
            const std::string g = std::to_string(type);
            // Three rows make the smallest group that yields a mission. The first option is the
            // row's kind: 2 is the header used when the choice builds a group, 4 a segment and 5 a
            // step. A header of kind 1 belongs to groups requested by their id, and those store a
            // positive type.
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
        // A configured type 620 is stored as -620 and comes back as 620. A mission stored with a
        // positive type 9 would come back as -9, so it can't pass for the observed group 9.
        return id > 0 ? -scalar("SELECT missionType FROM GameMission WHERE _id = " + std::to_string(id) + ";") : 0;
    }

    // A contact whose preferences are only those given (family, weight).
    KVMissionFactory* withWeights(const std::map<int, int>& weights, int kind = KVMissionFactory::kKindQuadrantRumor,
                                  int arg = 0)
    {
        KVMissionFactory* f = factory(kind, arg);
        // All 27 families are written, with 0 for those not given, so whatever weights the contact
        // came with in these families can't tip the choice. It has to happen between creating the
        // factory and generateMission, which reads the weights.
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
    // The loop checks that 29 seeds stay inside the list; it doesn't demand that each type turns
    // up. The exact shares are checked on the roller alone further down. A request that makes no
    // mission gives 0 and fails too.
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
    // The values sit on both sides of the bounds. The weights add up to 10 + 10 + 5 + 5 + 5 = 35
    // and the running sums are 10, 20, 25, 30 and 35, so 24 still belongs to 620 and 25 is the
    // first value of 20.
    for (const auto& [value, type] : byValue) {
        KVEWeightedRoller* roller = KVEWeightedRoller::create();
        // The order of insertion matters: the roller walks the entries as they were added. Sorted
        // by id, the value 20 would land on type 20 instead of the expected 620.
        for (const auto& [id, weight] : std::vector<std::pair<int, int>>{{8, 10}, {9, 10}, {620, 5}, {20, 5}, {21, 5}}) {
            roller->setWeight(id, weight);
        }
        // Searches for a seed whose first draw has the wanted remainder. The loop has no upper
        // bound and ends when such a seed turns up.
        for (uint32_t seed = 1;; ++seed) {
            setRandomState(seed);
            if (nextRandomValue() % 35 == value) {
                // The probe above has used up the draw, so the state is set again and roll() sees
                // the same number.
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
    // Groups 77 and 505 get the same row of kind 3, but the expectation accepts 505 alone. Types 8
    // and 9 are observed as well, so a choice that ignored the forcing row would show as one of
    // them.
    dataRows("INSERT INTO MissionConfig (groupId, option1, option2) VALUES (77, 3, -1), (505, 3, -1);");
    host.ship->getCaptain()->setLevel(12);
    // Turn 100 is tier 1, as the test above asserts; the later turns carry the same request
    // further into the game, where the fixed list no longer decides.
    for (int turn : {100, 1000, 4000}) {
        setTurn(turn);
        setRandomState(static_cast<uint32_t>(turn));
        EXPECT_EQ(chosenType(withWeights({{7, 2}, {4, 1}})), 505) << turn;
    }
}

TEST_F(MissionFactoryTest, PreferencesRequestAndEraWeighTheCandidates)
{
    // Covers each type that some case allows, plus type 1, which no case allows. A type outside
    // this list has no observed group here, so a wrong choice shows as an unexpected number.
    observeTypes({8, 9, 13, 14, 400, 411, 506, 620, 621, 625, 626, 641, 642, 1});
    struct Case {
        const char* name;
        std::map<int, int> weights;
        int era;
        int conflictType;  // 0: a trait request
        // Two bounds on the outcome: each seed must land inside allowed, and over all seeds each
        // type of mustSee must have come up at least once. Types in allowed but not in mustSee,
        // such as 400 in the first case, may stay unseen.
        std::set<int> allowed;
        std::set<int> mustSee;
    };
    // The first two cases share their weights and differ in the request alone, so the types that
    // drop out, 8, 9 and 411, are the lawful ones. The two trade cases likewise differ in the era
    // alone, which adds 641 and 642.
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
    // The row exists during all cases, but only a request of the conflict kind names it, by its id
    // 5. The conflictType in the case table merely selects that kind of request; the type the
    // factory meets is the 3 written here.
    exec("INSERT INTO GameConflict (_id, factionId, factionId2, conflictType, turnStarted, turnEnding) "
         "VALUES (5, 1, 2, 3, 0, 9999);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the era of the case before. State 23 holds the era, and without a row the era
        // counts as 0.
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
    // The story id goes into the contact's row before the first factory() call, so the requests
    // below see the contact as a story contact.
    exec("UPDATE GameContact SET storyContactId = 9037 WHERE _id = " + std::to_string(contactId) + ";");
    std::set<int> seen;
    // The turns reach from tier 1 to far into the game: the story contact's list has to win over
    // the choice by tier at each of them.
    for (int turn : {100, 1000, 20000}) {
        setTurn(turn);
        for (uint32_t seed = 1; seed < 25; ++seed) {
            setRandomState(seed);
            const int type = chosenType(factory());
            EXPECT_TRUE(type == 340 || type == 341 || type == 706 || type == 714) << type;
            seen.insert(type);
        }
    }
    // Over 72 requests at least three of the four types must appear, which rules out a choice
    // stuck on one or two without depending on the rarest one.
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
    // Zone 1010 is where the contact stands, so the mission starts at its giver.
    EXPECT_EQ(scalar("SELECT mapZoneStartId FROM GameMission WHERE _id = " + std::to_string(id) + ";"), 1010);
    EXPECT_GT(scalar("SELECT endTurn FROM GameMission WHERE _id = " + std::to_string(id) + ";"), 1000);
    EXPECT_GE(scalar("SELECT COUNT(*) FROM GameMissionSegment" + where + ";"), 1);
    // Offered steps are stored with their knowledge negated.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionStep" + where + " AND characterKnows >= 0;"), 0);
    // The steps are credited to the contact's own faction, 1; LIMIT 1 looks at a single step.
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
        {"a trait the contact lacks", KVMissionFactory::kKindTrait, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed request returns -1, unlike the bodies in the next test, which write nothing and
        // still return a valid id.
        EXPECT_EQ(factory(c.kind, c.arg)->generateMission(), -1);
        // The counts span whole tables, which works because this test has made no mission that
        // succeeded. A row left over from a half-finished build would show here.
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

// A body that writes nothing still leaves the mission row it was given, and
// its id: a template id without a body keeps type 0 and end turn 0, a config
// group without rows takes the group as its type and a deadline.
TEST_F(MissionFactoryTest, ABodyThatWritesNothingLeavesItsMissionRow)
{
    struct Case {
        const char* name;
        int kind;
        int arg;
        int missionType;
        bool deadline;
    };
    // Template 632 is used by other tests for the same property: the request runs through the roll
    // of the opposing faction, gets a valid id and changes nothing afterwards.
    const Case cases[] = {
        {"a template without a body", KVMissionFactory::kKindTemplate, 632, 0, false},
        {"a config group without rows", KVMissionFactory::kKindConfig, 99999, 99999, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = factory(c.kind, c.arg)->generateMission();
        ASSERT_GT(id, 0);
        // Read back from the database, so the checks see what was stored and not what the factory
        // still holds in memory.
        KVEGameMissionModel* mission = gamedb::readGameMission(db, id);
        EXPECT_EQ(mission->getMissionType(), c.missionType);
        EXPECT_EQ(mission->getMissionTitle(), "");
        EXPECT_EQ(mission->getMissionDesc(), "");
        // Compares two truth values: an end turn above 0 must be there exactly when the case
        // expects a deadline.
        EXPECT_EQ(mission->getEndTurn() > 0, c.deadline);
        EXPECT_EQ(mission->getAcceptState(), 1);
        const std::string where = " WHERE missionId = " + std::to_string(id) + ";";
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionSegment" + where), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionStep" + where), 0);
    }
}

// The story offers some of its missions through a contact that may not be in
// the game (row id 0): the factory takes a contact of no row and builds the
// mission whole.
TEST_F(MissionFactoryTest, AStoryMissionForNoContactIsBuiltWhole)
{
    struct Case {
        int kind;
        int arg;
    };
    for (const Case& c : {Case{KVMissionFactory::kKindTemplate, 3102}, Case{KVMissionFactory::kKindTemplate, 3103},
                          Case{KVMissionFactory::kKindConfig, 3161}}) {
        SCOPED_TRACE(c.arg);
        setRandomState(11);
        // Calls create directly because the contact id has to be 0; the factory() helper asks on
        // behalf of the fixture's contact.
        KVMissionFactory* f = KVMissionFactory::create(nullptr, 0, c.kind, c.arg, &host);
        ASSERT_NE(f, nullptr);
        int id = 0;
        // If the call throws, id keeps its 0 and the assertion below stops the test before the
        // queries run with a meaningless id.
        EXPECT_NO_THROW(id = f->generateMission());
        ASSERT_GT(id, 0);
        const std::string where = " WHERE missionId = " + std::to_string(id) + ";";
        // A mission requested by its template or group stores that number as it is, so 3161 stays
        // 3161. The negated form belongs to groups reached through the choice.
        EXPECT_EQ(scalar("SELECT missionType FROM GameMission WHERE _id = " + std::to_string(id) + ";"), c.arg);
        EXPECT_GE(scalar("SELECT COUNT(*) FROM GameMissionSegment" + where), 1);
        EXPECT_GE(scalar("SELECT COUNT(*) FROM GameMissionStep" + where), 1);
    }
}

TEST_F(MissionFactoryTest, StoryGoalsChooseTheirTemplates)
{
    // Changes the contact's row, not a contact already loaded, so a new factory is needed after
    // each call for the goal to count.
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
        // Records the template the goal selected, whether or not a mission came of it, since the
        // returned id isn't looked at.
        seen.insert(f->getTemplateId());
    }
    // Equality works both ways: each of the three templates must come up within 29 seeds, and
    // nothing else may.
    EXPECT_EQ(seen, (std::set<int>{900, 901, 902}));

    // The arbiter's goal offers only the templates whose state is still absent.
    contact(2, 6, 1010, 10, 50, 100, 1, 0, 5004);
    zone(3011, 103, 1, 6);
    goal(5010);
    // Three of the four states are set, so 5065 is the one still absent and template 5114 is the
    // single one on offer. No seed is needed for this request, as there is nothing left to choose
    // between.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (5063, 1), (5064, 1), (5066, 1);");
    KVMissionFactory* f = factory();
    f->generateMission();
    EXPECT_EQ(f->getTemplateId(), 5114);
    EXPECT_EQ(f->getAgainstFactionId(), 6);
    // With the fourth state set the goal has no template left. The request still succeeds: the
    // template id is -1, the mission comes from the procedural choice, and the contact's weight
    // for family 16 is 10.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (5065, 1);");
    f = factory();
    setRandomState(8);
    EXPECT_GT(f->generateMission(), 0);
    EXPECT_EQ(f->getTemplateId(), -1);
    EXPECT_EQ(f->getContact()->getMissionWeight(16), 10);

    // Past its eighth request the emissary's goal turns procedural.
    goal(6022);
    // The counter stands at 8, so the next request is the ninth. It raises the state to 9, leaves
    // one row of state 6085 and still makes a mission.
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
    // No seed is set for this request, so the check accepts the whole range of three templates
    // instead of one.
    EXPECT_TRUE(f->getTemplateId() >= 10021 && f->getTemplateId() <= 10023) << f->getTemplateId();
}

// The opposing faction: with no search jumps it comes from the factions of
// the region's planets, otherwise from those owning zones within one jump
// more than the search; never the contact's own faction, nor 10 or 12. A
// template without a body keeps the roll as it fell.
TEST_F(MissionFactoryTest, TheOpposingFactionComesFromTheRegionOrTheJumps)
{
    // These owners are here to be passed over: factions 10 and 12 hold zones on planet 102, and
    // faction 12 also comes with planet 110. If the exclusion failed, 10 or 12 would appear in the
    // sets below.
    zone(2020, 102, 1, 10);
    zone(2021, 102, 1, 12);
    planet(110, 1, 12);
    host.planets->setObject(gamedb::readMapPlanetById(db, 104), 104);
    host.planets->setObject(gamedb::readMapPlanetById(db, 110), 110);
    // The key is the number of search jumps, the value the factions that may be drawn with it.
    // Planet 102 also has zones of factions 0 and 1, yet one jump gives {2} alone; the second jump
    // adds faction 3 from planet 103.
    const std::map<int, std::set<int>> expected = {{0, {4}}, {1, {2}}, {2, {2, 3}}};
    std::map<int, std::set<int>> seen;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        setRandomState(seed);
        KVMissionFactory* f = factory(KVMissionFactory::kKindTemplate, 632);
        f->generateMission();
        seen[f->getSearchJumps()].insert(f->getAgainstFactionId());
    }
    // Comparing whole maps also fixes the keys: within 80 seeds the search jumps must take the
    // values 0, 1 and 2 and no other.
    EXPECT_EQ(seen, expected);
}

// The contact's target faction, when it is a candidate, weighs 50 against
// the others' 20.
TEST_F(MissionFactoryTest, TheContactsTargetFactionIsTheLikelyOpponent)
{
    // Leaves planets 102 and 103 as the region's known ones, so factions 2 and 3 are the two
    // candidates and the shares can be worked out by hand.
    host.planets->removeAllObjects();
    host.planets->setObject(gamedb::readMapPlanetById(db, 102), 102);
    host.planets->setObject(gamedb::readMapPlanetById(db, 103), 103);
    for (int target : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "target faction " << target);
        int draws = 0;
        int third = 0;
        for (uint32_t seed = 1; seed <= 600; ++seed) {
            setRandomState(seed);
            KVMissionFactory* f = factory(KVMissionFactory::kKindTemplate, 632);
            // Set before generateMission, because the opposing faction is rolled in there. It
            // changes the contact in memory, so each new factory needs it again.
            f->getContact()->setTraitFactionId(target);
            f->generateMission();
            // With one or more search jumps the candidates come from zones instead of planets, so
            // those requests would blur the share and are left out.
            if (f->getSearchJumps() == 0) {
                ++draws;
                third += f->getAgainstFactionId() == 3 ? 1 : 0;
            }
        }
        ASSERT_GT(draws, 100);
        const double share = static_cast<double>(third) / draws;
        // Without a target both factions weigh 20 and the share of faction 3 is 20/40 = 0.5. As
        // the target it weighs 50 and the share is 50/70, about 0.71. The bounds lie between the
        // two values and leave room for the scatter of a few hundred draws.
        if (target == 3) {
            EXPECT_GT(share, 0.62) << "50 in 70";
        } else {
            EXPECT_LT(share, 0.6) << "20 in 40";
        }
    }
}

// The goals a contact is given on the way in: by the era first, then by a
// quadrant rumour of type 7; only in memory, never in the contact's row.
TEST_F(MissionFactoryTest, EraAndRumourSeedTheContactsGoal)
{
    struct Case {
        const char* name;
        int era;
        int type;
        int storyId;
        // goalBefore is written to the contact's row before the request, and goal is what the
        // loaded contact must show after it; 0 means no goal in both.
        int goalBefore;
        bool rumour;
        int goal;
    };
    // Neighbouring cases differ in one condition to show what decides. In era 3 a contact with
    // goal 77 keeps it, while in era 4 story contact 9025 loses the same 77 to 9028. A rumour
    // gives 2311 when there is no era, but with era 3 the goal 8026 is there first.
    const Case cases[] = {
        {"era 3, a doctor's kind", 3, 40, 0, 0, false, 8026},
        {"era 3, a kind of 19", 3, 19, 0, 0, false, 8015},
        {"era 3, a story contact of kind 19", 3, 19, 7, 0, false, 0},
        {"era 3 keeps a goal it has", 3, 40, 0, 77, false, 77},
        {"era 4, story contact 9025 whatever its goal", 4, 1, 9025, 77, false, 9028},
        {"era 4, story contact 9027", 4, 1, 9027, 0, false, 9029},
        {"era 10, kind 76", 10, 76, 0, 0, false, 2312},
        {"era 11 leaves kind 76", 11, 76, 0, 0, false, 0},
        {"era 11, kind 55", 11, 55, 0, 0, false, 10020},
        {"no era", 0, 40, 0, 0, false, 0},
        {"the Voveruzi rumour", 0, 40, 0, 0, true, 2311},
        {"the era's goal blocks the rumour's", 3, 40, 0, 0, true, 8026},
        {"the rumour leaves a goal it has", 0, 40, 0, 77, true, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameState WHERE stateType = 23; DELETE FROM RumorQuadrant;");
        if (c.era != 0) {
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (23, " + std::to_string(c.era) + ");");
        }
        if (c.rumour) {
            exec("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
                 "(1, 7, 1, 9000, 1);");
        }
        // Each case gets a contact of its own, so a goal written for one case can't reach the
        // next.
        const int id = contact(c.type, 1, 1010, 10, 50, 100, 1, 0, c.storyId);
        if (c.goalBefore != 0) {
            exec("UPDATE GameContact SET missionGoalId = " + std::to_string(c.goalBefore) +
                 ", missionGoalType = 4 WHERE _id = " + std::to_string(id) + ";");
        }
        // generateMission isn't called: the goal is settled while the factory is being created.
        KVMissionFactory* f = KVMissionFactory::create(nullptr, id, KVMissionFactory::kKindQuadrantRumor, 0, &host);
        EXPECT_EQ(f->getContact()->getMissionGoalId(), c.goal);
        // Goal and goal type go together: type 4 with a goal, 0 without one.
        EXPECT_EQ(f->getContact()->getMissionGoalType(), c.goal != 0 ? 4 : 0);
        // The stored goal must still be goalBefore, even where the loaded contact shows another
        // one, as with 77 in the row and 9028 in memory.
        EXPECT_EQ(scalar("SELECT missionGoalId FROM GameContact WHERE _id = " + std::to_string(id) + ";"),
                  c.goalBefore)
            << "the row keeps its goal";
    }
}

// The scripted characters without a row: a name and a faction in memory,
// no zone, nothing written for them.
TEST_F(MissionFactoryTest, TransientContactsLiveOnlyInMemory)
{
    // State 8011 holds 6, the faction expected below of contact -8010.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (8011, 6);");
    struct Case {
        int id;
        const char* name;
        int faction;
    };
    // The last case is an id with no character behind it: it still gives a contact with that id,
    // only with an empty name and faction 0.
    const Case cases[] = {
        {-6100, "Prince", 9},  {-8010, "Ex-Mercenary", 6}, {-9003, "Xenologist", 0}, {-5000, "Heiress", 11},
        {-4046, "Pirate", 0},  {-4034, "Smuggler", 0},      {-7, "", 0},
    };
    // The High Princes are made on the first request, whoever asks.
    KVMissionFactory::create(nullptr, contactId, KVMissionFactory::kKindTemplate, 632, &host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Counted after the request above, so the rows made by the first request aren't taken for
        // rows of the case.
        const int rows = scalar("SELECT COUNT(*) FROM GameContact;");
        KVMissionFactory* f = KVMissionFactory::create(nullptr, c.id, KVMissionFactory::kKindTemplate, 632, &host);
        EXPECT_EQ(f->getContact()->getId(), c.id);
        EXPECT_EQ(f->getContact()->getDisplayName(), c.name);
        EXPECT_EQ(f->getContact()->getFactionId(), c.faction);
        // Zone -1 stands for no place on the map; the ordinary contacts in these tests stand at a
        // real zone such as 1010.
        EXPECT_EQ(f->getContact()->getMapZoneId(), -1);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameContact;"), rows);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameContact WHERE _id = " + std::to_string(c.id) + ";"), 0);
    }
}

// The request's own say over the opposing faction: a conflict's other side,
// a linked contact of ill will, a rumour world's faction or the station's.
// The mission is a Secret Message, which leaves the faction as it was.
TEST_F(MissionFactoryTest, TheRequestNamesTheOpposingFaction)
{
    dataRows("INSERT INTO MissionConfig (groupId, option1, option2) VALUES (122, 3, -1);");
    // No faction is a candidate of the roll: the region's planets are not
    // known and the ship's quadrant has no routes.
    host.planets->removeAllObjects();
    host.quadrant = gamedb::readMapQuadrant(db, 4);
    const int own = contact(1, 7, 1010, 10, 50, 100);
    // The contact's faction 7 is on the first side of conflict 41 and on the second side of 42,
    // and the opponent is 5 both times. Conflict 43, between 5 and 6, doesn't involve it.
    exec("INSERT INTO GameConflict (_id, factionId, factionId2, conflictType) VALUES (41, 7, 5, 1), (42, 5, 7, 1), "
         "(43, 5, 6, 1);");
    const int friendOf = contact(2, 4, 1010, 10, 50, 100);
    const int rival = contact(3, 5, 1010, 10, 50, 100);
    // The friend's link has type 1 and score 5, the rival's type 2 and score -5. Both requests
    // must name the linked contact, but only the link of ill will turns that contact's faction, 5,
    // into the opponent.
    exec("INSERT INTO GameContactLink (gameContactId1, gameContactId2, linkTypeId, characterKnows, linkScore) VALUES "
         "(" + std::to_string(own) + ", " + std::to_string(friendOf) + ", 1, 1, 5), (" + std::to_string(own) + ", " +
         std::to_string(rival) + ", 2, 1, -5);");
    // Planet 105: a station world whose second zone is the station (type 10).
    planet(105, 2, 3);
    zone(1050, 105, 1, 3);
    zone(1051, 105, 10, 8);
    // The mirror of planet 105: here the station is the first zone, so a lookup that depended on
    // the position would return 3 instead of 9.
    planet(106, 2, 3);
    zone(1060, 106, 10, 9);
    zone(1061, 106, 1, 3);
    exec("UPDATE map.MapPlanet SET worldId = 1;");
    // Types 11 and 12 are the disaster and the construction, which look for a station on the
    // planet. Planet 103 has none and falls back to faction 3. The rumour of type 2 on planet 102
    // names faction 2.
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
         "(105, 11, 1, 5000, 1), (106, 12, 1, 5000, 1), (103, 11, 1, 5000, 1), (102, 2, 1, 5000, 1);");
    struct Case {
        const char* name;
        int kind;
        int arg;
        int against;
        int againstContact;
    };
    const Case cases[] = {
        {"a conflict of the contact's faction first", KVMissionFactory::kKindConflict, 41, 5, 0},
        {"a conflict of the contact's faction second", KVMissionFactory::kKindConflict, 42, 5, 0},
        {"a conflict of others", KVMissionFactory::kKindConflict, 43, 0, 0},
        {"a link of good will", KVMissionFactory::kKindLink, friendOf, 0, friendOf},
        {"a link of ill will", KVMissionFactory::kKindLink, rival, 5, rival},
        {"a rumour world", KVMissionFactory::kKindPlanetRumor, 102, 2, 0},
        {"a disaster at the station of the second zone", KVMissionFactory::kKindPlanetRumor, 105, 8, 0},
        {"a construction at the station of the first zone", KVMissionFactory::kKindPlanetRumor, 106, 9, 0},
        {"a disaster on a world without a station", KVMissionFactory::kKindPlanetRumor, 103, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The request is made for the contact of faction 7 created above and not for the fixture's
        // own, since the conflicts and links are set up around it.
        KVMissionFactory* f = KVMissionFactory::create(nullptr, own, c.kind, c.arg, &host);
        f->generateMission();
        EXPECT_EQ(f->getAgainstFactionId(), c.against);
        EXPECT_EQ(f->getAgainstContactId(), c.againstContact);
        if (c.kind == KVMissionFactory::kKindConflict) {
            // The mission keeps the id of its conflict even when the contact's faction has no part
            // in it, as with 43.
            EXPECT_EQ(f->getMission()->getGameConflictId(), c.arg);
        }
    }
}

TEST_F(MissionFactoryTest, AConfigGroupBecomesAMissionWithItsKeywords)
{
    // The rows are applied in order. The step 'Too early' comes before the first segment and is
    // dropped, and the later row of kind 6 gives its 11, 12 and 13 to the step before it. The last
    // two text columns name the keywords that fill each %s from left to right. The plain percent
    // sign in '100% sealed' must survive, although a printf-style formatter would read the '% s'
    // in it as a placeholder.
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
    KVEGameMissionModel* mission = gamedb::readGameMission(db, id);
    EXPECT_EQ(mission->getMissionType(), 880);
    EXPECT_EQ(mission->getMissionTitle(), "Packet for Ilsa Vane");
    // The header's PLANET_NAME is the contact's planet, 101, while the same keyword in a step
    // gives the planet the step leads to, 102.
    EXPECT_EQ(mission->getMissionDesc(), "From Ilsa Vane to Planet 101, 100% sealed");
    EXPECT_EQ(mission->getRequiresEdict(), 1);
    EXPECT_EQ(f->getAgainstFactionId(), 0);
    // One segment of type 8 with a counter of 4, taken from the second and third options of the
    // row of kind 4.
    EXPECT_EQ(intRows("SELECT segmentTypeId, counterMax FROM GameMissionSegment WHERE missionId = " +
                      std::to_string(id) + ";"),
              (std::vector<std::vector<int>>{{8, 4}}));
    const std::string steps = "SELECT stepTitle, stepDesc FROM GameMissionStep WHERE missionId = " + std::to_string(id) +
                              " ORDER BY _id;";
    CppSQLite3Query q = db.getDb()->execQuery(steps.c_str());
    ASSERT_FALSE(q.eof());
    // SEGMENT_NAME2 is the second name of the segment the step belongs to, here 'Segment'.
    EXPECT_STREQ(q.getStringField(0), "Land at Planet 102 (Segment)");
    EXPECT_STREQ(q.getStringField(1), "100%");
    q.nextRow();
    ASSERT_FALSE(q.eof());
    // The item row comes before this step, so MISSION_ITEM_NAME can already be filled. It gives
    // the bare name 'Crate', without the 'Sealed' from the second name column.
    EXPECT_STREQ(q.getStringField(0), "About Crate");
    q.nextRow();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(intRows("SELECT preBlockId, winBlockId, lossBlockId FROM GameMissionStep WHERE missionId = " +
                      std::to_string(id) + " ORDER BY _id LIMIT 1;"),
              (std::vector<std::vector<int>>{{11, 12, 13}}));
    EXPECT_EQ(gamedb::readGameMissionItemsByMission(db, id)->count(), 1u);
    // The stored item name puts the second name column in front of the first: 'Sealed' and 'Crate'
    // become 'Sealed Crate'.
    EXPECT_EQ(static_cast<KVEGameMissionItemModel*>(gamedb::readGameMissionItemsByMission(db, id)->objectAtIndex(0))
                  ->getItemName(),
              "Sealed Crate");
    EXPECT_EQ(intRows("SELECT itemType FROM GameMissionItem WHERE missionId = " + std::to_string(id) + ";"),
              (std::vector<std::vector<int>>{{1}}));
}

// A group without its header row still builds its rows: the title and the
// description stay empty and the header's options count as 0.
TEST_F(MissionFactoryTest, AConfigGroupWithoutItsHeaderBuildsItsRows)
{
    // There is a segment of type 1 and a step of action 7, each taken from the second option of
    // its row. Nothing here supplies a title, a description or the edict flag.
    dataRows("INSERT INTO MissionConfig (groupId, option1, option2, option3, option4, option5, option6, name, name2, "
             "desc, desc2) VALUES "
             "(881, 4, 1, 0, 0, 0, 0, 'Deliver', 'Segment', '', ''),"
             "(881, 5, 7, 1, 0, 0, 0, 'Land at %s', '', 'PLANET_NAME', '');");
    KVMissionFactory* f = factory(KVMissionFactory::kKindConfig, 881);
    const int id = f->generateMission();
    ASSERT_GT(id, 0);
    KVEGameMissionModel* mission = gamedb::readGameMission(db, id);
    EXPECT_EQ(mission->getMissionType(), 881);
    EXPECT_EQ(mission->getMissionTitle(), "");
    EXPECT_EQ(mission->getMissionDesc(), "");
    EXPECT_EQ(mission->getRequiresEdict(), 0);
    EXPECT_EQ(intRows("SELECT segmentTypeId FROM GameMissionSegment WHERE missionId = " + std::to_string(id) + ";"),
              (std::vector<std::vector<int>>{{1}}));
    EXPECT_EQ(intRows("SELECT missionActionId FROM GameMissionStep WHERE missionId = " + std::to_string(id) + ";"),
              (std::vector<std::vector<int>>{{7}}));
}

// The groups the game ships build whole missions: the story's bounty and
// ledger (asked for by their group) and the purchase order that the choice
// builds from its rows (a negative type), each with its texts and a priced
// step at a zone of the map.
TEST_F(MissionFactoryTest, TheShippedGroupsBuildWholeMissions)
{
    // A settlement of every faction one jump away, and the fifth faction's capital.
    for (int faction = 0; faction <= 9; ++faction) {
        // Ids 2100 to 2109 stand for factions 0 to 9 on planet 102, so a shipped group finds a
        // zone whichever faction it asks for. The last argument marks the capital and is 5 for
        // faction 5 alone.
        zone(2100 + faction, 102, 1, faction, faction == 5 ? 5 : 0);
    }
    struct Case {
        int group;
        int headerKind;
        int missionType;
        int segmentType;
        int action;
    };
    // Groups 2 and 3161 have a header of kind 1 and store their own number as the type; group 3
    // has one of kind 2 and stores -3.
    for (const Case& c : {Case{2, 1, 2, 1, 7}, Case{3161, 1, 3161, 1, 7}, Case{3, 2, -3, 8, 31}}) {
        SCOPED_TRACE(c.group);
        setRandomState(static_cast<uint32_t>(c.group));
        int id = -1;
        if (c.headerKind == 1) {
            id = factory(KVMissionFactory::kKindConfig, c.group)->generateMission();
        } else {
            KVMissionFactory* f = builder();
            // Builds the group's rows directly into the builder's mission, without the random
            // choice that would otherwise have to land on group 3.
            f->replacePlaceholders(c.group, c.headerKind);
            // Stores the mission's own fields. Without it the row read back below would lack the
            // type and texts that the call above set in memory.
            gamedb::updateGameMission(db, f->getMission());
            id = f->getMission()->getId();
        }
        ASSERT_GT(id, 0);
        KVEGameMissionModel* mission = gamedb::readGameMission(db, id);
        EXPECT_EQ(mission->getMissionType(), c.missionType);
        EXPECT_FALSE(mission->getMissionTitle().empty());
        // These descriptions contain no percent sign of their own, so one left in the text means a
        // placeholder wasn't filled. The step titles are searched for '%s' only.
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
    // Calls the body directly, so the procedural choice uses up no draws and the mission type
    // stays the positive 9.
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
    // Compares texts, zones, pay and row order at once. Any change in the number or order of
    // random draws shifts the values after it, so a reordering that looks harmless can fail here.
    EXPECT_EQ(rowsOf(id), golden);
}

TEST_F(MissionGoldenTest, ASecretMessageAtAFixedSeed)
{
    // The same check for a mission that pays at both steps: 5486 on delivery at zone 2010 and 5687
    // on the return to 1010. The steps carry -2 and -1, the negated knowledge of an offer.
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
