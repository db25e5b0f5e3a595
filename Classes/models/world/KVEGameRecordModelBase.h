#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_GAME_RECORD_COLUMNS(INT) expands
// INT(Name, member) once per column.
#define KVE_GAME_RECORD_COLUMNS(INT) \
    INT(Id, m_id) \
    INT(FactionId, m_factionId) \
    INT(PlanetId, m_planetId) \
    INT(ConflictId, m_conflictId) \
    INT(RecordCount, m_recordCount) \
    INT(TurnCreated, m_turnCreated)

// One GameRecord row of the save: intelligence the captain holds about a
// faction (50 and above: xeno), gained at a system, about a conflict or none.
class KVEGameRecordModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameRecordModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_GAME_RECORD_COLUMNS(KVE_MODEL_INT)
};
