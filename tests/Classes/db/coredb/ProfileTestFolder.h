#pragma once

// A writable folder of its own for each profile-database test, with an
// autorelease pool drained at the test's end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "db/KVEBaseDb.h"
#include "db/sqlite/CppSQLite3.h"

namespace profiletest {

namespace fs = std::filesystem;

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

// Creates (or replaces) a core.db under the key and runs the SQL in it.
inline void makeKeyedDb(const std::string& path, const std::string& key, const std::string& sql)
{
    fs::remove(path);
    CppSQLite3DB db;
    db.open(path.c_str());
    db.setKey(key);
    db.execDML(sql.c_str());
    db.close();
}

// Opens the file under the profile key on a connection of the test's own.
inline void openProfileFile(CppSQLite3DB& db, const std::string& path)
{
    db.open(path.c_str());
    db.setKey(KVEBaseDb::coreDatabaseKey());
}

// Each result row as "a|b|c" (NULL written as NULL).
inline std::vector<std::string> rowsOf(CppSQLite3DB& db, const std::string& sql)
{
    std::vector<std::string> rows;
    CppSQLite3Query q = db.execQuery(sql.c_str());
    for (; !q.eof(); q.nextRow()) {
        std::string line;
        for (int i = 0; i < q.numFields(); ++i) {
            line += (i == 0 ? "" : "|") + std::string(q.getStringField(i, "NULL"));
        }
        rows.push_back(line);
    }
    return rows;
}

class ProfileFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* previous = std::getenv("SG_WRITABLE_DIR");
        m_previousWritable = previous != nullptr ? previous : "";
        const char* scratch = std::getenv("SG_TEST_SCRATCH");
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        const fs::path folder =
            fs::path(scratch != nullptr && *scratch != '\0' ? scratch : fs::temp_directory_path().string()) / name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        m_folder = folder.string() + "/";
        ::setenv("SG_WRITABLE_DIR", m_folder.c_str(), 1);
        sg::SGPoolManager::sharedPoolManager()->push();
    }

    void TearDown() override
    {
        sg::SGPoolManager::sharedPoolManager()->pop();
        if (m_previousWritable.empty()) {
            ::unsetenv("SG_WRITABLE_DIR");
        } else {
            ::setenv("SG_WRITABLE_DIR", m_previousWritable.c_str(), 1);
        }
    }

    std::string corePath() const { return m_folder + "core.db"; }
    std::string templatePath(int n) const { return m_folder + "template_" + std::to_string(n) + ".json"; }

    std::string m_folder;
    std::string m_previousWritable;
};

}  // namespace profiletest
