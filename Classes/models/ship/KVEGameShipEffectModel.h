#pragma once

#include "models/ship/KVEGameShipEffectModelBase.h"

// An effect lying on a ship; adds nothing to the row.
class KVEGameShipEffectModel : public KVEGameShipEffectModelBase {
public:
    SG_CREATE_FUNC(KVEGameShipEffectModel)
};
