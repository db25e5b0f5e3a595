#pragma once

#include "models/ship/KVEShipTypeAiRollerModelBase.h"

// One weighted candidate of the enemy ship generator's draw; adds nothing to
// the row.
class KVEShipTypeAiRollerModel : public KVEShipTypeAiRollerModelBase {
public:
    SG_CREATE_FUNC(KVEShipTypeAiRollerModel)
};
