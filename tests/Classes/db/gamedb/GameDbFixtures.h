#pragma once

// Small encrypted databases and save files for the save-database tests.
// Each test works in a folder of its own: SG_WRITABLE_DIR points there while
// it runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "db/KVEBaseDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "support/SGFileUtils.h"

#include "../DbTestFixtures.h"
#include "support/SGOwnRows.h"

namespace gamedbtest {

namespace fs = std::filesystem;

using dbtest::dataSchema;
using dbtest::makeKeyedDb;
using dbtest::mapSchema;
using dbtest::readFile;
using dbtest::sourceFile;
using dbtest::userVersion;
using dbtest::writeFile;

// The shipped schema script, as the build put it into the resources.
inline std::string shippedSchemaScript()
{
    sg::SGFileUtils* files = sg::SGFileUtils::sharedFileUtils();
    return readFile(files->fullPathForFilename("datag.mp3"));
}

// The script of a save at an older schema version: the shipped script
// without the lines that later versions added (tagged "-- v2" to "-- v4").
inline std::string olderVersionScript(const std::string& script, int version, int* droppedLines = nullptr)
{
    static const std::regex tagged(R"(--\s*v([2-9]|1[0-9])\s*$)");
    std::istringstream in(script);
    std::string line;
    std::string out;
    int dropped = 0;
    while (std::getline(in, line)) {
        std::smatch match;
        if (std::regex_search(line, match, tagged) && std::stoi(match[1].str()) > version) {
            ++dropped;
            continue;
        }
        out += line;
        out += '\n';
    }
    if (droppedLines != nullptr) {
        *droppedLines = dropped;
    }
    return out;
}

// A static data file with the shipped schema; the equipment rows give the
// stores an order to sort by. Rows are SQL run after the schema.
inline void makeDataDb(const std::string& folder, const std::string& rows = "")
{
    makeKeyedDb(folder + "data.db", KVEBaseDb::dataDatabaseKey(),
                "BEGIN;" + dataSchema() +
                    "INSERT INTO Weapon (_id, weaponType) VALUES (10, 3), (11, 1), (12, 2);"
                    "INSERT INTO Armor (_id, armorType) VALUES (20, 2), (21, 1);"
                    "INSERT INTO Gear (_id, gearType, level) VALUES (30, 2, 1), (31, 1, 5), (32, 1, 2);" +
                    rows + "COMMIT;");
}

// A galaxy map file with the shipped schema whose one quadrant names it, so a
// test can tell which is attached.
inline void makeMapDb(const std::string& folder, int mapId, const std::string& rows = "")
{
    makeKeyedDb(folder + "map_" + std::to_string(mapId) + ".db", KVEBaseDb::mapDatabaseKey(),
                "BEGIN;" + mapSchema() + "INSERT INTO MapQuadrant (_id, name) VALUES (1, 'map" +
                    std::to_string(mapId) + "');" + rows + "COMMIT;");
}

// Builds game_<slot>.db at the given schema version the way an older program
// left it, from the given script.
inline void makeSave(const std::string& folder, int slot, const std::string& script, int userVersion, int mapId)
{
    makeKeyedDb(folder + "game_" + std::to_string(slot) + ".db", KVEBaseDb::saveDatabaseKey(),
                "BEGIN;" + script + "UPDATE MapData SET mapId = " + std::to_string(mapId) +
                    ";PRAGMA user_version=" + std::to_string(userVersion) + ";COMMIT;");
}

// Every table and index of one schema with its columns as PRAGMA table_info
// gives them (position, name, type, not-null, default, key), in order.
using SchemaColumns = std::map<std::string, std::vector<std::string>>;

inline SchemaColumns schemaColumns(CppSQLite3DB& db, const std::string& schema = "main")
{
    std::vector<std::string> names;
    {
        CppSQLite3Query q = db.execQuery(
            ("SELECT name FROM " + schema +
             ".sqlite_master WHERE type IN ('table','index') AND name NOT LIKE 'sqlite_%' ORDER BY name;")
                .c_str());
        for (; !q.eof(); q.nextRow()) {
            names.emplace_back(q.getStringField(0));
        }
    }
    SchemaColumns result;
    for (const std::string& name : names) {
        std::vector<std::string>& columns = result[name];
        CppSQLite3Query q = db.execQuery(("PRAGMA " + schema + ".table_info(\"" + name + "\");").c_str());
        for (; !q.eof(); q.nextRow()) {
            std::string line;
            for (int i = 0; i < q.numFields(); ++i) {
                line += std::string(q.getStringField(i, "NULL")) + "|";
            }
            columns.push_back(line);
        }
    }
    return result;
}

// Gives each test a writable folder of its own (with data.db and two maps)
// and an autorelease pool drained at its end.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = dbtest::freshTestFolder(folderSuffix()).string() + "/";
        m_environment.set("SG_WRITABLE_DIR", m_folder);
        makeDataDb(m_folder);
        makeMapDb(m_folder, 3);
        makeMapDb(m_folder, 5);
        sg::SGPoolManager::sharedPoolManager()->push();
    }

    void TearDown() override
    {
        sg::SGPoolManager::sharedPoolManager()->pop();
        m_environment.restoreAll();
    }

    // Folder names of the tests that need an awkward path override this.
    virtual std::string folderSuffix() const { return ""; }

    std::string savePath(int slot) const { return m_folder + "game_" + std::to_string(slot) + ".db"; }

    std::string m_folder;

private:
    // The pieces the game's steps are made of (the database's operations,
    // and the turn's, the story's and the generators' work on them) are
    // tested here without the engine: the test calls them as a step's body
    // does, and what they write is the test's own, as the rows it sets up
    // are. The program as the engine drives it is checked in the screen
    // tests, which hold nothing.
    const sgtest::OwnRows m_operationsUnderTest;
    dbtest::SavedEnvironment m_environment;
};

// A new save of slot 1 made from the shipped script, with the small data
// file and map 3 attached and open, inside a transaction as in play. Tests
// insert the rows they need (map and data rows too, through "map." and
// "data.").
class OpenSaveTest : public SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        db.openGameDatabase(1, 3);
        exec("BEGIN;");
    }

    void TearDown() override
    {
        db.closeDatabase();
        SaveFolderTest::TearDown();
    }

    int exec(const std::string& sql) { return sgtest::ownSql(*db.getDb(), sql.c_str()); }
    int scalar(const std::string& sql) { return db.getDb()->execScalar(sql.c_str(), -99); }

    CCGGameDb db;
};

}  // namespace gamedbtest
