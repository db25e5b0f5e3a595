#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/crew/KVECrewSkillColumns.h"
#include "models/KVEModelColumns.h"

// The columns of one GameCharacter row of the save: a crew member's name,
// looks, skills, attributes, pay and job. The changing state lives in the
// Character row that gameCharacterId names.
class KVEGameCharacterModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameCharacterModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(GameCharacterId, m_gameCharacterId)
    KVE_MODEL_INT(GameShipId, m_gameShipId)
    KVE_MODEL_INT(CrewTypeId, m_crewTypeId)
    KVE_MODEL_INT(CrewSkinId, m_crewSkinId)
    KVE_MODEL_INT(SkinAccessoryId, m_skinAccessoryId)
    KVE_MODEL_INT(StoryCharacterId, m_storyCharacterId)
    KVE_MODEL_INT(CreatedTurn, m_createdTurn)
    KVE_MODEL_INT(FactionId, m_factionId)
    KVE_MODEL_INT(FaceId, m_faceId)
    KVE_MODEL_TEXT(DisplayName, m_displayName)
    KVE_CREW_SKILL_COLUMNS(KVE_MODEL_INT)
    KVE_MODEL_INT(AttQuickness, m_attQuickness)
    KVE_MODEL_INT(AttStrength, m_attStrength)
    KVE_MODEL_INT(AttFortitude, m_attFortitude)
    KVE_MODEL_INT(AttWisdom, m_attWisdom)
    KVE_MODEL_INT(AttCharisma, m_attCharisma)
    KVE_MODEL_INT(AttResilience, m_attResilience)
    KVE_MODEL_INT(PayRate, m_payRate)
    KVE_MODEL_INT(PayTurn, m_payTurn)
    KVE_MODEL_INT(JobType, m_jobType)
    KVE_MODEL_INT(HomeMapZoneId, m_homeMapZoneId)
    KVE_MODEL_INT(IsStarred, m_isStarred)
};
