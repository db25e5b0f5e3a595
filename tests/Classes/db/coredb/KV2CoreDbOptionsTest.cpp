// Settings and key bindings stored over their built-in defaults, and the
// unlocks earned in play.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ProfileTestFolder.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/coredb/KV2CoreDb.h"
#include "models/profile/KVEOptionModel.h"
#include "models/profile/KVEUnlock2Model.h"
#include "support/SGOwnRows.h"

using profiletest::ProfileFolderTest;
using profiletest::rowsOf;

namespace {

// The field order follows createWithValues (group, key, value), while the Option table lists _id,
// optionKey, optionValue, optionGroup. Group 0, key 3, value 5 under _id 1 therefore shows as
// "1|3|5|0" in raw row checks.
struct OptionRow {
    int group;
    int key;
    int value;
};

// The profile database is open only between the base fixture's SetUp and TearDown, so each test
// starts with its own open and row ids can be written as constants counted from 1.
class OptionsAndUnlocksTest : public ProfileFolderTest {
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        m_db.openDatabase();
    }
    void TearDown() override
    {
        // The database closes before the base teardown runs, so nothing still holds the file at
        // that point.
        m_db.closeDatabase();
        ProfileFolderTest::TearDown();
    }

    int storeOption(const OptionRow& row)
    {
        return m_db.insertOption(KVEOptionModel::createWithValues(row.group, row.key, row.value));
    }

    // The owner's side: defaults first (_id -1), then the stored rows over them.
    sg::SGDictionary* readWithDefaults(int group, const std::vector<OptionRow>& defaults)
    {
        sg::SGDictionary* options = sg::SGDictionary::create();
        for (const OptionRow& row : defaults) {
            // The slot is the option key alone, without the group. A stored row of group 2 with
            // key 1 therefore replaces the default of group 0 with key 1.
            options->setObject(KVEOptionModel::createWithValues(row.group, row.key, row.value), row.key);
        }
        m_db.readOptions(group, options);
        return options;
    }

    // key -> (_id, value, group) of what the dictionary holds.
    static std::map<int, std::vector<int>> contentsOf(sg::SGDictionary* options)
    {
        std::map<int, std::vector<int>> contents;
        sg::SGArray* keys = options->allKeys();
        // A null key list counts as an empty dictionary, so a caller can compare the result with
        // an empty map.
        if (keys == nullptr) {
            return contents;
        }
        for (sg::SGObject* key : *keys) {
            const int k = static_cast<sg::SGInteger*>(key)->getValue();
            auto* option = static_cast<KVEOptionModel*>(options->objectForKey(k));
            // The model must carry the same key as its slot; a row filed under the wrong key would
            // otherwise pass unnoticed.
            EXPECT_EQ(option->getOptionKey(), k);
            contents[k] = {option->getId(), option->getOptionValue(), option->getOptionGroup()};
        }
        return contents;
    }

    KV2CoreDb m_db;
};

// Groups 0 and 2 are mixed on purpose: reading one group leaves the defaults of the other in
// place, because a read only lays rows over what the dictionary already holds.
const std::vector<OptionRow> kDefaults = {{0, 1, 100}, {0, 2, 1}, {2, 50, 87}, {2, 51, 88}};

TEST_F(OptionsAndUnlocksTest, WithoutRowsTheDefaultsStandAsGiven)
{
    sg::SGDictionary* options = readWithDefaults(2, kDefaults);
    EXPECT_EQ(contentsOf(options), (std::map<int, std::vector<int>>{
                                       {1, {-1, 100, 0}}, {2, {-1, 1, 0}}, {50, {-1, 87, 2}}, {51, {-1, 88, 2}}}));
}

// For each key the row with the highest _id among group 0 and the asked
// group wins over the default; rows of other groups stay out.
TEST_F(OptionsAndUnlocksTest, StoredRowsOverlayTheDefaultsHighestRowPerKey)
{
    const std::vector<OptionRow> rows = {
        {0, 1, 70},   // id 1: settings
        {2, 1, 20},   // id 2: combat row with a settings key, written later
        {1, 50, 65},  // id 3: region-map keys, another group
        {2, 50, 90},  // id 4
        {0, 50, 11},  // id 5: a later group-0 row with the same key
        {2, 60, 77},  // id 6: a key without a default
    };
    for (const OptionRow& row : rows) {
        storeOption(row);
    }
    struct Case {
        int group;
        std::map<int, std::vector<int>> expected;
    };
    // For group 2, key 1 has candidates id 1 (70, group 0) and id 2 (20, group 2), so id 2 wins;
    // key 50 has id 4 (90) and id 5 (11), so the group-0 row wins. Group 1 adds id 3 for key 50,
    // which loses to id 5. Group 7 has no rows and reads like group 0.
    const Case cases[] = {
        {2, {{1, {2, 20, 2}}, {2, {-1, 1, 0}}, {50, {5, 11, 0}}, {51, {-1, 88, 2}}, {60, {6, 77, 2}}}},
        {0, {{1, {1, 70, 0}}, {2, {-1, 1, 0}}, {50, {5, 11, 0}}, {51, {-1, 88, 2}}}},
        {1, {{1, {1, 70, 0}}, {2, {-1, 1, 0}}, {50, {5, 11, 0}}, {51, {-1, 88, 2}}}},
        {7, {{1, {1, 70, 0}}, {2, {-1, 1, 0}}, {50, {5, 11, 0}}, {51, {-1, 88, 2}}}},
    };
    for (const Case& c : cases) {
        // Each case fills a new dictionary, so rows laid over the defaults for one group cannot
        // leak into the next.
        EXPECT_EQ(contentsOf(readWithDefaults(c.group, kDefaults)), c.expected) << "group " << c.group;
    }
}

// The owner's write: insert while _id is -1, update from then on.
TEST_F(OptionsAndUnlocksTest, WritingThroughTheDictionaryInsertsOnceThenUpdates)
{
    sg::SGDictionary* options = readWithDefaults(0, {{0, 3, 1}});
    auto* option = static_cast<KVEOptionModel*>(options->objectForKey(3));
    option->setOptionValue(0);
    // The returned row id has to go back into the model: while it stays -1, updateOption finds no
    // row to change.
    option->setId(m_db.insertOption(option));
    EXPECT_EQ(option->getId(), 1);
    option->setOptionValue(5);
    EXPECT_EQ(m_db.updateOption(option), 1);

    const int id = option->getId();
    // The default is again 1, so a value of 5 can only have come from the stored row.
    options = readWithDefaults(0, {{0, 3, 1}});
    auto* stored = static_cast<KVEOptionModel*>(options->objectForKey(3));
    EXPECT_EQ(stored->getId(), id);
    EXPECT_EQ(stored->getOptionValue(), 5);
    EXPECT_EQ(rowsOf(*m_db.getDb(), "SELECT * FROM Option;"), (std::vector<std::string>{"1|3|5|0"}));

    // This model still has _id -1, so the update reports 0 changed rows and does not fall back to
    // an insert.
    KVEOptionModel* unstored = KVEOptionModel::createWithValues(0, 9, 9);
    EXPECT_EQ(m_db.updateOption(unstored), 0);
}

TEST_F(OptionsAndUnlocksTest, CountOptionsWithValueLooksAtRegionMapKeysOnly)
{
    // Four rows hold 65, but just two of them are in group 1, so the expected count is 2. The row
    // in group 2 repeats key 10 to show that the group decides and not the key.
    for (const OptionRow& row : std::vector<OptionRow>{{1, 10, 65}, {1, 11, 65}, {2, 10, 65}, {0, 4, 65}, {1, 12, 66}}) {
        storeOption(row);
    }
    struct Case {
        int value;
        int count;
    };
    for (const Case& c : {Case{65, 2}, Case{66, 1}, Case{67, 0}}) {
        EXPECT_EQ(m_db.countOptionsWithValue(c.value), c.count) << c.value;
    }
}

TEST_F(OptionsAndUnlocksTest, UnlocksAreRecordedReadAndTested)
{
    // The result is a number of rows, not a flag; lock 7 gives 2 further down.
    EXPECT_EQ(m_db.isUnlocked(7), 0);
    EXPECT_EQ(m_db.readUnlocksByType()->count(), 0u);
    EXPECT_EQ(m_db.readUnlockDictionary()->count(), 0u);

    struct Unlock {
        int lockId, gameId, type;
        std::string date;
    };
    // Lock 7 is earned in two games, lock 9 has type 2, and one date holds an apostrophe that must
    // survive being stored.
    const std::vector<Unlock> unlocks = {
        {7, 3, 1, ""}, {8, 3, 1, "it's 2026"}, {7, 4, 1, ""}, {9, 1, 2, ""},
    };
    int expectedId = 1;
    for (const Unlock& u : unlocks) {
        KVEUnlock2Model* unlock = KVEUnlock2Model::create();
        unlock->setLockId(u.lockId);
        unlock->setGameId(u.gameId);
        unlock->setUnlockTypeId(u.type);
        unlock->setDate(u.date);
        EXPECT_EQ(m_db.insertUnlock(unlock), expectedId++);
    }

    struct Case {
        int lockId;
        int count;
    };
    // Type plays no part here: lock 9, of type 2, still counts once, although the two readers
    // below leave it out.
    for (const Case& c : {Case{7, 2}, Case{8, 1}, Case{9, 1}, Case{10, 0}}) {
        EXPECT_EQ(m_db.isUnlocked(c.lockId), c.count) << c.lockId;
    }

    // Both rows of lock 7 in the list; only type 1 is read back.
    sg::SGArray* list = m_db.readUnlocksByType();
    std::vector<std::string> listed;
    for (sg::SGObject* object : *list) {
        auto* unlock = static_cast<KVEUnlock2Model*>(object);
        listed.push_back(std::to_string(unlock->getId()) + "|" + std::to_string(unlock->getLockId()) + "|" +
                         std::to_string(unlock->getGameId()) + "|" + unlock->getDate() + "|" +
                         std::to_string(unlock->getUnlockTypeId()));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"1|7|3||1", "2|8|3|it's 2026|1", "3|7|4||1"}));

    // Keyed by lockId: the row read last holds the key.
    sg::SGDictionary* byLock = m_db.readUnlockDictionary();
    // Three rows of type 1 give two keys, since rows 1 and 3 share lock 7 and row 3 replaces row
    // 1.
    EXPECT_EQ(byLock->count(), 2u);
    EXPECT_EQ(static_cast<KVEUnlock2Model*>(byLock->objectForKey(7))->getId(), 3);
    EXPECT_EQ(static_cast<KVEUnlock2Model*>(byLock->objectForKey(8))->getDate(), "it's 2026");
    EXPECT_EQ(byLock->objectForKey(9), nullptr);
}

TEST_F(OptionsAndUnlocksTest, NullColumnsReadAsMinusOneAndEmpty)
{
    // Columns left out of an INSERT are NULL, so the option has neither value nor group and the
    // unlock has neither game nor date.
    sgtest::ownSql(*m_db.getDb(),
                   "INSERT INTO Option (optionKey) VALUES (4);"
                   "INSERT INTO Unlock2 (lockId, unlockTypeId) VALUES (5, 1);");
    sg::SGDictionary* options = readWithDefaults(0, {});
    EXPECT_EQ(options->count(), 0u) << "a row of no group belongs to none";
    // Only the group is filled in, which lets the row be read while its value stays NULL and shows
    // as -1.
    sgtest::ownSql(*m_db.getDb(), "UPDATE Option SET optionGroup = 0;");
    options = readWithDefaults(0, {});
    auto* option = static_cast<KVEOptionModel*>(options->objectForKey(4));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->getOptionValue(), -1);

    auto* unlock = static_cast<KVEUnlock2Model*>(m_db.readUnlockDictionary()->objectForKey(5));
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->getGameId(), -1);
    EXPECT_EQ(unlock->getDate(), "");
}

}  // namespace
