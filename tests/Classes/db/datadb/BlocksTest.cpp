// Story blocks and block groups read from the static data.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DataDbFixtures.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEBlockGroupModel.h"

namespace {

using namespace datadbtest;

// The tests below name these rows by id and text, so changing a row means changing its
// expectations. Blocks 2 and 3 share one eventType, and block 5 differs from them only in case.
// The doubled apostrophe in block 7 is SQL escaping, so the stored text is O'Brien. In group 1,
// block4 to block9 hold 0 and block10 to block14 hold NULL. Group 2 has only its id.
const char* kBlockRows =
    "INSERT INTO Block2 (_id, blockName, preState1, preHasGold, eventType, eventId, postGold, postBlock1Id, "
    "postLogEntry) VALUES (1, 'Arrival', 10, 200, 'DialogEvent', 4, -50, 2, 'Arrived.');"
    "INSERT INTO Block2 (_id, blockName, eventType) VALUES (2, 'All NULL', 'EraEvent');"
    "INSERT INTO Block2 (_id, blockName, eventType) VALUES (3, 'War', 'EraEvent');"
    "INSERT INTO Block2 (_id, blockName, eventType) VALUES (4, 'Quiet', 'VignetteEvent');"
    "INSERT INTO Block2 (_id, blockName, eventType) VALUES (5, 'lower case', 'eraevent');"
    "INSERT INTO Block2 (_id, blockName, eventType) VALUES (6, 'Quoted', 'Era\"Event');"
    "INSERT INTO Block2 (_id, blockName, eventType) VALUES (7, 'Apostrophe', 'O''Brien');"
    "INSERT INTO Block2 (_id, blockName, eventType) VALUES (8, 'Named like a column', 'blockName');"
    "INSERT INTO BlockGroup (_id, relaunch, runMultiple, block1, block2, block3, block4, block5, block6, block7, "
    "block8, block9, block10, block11, block12, block13, block14, pngPath, descText) VALUES "
    "(1, 1, 0, 1, 3, 4, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, 'g.png', 'Docks');"
    "INSERT INTO BlockGroup (_id) VALUES (2);";

class StoryBlockTest : public DataFolderTest {
protected:
    // The file is written at kDataVersion and opened unforced, so the open keeps it. At another
    // version, data.db would be replaced by the shipped copy and these rows would be gone.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        makeKeyedDataFile(dataPath(), kBlockRows, kDataVersion);
        m_db.openDatabase(false);
    }
    // The reader closes before the base fixture takes down its folder, the reverse of SetUp. A
    // test may have closed it already, since a second close does nothing.
    void TearDown() override
    {
        m_db.closeDatabase();
        DataFolderTest::TearDown();
    }

    // Gathers ids into a set, so a comparison ignores the order of the rows and any repeats. The
    // cast is unchecked: the array must hold only KVEBlock2Model objects.
    std::set<int> idsOf(sg::SGArray* blocks)
    {
        std::set<int> ids;
        for (sg::SGObject* object : *blocks) {
            ids.insert(static_cast<KVEBlock2Model*>(object)->getId());
        }
        return ids;
    }

    CCGDataDb m_db;
};

// The integers expected here all differ, so a value read from a neighbouring column shows up. The
// negative postGold also checks that the sign survives.
TEST_F(StoryBlockTest, ReadsABlockByIdColumnByColumn)
{
    KVEBlock2Model* block = m_db.readBlock2(1);
    EXPECT_EQ(block->getId(), 1);
    EXPECT_EQ(block->getBlockName(), "Arrival");
    EXPECT_EQ(block->getPreState1(), 10);
    EXPECT_EQ(block->getPreHasGold(), 200);
    EXPECT_EQ(block->getEventType(), "DialogEvent");
    EXPECT_EQ(block->getEventId(), 4);
    EXPECT_EQ(block->getPostGold(), -50);
    EXPECT_EQ(block->getPostBlock1Id(), 2);
    EXPECT_EQ(block->getPostLogEntry(), "Arrived.");
}

// Block 2 was inserted without these columns, so they are NULL: integers read 0 and text reads
// empty.
TEST_F(StoryBlockTest, NullConditionsAndEffectsReadZero)
{
    KVEBlock2Model* block = m_db.readBlock2(2);
    EXPECT_EQ(block->getId(), 2);
    EXPECT_EQ(block->getPreState1(), 0);
    EXPECT_EQ(block->getPreOnFailDelete(), 0);
    EXPECT_EQ(block->getEventId(), 0);
    EXPECT_EQ(block->getPostBlock1Id(), 0);
    EXPECT_EQ(block->getPostSetScore(), 0);
    EXPECT_EQ(block->getPostLogEntry(), "");
}

// A missing row still gives a model to read from. Only the id of -1 tells it from a row of NULLs,
// as block 2 keeps its id of 2.
TEST_F(StoryBlockTest, MissingBlockHasIdMinusOneAndFreshFields)
{
    KVEBlock2Model* block = m_db.readBlock2(999);
    EXPECT_EQ(block->getId(), -1);
    EXPECT_EQ(block->getEventType(), "");
    EXPECT_EQ(block->getBlockName(), "");
    EXPECT_EQ(block->getPreState1(), 0);
    EXPECT_EQ(block->getPostGold(), 0);
}

TEST_F(StoryBlockTest, ReadsBlocksByEventTypeComparingTheValueExactly)
{
    struct Case {
        std::string eventType;
        std::set<int> ids;
    };
    // Expecting just 2 and 3 for EraEvent leaves out block 5, so case counts. Pasted between
    // double quotes, the OR 1=1 text would match all eight rows; as a value it matches none.
    const Case cases[] = {
        {"EraEvent", {2, 3}},
        {"VignetteEvent", {4}},
        {"StartingEvent", {}},
        {"Era\"Event", {6}},
        {"O'Brien", {7}},
        // Once a double-quoted word, now only a value: it matches no column.
        {"blockName", {8}},
        {"\" OR 1=1 OR \"", {}},
        {"'; DROP TABLE Block2; --", {}},
        {std::string(300, 'x'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventType);
        sg::SGArray* blocks = m_db.readBlock2sByEventType(c.eventType);
        // No match must give an empty array, not null, because idsOf dereferences it.
        ASSERT_NE(blocks, nullptr);
        EXPECT_EQ(idsOf(blocks), c.ids);
    }
    // Index 1 is block 3, so this also expects block 2 to come first.
    KVEBlock2Model* war = static_cast<KVEBlock2Model*>(m_db.readBlock2sByEventType("EraEvent")->objectAtIndex(1));
    EXPECT_EQ(war->getBlockName(), "War") << "each row is read as a whole block";
    EXPECT_EQ(m_db.readBlock2(3)->getId(), 3) << "the table is still there";
}

// Members tell three cases apart: a stored 0 reads 0, NULL in an existing row reads -1, and a
// missing group reads 0 with an id of -1.
TEST_F(StoryBlockTest, ReadsBlockGroupsWithNullMembersAsMinusOne)
{
    KVEBlockGroupModel* group = m_db.readBlockGroup(1);
    EXPECT_EQ(group->getId(), 1);
    EXPECT_EQ(group->getRelaunch(), 1);
    EXPECT_EQ(group->getRunMultiple(), 0);
    EXPECT_EQ(group->getBlock1(), 1);
    EXPECT_EQ(group->getBlock3(), 4);
    EXPECT_EQ(group->getBlock4(), 0) << "a member stored as 0 reads 0";
    EXPECT_EQ(group->getBlock10(), -1);
    EXPECT_EQ(group->getBlock14(), -1);
    EXPECT_EQ(group->getPngPath(), "g.png");
    EXPECT_EQ(group->getDescText(), "Docks");

    KVEBlockGroupModel* bare = m_db.readBlockGroup(2);
    EXPECT_EQ(bare->getRelaunch(), -1);
    EXPECT_EQ(bare->getBlock1(), -1);
    EXPECT_EQ(bare->getPngPath(), "");

    KVEBlockGroupModel* none = m_db.readBlockGroup(3);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getBlock1(), 0);
    EXPECT_EQ(none->getDescText(), "");
}

TEST_F(StoryBlockTest, ReadersNeedAnOpenDatabase)
{
    m_db.closeDatabase();
    // Each reader gets its own try, so one that throws does not keep the next from being called.
    for (int reader = 0; reader < 3; ++reader) {
        try {
            if (reader == 0) {
                m_db.readBlock2(1);
            } else if (reader == 1) {
                m_db.readBlock2sByEventType("EraEvent");
            } else {
                m_db.readBlockGroup(1);
            }
            ADD_FAILURE() << "reader " << reader << " ran on a closed database";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.errorCode(), 1000);
        }
    }
}

}  // namespace
