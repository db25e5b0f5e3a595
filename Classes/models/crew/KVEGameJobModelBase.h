#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_GAME_JOB_COLUMNS(INT) expands
// INT(Name, member) once per column.
#define KVE_GAME_JOB_COLUMNS(INT) \
    INT(Id, m_id) \
    INT(GameCharacterId, m_gameCharacterId) \
    INT(JobType, m_jobType) \
    INT(JobLevel, m_jobLevel) \
    INT(Experience, m_experience)

// One GameJob row of the save: a job that a crew member (its GameCharacter
// _id) holds, the level reached and the experience gathered in it.
class KVEGameJobModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameJobModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_GAME_JOB_COLUMNS(KVE_MODEL_INT)
};
