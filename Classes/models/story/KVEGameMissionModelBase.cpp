#include "models/story/KVEGameMissionModelBase.h"

bool KVEGameMissionModelBase::init()
{
    m_id = 0;
    m_contactId = 0;
    m_factionId = 0;
    m_createdTurn = 0;
    m_endTurn = 0;
    m_mapZoneStartId = 0;
    m_missionType = 0;
    m_acceptState = 0;
    m_gameConflictId = 0;
    m_missionTitle = "";
    m_missionDesc = "";
    m_requiresEdict = 0;
    m_requiresRank = 0;
    m_requiresGuest = 0;
    m_requiresPrisoner = 0;
    m_requiresPackage = 0;
    m_rumorId = 0;
    m_rumorType = 0;
    m_medicalRequired = 0;
    return true;
}
