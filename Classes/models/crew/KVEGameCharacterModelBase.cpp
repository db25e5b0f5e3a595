#include "models/crew/KVEGameCharacterModelBase.h"

bool KVEGameCharacterModelBase::init()
{
    m_id = 0;
    m_gameCharacterId = 0;
    m_gameShipId = 0;
    m_crewTypeId = 0;
    m_crewSkinId = 0;
    m_skinAccessoryId = 0;
    m_storyCharacterId = 0;
    m_createdTurn = 0;
    m_factionId = 0;
    m_faceId = 0;
    m_displayName = "";
    KVE_CREW_SKILL_COLUMNS(KVE_MODEL_RESET)
    m_attQuickness = 0;
    m_attStrength = 0;
    m_attFortitude = 0;
    m_attWisdom = 0;
    m_attCharisma = 0;
    m_attResilience = 0;
    m_payRate = 0;
    m_payTurn = 0;
    m_jobType = 0;
    m_homeMapZoneId = 0;
    m_isStarred = 0;
    return true;
}
