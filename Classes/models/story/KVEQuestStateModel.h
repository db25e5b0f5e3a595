#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One QuestState row of the save: a quest state the game has reached. The
// turn it was reached (gameTurn) is read joined by the quest log, not here.
class KVEQuestStateModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEQuestStateModel)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(StateType, m_stateType)
};
