#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameMissionStep row of the save: an action the captain must take in a
// zone, with its payment and the story blocks run before, on a win and on a
// loss. Accepting the mission turns characterKnows negative.
#define KVE_GAME_MISSION_STEP_COLUMNS(INT, TEXT) \
    INT(Id, m_id) \
    INT(MissionId, m_missionId) \
    INT(MissionSegmentId, m_missionSegmentId) \
    INT(ForContactId, m_forContactId) \
    INT(AgainstContactId, m_againstContactId) \
    INT(ForFactionId, m_forFactionId) \
    INT(AgainstFactionId, m_againstFactionId) \
    INT(MissionActionId, m_missionActionId) \
    INT(Payment, m_payment) \
    INT(MapZoneId, m_mapZoneId) \
    INT(CounterValue, m_counterValue) \
    INT(AltId, m_altId) \
    INT(AltCount, m_altCount) \
    INT(CharacterKnows, m_characterKnows) \
    TEXT(StepTitle, m_stepTitle) \
    TEXT(StepDesc, m_stepDesc) \
    INT(WinBlockId, m_winBlockId) \
    INT(LossBlockId, m_lossBlockId) \
    INT(PreBlockId, m_preBlockId)

class KVEGameMissionStepModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameMissionStepModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_MISSION_STEP_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
