#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameMissionSegment row of the save: a stage of a mission with its
// progress counter.
#define KVE_GAME_MISSION_SEGMENT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(MissionId, m_missionId, "missionId") \
    INT(Counter, m_counter, "counter") \
    INT(CounterMax, m_counterMax, "counterMax") \
    INT(SegmentTypeId, m_segmentTypeId, "segmentTypeId") \
    TEXT(SegmentTitle, m_segmentTitle, "segmentTitle") \
    TEXT(SegmentDesc, m_segmentDesc, "segmentDesc")

class KVEGameMissionSegmentModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameMissionSegmentModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_MISSION_SEGMENT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
