#include "models/crew/KVETalentModelBase.h"

bool KVETalentModelBase::init()
{
    m_id = 0;
    m_talentType = 0;
    m_talentLevel = 0;
    m_useMinPos = 0;
    m_useMaxPos = 0;
    m_targetType = "";
    m_targets = 0;
    m_minPos = 0;
    m_maxPos = 0;
    m_skillType = "";
    m_actionType = 0;
    m_resultType = 0;
    m_reqCraftType = 0;
    m_talentAccuracy = 0;
    m_weapon = 0;
    m_targetEffect = 0;
    m_targetDuration = 0;
    m_effect = 0;
    m_duration = 0;
    m_posChange = 0;
    m_targetPosChange = 0;
    m_heals = 0;
    m_healsType = "";
    m_jobType = 0;
    m_jobLevel = 0;
    m_sfx = 0;
    m_cooldown = 0;
    m_pngPath = "";
    m_projectilePngPath = "";
    m_partEffect = "";
    m_partEffect2 = "";
    m_talentName2 = "";
    m_talentName = "";
    return true;
}
