#pragma once

#include "models/story/KVEGameBlockPlanetModelBase.h"

// The row as the story engine reads it; adds nothing.
class KVEGameBlockPlanetModel : public KVEGameBlockPlanetModelBase {
public:
    SG_CREATE_FUNC(KVEGameBlockPlanetModel)
};
