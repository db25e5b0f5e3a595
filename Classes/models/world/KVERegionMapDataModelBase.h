#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one RegionMapData row: a region map's size in tiles.
class KVERegionMapDataModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVERegionMapDataModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(Height, m_height)
    KVE_MODEL_INT(Width, m_width)
};
