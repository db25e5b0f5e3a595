#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one GameMissionStep row of the save: one thing the captain
// must do at one zone for a mission. characterKnows is 2 current, 1 known,
// 0 hidden, and negative while the mission is only offered.
class KVEGameMissionStepModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameMissionStepModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(MissionId, m_missionId)
    KVE_MODEL_INT(MissionSegmentId, m_missionSegmentId)
    KVE_MODEL_INT(ForContactId, m_forContactId)
    KVE_MODEL_INT(AgainstContactId, m_againstContactId)
    KVE_MODEL_INT(ForFactionId, m_forFactionId)
    KVE_MODEL_INT(AgainstFactionId, m_againstFactionId)
    KVE_MODEL_INT(MissionActionId, m_missionActionId)
    KVE_MODEL_INT(Payment, m_payment)
    KVE_MODEL_INT(MapZoneId, m_mapZoneId)
    KVE_MODEL_INT(CounterValue, m_counterValue)
    KVE_MODEL_INT(AltId, m_altId)
    KVE_MODEL_INT(AltCount, m_altCount)
    KVE_MODEL_INT(CharacterKnows, m_characterKnows)
    KVE_MODEL_TEXT(StepTitle, m_stepTitle)
    KVE_MODEL_TEXT(StepDesc, m_stepDesc)
    KVE_MODEL_INT(WinBlockId, m_winBlockId)
    KVE_MODEL_INT(LossBlockId, m_lossBlockId)
    KVE_MODEL_INT(PreBlockId, m_preBlockId)
};
