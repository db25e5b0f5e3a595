#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameMissionStep row of the save: an action the captain must take in a
// zone, with its payment and the story blocks run before, on a win and on a
// loss. Accepting the mission turns characterKnows negative; preBlockPlayed
// is 1 once the step's pre-block has been played; preBlockTested keeps what
// the pre-block's codes gave at their one test (1 they held, 2 they did not,
// 0 not tested yet), as the fight's row keeps its blocks'.
#define KVE_GAME_MISSION_STEP_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(MissionId, m_missionId, "missionId") \
    INT(MissionSegmentId, m_missionSegmentId, "missionSegmentId") \
    INT(ForContactId, m_forContactId, "forContactId") \
    INT(AgainstContactId, m_againstContactId, "againstContactId") \
    INT(ForFactionId, m_forFactionId, "forFactionId") \
    INT(AgainstFactionId, m_againstFactionId, "againstFactionId") \
    INT(MissionActionId, m_missionActionId, "missionActionId") \
    INT(Payment, m_payment, "payment") \
    INT(MapZoneId, m_mapZoneId, "mapZoneId") \
    INT(CounterValue, m_counterValue, "counterValue") \
    INT(AltId, m_altId, "altId") \
    INT(AltCount, m_altCount, "altCount") \
    INT(CharacterKnows, m_characterKnows, "characterKnows") \
    TEXT(StepTitle, m_stepTitle, "stepTitle") \
    TEXT(StepDesc, m_stepDesc, "stepDesc") \
    INT(WinBlockId, m_winBlockId, "winBlockId") \
    INT(LossBlockId, m_lossBlockId, "lossBlockId") \
    INT(PreBlockId, m_preBlockId, "preBlockId") \
    INT(PreBlockPlayed, m_preBlockPlayed, "preBlockPlayed") \
    INT(PreBlockTested, m_preBlockTested, "preBlockTested")

class KVEGameMissionStepModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameMissionStepModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_MISSION_STEP_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
