#pragma once

#include "models/world/KVEGameRecordModelBase.h"

// The member the intelligence screen adds.
#define KVE_GAME_RECORD_SHOWN(TEXT) \
    TEXT(RecordText, m_recordText)

// An intelligence record with the line the intelligence screen sets on it
// before showing it; no reader fills it.
class KVEGameRecordModel : public KVEGameRecordModelBase {
public:
    SG_CREATE_FUNC(KVEGameRecordModel)

    bool init() override;

    KVE_GAME_RECORD_SHOWN(KVE_MODEL_TEXT)
};
