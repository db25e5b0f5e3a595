#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/crew/KVECrewSkillColumns.h"
#include "models/KVEModelColumns.h"

// The six attribute columns in table order.
#define KVE_CREW_ATTRIBUTE_COLUMNS(INT) \
    INT(AttQuickness, m_attQuickness, "attQuickness") \
    INT(AttStrength, m_attStrength, "attStrength") \
    INT(AttFortitude, m_attFortitude, "attFortitude") \
    INT(AttWisdom, m_attWisdom, "attWisdom") \
    INT(AttCharisma, m_attCharisma, "attCharisma") \
    INT(AttResilience, m_attResilience, "attResilience")

// The columns of a GameCharacter row in table order:
// KVE_GAME_CHARACTER_COLUMNS(INT, TEXT) expands INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_GAME_CHARACTER_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(GameCharacterId, m_gameCharacterId, "gameCharacterId") \
    INT(GameShipId, m_gameShipId, "gameShipId") \
    INT(CrewTypeId, m_crewTypeId, "crewTypeId") \
    INT(CrewSkinId, m_crewSkinId, "crewSkinId") \
    INT(SkinAccessoryId, m_skinAccessoryId, "skinAccessoryId") \
    INT(StoryCharacterId, m_storyCharacterId, "storyCharacterId") \
    INT(CreatedTurn, m_createdTurn, "createdTurn") \
    INT(FactionId, m_factionId, "factionId") \
    INT(FaceId, m_faceId, "faceId") \
    TEXT(DisplayName, m_displayName, "displayName") \
    KVE_CREW_SKILL_COLUMNS(INT) \
    KVE_CREW_ATTRIBUTE_COLUMNS(INT) \
    INT(PayRate, m_payRate, "payRate") \
    INT(PayTurn, m_payTurn, "payTurn") \
    INT(JobType, m_jobType, "jobType") \
    INT(HomeMapZoneId, m_homeMapZoneId, "homeMapZoneId") \
    INT(IsStarred, m_isStarred, "isStarred")

// The columns of one GameCharacter row of the save: a crew member's name,
// looks, skills, attributes, pay and job. The changing state lives in the
// Character row that gameCharacterId names.
class KVEGameCharacterModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameCharacterModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_CHARACTER_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
