#pragma once

#include "models/world/KVEGameZoneStateModelBase.h"

// The service state of a landing zone.
class KVEGameZoneStateModel : public KVEGameZoneStateModelBase {
public:
    SG_CREATE_FUNC(KVEGameZoneStateModel)
};
