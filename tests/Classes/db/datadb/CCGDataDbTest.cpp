// The static data reader: its JobConfig caches and look-ups, its statements.
#include <gtest/gtest.h>

#include <string>

#include "DataDbFixtures.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "models/crew/KVEJobConfigModel.h"
#include "support/SGOwnRows.h"

namespace {

using namespace datadbtest;

// Reaches the cached statements, which only the table readers use.
class ProbeDataDb : public CCGDataDb {
public:
    using CCGDataDb::stmtCharacterLevelByXp;
    using CCGDataDb::stmtEffectsByIds;
    using CCGDataDb::stmtShipTypeSummary;
};

// _id, groupId, option1..option7, pngPath, name, name2, desc, desc2
const char* kJobConfigRows =
    "INSERT INTO JobConfig VALUES (1, 3, 1, 0, 1, 0, 0, 1, 0, 'icon_soldier.png', 'Soldier', 'Chief Soldier', "
    "'Fights.', '');"
    "INSERT INTO JobConfig VALUES (2, 3, 1, 0, 2, 0, 0, 2, 0, 'icon_pilot.png', 'Pilot', '', 'Flies.', '');"
    "INSERT INTO JobConfig VALUES (3, 3, 4, 0, 3, 0, 0, 3, 0, NULL, 'Medic', NULL, NULL, NULL);"
    "INSERT INTO JobConfig VALUES (4, 3, 2, 0, 4, 0, 0, 4, 0, '', 'Gunner', 'Chief Gunner', '', '');"
    "INSERT INTO JobConfig VALUES (51, 1, 0, 2, 0, 0, 0, 2, 0, 'r.png', 'Miner', 'Miners', 'Digs.', '');"
    "INSERT INTO JobConfig VALUES (52, 1, 0, 1, 0, 0, 0, 1, 0, 'r.png', 'Spacer', 'Spacers', 'Drifts.', '');"
    "INSERT INTO JobConfig VALUES (103, 2, 0, 0, 8, 0, 0, 2, 1, 'p3.png', 'Merchant', 'Veteran Merchant', "
    "'Trades.', '');"
    "INSERT INTO JobConfig VALUES (101, 2, 0, 0, 1, 0, 0, 1, 2, 'p1.png', 'Mercenary', '', 'Fights for pay.', '');"
    "INSERT INTO JobConfig VALUES (104, 2, 0, 0, NULL, 0, 0, 3, 0, 'p4.png', 'Explorer', '', '', '');"
    "INSERT INTO CharacterLevel (_id, xp, level, levelType) VALUES (1, 0, 1, 1), (2, 100, 2, 1);"
    "INSERT INTO Effect (_id, effectName) VALUES (1, 'Steady');";

// Gives each test a data file freshly written from kJobConfigRows and a reader opened on it. The
// file must exist before openDatabase runs, because opening prepares the statements and fills the
// caches that the look-ups answer from.
class DataReaderTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        makeKeyedDataFile(dataPath(), kJobConfigRows, kDataVersion);
        m_db.openDatabase(false);
    }
    void TearDown() override
    {
        // Runs before the base tear-down so that the connection is gone first. The tests that
        // close the reader themselves arrive here with it already closed or opened again, so
        // closeDatabase has to accept a second call.
        m_db.closeDatabase();
        DataFolderTest::TearDown();
    }

    ProbeDataDb m_db;
};

TEST_F(DataReaderTest, DataVersionIsTheOneDataDbCarries)
{
    // 0x405EB8 is 4218552, so both lines pin one constant, once in each notation.
    EXPECT_EQ(m_db.dataVersion(), 4218552);
    EXPECT_EQ(m_db.dataVersion(), 0x405EB8);
}

TEST_F(DataReaderTest, NameLookupPrefersTheSecondNameOnlyOutsideGroupTwo)
{
    // One look-up: the id asked for, whether the alternative name is wanted, and the text that
    // must come back.
    struct Case {
        int id;
        bool alternative;
        const char* name;
    };
    // Row 1 is in group 3 and has a name2, so the flag changes its answer; rows 2 and 3 have none
    // and fall back to name. Row 103 does hold 'Veteran Merchant', but its group is 2, so both
    // flags give "Merchant". Ids without a row give "ERROR" whatever the flag.
    const Case cases[] = {
        {1, false, "Soldier"},  {1, true, "Chief Soldier"}, {2, true, "Pilot"},      // empty name2
        {3, true, "Medic"},                                                        // NULL name2
        {103, true, "Merchant"}, {103, false, "Merchant"},                         // group 2 never shows name2
        {51, true, "Miners"},   {999, false, "ERROR"},        {999, true, "ERROR"}, {-1, false, "ERROR"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_db.readJobConfigName(c.id, c.alternative), c.name) << c.id << " " << c.alternative;
    }
}

TEST_F(DataReaderTest, DescriptionAndIconFallBackOnlyForMissingRows)
{
    EXPECT_EQ(m_db.readJobConfigDescription(1), "Fights.");
    // Row 3 exists, so its NULL description is not replaced by the "No description" text that the
    // missing id 999 gets.
    EXPECT_EQ(m_db.readJobConfigDescription(3), "");  // NULL reads empty in the cache
    EXPECT_EQ(m_db.readJobConfigDescription(999), "No description");
    EXPECT_EQ(m_db.readJobConfigIcon(2), "icon_pilot.png");
    EXPECT_EQ(m_db.readJobConfigIcon(4), "");
    EXPECT_EQ(m_db.readJobConfigIcon(3), "") << "a NULL icon is cached as the empty text";
    EXPECT_EQ(m_db.readJobConfigIcon(999), "icon_job_question.png");
}

TEST_F(DataReaderTest, Option1TestsLookAtTheThreeIdsInTurn)
{
    // One matching id among the three is enough for a true answer, and ids without a row simply
    // don't match. For 4, 4, 3 the option1 values are 2, 2, 4: the first already lies in 2 to 4,
    // while the 1, 3, 4 test succeeds only on the third id.
    struct Case {
        int a, b, c;
        bool inRange;  // 2, 3, 4
        bool in134;    // 1, 3, 4
    };
    // option1 of 1 and 2 is 1, of 3 is 4, of 4 is 2; 51 has 0; 999 has no row.
    const Case cases[] = {
        {999, 998, 997, false, false}, {1, 2, 3, true, true},   {1, 2, 1, false, true},
        {4, 4, 4, true, false},        {4, 4, 3, true, true},   {51, 999, 2, false, true},
        {999, 999, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b) + "," + std::to_string(c.c));
        EXPECT_EQ(m_db.hasJobConfigOption1InRange(c.a, c.b, c.c), c.inRange);
        EXPECT_EQ(m_db.hasJobConfigOption1In134(c.a, c.b, c.c), c.in134);
    }
}

TEST_F(DataReaderTest, ReadJobConfigAtHandsOutTheCachedRowOrAnEmptyOne)
{
    KVEJobConfigModel* row = m_db.readJobConfigAt(2);
    // Both calls return the same pointer, so a caller that changes the model changes what later
    // look-ups see.
    EXPECT_EQ(row, m_db.readJobConfigAt(2)) << "the cached object itself";
    EXPECT_EQ(row->getName(), "Pilot");
    // An unknown id still yields an object, so callers must test getId() for -1 and not the
    // pointer for null. Its name is empty here, whereas readJobConfig below gives "UNKNOWN".
    KVEJobConfigModel* none = m_db.readJobConfigAt(999);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getGroupId(), 0);
    EXPECT_EQ(none->getName(), "");
}

TEST_F(DataReaderTest, Group2Option3MapsProfessionsToJobTypes)
{
    EXPECT_EQ(m_db.readJobConfigGroup2Option3(103), 8);
    EXPECT_EQ(m_db.readJobConfigGroup2Option3(101), 1);
    // Two kinds of "nothing" differ: row 104 is in group 2 with a NULL option3 and gives -1, while
    // an id with no group 2 row is handed back unchanged, as 51 and 999 show.
    EXPECT_EQ(m_db.readJobConfigGroup2Option3(104), -1) << "a NULL option3 reads -1";
    EXPECT_EQ(m_db.readJobConfigGroup2Option3(51), 51) << "a row of group 1 answers the id";
    EXPECT_EQ(m_db.readJobConfigGroup2Option3(999), 999);
}

TEST_F(DataReaderTest, CachesHoldEveryRowAndGroupTwoInDisplayOrder)
{
    // kJobConfigRows inserts nine rows over three groups; the main cache takes them all, the
    // second one only the three of group 2.
    EXPECT_EQ(m_db.getJobConfigs()->count(), 9u);
    sg::SGArray* group2 = m_db.getGroup2JobConfigs();
    ASSERT_EQ(group2->count(), 3u);
    // The rows were inserted as 103, 101, 104 and come out by option6, which is 1 for 101, 2 for
    // 103 and 3 for 104.
    EXPECT_EQ(static_cast<KVEJobConfigModel*>(group2->objectAtIndex(0))->getId(), 101);
    EXPECT_EQ(static_cast<KVEJobConfigModel*>(group2->objectAtIndex(1))->getId(), 103);
    EXPECT_EQ(static_cast<KVEJobConfigModel*>(group2->objectAtIndex(2))->getId(), 104);
}

TEST_F(DataReaderTest, ReadJobConfigReadsOneRowWithItsOwnDefaults)
{
    // Unlike the cached look-ups, this read replaces a NULL icon with the question mark: row 3
    // gives "" through readJobConfigIcon but "icon_job_question.png" here.
    KVEJobConfigModel* medic = m_db.readJobConfig(3);
    EXPECT_EQ(medic->getId(), 3);
    EXPECT_EQ(medic->getOption1(), 4);
    EXPECT_EQ(medic->getPngPath(), "icon_job_question.png") << "a NULL icon reads the question mark here";
    EXPECT_EQ(medic->getName2(), "");
    EXPECT_EQ(medic->getDesc(), "");

    // A missing row keeps id -1 and gets a placeholder name and icon, so a caller can show it
    // without a check; the numbers stay 0, not the -1 of a NULL column.
    KVEJobConfigModel* none = m_db.readJobConfig(999);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getName(), "UNKNOWN");
    EXPECT_EQ(none->getPngPath(), "icon_job_question.png");
    EXPECT_EQ(none->getGroupId(), 0);
    EXPECT_EQ(none->getOption3(), 0);
    EXPECT_EQ(none->getName2(), "");
    EXPECT_EQ(none->getDesc(), "");
    EXPECT_EQ(none->getDesc2(), "");
}

TEST_F(DataReaderTest, GroupReadsAreOrderedAndNeverNull)
{
    sg::SGArray* group1 = m_db.readJobConfigsByGroup(1);
    ASSERT_EQ(group1->count(), 2u);
    // Spacer is row 52 and Miner row 51, so the order does not follow the id: Spacer has 1 in
    // option2 and option6 where Miner has 2.
    EXPECT_EQ(static_cast<KVEJobConfigModel*>(group1->objectAtIndex(0))->getName(), "Spacer");
    EXPECT_EQ(static_cast<KVEJobConfigModel*>(group1->objectAtIndex(1))->getName(), "Miner");
    sg::SGArray* none = m_db.readJobConfigsByGroup(77);
    // Asserted before count() is called, since a null list would crash the test instead of failing
    // it.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->count(), 0u);

    sg::SGDictionary* all = m_db.readJobConfigs();
    EXPECT_EQ(all->count(), 9u);
    // The dictionary is keyed by _id, so 4 is Gunner's id and not a position.
    EXPECT_EQ(static_cast<KVEJobConfigModel*>(all->objectForKey(4))->getName(), "Gunner");
}

TEST_F(DataReaderTest, CachedStatementsRunWhileOpenAndRaiseAfterClose)
{
    {
        CppSQLite3Statement& statement = m_db.stmtCharacterLevelByXp;
        statement.bind(1, 1);
        // With 150 xp the level 2 row, which needs 100, is the highest one reached, so level 2 is
        // expected.
        statement.bind(2, 150);
        CppSQLite3Query row = statement.execQuery();
        ASSERT_FALSE(row.eof());
        EXPECT_EQ(row.getIntField("level"), 2);
    }
    // The query object ended with the block above, so the statement is reset and the database
    // closed while no row is being read.
    m_db.stmtCharacterLevelByXp.reset();

    m_db.closeDatabase();
    // The caches outlive the connection.
    EXPECT_EQ(m_db.readJobConfigName(1, false), "Soldier");
    EXPECT_EQ(m_db.readJobConfigGroup2Option3(103), 8);
    // Closing finalizes the cached statements but leaves the objects in place, so using one raises
    // error 1000 instead of touching a dead statement.
    for (CppSQLite3Statement* statement :
         {&m_db.stmtCharacterLevelByXp, &m_db.stmtEffectsByIds, &m_db.stmtShipTypeSummary}) {
        try {
            statement->execQuery();
            // Reached only if execQuery returns without throwing. ADD_FAILURE does not stop the
            // test, so the remaining statements are still tried.
            ADD_FAILURE() << "a finalized statement ran";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.errorCode(), 1000);
            EXPECT_STREQ(e.errorMessage(), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
        }
    }
}

TEST_F(DataReaderTest, ReopenPreparesAgainAndRebuildsTheCaches)
{
    sg::SGDictionary* first = m_db.getJobConfigs();
    // Our own reference keeps the old dictionary alive after the reader drops it. Without it the
    // count below would be read from freed memory, and a new cache could even get the same
    // address.
    first->retain();
    const unsigned held = first->retainCount();
    m_db.closeDatabase();
    {
        // data.db changes only with a new program's data; the test writes it directly.
        CppSQLite3DB writer;
        writer.open(dataPath().c_str());
        // The key has to be set before the first SQL, as the encrypted file can't be read without
        // it.
        writer.setKey(KVEBaseDb::dataDatabaseKey());
        sgtest::ownSql(writer,
                       "UPDATE JobConfig SET name = 'Trooper' WHERE _id = 1;"
                       "INSERT INTO JobConfig (_id, groupId, option3, option6, name) VALUES (105, 2, 9, 0, 'Pirate');");
    }
    m_db.openDatabase(false);
    EXPECT_NE(m_db.getJobConfigs(), first);
    // The count held before includes our own reference and the reader's, so losing exactly one
    // means that the reader let go once.
    EXPECT_EQ(first->retainCount(), held - 1) << "the old cache was released";
    first->release();
    EXPECT_EQ(m_db.readJobConfigName(1, false), "Trooper");
    EXPECT_EQ(m_db.readJobConfigGroup2Option3(105), 9);
    // Row 105 was added with option6 0, which puts it ahead of 101 although its id is the highest.
    EXPECT_EQ(static_cast<KVEJobConfigModel*>(m_db.getGroup2JobConfigs()->objectAtIndex(0))->getId(), 105);
    EXPECT_TRUE(m_db.stmtEffectsByIds.isCompiled());
}

TEST(DataReaderUnopened, LookupsAnswerAsForUnknownIds)
{
    // No fixture opens a pool here, so the test pushes its own for the objects the look-ups
    // create. The inner block destroys the reader before that pool is popped.
    sg::SGPoolManager::sharedPoolManager()->push();
    {
        CCGDataDb db;
        EXPECT_EQ(db.getJobConfigs(), nullptr);
        EXPECT_EQ(db.getGroup2JobConfigs(), nullptr);
        EXPECT_EQ(db.readJobConfigName(1, true), "ERROR");
        EXPECT_EQ(db.readJobConfigIcon(1), "icon_job_question.png");
        EXPECT_FALSE(db.hasJobConfigOption1InRange(1, 2, 3));
        EXPECT_EQ(db.readJobConfigAt(1)->getId(), -1);
        // Without a cache the id itself comes back, where the opened reader answers 8 for 103.
        EXPECT_EQ(db.readJobConfigGroup2Option3(103), 103);
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
}

TEST(DataReaderUnopened, RetainingSettersKeepCountsRight)
{
    sg::SGPoolManager::sharedPoolManager()->push();
    sg::SGDictionary* configs = sg::SGDictionary::create();
    configs->retain();
    {
        CCGDataDb db;
        db.setJobConfigs(configs);
        // create() leaves one reference to the pool, retain() adds ours and the setter adds the
        // reader's, which makes three.
        EXPECT_EQ(configs->retainCount(), 3u);  // ours, the pool's, the reader's
        // Setting the same dictionary again must release one reference for the one it takes,
        // otherwise the count would rise to 4 and the cache would leak.
        db.setJobConfigs(configs);
        EXPECT_EQ(configs->retainCount(), 3u);
    }
    EXPECT_EQ(configs->retainCount(), 2u) << "the destructor released the cache";
    // Drops our reference, so that the pool holds the last one and frees the dictionary when it is
    // popped.
    configs->release();
    sg::SGPoolManager::sharedPoolManager()->pop();
}

}  // namespace
