#pragma once

#include "models/world/KVEMapResourceQuadrantModelBase.h"

// The rare trade good whose supply a quadrant's contacts reach.
class KVEMapResourceQuadrantModel : public KVEMapResourceQuadrantModelBase {
public:
    SG_CREATE_FUNC(KVEMapResourceQuadrantModel)
};
