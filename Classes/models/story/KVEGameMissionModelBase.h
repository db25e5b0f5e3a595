#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameMission row of the save: a mission offered (acceptState 0) or
// accepted (1) by a contact, with its deadline and requirements. The last
// three members are the table's later columns, which no operation touches.
#define KVE_GAME_MISSION_COLUMNS(INT, TEXT) \
    INT(Id, m_id) \
    INT(ContactId, m_contactId) \
    INT(FactionId, m_factionId) \
    INT(CreatedTurn, m_createdTurn) \
    INT(EndTurn, m_endTurn) \
    INT(MapZoneStartId, m_mapZoneStartId) \
    INT(MissionType, m_missionType) \
    INT(AcceptState, m_acceptState) \
    INT(GameConflictId, m_gameConflictId) \
    TEXT(MissionTitle, m_missionTitle) \
    TEXT(MissionDesc, m_missionDesc) \
    INT(RequiresEdict, m_requiresEdict) \
    INT(RequiresRank, m_requiresRank) \
    INT(RequiresGuest, m_requiresGuest) \
    INT(RequiresPrisoner, m_requiresPrisoner) \
    INT(RequiresPackage, m_requiresPackage) \
    INT(RumorId, m_rumorId) \
    INT(RumorType, m_rumorType) \
    INT(MedicalRequired, m_medicalRequired)

class KVEGameMissionModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameMissionModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_MISSION_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
