#pragma once

#include "models/world/KVEGameKnownPlanetModelBase.h"

// A planet the captain has reached, and the turn of the first arrival.
class KVEGameKnownPlanetModel : public KVEGameKnownPlanetModelBase {
public:
    SG_CREATE_FUNC(KVEGameKnownPlanetModel)
};
