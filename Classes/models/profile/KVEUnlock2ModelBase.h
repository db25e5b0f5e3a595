#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one Unlock2 row of the profile: content unlocked in play,
// which holds for every later career.
class KVEUnlock2ModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEUnlock2ModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(LockId, m_lockId)
    KVE_MODEL_INT(GameId, m_gameId)
    KVE_MODEL_TEXT(Date, m_date)
    KVE_MODEL_INT(UnlockTypeId, m_unlockTypeId)
};
