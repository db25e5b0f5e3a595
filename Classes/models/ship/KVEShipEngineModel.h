#pragma once

#include "models/ship/KVEShipEngineModelBase.h"

// A drive of the static data; adds nothing to the row.
class KVEShipEngineModel : public KVEShipEngineModelBase {
public:
    SG_CREATE_FUNC(KVEShipEngineModel)
};
