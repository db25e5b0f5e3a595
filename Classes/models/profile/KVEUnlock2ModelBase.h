#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The Unlock2 columns in table order: INT(Name, member, "column"),
// TEXT(Name, member, "column") or REAL(Name, member, "column").
#define KVE_UNLOCK2_COLUMNS(INT, TEXT, REAL) \
    INT(Id, m_id, "_id") \
    INT(LockId, m_lockId, "lockId") \
    INT(GameId, m_gameId, "gameId") \
    TEXT(Date, m_date, "date") \
    INT(UnlockTypeId, m_unlockTypeId, "unlockTypeId")

// The columns of one Unlock2 row of the profile: content unlocked in play,
// which holds for every later career.
class KVEUnlock2ModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEUnlock2ModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_UNLOCK2_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT, KVE_MODEL_REAL)
};
