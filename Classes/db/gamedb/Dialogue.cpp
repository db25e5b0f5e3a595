// Static story texts read through the save so that the story reached can
// filter them in the same query: dialogue lines and quest-log entries.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Dialogue.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/story/KVEDialog2Model.h"
#include "models/story/KVEQuestLog2Model.h"

using gamedb::readInt;

namespace {

// A line without a crew condition holds NULL or 0 there: both read 0.
void fillDialogLine(const CppSQLite3Query& row, KVEDialog2Model* m)
{
    KVE_DIALOG2_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
    m->setCharRequiredFlag(static_cast<int>(row.getInt64Field("charRequiredFlag", 0)));
}

void fillQuestEntry(const CppSQLite3Query& row, KVEQuestLog2Model* m)
{
    KVE_QUEST_LOG2_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
    m->setGameTurn(readInt(row, "gameTurn"));
}

}  // namespace

// A barring state is a NOT EXISTS test: under NOT IN one state row without a
// type (NULL) would bar every such line. A line whose barring state is NULL
// is read only while no state is held, as NOT IN would have it.
sg::SGArray* gamedb::readDialogs(CCGGameDb& db, int groupId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEDialog2Model>(
        *db.getDb(), fillDialogLine,
        "SELECT ru.* FROM data.Dialog2 ru WHERE ru.groupId = %d AND (ru.stateExcluded = 0 OR NOT EXISTS (SELECT 1 "
        "FROM GameState WHERE ru.stateExcluded IS NULL OR GameState.stateType = ru.stateExcluded)) AND "
        "(ru.stateRequired = 0 OR ru.stateRequired IN (SELECT stateType FROM GameState));",
        groupId);
}

KVEQuestLog2Model* gamedb::readQuestLog2(CCGGameDb& db, int preState)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEQuestLog2Model>(*db.getDb(), fillQuestEntry,
                                               "SELECT q.*, c.gameTurn FROM data.QuestLog2 q INNER JOIN QuestState c "
                                               "ON q.preState = c.stateType WHERE q.preState = %d LIMIT 1;",
                                               preState);
}

int gamedb::countQuestLog2(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(q._id) FROM data.QuestLog2 q WHERE q.preState IN (SELECT stateType FROM "
                              "QuestState b WHERE b.stateType = q.preState);");
}

sg::SGArray* gamedb::readQuestLog2s(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEQuestLog2Model>(*db.getDb(), fillQuestEntry,
                                                "SELECT q.*, c.gameTurn FROM data.QuestLog2 q INNER JOIN QuestState c "
                                                "ON q.preState = c.stateType WHERE q.preState IN (SELECT stateType "
                                                "FROM QuestState b WHERE b.stateType = q.preState);");
}
