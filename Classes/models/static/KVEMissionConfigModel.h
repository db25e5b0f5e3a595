#pragma once

#include "models/static/KVEMissionConfigModelBase.h"

// One mission configuration row; adds nothing to the row.
class KVEMissionConfigModel : public KVEMissionConfigModelBase {
public:
    SG_CREATE_FUNC(KVEMissionConfigModel)
};
