#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/crew/KVECrewSkillColumns.h"
#include "models/KVEModelColumns.h"

// One Job row of the static data: one level of one job and the skill
// bonuses that the level grants.
class KVEJobModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEJobModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(JobName, m_jobName)
    KVE_MODEL_INT(JobType, m_jobType)
    KVE_MODEL_INT(JobLevel, m_jobLevel)
    KVE_CREW_SKILL_COLUMNS(KVE_MODEL_INT)
    KVE_MODEL_INT(Enabled, m_enabled)
    KVE_MODEL_INT(SortBy, m_sortBy)
};
