#pragma once

#include "models/crew/KVEGameOrbitalPendingModelBase.h"

// One GameOrbitalPending row; adds nothing to the row.
class KVEGameOrbitalPendingModel : public KVEGameOrbitalPendingModelBase {
public:
    SG_CREATE_FUNC(KVEGameOrbitalPendingModel)
};
