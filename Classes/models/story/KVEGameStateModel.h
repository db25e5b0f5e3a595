#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The GameState columns in table order: INT(Name, member, "column"),
// TEXT(Name, member, "column") or REAL(Name, member, "column").
#define KVE_GAME_STATE_COLUMNS(INT, TEXT, REAL) \
    INT(Id, m_id, "_id") \
    INT(StateType, m_stateType, "stateType") \
    INT(StateStatus, m_stateStatus, "stateStatus")

// One GameState row of the save: a story state the game has reached and its value.
class KVEGameStateModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameStateModel)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_GAME_STATE_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT, KVE_MODEL_REAL)
    // No column fills it; kept for the screens that label a state.
    KVE_MODEL_TEXT(Text, m_text)
};
