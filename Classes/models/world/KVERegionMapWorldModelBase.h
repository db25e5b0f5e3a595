#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one RegionMapWorld row: where a world stands in a region's tile map.
class KVERegionMapWorldModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVERegionMapWorldModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(RegionId, m_regionId)
    KVE_MODEL_INT(WorldId, m_worldId)
    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)
};
