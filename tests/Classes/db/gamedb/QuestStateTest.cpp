/*
 * Checks that a quest state holds a single row with a deadline after it is set, and that the
 * deadline can be delayed, cleared and kept when a set fails. The tests change rows through the
 * quest state functions and then look at the table with plain SQL counts and values. States are
 * told apart by their stateType number, and several tests store a second state to show that it is
 * left alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "db/gamedb/QuestState.h"
#include "models/story/KVEQuestStateModel.h"

using namespace gamedbtest;

namespace {

class QuestStateTest : public OpenSaveTest {
protected:
    int rows(int stateType)
    {
        return scalar("SELECT COUNT(*) FROM QuestState WHERE stateType = " + std::to_string(stateType) + ";");
    }
    // The deadline of the state's row; -99 for NULL.
    int deadline(int stateType)
    {
        return scalar("SELECT gameTurn FROM QuestState WHERE stateType = " + std::to_string(stateType) + ";");
    }
};

TEST_F(QuestStateTest, SettingAStateReplacesItsRowsWithOneDeadline)
{
    // Two rows of the same state are put in first, so the set has more than one row to replace.
    db.insertQuestState(2022);
    db.insertQuestState(2022);
    const int id = gamedb::setQuestState(db, 2022, 2600);
    EXPECT_EQ(rows(2022), 1);
    EXPECT_EQ(deadline(2022), 2600);
    EXPECT_EQ(db.readQuestState(2022)->getId(), id);

    // Setting the same deadline again still makes a new row, with a higher id than the one it
    // replaces.
    const int again = gamedb::setQuestState(db, 2022, 2600);
    EXPECT_GT(again, id);
    EXPECT_EQ(rows(2022), 1);
    EXPECT_EQ(db.readQuestState(2022)->getId(), again);
}

TEST_F(QuestStateTest, DelayingMovesOnlyThatStatesDeadline)
{
    gamedb::setQuestState(db, 2022, 1000);
    gamedb::setQuestState(db, 3150, 1000);
    db.insertQuestState(5100);
    gamedb::delayQuestStates(db, 2022, 1040);
    gamedb::delayQuestStates(db, 5100, 1040);
    gamedb::delayQuestStates(db, 9999, 1040);
    // The delay is added to the stored turn: 1000 + 1040 = 2040. For state 5100 the turn is NULL,
    // and NULL plus a number stays NULL in SQL.
    EXPECT_EQ(deadline(2022), 2040);
    EXPECT_EQ(deadline(3150), 1000);
    EXPECT_EQ(deadline(5100), -99) << "a state without a deadline keeps none";
    EXPECT_EQ(db.functionCallCount("CCGGameDb::delayQuestStates"), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::setQuestState"), 0);
}

TEST_F(QuestStateTest, ClearingAState)
{
    gamedb::setQuestState(db, 6000, 900);
    gamedb::setQuestState(db, 6001, 900);
    EXPECT_EQ(db.deleteQuestState(6000), 1);
    EXPECT_EQ(db.readQuestState(6000)->getId(), -1);
    EXPECT_NE(db.readQuestState(6001)->getId(), -1);
    EXPECT_EQ(db.deleteQuestState(6000), 0);
}

TEST_F(QuestStateTest, ASetThatFailsLeavesTheOldDeadline)
{
    gamedb::setQuestState(db, 3200, 700);
    // The trigger aborts each insert into QuestState, so the set fails partway. The old row must
    // outlive that failure; a delete left in place without its insert would make the row count 0.
    exec("CREATE TEMP TRIGGER refuse_quest_insert BEFORE INSERT ON main.QuestState BEGIN SELECT "
         "RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(gamedb::setQuestState(db, 3200, 2600), CppSQLite3Exception);
    exec("DROP TRIGGER refuse_quest_insert;");
    EXPECT_EQ(rows(3200), 1);
    EXPECT_EQ(deadline(3200), 700);
}

}  // namespace
