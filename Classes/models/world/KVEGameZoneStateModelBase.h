#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one GameZoneState row of the save: the service state of a landing zone.
class KVEGameZoneStateModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameZoneStateModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(MapZoneId, m_mapZoneId)
    KVE_MODEL_INT(CreatedTurn, m_createdTurn)
    KVE_MODEL_INT(ZoneSpice, m_zoneSpice)
    KVE_MODEL_INT(ZoneRecruits, m_zoneRecruits)
    KVE_MODEL_INT(ZoneDoctor, m_zoneDoctor)
    KVE_MODEL_INT(ExplorerRuns, m_explorerRuns)
};
