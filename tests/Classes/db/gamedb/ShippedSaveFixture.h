#pragma once

// A save made from the shipped schema script with the shipped static data
// (data.mp3, copied into place as the game does) and a galaxy map attached,
// opened in the running test's own folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "support/SGOwnRows.h"

namespace gamedbtest {

class ShippedSaveTest : public SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        // The shipped data instead of the small test file the folder starts with.
        std::filesystem::remove(m_folder + "data.db");
        CCGDataDb data;
        data.openDatabase(false);
        data.closeDatabase();
        db.openGameDatabase(1, 3);
    }

    void TearDown() override
    {
        db.closeDatabase();
        SaveFolderTest::TearDown();
    }

    void exec(const std::string& sql) { sgtest::ownSql(*db.getDb(), sql.c_str()); }

    int scalar(const std::string& sql) { return db.getDb()->execScalar(sql.c_str(), -99); }

    // Every row of a query as integers (NULL as -99).
    std::vector<std::vector<int>> intRows(const std::string& sql)
    {
        std::vector<std::vector<int>> rows;
        CppSQLite3Query q = db.getDb()->execQuery(sql.c_str());
        for (; !q.eof(); q.nextRow()) {
            std::vector<int> row;
            for (int i = 0; i < q.numFields(); ++i) {
                row.push_back(q.getIntField(i, -99));
            }
            rows.push_back(row);
        }
        return rows;
    }

    CCGGameDb db;
};

}  // namespace gamedbtest
