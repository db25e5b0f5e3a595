#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/crew/KVECrewSkillColumns.h"
#include "models/KVEModelColumns.h"

// The six attribute columns in table order.
#define KVE_CREW_ATTRIBUTE_COLUMNS(INT) \
    INT(AttQuickness, m_attQuickness) \
    INT(AttStrength, m_attStrength) \
    INT(AttFortitude, m_attFortitude) \
    INT(AttWisdom, m_attWisdom) \
    INT(AttCharisma, m_attCharisma) \
    INT(AttResilience, m_attResilience)

// The columns of a GameCharacter row in table order:
// KVE_GAME_CHARACTER_COLUMNS(INT, TEXT) expands INT(Name, member) or
// TEXT(Name, member) once per column.
#define KVE_GAME_CHARACTER_COLUMNS(INT, TEXT) \
    INT(Id, m_id) \
    INT(GameCharacterId, m_gameCharacterId) \
    INT(GameShipId, m_gameShipId) \
    INT(CrewTypeId, m_crewTypeId) \
    INT(CrewSkinId, m_crewSkinId) \
    INT(SkinAccessoryId, m_skinAccessoryId) \
    INT(StoryCharacterId, m_storyCharacterId) \
    INT(CreatedTurn, m_createdTurn) \
    INT(FactionId, m_factionId) \
    INT(FaceId, m_faceId) \
    TEXT(DisplayName, m_displayName) \
    KVE_CREW_SKILL_COLUMNS(INT) \
    KVE_CREW_ATTRIBUTE_COLUMNS(INT) \
    INT(PayRate, m_payRate) \
    INT(PayTurn, m_payTurn) \
    INT(JobType, m_jobType) \
    INT(HomeMapZoneId, m_homeMapZoneId) \
    INT(IsStarred, m_isStarred)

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
