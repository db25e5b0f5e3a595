// Quest states with a deadline turn; one row per state.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/QuestState.h"

// Replaces whatever rows the state had, both writes or neither.
int gamedb::setQuestState(CCGGameDb& db, int stateType, int deadlineTurn)
{
    return gamedb::runUnderSavepoint(*db.getDb(), "setQuestState", [&] {
        gamedb::runChange(*db.getDb(), "DELETE FROM QuestState WHERE stateType = %d;", stateType);
        return gamedb::runInsert(*db.getDb(), "INSERT INTO QuestState (stateType, gameTurn) VALUES(%d,%d);", stateType,
                                 deadlineTurn);
    });
}

// A state without a deadline keeps none.
void gamedb::delayQuestStates(CCGGameDb& db, int stateType, int turns)
{
    gamedb::runChange(*db.getDb(), "UPDATE QuestState set gameTurn = gameTurn + %d where stateType = %d", turns,
                      stateType);
}
