#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_GAME_SCORE_COLUMNS(INT) expands
// INT(Name, member) once per column.
#define KVE_GAME_SCORE_COLUMNS(INT) \
    INT(Id, m_id) \
    INT(ScoreType, m_scoreType) \
    INT(ScoreValue, m_scoreValue)

// One GameScore row of the save: one career statistic, one row per type.
class KVEGameScoreModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameScoreModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_GAME_SCORE_COLUMNS(KVE_MODEL_INT)
};
