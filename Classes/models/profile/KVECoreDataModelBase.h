#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The CoreData columns in table order: INT(Name, member, "column"),
// TEXT(Name, member, "column") or REAL(Name, member, "column").
#define KVE_CORE_DATA_COLUMNS(INT, TEXT, REAL) \
    INT(Id, m_id, "_id") \
    INT(Level, m_level, "level") \
    INT(FactionId, m_factionId, "factionId") \
    INT(ShipId, m_shipId, "shipId") \
    INT(Turn, m_turn, "turn") \
    INT(Status, m_status, "status") \
    TEXT(ShipName, m_shipName, "shipName")

// The columns of one CoreData row of the profile: the summary of a career that
// the saved-games screens show. Paired with the Games row of the same _id.
class KVECoreDataModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECoreDataModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_CORE_DATA_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT, KVE_MODEL_REAL)
};
