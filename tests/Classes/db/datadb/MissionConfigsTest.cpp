// Mission configuration rows read by group, by option1, and by both.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataRowsFixture.h"
#include "base/SGArray.h"
#include "models/story/KVEBlock2Model.h"
#include "models/world/KVEContactModel.h"
#include "models/static/KVEMissionConfigModel.h"
#include "support/SGOwnRows.h"

namespace {

using namespace datadbtest;

// Rows 2 and 3 share group and option1; row 3 is NULL but for its keys.
const char* kConfigRows =
    "INSERT INTO MissionConfig VALUES (1, 7, 2, 5, 6, 7, 8, 9, 'm.png', 'Title %s', 'Sub %s', 'CONTACT_NAME', 'x');"
    "INSERT INTO MissionConfig VALUES (2, 7, 4, 11, 0, 0, 0, 0, '', 'Segment', '', '', '');"
    "INSERT INTO MissionConfig (_id, groupId, option1) VALUES (3, 7, 4);"
    "INSERT INTO MissionConfig VALUES (4, 9, 3, -1, 2, 0, 0, 0, '', '', '', '', '');"
    "INSERT INTO MissionConfig VALUES (5, -3, 3, 4, 0, 0, 0, 0, '', 'negative', '', '', '');";

// Keeps the order of the array, so the comparisons below check the order of the rows as well. The
// elements must be KVEMissionConfigModel, since the cast is not checked.
std::vector<int> idsOf(sg::SGArray* rows)
{
    std::vector<int> ids;
    for (sg::SGObject* object : *rows) {
        ids.push_back(static_cast<KVEMissionConfigModel*>(object)->getId());
    }
    return ids;
}

// Opens the reader on the five rows of kConfigRows before each test, so the tests can query m_db
// at once.
class MissionConfigTest : public DataRowsTest {
protected:
    void SetUp() override
    {
        DataRowsTest::SetUp();
        openWithRows(kConfigRows);
    }
};

TEST_F(MissionConfigTest, ReadsEveryColumnOfARow)
{
    // Group 7 has three rows, but just one with option1 2, so the pair names row 1 without doubt.
    KVEMissionConfigModel* row = m_db.readMissionConfigByGroupAndOption(7, 2);
    EXPECT_EQ(row->getId(), 1);
    EXPECT_EQ(row->getGroupId(), 7);
    EXPECT_EQ(row->getOption1(), 2);
    EXPECT_EQ(row->getOption2(), 5);
    EXPECT_EQ(row->getOption3(), 6);
    EXPECT_EQ(row->getOption4(), 7);
    EXPECT_EQ(row->getOption5(), 8);
    EXPECT_EQ(row->getOption6(), 9);
    EXPECT_EQ(row->getPngPath(), "m.png");
    // The %s placeholder comes back as stored; filling it in is left to whoever uses the text.
    EXPECT_EQ(row->getName(), "Title %s");
    EXPECT_EQ(row->getName2(), "Sub %s");
    EXPECT_EQ(row->getDesc(), "CONTACT_NAME");
    EXPECT_EQ(row->getDesc2(), "x");
}

TEST_F(MissionConfigTest, ListsRowsByGroupAndByOption1)
{
    // One list query: byGroup chooses between the two readers, value is the key passed to it, and
    // ids are the rows expected.
    struct Case {
        bool byGroup;
        int value;
        std::vector<int> ids;
    };
    // Option1 3 finds rows 4 and 5, which belong to groups 9 and -3, so that reader looks across
    // groups. Group -3 shows that a negative group is an ordinary key. Option1 -1 finds nothing,
    // although row 4 has -1 in the next column, option2.
    const Case cases[] = {
        {true, 7, {1, 2, 3}}, {true, 9, {4}},    {true, -3, {5}},     {true, 8, {}},
        {false, 3, {4, 5}},   {false, 4, {2, 3}}, {false, -1, {}},
    };
    for (const Case& c : cases) {
        sg::SGArray* rows = c.byGroup ? m_db.readMissionConfigsByGroup(c.value) : m_db.readMissionConfigsByOption1(c.value);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(idsOf(rows), c.ids) << (c.byGroup ? "group " : "option1 ") << c.value;
    }
}

TEST_F(MissionConfigTest, SingleRowTakesTheFirstMatchOrComesBackEmpty)
{
    struct Case {
        int groupId;
        int option1;
        int id;
    };
    // Rows 2 and 3 both match 7/4, and row 2 is taken. For 7/9 the group exists without that
    // option1; for 8/2 the option1 exists, but in group 7. Both parts of the key have to match in
    // one row.
    const Case cases[] = {{7, 4, 2}, {-3, 3, 5}, {7, 9, -1}, {8, 2, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_db.readMissionConfigByGroupAndOption(c.groupId, c.option1)->getId(), c.id)
            << c.groupId << "/" << c.option1;
    }
    // No row: only _id says so; every other field is as created, not -1.
    KVEMissionConfigModel* missing = m_db.readMissionConfigByGroupAndOption(8, 2);
    EXPECT_EQ(missing->getGroupId(), 0);
    EXPECT_EQ(missing->getOption1(), 0);
    EXPECT_EQ(missing->getOption2(), 0);
    EXPECT_EQ(missing->getOption6(), 0);
    EXPECT_EQ(missing->getName(), "");
    EXPECT_EQ(missing->getDesc2(), "");
}

TEST_F(MissionConfigTest, NullColumnsReadAsMinusOneAndEmpty)
{
    sg::SGArray* rows = m_db.readMissionConfigsByGroup(7);
    ASSERT_EQ(rows->count(), 3u);
    // The group lists rows 1, 2 and 3 in that order, so index 2 is the row whose INSERT names
    // nothing but its keys.
    auto* row = static_cast<KVEMissionConfigModel*>(rows->objectAtIndex(2));
    EXPECT_EQ(row->getId(), 3);
    // groupId and option1 are left out because row 3 sets them, to 7 and 4. Unlike the model for a
    // missing row, which holds 0, a NULL integer in a row that exists reads as -1.
    for (const int value : {row->getOption2(), row->getOption3(), row->getOption4(), row->getOption5(),
                            row->getOption6()}) {
        EXPECT_EQ(value, -1);
    }
    for (const std::string& text : {row->getPngPath(), row->getName(), row->getName2(), row->getDesc(),
                                    row->getDesc2()}) {
        EXPECT_EQ(text, "");
    }
}

TEST_F(MissionConfigTest, AMissingTableIsReportedToTheCaller)
{
    // The table is dropped through the reader's own connection. A failed query must raise an
    // exception, so that it cannot be mistaken for a group without rows.
    sgtest::ownSql(*m_db.getDb(), "DROP TABLE MissionConfig;");
    EXPECT_THROW(m_db.readMissionConfigsByGroup(7), CppSQLite3Exception);
    EXPECT_THROW(m_db.readMissionConfigByGroupAndOption(7, 2), CppSQLite3Exception);
}

// The shipped groups as their callers read them.
class ShippedMissionConfigTest : public DataRowsTest {
protected:
    void SetUp() override
    {
        DataRowsTest::SetUp();
        openShipped();
    }
};

TEST_F(ShippedMissionConfigTest, StoryMissionGroupHasItsHeaderAndStoryContact)
{
    KVEMissionConfigModel* header = m_db.readMissionConfigByGroupAndOption(3161, 1);
    // Stops the test if the row is missing: the model would then hold 0 and an empty name, and the
    // checks below would fail without naming the cause.
    ASSERT_NE(header->getId(), -1);
    EXPECT_GT(header->getOption2(), 0) << "the story contact who issues it";
    EXPECT_FALSE(header->getName().empty());
    // The header alone does not make a mission; the group needs at least one further row.
    EXPECT_GT(m_db.readMissionConfigsByGroup(3161)->count(), 1u);
}

TEST_F(ShippedMissionConfigTest, RandomMissionChoiceRowsNameTypesWithHeadersWhereConfigured)
{
    sg::SGArray* choices = m_db.readMissionConfigsByOption1(3);
    // At least one choice row is required, otherwise the loop would check nothing.
    ASSERT_GT(choices->count(), 0u);
    std::set<int> types;
    for (sg::SGObject* object : *choices) {
        auto* choice = static_cast<KVEMissionConfigModel*>(object);
        // insert() reports false in second when the value is already in the set, so a group with
        // two choice rows fails here.
        EXPECT_TRUE(types.insert(choice->getGroupId()).second) << "one choice row per type";
    }
    // At least one type is built wholly from its configuration rows.
    bool anyConfigured = false;
    for (const int type : types) {
        // The row with option1 2 marks a configured type. Once one is found, || no longer
        // evaluates its right side and the remaining types are not queried.
        anyConfigured = anyConfigured || m_db.readMissionConfigByGroupAndOption(type, 2)->getId() != -1;
    }
    EXPECT_TRUE(anyConfigured);
}

// A scripted contact is made from four rows of the group its story block
// names: identity, standing, traits and relations.
TEST_F(ShippedMissionConfigTest, ScriptedContactGroupsHoldTheirFourRows)
{
    sg::SGArray* blocks = m_db.readBlock2sByEventType("ContactEvent");
    ASSERT_GT(blocks->count(), 0u);
    std::set<int> storyContactIds;
    for (sg::SGObject* object : *blocks) {
        // The event id of the story block serves as the group id of the configuration rows.
        const int group = static_cast<KVEBlock2Model*>(object)->getEventId();
        for (const int option1 : {20, 21, 22, 23}) {
            // A missing row is a model with id -1, not a null pointer, which is why the id is
            // compared.
            EXPECT_NE(m_db.readMissionConfigByGroupAndOption(group, option1)->getId(), -1)
                << "group " << group << " option1 " << option1;
        }
        // The row with option1 20 links to other data: option2 is the contact's id in the story,
        // option3 the id of the contact row that gives its kind.
        KVEMissionConfigModel* identity = m_db.readMissionConfigByGroupAndOption(group, 20);
        EXPECT_FALSE(identity->getName().empty()) << group;
        EXPECT_NE(m_db.readContact(identity->getOption3())->getId(), -1) << "contact kind of group " << group;
        EXPECT_TRUE(storyContactIds.insert(identity->getOption2()).second) << "story contact ids are unique";
    }
    // Joins the two sets of data: option2 in the header of group 3161 must be among the ids
    // collected from the identity rows above.
    EXPECT_EQ(storyContactIds.count(m_db.readMissionConfigByGroupAndOption(3161, 1)->getOption2()), 1u)
        << "the story mission is issued by a scripted contact";
}

}  // namespace
