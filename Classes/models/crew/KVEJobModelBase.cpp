/*
 * Resets a job row's columns; the skill columns come from their shared list.
 */
#include "models/crew/KVEJobModelBase.h"

bool KVEJobModelBase::init()
{
    m_id = 0;
    m_jobName = "";
    m_jobType = 0;
    m_jobLevel = 0;
    KVE_CREW_SKILL_COLUMNS(KVE_MODEL_RESET)
    m_enabled = 0;
    m_sortBy = 0;
    return true;
}
