// Quest states with a deadline turn; one row per state.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"

// Replaces whatever rows the state had, both writes or neither.
int CCGGameDb::setQuestState(int stateType, int deadlineTurn)
{
    return gamedb::runUnderSavepoint(*m_db, "setQuestState", [&] {
        gamedb::runChange(*m_db, "DELETE FROM QuestState WHERE stateType = %d;", stateType);
        return gamedb::runInsert(*m_db, "INSERT INTO QuestState (stateType, gameTurn) VALUES(%d,%d);", stateType,
                                 deadlineTurn);
    });
}

// A state without a deadline keeps none.
void CCGGameDb::delayQuestStates(int stateType, int turns)
{
    gamedb::runChange(*m_db, "UPDATE QuestState set gameTurn = gameTurn + %d where stateType = %d", turns, stateType);
}
