#pragma once

#include "models/world/KVEMapRouteDistanceModelBase.h"

// The route between two quadrants, as the galaxy generator writes it.
class KVEMapRouteDistanceModel : public KVEMapRouteDistanceModelBase {
public:
    SG_CREATE_FUNC(KVEMapRouteDistanceModel)
};
