// The enemy ship generator over a table of AI types, factions, challenge
// levels and story characters, on a real save with small static data and a
// seeded generator: invariants of what it writes rather than exact draws.
#include <gtest/gtest.h>

#include <map>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "combat/KVEnemyGeneration.h"
#include "combat/KVEnemyShipGenerator.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVECrewPortraitLayers.h"
#include "rules/KVRules.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;

namespace {

// Two ship types with the same deck plan (type 2 carries no craft) and the
// story type 75. The bridge gives the pilot and navigation needs and the
// officer berths, the hangars craft and berths, the engine room the
// ship-operations and electronics needs, the hold the cargo. Every upgrade
// listed for a default has the default's figures, so the summary is fixed:
// pilot 2, ship ops 3, gunnery 2, electronics 1, navigation 2, cargo 10,
// crew 6, officers 3, craft 2.
std::string generatorData()
{
    std::string sql =
        "INSERT INTO ShipType (_id, shipTypeName, maxCraft) VALUES (1, 'Raider', 2), (2, 'Hauler', 0), "
        "(75, 'Duvori Hive', 2);"
        "WITH plan(tmx, def) AS (VALUES (1, 1), (2, 2), (3, 3), (4, 3), (5, 5), (6, 7)) "
        "INSERT INTO ShipDataCompartment (shipId, tmxId, size, componentType, defaultComponent, typeLocked) "
        "SELECT t.id, tmx, 1, 1, def, 0 FROM plan, (SELECT 1 AS id UNION SELECT 2 UNION SELECT 75) t;"
        "CREATE TEMP TABLE fam (id INTEGER, sp INTEGER, so INTEGER, sg INTEGER, se INTEGER, sn INTEGER, "
        "cargo INTEGER, crew INTEGER, officer INTEGER, craft INTEGER);"
        "INSERT INTO fam VALUES (1,2,0,0,0,2,0,4,3,0),(300,2,0,0,0,2,0,4,3,0),(301,2,0,0,0,2,0,4,3,0),"
        "(302,2,0,0,0,2,0,4,3,0),(2,0,0,2,0,0,0,0,0,0),(9,0,0,2,0,0,0,0,0,0),(39,0,0,2,0,0,0,0,0,0),"
        "(481,0,0,2,0,0,0,0,0,0),(3,0,0,0,0,0,0,1,0,1),(10,0,0,0,0,0,0,1,0,1),(356,0,0,0,0,0,0,1,0,1),"
        "(5,0,0,0,0,0,10,0,0,0),(288,0,0,0,0,0,10,0,0,0),(289,0,0,0,0,0,10,0,0,0),(390,0,0,0,0,0,10,0,0,0),"
        "(391,0,0,0,0,0,10,0,0,0),(12,0,0,0,0,0,10,0,0,0),(7,0,3,0,1,0,0,0,0,0),(354,0,3,0,1,0,0,0,0,0);"
        "INSERT INTO ShipComponent (_id, componentType, skPilot, skShipOps, skGunnery, skElectronics, skNavigation, "
        "holdsCargo, holdsCrew, holdsOfficer, holdsCraft, sortPriority, mass) SELECT id, 1, sp, so, sg, se, sn, "
        "cargo, crew, officer, craft, 1, 10 FROM fam;";
    // Every AI type (9 without rules of its own) flies type 1, and type 2
    // above level 5.
    for (int ai : {1, 2, 3, 4, 5, 6, 7, 8, 9, 50, 51}) {
        const std::string a = std::to_string(ai);
        sql += "INSERT INTO ShipTypeAiRoller (aiTypeId, shipTypeId, minChallengeLevel, rollerWeight, factionId, "
               "patternTypeId) VALUES (" +
               a + ", 1, 0, 10, 0, 1), (" + a + ", 2, 5, 10, 0, 1);";
    }
    sql +=
        // Levels 1 to 45 of the three level types; the job levels grow with
        // the level (far past 36 at the top), talents up to 4.
        "WITH RECURSIVE lv(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM lv WHERE n < 45) "
        "INSERT INTO CharacterLevel (xp, level, skill, job, talent, levelType) "
        "SELECT n * 100, n, 1, n * 2, MIN(4, n / 3), t.lt FROM lv, (SELECT 1 AS lt UNION SELECT 2 UNION SELECT 3) t;"
        // Job rows of levels 1 to 32 for the crew roles and a few others.
        "CREATE TEMP TABLE jobs (jt INTEGER, sp INTEGER, so INTEGER, sg INTEGER, se INTEGER, sn INTEGER);"
        "INSERT INTO jobs VALUES (24,1,0,0,0,1),(1,0,1,0,0,0),(4,0,0,1,0,0),(3,0,1,0,1,0),(16,0,0,0,0,1),"
        "(5,0,0,0,0,0),(6,0,0,0,0,0),(8,0,0,0,0,0),(23,0,0,0,0,0),(28,0,0,0,0,0),(36,1,0,0,0,0),(1006,1,0,0,0,0),"
        "(2006,1,0,0,0,0);"
        "WITH RECURSIVE lv(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM lv WHERE n < 32) "
        "INSERT INTO Job (jobName, jobType, jobLevel, skPilot, skShipOps, skGunnery, skElectronics, skNavigation, "
        "enabled) SELECT 'job', jt, n, sp, so, sg, se, sn, 1 FROM lv, jobs;"
        "INSERT INTO Talent (talentType, talentLevel, actionType, jobType, jobLevel, cooldown, talentName) VALUES "
        "(25, 1, -2, 23, 1, 0, 'a'), (92, 1, -2, 23, 1, 0, 'b'), (122, 1, -2, 23, 1, 0, 'c'), "
        "(255, 1, 5, 12, 1, 0, 'd'), (256, 1, 5, 12, 2, 0, 'e'), (148, 1, 5, 33, 1, 0, 'f'), "
        "(44, 1, -2, 24, 1, 0, 'g'), (45, 1, -1, 24, 2, 0, 'h'), (46, 1, 9, 24, 1, 0, 'i'), "
        "(76, 1, -1, 28, 1, 0, 'j'), (83, 1, -1, 28, 2, 0, 'k'), (471, 1, -2, 36, 1, 0, 'l'), "
        "(233, 1, -1, 5, 1, 0, 'm'), (216, 1, -1, 5, 1, 0, 'n'), (216, 2, -1, 5, 3, 0, 'o'), (227, 1, -1, 6, 1, 0, 'p');"
        "INSERT INTO SmallCraft (_id, craftTypeId, factionId, gameState, level) VALUES (1, 1, 0, 0, 1), "
        "(2, 1, 0, 0, 3), (3, 2, 0, 0, 2), (4, 3, 0, 0, 9), (5, 2, 50, 0, 1), (6, 3, 51, 0, 1), (7, 1, 4, 0, 1);"
        "INSERT INTO Trait (_id, traitName, traitDesc, actionType) VALUES (214, 'Hive Mind', 'One of many.', 0);";
    return sql;
}

struct Case {
    int aiType;
    int factionId;
    int challengeLevel;
    int storyCharacterId;
};

class EnemyShipGeneratorTest : public SaveFolderTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        makeDataDb(m_folder, generatorData());
        KVAppearanceCounts counts;
        counts.maleOutfits = counts.femaleOutfits = counts.maleHeads = counts.femaleHeads = 4;
        setAppearanceCounts(counts);
        db.openGameDatabase(1, 3);
        exec("BEGIN;");
    }

    void TearDown() override
    {
        setAppearanceCounts(KVAppearanceCounts{});
        db.closeDatabase();
        SaveFolderTest::TearDown();
    }

    void exec(const std::string& sql) { sgtest::ownSql(*db.getDb(), sql.c_str()); }
    int q(const std::string& sql) { return db.getDb()->execScalar(sql.c_str(), -99); }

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

    int generate(const Case& c, unsigned seed, bool richHold)
    {
        setRandomState(seed);
        std::srand(seed);
        return createCombatShip(db, c.aiType, c.factionId, c.challengeLevel, richHold, c.storyCharacterId, "", "");
    }

    CCGGameDb db;
};

TEST_P(EnemyShipGeneratorTest, WritesAShipReadyForAFight)
{
    const Case c = GetParam();
    for (unsigned seed : {1u, 77u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const bool richHold = seed % 2 == 1;
        const int ship = generate(c, seed, richHold);
        ASSERT_GT(ship, 0);
        const std::string s = std::to_string(ship);
        const std::string aboard = " WHERE gameShipId = " + s;

        // The ship row and its faction.
        const int shipType = q("SELECT shipTypeId FROM GameShip WHERE _id = " + s + ";");
        const int faction = q("SELECT factionId FROM GameShip WHERE _id = " + s + ";");
        if (c.storyCharacterId == 19998) {
            EXPECT_EQ(shipType, 75);
        } else {
            EXPECT_TRUE(shipType == 1 || (shipType == 2 && c.challengeLevel > 5)) << shipType;
        }
        if (c.storyCharacterId == 0 && (c.aiType == 50 || c.aiType == 51)) {
            EXPECT_EQ(faction, c.aiType);
        } else if (c.factionId == -5004) {
            EXPECT_EQ(faction, 0);  // no story contact in this game
        } else {
            EXPECT_EQ(faction, c.factionId);
        }
        EXPECT_EQ(q("SELECT hull FROM GameShip WHERE _id = " + s + ";"), 100000);
        EXPECT_EQ(q("SELECT COUNT(*) FROM ShipDeckCompartment" + aboard + ";"), 6);

        // One id per person: crew row, Character row and every hanging row.
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter" + aboard + " AND _id != gameCharacterId;"), 0);
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter g LEFT JOIN Character c ON c._id = g._id" + aboard +
                    " AND c._id IS NULL;"),
                  0);
        for (const char* table : {"GameJob", "GameTalent", "GameCharacterTrait"}) {
            EXPECT_EQ(q(std::string("SELECT COUNT(*) FROM ") + table +
                        " WHERE gameCharacterId NOT IN (SELECT _id FROM GameCharacter);"),
                      0)
                << table;
        }

        // Places: one captain, officers within the berths, crew places filled.
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter" + aboard + " AND crewTypeId = 1;"), 1);
        EXPECT_EQ(q("SELECT jobType FROM GameCharacter" + aboard + " AND crewTypeId = 1;"), c.aiType + 100);
        EXPECT_LE(q("SELECT COUNT(*) FROM GameCharacter" + aboard + " AND crewTypeId = 2;"), 3 - 1);
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter" + aboard + " AND crewTypeId = 3;"), 6);
        if (c.storyCharacterId > 0) {
            EXPECT_EQ(q("SELECT storyCharacterId FROM GameCharacter" + aboard + " AND crewTypeId = 1;"),
                      c.storyCharacterId);
        }

        // Attributes and job levels within their caps; everyone has a job.
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter" + aboard +
                    " AND crewTypeId = 1 AND (MIN(attQuickness, attStrength, attFortitude, attWisdom, attCharisma, "
                    "attResilience) < 13 OR MAX(attQuickness, attStrength, attFortitude, attWisdom, attCharisma, "
                    "attResilience) > 30);"),
                  0);
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter" + aboard +
                    " AND crewTypeId > 1 AND (MIN(attQuickness, attStrength, attFortitude, attWisdom, attCharisma, "
                    "attResilience) < 12 OR MAX(attQuickness, attStrength, attFortitude, attWisdom, attCharisma, "
                    "attResilience) > 30);"),
                  0);
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter" + aboard +
                    " AND crewTypeId = 3 AND MAX(attQuickness, attStrength, attFortitude, attWisdom, attCharisma, "
                    "attResilience) > 20;"),
                  0);
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameJob WHERE (jobLevel > 36 OR jobLevel < 1) AND gameCharacterId IN "
                    "(SELECT _id FROM GameCharacter" +
                    aboard + ");"),
                  0);
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter g" + aboard +
                    " AND NOT EXISTS (SELECT 1 FROM GameJob j WHERE j.gameCharacterId = g._id);"),
                  0);
        // Generated skills never touch the ship skills, and give one weapon
        // skill at most (the melee specialist's own melee aside).
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter" + aboard +
                    " AND crewTypeId > 1 AND skGunnery + skPilot + skShipOps + skElectronics + skNavigation != 0;"),
                  0);
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter" + aboard +
                    " AND crewTypeId > 1 AND jobType NOT IN (8) AND (skLightFirearms > 0) + (skHeavyFirearms > 0) + "
                    "(skMelee > 0) > 1;"),
                  0);
        // Talents never exceed what the level allows (preferred picks of a
        // specialist may add further levels of one type).
        EXPECT_EQ(q("SELECT COUNT(*) FROM (SELECT t.gameCharacterId, COUNT(*) AS n FROM GameTalent t JOIN "
                    "GameCharacter g ON g._id = t.gameCharacterId" +
                    aboard + " AND g.jobType NOT IN (5, 6, 8, 1005, 2005) GROUP BY t.gameCharacterId) WHERE n > 4;"),
                  0);

        // Small craft within capacity, each with a pilot of its kind.
        const int crafts = q("SELECT COUNT(*) FROM GameSmallCraft" + aboard + ";");
        EXPECT_LE(crafts, shipType == 2 ? 0 : 2);
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameSmallCraft k JOIN GameCharacter g ON g._id = k.gameCharacterId" +
                    std::string(" WHERE k.gameShipId = ") + s + ";"),
                  crafts);
        for (const auto& craft :
             rows("SELECT k.smallCraftTypeId, g.jobType FROM GameSmallCraft k JOIN GameCharacter g ON g._id = "
                  "k.gameCharacterId WHERE k.gameShipId = " +
                  s + ";")) {
            const int kind = q("SELECT craftTypeId FROM data.SmallCraft WHERE _id = " + std::to_string(craft[0]) + ";");
            EXPECT_EQ(craft[1], KVEnemyShipGenerator::pilotJob(kind));
            const int craftFaction =
                q("SELECT factionId FROM data.SmallCraft WHERE _id = " + std::to_string(craft[0]) + ";");
            if (faction >= 50) {
                EXPECT_EQ(craftFaction, faction);
            } else {
                EXPECT_TRUE(craftFaction == 0 || craftFaction == faction);
            }
        }

        // Cargo within the hold (and the bonus batch), xeno goods of their kind.
        EXPECT_LE(q("SELECT COALESCE(SUM(cargoCount), 0) FROM ShipCargo" + aboard + ";"), 10 + 15);
        EXPECT_EQ(q("SELECT COUNT(*) FROM ShipCargo" + aboard + " AND cargoCount <= 0;"), 0);
        EXPECT_EQ(q("SELECT COUNT(*) FROM ShipCargo" + aboard +
                    " AND ((cargoTypeId = 51 AND cargoFactionId != 50) OR (cargoTypeId = 61 AND cargoFactionId != "
                    "51));"),
                  0);

        // Duvori all carry the hive trait, nobody else does.
        const int persons = q("SELECT COUNT(*) FROM GameCharacter" + aboard + ";");
        EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacterTrait WHERE traitId = 214 AND gameCharacterId IN (SELECT _id "
                    "FROM GameCharacter" +
                    aboard + ");"),
                  c.aiType == 51 ? persons : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(AiTypesFactionsLevels, EnemyShipGeneratorTest,
                         ::testing::Values(Case{1, 3, 5, 0}, Case{2, 0, 12, 0}, Case{3, 4, 25, 0}, Case{4, 1, 1, 0},
                                           Case{5, 2, 40, 0}, Case{6, 0, 15, 0}, Case{7, 9, 8, 0}, Case{8, 5, 30, 0},
                                           Case{50, 3, 20, 0}, Case{51, 0, 35, 0}, Case{51, 0, 12, 19998},
                                           Case{3, -5004, 18, 0}, Case{1, 2, 0, 0}, Case{9, 0, 3, 0}));

class EnemyShipRollTest : public EnemyShipGeneratorTest {};

TEST_F(EnemyShipRollTest, SameSeedGivesTheSameShip)
{
    const Case c{3, 4, 25, 0};
    const int first = generate(c, 99, true);
    const int second = generate(c, 99, true);
    const std::string crew =
        "SELECT c.level, c.experience, g.crewTypeId, g.jobType, g.attQuickness, g.attResilience, g.skMelee "
        "FROM GameCharacter g JOIN Character c ON c._id = g._id WHERE g.gameShipId = ";
    EXPECT_EQ(rows(crew + std::to_string(first) + " ORDER BY g._id;"),
              rows(crew + std::to_string(second) + " ORDER BY g._id;"));
    const std::string cargo = "SELECT cargoTypeId, cargoFactionId, cargoCount FROM ShipCargo WHERE gameShipId = ";
    EXPECT_EQ(rows(cargo + std::to_string(first) + " ORDER BY _id;"),
              rows(cargo + std::to_string(second) + " ORDER BY _id;"));
}

// Goods above type 17 carry the ship's faction, type 17 and below none: the
// seeds are searched until a hold shows both sides of the line.
TEST_F(EnemyShipRollTest, CargoAboveType17TakesTheShipsFaction)
{
    const Case c{6, 4, 15, 0};
    std::map<int, std::set<int>> factionsByType;
    for (unsigned seed = 1; seed <= 400 && (factionsByType[17].empty() || factionsByType[18].empty()); ++seed) {
        const int ship = generate(c, seed, false);
        for (const std::vector<int>& cargo :
             rows("SELECT cargoTypeId, cargoFactionId FROM ShipCargo WHERE cargoTypeId IN (17, 18) AND gameShipId = " +
                  std::to_string(ship) + ";")) {
            factionsByType[cargo[0]].insert(cargo[1]);
        }
    }
    EXPECT_EQ(factionsByType[17], std::set<int>({0}));
    EXPECT_EQ(factionsByType[18], std::set<int>({4}));
}

TEST_F(EnemyShipRollTest, NoQualifyingShipTypeFailsLoudlyAndWritesNothing)
{
    exec("DELETE FROM data.ShipTypeAiRoller WHERE aiTypeId = 4;");
    const int characters = q("SELECT COUNT(*) FROM Character;");
    EXPECT_THROW(generate(Case{4, 1, 10, 0}, 5, true), CppSQLite3Exception);
    // A story type the data lacks is as loud.
    EXPECT_THROW(generate(Case{1, 1, 10, 1104}, 5, true), CppSQLite3Exception);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameShip;"), 0);
    EXPECT_EQ(q("SELECT COUNT(*) FROM Character;"), characters);
    EXPECT_EQ(q("SELECT COUNT(*) FROM ShipDeckCompartment;"), 0);
}

TEST_F(EnemyShipRollTest, NamesFollowTheShipAndTheCaptain)
{
    setRandomState(3);
    const int named = createCombatShip(db, 1, 2, 5, false, 0, "Black Gull", "Cap Hollis");
    EXPECT_EQ(db.getDb()->execScalar(("SELECT displayName = 'Black Gull Ship' FROM GameShip WHERE _id = " +
                                      std::to_string(named) + ";")
                                         .c_str(),
                                     -1),
              1);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter WHERE displayName = 'Cap Hollis' AND crewTypeId = 1;"), 1);
    const int plain = generate(Case{51, 0, 12, 19998}, 8, false);
    CppSQLite3Query row = db.getDb()->execQuery(
        ("SELECT s.displayName, g.displayName FROM GameShip s JOIN GameCharacter g ON g.gameShipId = s._id AND "
         "g.crewTypeId = 1 WHERE s._id = " +
         std::to_string(plain) + ";")
            .c_str());
    ASSERT_FALSE(row.eof());
    EXPECT_STREQ(row.getStringField(0), "Duvori Hive");
    EXPECT_EQ(std::string(row.getStringField(1)).rfind("Duvori ", 0), 0u);
}

TEST_F(EnemyShipRollTest, CaptainJobLevelsFollowTheLevelRow)
{
    // Level rows give job = 2 x level: level 1 gives 1 and 1, level 2 gives
    // 3 and 1, from job 9 on both are half of it, at most 36.
    struct JobCase {
        int challengeLevel;
        int first;
        int second;
    };
    for (const JobCase& c : {JobCase{1, 1, 1}, JobCase{2, 3, 1}, JobCase{40, -1, -1}}) {
        const int ship = generate(Case{4, 1, c.challengeLevel, 0}, 21, false);
        const auto jobs = rows("SELECT j.jobType, j.jobLevel FROM GameJob j JOIN GameCharacter g ON g._id = "
                               "j.gameCharacterId WHERE g.crewTypeId = 1 AND g.gameShipId = " +
                               std::to_string(ship) + " ORDER BY j._id;");
        ASSERT_EQ(jobs.size(), 2u);
        EXPECT_EQ(jobs[0][0], 30);
        EXPECT_EQ(jobs[1][0], 23);
        if (c.first > 0) {
            EXPECT_EQ(jobs[0][1], c.first) << c.challengeLevel;
            EXPECT_EQ(jobs[1][1], c.second) << c.challengeLevel;
        } else {
            EXPECT_EQ(jobs[0][1], jobs[1][1]);
            EXPECT_GE(jobs[0][1], 20);
            EXPECT_LE(jobs[0][1], 36);
        }
    }
}

TEST_F(EnemyShipRollTest, FirstCrewIterationsEachBringASpecialist)
{
    // A Hauler carries no craft; a commander's two officer berths go to the
    // job-2 and job-12 officers. The six crew places then take three role
    // members and the specialists of jobs 5, 5 and 6, in that order.
    exec("DELETE FROM data.ShipTypeAiRoller WHERE aiTypeId = 4 AND shipTypeId = 1;");
    const int ship = generate(Case{4, 1, 8, 0}, 13, false);
    const std::string s = std::to_string(ship);
    EXPECT_EQ(rows("SELECT jobType FROM GameCharacter WHERE crewTypeId = 2 AND gameShipId = " + s + " ORDER BY _id;"),
              (std::vector<std::vector<int>>{{2}, {12}}));
    EXPECT_EQ(rows("SELECT g.jobType, g.payTurn, c.health FROM GameCharacter g JOIN Character c ON c._id = g._id "
                   "WHERE c.status = 2 AND g.gameShipId = " +
                   s + " ORDER BY g._id;"),
              (std::vector<std::vector<int>>{{5, 35, 110}, {5, 35, 110}, {6, 35, 110}}));
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId = 3 AND gameShipId = " + s + ";"), 6);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameSmallCraft;"), 0);
}

// A compartment is fitted only with components the catalogue holds: with the
// bridge's alternatives gone from it, every ship keeps its default bridge and
// a working pilot station, while the alternatives still held are fitted.
TEST_F(EnemyShipRollTest, OnlyComponentsTheCatalogueHoldsOfTheDefaultsKindAreFitted)
{
    exec("DELETE FROM data.ShipComponent WHERE _id IN (300, 301, 302);");
    // A sensor suite listed among a drive's upgrades is never fitted for it.
    exec("UPDATE data.ShipComponent SET componentType = 11 WHERE _id = 10;");
    int upgraded = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const int ship = generate(Case{3, 4, 40, 0}, seed, false);
        const std::string s = std::to_string(ship);
        EXPECT_EQ(q("SELECT COUNT(*) FROM ShipDeckCompartment d LEFT JOIN data.ShipComponent k ON k._id = "
                    "d.shipComponentId WHERE k._id IS NULL AND d.gameShipId = " + s + ";"),
                  0)
            << "seed " << seed;
        EXPECT_EQ(q("SELECT COUNT(*) FROM ShipDeckCompartment WHERE shipComponentId = 1 AND tmxObjectId = 1 AND "
                    "gameShipId = " + s + ";"),
                  1)
            << "seed " << seed;
        // An upgrade is of its default's kind: a drive stays a drive, a hold a
        // hold.
        EXPECT_EQ(q("SELECT COUNT(*) FROM ShipDeckCompartment d JOIN data.ShipDataCompartment c ON c.tmxId = "
                    "d.tmxObjectId AND c.shipId = (SELECT shipTypeId FROM GameShip WHERE _id = " + s +
                    ") JOIN data.ShipComponent fitted ON fitted._id = d.shipComponentId JOIN data.ShipComponent "
                    "standard ON standard._id = c.defaultComponent WHERE fitted.componentType != "
                    "standard.componentType AND d.gameShipId = " + s + ";"),
                  0)
            << "seed " << seed;
        upgraded += q("SELECT COUNT(*) FROM ShipDeckCompartment d JOIN data.ShipDataCompartment c ON c.tmxId = "
                      "d.tmxObjectId AND c.shipId = (SELECT shipTypeId FROM GameShip WHERE _id = " + s +
                      ") WHERE d.shipComponentId != c.defaultComponent AND d.gameShipId = " + s + ";");
    }
    EXPECT_GT(upgraded, 0) << "the alternatives still held are fitted";
}

TEST_F(EnemyShipRollTest, CraftKindsFollowTheCountersAndFactions)
{
    exec("DELETE FROM data.ShipTypeAiRoller WHERE shipTypeId = 2;");
    struct CraftCase {
        int aiType;
        int factionId;
        std::vector<std::vector<int>> crafts;  // craft type id and pilot job, by compartment
    };
    // Smugglers (counters 4, 0, 0) fly kind 1: the first row met walking
    // back (id 2, level 3) whatever the cap. Zealots (0, 4, 2) start with
    // kind 2. Rideze ships fly only their own craft (id 5, kind 2); a
    // hunter of faction 4 (2, 0, 3) takes kind 3 first, then kind 1, where
    // the faction-4 craft (id 7) is met first.
    const CraftCase cases[] = {
        {2, 0, {{2, 36}, {2, 36}}},
        {8, 5, {{3, 35}, {3, 35}}},
        {50, 1, {{5, 35}, {5, 35}}},
        {1, 4, {{4, 25}, {7, 36}}},
    };
    for (const CraftCase& c : cases) {
        const int ship = generate(Case{c.aiType, c.factionId, 6, 0}, 31, false);
        EXPECT_EQ(rows("SELECT k.smallCraftTypeId, g.jobType FROM GameSmallCraft k JOIN GameCharacter g ON g._id = "
                       "k.gameCharacterId WHERE k.gameShipId = " +
                       std::to_string(ship) + " ORDER BY k._id;"),
                  c.crafts)
            << c.aiType;
    }
    // No captain, officer or crew member is ever given a talent the
    // generation passes over.
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameTalent WHERE talentType = 122;"), 0);
}

TEST(EnemyShipTables, RolePlansAsTheAiTypesAsk)
{
    struct Plan {
        int ai, job1, job2;
        std::vector<int> officers;
        int k1, k2, k3;
        bool extra;
    };
    const Plan plans[] = {
        {1, 29, 23, {30, 33, 23, 28}, 2, 0, 3, true},     {2, 27, 24, {2, 33, 34}, 4, 0, 0, false},
        {3, 28, 23, {30, 33, 23, 28}, 2, 0, 3, true},     {4, 30, 23, {2, 33, 23}, 2, 3, 0, true},
        {5, 26, 33, {30, 33, 23}, 5, 0, 0, false},        {6, 31, 23, {33, 23, 28}, 5, 0, 0, false},
        {7, 32, 30, {33, 23, 34}, 3, 2, 0, false},        {8, 23, 30, {30, 33, 23, 34}, 0, 4, 2, true},
        {50, 23, 28, {2, 33, 34, 28}, 0, 2, 3, true},     {51, 23, 28, {2, 33, 34, 28}, 0, 2, 3, true},
        {9, 0, 0, {}, 0, 0, 0, false},
    };
    for (const Plan& p : plans) {
        const KVEnemyShipGenerator::RolePlan plan = KVEnemyShipGenerator::rolePlan(p.ai);
        EXPECT_EQ(plan.captainJob1, p.job1) << p.ai;
        EXPECT_EQ(plan.captainJob2, p.job2) << p.ai;
        EXPECT_EQ(plan.officerRoles, p.officers) << p.ai;
        EXPECT_EQ(plan.craftCounters[0], p.k1) << p.ai;
        EXPECT_EQ(plan.craftCounters[1], p.k2) << p.ai;
        EXPECT_EQ(plan.craftCounters[2], p.k3) << p.ai;
        EXPECT_EQ(plan.extraSpecialists, p.extra) << p.ai;
    }
    EXPECT_EQ(KVEnemyShipGenerator::officerRoleOrder(), (std::vector<int>{2, 30, 12, 33, 23, 34, 28}));
    EXPECT_EQ(KVEnemyShipGenerator::officerRoleTalents(28), (std::vector<int>{76, 297, 78, 84, 83, 499}));
    EXPECT_EQ(KVEnemyShipGenerator::pilotTalents(3), (std::vector<int>{447, 446, 445, 454, 455}));
    EXPECT_EQ(KVEnemyShipGenerator::pilotJob(2), 35);
    const KVEnemyShipGenerator::StoryShip* story = KVEnemyShipGenerator::storyShip(4040);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->shipTypeId, 14);
    EXPECT_EQ(story->skinAccessoryId, 2001000);
    EXPECT_TRUE(story->trader);
    EXPECT_EQ(KVEnemyShipGenerator::storyShip(2024), nullptr);
}

// A story captain's portrait (the hail, the crew panels of a fight) shows the
// look of its row; the captains with no look of their own wear outfit 0 and
// face 0, which must be shipped like every other layer.
TEST(EnemyShipTables, EveryStoryCaptainsPortraitLayersAreShipped)
{
    const char* resources = std::getenv("SG_RESOURCE_DIR");
    ASSERT_NE(resources, nullptr);
    const int storyIds[] = {1104, 1105, 2023, 3205, 3209, 4040, 4100, 4101, 4102, 4103, 5303, 19997, 19998, 19999};
    for (int id : storyIds) {
        const KVEnemyShipGenerator::StoryShip* story = KVEnemyShipGenerator::storyShip(id);
        ASSERT_NE(story, nullptr) << id;
        const KVECrewPortraitLayers layers =
            KVECrewPortraitLayers::forLooks(story->faceId, story->crewSkinId, story->skinAccessoryId, 1);
        for (const std::string& file :
             {layers.outfit, layers.face, layers.overchest, layers.eyewear, layers.hat, layers.hatUnder}) {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(resources) / file))
                << "story captain " << id << ": " << file;
        }
    }
}

}  // namespace
