#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one RegionMapGate row: where a gate stands in a region's tile map.
class KVERegionMapGateModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVERegionMapGateModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(RegionId, m_regionId)
    KVE_MODEL_INT(GateId, m_gateId)
    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)
};
