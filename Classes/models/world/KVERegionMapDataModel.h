#pragma once

#include "models/world/KVERegionMapDataModelBase.h"

// The size of a region's tile map.
class KVERegionMapDataModel : public KVERegionMapDataModelBase {
public:
    SG_CREATE_FUNC(KVERegionMapDataModel)
};
