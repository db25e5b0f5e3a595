#pragma once

// Map database files for the tests. Each test works in a folder of its own:
// SG_WRITABLE_DIR points at its writable folder (where data.db and the map
// files live) and SG_RESOURCE_DIR at its resource folder, which holds the
// shipped templates of the build and whatever default maps the test packs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "base/SGAutoreleasePool.h"
#include "db/KVEBaseDb.h"
#include "db/codec/DatabasePacker.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "support/SGFileUtils.h"

#include "../DbTestFixtures.h"

namespace mapdbtest {

namespace fs = std::filesystem;

using dbtest::dataSchema;
using dbtest::mapSchema;
using dbtest::readFile;
using dbtest::sourceFile;

// The static rows the map readers join: regions 1 and 3 are safe, world 9 of
// region 1 has no tile, region 2's map has no height, resource 2 no weights.
inline const char* kStaticRows = R"SQL(
INSERT INTO Region (_id, nameStr, safeRegion) VALUES (1, 'One', 1), (2, 'Two', 0), (3, 'Three', 1), (4, 'Four', 0);
INSERT INTO RegionMapWorld (_id, regionId, worldId, tileX, tileY) VALUES
    (1, 1, 1, 10, 11), (2, 1, 2, 20, 21), (3, 2, 1, 30, 31), (4, 3, 3, 40, 41), (5, 4, 1, 50, 51);
INSERT INTO RegionMapData (_id, height, width) VALUES (1, 64, 96), (2, NULL, 80);
INSERT INTO ResourcesByResource (_id, popEcon, farmEcon, mineEcon, refineEcon, industEcon, orbitalEcon, luxEcon,
    SmuggEcon, legal, permit) VALUES (1, 1, 2, 3, 4, 5, 6, 7, 8, 3, 0),
    (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 2);
)SQL";

// A small galaxy. Quadrants 1 and 3 (faction 1) lie in safe regions, 2 is
// faction 2's, 4 is a candidate, 5 has no region, 6 no faction, 7 is an
// inactive quadrant of faction 1 outside every region. Gates 1 (1-2) and 2
// (3-1) are open, 3 and 4 candidates. Routes lead to quadrant 1 from 2 (1
// jump), 3 (5 jumps) and 4 (6 jumps); none leads to quadrant 2.
inline const char* kGalaxyRows = R"SQL(
INSERT INTO MapFaction (_id, factionName, factionType) VALUES (0, 'Nobody', 0), (1, 'Alpha', 1), (2, 'Beta', 2),
    (3, NULL, NULL), (9, 'Ninth', 4), (10, 'Tenth', 4);
INSERT INTO MapQuadrant (_id, name, regionId, active, factionId) VALUES
    (1, 'Home', 1, 1, 1), (2, 'Rival', 2, 1, 2), (3, 'Far', 3, 1, 1), (4, 'Spare', 4, -1, 0),
    (5, NULL, NULL, 1, NULL), (6, 'Wild', 4, 1, NULL), (7, 'Lost', NULL, -1, 1);
INSERT INTO MapGate (_id, name, quadrant1_id, quadrant2_id, length, danger, active, quadrant1_dir, quadrant2_dir) VALUES
    (1, 'Home-Rival', 1, 2, 2, 3, 1, 2, 1), (2, 'Far-Home', 3, 1, 1, 1, 1, 4, 3),
    (3, 'Rival-Spare', 2, 4, 3, 5, -1, 2, 1), (4, NULL, 4, 1, NULL, NULL, -1, NULL, NULL);
INSERT INTO MapPlanet (_id, regionId, worldId, name, type, size, atmosphere, danger, factionId) VALUES
    (1, 1, 1, 'Shylock', 4, 3, 5, 1, 1), (2, 1, 2, 'Tamsin', 6, 2, 3, 2, 1), (3, 2, 1, 'Orvo', 2, 4, 7, 3, 2),
    (4, 3, 3, 'Keld', 8, 5, 6, 4, 1), (5, 1, 9, 'Nowhere', 1, 1, 1, 1, 1), (6, 4, 1, NULL, NULL, NULL, NULL, NULL, 0);
INSERT INTO MapZone (_id, name, planetId, zoneType, econRating, starportRating, populationRating, factionId,
    zoneStoryId) VALUES
    (1, 'Seven Three', 1, 1, 3, 2, 7, 1, 0), (2, 'Five Five', 1, 2, 5, 6, 5, 1, 0),
    (3, 'Storied', 2, 3, 9, 9, 9, 1, 5), (4, 'Wild Tamsin', 2, 9, 9, 9, 9, 1, 0),
    (5, 'Station', 2, 10, 9, 9, 9, 1, 0), (6, 'Abroad', 3, 1, 10, 10, 10, 1, 0),
    (7, 'Wild Shylock', 1, 9, 1, 1, 1, 1, 0), (8, 'Wild Keld', 4, 9, 1, 1, 1, 1, 0),
    (9, NULL, 3, 4, NULL, NULL, NULL, 2, NULL), (10, 'Wild Nowhere', 5, 9, 1, 1, 1, 1, 0);
INSERT INTO MapRouteDistance (quadrant1_id, quadrant2_id, faction1_id, faction2_id, jumpCount, jumpCost) VALUES
    (2, 1, 2, 1, 1, 10), (3, 1, 1, 1, 5, 50), (4, 1, 0, 1, 6, 60), (1, 3, 1, 1, NULL, 0);
INSERT INTO MapResourceQuadrant (_id, quadrantId, resourceId) VALUES (1, 1, 52), (2, 1, 53), (3, 2, NULL);
)SQL";

// A writable and a resource folder of the test's own, the static data in
// place, and an autorelease pool drained at the end of the test.
class MapFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const dbtest::TestFolders folders = dbtest::freshWritableAndResourceFolders();
        m_folder = folders.writable;
        m_resources = folders.resources;

        m_environment.set("SG_WRITABLE_DIR", m_folder);
        const std::optional<std::string> buildResources = m_environment.remember("SG_RESOURCE_DIR");
        m_environment.set("SG_RESOURCE_DIR", m_resources);
        sg::SGFileUtils::purgeFileUtils();
        sg::SGPoolManager::sharedPoolManager()->push();

        // The templates the build ships, so that the tests open the real ones.
        const std::string built = buildResources ? *buildResources + "/" : std::string();
        for (const char* shipped : {"datamap.mp3", "datamap_v2.mp3"}) {
            ASSERT_TRUE(fs::exists(built + shipped)) << "the build ships " << shipped << " in " << built;
            fs::copy_file(built + shipped, m_resources + shipped);
        }
        makeDataDb();
    }

    void TearDown() override
    {
        sg::SGPoolManager::sharedPoolManager()->pop();
        m_environment.restoreAll();
        sg::SGFileUtils::purgeFileUtils();
    }

    // Built once per test program, then copied.
    void makeDataDb()
    {
        static std::string built;
        if (!built.empty()) {
            std::ofstream(dataPath(), std::ios::binary | std::ios::trunc) << built;
            return;
        }
        dbtest::makeKeyedDb(dataPath(), KVEBaseDb::dataDatabaseKey(),
                            "BEGIN;" + dataSchema() + kStaticRows + "COMMIT;");
        built = readFile(dataPath());
    }

    // Packs a map file into the resource folder under the map key. Packing is
    // slow, so each distinct file is packed once per test program.
    void shipMap(const std::string& fileName, const std::string& rows)
    {
        static std::map<std::string, std::string> packed;
        const std::string target = m_resources + fileName;
        auto found = packed.find(rows);
        if (found == packed.end()) {
            DatabasePacker::packSqlText(mapSchema() + rows, target, KVEBaseDb::mapDatabaseKey());
            packed.emplace(rows, readFile(target));
            return;
        }
        std::ofstream(target, std::ios::binary | std::ios::trunc) << found->second;
    }

    // The default map 1 holds the small galaxy; map 2 one faction as a marker.
    void shipDefaultMaps()
    {
        shipMap("map_1.mp3", kGalaxyRows);
        shipMap("map_2.mp3", "INSERT INTO MapFaction (_id, factionName, factionType) VALUES (1, 'Map Two', 1);");
    }

    std::string dataPath() const { return m_folder + "data.db"; }
    std::string mapPath(int mapId) const { return m_folder + "map_" + std::to_string(mapId) + ".db"; }

    // user_version of a map file, read on a connection of its own.
    int versionOf(int mapId) const { return dbtest::userVersion(mapPath(mapId), KVEBaseDb::mapDatabaseKey()); }

    int scalar(CCGMapDb& map, const char* sql) { return map.getDb()->execScalar(sql, -1); }

    std::string m_folder;
    std::string m_resources;

private:
    dbtest::SavedEnvironment m_environment;
};

// A test over the small galaxy, opened as map 1.
class GalaxyTest : public MapFolderTest {
protected:
    void SetUp() override
    {
        MapFolderTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        shipDefaultMaps();
        m_map.openDatabase(1, 1);
    }
    void TearDown() override
    {
        m_map.closeDatabase();
        MapFolderTest::TearDown();
    }

    CCGMapDb m_map;
};

}  // namespace mapdbtest
