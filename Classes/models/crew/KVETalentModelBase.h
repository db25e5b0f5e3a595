#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The Talent columns in table order: KVE_TALENT_COLUMNS(INT, TEXT) expands
// INT(Name, member, "column") or TEXT(Name, member, "column") once per column.
#define KVE_TALENT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(TalentType, m_talentType, "talentType") \
    INT(TalentLevel, m_talentLevel, "talentLevel") \
    INT(UseMinPos, m_useMinPos, "useMinPos") \
    INT(UseMaxPos, m_useMaxPos, "useMaxPos") \
    TEXT(TargetType, m_targetType, "targetType") \
    INT(Targets, m_targets, "targets") \
    INT(MinPos, m_minPos, "minPos") \
    INT(MaxPos, m_maxPos, "maxPos") \
    TEXT(SkillType, m_skillType, "skillType") \
    INT(ActionType, m_actionType, "actionType") \
    INT(ResultType, m_resultType, "resultType") \
    INT(ReqCraftType, m_reqCraftType, "reqCraftType") \
    INT(TalentAccuracy, m_talentAccuracy, "talentAccuracy") \
    INT(Weapon, m_weapon, "weapon") \
    INT(TargetEffect, m_targetEffect, "targetEffect") \
    INT(TargetDuration, m_targetDuration, "targetDuration") \
    INT(Effect, m_effect, "effect") \
    INT(Duration, m_duration, "duration") \
    INT(PosChange, m_posChange, "posChange") \
    INT(TargetPosChange, m_targetPosChange, "targetPosChange") \
    INT(Heals, m_heals, "heals") \
    TEXT(HealsType, m_healsType, "healsType") \
    INT(JobType, m_jobType, "jobType") \
    INT(JobLevel, m_jobLevel, "jobLevel") \
    INT(Sfx, m_sfx, "sfx") \
    INT(Cooldown, m_cooldown, "cooldown") \
    TEXT(PngPath, m_pngPath, "pngPath") \
    TEXT(ProjectilePngPath, m_projectilePngPath, "projectilePngPath") \
    TEXT(PartEffect, m_partEffect, "partEffect") \
    TEXT(PartEffect2, m_partEffect2, "partEffect2") \
    TEXT(TalentName2, m_talentName2, "talentName2") \
    TEXT(TalentName, m_talentName, "talentName")

// One Talent row of the static data: a talent at one level. targetType,
// skillType and healsType are texts although they name kinds.
class KVETalentModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVETalentModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_TALENT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
