// The galaxy generator on a small grid template and on the shipped templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GalaxyTestFixtures.h"
#include "base/SGArray.h"
#include "models/world/KVERegionModel.h"
#include "newgame/KVGalaxyGenerator.h"
#include "newgame/KVGalaxyMapMaker.h"
#include "rules/KVRules.h"
#include "support/SGOwnRows.h"

namespace {

using galaxytest::dumpGalaxy;
using galaxytest::GalaxyFolderTest;

class GalaxyGeneratorTest : public GalaxyFolderTest {
protected:
    void TearDown() override
    {
        m_map.closeDatabase();
        GalaxyFolderTest::TearDown();
    }

    // Generates into map file 10 (left open) and keeps the generator's record.
    void generate(int version, int quadrants, int density, int seed)
    {
        m_map.openDatabase(10, version);
        sgtest::ownSql(*m_map.getDb(), "begin transaction;");
        KVGalaxyGenerator generator(m_map, regionReaderOf(m_data)(version));
        generator.generate(version, quadrants, density, seed);
        m_map.commitTransaction();
        m_activated = generator.activatedQuadrants();
        m_placed = generator.placedRegions();
    }

    int scalar(const std::string& sql) { return m_map.getDb()->execScalar(sql.c_str(), -1); }

    // The checks every generated galaxy passes.
    void expectPlayableGalaxy(int quadrants)
    {
        EXPECT_EQ(scalar("SELECT count(*) FROM MapQuadrant WHERE active = 1;"), quadrants);
        ASSERT_EQ(static_cast<int>(m_activated.size()), quadrants);
        EXPECT_EQ(scalar("SELECT regionId FROM MapQuadrant WHERE _id = " + std::to_string(m_activated.front())), 44);
        EXPECT_EQ(scalar("SELECT factionId FROM MapQuadrant WHERE _id = " + std::to_string(m_activated.front())), 1);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapQuadrant WHERE name = 'Farfallen Rim' AND active = 1;"), 1);
        EXPECT_EQ(scalar("SELECT regionId FROM MapQuadrant WHERE _id = " + std::to_string(m_activated.back())), 46);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapQuadrant WHERE name = 'Cirm Sector' AND active = 1;"), 1);
        // Every region at most once, factions 1 to 9.
        EXPECT_EQ(scalar("SELECT count(DISTINCT regionId) FROM MapQuadrant WHERE active = 1;"), quadrants);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapQuadrant WHERE active = 1 AND factionId NOT BETWEEN 1 AND 9;"), 0);
        // Both ends of every active gate are active; every quadrant but the first has a gate in.
        EXPECT_EQ(scalar("SELECT count(*) FROM MapGate g JOIN MapQuadrant a ON a._id = g.quadrant1_id JOIN MapQuadrant "
                         "b ON b._id = g.quadrant2_id WHERE g.active = 1 AND (a.active != 1 OR b.active != 1);"),
                  0);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapQuadrant q WHERE q.active = 1 AND NOT EXISTS (SELECT 1 FROM MapGate "
                         "g WHERE g.active = 1 AND (g.quadrant1_id = q._id OR g.quadrant2_id = q._id));"),
                  0);
        // A resource row for each placed region with a trap rating, and no other.
        EXPECT_EQ(scalar("SELECT count(*) FROM MapResourceQuadrant;"),
                  scalar("SELECT count(*) FROM MapQuadrant q JOIN data.Region r ON r._id = q.regionId WHERE "
                         "q.active = 1 AND r.trapRating > 0;"));
        EXPECT_EQ(scalar("SELECT count(*) FROM MapResourceQuadrant m JOIN MapQuadrant q ON q._id = m.quadrantId JOIN "
                         "data.Region r ON r._id = q.regionId WHERE m.resourceId != r.trapRating;"),
                  0);
        // One planet per world slot of every placed region.
        EXPECT_EQ(scalar("SELECT count(*) FROM MapPlanet;"),
                  scalar("SELECT count(*) FROM data.RegionMapWorld w JOIN MapQuadrant q ON q.regionId = w.regionId "
                         "WHERE q.active = 1;"));
        EXPECT_EQ(scalar("SELECT count(*) FROM MapPlanet WHERE type NOT BETWEEN 1 AND 12 OR size NOT BETWEEN 1 AND 5 "
                         "OR atmosphere NOT BETWEEN 1 AND 10 OR danger NOT BETWEEN 0 AND 10 OR factionId NOT BETWEEN "
                         "0 AND 10;"),
                  0);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapPlanet p WHERE NOT EXISTS (SELECT 1 FROM MapZone z WHERE "
                         "z.planetId = p._id);"),
                  0);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapZone WHERE zoneType NOT BETWEEN 1 AND 10 OR econRating NOT BETWEEN 0 "
                         "AND 28 OR starportRating NOT BETWEEN 0 AND 10 OR lawType NOT BETWEEN 0 AND 10 OR "
                         "populationRating NOT BETWEEN 0 AND 10 OR dangerRating NOT BETWEEN 0 AND 10 OR "
                         "techType != 0;"),
                  0);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapZone WHERE zoneType = 9 AND (populationRating != 0 OR "
                         "factionId != 0 OR econRating != 0);"),
                  0);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapZone WHERE zoneType = 8 AND lawType > 3 AND zoneStoryId = 0 "
                         "AND factionId NOT IN (9, 10);"), 0);
        // Routes: both directions of every pair, equal, at least 2.
        EXPECT_EQ(scalar("SELECT count(*) FROM MapRouteDistance;"), quadrants * (quadrants - 1));
        EXPECT_EQ(scalar("SELECT count(*) FROM MapRouteDistance WHERE quadrant1_id = quadrant2_id OR jumpCount < 2 OR "
                         "jumpCost != 0;"),
                  0);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapRouteDistance a LEFT JOIN MapRouteDistance b ON b.quadrant1_id = "
                         "a.quadrant2_id AND b.quadrant2_id = a.quadrant1_id WHERE b._id IS NULL OR b.jumpCount != "
                         "a.jumpCount;"),
                  0);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapRouteDistance r JOIN MapQuadrant q ON q._id = r.quadrant1_id WHERE "
                         "r.faction1_id != q.factionId;"),
                  0);
        // Neighbours across an active gate are two quadrants apart.
        EXPECT_EQ(scalar("SELECT count(*) FROM MapGate g JOIN MapRouteDistance r ON r.quadrant1_id = g.quadrant1_id "
                         "AND r.quadrant2_id = g.quadrant2_id WHERE g.active = 1 AND r.jumpCount != 2;"),
                  0);
        // Story ids are those of the story, each on one zone but "Gallor
        // Hive", which stands on its fixed zone and again on faction 9's best.
        EXPECT_EQ(scalar("SELECT count(*) FROM (SELECT zoneStoryId FROM MapZone WHERE zoneStoryId NOT IN (0, 6104) "
                         "GROUP BY zoneStoryId HAVING count(*) > 1);"),
                  0);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapZone WHERE zoneStoryId != 0 AND zoneStoryId NOT BETWEEN 1 AND 9 AND "
                         "zoneStoryId NOT IN (200, 201, 6000, 6102, 6104, 6202, 6301, 6401, 6501, 6601, 6701, 6702, "
                         "6801, 6901) AND zoneStoryId NOT BETWEEN 13001 AND 13032;"),
                  0);
        // A capital's planet bears its name, unless a story place on it renamed it afterwards.
        EXPECT_EQ(scalar("SELECT count(*) FROM MapZone z JOIN MapPlanet p ON p._id = z.planetId WHERE z.zoneStoryId "
                         "BETWEEN 1 AND 9 AND p.name != z.name AND NOT EXISTS (SELECT 1 FROM MapZone s WHERE "
                         "s.planetId = p._id AND s.zoneStoryId BETWEEN 6100 AND 6999);"),
                  0);
    }

    CCGMapDb m_map;
    std::vector<int> m_activated;
    std::vector<int> m_placed;
};

TEST_F(GalaxyGeneratorTest, ASmallTemplateGetsExactlyItsQuadrantCount)
{
    shipGridTemplate(4, 4);
    for (int density : {2, 5, 14}) {
        SCOPED_TRACE(testing::Message() << "density " << density);
        generate(1, 12, density, 1234 + density);
        expectPlayableGalaxy(12);
        m_map.closeDatabase();
        dbtest::fs::remove(mapPath(10));
    }
}

TEST_F(GalaxyGeneratorTest, TheShippedTemplatesHoldTheLargestGalaxies)
{
    struct Case {
        int version;
        int quadrants;
        int density;
        int seed;
    };
    for (const Case& c : {Case{1, 40, 14, 0}, Case{1, 40, 2, 77}, Case{2, 70, 2, 5}, Case{2, 70, 14, 190827144}}) {
        SCOPED_TRACE(testing::Message() << "v" << c.version << " " << c.quadrants << " density " << c.density);
        generate(c.version, c.quadrants, c.density, c.seed);
        expectPlayableGalaxy(c.quadrants);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapZone WHERE zoneStoryId BETWEEN 13001 AND 13010;"), 10);
        // Faction 9's best zone becomes Gallor Hive on Gallor, beside the
        // fixed zone of region 45 that carries the same story.
        EXPECT_EQ(scalar("SELECT count(*) FROM MapZone z JOIN MapPlanet p ON p._id = z.planetId WHERE z.zoneStoryId = "
                         "6104 AND p.regionId = 45;"),
                  1);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapZone z JOIN MapPlanet p ON p._id = z.planetId WHERE z.zoneStoryId = "
                         "6104 AND p.regionId != 45 AND z.name = 'Gallor Hive' AND p.name = 'Gallor' AND p.type = 8;"),
                  1);
        m_map.closeDatabase();
        dbtest::fs::remove(mapPath(10));
    }
}

// The ruins go on the first wilderness of the first faction that has one,
// even where that wilderness already carries a story: a fixed zone's or the
// derelict pair's.
TEST_F(GalaxyGeneratorTest, TheRuinsTakeTheFirstWildernessWhateverItsStory)
{
    struct Case {
        int seed;
        int storyBefore;  // what the first wilderness carries before the ruins
    };
    for (const Case& c : {Case{9, 13013}, Case{24, 200}}) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        generate(1, 20, 4, c.seed);
        int wild = -1;
        for (int faction : {5, 1, 2, 3, 4, 6, 7, 8, 9}) {
            wild = scalar("SELECT mz._id FROM MapZone mz JOIN MapPlanet p ON p._id = mz.planetId JOIN MapQuadrant q "
                          "ON q.regionId = p.regionId WHERE q.factionId = " +
                          std::to_string(faction) + " AND mz.zoneType = 9 LIMIT 1;");
            if (wild != -1) {
                break;
            }
        }
        ASSERT_NE(wild, -1);
        EXPECT_EQ(scalar("SELECT zoneStoryId FROM MapZone WHERE _id = " + std::to_string(wild) + ";"), 6702);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapZone WHERE zoneStoryId = 6702;"), 1);
        EXPECT_EQ(scalar("SELECT count(*) FROM MapZone WHERE zoneStoryId = " + std::to_string(c.storyBefore) + ";"), 0)
            << "the story it carried is replaced";
        m_map.closeDatabase();
        dbtest::fs::remove(mapPath(10));
    }
}

TEST_F(GalaxyGeneratorTest, TheStoryWorldsOfTheFirstRegion)
{
    generate(1, 20, 4, 42);
    EXPECT_EQ(scalar("SELECT count(*) FROM MapPlanet WHERE regionId = 44;"), 12);
    EXPECT_EQ(scalar("SELECT count(*) FROM MapZone z JOIN MapPlanet p ON p._id = z.planetId WHERE p.regionId = 44;"),
              18);
    EXPECT_EQ(scalar("SELECT factionId FROM MapPlanet WHERE regionId = 44 AND worldId = 1;"), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM MapPlanet p JOIN MapZone z ON z.planetId = p._id WHERE p.regionId = 44 AND "
                     "p.worldId = 1 AND z.zoneStoryId IN (13001, 13002);"),
              2);
    EXPECT_EQ(scalar("SELECT type FROM MapPlanet WHERE regionId = 44 AND worldId = 7;"), 11);
    EXPECT_EQ(scalar("SELECT type FROM MapPlanet WHERE regionId = 44 AND worldId = 10;"), 10);
    // Region 46, world 5: Mouk Ilk-Prime.
    EXPECT_EQ(scalar("SELECT type * 100 + danger FROM MapPlanet WHERE regionId = 46 AND worldId = 5;"), 1110);
    EXPECT_EQ(scalar("SELECT factionId * 100 + danger FROM MapPlanet WHERE regionId = 46 AND worldId = 4;"), 8);
}

TEST_F(GalaxyGeneratorTest, OneSeedGivesOneGalaxyWhateverCameBefore)
{
    for (int version : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        setRandomState(1);
        generate(version, 24, 5, 53091310);
        const std::string first = dumpGalaxy(*m_map.getDb());
        m_map.closeDatabase();
        dbtest::fs::remove(mapPath(10));
        setRandomState(999);
        generate(version, 24, 5, 53091310);
        EXPECT_EQ(dumpGalaxy(*m_map.getDb()), first);
        m_map.closeDatabase();
        dbtest::fs::remove(mapPath(10));
    }
    generate(1, 24, 5, 53091310);
    const std::string v1 = dumpGalaxy(*m_map.getDb());
    m_map.closeDatabase();
    dbtest::fs::remove(mapPath(10));
    generate(2, 24, 5, 53091310);
    EXPECT_NE(dumpGalaxy(*m_map.getDb()), v1);
}

// Version 1 makes a second zone on a world when a d10 falls below its size
// + 2: a chance of (size + 1) in 10. What one seed makes is written down
// here (generated worlds by size, and how many of them have two zones), so
// that a change of the rule shows even though the shipped maps are rebuilt
// from the generator; the figures were checked against those chances.
TEST_F(GalaxyGeneratorTest, VersionOneSecondZonesOnAFixedSeed)
{
    generate(1, 40, 14, 20240611);
    struct SizeRow {
        int size;
        int worlds;
        int twoZones;
    };
    const std::vector<SizeRow> pinned = {{1, 25, 5}, {2, 34, 9}, {3, 34, 11}, {4, 19, 10}, {5, 19, 13}};
    std::vector<SizeRow> made;
    CppSQLite3Query q = m_map.getDb()->execQuery(
        "SELECT size, COUNT(*), SUM(zones = 2) FROM (SELECT p.size AS size, COUNT(z._id) AS zones FROM MapPlanet p "
        "JOIN MapZone z ON z.planetId = p._id WHERE p.regionId NOT IN (44, 45, 46) GROUP BY p._id) GROUP BY size "
        "ORDER BY size;");
    for (; !q.eof(); q.nextRow()) {
        made.push_back({q.getIntField(0), q.getIntField(1), q.getIntField(2)});
    }
    ASSERT_EQ(made.size(), pinned.size());
    for (std::size_t i = 0; i < pinned.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "size " << pinned[i].size);
        EXPECT_EQ(made[i].size, pinned[i].size);
        EXPECT_EQ(made[i].worlds, pinned[i].worlds);
        EXPECT_EQ(made[i].twoZones, pinned[i].twoZones);
        // Within three standard deviations of the rule's chance.
        const double p = (made[i].size + 1) / 10.0;
        const double expected = made[i].worlds * p;
        EXPECT_LE(std::abs(made[i].twoZones - expected), 3.0 * std::sqrt(expected * (1.0 - p)));
    }
}

TEST_F(GalaxyGeneratorTest, VersionTwoZoneRules)
{
    generate(2, 70, 6, 2024);
    // Two generated zones of a planet share a type only where a later rule turns
    // them into it: wilderness on hot worlds, population from a small luxury zone.
    EXPECT_EQ(scalar("SELECT count(*) FROM (SELECT planetId FROM MapZone z JOIN MapPlanet p ON p._id = z.planetId "
                     "WHERE p.regionId NOT IN (44, 45, 46) AND z.zoneType NOT IN (1, 9) GROUP BY planetId, zoneType "
                     "HAVING count(*) > 1);"),
              0);
    // Tiny worlds get one zone.
    EXPECT_EQ(scalar("SELECT count(*) FROM (SELECT planetId FROM MapZone z JOIN MapPlanet p ON p._id = z.planetId "
                     "WHERE p.size = 1 AND p.regionId NOT IN (44, 45, 46) GROUP BY planetId HAVING count(*) > 1);"),
              0);
    // Airless worlds are neither garden, ocean nor jungle.
    EXPECT_EQ(scalar("SELECT count(*) FROM MapPlanet WHERE atmosphere <= 2 AND type BETWEEN 4 AND 9 AND regionId NOT "
                     "IN (44, 45, 46) AND _id NOT IN (SELECT planetId FROM MapZone WHERE zoneStoryId > 6000);"),
              0);
}

TEST_F(GalaxyGeneratorTest, ThinDataIsRefusedBeforeAnyWrite)
{
    shipGridTemplate(3, 3);
    m_map.openDatabase(10, 1);
    KVGalaxyGenerator generator(m_map, regionReaderOf(m_data)(1));
    try {
        generator.generate(1, 12, 4, 1);
        FAIL() << "nine quadrants cannot hold twelve";
    } catch (const KVGalaxyGenerationError& e) {
        EXPECT_NE(std::string(e.what()).find("too few quadrants"), std::string::npos) << e.what();
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM MapQuadrant WHERE active = 1;"), 0);

    // Regions without the story regions.
    sg::SGArray* few = sg::SGArray::create();
    for (sg::SGObject* object : *m_data.readRegionsUpTo46()) {
        if (static_cast<KVERegionModel*>(object)->getId() < 40) {
            few->addObject(object);
        }
    }
    KVGalaxyGenerator thin(m_map, few);
    EXPECT_THROW(thin.generate(1, 9, 4, 1), KVGalaxyGenerationError);
}

// The pool hands every quadrant but the first and the last its region: it
// must hold at least the quadrant count less two. Two ordinary regions and
// region 45 make a pool of three: five quadrants fit exactly, six do not.
TEST_F(GalaxyGeneratorTest, TheRegionPoolBoundsTheQuadrantCount)
{
    shipGridTemplate(3, 3);
    sg::SGArray* regions = sg::SGArray::create();
    int ordinary = 0;
    for (sg::SGObject* object : *m_data.readRegionsUpTo46()) {
        auto* region = static_cast<KVERegionModel*>(object);
        const int id = region->getId();
        if (id == 44 || id == 45 || id == 46) {
            regions->addObject(object);
        } else if (region->getRespawn() != 2 && ordinary < 2) {
            regions->addObject(object);
            ++ordinary;
        }
    }
    ASSERT_EQ(ordinary, 2);
    ASSERT_EQ(regions->count(), 5u);
    {
        m_map.openDatabase(10, 1);
        sgtest::ownSql(*m_map.getDb(), "begin transaction;");
        KVGalaxyGenerator generator(m_map, regions);
        EXPECT_NO_THROW(generator.generate(1, 5, 4, 1)) << "a pool of three fills five quadrants";
        sgtest::ownSql(*m_map.getDb(), "rollback;");
        m_map.closeDatabase();
    }
    m_map.openDatabase(11, 1);
    KVGalaxyGenerator generator(m_map, regions);
    try {
        generator.generate(1, 6, 4, 1);
        FAIL() << "a pool of three cannot fill six quadrants";
    } catch (const KVGalaxyGenerationError& e) {
        EXPECT_NE(std::string(e.what()).find("too few regions for 6 quadrants"), std::string::npos) << e.what();
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM MapQuadrant WHERE active = 1;"), 0) << "refused before any write";
}

// Every rare good (51 to 61) is the resource of some region, so that a
// large galaxy gives each a home quadrant where contacts sell it.
TEST_F(GalaxyGeneratorTest, EveryRareGoodHasARegionOfOrigin)
{
    std::set<int> goods;
    for (sg::SGObject* object : *m_data.readRegions()) {
        const int trap = static_cast<KVERegionModel*>(object)->getTrapRating();
        if (trap > 0) {
            EXPECT_TRUE(trap >= 51 && trap <= 61) << trap;
            goods.insert(trap);
        }
    }
    for (int good = 51; good <= 61; ++good) {
        EXPECT_EQ(goods.count(good), 1u) << good;
    }
}

TEST_F(GalaxyGeneratorTest, AWalkThatCannotReachTheCountStopsWithAMessage)
{
    // Two separate 3 x 3 islands: enough quadrants, but no walk joins them.
    std::string rows = galaxytest::gridTemplateRows(3, 3);
    for (int id = 10; id <= 18; ++id) {
        rows += "INSERT INTO MapQuadrant VALUES (" + std::to_string(id) + ", 'Island', 0, -1, 0);";
    }
    DatabasePacker::packSqlText(dbtest::mapSchema() + rows, m_resources + "datamap.mp3", KVEBaseDb::mapDatabaseKey());
    m_map.openDatabase(10, 1);
    KVGalaxyGenerator generator(m_map, regionReaderOf(m_data)(1));
    try {
        generator.generate(1, 12, 4, 1);
        FAIL() << "the walk cannot reach twelve quadrants";
    } catch (const KVGalaxyGenerationError& e) {
        EXPECT_NE(std::string(e.what()).find("do not reach"), std::string::npos) << e.what();
    }
}

}  // namespace
