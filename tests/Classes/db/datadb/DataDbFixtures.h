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
#include "db/sqlite/CppSQLite3.h"
#include "support/SGFileUtils.h"

namespace datadbtest {

namespace fs = std::filesystem;

constexpr int kDataVersion = 4218552;

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The committed schema of the static data: every table the readers prepare on.
inline std::string dataSchema()
{
    static const std::string schema = readFile(std::string(SG_TEST_SOURCE_DIR) + "/../Resources/data/data/schema.sql");
    return schema;
}

// Creates (or replaces) a keyed file holding the schema and the rows of sql.
inline void makeKeyedDataFile(const std::string& path, const std::string& sql, int userVersion,
                              const std::string& key = KVEBaseDb::dataDatabaseKey())
{
    fs::remove(path);
    CppSQLite3DB db;
    db.open(path.c_str());
    db.setKey(key);
    db.execDML(("BEGIN;" + dataSchema() + sql + ";PRAGMA user_version=" + std::to_string(userVersion) + ";COMMIT;")
                   .c_str());
    db.close();
}

inline int userVersionOf(const std::string& path)
{
    CppSQLite3DB db;
    db.open(path.c_str());
    db.setKey(KVEBaseDb::dataDatabaseKey());
    return db.execScalar("pragma user_version;", 0);
}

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
        remember("SG_WRITABLE_DIR", m_previousWritable, m_hadWritable);
        remember("SG_RESOURCE_DIR", m_previousResources, m_hadResources);
        const char* scratch = std::getenv("SG_TEST_SCRATCH");
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const fs::path root = fs::path(scratch != nullptr && *scratch != '\0' ? scratch : fs::temp_directory_path()) /
                              (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "writable");
        fs::create_directories(root / "resources");
        m_folder = (root / "writable").string() + "/";
        m_resources = (root / "resources").string() + "/";
        ::setenv("SG_WRITABLE_DIR", m_folder.c_str(), 1);
        sg::SGPoolManager::sharedPoolManager()->push();
    }

    void TearDown() override
    {
        sg::SGPoolManager::sharedPoolManager()->pop();
        restore("SG_WRITABLE_DIR", m_previousWritable, m_hadWritable);
        if (m_ownResources) {
            restore("SG_RESOURCE_DIR", m_previousResources, m_hadResources);
            sg::SGFileUtils::purgeFileUtils();
        }
    }

    // From here on the shipped files are looked up in this test's resource folder.
    void useOwnResources()
    {
        ::setenv("SG_RESOURCE_DIR", m_resources.c_str(), 1);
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
    static void remember(const char* name, std::string& value, bool& had)
    {
        const char* current = std::getenv(name);
        had = current != nullptr;
        value = had ? current : "";
    }
    static void restore(const char* name, const std::string& value, bool had)
    {
        if (had) {
            ::setenv(name, value.c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::string m_previousWritable;
    std::string m_previousResources;
    bool m_hadWritable = false;
    bool m_hadResources = false;
    bool m_ownResources = false;
};

}  // namespace datadbtest
