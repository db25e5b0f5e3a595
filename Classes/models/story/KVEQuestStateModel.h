#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The QuestState columns in table order: INT(Name, member, "column"),
// TEXT(Name, member, "column") or REAL(Name, member, "column").
#define KVE_QUEST_STATE_COLUMNS(INT, TEXT, REAL) \
    INT(Id, m_id, "_id") \
    INT(StateType, m_stateType, "stateType")

// One QuestState row of the save: a quest state the game has reached. The
// turn it was reached (gameTurn) is read joined by the quest log, not here.
class KVEQuestStateModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEQuestStateModel)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_QUEST_STATE_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT, KVE_MODEL_REAL)
};
