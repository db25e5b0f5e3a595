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
#include "support/SGOwnRows.h"

#include "../DbTestFixtures.h"

namespace profiletest {

namespace fs = std::filesystem;

using dbtest::makeKeyedDb;
using dbtest::readFile;
using dbtest::writeFile;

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
        m_folder = dbtest::freshTestFolder().string() + "/";
        m_environment.set("SG_WRITABLE_DIR", m_folder);
        sg::SGPoolManager::sharedPoolManager()->push();
    }

    void TearDown() override
    {
        sg::SGPoolManager::sharedPoolManager()->pop();
        m_environment.restoreAll();
    }

    std::string corePath() const { return m_folder + "core.db"; }
    std::string templatePath(int n) const { return m_folder + "template_" + std::to_string(n) + ".json"; }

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

}  // namespace profiletest
