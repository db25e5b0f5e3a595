// Regions read from the static data: by id, as ordered lists, as a dictionary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataDbFixtures.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/KVERegionModel.h"

namespace {

using namespace datadbtest;

// Region 3 holds NULL in every column but _id. productId runs against _id so
// that the lists show their own order.
const char* kRegionRows =
    "INSERT INTO Region VALUES (1, 'Drennvale', 4, 'maps/r1.tmx', 'r1.png', 1, 5, 11, 12, 1, 2, 30, 4, 5, 6, "
    "'m1.png', 100, 80, 30);"
    "INSERT INTO Region VALUES (2, 'Ashfall', 5, 'maps/r2.tmx', 'r2.png', 3, 8, 21, 22, 0, 1, 20, 0, 1, 1, "
    "'m2.png', 200, 160, 20);"
    "INSERT INTO Region (_id) VALUES (3);"
    "INSERT INTO Region (_id, nameStr, productId) VALUES (4, 'Korth', 10);";

using IntGetter = int (KVERegionModel::*)() const;
using TextGetter = std::string (KVERegionModel::*)() const;

// Pairs a getter with the column name used in failure messages. It holds no expected value,
// because that depends on the test: a stored number, 0 for a miss, or 0 or -1 for NULL.
struct IntColumn {
    const char* name;
    IntGetter get;
};

// The order of this list matters: ReadsEveryColumnOfARowById matches its own numbers to it by
// index. The list is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const std::vector<IntColumn>& intColumns()
{
    static const std::vector<IntColumn> columns = {
        {"zoneId", &KVERegionModel::getZoneId},           {"minLevel", &KVERegionModel::getMinLevel},
        {"maxLevel", &KVERegionModel::getMaxLevel},       {"battleMusicId", &KVERegionModel::getBattleMusicId},
        {"musicId", &KVERegionModel::getMusicId},         {"safeRegion", &KVERegionModel::getSafeRegion},
        {"respawn", &KVERegionModel::getRespawn},         {"respawnDice", &KVERegionModel::getRespawnDice},
        {"restorePurge", &KVERegionModel::getRestorePurge}, {"lockRating", &KVERegionModel::getLockRating},
        {"trapRating", &KVERegionModel::getTrapRating},   {"mapX", &KVERegionModel::getMapX},
        {"mapY", &KVERegionModel::getMapY},               {"productId", &KVERegionModel::getProductId},
    };
    return columns;
}

// The text columns need no table of names, as the tests that loop over them expect an empty string
// from each one.
const std::vector<TextGetter> kTexts = {&KVERegionModel::getNameStr, &KVERegionModel::getTmxPath,
                                        &KVERegionModel::getPngPath, &KVERegionModel::getMapPngPath};

std::vector<int> idsOf(sg::SGArray* regions)
{
    std::vector<int> ids;
    for (sg::SGObject* object : *regions) {
        ids.push_back(static_cast<KVERegionModel*>(object)->getId());
    }
    return ids;
}

// Writes the four rows of kRegionRows to a new file and opens it before each test. Tests that need
// other rows close the reader, write the file again and reopen it.
class RegionTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        makeKeyedDataFile(dataPath(), kRegionRows, kDataVersion);
        m_db.openDatabase(false);
    }
    void TearDown() override
    {
        // The reader is closed while the base class still has its setup in place.
        m_db.closeDatabase();
        DataFolderTest::TearDown();
    }

    CCGDataDb m_db;
};

TEST_F(RegionTest, ReadsEveryColumnOfARowById)
{
    KVERegionModel* region = m_db.readRegion(1);
    EXPECT_EQ(region->getId(), 1);
    EXPECT_EQ(region->getNameStr(), "Drennvale");
    EXPECT_EQ(region->getTmxPath(), "maps/r1.tmx");
    EXPECT_EQ(region->getPngPath(), "r1.png");
    EXPECT_EQ(region->getMapPngPath(), "m1.png");
    // These are the integers of region 1 in the order of intColumns(), starting with zoneId 4,
    // minLevel 1 and maxLevel 5. A column added there needs its value at the same place here,
    // since the loop indexes both lists up to the length of the first.
    const std::vector<int> expected = {4, 1, 5, 11, 12, 1, 2, 30, 4, 5, 6, 100, 80, 30};
    for (size_t i = 0; i < intColumns().size(); ++i) {
        EXPECT_EQ((region->*intColumns()[i].get)(), expected[i]) << intColumns()[i].name;
    }
}

TEST_F(RegionTest, ConsecutiveReadsByIdEachGetTheirOwnRow)
{
    // The by-id statement is reused: a miss between two hits must not stick.
    const struct {
        int id;
        int expectedId;
        const char* name;
    } cases[] = {{2, 2, "Ashfall"}, {1, 1, "Drennvale"}, {99, 0, ""}, {4, 4, "Korth"}, {-1, 0, ""}};
    // A miss gives id 0 here, not -1 as in the equipment and mission configuration readers. The
    // hits after ids 99 and -1 show that an empty result does not affect the next lookup.
    for (const auto& c : cases) {
        KVERegionModel* region = m_db.readRegion(c.id);
        EXPECT_EQ(region->getId(), c.expectedId) << c.id;
        EXPECT_EQ(region->getNameStr(), c.name) << c.id;
    }
}

TEST_F(RegionTest, AMissByIdIsTheModelAsCreated)
{
    KVERegionModel* region = m_db.readRegion(99);
    EXPECT_EQ(region->getId(), 0);
    // All integers are 0 on a miss. Region 3, a row of NULLs, has -1 in most of them, so the two
    // cases stay distinct.
    for (const IntColumn& column : intColumns()) {
        EXPECT_EQ((region->*column.get)(), 0) << column.name;
    }
    for (TextGetter text : kTexts) {
        EXPECT_EQ((region->*text)(), "");
    }
}

TEST_F(RegionTest, NullsReadAsEachReaderDefines)
{
    // Level range, respawn and purge default to 0 in the three base readers and
    // to -1 in the dictionary; every other integer is -1 everywhere.
    auto baseNull = [](const std::string& column) {
        // The names are compared as text, since column is a std::string: "respawn" gives 0, while
        // "zoneId" runs through the whole list and gives -1.
        for (const char* zero : {"minLevel", "maxLevel", "respawn", "respawnDice", "restorePurge"}) {
            if (column == zero) {
                return 0;
            }
        }
        return -1;
    };
    // Finds region 3 in a list whatever its place. The null result for a list without it is caught
    // by the ASSERT_NE in the loop below.
    auto findIn = [](sg::SGArray* regions) -> KVERegionModel* {
        for (sg::SGObject* object : *regions) {
            if (static_cast<KVERegionModel*>(object)->getId() == 3) {
                return static_cast<KVERegionModel*>(object);
            }
        }
        return nullptr;
    };
    // One entry for each way of reading the same row. All four are read before the first check, so
    // the models must outlive the later reads. The dictionary flag selects the rule for NULL.
    const struct {
        const char* reader;
        KVERegionModel* region;
        bool dictionary;
    } readers[] = {
        {"readRegion", m_db.readRegion(3), false},
        {"readRegionsUpTo46", findIn(m_db.readRegionsUpTo46()), false},
        {"readRegions", findIn(m_db.readRegions()), false},
        {"readRegionsDict", static_cast<KVERegionModel*>(m_db.readRegionsDict()->objectForKey(3)), true},
    };
    for (const auto& r : readers) {
        ASSERT_NE(r.region, nullptr) << r.reader;
        EXPECT_EQ(r.region->getId(), 3) << r.reader;
        for (const IntColumn& column : intColumns()) {
            // For minLevel the three base readers must give 0 and the dictionary -1; for zoneId
            // all four must give -1.
            EXPECT_EQ((r.region->*column.get)(), r.dictionary ? -1 : baseNull(column.name))
                << r.reader << " " << column.name;
        }
        for (TextGetter text : kTexts) {
            EXPECT_EQ((r.region->*text)(), "") << r.reader;
        }
    }
}

TEST_F(RegionTest, ListsFollowProductIdAndTheDictionaryKeysById)
{
    // productId: 1 -> 30, 2 -> 20, 3 -> NULL (first), 4 -> 10.
    EXPECT_EQ(idsOf(m_db.readRegions()), (std::vector<int>{3, 4, 2, 1}));
    // All four ids are below 46, so both lists are the same here; the limit has a test of its own.
    EXPECT_EQ(idsOf(m_db.readRegionsUpTo46()), (std::vector<int>{3, 4, 2, 1}));

    sg::SGDictionary* regions = m_db.readRegionsDict();
    EXPECT_EQ(regions->count(), 4u);
    for (int id : {1, 2, 3, 4}) {
        auto* region = static_cast<KVERegionModel*>(regions->objectForKey(id));
        ASSERT_NE(region, nullptr) << id;
        EXPECT_EQ(region->getId(), id);
    }
    // A key that is not in the dictionary gives a null pointer, unlike readRegion, which returns a
    // fresh model for a miss.
    EXPECT_EQ(regions->objectForKey(5), nullptr);
}

TEST_F(RegionTest, UpTo46StopsAtId46)
{
    // SetUp has already opened a file at this path. The reader is closed before that file is
    // written anew, and opened again to see the new rows.
    m_db.closeDatabase();
    // Ids 1 to 60, productId falling as the id rises.
    makeKeyedDataFile(dataPath(),
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                      "INSERT INTO Region (_id, nameStr, productId) SELECT i, 'R' || i, 100 - i FROM n;",
                      kDataVersion);
    m_db.openDatabase(false);

    // With productId 100 - i, id 46 has 54 and id 1 has 99, so ascending productId means falling
    // ids. Ids 47 to 60 have the smallest values, 53 down to 40: cutting the sorted list after 46
    // rows would give 60 to 15, so this order proves that the limit is on the id.
    std::vector<int> expected;
    for (int id = 46; id >= 1; --id) {
        expected.push_back(id);
    }
    EXPECT_EQ(idsOf(m_db.readRegionsUpTo46()), expected);
    // The plain list has no such limit and returns all 60 rows.
    EXPECT_EQ(m_db.readRegions()->count(), 60u);
}

TEST_F(RegionTest, AnEmptyTableGivesEmptyResultsNeverNull)
{
    m_db.closeDatabase();
    // An empty script leaves the tables without rows, so the results below come from queries that
    // succeed and find nothing.
    makeKeyedDataFile(dataPath(), "", kDataVersion);
    m_db.openDatabase(false);

    sg::SGDictionary* dictionary = m_db.readRegionsDict();
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->count(), 0u);
    ASSERT_NE(m_db.readRegions(), nullptr);
    EXPECT_EQ(m_db.readRegions()->count(), 0u);
    EXPECT_EQ(m_db.readRegionsUpTo46()->count(), 0u);
    // The reader by id has no empty container to return; it answers with a model whose id is 0.
    EXPECT_EQ(m_db.readRegion(1)->getId(), 0);
}

TEST_F(RegionTest, ReadersRaiseOnAClosedObject)
{
    // A closed reader must raise an error, so that it is not confused with the empty table above,
    // which gives empty results. TearDown then calls closeDatabase a second time.
    m_db.closeDatabase();
    EXPECT_THROW(m_db.readRegion(1), CppSQLite3Exception);
    EXPECT_THROW(m_db.readRegions(), CppSQLite3Exception);
    EXPECT_THROW(m_db.readRegionsUpTo46(), CppSQLite3Exception);
    EXPECT_THROW(m_db.readRegionsDict(), CppSQLite3Exception);
}

}  // namespace
