#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One SystemLog row of the save: a line of galaxy news of a region (-1: of
// the whole galaxy), possibly about one contact.
#define KVE_SYSTEM_LOG_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(GameTurn, m_gameTurn, "gameTurn") \
    TEXT(LogEntry, m_logEntry, "logEntry") \
    INT(EntryTypeId, m_entryTypeId, "entryTypeId") \
    INT(RegionId, m_regionId, "regionId") \
    INT(CharacterKnows, m_characterKnows, "characterKnows") \
    INT(GameContactId, m_gameContactId, "gameContactId")

class KVESystemLogModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVESystemLogModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_SYSTEM_LOG_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
