// The enemy crew of a crew fight, generated on a real save with small static
// data and a seeded generator: per kind of crew the invariants of what is
// written (members, ranks, jobs, talents, places on the enemy side), then the
// story crews, the leader's name, the faction of a story contact, the level
// rows and a failure part-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "combat/KVEnemyCrewGenerator.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Crew.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "rules/KVRules.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;

namespace {

// Every job the crews roll, each with two talents from job level 1.
const char* const kCrewJobs = "(5),(6),(7),(8),(9),(10),(11),(15),(18),(23),(29),(30),(32),(1004),(1012),(1013),"
                              "(2010),(2011),(2014)";

// Character types 2 to 6; level rows 1 to 45 of crew (3: job = level,
// 1 talent) and officers (2: job = level + 4, 2 talents).
std::string crewGeneratorData()
{
    // SQLite names the only column of a bare VALUES list column1, so the job list can be spliced
    // in as a table, once for each SELECT. The talent numbers carry the job: job 5 gets 5005 and
    // 6005, which lets a test tell from a number alone whether a talent belongs to a member's job.
    return std::string(
               "INSERT INTO CharacterType (_id, name, HPFactor, HPFactor2, MPFactor, MPFactor2) VALUES "
               "(2, 'Human', 100.0, 10.0, 100.0, 10.0), (3, 'Rideze', 130.0, 14.0, 60.0, 6.0), "
               "(4, 'Vat-grown', 110.0, 12.0, 80.0, 8.0), (5, 'Machine', 150.0, 20.0, 0.0, 0.0), "
               "(6, 'Duvori', 140.0, 15.0, 70.0, 7.0);"
               "WITH RECURSIVE lv(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM lv WHERE n < 45) "
               "INSERT INTO CharacterLevel (xp, level, skill, job, talent, levelType) "
               "SELECT n * 10, n, 1, n, 1, 3 FROM lv UNION ALL SELECT n * 20, n, 1, n + 4, 2, 2 FROM lv;"
               "INSERT INTO Talent (talentType, talentLevel, actionType, jobType, jobLevel, cooldown, talentName) "
               "SELECT 5000 + column1, 1, -1, column1, 1, 0, 'first' FROM (VALUES ") +
           kCrewJobs +
           ") UNION ALL SELECT 6000 + column1, 1, -1, column1, 1, 0, 'second' FROM (VALUES " + kCrewJobs +
           ");"
           "INSERT INTO Trait (_id, traitName, traitDesc, actionType) VALUES (214, 'Hive Mind', 'One of many.', 0);";
}

// One member as written: its rows joined in the order of making.
struct WrittenMember {
    // Character and GameCharacter share this key for one member, which is why the queries below
    // use it for either table.
    int id;
    int slot;
    // Comes from the characterId column of Character, which holds the key of a CharacterType row
    // and not the id of a person.
    int characterType;
    int crewTypeId;
    int jobType;
    // Reads -99 when the member has no GameJob row, so a missing job fails the range checks and
    // cannot pass for level 0.
    int jobLevel;
    int storyId;
    int experience;
    std::string name;
};

// Gives each test a new save with the small static data beside it. A test makes a pending fight
// with newCrewFight, fills it through generate and reads the result back with members, rows or q.
// Crews made within one test stay in the same save, so queries have to narrow to a fight or a
// member unless they mean the whole table.
class EnemyCrewGeneratorTest : public SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        // The probe only supplies the version number that is stamped into the static data, so the
        // stamp follows the code when that number changes.
        CCGDataDb probe;
        makeDataDb(m_folder, crewGeneratorData() + "PRAGMA user_version=" + std::to_string(probe.dataVersion()) + ";");
        // These counts are set through a free function and outlive the fixture, so TearDown puts
        // the defaults back; otherwise later tests would roll looks from these four outfits and
        // heads.
        KVAppearanceCounts counts;
        counts.maleOutfits = counts.femaleOutfits = counts.maleHeads = counts.femaleHeads = 4;
        setAppearanceCounts(counts);
        data.openDatabase(false);
        db.openGameDatabase(1, 3);
        // The test runs inside this open transaction, so the generator has to work, and to undo a
        // failure, without owning the outermost one.
        exec("BEGIN;");
    }

    void TearDown() override
    {
        setAppearanceCounts(KVAppearanceCounts{});
        db.closeDatabase();
        data.closeDatabase();
        SaveFolderTest::TearDown();
    }

    void exec(const std::string& sql) { sgtest::ownSql(*db.getDb(), sql.c_str()); }
    // The -99 stands for NULL here and in rows, a value that no test expects, so a NULL cannot be
    // mistaken for a 0.
    int q(const std::string& sql) { return db.getDb()->execScalar(sql.c_str(), -99); }

    // Returns the whole result as nested vectors, so one comparison with a literal checks the
    // number of rows as well as their values. Text columns do not fit, since each field is read as
    // an int.
    std::vector<std::vector<int>> rows(const std::string& sql)
    {
        std::vector<std::vector<int>> out;
        CppSQLite3Query r = db.getDb()->execQuery(sql.c_str());
        for (; !r.eof(); r.nextRow()) {
            std::vector<int> row;
            for (int i = 0; i < r.numFields(); ++i) {
                row.push_back(r.getIntField(i, -99));
            }
            out.push_back(row);
        }
        return out;
    }

    int newCrewFight()
    {
        KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
        pending->setCombatType(2);
        return gamedb::insertGameCombatPending(db, pending);
    }

    int generate(int pendingId, int crewType, unsigned seed, int storyId = 0, int level = 10, int factionId = 3,
                 const std::string& leaderName = "", bool leaderIsMale = true)
    {
        // Seeds both the rules' generator and the C library's rand, so that a draw from either
        // repeats and no crew depends on what ran before it.
        setRandomState(seed);
        std::srand(seed);
        return db.createCombatCrew(&data, crewType, factionId, level, pendingId, storyId, leaderIsMale, leaderName);
    }

    std::vector<WrittenMember> members(int pendingId)
    {
        std::vector<WrittenMember> out;
        // Sorting by the key of the place, not by slot, keeps the order of making, so a wrongly
        // numbered slot can be noticed. The LEFT JOIN keeps a member without a job in the list,
        // whereas a second job row would list him twice and upset the expected crew size. The
        // columns must stay in the order of WrittenMember's fields, because push_back fills the
        // struct by position.
        CppSQLite3Query r = db.getDb()->execQuery(
            ("SELECT c._id, cc.slot, c.characterId, gc.crewTypeId, gc.jobType, j.jobLevel, gc.storyCharacterId, "
             "c.experience, gc.displayName FROM GameCombatCharacter cc INNER JOIN Character c ON c._id = "
             "cc.gameCharacterId INNER JOIN GameCharacter gc ON gc._id = c._id LEFT JOIN GameJob j ON "
             "j.gameCharacterId = c._id WHERE cc.gameCombatPendingId = " +
             std::to_string(pendingId) + " ORDER BY cc._id;")
                .c_str());
        for (; !r.eof(); r.nextRow()) {
            out.push_back({r.getIntField(0), r.getIntField(1), r.getIntField(2), r.getIntField(3), r.getIntField(4),
                           r.getIntField(5, -99), r.getIntField(6), r.getIntField(7), r.getStringField(8)});
        }
        return out;
    }

    CCGGameDb db;
    CCGDataDb data;
};

// What a kind of crew may roll at each index (raised members' extras
// included) and its one character type.
struct CrewKindCase {
    int crewType;
    int characterType;
    std::vector<std::set<int>> jobsByIndex;
};

// Holds the jobs of ordinary and raised members together, because a crew member may turn out as
// either. At index 0 the job table test at the end shows 8, 6, 5 and 10 for an ordinary member,
// with 15, 30 and 23 joining for a raised one.
const std::set<int> kHumanJobs0 = {8, 6, 5, 10, 15, 30, 23};
const std::set<int> kHumanJobs1 = {8, 6, 11, 15, 30, 23};
const std::set<int> kHumanJobs2 = {5, 32, 18, 11, 6, 29, 23};
const std::set<int> kHumanJobs3 = {5, 32, 18, 7, 29};

TEST_F(EnemyCrewGeneratorTest, EveryKindOfCrewStandsReadyOnTheEnemySide)
{
    const std::vector<std::set<int>> human = {kHumanJobs0, kHumanJobs1, kHumanJobs2, kHumanJobs3};
    // Most kinds are human throughout. Kind 4 has its own jobs at the first three places but takes
    // human ones at the last, kind 7 differs only at index 1, and the first three places of kind 9
    // are fixed.
    const CrewKindCase cases[] = {
        {0, 2, human},
        {1, 2, human},
        {2, 2, human},
        {3, 2, human},
        {4, 3, {{1012, 1013}, {1012, 1013}, {1012, 1013}, kHumanJobs3}},
        {5, 2, human},
        {6, 2, human},
        {7, 2, {kHumanJobs0, {1004}, kHumanJobs2, kHumanJobs3}},
        {8, 2, human},
        {9, 5, {{5}, {5}, {7}, kHumanJobs3}},
        {10, 6, {{2010, 2011}, {2010, 2011}, {2010, 2011}, {2010}}},
        {11, 2, human},
    };
    for (const CrewKindCase& c : cases) {
        // Twelve kinds by three seeds leave 36 crews in one save, with different ranks and jobs
        // rolled along the way.
        for (unsigned seed : {3u, 101u, 9001u}) {
            SCOPED_TRACE(testing::Message() << "crew type " << c.crewType << ", seed " << seed);
            const int pending = newCrewFight();
            EXPECT_EQ(generate(pending, c.crewType, seed), 1);
            const std::vector<WrittenMember> crew = members(pending);
            ASSERT_EQ(crew.size(), 4u);
            const KVEnemyCrewGenerator::CrewKind kind = KVEnemyCrewGenerator::crewKind(c.crewType);
            for (const WrittenMember& m : crew) {
                SCOPED_TRACE(m.slot);
                // The distance from the start of the vector is the member's position in the order
                // of making, which has to equal the stored slot.
                EXPECT_EQ(&m - crew.data(), m.slot) << "slots in the order of making";
                const bool vat = c.crewType == 7 && m.slot == 1;
                EXPECT_EQ(m.characterType, vat ? 4 : c.characterType);
                EXPECT_TRUE(c.jobsByIndex[m.slot].count(m.jobType)) << m.jobType;
                EXPECT_EQ(m.storyId, 0);
                // Rank 2 is a raised member and 3 an ordinary one. Human crews roll between the
                // two, so both are accepted; the other kinds have one fixed rank, and the
                // vat-grown member has 4 even though the rest of his crew is human.
                const std::set<int> ranks = vat                 ? std::set<int>{4}
                                            : c.crewType == 9   ? std::set<int>{5}
                                            : c.crewType == 4 || c.crewType == 10 ? std::set<int>{3}
                                                                                  : std::set<int>{2, 3};
                EXPECT_TRUE(ranks.count(m.crewTypeId)) << m.crewTypeId;
                EXPECT_EQ(rows("SELECT COUNT(*) FROM GameJob WHERE gameCharacterId = " + std::to_string(m.id) + ";"),
                          (std::vector<std::vector<int>>{{1}}));
                EXPECT_GE(m.jobLevel, 1);
                EXPECT_LE(m.jobLevel, 36);
                // Every talent is one of the job's, and the job gives at least one.
                const std::string talents = "FROM GameTalent WHERE gameCharacterId = " + std::to_string(m.id);
                EXPECT_GE(q("SELECT COUNT(*) " + talents + ";"), 1);
                // Counts the talents that do not fit the job, so 0 is the passing answer: a member
                // with job 10 may hold 5010 and 6010 and nothing else. The count above is needed
                // too, since a member without talents would also give 0 here.
                EXPECT_EQ(q("SELECT COUNT(*) " + talents + " AND talentType NOT IN (" + std::to_string(5000 + m.jobType) +
                            ", " + std::to_string(6000 + m.jobType) + ");"),
                          0);
                EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacterTrait WHERE traitId = 214 AND gameCharacterId = " +
                            std::to_string(m.id) + ";"),
                          c.crewType == 10 ? 1 : 0);
                // The name follows the job: 1012 and 1013 have their own, and the member at index
                // 3, who rolls a human job, falls through to the last one.
                if (c.crewType == 4) {
                    EXPECT_EQ(m.name, m.jobType == 1012   ? "Rideze Scittering"
                                      : m.jobType == 1013 ? "Rideze Hunter"
                                                          : "Rideze Xeno");
                } else if (c.crewType == 10) {
                    EXPECT_EQ(m.name, "Duvori Xeno");
                } else if (c.crewType == 9) {
                    EXPECT_EQ(m.name, "Autonomous Strikedroid");
                } else if (vat) {
                    EXPECT_EQ(m.name, "Zizuviv Vatgrown");
                } else {
                    EXPECT_NE(m.name.find(' '), std::string::npos) << "given and family name: " << m.name;
                }
            }
            const std::string ours = " WHERE gameCharacterId IN (SELECT gameCharacterId FROM GameCombatCharacter "
                                     "WHERE gameCombatPendingId = " +
                                     std::to_string(pending) + ")";
            // DISTINCT folds equal rows together, so a single expected row proves that all four
            // places agree; one member with another value would add a second row. The next query
            // works the same way and also compares the two keys of GameCharacter, giving 1 when
            // they match.
            EXPECT_EQ(rows("SELECT DISTINCT combatType, characterPlayerId, fromCombatShipId, initScore FROM "
                           "GameCombatCharacter WHERE gameCombatPendingId = " +
                           std::to_string(pending) + ";"),
                      (std::vector<std::vector<int>>{{2, 1, -1, -1}}));
            EXPECT_EQ(rows("SELECT DISTINCT gameShipId, factionId, payRate, createdTurn, gameCharacterId = _id FROM "
                           "GameCharacter" +
                           ours + ";"),
                      (std::vector<std::vector<int>>{{-1, 3, 0, 1, 1}}));
            EXPECT_EQ(q("SELECT COUNT(DISTINCT level) FROM Character WHERE _id IN (SELECT gameCharacterId FROM "
                        "GameCombatCharacter WHERE gameCombatPendingId = " +
                        std::to_string(pending) + ");"),
                      1)
                << "one rolled level for all";
            // Counts members outside the range. A die shows at least 1, so quickness starts at the
            // base plus 1; the other attributes are held only to the cap of 30.
            EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter" + ours + " AND (attQuickness NOT BETWEEN " +
                        std::to_string(kind.attributeBase + 1) + " AND 30 OR attStrength > 30 OR attFortitude > 30 "
                        "OR attWisdom > 30 OR attCharisma > 30 OR attResilience > 30);"),
                      0);
            // Health and spirit are the maxima that the attributes and the type give.
            for (const WrittenMember& m : crew) {
                // The character is read from the save alone, so the type row is attached from the
                // static data before the maxima are asked for. With the type missing, the factors
                // for health and spirit would be missing as well.
                KVEGameCharacterModel* written = gamedb::readGameCharacter(db, m.id);
                written->setCharacterType(data.readCharacterType(m.characterType));
                EXPECT_EQ(written->getHealth(), written->getMaxHealth());
                EXPECT_EQ(written->getSpirit(), written->getMaxSpirit());
                EXPECT_EQ(written->getStatus(), 1);
            }
        }
    }
}

TEST_F(EnemyCrewGeneratorTest, MachinesAndTheirStoryVariants)
{
    // Both lists run by slot, and the length of crewTypes is the expected crew size: four machines
    // normally, two for story 2023 and three for 2024, whose middle place goes to a human officer.
    // A job of -1 is not checked, because the fourth machine rolls its job.
    struct MachineCase {
        int storyId;
        std::vector<int> crewTypes;
        std::vector<int> jobs;
    };
    const MachineCase cases[] = {
        {0, {5, 5, 5, 5}, {5, 5, 7, -1}},
        {2023, {5, 5}, {5, 5}},
        {2024, {5, 2, 5}, {5, 10, 7}},
    };
    for (const MachineCase& c : cases) {
        SCOPED_TRACE(c.storyId);
        const int pending = newCrewFight();
        generate(pending, 9, 17, c.storyId);
        const std::vector<WrittenMember> crew = members(pending);
        ASSERT_EQ(crew.size(), c.crewTypes.size());
        for (std::size_t i = 0; i < crew.size(); ++i) {
            EXPECT_EQ(crew[i].crewTypeId, c.crewTypes[i]);
            if (c.jobs[i] != -1) {
                EXPECT_EQ(crew[i].jobType, c.jobs[i]);
            }
            const bool officer = c.crewTypes[i] == 2;
            EXPECT_EQ(crew[i].characterType, officer ? 2 : 5);
            EXPECT_EQ(crew[i].name, officer ? KVEnemyCrewGenerator::storyMemberName(2024) : "Autonomous Strikedroid");
            EXPECT_EQ(crew[i].storyId, officer ? 2024 : 0);
        }
    }
    // Covers the whole save, so the single row also shows that one member in the three crews
    // carries story id 2024.
    EXPECT_EQ(rows("SELECT crewSkinId, faceId, skinAccessoryId FROM GameCharacter WHERE storyCharacterId = 2024;"),
              (std::vector<std::vector<int>>{{9, 98, 0}}));
}

TEST_F(EnemyCrewGeneratorTest, StoryMembersTakeTheirNamesLooksStatisticsAndGear)
{
    struct StoryCase {
        int crewType;
        int storyId;
        int slot;
        int job;
        std::vector<int> look;  // crewSkinId, faceId, skinAccessoryId; empty: rolled
        std::vector<int> gear;  // armorId, weapon1Id, weapon2Id, move1Id
        std::vector<int> attributes;  // attQuickness, attFortitude, attResilience; -1: not fixed
        int lastJob;  // the job of index 3
    };
    // The story person stands at a different place in each crew, and the rest of the crew is
    // generated around him. Story 9041 sits at index 3 himself, so his own job 2014 is also the
    // last job; in the other rows index 3 gets job 7. His look is left empty because it is rolled,
    // and -1 leaves out an attribute that the story does not fix.
    const StoryCase cases[] = {
        {1, 4104, 0, 10, {4, 13, 1009000}, {100, 203, 0, 62}, {30, -1, -1}, 7},
        {2, 4102, 2, 29, {117, 118, 6001000}, {101, 86, 0, 89}, {26, -1, -1}, 7},
        {6, 3210, 2, 18, {19, 34, 6009000}, {0, 0, 0, 0}, {-1, -1, -1}, 7},
        {5, 9041, 3, 2014, {}, {102, 334, 0, 119}, {28, 42, 38}, 2014},
    };
    for (const StoryCase& c : cases) {
        SCOPED_TRACE(c.storyId);
        const int pending = newCrewFight();
        generate(pending, c.crewType, 5, c.storyId, 12);
        const std::vector<WrittenMember> crew = members(pending);
        ASSERT_EQ(crew.size(), 4u);
        const WrittenMember& story = crew[static_cast<std::size_t>(c.slot)];
        EXPECT_EQ(story.storyId, c.storyId);
        EXPECT_EQ(story.name, KVEnemyCrewGenerator::storyMemberName(c.storyId));
        EXPECT_EQ(story.jobType, c.job);
        // In the test data an officer's job level is his level plus 4 and a crew member's equals
        // his level, so the extra 4 proves which level row was read. A member of level 12 would
        // have job level 16 as an officer and 12 otherwise.
        EXPECT_EQ(story.jobLevel, q("SELECT level FROM Character WHERE _id = " + std::to_string(story.id) + ";") + 4)
            << "an officer's level row: the job row raised him";
        EXPECT_EQ(crew[3].jobType, c.lastJob);
        for (const WrittenMember& m : crew) {
            // Compares addresses, so exactly the story person is skipped, even if another member
            // had the same values.
            if (&m != &story) {
                EXPECT_EQ(m.storyId, 0);
                EXPECT_NE(m.name, story.name);
            }
        }
        const std::string id = std::to_string(story.id);
        if (!c.look.empty()) {
            EXPECT_EQ(rows("SELECT crewSkinId, faceId, skinAccessoryId FROM GameCharacter WHERE _id = " + id + ";"),
                      (std::vector<std::vector<int>>{c.look}));
        }
        EXPECT_EQ(rows("SELECT armorId, weapon1Id, weapon2Id, move1Id FROM Character WHERE _id = " + id + ";"),
                  (std::vector<std::vector<int>>{c.gear}));
        const std::vector<std::vector<int>> attributes =
            rows("SELECT attQuickness, attFortitude, attResilience FROM GameCharacter WHERE _id = " + id + ";");
        for (std::size_t i = 0; i < 3; ++i) {
            if (c.attributes[i] != -1) {
                EXPECT_EQ(attributes[0][i], c.attributes[i]);
            }
        }
    }
    // These attributes have an upper bound instead of one value, while the skills are exact. The
    // query counts violations, so it would also give 0 if nobody had this story id; the loop above
    // has already found him.
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter WHERE storyCharacterId = 4104 AND (attWisdom > 24 OR attStrength > "
                "24 OR attFortitude > 24 OR skEvasion != 8 OR skMelee != 12);"),
              0);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter WHERE storyCharacterId = 4102 AND (attWisdom > 18 OR attStrength > "
                "22 OR attFortitude > 28 OR skEvasion != 8 OR skHeavyFirearms != 12);"),
              0);
}

TEST_F(EnemyCrewGeneratorTest, TheLeadersNameGoesToTheFirstRaisedPersonOnly)
{
    // Who is raised depends on the seed, so several seeds are needed to meet the different
    // outcomes: nobody raised, a person first, or the vat-grown member first.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        for (int crewType : {1, 5, 7}) {
            SCOPED_TRACE(crewType);
            const int pending = newCrewFight();
            generate(pending, crewType, seed, 0, 10, 3, "Kara Voss");
            const std::vector<WrittenMember> crew = members(pending);
            int named = 0;
            int firstRaised = -1;
            for (const WrittenMember& m : crew) {
                if (m.crewTypeId == 2 || m.crewTypeId == 4) {
                    // Keeps the first hit, which is the earliest made since members come in that
                    // order. In a crew of kind 7 with ranks 3, 4, 2, 3 this is slot 1, the
                    // vat-grown member; then nobody bears the name, not even the raised person at
                    // slot 2.
                    firstRaised = firstRaised == -1 ? m.slot : firstRaised;
                }
                named += m.name == "Kara Voss" ? 1 : 0;
            }
            // A raised vat-grown member takes the name away unused.
            const bool taken = firstRaised != -1 && crew[static_cast<std::size_t>(firstRaised)].crewTypeId == 2;
            EXPECT_EQ(named, taken ? 1 : 0);
            if (taken) {
                EXPECT_EQ(crew[static_cast<std::size_t>(firstRaised)].name, "Kara Voss");
            }
        }
    }
}

TEST_F(EnemyCrewGeneratorTest, TheSameSeedMakesTheSameCrew)
{
    auto summary = [&](int pending) {
        // Leaves out the keys, which differ between two crews in one save. The name is compared by
        // its length because rows reads each field as an int.
        return rows("SELECT g.jobType, g.crewTypeId, g.crewSkinId, g.faceId, g.attQuickness, g.attStrength, "
                    "g.attResilience, g.skMelee, g.skTactics, c.health, length(g.displayName) FROM GameCombatCharacter "
                    "cc INNER JOIN GameCharacter g ON g._id = cc.gameCharacterId INNER JOIN Character c ON c._id = "
                    "g._id WHERE cc.gameCombatPendingId = " +
                    std::to_string(pending) + " ORDER BY cc.slot;");
    };
    const int first = newCrewFight();
    const int second = newCrewFight();
    generate(first, 5, 4711);
    generate(second, 5, 4711);
    EXPECT_EQ(summary(first), summary(second));
}

// A story crew's raised members roll a die six larger: on the strongest kind
// the base and the largest roll pass 30, and the attribute stops there.
TEST_F(EnemyCrewGeneratorTest, AttributesStopAtTheCapEvenOnTheStoryDie)
{
    const KVEnemyCrewGenerator::CrewKind strongest = KVEnemyCrewGenerator::crewKind(5);
    // Guards the meaning of the test: if the largest roll could not pass the cap, the checks below
    // would hold even without any capping.
    ASSERT_GT(strongest.attributeBase + strongest.attributeDie + 6, KVEGameCharacterModel::kAttributeCap);
    int highest = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        const int pending = newCrewFight();
        generate(pending, 5, seed, 3210);
        for (const std::vector<int>& row :
             rows("SELECT g.attQuickness, g.attStrength, g.attFortitude, g.attWisdom, g.attCharisma, g.attResilience "
                  "FROM GameCombatCharacter cc INNER JOIN GameCharacter g ON g._id = cc.gameCharacterId WHERE "
                  "cc.gameCombatPendingId = " +
                  std::to_string(pending) + ";")) {
            for (const int attribute : row) {
                EXPECT_LE(attribute, KVEGameCharacterModel::kAttributeCap) << "seed " << seed;
                highest = std::max(highest, attribute);
            }
        }
    }
    // Staying under the cap is not enough, since low rolls do that too. The 30 crews give 720
    // attributes, and the highest has to land exactly on the cap.
    EXPECT_EQ(highest, KVEGameCharacterModel::kAttributeCap) << "some roll reached past the cap";
}

// The raised members' die: 4 larger for an ordinary crew, 6 larger for a
// story crew (any story id above 0), ordinary members never larger. On crew
// kind 3 (base 12, die 8) no roll reaches the cap, so the highest roll over
// many crews shows each die.
TEST_F(EnemyCrewGeneratorTest, RaisedMembersRollTheLargerDieOfTheirCrew)
{
    const KVEnemyCrewGenerator::CrewKind kind = KVEnemyCrewGenerator::crewKind(3);
    // The largest story roll must stay below the cap, or capping would hide the size of the die.
    // With base 12 and die 8 the highest values are 20 for ordinary members, 24 for raised ones
    // and 26 for those of a story crew.
    ASSERT_LT(kind.attributeBase + kind.attributeDie + 6, KVEGameCharacterModel::kAttributeCap);
    struct Case {
        const char* name;
        int storyId;
        int raisedDie;
    };
    for (const Case& c : {Case{"ordinary crew", 0, kind.attributeDie + 4}, Case{"story crew", 1, kind.attributeDie + 6}}) {
        SCOPED_TRACE(c.name);
        int highestRaised = 0;
        int highestOrdinary = 0;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            const int pending = newCrewFight();
            generate(pending, 3, seed, c.storyId);
            for (const std::vector<int>& row :
                 rows("SELECT g.crewTypeId, g.attQuickness, g.attStrength, g.attFortitude, g.attWisdom, g.attCharisma, "
                      "g.attResilience FROM GameCombatCharacter cc INNER JOIN GameCharacter g ON g._id = "
                      "cc.gameCharacterId WHERE cc.gameCombatPendingId = " +
                      std::to_string(pending) + ";")) {
                // The reference picks which maximum this member feeds, by his rank in column 0;
                // the loop therefore starts at 1, so that the rank is not taken for an attribute.
                int& highest = row[0] == 2 ? highestRaised : highestOrdinary;
                for (std::size_t i = 1; i < row.size(); ++i) {
                    highest = std::max(highest, row[i]);
                }
            }
        }
        // Equality works both ways: a larger die would sooner or later roll past this value, and a
        // smaller one could never reach it. It relies on 40 crews being enough to show the top
        // face, so fewer seeds could make the test fail.
        EXPECT_EQ(highestOrdinary, kind.attributeBase + kind.attributeDie);
        EXPECT_EQ(highestRaised, kind.attributeBase + c.raisedDie) << "the largest face of the raised die";
    }
}

TEST_F(EnemyCrewGeneratorTest, AStoryContactsFactionAndTheLevelRows)
{
    // The contact hangs on a chain of map rows, zone 42 on planet 41 in quadrant 40, and carries
    // story contact 12 with faction 6.
    exec("INSERT INTO map.MapQuadrant (_id, name, regionId) VALUES (40, 'Rim', 40);"
         "INSERT INTO map.MapPlanet (_id, regionId, name) VALUES (41, 40, 'Rim Prime');"
         "INSERT INTO map.MapZone (_id, planetId, name) VALUES (42, 41, 'Dock');"
         "INSERT INTO data.Contact (_id, typeName) VALUES (1, 'Broker');"
         "INSERT INTO GameContact (contactId, factionId, mapZoneId, storyContactId) VALUES (1, 6, 42, 12);");
    struct FactionCase {
        int factionId;
        int written;
    };
    // A negative faction number points at a story contact: -12 finds contact 12 and takes its
    // faction 6. No contact 13 exists, so -13 is written as 0, and a positive number is kept as it
    // is.
    for (const FactionCase& c : {FactionCase{-12, 6}, FactionCase{-13, 0}, FactionCase{4, 4}}) {
        SCOPED_TRACE(c.factionId);
        const int pending = newCrewFight();
        generate(pending, 2, 8, 0, 10, c.factionId);
        EXPECT_EQ(rows("SELECT DISTINCT factionId FROM GameCharacter WHERE _id IN (SELECT gameCharacterId FROM "
                       "GameCombatCharacter WHERE gameCombatPendingId = " +
                       std::to_string(pending) + ");"),
                  (std::vector<std::vector<int>>{{c.written}}));
    }

    // Level 60 of a crew scaled by 1.3 rolls 40 or more: every job level
    // read above 36 is written as 36.
    const int high = newCrewFight();
    // With these level rows, level 40 reads job level 40 for a crew member and 44 for an officer,
    // and both have to come out as 36.
    generate(high, 5, 8, 0, 60);
    for (const WrittenMember& m : members(high)) {
        EXPECT_EQ(m.jobLevel, 36);
    }

    // Without level rows: experience 1, job level 0 and no talents.
    exec("DELETE FROM data.CharacterLevel;");
    const int bare = newCrewFight();
    generate(bare, 1, 8);
    for (const WrittenMember& m : members(bare)) {
        EXPECT_EQ(m.experience, 1);
        // A 0 means that the job row was still written; a missing one would read -99.
        EXPECT_EQ(m.jobLevel, 0);
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameTalent WHERE gameCharacterId = " + std::to_string(m.id) + ";"), 0);
    }
}

TEST_F(EnemyCrewGeneratorTest, AFailurePartWayLeavesNoMemberBehind)
{
    const int pending = newCrewFight();
    // Slots count from 0, so the first two places go in and the third is refused. ABORT takes back
    // only the failing statement, which leaves it to the generator to remove the members already
    // written.
    exec("CREATE TEMP TRIGGER refuseThirdPlace BEFORE INSERT ON GameCombatCharacter WHEN NEW.slot = 2 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(generate(pending, 1, 3), CppSQLite3Exception);
    // Counts whole tables, which works because this save holds no other characters. The loop
    // covers each table that a member is spread over, so a leftover in one of them is named by the
    // trace.
    for (const char* table : {"Character", "GameCharacter", "GameJob", "GameTalent", "GameCombatCharacter"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(q(std::string("SELECT COUNT(*) FROM ") + table + ";"), 0);
    }
    // The trigger was made inside the transaction begun in SetUp. It is still there to drop
    // because only the generator's own work was undone, and the same pending id then takes a full
    // crew.
    exec("DROP TRIGGER refuseThirdPlace;");
    EXPECT_EQ(generate(pending, 1, 3), 1) << "the save goes on as before";
    EXPECT_EQ(members(pending).size(), 4u);
}

// Calls the job table directly, without the fixture or a database, so the weights are checked
// exactly and not through rolled crews.
TEST(EnemyCrewJobTable, RaisedMembersGetTheExtraJobsWithTheCrewsWeights)
{
    struct JobCase {
        int index;
        int crewType;
        bool raised;
        std::vector<std::pair<int, int>> entries;  // job and weight, in roller order
    };
    // The weights are shares of their sum: in the first row they add up to 40, so job 8 holds 15
    // of 40. Being raised adds jobs only for the human tables; index 0 of kind 4 keeps its two
    // jobs even when raised.
    const JobCase cases[] = {
        {0, 1, false, {{8, 15}, {6, 10}, {5, 10}, {10, 5}}},
        {0, 5, true, {{8, 15}, {6, 10}, {5, 10}, {10, 40}, {15, 15}, {30, 10}, {23, 10}}},
        {1, 1, true, {{8, 10}, {6, 15}, {11, 10}, {15, 15}, {30, 20}, {23, 10}}},
        {2, 2, true, {{5, 15}, {32, 10}, {18, 5}, {11, 10}, {6, 5}, {29, 15}, {23, 10}}},
        {3, 4, true, {{5, 20}, {32, 10}, {18, 10}, {7, 10}, {29, 15}}},
        {0, 4, true, {{1013, 5}, {1012, 20}}},
        {3, 10, false, {{2010, 20}}},
    };
    // The pool is opened before the first roller is created and closed after the last one is read.
    // The checks in between are EXPECT, which does not leave the function, so the pop is reached
    // even after a failed case.
    sg::SGPoolManager::sharedPoolManager()->push();
    for (const JobCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "/" << c.crewType << "/" << c.raised);
        KVEWeightedRoller* roller = KVEWeightedRoller::create();
        const KVEnemyCrewGenerator::JobRow row =
            KVEnemyCrewGenerator::fillJobRoller(roller, c.index, c.crewType, 0, c.raised, 3);
        // None of these rows lifts the member to officer by itself, in contrast to the job rows of
        // the story persons.
        EXPECT_FALSE(row.raises);
        std::vector<std::pair<int, int>> entries;
        for (int i = 0; i < roller->count(); ++i) {
            // The position gives the job and the job gives the weight, so comparing the list
            // checks order and weights together.
            entries.emplace_back(roller->idAt(i), roller->getWeight(roller->idAt(i)));
        }
        EXPECT_EQ(entries, c.entries);
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
}

}  // namespace
