#pragma once

#include "models/ship/KVEGameSmallCraftEffectModelBase.h"

// An effect lying on a small craft; adds nothing to the row.
class KVEGameSmallCraftEffectModel : public KVEGameSmallCraftEffectModelBase {
public:
    SG_CREATE_FUNC(KVEGameSmallCraftEffectModel)
};
