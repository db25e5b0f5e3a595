#pragma once

class CCGGameDb;

// Quest states with a deadline turn; one row per state.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Sets the state with a deadline turn, replacing any rows it had; the new _id.
int setQuestState(CCGGameDb& db, int stateType, int deadlineTurn);
// Moves the state's deadline later; a state without one keeps none.
void delayQuestStates(CCGGameDb& db, int stateType, int turns);

}  // namespace gamedb
