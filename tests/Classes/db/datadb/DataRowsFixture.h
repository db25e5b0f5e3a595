#pragma once

// A static data reader opened on a data.db of the test's own: either the
// committed schema with a few rows written by the test, or the whole shipped
// data built from its committed sources.

#include <string>

#include "DataDbFixtures.h"
#include "db/KVEBaseDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datagen/ShippedDatabaseBuilder.h"
#include "support/SGTestPaths.h"

namespace datadbtest {

class DataRowsTest : public DataFolderTest {
protected:
    void TearDown() override
    {
        m_db.closeDatabase();
        DataFolderTest::TearDown();
    }

    void openWithRows(const std::string& sql)
    {
        makeKeyedDataFile(dataPath(), sql, kDataVersion);
        m_db.openDatabase(false);
    }

    void openShipped()
    {
        ShippedDatabaseBuilder::build(std::string(sgtest::sourceDir()) + "/../Resources/data/data", dataPath(),
                                      KVEBaseDb::dataDatabaseKey());
        m_db.openDatabase(false);
    }

    CCGDataDb m_db;
};

}  // namespace datadbtest
