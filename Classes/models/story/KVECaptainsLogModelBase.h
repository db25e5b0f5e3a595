#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns shared by a captain's log line and an event entry.
#define KVE_CAPTAINS_LOG_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(GameTurn, m_gameTurn, "gameTurn") \
    TEXT(LogEntry, m_logEntry, "logEntry") \
    INT(EntryTypeId, m_entryTypeId, "entryTypeId") \
    INT(RegionId, m_regionId, "regionId")

// One CaptainsLog row of the save: a line of the captain's log, written on
// gameTurn in regionId; its writer gives the entry type.
class KVECaptainsLogModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECaptainsLogModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_CAPTAINS_LOG_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
