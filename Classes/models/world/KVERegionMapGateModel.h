#pragma once

#include "base/SGGeometry.h"
#include "models/world/KVERegionMapGateModelBase.h"

// Where a gate stands in a region's tile map.
class KVERegionMapGateModel : public KVERegionMapGateModelBase {
public:
    SG_CREATE_FUNC(KVERegionMapGateModel)

    // (tileX, tileY) as a point.
    virtual sg::SGPoint getTilePoint() const
    {
        return sg::SGPoint(static_cast<float>(getTileX()), static_cast<float>(getTileY()));
    }
};
