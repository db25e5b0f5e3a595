/*
 * Checks the option defaults of each group, how written options are stored in the profile database
 * and read back over those defaults, and how a turn and an index map to a hostility level. Storage
 * tests load a group into a RecordingHost, write through it, then compare the host's view with
 * rows counted by SQL. Loading combines group 0 with the requested group, and stored rows take
 * precedence over defaults. The fixture gives each of them an open database in a fresh folder, and
 * a test that closes it must open it again before returning.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Classes/app/RecordingOptionsHost.h"
#include "Classes/db/DbTestFixtures.h"
#include "services/KVActivities.h"
#include "services/KVEOptionsDelegate.h"
#include "services/NativeInterface.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "db/coredb/KV2CoreDb.h"
#include "models/profile/KVEOptionModel.h"
#include "support/SGOwnRows.h"

namespace {

using RecordingHost = apptest::RecordingOptionsHost;

int entryCount(sg::SGDictionary* options)
{
    int count = 0;
    SGDICT_FOREACH(options, element) { ++count; }
    return count;
}

// A profile of the test's own in a fresh writable folder.
class OptionsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pool comes first so that autoreleased objects made during the test have one to go
        // to. The folder is set before the database opens, so that the profile is created there.
        sg::SGPoolManager::sharedPoolManager()->push();
        m_env.set("SG_WRITABLE_DIR", dbtest::freshTestFolder().string() + "/");
        m_core.openDatabase();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the database closes while the pool still holds the test's
        // objects.
        m_core.closeDatabase();
        sg::SGPoolManager::sharedPoolManager()->pop();
    }
    // Counts rows in the table itself, which tells stored options from defaults that exist in
    // memory alone.
    int storedRows() { return m_core.getDb()->execScalar("SELECT COUNT(*) FROM Option;", 0); }

    dbtest::SavedEnvironment m_env;
    KV2CoreDb m_core;
};

// Uses no fixture since it needs no database, and therefore pushes and pops its own pool.
TEST(OptionDefaults, EachGroupHasItsOwnTable)
{
    sg::SGPoolManager::sharedPoolManager()->push();
    struct Case {
        int group;
        int count;
        std::vector<std::pair<int, int>> samples;
    };
    // Samples are pairs of option key and default value. The same key can differ by group: 6043 is
    // 52 in group 1 and 75 in group 2. A group without a table, such as 3, adds nothing.
    const Case cases[] = {
        {0, 16, {{1, 0}, {2, 0}, {4, 5}, {5, 2}, {16, 4}, {17, 1}, {18, -1}, {22, -1}, {23, 30}, {24, 4}, {25, 2}}},
        {1, 27, {{6001, 32}, {6011, 83}, {6040, 49}, {6042, 51}, {6043, 52}, {6044, 50}}},
        {2, 22, {{6021, 49}, {6029, 57}, {6030, 48}, {6031, 13}, {6043, 75}, {6049, 70}}},
        {3, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        sg::SGDictionary* options = sg::SGDictionary::create();
        KVEOptionModel::createDefaultKeyBindings(c.group, options);
        EXPECT_EQ(entryCount(options), c.count);
        std::set<int> keysInUse;
        SGDICT_FOREACH(options, element)
        {
            auto* option = static_cast<KVEOptionModel*>(element->getObject());
            // An id of -1 marks an option that has no row yet; writing it gives it a positive one.
            EXPECT_EQ(option->getId(), -1);
            EXPECT_EQ(option->getOptionGroup(), c.group);
            // Group 0 holds plain settings, whose values may repeat: keys 1 and 2 are both 0. In
            // the other groups the value is a bound key, and insert() reports false in second when
            // two actions share one.
            if (c.group != 0) {
                EXPECT_TRUE(keysInUse.insert(option->getOptionValue()).second) << "one key, one action";
            }
        }
        for (const auto& [key, value] : c.samples) {
            auto* option = static_cast<KVEOptionModel*>(options->objectForKey(key));
            ASSERT_NE(option, nullptr) << key;
            EXPECT_EQ(option->getOptionValue(), value) << key;
        }
    }
    sg::SGDictionary* combat = sg::SGDictionary::create();
    KVEOptionModel::createDefaultKeyBindings(2, combat);
    EXPECT_EQ(combat->objectForKey(6042), nullptr) << "Repeat Firing Orders has no default";
    sg::SGPoolManager::sharedPoolManager()->pop();
}

TEST_F(OptionsStoreTest, DefaultsUntilASettingIsWrittenThenReadBack)
{
    RecordingHost host;
    host.loadOptions(&m_core, 0);
    EXPECT_EQ(entryCount(host.getOptions()), 16);
    EXPECT_EQ(host.getOptionValue(5), 2);
    // An unknown key reads as 0, the same as a stored zero, so getOption() is the way to tell them
    // apart.
    EXPECT_EQ(host.getOptionValue(99), 0);
    EXPECT_EQ(storedRows(), 0) << "loading writes nothing";

    ASSERT_TRUE(host.writeOption(&m_core, 5, 7));
    // The row id is kept to show that the next write reuses this row and doesn't add another.
    const int rowId = host.getOption(5)->getId();
    EXPECT_GT(rowId, 0);
    ASSERT_TRUE(host.writeOption(&m_core, 5, 9));
    EXPECT_EQ(host.getOption(5)->getId(), rowId) << "the second write updates the row";
    EXPECT_EQ(storedRows(), 1);

    // A key without a default gets its own game-option row, inserted once and
    // updated after.
    ASSERT_TRUE(host.writeOption(&m_core, 99, 1));
    const int newRow = host.getOption(99)->getId();
    EXPECT_GT(newRow, rowId);
    EXPECT_EQ(host.getOption(99)->getOptionGroup(), 0);
    ASSERT_TRUE(host.writeOption(&m_core, 99, 3));
    EXPECT_EQ(host.getOption(99)->getId(), newRow);
    EXPECT_EQ(storedRows(), 2);
    // Read by SQL and not through the host, so a value changed in memory alone would fail here.
    EXPECT_EQ(m_core.getDb()->execScalar("SELECT optionValue FROM Option WHERE optionKey = 99 AND optionGroup = 0;", -1),
              3);
    // Leaves one row, for key 5, which the count after the refused write relies on.
    sgtest::ownSql(*m_core.getDb(), "DELETE FROM Option WHERE optionKey = 99;");

    // This host has loaded no options, so the write is refused and the table stays as it was.
    RecordingHost empty;
    EXPECT_FALSE(empty.writeOption(&m_core, 5, 4)) << "nothing to write into";
    EXPECT_EQ(storedRows(), 1);

    // Closed before the second connection opens, so the values below come from the stored profile
    // and not from objects already in memory.
    m_core.closeDatabase();
    KV2CoreDb reopened;
    reopened.openDatabase();
    RecordingHost later;
    later.loadOptions(&reopened, 0);
    EXPECT_EQ(later.getOptionValue(5), 9);
    EXPECT_EQ(later.getOption(5)->getId(), rowId);
    // Key 4 was never written and still gets its default of 5 beside the stored key 5.
    EXPECT_EQ(later.getOptionValue(4), 5);
    reopened.closeDatabase();
    // TearDown closes m_core, so it is opened again here.
    m_core.openDatabase();
}

TEST_F(OptionsStoreTest, KeyBindingGroupsStayApart)
{
    RecordingHost host;
    host.loadOptions(&m_core, 2);
    ASSERT_EQ(host.getOption(6042), nullptr) << "Repeat Firing Orders is unbound";
    KVEOptionModel* repeat = KVEOptionModel::createWithValues(2, 6042, 82);
    // Inserted straight into the database, bypassing the host, whose loaded options don't change
    // until the next loadOptions().
    sgtest::ownRows([&] { repeat->setId(m_core.insertOption(repeat)); });
    host.loadOptions(&m_core, 1);
    // The 16 game options are loaded along with the 27 bindings of group 1, giving 43 entries. The
    // stored group 2 row adds none.
    EXPECT_EQ(entryCount(host.getOptions()), 16 + 27);
    EXPECT_EQ(host.getOption(6042)->getOptionValue(), 51) << "group 1 never sees group 2 rows";
    EXPECT_EQ(host.getOption(6042)->getOptionGroup(), 1);
    host.loadOptions(&m_core, 2);
    EXPECT_EQ(host.getOption(6042)->getOptionValue(), 82);
    // Key 6042 has no default in group 2, so its row adds an entry: 22 defaults become 23. A row
    // for a key with a default would replace it and leave the count alone.
    EXPECT_EQ(entryCount(host.getOptions()), 16 + 23) << "the stored binding joins the 22 defaults";

    sgtest::ownSql(*m_core.getDb(), "DELETE FROM Option WHERE optionGroup = 2;");
    host.loadOptions(&m_core, 2);
    EXPECT_EQ(host.getOption(6042), nullptr) << "the defaults are back";
}

TEST_F(OptionsStoreTest, ProfileMixInHandsOverTheInstallationId)
{
    KVCoreGameActivity first;
    KVCoreGameActivity second;
    first.openCoreDb();
    second.openCoreDb();
    NativeInterface native;
    // Opening the profile is what stores the machine id as its text property; the test writes
    // nothing itself.
    EXPECT_EQ(first.getCoreDb()->getTextProperty(), native.machineId()->getCString());
    EXPECT_NE(first.getCoreDb()->getDb(), second.getCoreDb()->getDb()) << "a connection of each screen's own";
    // machineId() was called just above and the cache is still empty, so asking for the id doesn't
    // fill it.
    EXPECT_TRUE(NativeInterface::cachedMachineId().empty()) << "the next hit reads the id afresh";
}

// Each object is destroyed at the end of its own block without having opened a database, so its
// destructor must cope with nothing to close. Reaching the last line is the whole check.
TEST_F(OptionsStoreTest, MixInsNeverOpenedCloseQuietly)
{
    { KVBaseGameActivity game; }
    { KVCoreGameActivity core; }
    { KVDataActivity data; }
    { KVMapActivity map; }
    SUCCEED();
}

TEST(Hostility, LevelFromTurnAndIndex)
{
    struct Case {
        int turn;
        double index;
        int level;
    };
    // The rows fit thresholds on turn times index: 500 at 2.0 gives 1000 and level 2, just as 1000
    // at 1.0 does, while 1001 moves on to level 3. A product of zero, from either factor, still
    // gives level 1.
    const Case cases[] = {{35, 1.0, 1}, {1000, 1.0, 2}, {1001, 1.0, 3}, {500, 2.0, 2}, {700, 0.0, 1}, {0, 1.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turn << " " << c.index);
        EXPECT_EQ(KVBaseGameActivity::hostilityFor(c.turn, c.index), c.level);
    }
}

}  // namespace
