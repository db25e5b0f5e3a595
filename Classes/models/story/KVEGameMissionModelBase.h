#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameMission row of the save: a mission offered (acceptState 0) or
// accepted (1) by a contact, with its deadline and requirements; the column
// list names each column as it is read by name.
#define KVE_GAME_MISSION_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(ContactId, m_contactId, "contactId") \
    INT(FactionId, m_factionId, "factionId") \
    INT(CreatedTurn, m_createdTurn, "createdTurn") \
    INT(EndTurn, m_endTurn, "endTurn") \
    INT(MapZoneStartId, m_mapZoneStartId, "mapZoneStartId") \
    INT(MissionType, m_missionType, "missionType") \
    INT(AcceptState, m_acceptState, "acceptState") \
    INT(GameConflictId, m_gameConflictId, "gameConflictId") \
    TEXT(MissionTitle, m_missionTitle, "missionTitle") \
    TEXT(MissionDesc, m_missionDesc, "missionDesc") \
    INT(RequiresEdict, m_requiresEdict, "requiresEdict") \
    INT(RequiresRank, m_requiresRank, "requiresRank") \
    INT(RequiresGuest, m_requiresGuest, "requiresGuest") \
    INT(RequiresPrisoner, m_requiresPrisoner, "requiresPrisoner") \
    INT(RequiresPackage, m_requiresPackage, "requiresPackage")

class KVEGameMissionModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameMissionModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_MISSION_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
    // The table's later columns, which no operation reads or writes.
    KVE_MODEL_INT(RumorId, m_rumorId)
    KVE_MODEL_INT(RumorType, m_rumorType)
    KVE_MODEL_INT(MedicalRequired, m_medicalRequired)
};
