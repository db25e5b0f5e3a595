#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Talent row of the static data: a talent at one level. targetType,
// skillType and healsType are texts although they name kinds.
class KVETalentModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVETalentModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(TalentType, m_talentType)
    KVE_MODEL_INT(TalentLevel, m_talentLevel)
    KVE_MODEL_INT(UseMinPos, m_useMinPos)
    KVE_MODEL_INT(UseMaxPos, m_useMaxPos)
    KVE_MODEL_TEXT(TargetType, m_targetType)
    KVE_MODEL_INT(Targets, m_targets)
    KVE_MODEL_INT(MinPos, m_minPos)
    KVE_MODEL_INT(MaxPos, m_maxPos)
    KVE_MODEL_TEXT(SkillType, m_skillType)
    KVE_MODEL_INT(ActionType, m_actionType)
    KVE_MODEL_INT(ResultType, m_resultType)
    KVE_MODEL_INT(ReqCraftType, m_reqCraftType)
    KVE_MODEL_INT(TalentAccuracy, m_talentAccuracy)
    KVE_MODEL_INT(Weapon, m_weapon)
    KVE_MODEL_INT(TargetEffect, m_targetEffect)
    KVE_MODEL_INT(TargetDuration, m_targetDuration)
    KVE_MODEL_INT(Effect, m_effect)
    KVE_MODEL_INT(Duration, m_duration)
    KVE_MODEL_INT(PosChange, m_posChange)
    KVE_MODEL_INT(TargetPosChange, m_targetPosChange)
    KVE_MODEL_INT(Heals, m_heals)
    KVE_MODEL_TEXT(HealsType, m_healsType)
    KVE_MODEL_INT(JobType, m_jobType)
    KVE_MODEL_INT(JobLevel, m_jobLevel)
    KVE_MODEL_INT(Sfx, m_sfx)
    KVE_MODEL_INT(Cooldown, m_cooldown)
    KVE_MODEL_TEXT(PngPath, m_pngPath)
    KVE_MODEL_TEXT(ProjectilePngPath, m_projectilePngPath)
    KVE_MODEL_TEXT(PartEffect, m_partEffect)
    KVE_MODEL_TEXT(PartEffect2, m_partEffect2)
    KVE_MODEL_TEXT(TalentName2, m_talentName2)
    KVE_MODEL_TEXT(TalentName, m_talentName)
};
