#pragma once

#include "models/story/KVEGameBlockZoneModelBase.h"

// The row as the story engine reads it; adds nothing.
class KVEGameBlockZoneModel : public KVEGameBlockZoneModelBase {
public:
    SG_CREATE_FUNC(KVEGameBlockZoneModel)
};
