/*
 * Runs the story reads and the contact insert against a real save with the static data attached.
 * Tests write static texts through the data. schema and reached states into the save's own tables,
 * then call the gamedb function on that same connection. GameState decides which dialogue lines
 * come back, and QuestState decides which quest entries do. The contact test goes the other way:
 * it fills a model, inserts it and reads the raw row back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/ContactsNew.h"
#include "db/gamedb/Dialogue.h"
#include "models/story/KVEDialog2Model.h"
#include "models/story/KVEQuestLog2Model.h"
#include "models/world/KVEGameContactModel.h"

using namespace gamedbtest;

namespace {

class StoryTextTest : public OpenSaveTest {
protected:
    // Keeps the order in which readDialogs returned the lines, so the comparisons below check
    // order as well as content. It uses the list without a null check, so a group with no lines
    // has to give an empty list.
    std::vector<int> lineIds(int groupId)
    {
        std::vector<int> out;
        sg::SGArray* lines = gamedb::readDialogs(db, groupId);
        for (unsigned i = 0; i < lines->count(); ++i) {
            out.push_back(static_cast<KVEDialog2Model*>(lines->objectAtIndex(i))->getId());
        }
        return out;
    }
};

// Group 1: line 1 always, 2 needs state 12, 3 is barred by state 12, 4 needs
// 12 and is barred by 13, 5 names a NULL required state, 6 a NULL barring state.
TEST_F(StoryTextTest, DialogueFilteredByTheStoryStatesReached)
{
    exec("INSERT INTO data.Dialog2 (_id, groupId, stateRequired, stateExcluded, diagText) VALUES "
         "(1, 1, 0, 0, 'Always'), (2, 1, 12, 0, 'After'), (3, 1, 0, 12, 'Before'), (4, 1, 12, 13, 'Between'), "
         "(5, 1, NULL, 0, 'Never'), (6, 1, 0, NULL, 'Only at the start'), (7, 2, 0, 0, 'Other group');");
    struct Case {
        const char* states;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"", {1, 3, 6}},
        {"(12, 0)", {1, 2, 4}},
        {"(12, 5), (13, 1)", {1, 2}},
        {"(13, 0)", {1, 3}},
        // A state row without a type bars no line of its own.
        {"(NULL, 0)", {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("states ") + c.states);
        // Each case starts without states, since rows left by the case before would still open and
        // bar lines.
        exec("DELETE FROM GameState;");
        // The first case stands for an empty table; VALUES with nothing after it would be a syntax
        // error.
        if (*c.states != '\0') {
            exec(std::string("INSERT INTO GameState (stateType, stateStatus) VALUES ") + c.states + ";");
        }
        EXPECT_EQ(lineIds(1), c.lines);
    }
    EXPECT_TRUE(lineIds(3).empty());
    exec("DELETE FROM GameState;");
    // The status is left to the column's default here, yet the result equals that of the third
    // case, which set 5 and 1.
    exec("INSERT INTO GameState (stateType) VALUES (12), (13);");
    EXPECT_EQ(lineIds(2), (std::vector<int>{7}));
    EXPECT_EQ(lineIds(1), (std::vector<int>{1, 2})) << "stateStatus plays no part";
}

TEST_F(StoryTextTest, DialogueLineColumns)
{
    // Both rows set the two state columns to 0, because a NULL there would filter the line out
    // before its other columns could be checked.
    exec("INSERT INTO data.Dialog2 (_id, groupId, useContactFace, useCharacterFace, useCrewFace, useDefaultFace, "
         "stateRequired, stateExcluded, font, charRequiredFlag, pngPath, pngTitle, diagText) VALUES "
         "(1, 4, 3, 0, 2, 1, 0, 0, 1, -7, 'face', 'Captain', 'Hold fast, it''s close.'), "
         "(2, 4, NULL, NULL, NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL);");
    sg::SGArray* lines = gamedb::readDialogs(db, 4);
    ASSERT_EQ(lines->count(), 2u);
    auto* full = static_cast<KVEDialog2Model*>(lines->objectAtIndex(0));
    EXPECT_EQ(full->getUseContactFace(), 3);
    EXPECT_EQ(full->getUseCrewFace(), 2);
    EXPECT_EQ(full->getUseDefaultFace(), 1);
    EXPECT_EQ(full->getFont(), 1);
    EXPECT_EQ(full->getCharRequiredFlag(), -7);
    EXPECT_EQ(full->getPngTitle(), "Captain");
    EXPECT_EQ(full->getDiagText(), "Hold fast, it's close.");
    auto* bare = static_cast<KVEDialog2Model*>(lines->objectAtIndex(1));
    // The other NULL numbers read -1, but this column holds negative values such as the -7 above,
    // so its NULL has to read 0.
    EXPECT_EQ(bare->getCharRequiredFlag(), 0) << "no crew condition";
    EXPECT_EQ(bare->getUseContactFace(), -1);
    EXPECT_EQ(bare->getFont(), -1);
    EXPECT_EQ(bare->getDiagText(), "");
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readDialogs"), 1);
}

TEST_F(StoryTextTest, QuestEntriesOnceTheirStateIsReached)
{
    exec("INSERT INTO data.QuestLog2 (_id, preState, storyTypeId, storyId, title, desc) VALUES "
         "(1, 30, 1, 5, 'Find Ora', 'She waits.'), (2, 31, 0, 0, 'Pay the debt', ''), (3, 32, 3, 8, 'Later', '');");
    // A state not yet reached gives a model with id -1 rather than a null pointer, so callers test
    // the id.
    KVEQuestLog2Model* unseen = gamedb::readQuestLog2(db, 30);
    EXPECT_EQ(unseen->getId(), -1);
    EXPECT_EQ(gamedb::countQuestLog2(db), 0);
    EXPECT_EQ(gamedb::readQuestLog2s(db)->count(), 0u);

    // State 30 is reached twice with different turns. The single read takes 250 from the first
    // row, the count sees entries 1 and 2, and the list holds entry 1 twice plus entry 2, which
    // makes three.
    exec("INSERT INTO QuestState (stateType, gameTurn) VALUES (30, 250), (31, NULL), (30, 300);");
    KVEQuestLog2Model* found = gamedb::readQuestLog2(db, 30);
    EXPECT_EQ(found->getId(), 1);
    EXPECT_EQ(found->getTitle(), "Find Ora");
    EXPECT_EQ(found->getStoryTypeId(), 1);
    EXPECT_EQ(found->getStoryId(), 5);
    EXPECT_EQ(found->getGameTurn(), 250);
    EXPECT_EQ(gamedb::readQuestLog2(db, 31)->getGameTurn(), -1) << "a NULL deadline";

    EXPECT_EQ(gamedb::countQuestLog2(db), 2) << "each entry once";
    EXPECT_EQ(gamedb::readQuestLog2s(db)->count(), 3u) << "once per reached state row";

    // A save table of the same name does not stand in for the static texts.
    exec("CREATE TABLE main.QuestLog2 AS SELECT * FROM data.QuestLog2 WHERE 0;");
    // SQLite looks for an unqualified table name in main before the attached files, so a read that
    // did not name data. would find the empty copy and count 0.
    EXPECT_EQ(gamedb::countQuestLog2(db), 2);
    EXPECT_EQ(gamedb::readQuestLog2(db, 30)->getId(), 1);
}

TEST_F(StoryTextTest, NewContactRowIsBoundAndNeverStarred)
{
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setId(77);
    contact->setContactId(12);
    contact->setCreatedTurn(3);
    contact->setFactionId(4);
    contact->setFaceId(9);
    // The apostrophe would end a quoted literal if the name were pasted into the SQL; a bound
    // value arrives unchanged.
    contact->setDisplayName("Ora O'Neil; DROP TABLE GameContact;");
    contact->setInfluenceScore(5);
    contact->setInfluenceScoreMax(10);
    contact->setMapZoneId(21);
    contact->setContactRep(-2);
    contact->setCharacterKnows(1);
    contact->setCharacterWanted(0);
    contact->setContactUsedTurn(2);
    contact->setMissionGoalId(6);
    contact->setMissionGoalType(8);
    contact->setStoryContactId(44);
    // The insert ignores this flag, the id 77 and the alternative turn 99: the row gets a new id,
    // isStarred 0 and a NULL turn.
    contact->setIsStarred(1);
    contact->setContactUsedTurnAlt(99);

    const int first = gamedb::insertGameContact(db, contact);
    const int second = gamedb::insertGameContact(db, contact);
    EXPECT_NE(first, second);
    EXPECT_NE(first, 77);

    CppSQLite3Query row = db.getDb()->execQuery(
        ("SELECT * FROM GameContact WHERE _id = " + std::to_string(first) + ";").c_str());
    ASSERT_FALSE(row.eof());
    EXPECT_STREQ(row.getStringField("displayName"), "Ora O'Neil; DROP TABLE GameContact;");
    const std::vector<std::pair<const char*, int>> expected = {
        {"contactId", 12},      {"createdTurn", 3},    {"factionId", 4},      {"faceId", 9},
        {"influenceScore", 5},  {"influenceScoreMax", 10}, {"mapZoneId", 21}, {"contactRep", -2},
        {"characterKnows", 1},  {"characterWanted", 0}, {"contactUsedTurn", 2}, {"missionGoalId", 6},
        {"missionGoalType", 8}, {"storyContactId", 44}, {"isStarred", 0}};
    // The -99 is returned for NULL, so an unwritten column cannot pass for a real 0 such as
    // characterWanted.
    for (const auto& [column, value] : expected) {
        EXPECT_EQ(row.getIntField(column, -99), value) << column;
    }
    EXPECT_EQ(row.getIntField("contactUsedTurnAlt", -99), -99) << "the table's default";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameContact;"), 2);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertGameContact"), 0);
}

}  // namespace
