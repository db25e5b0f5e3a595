#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameState row of the save: a story state the game has reached and its value.
class KVEGameStateModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameStateModel)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(StateType, m_stateType)
    KVE_MODEL_INT(StateStatus, m_stateStatus)
};
