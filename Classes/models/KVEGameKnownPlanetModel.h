#pragma once

#include "models/KVEGameKnownPlanetModelBase.h"

// A planet the captain has reached, and the turn of the first arrival.
class KVEGameKnownPlanetModel : public KVEGameKnownPlanetModelBase {
public:
    SG_CREATE_FUNC(KVEGameKnownPlanetModel)
};
