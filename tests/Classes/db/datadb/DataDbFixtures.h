#pragma once

// Static data files for the tests of the static data reader. Each test works
// in a folder of its own: SG_WRITABLE_DIR points there while it runs, and a
// test that ships its own data.mp3 points SG_RESOURCE_DIR at a folder beside it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/SGAutoreleasePool.h"
#include "db/KVEBaseDb.h"
#include "db/codec/DatabasePacker.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datagen/ShippedDatabaseBuilder.h"
#include "db/sqlite/CppSQLite3.h"
#include "support/SGFileUtils.h"

#include "../DbTestFixtures.h"
#include "support/SGTestPaths.h"

namespace datadbtest {

namespace fs = std::filesystem;

constexpr int kDataVersion = 4218552;

using dbtest::dataSchema;
using dbtest::readFile;
using dbtest::writeFile;

// Creates (or replaces) a keyed file holding the schema and the rows of sql.
inline void makeKeyedDataFile(const std::string& path, const std::string& sql, int userVersion,
                              const std::string& key = KVEBaseDb::dataDatabaseKey())
{
    dbtest::makeKeyedDb(path, key, "BEGIN;" + dataSchema() + sql + ";PRAGMA user_version=" +
                                       std::to_string(userVersion) + ";COMMIT;");
}

inline int userVersionOf(const std::string& path) { return dbtest::userVersion(path, KVEBaseDb::dataDatabaseKey()); }

// The text of the one Backer row, used to tell data files apart.
inline std::string markerOf(const std::string& path)
{
    CppSQLite3DB db;
    db.open(path.c_str());
    db.setKey(KVEBaseDb::dataDatabaseKey());
    CppSQLite3Query q = db.execQuery("SELECT displayName FROM Backer WHERE _id = 1;");
    return q.eof() ? "" : q.getStringField(0);
}

inline std::string markerRow(const std::string& marker)
{
    return "INSERT INTO Backer (_id, displayName) VALUES (1, '" + marker + "');";
}

// A writable folder of the test's own, an autorelease pool drained at its end,
// and optionally a resource folder of its own holding the shipped data.mp3.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const dbtest::TestFolders folders = dbtest::freshWritableAndResourceFolders();
        m_folder = folders.writable;
        m_resources = folders.resources;
        m_environment.set("SG_WRITABLE_DIR", m_folder);
        sg::SGPoolManager::sharedPoolManager()->push();
    }

    void TearDown() override
    {
        sg::SGPoolManager::sharedPoolManager()->pop();
        m_environment.restoreAll();
        if (m_ownResources) {
            sg::SGFileUtils::purgeFileUtils();
        }
    }

    // From here on the shipped files are looked up in this test's resource folder.
    void useOwnResources()
    {
        m_environment.set("SG_RESOURCE_DIR", m_resources);
        sg::SGFileUtils::purgeFileUtils();
        m_ownResources = true;
    }

    // Packs the schema with the rows of sql into the test's data.mp3, the way
    // the build ships it (encrypted under the data key).
    void shipDataFile(const std::string& sql, int userVersion = 7)
    {
        useOwnResources();
        DatabasePacker::packSqlText(dataSchema() + sql + ";PRAGMA user_version=" + std::to_string(userVersion) + ";",
                                    shippedPath(), KVEBaseDb::dataDatabaseKey());
    }

    std::string dataPath() const { return m_folder + "data.db"; }
    std::string shippedPath() const { return m_resources + "data.mp3"; }

    std::string m_folder;
    std::string m_resources;

private:
    dbtest::SavedEnvironment m_environment;
    bool m_ownResources = false;
};

// The data database as the build ships it, made once per suite from the
// committed sources and copied into each test's resources, then opened.
class ShippedDataTest : public DataFolderTest {
protected:
    static void SetUpTestSuite()
    {
        const fs::path folder =
            dbtest::scratchRoot() / ::testing::UnitTest::GetInstance()->current_test_suite()->name();
        fs::create_directories(folder);
        s_built = (folder / "data.mp3").string();
        ShippedDatabaseBuilder::build(std::string(sgtest::sourceDir()) + "/../Resources/data/data", s_built,
                                      KVEBaseDb::dataDatabaseKey());
    }

    void SetUp() override
    {
        DataFolderTest::SetUp();
        useOwnResources();
        fs::copy_file(s_built, shippedPath(), fs::copy_options::overwrite_existing);
        m_db.openDatabase(false);
    }
    void TearDown() override
    {
        m_db.closeDatabase();
        DataFolderTest::TearDown();
    }

    static inline std::string s_built;
    CCGDataDb m_db;
};

}  // namespace datadbtest
