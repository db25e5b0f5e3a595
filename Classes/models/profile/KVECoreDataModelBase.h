#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one CoreData row of the profile: the summary of a career that
// the saved-games screens show. Paired with the Games row of the same _id.
class KVECoreDataModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECoreDataModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(Level, m_level)
    KVE_MODEL_INT(FactionId, m_factionId)
    KVE_MODEL_INT(ShipId, m_shipId)
    KVE_MODEL_INT(Turn, m_turn)
    KVE_MODEL_INT(Status, m_status)
    KVE_MODEL_TEXT(ShipName, m_shipName)
};
