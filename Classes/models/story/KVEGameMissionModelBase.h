#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one GameMission row of the save: a mission offered to the
// captain (acceptState 1) or under way (0).
class KVEGameMissionModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameMissionModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(ContactId, m_contactId)
    KVE_MODEL_INT(FactionId, m_factionId)
    KVE_MODEL_INT(CreatedTurn, m_createdTurn)
    KVE_MODEL_INT(EndTurn, m_endTurn)
    KVE_MODEL_INT(MapZoneStartId, m_mapZoneStartId)
    KVE_MODEL_INT(MissionType, m_missionType)
    KVE_MODEL_INT(AcceptState, m_acceptState)
    KVE_MODEL_INT(GameConflictId, m_gameConflictId)
    KVE_MODEL_TEXT(MissionTitle, m_missionTitle)
    KVE_MODEL_TEXT(MissionDesc, m_missionDesc)
    KVE_MODEL_INT(RequiresEdict, m_requiresEdict)
    KVE_MODEL_INT(RequiresRank, m_requiresRank)
    KVE_MODEL_INT(RequiresGuest, m_requiresGuest)
    KVE_MODEL_INT(RequiresPrisoner, m_requiresPrisoner)
    KVE_MODEL_INT(RequiresPackage, m_requiresPackage)
    // Columns of the table that no operation reads or writes.
    KVE_MODEL_INT(RumorId, m_rumorId)
    KVE_MODEL_INT(RumorType, m_rumorType)
    KVE_MODEL_INT(MedicalRequired, m_medicalRequired)
};
