#include "models/story/KVEGameMissionStepModelBase.h"

bool KVEGameMissionStepModelBase::init()
{
    m_id = 0;
    m_missionId = 0;
    m_missionSegmentId = 0;
    m_forContactId = 0;
    m_againstContactId = 0;
    m_forFactionId = 0;
    m_againstFactionId = 0;
    m_missionActionId = 0;
    m_payment = 0;
    m_mapZoneId = 0;
    m_counterValue = 0;
    m_altId = 0;
    m_altCount = 0;
    m_characterKnows = 0;
    m_stepTitle = "";
    m_stepDesc = "";
    m_winBlockId = 0;
    m_lossBlockId = 0;
    m_preBlockId = 0;
    return true;
}
