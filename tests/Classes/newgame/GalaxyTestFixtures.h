#pragma once

// Folders, static data and map files for the galaxy generator's tests: each
// test gets a writable and a resource folder of its own, with the templates
// and static data the build ships (or a small template of the test's own).

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/SGAutoreleasePool.h"
#include "db/KVEBaseDb.h"
#include "db/codec/DatabasePacker.h"
#include "db/datadb/CCGDataDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "support/SGFileUtils.h"

#include "../db/DbTestFixtures.h"

namespace galaxytest {

namespace fs = std::filesystem;

// A grid of candidate quadrants (ids row by row from 1) with gates between
// horizontal and vertical neighbours, all inactive, and the factions 0 to 10.
inline std::string gridTemplateRows(int columns, int rows)
{
    std::string sql = "INSERT INTO MapFaction (_id, factionName, factionType) VALUES (0, 'None', 0)";
    for (int f = 1; f <= 10; ++f) {
        sql += ", (" + std::to_string(f) + ", 'Faction " + std::to_string(f) + "', 1)";
    }
    sql += ";";
    int gate = 1;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const int id = y * columns + x + 1;
            sql += "INSERT INTO MapQuadrant VALUES (" + std::to_string(id) + ", 'Q" + std::to_string(id) +
                   "', 0, -1, 0);";
            const auto addGate = [&](int other) {
                sql += "INSERT INTO MapGate VALUES (" + std::to_string(gate++) + ", 'G', " + std::to_string(id) + ", " +
                       std::to_string(other) + ", 1, 1, -1, 2, 1);";
            };
            if (x + 1 < columns) {
                addGate(id + 1);
            }
            if (y + 1 < rows) {
                addGate(id + columns);
            }
        }
    }
    return sql;
}

class GalaxyFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const dbtest::TestFolders folders = dbtest::freshWritableAndResourceFolders();
        m_folder = folders.writable;
        m_resources = folders.resources;
        m_environment.set("SG_WRITABLE_DIR", m_folder);
        const std::optional<std::string> built = m_environment.remember("SG_RESOURCE_DIR");
        m_environment.set("SG_RESOURCE_DIR", m_resources);
        sg::SGFileUtils::purgeFileUtils();
        sg::SGPoolManager::sharedPoolManager()->push();
        const std::string from = built ? *built + "/" : std::string();
        m_builtResources = from;
        for (const char* shipped : {"data.mp3", "datamap.mp3", "datamap_v2.mp3"}) {
            ASSERT_TRUE(fs::exists(from + shipped)) << "the build ships " << shipped;
            fs::copy_file(from + shipped, m_resources + shipped);
        }
        m_data.openDatabase(true);
    }

    void TearDown() override
    {
        m_data.closeDatabase();
        sg::SGPoolManager::sharedPoolManager()->pop();
        m_environment.restoreAll();
        sg::SGFileUtils::purgeFileUtils();
    }

    // Puts a small grid template in place of the version-1 template.
    void shipGridTemplate(int columns, int rows)
    {
        DatabasePacker::packSqlText(dbtest::mapSchema() + gridTemplateRows(columns, rows),
                                    m_resources + "datamap.mp3", KVEBaseDb::mapDatabaseKey());
    }

    std::string mapPath(int id) const { return m_folder + "map_" + std::to_string(id) + ".db"; }

    std::string m_folder;
    std::string m_resources;
    // The build's resource folder, as the test program found it.
    std::string m_builtResources;
    CCGDataDb m_data;

private:
    dbtest::SavedEnvironment m_environment;
};

// Every row of the galaxy tables, in id order, as one text.
inline std::string dumpGalaxy(CppSQLite3DB& db)
{
    std::string text;
    for (const char* table : {"MapQuadrant", "MapGate", "MapPlanet", "MapZone", "MapRouteDistance",
                              "MapResourceQuadrant", "MapFaction"}) {
        text += std::string("## ") + table + "\n";
        CppSQLite3Query q = db.execQuery((std::string("SELECT * FROM ") + table + " ORDER BY _id;").c_str());
        for (; !q.eof(); q.nextRow()) {
            for (int i = 0; i < q.numFields(); ++i) {
                text += std::string(q.getStringField(i, "NULL")) + "|";
            }
            text += "\n";
        }
    }
    return text;
}

}  // namespace galaxytest
